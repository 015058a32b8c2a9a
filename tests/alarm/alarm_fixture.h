#pragma once

// Shared setup of the alarm scenario tests: a fresh program folder and state, a fake clock,
// a recording main window and sound side, and a driver that runs the shell's timers.
#include "alarm/alarm_engine.h"
#include "alarm/alarm_sound.h"
#include "alarm/question_window.h"
#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/ui_port.h"
#include "platform/key_state.h"
#include "platform/power.h"
#include "support/fake_clock.h"
#include "support/quiet_alarm_host.h"
#include "support/quiet_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TestUi final : public QuietTestUiPort {
public:
    TestUi() { UiPort::install(this); }
    ~TestUi() override { UiPort::install(nullptr); }

    void addLabMess(const QString& text, const QString& level) override
    {
        scroller.append(level + QStringLiteral(": ") + text);
    }
    void showMessage(const QString& text) override { messages.append(text); }
    void showOptOutMessage(const QString& text, std::function<void(int)> answered) override
    {
        optOut.append(text);
        pendingAnswer = std::move(answered);
    }
    void processEvents() override
    {
        ++eventRuns;
        if (duringEvents)
            duringEvents();
    }
    void wakeUpDisplayChanged() override { ++wakeUpRedraws; }
    void showMainWindow() override { ++mainWindowShows; }

    bool scrollerHas(const QString& part) const
    {
        for (const QString& line : scroller)
            if (line.contains(part))
                return true;
        return false;
    }
    // Counts matching lines, so a text that occurs twice in one line adds 1.
    int scrollerCount(const QString& part) const
    {
        int n = 0;
        for (const QString& line : scroller)
            n += line.contains(part) ? 1 : 0;
        return n;
    }

    QStringList scroller;
    QStringList messages;
    QStringList optOut;
    std::function<void(int)> pendingAnswer;
    std::function<void()> duringEvents;
    int eventRuns = 0;
    int wakeUpRedraws = 0;
    int mainWindowShows = 0;
};

class FakeSound final : public AlarmSound {
public:
    void Jouer() override
    {
        ++plays;
        log.append(QStringLiteral("Jouer %1").arg(AppState::instance().CurrentSlot));
        AppState::instance().AlarmState = 1;
    }
    void JouerUnSilence() override
    {
        ++silences;
        log.append(QStringLiteral("silence"));
    }
    void closePlayer() override { ++closes; }
    void AjusterVolume(qint32 level) override { volumes.append(level); }
    void UnMute() override { ++unmutes; }
    int playState() const override { return 3; }
    void writeDdetest(const QString& text) override { AppState::instance().ddetest = text; }
    void mciCommand(const QString& command) override { log.append(command); }
    void CDRandomJouer() override { log.append(QStringLiteral("CDRandomJouer")); }
    void beep() override { ++beeps; }

    int plays = 0;
    int silences = 0;
    int closes = 0;
    int unmutes = 0;
    int beeps = 0;
    QList<qint32> volumes;
    QStringList log;
};

class FakeKeys final : public KeyState {
public:
    bool spaceDown() override
    {
        ++reads;
        // The tap is used up by the read, even when down is set as well. With tap alone set, the
        // first read gives true and the second false.
        const bool tapped = tap;
        tap = false;
        return down || tapped;
    }
    bool down = false;
    // A quick tap: down for the next read only.
    bool tap = false;
    int reads = 0;
};

class FakeQuestionWindow final : public QuestionWindow {
public:
    void showWindow() override { visible = true; }
    void setQuestion(const QString& q) override
    {
        question = q;
        ++asks;
    }
    void clearAnswer() override { ++clears; }
    void hideWindow() override { visible = false; }
    bool visible = false;
    QString question;
    int asks = 0;
    int clears = 0;
};

// The reminders when none is pending: nothing is due, and the sorts of the stops are counted.
class NoReminders final : public QuietReminderSchedule {
public:
    void ClasserRems() override { ++sorts; }
    int sorts = 0;
};

// What the engine asks of the rest of the program, recorded. The connection runs once per firing
// of the wake-up alarm: it marks the firings.
class ScenarioHost final : public QuietAlarmHost {
public:
    explicit ScenarioHost(const FakeClock& clock)
        : m_clock(clock)
    {
    }
    void SetTimer4NextAlarm() override
    {
        ++resumeArms;
        if (armResume)
            armResume();
    }
    void PrepareStandBy(bool checkedtoday, bool skipchecks) override
    {
        standbyCalls.append({ checkedtoday, skipchecks });
    }
    QDateTime armedResumeUtc() const override { return standby ? standby->armedResumeUtc() : QDateTime(); }
    void declareSystemInUse() override { ++inUsePokes; }
    void holdAwakeForAlarm(bool on) override
    {
        holds.append(on);
        if (power)
            power->holdAwakeForAlarm(on);
    }
    void ResetTimer() override { ++countdownResets; }
    void AutoConnection() override
    {
        firings.append(m_clock.now());
        if (duringConnection)
            duringConnection();
    }
    void showScreenSaverAlert() override { ++screenSaverAlerts; }
    void secondTicksChanged() override { ++secondTickChanges; }

    // The resume arming behind the stop, when a test has the real one.
    std::function<void()> armResume;
    // The real standby, whose armed resume time the engine reads, when a test has one.
    const Standby* standby = nullptr;
    // The platform's power service the holds go to, when a test has a real one.
    PowerService* power = nullptr;
    std::function<void()> duringConnection;
    int resumeArms = 0;
    int inUsePokes = 0;
    int countdownResets = 0;
    int screenSaverAlerts = 0;
    int secondTickChanges = 0;
    QList<bool> holds;
    QList<std::pair<bool, bool>> standbyCalls;
    QList<QDateTime> firings;

private:
    const FakeClock& m_clock;
};

// The settings a new user gets, as the loader leaves them in the state.
inline void loadDefaultSettings()
{
    AppState& s = AppState::instance();
    s.settings.AMPMformat = 1;
    s.settings.SnoozeDelay = 5;
    s.settings.Volume = 32768;
    s.settings.VarSecDelay = 5;
    s.settings.VarUseSecurity = 0;
    s.settings.vRingMode = 0;
    s.settings.vPlaySleeps = 0;
    s.settings.DoCon = 0;
    s.record.AlarmOn = 1;
    s.record.dailyWakeTime = OleDate::fromDateTime(QDate(2026, 1, 10), QTime(7, 0));
    // Weekdays are counted from 1, so index 0 of both arrays is left untouched.
    for (int d = 1; d <= 7; ++d) {
        s.record.weeklyTimes[d] = OleDate::fromTime(QTime(7, 0));
        s.record.weekdayEnabled[d] = 1;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        s.record.soundKind[slot] = QStringLiteral("Preset");
        s.record.volume[slot] = 64980;
        // Slot 0 gets 200 and the others 30; a test that depends on a time-out should set its own
        // value.
        s.record.timeoutDelay[slot] = slot == 0 ? 200 : 30;
        s.record.autoUnmuteOn[slot] = 1;
    }
    s.record.sleepPlayButtonStarts = 1;
    s.record.sleepMinutes = 30;
    s.record.sleepFadeOutSeconds = 15;
}

inline void setDailyTime(int h, int m)
{
    AppState::instance().record.dailyWakeTime = OleDate::fromDateTime(QDate(2026, 1, 10), QTime(h, m));
}

// Weekday numbers: 1 = Sunday .. 7 = Saturday.
inline void setWeekly(int weekday, int h, int m, bool on = true)
{
    // Switches the whole state to weekly mode, even when on is false. The other six days keep the
    // default 7:00 and stay enabled, so a test that wants a single alarm has to turn them off.
    AppState& s = AppState::instance();
    s.settings.vRingMode = 1;
    s.record.weeklyTimes[weekday] = OleDate::fromTime(QTime(h, m));
    s.record.weekdayEnabled[weekday] = on ? 1 : 0;
}

class AlarmScenario : public ::testing::Test {
protected:
    explicit AlarmScenario(const QTimeZone& zone = QTimeZone("Europe/Berlin"))
        : clock(QDateTime(QDate(2026, 1, 12), QTime(22, 0), zone), zone)
    {
        loadDefaultSettings();
        // The connection runs once per firing of the wake-up alarm: it marks the firings.
        AppState::instance().settings.DoCon = 1;
    }

    // The start of the program at the clock's time: fresh run-time state, the wake-up time
    // shown, the scheduler enabled and run once.
    void startProgram()
    {
        engine = std::make_unique<AlarmEngine>(sound, host, reminderSchedule(), &keys, &questionWindow);
        AlarmEngine::resetSchedulerForStart();
        DisplayWUPTime();
        engine->Timer1_Timer();
    }

    // The reminders the engine asks each minute.
    virtual ReminderSchedule& reminderSchedule() { return noReminders; }

    // Runs the timers of the main window for n seconds, one second at a time.
    void runSeconds(qint64 n)
    {
        for (qint64 i = 0; i < n; ++i) {
            clock.advance(1);
            ++elapsed;
            engine->Timer1_Timer();
            engine->TimerAlarme_Timer();
            if (elapsed % 60 == 0)
                engine->Timer2Minutes_Timer();
            if (elapsed % 15 == 0)
                engine->TimerStayingAlive_Timer();
        }
    }
    // The clock moves on n seconds that no tick sees (a busy event loop, a late timer).
    void skipSeconds(qint64 n)
    {
        clock.advance(n);
        elapsed += n;
    }
    void runUntil(const QDateTime& t)
    {
        const qint64 n = clock.now().secsTo(t);
        if (n > 0)
            runSeconds(n);
    }
    // Every time the wake-up alarm started ringing so far.
    QList<QDateTime> firings() const { return host.firings; }

    QDateTime at(int y, int mo, int d, int h, int mi, int s = 0) const
    {
        return clock.local(y, mo, d, h, mi, s);
    }

    TempProgramFolder folder;
    FakeClock clock;
    TestUi ui;
    FakeSound sound;
    FakeKeys keys;
    FakeQuestionWindow questionWindow;
    ScenarioHost host { clock };
    NoReminders noReminders;
    std::unique_ptr<AlarmEngine> engine;
    std::function<void()>& duringConnection = host.duringConnection;
    int& resumeArms = host.resumeArms;
    int& inUsePokes = host.inUsePokes;
    QList<std::pair<bool, bool>>& standbyCalls = host.standbyCalls;
    qint64 elapsed = 0;
};
