/*
 * Checks the main window's keys in three stages: the bare mapping from key and modifiers to a
 * command, the keys installed on a real window with recording actions behind them, and the way
 * from a key press to the settings file. The wake-up time lives in the AppState singleton as a
 * fraction of a day, so tests that read it set or load it first. A wake-up key asks ChangeAlarm
 * for a time, stores the answer if there is one, and shows the time again. With the real save
 * wired in, the file changes later, once the event loop has run.
 */
#include "shell/main_keys.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "support/quiet_main_window_actions.h"
#include "support/quiet_new_user.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QWidget>

namespace {

TEST(MainKeysTable, KeysAndShiftStates)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyCommand::Kind kind;
        int increment;
        // A sum of Shift 1, Ctrl 2 and Alt 4, so Ctrl+Alt gives 6. The keypad flag adds nothing:
        // Alt+Page Down from the keypad is still 4.
        int shiftCode;
    };
    const Qt::KeyboardModifiers none;
    // F4 needs Alt and nothing else, so Alt+Shift+F4 is Nothing, while Space snoozes with or
    // without modifiers. The arrow and page keys give a command under any modifier listed here;
    // whether the time really changes is left to ChangeAlarm.
    const Case cases[] = {
        { Qt::Key_Up, Qt::ControlModifier, KeyCommand::ChangeWakeUpTime, 1, 2 },
        { Qt::Key_Up, Qt::AltModifier, KeyCommand::ChangeWakeUpTime, 1, 4 },
        { Qt::Key_Up, none, KeyCommand::ChangeWakeUpTime, 1, 0 },
        { Qt::Key_Up, Qt::ShiftModifier, KeyCommand::ChangeWakeUpTime, 1, 1 },
        { Qt::Key_Down, Qt::ControlModifier, KeyCommand::ChangeWakeUpTime, -1, 2 },
        { Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier, KeyCommand::ChangeWakeUpTime, -1, 6 },
        { Qt::Key_PageUp, Qt::AltModifier, KeyCommand::ChangeWakeUpTime, 10, 4 },
        { Qt::Key_PageDown, Qt::AltModifier, KeyCommand::ChangeWakeUpTime, -10, 4 },
        { Qt::Key_PageDown, Qt::AltModifier | Qt::KeypadModifier, KeyCommand::ChangeWakeUpTime, -10, 4 },
        { Qt::Key_Space, none, KeyCommand::Snooze, 0, 0 },
        { Qt::Key_Space, Qt::ShiftModifier | Qt::ControlModifier, KeyCommand::Snooze, 0, 0 },
        { Qt::Key_F4, Qt::AltModifier, KeyCommand::CloseButton, 0, 0 },
        { Qt::Key_F4, none, KeyCommand::Nothing, 0, 0 },
        { Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier, KeyCommand::Nothing, 0, 0 },
        { Qt::Key_F4, Qt::ControlModifier, KeyCommand::Nothing, 0, 0 },
        { Qt::Key_Left, Qt::ControlModifier, KeyCommand::Nothing, 0, 0 },
        { Qt::Key_S, Qt::AltModifier, KeyCommand::Nothing, 0, 0 },
    };
    for (const Case& c : cases) {
        // Key and modifiers joined in one number make a key sequence, so a failing row is named by
        // its keys, such as Ctrl+Up.
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        const KeyCommand command = keyCommand(c.key, c.modifiers);
        EXPECT_EQ(command.kind, c.kind);
        // For the other kinds the zeros in the table are fillers and are not compared.
        if (c.kind == KeyCommand::ChangeWakeUpTime) {
            EXPECT_EQ(command.increment, c.increment);
            EXPECT_EQ(command.shiftCode, c.shiftCode);
        }
    }
}

// Main window actions that record each call the keys make, with what they hand over.
class RecordingActions final : public QuietMainWindowActions {
public:
    explicit RecordingActions(QStringList& calls)
        : m_calls(calls)
    {
    }
    void FaireFermer() override { m_calls << QStringLiteral("FaireFermer"); }
    void SnoozerAlarme() override { m_calls << QStringLiteral("SnoozerAlarme"); }
    void MontrerSetup() override { m_calls << QStringLiteral("MontrerSetup"); }
    void SetterTimer() override { m_calls << QStringLiteral("SetterTimer"); }
    void DoPlayButton() override { m_calls << QStringLiteral("DoPlayButton"); }
    void StopperAlarme() override { m_calls << QStringLiteral("StopperAlarme"); }
    void CreateIcon() override { m_calls << QStringLiteral("CreateIcon"); }
    void UnclogWaitableTimer() override { m_calls << QStringLiteral("UnclogWaitableTimer"); }
    void PrepareStandBy(bool a, bool b) override
    {
        // The flags are written as numbers, so two false values read "PrepareStandBy(0,0)".
        m_calls << QStringLiteral("PrepareStandBy(%1,%2)").arg(a).arg(b);
    }
    void newReminder() override { m_calls << QStringLiteral("newReminder"); }
    void DisplayWUPTime() override
    {
        // Reads the stored time at the moment of the call. The entry therefore also proves that a
        // new time was stored before it was shown: 1.0 appears as "1", an untouched 0.25 as
        // "0.25".
        m_calls << QStringLiteral("DisplayWUPTime %1").arg(AppState::instance().record.dailyWakeTime);
    }
    // Answers only for Ctrl and Alt, as the wake-up schedule does; 1.0 marks "changed".
    std::optional<double> ChangeAlarm(int increment, double from, int shift) override
    {
        m_calls << QStringLiteral("ChangeAlarm(%1,%2,%3)").arg(increment).arg(from).arg(shift);
        // Codes 0, 1 and 6 fall through to no time, which the caller must take as "leave the
        // wake-up time alone".
        if (shift == 2 || shift == 4)
            return 1.0;
        return std::nullopt;
    }

private:
    // A reference, so the list must outlive the actions; the fixture declares it ahead of them.
    QStringList& m_calls;
};

// A main window with the keys installed and every action recording its call.
class MainKeysFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().record.dailyWakeTime = 0.25; // 6:00 AM
        window.resize(392, 398);
        keys = new MainKeys(&window, actions);
        window.show();
        window.activateWindow();
        // Activation comes later, through the event loop, and shortcuts answer only in an active
        // window. Without this wait the Alt+letter tests could send keys too early.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    TempProgramFolder folder;
    QStringList calls;
    // Declared before the window and so destroyed after it: the actions still exist while the
    // window and what hangs on it go away.
    RecordingActions actions { calls };
    QWidget window;
    MainKeys* keys = nullptr;
};

TEST_F(MainKeysFixture, ArrowKeysChangeTheDailyTimeOnlyWhenTheScheduleGivesOne)
{
    // Up is +1 and Ctrl is code 2, asked from 0.25. The answer 1.0 is stored first and then
    // displayed.
    QTest::keyClick(&window, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(
        calls, (QStringList { QStringLiteral("ChangeAlarm(1,0.25,2)"), QStringLiteral("DisplayWUPTime 1") }));

    calls.clear();
    // The first key left 1.0 behind; without this the next call would be recorded as starting from
    // 1.
    AppState::instance().record.dailyWakeTime = 0.25;
    QTest::keyClick(&window, Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("ChangeAlarm(-10,0.25,4)"), QStringLiteral("DisplayWUPTime 1") }));

    // No modifier, or Shift: no time comes back, the wake-up time stays and is shown again.
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
        calls.clear();
        AppState::instance().record.dailyWakeTime = 0.25;
        QTest::keyClick(&window, Qt::Key_Up, modifiers);
        EXPECT_EQ(AppState::instance().record.dailyWakeTime, 0.25);
        // An assertion that ends the test, because the next line reads the second entry.
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1], QStringLiteral("DisplayWUPTime 0.25"));
    }
}

TEST_F(MainKeysFixture, AltF4IsTheCloseButtonAndF4AloneNothing)
{
    QTest::keyClick(&window, Qt::Key_F4);
    EXPECT_TRUE(calls.isEmpty());
    QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
    // FaireFermer merely records here, so nothing it does can hide the window checked next.
    EXPECT_EQ(calls, QStringList { QStringLiteral("FaireFermer") });
    EXPECT_TRUE(window.isVisible()); // the key does not also close the window
}

TEST_F(MainKeysFixture, WindowSeesKeysBeforeTheFocusedControl)
{
    auto* edit = new QLineEdit(&window);
    edit->show();
    edit->setFocus();
    // Sent to the edit field, not to the window. If the field got the key first, it would type a
    // blank and no snooze would be recorded.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(calls, QStringList { QStringLiteral("SnoozerAlarme") });
    EXPECT_TRUE(edit->text().isEmpty());
    // A key without a command must still reach the control: the letter is typed and the count of
    // calls stays at 1.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(MainKeysFixture, HiddenShortcutsClickTheirButtons)
{
    struct Case {
        char letter;
        QStringList expected;
    };
    const Case cases[] = {
        { 's', { QStringLiteral("MontrerSetup") } },
        { 'z', { QStringLiteral("SnoozerAlarme") } },
        { 't', { QStringLiteral("SetterTimer") } },
        { 'y', { QStringLiteral("DoPlayButton") } },
        { 'p', { QStringLiteral("StopperAlarme") } },
        { 'm', { QStringLiteral("CreateIcon") } },
        // Straight to standby, without re-arming the resume timer first.
        { 'h', { QStringLiteral("PrepareStandBy(0,0)") } },
        { 'n', { QStringLiteral("newReminder") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Alt+") + c.letter);
        // With an empty list at the start of a round, the comparison also fails if a shortcut runs
        // its action twice or runs a second one.
        calls.clear();
        QTest::keyClick(&window, c.letter, Qt::AltModifier);
        EXPECT_EQ(calls, c.expected);
    }
    // The same number as the rows above, so a shortcut added without a row is noticed here. The
    // snooze bar is clicked by a direct call instead.
    EXPECT_EQ(keys->shortcuts().size(), 8); // SnoozeBar has no access key
    calls.clear();
    SnoozeBar_Click(actions);
    EXPECT_EQ(calls, QStringList { QStringLiteral("SnoozerAlarme") });
}

TEST(MainKeysQuiet, KeysOfAQuietProgramChangeNothing)
{
    TempProgramFolder folder;
    QuietMainWindowActions none;
    AppState::instance().record.dailyWakeTime = 0.3;
    // True says that the key is a command, even though no new time comes of it; Ctrl+X below is no
    // command and gives false.
    EXPECT_TRUE(Form_KeyDown(Qt::Key_Up, Qt::ControlModifier, none));
    // An exact comparison is right here: the value must be untouched, not computed again to nearly
    // the same.
    EXPECT_EQ(AppState::instance().record.dailyWakeTime, 0.3);
    EXPECT_FALSE(Form_KeyDown(Qt::Key_X, Qt::ControlModifier, none));
    // No expectation follows; the loop shows that the click handlers run through with actions that
    // do nothing.
    for (const HiddenShortcut& hidden : hiddenShortcuts())
        hidden.click(none);
}

// The README tells how to change the wake-up time while there are no preferences: every arrow
// or page key it names comes with the Ctrl or Alt that makes it work.
TEST(MainKeysReadme, NamesTheWakeUpKeysWithTheirModifiers)
{
    QFile readme(QStringLiteral(SOLVANE_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // Line breaks and runs of blanks become single blanks, so a key name wrapped over two lines of
    // the README is still found.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    // The first group takes whatever is glued to the key name. "Ctrl+Page Up/Down" gives "Ctrl+",
    // and a bare "Page Up/Down" gives an empty text, which fails below. Without the longer
    // alternative, "Page" would be lost and the modifier with it.
    const QRegularExpression keys(QStringLiteral("(\\S*)(Page Up/Down|Up/Down)"));
    int named = 0;
    for (auto it = keys.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString modifier = m.captured(1);
        EXPECT_TRUE(modifier == u"Ctrl+" || modifier == u"Alt+")
            << "\"" << m.captured(0).toStdString() << "\"";
        ++named;
    }
    // Keeps the test from passing with no matches at all, as it would if the README named the keys
    // in another way.
    EXPECT_GE(named, 4);
    // What makes the modifier needed: alone, or with Shift, the keys change nothing.
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) })
        for (const int key : { Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown }) {
            const KeyCommand command = keyCommand(key, modifiers);
            EXPECT_FALSE(ChangeAlarm(command.increment, 0.25, command.shiftCode).has_value()) << key;
        }
}

// The keys on a program that has started the way a first run leaves it (the defaults saved,
// then loaded as the next start loads them), with the real wake-up change and the real save.
class MainKeysSaving : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installSupplied();
        ASSERT_TRUE(CreateUser(quietNewUser()));
        SaveChanges();
        // The load below must find a saved file, so the order is create, save, load.
        ASSERT_TRUE(folder.exists(QStringLiteral("sv.ini")));
        LoaderVar(quietNewUser());
        ASSERT_FALSE(AppState::instance().Loadage);
        // The test of the save expects this value again at its end, after both the save and a
        // reload.
        AppState::instance().RefireGuard = 1; // inside the minute of an alarm just stopped
        keys = new MainKeys(&window, actions);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The daily wake-up time a start would load from what is on disk now.
    double storedWakeTime()
    {
        AppState& st = AppState::instance();
        const double held = st.record.dailyWakeTime;
        // A marker no real time can equal: if the load sets nothing, -1 comes back and the
        // comparison fails. The live value is put back afterwards, so asking does not alter the
        // time under test.
        st.record.dailyWakeTime = -1;
        LoaderVar(quietNewUser());
        const double stored = st.record.dailyWakeTime;
        st.record.dailyWakeTime = held;
        return stored;
    }

    // The real wake-up change and the real save, counted.
    class SavingActions final : public QuietMainWindowActions {
    public:
        explicit SavingActions(int& saves)
            : m_saves(saves)
        {
        }
        std::optional<double> ChangeAlarm(int increment, double fromtime, int shiftCode) override
        {
            // The leading colons are needed; the plain name would find this method and call itself
            // without end.
            return ::ChangeAlarm(increment, fromtime, shiftCode);
        }
        void SaveChanges() override
        {
            ++m_saves;
            ::SaveChanges();
        }

    private:
        int& m_saves;
    };

    TempProgramFolder folder;
    RecordingUiPort ui;
    int saves = 0;
    SavingActions actions { saves };
    QWidget window;
    MainKeys* keys = nullptr;
};

TEST_F(MainKeysSaving, AWakeUpTimeChangedFromTheKeyboardIsSavedOnceAfterTheLastKey)
{
    const double before = AppState::instance().record.dailyWakeTime;
    const QByteArray record = folder.read(QStringLiteral("sv.ini"));
    QTest::keyClick(&window, Qt::Key_Up, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Down, Qt::AltModifier);
    const double changed = AppState::instance().record.dailyWakeTime;
    ASSERT_NE(changed, before);

    // Nothing is written while keys may follow.
    EXPECT_TRUE(keys->wakeTimeSavePending());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(folder.read(QStringLiteral("sv.ini")), record);

    // Runs the event loop until the pending save is done and gives up after four times the delay.
    QTRY_VERIFY_WITH_TIMEOUT(!keys->wakeTimeSavePending(), 4 * MainKeys::kWakeTimeSaveDelayMs);
    // Three keys changed the time, so a save for each of them would count 3.
    EXPECT_EQ(saves, 1);
    EXPECT_NE(folder.read(QStringLiteral("sv.ini")), record);
    // No quit follows: what a start after a power cut finds is the new time.
    EXPECT_DOUBLE_EQ(storedWakeTime(), changed);
    EXPECT_EQ(AppState::instance().RefireGuard, 1);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainKeysSaving, KeysThatLeaveTheWakeUpTimeAsItWasSaveNothing)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        { Qt::Key_Up, Qt::NoModifier },
        { Qt::Key_PageDown, Qt::ShiftModifier },
        { Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier },
        { Qt::Key_Space, Qt::NoModifier },
        { Qt::Key_X, Qt::ControlModifier },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A plain int would convert to char and pick the overload for characters, so the cast is
        // needed to send the key itself.
        QTest::keyClick(&window, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_FALSE(keys->wakeTimeSavePending());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(saves, 0);
}

} // namespace
