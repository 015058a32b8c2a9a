#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>

class QShortcut;
class QWidget;
class MainWindowActions;

// The shift state the key table counts: 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftState(Qt::KeyboardModifiers modifiers);

struct KeyCommand {
    enum Kind { Nothing, CloseButton, Snooze, ChangeWakeUpTime };
    Kind kind = Nothing;
    int increment = 0; // ChangeWakeUpTime: +1, -1, +10, -10
    int shiftCode = 0; // ChangeWakeUpTime: handed to ChangeAlarm
};

// What a key of the main window asks for.
KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers);
// Runs the main window's key; true when the key was one of its keys.
bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, MainWindowActions& actions);

// The hidden shortcut buttons; their captions' access keys are the shortcuts.
struct HiddenShortcut {
    QString name; // the click handler's name
    QString caption;
    void (*click)(MainWindowActions&);
};
const std::array<HiddenShortcut, 9>& hiddenShortcuts();

void SelNews_Click(MainWindowActions& actions);
void AlSet_Click(MainWindowActions& actions);
void ShortcutTimer_Click(MainWindowActions& actions);
void ShortcutPlay_Click(MainWindowActions& actions);
void ShortcutStop_Click(MainWindowActions& actions);
void ShortcutMinimize_Click(MainWindowActions& actions);
void ShortcutHalfMoon_Click(MainWindowActions& actions);
void ShortcutNewRem_Click(MainWindowActions& actions);
void SnoozeBar_Click(MainWindowActions& actions);

// Gives the main window its keys: every key press for the window or its controls goes through
// Form_KeyDown first, and Alt plus each hidden button's access key clicks that button.
// A wake-up time changed from the keyboard is saved (SaveChanges) kWakeTimeSaveDelayMs after the
// last key that changed it, so a night's power cut cannot take it back.
class MainKeys final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY(MainKeys)

public:
    // actions must outlive the controller.
    MainKeys(QWidget* window, MainWindowActions& actions);

    static constexpr int kWakeTimeSaveDelayMs = 2000;

    const QList<QShortcut*>& shortcuts() const { return m_shortcuts; }
    bool wakeTimeSavePending() const { return m_wakeTimeSave.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    MainWindowActions& m_actions;
    QList<QShortcut*> m_shortcuts;
    QTimer m_wakeTimeSave;
};
