#pragma once

#include <QObject>
#include <QPointer>

class PrefsDialog;
class PrefsHost;
class QWidget;

// Opens, re-shows and commits the one preferences dialog of the program. The dialog is made
// when it opens and dropped when its commit has run.
class Preferences final : public QObject {
    Q_OBJECT
public:
    Preferences(PrefsHost& host, QWidget* mainWindow);
    ~Preferences() override;
    Q_DISABLE_COPY(Preferences)

    // The SET button and Alt+S: fills the dialog from the settings and shows it on the tab
    // shown last.
    void MontrerSetup();
    // A click on the clock digits: the same, on the "Wake Up Alarm" tab.
    void showFromClockDigits();
    // The main window was activated: a dialog hidden by Esc comes back, unfilled.
    void reshowIfOpen();
    // The quit: an open or hidden dialog is committed first.
    void commitIfOpen();

    PrefsDialog* dialog() const { return m_dialog; }

private:
    PrefsHost& m_host;
    QPointer<QWidget> m_mainWindow;
    QPointer<PrefsDialog> m_dialog;
};
