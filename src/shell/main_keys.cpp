/*
 * Turns keys of the main window into calls on MainWindowActions, by two paths. MainKeys filters
 * the application's events and gives each key press of the window to Form_KeyDown, which asks
 * keyCommand what the key means and carries it out. The access keys in the captions of
 * hiddenShortcuts become QShortcut objects that call the click handlers. The wake-up time lives in
 * AppState; the filter compares it before and after a key to decide whether a delayed save is due.
 */
#include "shell/main_keys.h"

#include "core/app_state.h"
#include "core/trap.h"
#include "shell/main_window_actions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QWidget>

// Ctrl+Shift gives 1 + 2 = 3. Other modifiers, such as the keypad flag, add nothing, so an arrow
// on the keypad counts as a plain one.
int shiftState(Qt::KeyboardModifiers modifiers)
{
    int state = 0;
    if (modifiers & Qt::ShiftModifier)
        state += 1;
    if (modifiers & Qt::ControlModifier)
        state += 2;
    if (modifiers & Qt::AltModifier)
        state += 4;
    return state;
}

KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const int shift = shiftState(modifiers);
    switch (key) {
    case Qt::Key_F4:
        // Alt must be the only modifier counted: Ctrl+Alt+F4 gives 6, becomes Nothing and goes on
        // to the focused control.
        return shift == 4 ? KeyCommand { KeyCommand::CloseButton } : KeyCommand {};
    case Qt::Key_Space:
        return KeyCommand { KeyCommand::Snooze };
    case Qt::Key_Up:
        // Ctrl+Up gives the increment 1 with shift code 2; what the code does to the step is left
        // to ChangeAlarm.
        return KeyCommand { KeyCommand::ChangeWakeUpTime, 1, shift };
    case Qt::Key_Down:
        return KeyCommand { KeyCommand::ChangeWakeUpTime, -1, shift };
    case Qt::Key_PageUp:
        return KeyCommand { KeyCommand::ChangeWakeUpTime, 10, shift };
    case Qt::Key_PageDown:
        return KeyCommand { KeyCommand::ChangeWakeUpTime, -10, shift };
    default:
        return {};
    }
}

bool Form_KeyDown(int key, Qt::KeyboardModifiers modifiers, MainWindowActions& actions)
{
    // Worked out ahead of the trapped part, because the return value needs it too.
    const KeyCommand command = keyCommand(key, modifiers);
    trapped(QStringLiteral("Form_KeyDown"), [&](int& line) {
        line = 1;
        switch (command.kind) {
        case KeyCommand::Nothing:
            break;
        case KeyCommand::CloseButton:
            actions.FaireFermer();
            break;
        case KeyCommand::Snooze:
            actions.SnoozerAlarme();
            break;
        case KeyCommand::ChangeWakeUpTime: {
            line = 2;
            // A reference into the shared record, so the assignment below changes the stored time
            // itself. An empty result from ChangeAlarm leaves the time alone, and the display is
            // refreshed either way.
            double& daily = AppState::instance().record.dailyWakeTime;
            if (const auto changed = actions.ChangeAlarm(command.increment, daily, command.shiftCode))
                daily = *changed;
            line = 3;
            actions.DisplayWUPTime();
            break;
        }
        }
    });
    // Tells whether the key belongs to the window, not whether its action changed anything.
    return command.kind != KeyCommand::Nothing;
}

// The click handlers all have this signature, so that their addresses fit HiddenShortcut::click.
void SelNews_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("SelNews_Click"), [&](int& line) {
        line = 1;
        a.MontrerSetup();
    });
}

void AlSet_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("AlSet_Click"), [&](int& line) {
        line = 1;
        a.SnoozerAlarme();
    });
}

void ShortcutTimer_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("ShortcutTimer_Click"), [&](int& line) {
        line = 1;
        a.SetterTimer();
    });
}

void ShortcutPlay_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("ShortcutPlay_Click"), [&](int& line) {
        line = 1;
        a.DoPlayButton();
    });
}

void ShortcutStop_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("ShortcutStop_Click"), [&](int& line) {
        line = 1;
        a.StopperAlarme();
    });
}

void ShortcutMinimize_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("ShortcutMinimize_Click"), [&](int& line) {
        line = 1;
        a.CreateIcon();
    });
}

void ShortcutHalfMoon_Click(MainWindowActions& a)
{
    // Straight to standby: the resume timer is not re-armed first, unlike the standby button.
    trapped(QStringLiteral("ShortcutHalfMoon_Click"), [&](int& line) {
        line = 1;
        a.PrepareStandBy(false, false);
    });
}

void ShortcutNewRem_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("ShortcutNewRem_Click"), [&](int& line) {
        line = 1;
        a.newReminder();
    });
}

// Does the same as AlSet_Click. Its caption in the table has no ampersand, so MainKeys makes no
// shortcut for it.
void SnoozeBar_Click(MainWindowActions& a)
{
    trapped(QStringLiteral("SnoozeBar_Click"), [&](int& line) {
        line = 1;
        a.SnoozerAlarme();
    });
}

const std::array<HiddenShortcut, 9>& hiddenShortcuts()
{
    // Built once, at the first call. The letters after the ampersands must stay different from
    // each other: Qt reports two equal shortcuts in one window as ambiguous and activates neither
    // in the normal way.
    static const std::array<HiddenShortcut, 9> table { {
        { QStringLiteral("SelNews_Click"), QStringLiteral("Shortcut - &Set"), &SelNews_Click },
        { QStringLiteral("AlSet_Click"), QStringLiteral("Shortcut - Snoo&zer"), &AlSet_Click },
        { QStringLiteral("ShortcutTimer_Click"), QStringLiteral("Shortcut - &Timer"), &ShortcutTimer_Click },
        { QStringLiteral("ShortcutPlay_Click"), QStringLiteral("Shortcut - Pla&y"), &ShortcutPlay_Click },
        { QStringLiteral("ShortcutStop_Click"), QStringLiteral("Shortcut - Sto&p"), &ShortcutStop_Click },
        { QStringLiteral("ShortcutMinimize_Click"), QStringLiteral("Shortcut - &Minimize"),
            &ShortcutMinimize_Click },
        { QStringLiteral("ShortcutHalfMoon_Click"), QStringLiteral("Shortcut - &Half-moon"),
            &ShortcutHalfMoon_Click },
        { QStringLiteral("ShortcutNewRem_Click"), QStringLiteral("&New reminder"), &ShortcutNewRem_Click },
        { QStringLiteral("SnoozeBar_Click"), QStringLiteral("SnoozeBar"), &SnoozeBar_Click },
    } };
    return table;
}

MainKeys::MainKeys(QWidget* window, MainWindowActions& actions)
    : QObject(window)
    , m_window(window)
    , m_actions(actions)
{
    // Key preview: the window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    for (const HiddenShortcut& hidden : hiddenShortcuts()) {
        // "Shortcut - Snoo&zer" gives Alt+Z; a caption without an access key gives an empty
        // sequence and is passed over.
        const QKeySequence keys = QKeySequence::mnemonic(hidden.caption);
        if (keys.isEmpty())
            continue;
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setObjectName(hidden.name);
        shortcut->setContext(Qt::WindowShortcut);
        const auto click = hidden.click;
        // With this object as the context the connection ends together with it, so m_actions is
        // not used afterwards.
        connect(shortcut, &QShortcut::activated, this, [this, click] { click(m_actions); });
        m_shortcuts.append(shortcut);
    }
    // Single shot, so a burst of key presses ends in one save.
    m_wakeTimeSave.setSingleShot(true);
    m_wakeTimeSave.setInterval(kWakeTimeSaveDelayMs);
    connect(&m_wakeTimeSave, &QTimer::timeout, this, [this] { m_actions.SaveChanges(); });
}

bool MainKeys::eventFilter(QObject* watched, QEvent* event)
{
    // An application-wide filter also sees events sent to objects that are not widgets, such as
    // the native QWindow, and the cast below needs a widget. m_window turns null by itself when
    // the window is destroyed.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !m_window)
        return false;
    // Keys typed in dialogs and other top-level windows are left alone.
    if (static_cast<QWidget*>(watched)->window() == m_window) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key the window acts on stops here, Alt+F4 included: its close-button behaviour is
        // all it does. The others go on to the focused control (and, unhandled, to its
        // parents, which brings them back here to be let through again).
        const double before = AppState::instance().record.dailyWakeTime;
        const bool handled = Form_KeyDown(key->key(), key->modifiers(), m_actions);
        // An exact comparison is enough, as an untouched value stays bit for bit the same.
        // Starting a running timer begins its wait again: changes at 0 and 1500 ms are saved at
        // 3500 ms.
        if (AppState::instance().record.dailyWakeTime != before)
            m_wakeTimeSave.start();
        return handled;
    }
    return false;
}
