#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class PrefsHost;
class QCheckBox;
class QPushButton;

// Where the quick reference opens: at the right edge of the screen, or just right of the main
// window when the screen's edge lies further right; vertically centred, or just below the main
// window when that lies higher. All in one coordinate system.
QPoint quickReferencePosition(const QRect& screen, const QSize& window, const QRect& mainWindow);

// The "Quick reference" window of the "?" button: the help page, the sleep-mode checklist, the
// support address, the alarm problem report and the help-tips switch. Closing it saves.
// A window of its own beside the main window, not its child: the report's question waits on this
// window alone.
class QuickReference final : public QDialog {
    Q_OBJECT
public:
    QuickReference(PrefsHost& host, QWidget* mainWindow);

    void FullHelp_Click();
    void SMChecklist_Click();
    void AlarmTS_Click();
    void mailSupport();
    QCheckBox* TipsCheck() const { return m_tips; }

public slots:
    // Closing by any way saves (the tips switch).
    void reject() override;

private:
    PrefsHost& m_host;
    QCheckBox* m_tips;
};

// The sleep-mode checklist. Its OK goes on into the standby preparation.
class SleepChecklist final : public QDialog {
    Q_OBJECT
public:
    explicit SleepChecklist(PrefsHost& host, QWidget* parent = nullptr);
    QPushButton* okButton() const { return m_ok; }

private:
    QPushButton* m_ok;
};

// The warning shown at start when a locking screen saver would hide the ringing alarm. It
// closes only through its own button.
class ScreenSaverAlert final : public QDialog {
    Q_OBJECT
public:
    explicit ScreenSaverAlert(PrefsHost& host, QWidget* parent = nullptr);
    QCheckBox* DontShow() const { return m_dontShow; }
    QPushButton* closeButton() const { return m_close; }

public slots:
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QCheckBox* m_dontShow;
    QPushButton* m_close;
    bool m_closing = false;
};

// The three windows as the program opens them: made when shown, gone when closed.
void showQuickReference(PrefsHost& host, QWidget* mainWindow);
void showSleepChecklist(PrefsHost& host, QWidget* parent = nullptr);
void showScreenSaverAlert(PrefsHost& host, QWidget* parent = nullptr);
