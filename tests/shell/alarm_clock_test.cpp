// The running program's wiring: the main window's actions reach the alarm engine, the
// enforcement question stops the alarm only with the right answer, the keys change the
// wake-up time. Sound goes to a fake player.
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_store.h"
#include "shell/alarm_clock.h"
#include "shell/main_window.h"
#include "shell/wiring.h"
#include "sound/sound_output.h"
#include "support/fake_clock.h"
#include "support/fake_sound_services.h"
#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RunningClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fakes and the user go in before RunningProgram is built, so whatever it starts finds
        // them in place.
        installSoundPlayer(&player);
        installWavPlayer(&wav);
        ASSERT_TRUE(CreateUser(quietNewUser()));
        program = std::make_unique<RunningProgram>();
        sv = &program->window();
        clock = &program->alarmClock();
    }
    void TearDown() override
    {
        // The program goes first, while the players it ran with are still installed; the null
        // pointers then keep the sound hooks from pointing at fixture members that are about to be
        // destroyed.
        program.reset();
        installSoundPlayer(nullptr);
        installWavPlayer(nullptr);
    }

    void ring()
    {
        // A stop leaves AlarmStopped true, so it is cleared here to give the alarm a known start.
        AppState::instance().AlarmStopped = false;
        clock->engine().StarterAlarme(1);
        ASSERT_EQ(AppState::instance().AlarmState, 1);
    }

    TempProgramFolder folder;
    FakeClock fakeClock { QDateTime(QDate(2026, 12, 21), QTime(6, 59, 30), QTimeZone("Europe/Berlin")) };
    FakeMediaPlayer player;
    FakeWavPlayer wav;
    FakeSoundCard card;
    std::unique_ptr<RunningProgram> program;
    MainWindow* sv = nullptr;
    AlarmClock* clock = nullptr;
};

}

TEST_F(RunningClock, SnoozeAndStopButtonsReachTheEngine)
{
    ring();
    ASSERT_FALSE(player.started.isEmpty());
    // AlarmState goes from 1 ringing to 2 snoozed to 0 off, so the stop below is made from the
    // snooze, not from the ringing.
    clock->actions().SnoozerAlarme();
    EXPECT_EQ(AppState::instance().AlarmState, 2);
    clock->actions().StopperAlarme();
    EXPECT_EQ(AppState::instance().AlarmState, 0);
    EXPECT_TRUE(AppState::instance().AlarmStopped);
}

TEST_F(RunningClock, TheFormulaMustBeSolvedBeforeTheAlarmStops)
{
    AppState::instance().record.ForceEq = 1;
    AppState::instance().record.LevelEq = 2;
    ring();
    clock->actions().StopperAlarme();
    QuestionDialog& dialog = clock->questionWindow();
    ASSERT_TRUE(dialog.isVisible()) << "stop did not ask the question";
    EXPECT_TRUE(dialog.questionText().startsWith(QStringLiteral("Please solve the following formula")));
    EXPECT_EQ(AppState::instance().AlarmState, 1) << "the alarm stopped without an answer";

    // A wrong answer hides the window and the alarm rings on.
    QTest::keyClicks(dialog.answerBox(), QStringLiteral("not a number"));
    // Queued before the click because a modal box would hold click() in its own event loop; the
    // timer fires inside that loop and closes the box, so click() can return. With no modal box
    // open it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(AppState::instance().AlarmState, 1);

    // The next stop asks again; the right answer stops it.
    clock->actions().StopperAlarme();
    ASSERT_TRUE(dialog.isVisible());
    // keyClicks types into whatever the box holds, so this passes only if the rejected words no
    // longer stand in front of the answer. The answer is read after the second stop, from the
    // question then being asked.
    QTest::keyClicks(dialog.answerBox(), clock->engine().question().GoodAnswer());
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(AppState::instance().AlarmState, 0);
}

TEST_F(RunningClock, CtrlAndAltArrowsMoveTheDailyWakeUpTime)
{
    AppState& s = AppState::instance();
    s.record.dailyWakeTime = OleDate::fromTime(QTime(7, 5));
    sv->show();
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QTime expected;
    };
    // The rows run in order, each from the time the last one left: 7:05, Ctrl+Up gives 8:05,
    // Alt+Up 8:06, Alt+PageDown takes ten minutes off for 7:56. Bare Up and Shift+Down must leave
    // 7:56 alone.
    const Case cases[] = {
        { Qt::Key_Up, Qt::ControlModifier, QTime(8, 5) },
        { Qt::Key_Up, Qt::AltModifier, QTime(8, 6) },
        { Qt::Key_PageDown, Qt::AltModifier, QTime(7, 56) },
        { Qt::Key_Up, Qt::NoModifier, QTime(7, 56) },
        { Qt::Key_Down, Qt::ShiftModifier, QTime(7, 56) },
    };
    for (const Case& c : cases) {
        QTest::keyClick(sv, Qt::Key(c.key), c.mods);
        EXPECT_EQ(OleDate::time(s.record.dailyWakeTime), c.expected) << c.key << " " << int(c.mods);
    }
    EXPECT_EQ(s.Heures, QStringLiteral("7"));
    EXPECT_EQ(s.Minutes, QStringLiteral("56"));
}
