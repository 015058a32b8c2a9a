// The reminders and the countdown of the running program, on a fake clock: the program starts as
// runSolvane starts it with a "reminders.txt" on disk, and the scheduler's minutes are run.
#include "core/app_state.h"
#include "prefs/prefs_host.h"
#include "prefs/prefs_pages.h"
#include "prefs/settings_page.h"
#include "reminders/reminder_display_window.h"
#include "reminders/reminder_line.h"
#include "reminders/reminders_tab.h"
#include "reminders/set_reminder_window.h"
#include "shell/skin.h"
#include "shell/wiring.h"
#include "sound/sound_output.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds one stored reminder line. The due time the tests rely on is in #D, as #H and #S hold the
// same text whatever the time. A non-empty repeat also sets the #O flag to 1. The message is
// escaped because # begins a field, and the month name comes from the C locale, so the machine's
// language does not matter.
QString line(const QDateTime& due, const QString& message,
    const QString& priority = QStringLiteral("regular"), const QString& repeat = QString(),
    const QString& kind = QString())
{
    // All eight texts go in with one call, which fills the places in a single pass; a percent sign
    // and digit inside a message are not taken for a place.
    return QStringLiteral("#M %1 #D %2 #L %3 #H 9 #S 00 #S 0 #T %4 #O %5 #Y %6 #X %7 #F %8")
        .arg(QLocale::c().monthName(due.date().month()), ReminderLine::formatDue(due),
            ReminderLine::escapeText(message), priority,
            repeat.isEmpty() ? QStringLiteral("0") : QStringLiteral("1"), QString::number(due.date().year()),
            repeat, kind);
}

QDateTime wall(int y, int mo, int d, int h, int mi)
{
    // UTC serves as a plain clock face without summer time, so 2:30 can be written even for a day
    // on which the local clock skips it.
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
}

// Finds the first descendant of the type whose accessible name matches exactly, and gives null if
// there is none. Renaming a control for screen readers therefore breaks the tests that look it up.
template <typename W> W* named(QWidget* in, const QString& name)
{
    for (W* w : in->findChildren<W*>()) {
        if (w->accessibleName() == name)
            return w;
    }
    return nullptr;
}

// Runs a whole program against a temporary folder, a clock moved by hand and recording sound
// players. A test writes its reminders and starts with startAt, moves on with nextMinute or
// jumpTo, answers through the buttons of the display window, and then looks at AppState and the
// stored file. Minutes pass when a test calls the engine's timer methods itself, so no test waits
// for real time.
class ProgramRemindersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        folder.installSupplied();
        folder.write(QStringLiteral("news.ini"), "#FirstTimer =20 #vDontShow = True\r\n");
        // The players go in before a program exists, so that whatever sounds during its start
        // reaches them.
        installSoundPlayer(&player);
        installWavPlayer(&wav);
    }
    void TearDown() override
    {
        // The program goes first, while its clock, folder and players are still there. The players
        // are uninstalled last because they are members of this fixture and die soon after.
        program.reset();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w))
                box->close();
        }
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
    }

    // Starts the program at the local time given with these reminders on disk.
    void startAt(const QDateTime& local, const QStringList& reminders)
    {
        // Clock and file must both be ready before the program is built, since the start reads the
        // reminders and judges them by the time. An empty list leaves a file with one blank line.
        clock.set(local);
        folder.write(QStringLiteral("reminders.txt"),
            (reminders.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        // The new program is built before the assignment drops an old one. Tests that start
        // several in a row therefore reset the pointer at the end of each round, so that two never
        // live at once.
        program = std::make_unique<RunningProgram>();
        program->start();
        QCoreApplication::processEvents();
    }
    // The scheduler's next minute (and the 60-second timer that empties the just-fired list).
    void nextMinute()
    {
        // The clock moves first, so the engine handles the new minute. The reminder check then
        // runs before the just-fired list is dealt with, which means an emptied list has its
        // effect a minute later.
        clock.advance(60);
        program->alarmClock().engine().Timer1_Timer();
        program->alarmClock().engine().Timer2Minutes_Timer();
    }
    // Jumps to the local time given, as a resume from sleep does, and handles that minute.
    void jumpTo(const QDateTime& local)
    {
        // Skips the minutes in between and leaves the 60-second timer alone, so the just-fired
        // list stays as it was.
        clock.set(local);
        program->alarmClock().engine().Timer1_Timer();
    }

    ReminderDisplayWindow* display() { return program->reminders().displayWindow(); }
    // The window may not exist yet, hence the check of the pointer before its visibility.
    bool shown() { return display() && display()->isVisible(); }
    QString shownMessage()
    {
        // An empty text means that nothing is shown, so comparing the message also checks that the
        // window is up.
        return shown() ? ReminderLine::field(QStringLiteral("L"), display()->queue().DisplayedRem())
                       : QString();
    }
    void press(const QString& name)
    {
        // A failed assertion in here leaves only this helper; the test itself goes on and its next
        // expectations fail too.
        ASSERT_TRUE(display());
        QPushButton* b = named<QPushButton>(display(), name);
        ASSERT_TRUE(b) << name.toStdString();
        b->click();
    }
    QString storedFile() const { return QString::fromUtf8(folder.read(QStringLiteral("reminders.txt"))); }

    TempProgramFolder folder;
    // Half past the minute, so steps of 60 seconds never land on a minute's edge: 8:58:30, then
    // 8:59:30, then 9:00:30, inside the minute of a 9:00 reminder.
    FakeClock clock { QDateTime(QDate(2026, 3, 10), QTime(8, 58, 30), QTimeZone("Europe/Berlin")) };
    FakeMediaPlayer player;
    FakeWavPlayer wav;
    FakeSoundCard card;
    // Declared last and so destroyed first, ahead of the clock and players it uses.
    std::unique_ptr<RunningProgram> program;
};

}

TEST_F(ProgramRemindersTest, AOneTimeReminderShowsAndRingsAtItsMinuteAndDoneDeletesIt)
{
    startAt(clock.local(2026, 3, 10, 8, 58, 30),
        { line(wall(2026, 3, 10, 9, 0), QStringLiteral("Call #Fence ¶ Mark")) });
    EXPECT_TRUE(AppState::instance().remindersLoaded);
    nextMinute(); // 8:59
    EXPECT_FALSE(shown());
    nextMinute(); // 9:00
    ASSERT_TRUE(shown());
    // The # and the pilcrow must survive the way through the file and back.
    EXPECT_EQ(shownMessage(), QStringLiteral("Call #Fence ¶ Mark"));
    AppState& s = AppState::instance();
    // Slot 2 is the sound of a regular reminder. The wake-up alarm and the countdown use slot 1,
    // an extreme reminder slot 3.
    EXPECT_EQ(s.CurrentSlot, 2);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_TRUE(s.ReminderWindowOpen);
    press(QStringLiteral("Done"));
    EXPECT_FALSE(shown());
    EXPECT_EQ(s.AlarmState, 0);
    EXPECT_FALSE(s.ReminderWindowOpen);
    // One word is looked for, not the whole message, because the # before it is stored escaped.
    EXPECT_FALSE(storedFile().contains(QStringLiteral("Fence")));
    nextMinute();
    EXPECT_FALSE(shown());
}

TEST_F(ProgramRemindersTest, RepeatingRemindersComeBackOnTheirNextDayAcrossMonthAndYearEnds)
{
    struct Case {
        const char* name;
        QString repeat;
        QString kind;
        // Lies before the first ring in these rows, so the day must be worked out from the repeat
        // rule and not read from the stored date.
        QDateTime due; // as stored
        QDateTime first; // local times it rings at
        QDateTime second;
    };
    // Days that a month lacks fall back to its last one: the 31st rings on 28 February 2026, and a
    // leap day of 2024 on 28 February in both 2026 and 2027. The weekday row goes from Friday 9
    // January to Monday 12 January.
    const Case cases[] = {
        { "everyday over a month end", QStringLiteral("everyday"), QStringLiteral("x"),
            wall(2026, 1, 5, 9, 0), clock.local(2026, 1, 31, 9, 0), clock.local(2026, 2, 1, 9, 0) },
        { "each month on the 31st", QStringLiteral("each month"), QStringLiteral("x"),
            wall(2025, 12, 31, 9, 0), clock.local(2026, 1, 31, 9, 0), clock.local(2026, 2, 28, 9, 0) },
        { "each year on a leap day", QStringLiteral("each year"), QStringLiteral("x"),
            wall(2024, 2, 29, 9, 0), clock.local(2026, 2, 28, 9, 0), clock.local(2027, 2, 28, 9, 0) },
        { "each friday over a year end", QStringLiteral("each friday"), QStringLiteral("w"),
            wall(2026, 12, 4, 9, 0), clock.local(2026, 12, 25, 9, 0), clock.local(2027, 1, 1, 9, 0) },
        { "each weekday over a weekend", QStringLiteral("each weekday"), QStringLiteral("x"),
            wall(2026, 1, 2, 9, 0), clock.local(2026, 1, 9, 9, 0), clock.local(2026, 1, 12, 9, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round needs fresh state, and the reset also drops the test mode, which is why it
        // is set again before the start.
        AppState::reset();
        AppState::instance().TestMode = true;
        // Ninety seconds ahead of 9:00 is 8:58:30: the first minute must stay quiet and the second
        // must ring.
        startAt(c.first.addSecs(-90),
            { line(c.due, QStringLiteral("Water the plants"), QStringLiteral("regular"), c.repeat, c.kind) });
        nextMinute();
        EXPECT_FALSE(shown()) << "a minute early";
        nextMinute();
        ASSERT_TRUE(shown()) << "not at " << c.first.toString().toStdString();
        press(QStringLiteral("Done"));
        EXPECT_FALSE(shown());
        EXPECT_TRUE(storedFile().contains(QStringLiteral("Water the plants")))
            << "Done deleted a repeating reminder";
        // The next ring, a day or more later: the minutes in between are skipped (the program idles).
        jumpTo(c.second.addSecs(-90));
        EXPECT_FALSE(shown()) << "rang between its days";
        nextMinute();
        EXPECT_FALSE(shown());
        nextMinute();
        EXPECT_TRUE(shown()) << "not again at " << c.second.toString().toStdString();
        // Ends this program before the next round resets the state and builds another.
        program.reset();
    }
}

TEST_F(ProgramRemindersTest, SeveralDueInOneMinuteQueueAndEachRingsItsPriority)
{
    const QDateTime nine = wall(2026, 3, 10, 9, 0);
    startAt(clock.local(2026, 3, 10, 8, 59, 30),
        { line(nine, QStringLiteral("first"), QStringLiteral("regular")),
            line(nine, QStringLiteral("second"), QStringLiteral("extreme")),
            line(nine, QStringLiteral("third"), QStringLiteral("regular"), QStringLiteral("everyday"),
                QStringLiteral("x")) });
    nextMinute();
    ASSERT_TRUE(shown());
    AppState& s = AppState::instance();
    // All three are queued at once, although the window shows one message at a time.
    EXPECT_EQ(display()->FiredRems().size(), 3);
    QStringList seen;
    QList<int> rung;
    // Done takes the shown reminder off and brings up the next, and the window hides after the
    // last. The loop ends only because each press shortens the queue.
    while (shown()) {
        seen << shownMessage();
        rung << s.CurrentSlot;
        press(QStringLiteral("Done"));
    }
    // Sorted because the order in the queue is not what this test promises.
    seen.sort();
    EXPECT_EQ(
        seen, (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
    // The slot is read again for each message, so the sound has to change with the reminder shown.
    EXPECT_TRUE(rung.contains(3)) << "the extreme one did not ring slot 3";
    EXPECT_EQ(s.AlarmState, 0);
    // The repeating one stays, the one-time ones are gone.
    EXPECT_TRUE(storedFile().contains(QStringLiteral("third")));
    EXPECT_FALSE(storedFile().contains(QStringLiteral("first")));
    EXPECT_FALSE(storedFile().contains(QStringLiteral("second")));
}

TEST_F(ProgramRemindersTest, ASilentReminderShowsWithoutASound)
{
    startAt(clock.local(2026, 3, 10, 8, 59, 30),
        { line(wall(2026, 3, 10, 9, 0), QStringLiteral("quiet"), QStringLiteral("silent")) });
    // Counted after the start, so that a sound the start itself may make does not matter.
    const int before = player.started.size();
    nextMinute();
    ASSERT_TRUE(shown());
    EXPECT_EQ(AppState::instance().AlarmState, 0);
    EXPECT_EQ(player.started.size(), before);
    press(QStringLiteral("Delete"));
    EXPECT_FALSE(shown());
    EXPECT_FALSE(storedFile().contains(QStringLiteral("quiet")));
}

TEST_F(ProgramRemindersTest, PutOffRingsAgainLaterAndARepeatingOneKeepsItsTime)
{
    startAt(clock.local(2026, 3, 10, 8, 59, 30),
        { line(wall(2026, 3, 10, 9, 0), QStringLiteral("daily"), QStringLiteral("regular"),
            QStringLiteral("everyday"), QStringLiteral("x")) });
    nextMinute(); // 9:00
    ASSERT_TRUE(shown());
    // Three of unit 1, which is minutes: put off at 9:00, it is due at 9:03.
    named<QLineEdit>(display(), QStringLiteral("Remind me again in..."))->setText(QStringLiteral("3"));
    named<QComboBox>(display(), QStringLiteral("Remind me again unit"))->setCurrentIndex(1);
    press(QStringLiteral("Procrastinate"));
    EXPECT_FALSE(shown());
    EXPECT_EQ(AppState::instance().AlarmState, 0);
    // 9:01 and 9:02 stay quiet.
    nextMinute();
    nextMinute();
    EXPECT_FALSE(shown());
    nextMinute(); // 9:03
    ASSERT_TRUE(shown());
    EXPECT_EQ(shownMessage(), QStringLiteral("daily"));
    // Ends the copy alone; the daily reminder it came from must still be stored for the next day.
    press(QStringLiteral("Done")); // the put-off copy is a one-time reminder
    EXPECT_FALSE(shown());
    // The next day it rings at 9:00 again, not at 9:03.
    jumpTo(clock.local(2026, 3, 11, 8, 58, 30));
    nextMinute();
    nextMinute();
    ASSERT_TRUE(shown());
    press(QStringLiteral("Done"));
    // 9:01 to 9:03 on the second day: a copy left over from the day before would ring here.
    nextMinute();
    nextMinute();
    nextMinute();
    EXPECT_FALSE(shown());
}

TEST_F(ProgramRemindersTest, AShownReminderIsNotFiredAgainAndAClosedOneComesBackAfterTheGuard)
{
    startAt(
        clock.local(2026, 3, 10, 8, 59, 30), { line(wall(2026, 3, 10, 9, 0), QStringLiteral("guarded")) });
    nextMinute(); // 9:00
    ASSERT_TRUE(shown());
    // A one-time reminder stays due; while the window shows it, it is not queued again.
    for (int i = 0; i < 4; ++i)
        nextMinute();
    // Four more minutes have passed with the reminder still due, and a second entry would mean
    // that it fired again behind its own window.
    EXPECT_EQ(display()->FiredRems().size(), 1);
    // Closed with its close box: the reminder stays pending and comes back, late, once the
    // list of just-fired reminders has been emptied (every second run of the 60-second timer).
    display()->close();
    EXPECT_FALSE(AppState::instance().ReminderWindowOpen);
    EXPECT_TRUE(storedFile().contains(QStringLiteral("guarded")));
    int minutes = 0;
    // The limit of five ends the loop if the reminder never comes back; the assertion after it
    // then fails.
    while (!shown() && minutes < 5) {
        nextMinute();
        ++minutes;
    }
    ASSERT_TRUE(shown());
    // At worst the list is emptied in the second minute, after that minute's check has run, so the
    // reminder returns in the third.
    EXPECT_LE(minutes, 3);
    EXPECT_EQ(shownMessage(), QStringLiteral("guarded"));
    EXPECT_FALSE(named<QLabel>(display(), QStringLiteral("Late"))->text().isEmpty());
}

TEST_F(ProgramRemindersTest, AReminderDueWhileAsleepRingsOnceOnResumeAndSaysItIsLate)
{
    startAt(clock.local(2026, 3, 10, 8, 50, 30),
        { line(wall(2026, 3, 10, 9, 0), QStringLiteral("pills"), QStringLiteral("regular"),
            QStringLiteral("everyday"), QStringLiteral("x")) });
    // Two and a half hours and ten seconds late; the text below counts whole minutes and drops the
    // seconds.
    jumpTo(clock.local(2026, 3, 10, 11, 30, 10));
    ASSERT_TRUE(shown());
    QLabel* late = named<QLabel>(display(), QStringLiteral("Late"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->text(), QStringLiteral("This reminder was due 2 hours 30 minutes ago."));
    press(QStringLiteral("Done"));
    // Today's 9:00 has passed and been answered, so the daily reminder has to wait for tomorrow
    // although its time is still behind the clock.
    for (int i = 0; i < 5; ++i)
        nextMinute();
    EXPECT_FALSE(shown()) << "rang twice for one missed time";
}

TEST_F(ProgramRemindersTest, TheCountdownRingsAtZeroAndADismissedReminderLeavesItRunning)
{
    startAt(clock.local(2026, 3, 10, 8, 59, 30), { line(wall(2026, 3, 10, 9, 0), QStringLiteral("tea")) });
    ProgramReminders& r = program->reminders();
    EXPECT_FALSE(r.countdownTicking()) << "the countdown ticks with nothing to count";
    // Alt+T's way in: the box asks, and the scheduler runs on meanwhile.
    program->alarmClock().actions().SetterTimer();
    QInputDialog* box = r.countdownBox();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    box->setTextValue(QStringLiteral("1"));
    box->accept();
    EXPECT_TRUE(r.countdownTicking());
    // One minute begins at 0:59, since accepting counts the first second at once. A leading zero
    // of the minutes is kept as -1, for blank.
    EXPECT_EQ(r.countdown().digits(), (std::array<int, 4> { -1, 0, 5, 9 }));
    // The face's small digits show it: blank, 0, 5, 9.
    MainWindow& face = program->window();
    // Compares the pixels, so the label must carry the very picture the skin has for that digit.
    const auto showsPicture = [](QLabel* box, const QString& name) {
        return box->pixmap().toImage() == Skin::picture(name).toImage();
    };
    // Picture 10 is the blank one and stands for the digit -1.
    EXPECT_TRUE(showsPicture(face.CMdig[0], Skin::countdownMinuteDigit(10)));
    EXPECT_TRUE(showsPicture(face.CMdig[1], Skin::countdownMinuteDigit(0)));
    EXPECT_TRUE(showsPicture(face.CSdig[0], Skin::countdownSecondDigit(5)));
    EXPECT_TRUE(showsPicture(face.CSdig[1], Skin::countdownSecondDigit(9)));
    EXPECT_EQ(face.CMdig[0]->accessibleDescription(), QStringLiteral("0:59"));

    // Moves the scheduler but not the countdown, whose ticks are called separately below; it still
    // stands at 0:59.
    nextMinute(); // the reminder rings and is dismissed
    ASSERT_TRUE(shown());
    press(QStringLiteral("Done"));
    EXPECT_TRUE(r.countdownTicking()) << "dismissing the last reminder cancelled the countdown";

    // 59 less 58 leaves one second, still silent; the next tick reaches zero, stops the countdown
    // and rings slot 1.
    for (int i = 0; i < 58; ++i)
        r.countdownTick();
    EXPECT_EQ(AppState::instance().AlarmState, 0);
    r.countdownTick();
    EXPECT_EQ(r.countdown().digits(), (std::array<int, 4> { -1, 0, 0, 0 }));
    EXPECT_FALSE(r.countdownTicking());
    EXPECT_EQ(AppState::instance().AlarmState, 1);
    EXPECT_EQ(AppState::instance().CurrentSlot, 1);
    program->alarmClock().actions().StopperAlarme();
    EXPECT_EQ(AppState::instance().AlarmState, 0);
}

TEST_F(ProgramRemindersTest, TheCountdownBoxTakesTheAnswersItShould)
{
    struct Case {
        const char* answer;
        bool runs;
        std::array<int, 4> digits;
    };
    // Answers are in minutes and lose their first second at once: 0.5 is 30 seconds and shows
    // 0:29. 100 is held at 99 minutes and shows 98:59. Three seconds, a word or nothing at all
    // start no countdown and leave 0:00.
    const Case cases[] = {
        { "100", true, { 9, 8, 5, 9 } },
        { "0.5", true, { -1, 0, 2, 9 } },
        { "0.05", false, { -1, 0, 0, 0 } },
        { "abc", false, { -1, 0, 0, 0 } },
        { "", false, { -1, 0, 0, 0 } },
    };
    startAt(clock.local(2026, 3, 10, 8, 0, 30), {});
    ProgramReminders& r = program->reminders();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Opening the box clears the countdown of the round before. Without that the row for 0.05
        // would still find 0.5 running.
        r.SetterTimer();
        r.countdownBox()->setTextValue(QString::fromLatin1(c.answer));
        r.countdownBox()->accept();
        EXPECT_EQ(r.countdownTicking(), c.runs);
        EXPECT_EQ(r.countdown().digits(), c.digits);
    }
    // Cancel while one runs: reset (the box resets on opening already).
    r.SetterTimer(QStringLiteral("5"));
    EXPECT_TRUE(r.countdownTicking());
    r.SetterTimer();
    r.countdownBox()->reject();
    EXPECT_FALSE(r.countdownTicking());
}

TEST_F(ProgramRemindersTest, DismissingAReminderLeavesTheWakeUpAlarmAsItWas)
{
    struct Case {
        const char* name;
        bool snoozed;
    };
    for (const Case c : { Case { "snoozed", true }, Case { "ringing", false } }) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        AppState::instance().TestMode = true;
        startAt(clock.local(2026, 3, 10, 8, 59, 30),
            { line(wall(2026, 3, 10, 9, 0), QStringLiteral("meeting")) });
        AlarmEngine& engine = program->alarmClock().engine();
        AppState& s = AppState::instance();
        // The wake-up alarm is already ringing, or snoozed, when the reminder comes and takes over
        // the current slot.
        engine.StarterAlarme(1);
        if (c.snoozed)
            engine.SnoozerAlarme();
        ASSERT_EQ(s.AlarmState, c.snoozed ? 2 : 1);
        // Kept to show that the dismissal leaves the running snooze alone: starting a new one
        // would move its end.
        const QDateTime snoozeEnd = s.SnoozeEndTime;
        nextMinute();
        ASSERT_TRUE(shown());
        EXPECT_EQ(s.CurrentSlot, 2);
        press(QStringLiteral("Done"));
        // The slot goes back to the wake-up alarm, so a later stop or snooze acts on that and not
        // on the reminder's sound.
        EXPECT_EQ(s.CurrentSlot, 1);
        if (c.snoozed) {
            EXPECT_EQ(s.AlarmState, 2);
            EXPECT_TRUE(s.SnoozeActive);
            EXPECT_EQ(s.SnoozeEndTime, snoozeEnd);
        } else {
            EXPECT_EQ(s.AlarmState, 1) << "the wake-up alarm ended with the reminder";
        }
        program.reset();
    }
}

TEST_F(ProgramRemindersTest, AltNOpensOneSetAReminderWindowAndItsOkStoresTheSentence)
{
    startAt(clock.local(2026, 3, 10, 8, 0, 30), {});
    MainWindowActions& a = program->alarmClock().actions();
    a.newReminder();
    SetReminderWindow* w = program->reminders().setReminderWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    a.newReminder();
    EXPECT_EQ(program->reminders().setReminderWindow(), w) << "a second window opened";
    QLineEdit* sentence = named<QLineEdit>(w, QStringLiteral("Type reminder in natural language here:"));
    ASSERT_TRUE(sentence);
    // The sentence names no year; from 10 March 2026 the next April 28 is in 2026, and 9pm is
    // stored as 9:00:00 PM.
    sentence->setText(QStringLiteral("Remind me on April 28 at 9pm for Mark's birthday party"));
    QPushButton* ok = named<QPushButton>(w, QStringLiteral("OK"));
    ASSERT_TRUE(ok);
    ok->click();
    const QString stored = storedFile();
    EXPECT_TRUE(stored.contains(QStringLiteral("#D 2026-04-28 9:00:00 PM"))) << stored.toStdString();
    EXPECT_TRUE(stored.contains(QStringLiteral("birthday party")));
}

TEST_F(ProgramRemindersTest, TheRemindersTabOpensTheSameWindowAndListsWhatItStores)
{
    startAt(clock.local(2026, 3, 10, 8, 0, 30), { line(wall(2026, 3, 12, 9, 0), QStringLiteral("older")) });
    // The pointer takes ownership of the page, which here has no parent widget to delete it.
    std::unique_ptr<SettingsPage> page(program->prefsHost().makePage(PrefsPages::Reminders));
    auto* tab = dynamic_cast<RemindersTab*>(page.get());
    ASSERT_TRUE(tab) << "the Reminders place still holds its heading only";
    tab->Load(AppState::instance());
    auto* list = tab->findChild<QListWidget*>();
    ASSERT_EQ(list->count(), 1);
    // The tab has no window of its own: its button opens the one that the program's reminders
    // hold, and that is where the test finds it.
    named<QPushButton>(tab, QStringLiteral("Add New"))->click();
    SetReminderWindow* w = program->reminders().setReminderWindow();
    ASSERT_TRUE(w);
    named<QLineEdit>(w, QStringLiteral("Type reminder in natural language here:"))
        ->setText(QStringLiteral("Remind me tomorrow at 7am to buy bread"));
    named<QPushButton>(w, QStringLiteral("OK"))->click();
    // The list has grown without another Load, so storing a reminder must refresh the open tab.
    ASSERT_EQ(list->count(), 2);
    // First in the list because it is due tomorrow, 11 March, a day before the older one.
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("bread")))
        << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->item(0)->text().endsWith(QStringLiteral("(2026-03-11 7:00:00 AM)")));
}

TEST_F(ProgramRemindersTest, ADailyReminderRingsOnceOnTheDaysTheClockChanges)
{
    struct Case {
        const char* name;
        QDateTime start; // local, a little before the change
        // Real minutes, not clock-face ones. In October 130 of them lead from 1:58 summer time to
        // 3:08 winter time, past both 2:30s; in March 40 of them lead from 1:58 to 3:38.
        int minutes; // run this long
    };
    const Case cases[] = {
        // 3:00 summer time goes back to 2:00: 2:30 comes twice.
        { "summer time ends", QDateTime(QDate(2026, 10, 25), QTime(1, 58, 30), QTimeZone("Europe/Berlin")),
            130 },
        // 2:00 goes on to 3:00: 2:30 never comes and rings at 3:00, late.
        { "summer time begins", QDateTime(QDate(2026, 3, 29), QTime(1, 58, 30), QTimeZone("Europe/Berlin")),
            40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        AppState::instance().TestMode = true;
        startAt(c.start,
            { line(wall(2026, 1, 5, 2, 30), QStringLiteral("night shift"), QStringLiteral("regular"),
                QStringLiteral("everyday"), QStringLiteral("x")) });
        QStringList rungAt;
        for (int i = 0; i < c.minutes; ++i) {
            nextMinute();
            if (shown()) {
                rungAt << clock.now().toString(Qt::ISODate);
                // Answered in the minute it rings, so a second ring shows up as a second entry and
                // not as one window left open.
                press(QStringLiteral("Done"));
            }
        }
        EXPECT_EQ(rungAt.size(), 1) << rungAt.join(QLatin1Char(' ')).toStdString();
        program.reset();
    }
}

// The sorted list is sorted when it changes, not when a due time moves: every due reminder must
// still ring in its minute, wherever the last sort put it.
TEST_F(ProgramRemindersTest, ARepeatingReminderAnsweredLateRingsOnItsNextDaysBehindThreeOthers)
{
    // Wednesday 11 March: "each weekday" at 9:00, and three one-time reminders in April.
    startAt(clock.local(2026, 3, 11, 8, 58, 30),
        { line(wall(2026, 3, 2, 9, 0), QStringLiteral("stand-up"), QStringLiteral("regular"),
              QStringLiteral("each weekday"), QStringLiteral("x")),
            line(wall(2026, 4, 1, 9, 0), QStringLiteral("rent")),
            line(wall(2026, 4, 2, 9, 0), QStringLiteral("dentist")),
            line(wall(2026, 4, 3, 9, 0), QStringLiteral("tax")) });
    nextMinute();
    nextMinute(); // 9:00
    ASSERT_EQ(shownMessage(), QStringLiteral("stand-up"));
    // Answered five minutes late: the sort then puts it after the three, its time today gone.
    for (int i = 0; i < 5; ++i)
        nextMinute();
    press(QStringLiteral("Done"));
    ASSERT_FALSE(shown());
    ASSERT_EQ(AppState::instance().AlSetSort.size(), 4);
    // Makes sure the test really has the case it is about: the reminder stands last, behind three
    // that are due weeks later.
    ASSERT_TRUE(AppState::instance().AlSetSort.last().contains(QStringLiteral("stand-up")));
    // Thursday and Friday. Nothing in the list changes between them except by Done, so a scheduler
    // that looked only at the first entries would miss the reminder.
    for (const int day : { 12, 13 }) {
        SCOPED_TRACE(day);
        jumpTo(clock.local(2026, 3, day, 8, 58, 30));
        nextMinute();
        EXPECT_FALSE(shown()) << "rang a minute early";
        nextMinute();
        ASSERT_EQ(shownMessage(), QStringLiteral("stand-up")) << "did not ring at 9:00";
        press(QStringLiteral("Done"));
    }
}

TEST_F(ProgramRemindersTest, AReminderDueInTheMinuteOfTheStartRingsAtOnceNotAfterThoseSortedAheadOfIt)
{
    // Started inside its minute: the sort of the start gives a reminder due now the key of a day
    // ahead, after the three due later that day.
    startAt(clock.local(2026, 3, 10, 9, 0, 20),
        { line(wall(2026, 3, 10, 9, 0), QStringLiteral("now")),
            line(wall(2026, 3, 10, 10, 0), QStringLiteral("ten")),
            line(wall(2026, 3, 10, 11, 0), QStringLiteral("eleven")),
            line(wall(2026, 3, 10, 12, 0), QStringLiteral("noon")) });
    // No minute has been run since the start, so the start itself must look through the whole
    // list.
    EXPECT_EQ(shownMessage(), QStringLiteral("now"));
}

namespace {

// Passes every call on to the running program's port, and keeps the scroller's messages.
class ScrollerRecorder final : public UiPort {
public:
    // Holds the running program's port by reference, so the recorder must be taken out of use
    // before that program ends.
    explicit ScrollerRecorder(UiPort& inner)
        : m_inner(inner)
    {
    }
    void addLabMess(const QString& text, const QString& level) override
    {
        // Noted before it is passed on, so the text is kept whatever the inner port does with it.
        posted.append(text);
        m_inner.addLabMess(text, level);
    }
    void showMessage(const QString& text) override { m_inner.showMessage(text); }
    void showOptOutMessage(const QString& text, std::function<void(int)> answered) override
    {
        // The callback is handed on, not called here; the answer still comes from the inner port.
        m_inner.showOptOutMessage(text, std::move(answered));
    }
    bool askOkCancel(const QString& text) override { return m_inner.askOkCancel(text); }
    void processEvents() override { m_inner.processEvents(); }
    void wakeUpDisplayChanged() override { m_inner.wakeUpDisplayChanged(); }
    void showMainWindow() override { m_inner.showMainWindow(); }
    QPoint windowPositionTwips() const override { return m_inner.windowPositionTwips(); }
    void moveWindowTwips(QPoint topLeft) override { m_inner.moveWindowTwips(topLeft); }
    void unloadAllAndEnd() override { m_inner.unloadAllAndEnd(); }
    void endAtOnce(int exitCode) override { m_inner.endAtOnce(exitCode); }
    void beep() override { m_inner.beep(); }
    void removeButs() override { m_inner.removeButs(); }

    QStringList posted;

private:
    UiPort& m_inner;
};

}

TEST_F(ProgramRemindersTest, TheFaceSaysTheAlarmStoppedOnlyWhenNothingRingsOn)
{
    struct Case {
        const char* name;
        // The numbers are those of AlarmState, so the last check can compare the state with this
        // field directly.
        int wakeUp; // the wake-up alarm when the reminder comes: 0 idle, 1 ringing, 2 snoozed
        bool saysStopped;
    };
    const Case cases[] = {
        { "nothing else rang", 0, true },
        { "the wake-up alarm rang and rings on", 1, false },
        { "the wake-up alarm was snoozed and stays snoozed", 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState::reset();
        AppState::instance().TestMode = true;
        startAt(clock.local(2026, 3, 10, 8, 59, 30),
            { line(wall(2026, 3, 10, 9, 0), QStringLiteral("meeting")) });
        AlarmEngine& engine = program->alarmClock().engine();
        if (c.wakeUp > 0)
            engine.StarterAlarme(1);
        if (c.wakeUp == 2)
            engine.SnoozerAlarme();
        nextMinute();
        ASSERT_TRUE(shown());
        UiPort& programPort = UiPort::instance();
        ScrollerRecorder recorder(programPort);
        // In place for the one press of Done, so messages from the start or from the ringing are
        // not counted. The program's own port is put back before the recorder goes out of scope
        // and before the program is reset.
        UiPort::install(&recorder);
        press(QStringLiteral("Done"));
        UiPort::install(&programPort);
        // The message belongs to silence: with a wake-up alarm still ringing or snoozed, it would
        // tell the user something untrue.
        EXPECT_EQ(recorder.posted.contains(QStringLiteral("The alarm has been stopped")), c.saysStopped)
            << recorder.posted.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(AppState::instance().AlarmState, c.wakeUp);
        program.reset();
    }
}
