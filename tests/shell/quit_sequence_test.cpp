#include "shell/quit_sequence.h"
#include "shell/skin_buttons.h"
#include "shell/tray_icon.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "support/quiet_main_window_actions.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <functional>

namespace {

// Main window actions that record the state the quit sequence leaves when it calls them; a test
// can put another stop in `stop`.
class RecordingActions final : public QuietMainWindowActions {
public:
    RecordingActions(QStringList& calls, const QWidget& window)
        : m_calls(calls)
        , m_window(window)
    {
    }
    void StopperAlarme() override
    {
        if (stop) {
            stop();
            return;
        }
        m_calls << QStringLiteral("StopperAlarme hidden=%1").arg(!m_window.isVisible());
        AppState::instance().AlarmState = 0;
    }
    void removeTrayIcon() override { m_calls << QStringLiteral("removeTrayIcon"); }
    void SaveChanges() override
    {
        const AppState& s = AppState::instance();
        m_calls << QStringLiteral("SaveChanges FirstTimer=%1 AlarmState=%2")
                       .arg(s.settings.FirstTimer)
                       .arg(s.AlarmState);
    }

    std::function<void()> stop;

private:
    QStringList& m_calls;
    const QWidget& m_window;
};

// A main window, another window, and a quit sequence whose actions record the state they see.
class QuitSequenceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        quit.setEnd([this](int code) { ends << code; });
        window.show();
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TempProgramFolder folder;
    RecordingUiPort ui;
    QStringList calls;
    QWidget window;
    RecordingActions actions { calls, window };
    QWidget other;
    QuitSequence quit { &window, actions };
    QList<int> ends;
};

TEST_F(QuitSequenceFixture, RingingAlarmStopsBeforeTheSave)
{
    AppState::instance().AlarmState = 1;
    AppState::instance().settings.FirstTimer = 7;
    quit.QuitDefinitively();
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("StopperAlarme hidden=1"), QStringLiteral("removeTrayIcon"),
            QStringLiteral("SaveChanges FirstTimer=8 AlarmState=0") }));
    EXPECT_EQ(ends, QList<int> { 0 });
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(other.isVisible()); // every window unloaded
}

TEST(QuitSequenceCounter, EveryQuitCountsOneMoreUse)
{
    struct Case {
        int alarmState;
        int firstTimer;
        int saved;
        bool stops;
    };
    for (const Case& c : { Case { 0, 0, 1, false }, Case { 2, 7, 8, false }, Case { 0, 100, 101, false },
             Case { 1, 250, 251, true } }) {
        SCOPED_TRACE(c.firstTimer);
        TempProgramFolder folder;
        int savedFirstTimer = -1;
        bool stopped = false;
        struct Actions final : QuietMainWindowActions {
            int& savedFirstTimer;
            bool& stopped;
            Actions(int& saved, bool& stop)
                : savedFirstTimer(saved)
                , stopped(stop)
            {
            }
            void SaveChanges() override { savedFirstTimer = AppState::instance().settings.FirstTimer; }
            void StopperAlarme() override { stopped = true; }
        } actions(savedFirstTimer, stopped);
        QWidget window;
        QuitSequence quit(&window, actions);
        quit.setEnd([](int) {});
        AppState::instance().AlarmState = c.alarmState;
        AppState::instance().settings.FirstTimer = c.firstTimer;
        quit.QuitDefinitively();
        EXPECT_EQ(savedFirstTimer, c.saved);
        EXPECT_EQ(stopped, c.stops);
    }
}

TEST_F(QuitSequenceFixture, ClosingTheMainWindowQuitsOnceAndNeverOnlyHides)
{
    window.close(); // the window manager's close, a logout
    EXPECT_EQ(calls.filter(QStringLiteral("SaveChanges")).size(), 1);
    EXPECT_EQ(ends, QList<int> { 0 });
    EXPECT_TRUE(quit.underWay());
    EXPECT_FALSE(other.isVisible());

    // Once under way, further requests are let go.
    calls.clear();
    quit.QuitDefinitively();
    quit.Close_Click();
    window.close();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(ends.size(), 1);
}

TEST_F(QuitSequenceFixture, TrayCloseSavesThenQuits)
{
    quit.Close_Click();
    EXPECT_EQ(calls,
        (QStringList { QStringLiteral("SaveChanges FirstTimer=0 AlarmState=0"),
            QStringLiteral("removeTrayIcon"), QStringLiteral("SaveChanges FirstTimer=1 AlarmState=0") }));
    EXPECT_EQ(ends, QList<int> { 0 });
}

TEST_F(QuitSequenceFixture, AFailingStepStillLeavesTheSettingsSaved)
{
    AppState::instance().AlarmState = 1;
    actions.stop = [] { throw AppError(5, QStringLiteral("no sound device")); };
    quit.QuitDefinitively();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("QuitDefinitively - line #2")));
    EXPECT_EQ(calls.filter(QStringLiteral("SaveChanges")).size(), 1);
    EXPECT_EQ(ends, QList<int> { 0 });
}

TEST_F(QuitSequenceFixture, QuitSignalRunsTheSequenceFromTheEventLoop)
{
    struct sigaction before { };
    ::sigaction(SIGTERM, nullptr, &before);
    {
        int saves = 0;
        struct Actions final : QuietMainWindowActions {
            int& saves;
            explicit Actions(int& n)
                : saves(n)
            {
            }
            void SaveChanges() override { ++saves; }
        } a(saves);
        QWidget w;
        QuitSequence q(&w, a);
        QList<int> qEnds;
        q.setEnd([&](int code) { qEnds << code; });
        // Only one sequence holds the signals at a time.
        ASSERT_TRUE(q.installSignalHandlers());
        QString why;
        EXPECT_FALSE(quit.installSignalHandlers(&why));
        EXPECT_FALSE(why.isEmpty());

        ::raise(SIGTERM);
        ::raise(SIGTERM); // a second one while the first is handled changes nothing
        ASSERT_TRUE(QTest::qWaitFor([&] { return q.underWay(); }, 10000));
        QTest::qWait(50);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(qEnds, QList<int> { 0 });
    }
    // The handlers in place before come back.
    struct sigaction after { };
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    EXPECT_TRUE(quit.installSignalHandlers());
}

// The controllers wired to each other: the skin's quit button, the tray and the quit sequence.
TEST(ShellControlsWired, QuitButtonAndTrayCloseEndThroughTheQuitSequence)
{
    struct Case {
        QVariant xferme;
        bool viaTrayMenu;
    };
    for (const Case& c : { Case { 1, false }, Case { -1, false }, Case { 0, true } }) {
        SCOPED_TRACE(c.xferme.toString().toStdString() + (c.viaTrayMenu ? " tray menu" : " quit button"));
        TempProgramFolder folder;
        AppState::instance().settings.Xferme = c.xferme;
        AppState::instance().AlarmState = 1;
        QStringList calls;
        // The controllers reach each other through the actions, as in the running program.
        struct WiredActions final : QuietMainWindowActions {
            QStringList& calls;
            SkinButtons* buttons = nullptr;
            TrayIcon* tray = nullptr;
            QuitSequence* quit = nullptr;
            explicit WiredActions(QStringList& c)
                : calls(c)
            {
            }
            void SaveChanges() override { calls << QStringLiteral("SaveChanges"); }
            void StopperAlarme() override
            {
                calls << QStringLiteral("StopperAlarme");
                AppState::instance().AlarmState = 0;
            }
            void RemoveButs() override { buttons->RemoveButs(); }
            void CreateIcon() override { tray->CreateIcon(); }
            void FaireFermer() override { tray->FaireFermer(); }
            void removeTrayIcon() override { tray->removeIcon(); }
            void QuitDefinitively() override { quit->QuitDefinitively(); }
            void Close_Click() override { quit->Close_Click(); }
        } actions(calls);
        QWidget window;
        SkinButtons buttons(actions, 594);
        TrayIcon tray(&window, actions);
        QuitSequence quit(&window, actions);
        QList<int> ends;
        quit.setEnd([&](int code) { ends << code; });
        actions.buttons = &buttons;
        actions.tray = &tray;
        actions.quit = &quit;
        window.show();

        if (c.viaTrayMenu)
            tray.closeAction()->trigger();
        else
            runSmallButtonAction(actions, 2);
        // Saved by the close itself, then by the quit sequence after the alarm stopped.
        EXPECT_EQ(calls,
            (QStringList { QStringLiteral("SaveChanges"), QStringLiteral("StopperAlarme"),
                QStringLiteral("SaveChanges") }));
        EXPECT_EQ(ends, QList<int> { 0 });
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(AppState::instance().settings.FirstTimer, 1);
    }
}

} // namespace

namespace {

// A signal taken while a start step lets pending events run comes before the main loop. The
// loop that starts afterwards must end at once, however often the start lets events run first.
TEST(QuitSequenceEnd, AQuitDuringTheStartEndsTheLoopThatRunsAfterIt)
{
    QuietMainWindowActions a;
    QWidget w;
    QuitSequence q(&w, a); // the default end: leave the event loop
    q.QuitDefinitively();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(); // the rest of the start
    bool guardFired = false;
    // Only a guard against a hang of the test itself: it ends the loop with another code.
    QTimer::singleShot(20000, [&] {
        guardFired = true;
        QCoreApplication::exit(7);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(guardFired);
}

}
