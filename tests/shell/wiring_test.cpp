// The running program as runSolvane builds it: every service it calls is connected, the start
// reaches the scheduler before the media backend, notices never hold anything up, and every way
// of closing runs the one quit sequence.
#include "alarm/standby.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/settings_store.h"
#include "news/page_opener.h"
#include "platform/logind_mock.h"
#include "prefs/connection_page.h"
#include "prefs/newspapers_page.h"
#include "prefs/playlists_page.h"
#include "prefs/prefs_host.h"
#include "prefs/prefs_pages.h"
#include "prefs/small_dialogs.h"
#include "reminders/reminders_tab.h"
#include "shell/skin_buttons.h"
#include "shell/wiring.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

namespace {

// A player that notes what the program had done by the time the backend was first touched.
class ProbePlayer final : public MediaPlayer {
    Q_OBJECT
public:
    bool isAvailable() const override { return available; }
    // The address is noted first, then the hook runs, then the answer is sent, all before the call
    // returns. The hook therefore sees the program as it was when it touched the backend, before
    // it could react to success or failure. An empty failWith means success.
    void setUrl(const QString& address) override
    {
        urls << address;
        if (onSetUrl)
            onSetUrl();
        if (failWith.isEmpty()) {
            emit playStateChange(3);
        } else {
            emit error(failWith);
        }
    }
    QString url() const override { return urls.isEmpty() ? QString() : urls.last(); }
    // The state is told through the signal only; asking for it gives 0 even after a successful
    // setUrl.
    int playState() const override { return 0; }
    void close() override { }

    bool available = true;
    QString failWith;
    // Addresses are kept in order and never replaced, so a test can tell that nothing else was
    // played, not just what came last.
    QStringList urls;
    std::function<void()> onSetUrl;
};

QList<QMessageBox*> openBoxes()
{
    // The boxes are collected into a list first, so closing them does not disturb the walk over
    // the windows. Boxes that are closed but not yet deleted do not count.
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            boxes << box;
    }
    return boxes;
}

void closeBoxes()
{
    for (QMessageBox* box : openBoxes())
        box->close();
}

class Wiring : public ::testing::Test {
protected:
    // The program is not built here, because tests differ in what must come before it: settings on
    // disk or none, a missing sound card, a hook in the player, another system bus.
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        folder.installSupplied();
        installSoundPlayer(&player);
        installWavPlayer(&wav);
    }
    // Boxes are closed while the program behind them still exists, and the players are taken out
    // after it is gone.
    void TearDown() override
    {
        closeBoxes();
        program.reset();
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
    }
    // An ordinary start: settings on disk, the program built and started as runSolvane does.
    void startProgram(const QByteArray& newsIni = "#FirstTimer =20 #vDontShow = True\r\n")
    {
        // The file must be there before the start, or the start takes the run for the first one
        // and opens the wizard. The default count of 20 lies past the early starts, in which the
        // offer of help shows. The warm-up of the sound is still queued when this function
        // returns, so tests that need it done process events next.
        folder.write(QStringLiteral("news.ini"), newsIni);
        program = std::make_unique<RunningProgram>();
        program->start();
    }
    // Runs the event loop until the quit sequence ends it; false when it did not end.
    static bool eventLoopEnds()
    {
        // A quit that never comes would hang the whole test run, so after ten seconds the guard
        // ends the loop itself. It uses exit code 7, while a proper quit gives 0; the flag tells
        // the two apart even if the codes should ever agree.
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] {
            timedOut = true;
            QApplication::exit(7);
        });
        guard.start(10000);
        return QApplication::exec() == 0 && !timedOut;
    }

    TempProgramFolder folder;
    FakeClock clock { QDateTime(QDate(2026, 12, 21), QTime(22, 10, 30), QTimeZone("Europe/Berlin")) };
    // The fakes are declared before the program and so outlive it, as the program plays through
    // them until its end.
    ProbePlayer player;
    FakeWavPlayer wav;
    FakeSoundCard card;
    std::unique_ptr<RunningProgram> program;
};

}

TEST_F(Wiring, EveryServiceTheProgramCallsIsConnected)
{
    // The program is built but not started: the connections have to be complete after the
    // constructor, before start() makes use of them.
    program = std::make_unique<RunningProgram>();
    EXPECT_EQ(program->unconnectedServices(), QStringList());
}

TEST_F(Wiring, ThePagesOfEveryPlaceAndTheOnePageOpenerComeWithTheProgram)
{
    program = std::make_unique<RunningProgram>();
    PrefsHost& host = program->prefsHost();
    // The program's own opener tells the user about an address it refuses.
    AppState::instance().settings.Browser = kDefaultBrowser;
    EXPECT_FALSE(host.openPage(QUrl(QStringLiteral("ftp://example.org/page"))));
    EXPECT_TRUE(
        program->window().scroller().fullMessage.startsWith(QStringLiteral("This address was not opened")))
        << program->window().scroller().fullMessage.toStdString();
    // makePage hands the page over to the caller. The pointers are local to the test, so the pages
    // are gone before TearDown destroys the program they belong to.
    std::unique_ptr<SettingsPage> papers(host.makePage(PrefsPages::Newspapers));
    std::unique_ptr<SettingsPage> connection(host.makePage(PrefsPages::Connection));
    std::unique_ptr<SettingsPage> reminders(host.makePage(PrefsPages::Reminders));
    std::unique_ptr<SettingsPage> playlists(host.makePage(PrefsPages::Playlists));
    EXPECT_NE(dynamic_cast<NewspapersPage*>(papers.get()), nullptr);
    EXPECT_NE(dynamic_cast<ConnectionPage*>(connection.get()), nullptr);
    EXPECT_NE(dynamic_cast<RemindersTab*>(reminders.get()), nullptr);
    EXPECT_NE(dynamic_cast<PlaylistsPage*>(playlists.get()), nullptr);
}

// A first run: the window waits for the setup wizard, whose end starts it.
TEST_F(Wiring, TheWizardsEndStartsTheMainWindow)
{
    // No settings file is written here, which is what makes this a first run.
    program = std::make_unique<RunningProgram>();
    program->start();
    ASSERT_NE(program->setupWizard(), nullptr);
    EXPECT_FALSE(program->window().isVisible());
    // The scheduler must stay still while the wizard is open. Both the window and its timer wait
    // for the wizard's end.
    EXPECT_FALSE(program->window().Timer1.isActive());
    program->setupWizard()->QuitAndStartSLV();
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_TRUE(program->window().Timer1.isActive());
}

TEST_F(Wiring, TheCheckNamesWhatIsLeftOpen)
{
    struct Case {
        const char* name;
        std::function<void(RunningProgram&)> change;
        QString problem;
    };
    // Each case cuts one connection of a complete program. The whole list is compared, so the
    // check has to name that one and nothing else.
    const Case cases[] = {
        { "the window's port", [](RunningProgram&) { UiPort::install(nullptr); },
            QStringLiteral("UiPort.instance is not connected") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new program for each case connects everything again, so a cut made in one case does
        // not reach the next.
        RunningProgram p;
        c.change(p);
        EXPECT_EQ(p.unconnectedServices(), QStringList { c.problem });
    }
}

TEST_F(Wiring, TheSchedulerTicksBeforeTheMediaBackendIsFirstTouched)
{
    bool startReturned = false;
    bool schedulerRan = false;
    // This runs inside the player's setUrl. While the constructor is still at work the pointer is
    // null, so a touch from there counts as too early. The fake clock stands at 22:10:30, so a
    // handled minute of 10 shows that the scheduler has really run and not merely been switched
    // on.
    player.onSetUrl = [&] {
        schedulerRan
            = program && program->window().Timer1.isActive() && AppState::instance().LastMinuteHandled == 10;
    };
    folder.write(QStringLiteral("news.ini"), "#FirstTimer =20\r\n");
    program = std::make_unique<RunningProgram>();
    program->start();
    // Read before any events are processed: the list is still empty only if start() queued the
    // warm-up instead of doing it.
    startReturned = player.urls.isEmpty();
    EXPECT_TRUE(startReturned) << "the media backend was touched inside the start-up";
    QCoreApplication::processEvents();
    // One address and no other: the warm-up plays the silent sound once, and nothing else has
    // reached the backend.
    ASSERT_EQ(player.urls, QStringList { silenceSoundPath() });
    EXPECT_TRUE(schedulerRan) << "the scheduler did not run before the warm-up";
}

TEST_F(Wiring, AMissingOrBrokenMediaBackendIsToldAtStart)
{
    struct Case {
        const char* name;
        bool available;
        QString failure;
        bool warned;
    };
    const Case cases[] = {
        { "no backend", false, QString(), true },
        { "backend fails", true, QStringLiteral("no element \"playbin\""), true },
        { "backend works", true, QString(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AppState is shared by the whole process, so without a reset the message and counters of
        // one case would carry over into the next.
        AppState::reset();
        AppState::instance().TestMode = true;
        player.available = c.available;
        player.failWith = c.failure;
        startProgram();
        QCoreApplication::processEvents();
        // The first pass runs the queued warm-up; the second delivers what was queued during the
        // first, so the message has arrived when it is read.
        QCoreApplication::processEvents();
        const Scroller& line = program->window().scroller();
        // Text and level both have to match to count as a warning. With a working backend the line
        // may say something else, as long as it is not this alert.
        EXPECT_EQ(line.fullMessage == brokenPlayerWarning() && line.currentLevel == QLatin1String("alert"),
            c.warned)
            << line.fullMessage.toStdString();
        // Holds in all three cases: without sound the program still watches the time.
        EXPECT_TRUE(program->window().Timer1.isActive());
        // The old program has to be gone before the next round resets the state it works on.
        program.reset();
    }
}

TEST_F(Wiring, TheWarmUpNeverStartsTheOutsidePlayer)
{
    // The script leaves a file behind when it runs. That is the only trace to look for, as a
    // started program is a process of its own.
    const QString marker = folder.file(QStringLiteral("outside-player-ran"));
    const QString script = folder.file(QStringLiteral("player.sh"));
    folder.write(QStringLiteral("player.sh"), "#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
    // Without the right to execute, the script could not start at all, and the test would pass
    // without proving anything.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    startProgram();
    // Set after the start but before events are processed: the warm-up is still queued, so it runs
    // with the outside player already chosen.
    AppState::instance().record.externalPlayOn = -1;
    AppState::instance().record.externalProgram = script;
    QCoreApplication::processEvents();
    QTest::qWait(200); // a started program would have run by now
    EXPECT_EQ(player.urls, QStringList { silenceSoundPath() });
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST_F(Wiring, TheLiveHelpOfferFollowsTheStoredUseCounter)
{
    const SupportAddressSet address;
    struct Case {
        int stored;
        bool offer;
    };
    // The cases stand on both sides of the limit: a stored 7 still brings the offer and a stored 8
    // no longer does. The values 3 and 60 lie well inside each range.
    for (const Case c : { Case { 3, true }, Case { 7, true }, Case { 8, false }, Case { 60, false } }) {
        AppState::reset();
        AppState::instance().TestMode = true;
        startProgram(QStringLiteral("#FirstTimer =%1 #vDontShow = True\r\n").arg(c.stored).toLatin1());
        EXPECT_EQ(
            program->window().LabScroller->text() == QLatin1String("Questions? Write to us (click here)"),
            c.offer)
            << c.stored << " " << program->window().scroller().fullMessage.toStdString();
        // The start itself counts as a use, so a stored 7 is 8 by now. A change to the limit has
        // to keep in mind which of the two numbers it compares.
        EXPECT_EQ(AppState::instance().settings.FirstTimer, c.stored + 1);
        program.reset();
    }
}

TEST_F(Wiring, NoticesReturnAtOnceAndLeaveTheAlarmsButtonsUsable)
{
    struct Case {
        const char* name;
        QString text;
        std::function<void(RunningProgram&, const QString&)> open;
    };
    // Three ways to the same kind of box: two through the port the alarm code uses, one through
    // the window directly. The texts differ, so a box left over from the case before would be
    // noticed.
    const Case cases[] = {
        { "message box", QStringLiteral("Bravo! The alarm would have stopped"),
            [](RunningProgram&, const QString& t) { UiPort::instance().showMessage(t); } },
        { "missed-alarm notice", QStringLiteral("An alarm didn't ring as expected"),
            [](RunningProgram&, const QString& t) { UiPort::instance().showOptOutMessage(t, [](int) {}); } },
        { "the window's own box", QStringLiteral("Now playing: rain.mp3"),
            [](RunningProgram& p, const QString& t) { p.window().messageBox(t); } },
    };
    // One program serves all the cases, so each has to leave it with no box open and no alarm
    // ringing.
    startProgram();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A box that waited for its answer would be closed by this before the call returned.
        bool closedWhileWaiting = false;
        // A timer of zero fires as soon as an event loop runs. A box that waits runs one inside
        // the call, and the timer would then find the box and close it, so the test fails instead
        // of hanging. A call that returns at once leaves the timer pending.
        QTimer::singleShot(0, [&] {
            if (!openBoxes().isEmpty()) {
                closedWhileWaiting = true;
                closeBoxes();
            }
        });
        c.open(*program, c.text);
        EXPECT_FALSE(closedWhileWaiting);
        const QList<QMessageBox*> boxes = openBoxes();
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_EQ(boxes[0]->text(), c.text);
        // Two separate checks: the box itself claims no other window, and no other modal window
        // stands in the way of the alarm's buttons.
        EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The alarm rings while the box waits: its stop still works.
        AppState::instance().AlarmStopped = false;
        program->alarmClock().engine().StarterAlarme(1);
        ASSERT_EQ(AppState::instance().AlarmState, 1);
        program->alarmClock().actions().StopperAlarme();
        EXPECT_EQ(AppState::instance().AlarmState, 0);
        closeBoxes();
        // The pending timer fires here at the latest, while the flag it refers to still exists.
        // The boxes are closed by then, so it finds nothing to do.
        QCoreApplication::processEvents();
    }
}

TEST_F(Wiring, TheStandbyQuestionLeavesTheAlarmUsableAndAQuitCancelsIt)
{
    startProgram();
    QCoreApplication::processEvents();
    AlarmClock& c = program->alarmClock();
    // The last step of the quit sequence is replaced by one that does nothing, so the quit in the
    // third case does not end anything outside the program under test.
    c.quitSequence().setEnd([](int) {});
    struct Case {
        const char* name;
        bool pressOk;
        bool quit;
        bool answer;
    };
    // The quit stands last: the cases share one program, and its quit sequence is under way
    // afterwards.
    const Case cases[] = {
        { "OK", true, false, true },
        { "Cancel", false, false, false },
        { "a quit while it waits", false, true, false },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        bool checked = false;
        // Unlike a notice, askOkCancel does wait, with an event loop of its own. The answer has to
        // be arranged beforehand: this timer fires inside the wait, makes its checks and then
        // presses a button or quits. Without it the call below would not return.
        QTimer::singleShot(0, [&] {
            const QList<QMessageBox*> boxes = openBoxes();
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(boxes[0]->windowModality(), Qt::NonModal);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            // An alarm that rings meanwhile can be stopped, and a second question is refused.
            AppState::instance().AlarmStopped = false;
            c.engine().StarterAlarme(1);
            c.actions().StopperAlarme();
            EXPECT_EQ(AppState::instance().AlarmState, 0);
            // The second question comes back as false at once and opens no box of its own. The
            // first one stays open and still gets its own answer.
            EXPECT_FALSE(UiPort::instance().askOkCancel(QStringLiteral("again?")));
            checked = true;
            if (k.quit)
                c.actions().QuitDefinitively();
            else
                boxes[0]->button(k.pressOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(UiPort::instance().askOkCancel(QStringLiteral("Go to standby?")), k.answer);
        // Tells that the timer's checks ran to their end; a failed assertion in there leaves only
        // the timer's function.
        EXPECT_TRUE(checked);
        // The next round counts on finding exactly one box, so none may be left.
        EXPECT_TRUE(openBoxes().isEmpty());
    }
}

TEST_F(Wiring, NoMixerNoticeDoesNotDelayTheSound)
{
    // The card is taken away before the start, so the program never sees one.
    card.present = false;
    startProgram();
    QCoreApplication::processEvents();
    // The warm-up has already put the silent sound in the list. After clearing, any address in it
    // comes from the alarm.
    player.urls.clear();
    // Only a box that waits for its answer would ever be closed by this.
    bool heldUp = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        heldUp = true;
        closeBoxes();
    });
    // The guard can fire only if the ring runs an event loop for five seconds, as a waiting box
    // would. It then closes the box, so a blocked ring ends in a failed check and not in a hung
    // test.
    guard.start(5000);
    AppState::instance().AlarmStopped = false;
    program->alarmClock().engine().StarterAlarme(1);
    guard.stop();
    EXPECT_FALSE(heldUp);
    EXPECT_FALSE(player.urls.isEmpty());
    // The sound has gone out and the notice still stands there unanswered, which is the proof that
    // one did not wait for the other.
    ASSERT_EQ(openBoxes().size(), 1);
    EXPECT_EQ(openBoxes()[0]->text(), QStringLiteral("No mixer found!"));
    EXPECT_EQ(openBoxes()[0]->windowModality(), Qt::NonModal);
    program->alarmClock().actions().StopperAlarme();
}

TEST_F(Wiring, ScreenSaverCheckChecklistAndResumeReachTheUser)
{
    startProgram();
    QCoreApplication::processEvents();
    AlarmClock& c = program->alarmClock();

    // A locking screen saver: the start's check shows its warning window, which holds up nothing.
    c.engine().TestSSaver(QStringLiteral("1"));
    // The argument is always null and serves only to name the class of window looked for. Null
    // comes back when no such window shows. The cast on the last line is needed because both
    // returns of the lambda must have the same type.
    const auto shown = [](auto* type) {
        using Window = std::remove_pointer_t<decltype(type)>;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        return static_cast<Window*>(nullptr);
    };
    ScreenSaverAlert* alert = shown(static_cast<ScreenSaverAlert*>(nullptr));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowModality(), Qt::NonModal);
    alert->closeButton()->click();

    // The first standbys show the checklist; its OK goes on into the standby (here: too close
    // to the alarm, which the next step says).
    AppState::instance().settings.FirstTimer = 2;
    clock.set(QDateTime(QDate(2026, 12, 22), QTime(6, 58, 0), QTimeZone("Europe/Berlin")));
    // The clock has been moved to 6:58 of the next morning, so the wake-up time is worked out
    // again before the standby code measures how far away it is.
    DisplayWUPTime();
    c.actions().PrepareStandBy(false, false);
    SleepChecklist* checklist = shown(static_cast<SleepChecklist*>(nullptr));
    ASSERT_NE(checklist, nullptr);
    checklist->okButton()->click();
    // What the OK leads to may be queued, so events are processed before the box is looked for.
    QCoreApplication::processEvents();
    ASSERT_EQ(openBoxes().size(), 1);
    EXPECT_EQ(openBoxes()[0]->text(), StandbyText::TooShortBox);
    closeBoxes();

    // Back from a suspend the scheduler looks at the clock at once.
    AppState::instance().LastMinuteHandled = -1;
    // The signal is sent by hand in place of a real suspend. Its receivers run before emit
    // returns, so the result can be read on the next line without processing events.
    emit c.power().resumed();
    EXPECT_EQ(AppState::instance().LastMinuteHandled, 58);

    // A refused suspend is logged.
    emit c.power().suspendFailed(QStringLiteral("Access denied"));
    // The log is read back from disk directly after the signal, so the line has to be written at
    // once and not kept in memory.
    EXPECT_TRUE(folder.read(QStringLiteral("log.txt")).contains("Standby refused: Access denied"));
}

TEST_F(Wiring, TheComputerIsKeptAwakeWhileAnAlarmRingsOrIsSnoozed)
{
    LogindMock logind;
    ASSERT_TRUE(logind.error().empty()) << logind.error();
    // The address is set before the program is built, so that it talks to the mock and not to the
    // computer's own logind. It is taken away again right after the start, so that later tests in
    // this process do not inherit it.
    qputenv("SOLVANE_SYSTEM_BUS_ADDRESS", logind.address().toUtf8());
    startProgram();
    qunsetenv("SOLVANE_SYSTEM_BUS_ADDRESS");
    QCoreApplication::processEvents();
    AlarmClock& c = program->alarmClock();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool held;
    };
    // The steps build on each other and must keep their order: only a ringing alarm can be
    // snoozed, and the stop ends the snooze. The snooze counts as held although nothing sounds,
    // because a sleeping computer could not ring again.
    const Step steps[] = {
        { "idle", [] {}, false },
        { "ringing",
            [&] {
                AppState::instance().AlarmStopped = false;
                c.engine().StarterAlarme(1);
            },
            true },
        { "snoozed", [&] { c.actions().SnoozerAlarme(); }, true },
        { "stopped", [&] { c.actions().StopperAlarme(); }, false },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // The tick is called by hand, as it is what compares the alarm's state with the hold. The
        // test need not wait for the real timer.
        c.secondTick();
        // The hold comes with logind's answer; a release is at once.
        if (step.held)
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.power().keepAwakeHeld(); }, 10000));
        else
            EXPECT_FALSE(c.power().keepAwakeHeld());
    }
}

TEST_F(Wiring, EveryWayOfClosingRunsTheOneQuitSequence)
{
    struct Case {
        const char* name;
        std::function<void(RunningProgram&)> close;
    };
    // Each case starts the quit from another place: the window, the port, the tray menu and the
    // skin's own button. The checks after them are the same for all, so a new way of closing
    // belongs in this list.
    const Case cases[] = {
        { "the window manager closes the window", [](RunningProgram& p) { p.window().close(); } },
        { "an error ends the program", [](RunningProgram&) { UiPort::instance().unloadAllAndEnd(); } },
        { "the tray menu's Close",
            [](RunningProgram& p) { p.alarmClock().tray().closeAction()->trigger(); } },
        { "the close button with Xferme set",
            [](RunningProgram& p) {
                // This setting decides what the button does: with "True" it quits, while with
                // "False" it minimizes, as the last test shows.
                AppState::instance().settings.Xferme = QStringLiteral("True");
                runSmallButtonAction(p.alarmClock().actions(), 2); // the ✕ button
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        AppState::instance().TestMode = true;
        startProgram("#FirstTimer =20\r\n");
        QCoreApplication::processEvents();
        // The start has raised the stored 20 to 21. It is checked here so that the 22 below can be
        // put down to the quit.
        ASSERT_EQ(AppState::instance().settings.FirstTimer, 21);
        // The close is queued so that it happens inside the event loop. Qt ignores an exit asked
        // for before the loop runs, and the loop would then go on until the guard stopped it.
        QTimer::singleShot(0, [&] { c.close(*program); });
        EXPECT_TRUE(eventLoopEnds());
        EXPECT_TRUE(program->alarmClock().quitSequence().underWay());
        EXPECT_FALSE(program->window().isVisible());
        // The quit writes one more than the 21 in memory, so 22 shows that the settings were saved
        // on the way out. The space after the number keeps a longer one such as 220 from matching.
        EXPECT_TRUE(folder.read(QStringLiteral("news.ini")).contains("#FirstTimer = 22 "))
            << folder.read(QStringLiteral("news.ini")).left(200).toStdString();
        program.reset();
    }
}

TEST_F(Wiring, WithoutATrayTheCloseButtonMinimizesAndNeverOnlyHides)
{
    // With a tray the button may do something else, so the test demands a desktop without one
    // instead of passing for another reason.
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this test needs a desktop without a tray";
    startProgram();
    QCoreApplication::processEvents();
    AppState::instance().settings.Xferme = QStringLiteral("False");
    runSmallButtonAction(program->alarmClock().actions(), 2); // the ✕ button
    // Qt counts a minimized window as visible and a hidden one as not. Both checks together
    // therefore tell that the user can still get the window back from the desktop.
    EXPECT_TRUE(program->window().isVisible());
    EXPECT_TRUE(program->window().isMinimized());
    EXPECT_FALSE(program->alarmClock().quitSequence().underWay());
}

#include "wiring_test.moc"
