#include "core/app_state.h"
#include "core/program_folder.h"
#include "platform/clock.h"
#include "shell/clock_face.h"
#include "shell/main_window.h"
#include "shell/start_sequence.h"
#include "support/fake_clock.h"
#include "support/quiet_main_window_host.h"
#include "support/quiet_new_user.h"
#include "support/quiet_ui_port.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"

#include <QDir>

#include <QWindow>
#include <gtest/gtest.h>

namespace {

// Start-up steps that record the order in which the start-up calls them. A first run has a
// wizard only when the test says so; it counts how often it was opened.
class RecordingSteps : public StartupHost {
public:
    QStringList calls;
    bool hasWizard = false;
    int wizardOpened = 0;

    bool Setup() override
    {
        if (hasWizard)
            ++wizardOpened;
        return hasWizard;
    }
    void CreateIcon() override { calls << QStringLiteral("CreateIcon"); }
    void addDisplayTrayIcon() override { calls << QStringLiteral("addDisplayTrayIcon"); }
    void removeTrayIcon() override { calls << QStringLiteral("removeTrayIcon"); }
    void ResetTimer() override { calls << QStringLiteral("ResetTimer"); }
    void LoaderReminders() override { calls << QStringLiteral("LoaderReminders"); }
    void DisplayWUPTime() override { calls << QStringLiteral("DisplayWUPTime"); }
    void TestSSaver() override { calls << QStringLiteral("TestSSaver"); }
    // A new user's detections find nothing, as the tests' new users do elsewhere.
    QString DetectIP(AppState& st) override { return quietNewUser().DetectIP(st); }
    void DetectBrowser(AppState& st) override { quietNewUser().DetectBrowser(st); }
};

// A window host that notes each scheduler tick with the start-up's steps.
class TickRecordingHost final : public QuietMainWindowHost {
public:
    explicit TickRecordingHost(QStringList& calls)
        : m_calls(calls)
    {
    }
    void Timer1_Timer() override { m_calls << QStringLiteral("Timer1_Timer"); }

private:
    QStringList& m_calls;
};

// Posts on the window's scroller, as the program's own port does.
class ScrollerPort final : public QuietTestUiPort {
public:
    explicit ScrollerPort(MainWindow& sv)
        : m_sv(sv)
    {
        UiPort::install(this);
    }
    ~ScrollerPort() override { UiPort::install(nullptr); }
    void addLabMess(const QString& text, const QString& level) override { m_sv.AddLabMess(text, level); }

private:
    MainWindow& m_sv;
};

class StartUp : public ::testing::Test {
protected:
    // Runs after the members below are built, so the window already exists when TestMode is set
    // and the supplied files are installed.
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        folder.installSupplied();
    }
    // Writes just enough for the start not to count as a first run.
    void writeSettings() { folder.write(QStringLiteral("news.ini"), "#FirstTimer =3\r\n"); }

    TempProgramFolder folder;
    FakeClock clock { QDateTime(QDate(2026, 3, 2), QTime(13, 40, 20), QTimeZone("Europe/Berlin")) };
    RecordingSteps rec;
    TickRecordingHost host { rec.calls };
    MainWindow sv { host };
};

}

TEST_F(StartUp, AnOrdinaryStartShapesShowsAndStartsTheScheduler)
{
    folder.write(QStringLiteral("news.ini"), "#FirstTimer =8\r\n");
    folder.write(QStringLiteral("log.txt"), "old\r\n");
    folder.write(QStringLiteral("alarmts.txt"), "12:00\r\n13:00\r\n");
    AppState& s = AppState::instance();
    s.settings.AMPMformat = 1;
    s.settings.FirstTimer = 8;

    Form_Load(sv, rec, {});

    EXPECT_EQ(rec.calls,
        (QStringList { QStringLiteral("CreateIcon"), QStringLiteral("ResetTimer"),
            QStringLiteral("LoaderReminders"), QStringLiteral("addDisplayTrayIcon"),
            QStringLiteral("removeTrayIcon"), QStringLiteral("DisplayWUPTime"),
            QStringLiteral("Timer1_Timer"), QStringLiteral("TestSSaver") }));
    EXPECT_TRUE(sv.isVisible());
    EXPECT_EQ(sv.windowTitle(), QStringLiteral("Solvane"));
    EXPECT_TRUE(sv.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_NE(sv.windowHandle(), nullptr);
    EXPECT_FALSE(sv.windowHandle()->mask().isEmpty());
    EXPECT_TRUE(sv.Timer1.isActive());
    EXPECT_EQ(sv.Timer1.interval(), 1000);
    EXPECT_EQ(sv.Timer1.timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(folder.exists(QStringLiteral("log.txt")));
    EXPECT_EQ(folder.read(QStringLiteral("alarmts.txt")), QByteArray("\r\n"));
    EXPECT_EQ(sv.LabScroller->text(), QStringLiteral("Welcome To Solvane"));
    EXPECT_EQ(sv.digitShown(0), kBlankDigit);
    EXPECT_EQ(sv.digitShown(1), 1);
    EXPECT_EQ(sv.digitShown(2), 4);
    EXPECT_EQ(sv.digitShown(3), 0);
    EXPECT_TRUE(sv.pmSignOnFace());

    EXPECT_EQ(s.StartTime, clock.now());
    EXPECT_EQ(s.LastTickSeconds, 13 * 3600 + 40 * 60 + 20);
    EXPECT_EQ(s.record.AlarmOn, 1);
    EXPECT_EQ(s.CountdownSeconds.toInt(), -1);
    EXPECT_EQ(s.SleepFadeEnd.toInt(), -1);
    EXPECT_EQ(s.RefireGuard, 0);
    EXPECT_EQ(s.ScaleFactor, 1.0);
    EXPECT_EQ(s.DifficultyNames[0], QStringLiteral("1- Slow Motion Brain   "));
    EXPECT_EQ(s.DifficultyNames[1], QStringLiteral("2- Not too hard please "));
    EXPECT_EQ(s.DifficultyNames[2], QStringLiteral("3- Com'on, bring it on!"));
    for (const QString& name : s.DifficultyNames)
        EXPECT_EQ(name.size(), 23);
}

TEST_F(StartUp, TheStoredUseCounterPostsTheLiveHelpOfferAndStopsAtOneHundred)
{
    const SupportAddressSet address;
    // The counter comes from "news.ini", as at every real start: the state holds the
    // new-program value until the settings are loaded.
    struct Case {
        int stored;
        int after;
        bool offer;
    };
    for (const Case c : { Case { 0, 1, true }, Case { 7, 8, true }, Case { 8, 9, false },
             Case { 50, 51, false }, Case { 99, 100, false }, Case { 100, 100, false } }) {
        AppState::reset();
        AppState::instance().TestMode = true;
        folder.write(
            QStringLiteral("news.ini"), QStringLiteral("#FirstTimer =%1\r\n").arg(c.stored).toLatin1());
        MainWindow window(host);
        Form_Load(window, rec, {});
        EXPECT_EQ(AppState::instance().settings.FirstTimer, c.after) << c.stored;
        EXPECT_EQ(window.LabScroller->text() == QLatin1String("Questions? Write to us (click here)"), c.offer)
            << c.stored;
    }
}

TEST_F(StartUp, AFirstRunWithTheWizardLeavesTheStartToIt)
{
    folder.write(QStringLiteral("log.txt"), "old\r\n");
    rec.hasWizard = true;
    Form_Load(sv, rec, {});
    EXPECT_EQ(rec.wizardOpened, 1);
    EXPECT_FALSE(sv.isVisible());
    EXPECT_FALSE(sv.Timer1.isActive());
    EXPECT_TRUE(rec.calls.isEmpty());
    EXPECT_TRUE(folder.exists(QStringLiteral("log.txt")));
}

TEST_F(StartUp, AFirstRunWithoutTheWizardGoesOnWithTheStart)
{
    ASSERT_FALSE(folder.exists(QStringLiteral("news.ini")));
    Form_Load(sv, rec, {});
    EXPECT_TRUE(sv.isVisible());
    EXPECT_TRUE(sv.Timer1.isActive());
    EXPECT_TRUE(rec.calls.contains(QStringLiteral("Timer1_Timer")));
}

TEST_F(StartUp, StartedWithTheSystemAndMinimizedEndsInTheTray)
{
    struct Case {
        QStringList args;
        int OnStartup;
        int icons;
    };
    const Case cases[] = {
        { { QStringLiteral("-startup") }, 2, 2 }, { { QStringLiteral("-startup") }, 1, 1 }, { {}, 2, 1 },
        { { QStringLiteral("-Startup") }, 2, 1 }, // the word is matched with its case
    };
    for (const Case& c : cases) {
        AppState::reset();
        AppState::instance().TestMode = true;
        folder.write(QStringLiteral("news.ini"),
            QStringLiteral("#FirstTimer =3 #OnStartup = %1\r\n").arg(c.OnStartup).toLatin1());
        MainWindow window(host);
        RecordingSteps steps;
        Form_Load(window, steps, c.args);
        EXPECT_EQ(steps.calls.count(QStringLiteral("CreateIcon")), c.icons)
            << c.args.join(QLatin1Char(' ')).toStdString() << " " << c.OnStartup;
    }
}

// The timer's ticks reach the scheduler from the start-up's first one on: here one that only
// redraws the clock on each new minute.
TEST_F(StartUp, TheTimerTicksTheSchedulerThatRedrawsTheClockEachMinute)
{
    struct MinuteClockHost final : QuietMainWindowHost {
        MainWindow* window = nullptr;
        void Timer1_Timer() override
        {
            AppState& s = AppState::instance();
            const int minute = Clock::instance().now().time().minute();
            if (minute == s.LastMinuteHandled)
                return;
            s.LastMinuteHandled = minute;
            window->DisplayCurTime();
        }
    } minuteClock;
    MainWindow window(minuteClock);
    minuteClock.window = &window;
    writeSettings();
    RecordingSteps steps;
    AppState::instance().settings.AMPMformat = 0;
    Form_Load(window, steps, {});
    EXPECT_EQ(window.digitShown(1), 3);
    EXPECT_EQ(AppState::instance().LastMinuteHandled, 40);
    clock.advance(60);
    window.tickScheduler();
    EXPECT_EQ(window.digitShown(3), 1);
    EXPECT_EQ(AppState::instance().LastMinuteHandled, 41);
}

// A folder where the settings line belongs is not a new user: the start goes on with what the
// other files hold, and says what is wrong, instead of the wizard saving a new user's settings.
TEST_F(StartUp, AFolderWhereTheSettingsLineBelongsIsNoFirstRun)
{
    ScrollerPort port(sv);
    rec.hasWizard = true;
    ASSERT_TRUE(QDir().mkpath(folder.file(QStringLiteral("news.ini"))));
    Form_Load(sv, rec, {});
    EXPECT_EQ(rec.wizardOpened, 0);
    EXPECT_TRUE(sv.isVisible());
    EXPECT_TRUE(sv.Timer1.isActive());
    EXPECT_EQ(sv.scroller().currentLevel, QStringLiteral("alert"));
    EXPECT_TRUE(sv.scroller().fullMessage.startsWith(QStringLiteral("Solvane cannot read or save news.ini")))
        << sv.scroller().fullMessage.toStdString();
}

// What the start found before the window could show it goes on the face line with what the load
// found, in one alert the first-use offer does not push aside; a notice after the start goes out
// at once.
TEST_F(StartUp, NoticesOfTheStartAreShownWithTheLoadsAlert)
{
    ScrollerPort port(sv);
    registerStartNoticeWindow(&sv);
    writeSettings(); // a use counter that asks for the first-use offer
    folder.write(QStringLiteral("sv.ini"), QByteArray());
    addStartNotice(QStringLiteral("The lock cannot be taken."));
    Form_Load(sv, rec, {});
    const Scroller& line = sv.scroller();
    EXPECT_EQ(line.currentLevel, QStringLiteral("alert"));
    EXPECT_TRUE(
        line.fullMessage.startsWith(QStringLiteral("Solvane could not read all of its alarm settings")))
        << line.fullMessage.toStdString();
    EXPECT_TRUE(line.fullMessage.endsWith(QStringLiteral("\n\nThe lock cannot be taken.")))
        << line.fullMessage.toStdString();
    EXPECT_TRUE(
        AppState::instance().DebugList.filter(QStringLiteral("The lock cannot be taken.")).size() == 1);

    addStartNotice(QStringLiteral("Later news."));
    EXPECT_EQ(line.fullMessage, QStringLiteral("Later news."));
    registerStartNoticeWindow(nullptr);
}
