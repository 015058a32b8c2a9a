#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <vector>

// Sound slots: 0 radio test, 1 wake-up alarm / countdown / play button, 2 regular reminders,
// 3 extreme reminders, 4 sleep music; 5 and 6 unused. 7 rings slot 2 without sound.
constexpr int kSlotCount = 7;
constexpr int kSilentReminderSlot = 7;

// The binary settings record kept in "sv.ini" (7300 bytes, little-endian; the codec lives in
// settings_record.cpp). Dates are kept as the record stores them: days since 1899-12-30 as a
// double, the time of day in the fraction. Fixed texts keep their blank padding as read.
struct SettingsRecord {
    std::array<qint16, 3> reserved0 {};
    QByteArray reserved6; // 500 bytes, carried over
    double dailyWakeTime = 0; // Date
    QByteArray reserved514; // 50 bytes
    QByteArray reserved564; // 100 bytes
    qint16 AlarmOn = 0; // 1 on, 0 off
    qint16 autoSnoozeOn = 0; // check box value 1/0
    qint16 autoSnoozeSeconds = 0; // used only above 9
    qint16 reserved670 = 0;
    std::array<double, 8> weeklyTimes {}; // 1 = Sunday .. 7 = Saturday, 0 unused
    std::array<qint16, 8> weekdayEnabled {};
    QByteArray reserved754; // 4 bytes
    qint16 AMakeVisible = 0; // show the main window when the alarm rings
    QByteArray reserved762; // 20 bytes, carried over from the file
    QString playlistName; // fixed text 40
    std::array<QString, kSlotCount> presetFile; // fixed text 200 each
    std::array<QString, kSlotCount> soundKind; // fixed text 80 each
    std::array<qint16, kSlotCount> timeoutDelay {}; // seconds (ticks of the ringing timer)
    std::array<qint16, kSlotCount> timeoutOn {};
    std::array<qint16, kSlotCount> fadeInOn {};
    std::array<qint16, kSlotCount> autoUnmuteOn {};
    std::array<qint32, kSlotCount> volume {}; // 0..65535
    std::array<QString, kSlotCount> singleFile; // fixed text 200 each
    std::array<QString, kSlotCount> playlistFolder; // fixed text 200 each
    std::array<QString, kSlotCount> radioAddress; // fixed text 200 each
    qint16 sleepPlayButtonStarts = 0;
    qint16 sleepMinutes = 0;
    qint16 sleepReserved = 0;
    qint16 sleepFadeOutSeconds = 0;
    qint16 sleepStandbyAfter = 0;
    qint16 externalPlayOn = 0;
    QString externalProgram; // fixed text 200
    qint16 ForceEq = 0;
    qint16 ForceStr = 0;
    qint16 LevelEq = 0;
    qint16 LevelStr = 0;
    qint32 windowTop = 0; // twips
    qint32 windowLeft = 0; // twips
    qint16 missedAlarmAnswer = 0; // 2 = do not show the missed-alarm notice again
};

// Values kept in "news.ini". "Value" members hold whatever was assigned (number, text, truth
// value) and are written by their current content; see settings_line.cpp.
struct LineSettings {
    int ChoixConnexion = 0;
    int FirstTimer = 0;
    int delais = 0;
    QString FAI;
    QString x;
    QString Browser;
    QVariant DoCon;
    QString MessageAl;
    int SorteDAlarmeVar = 0;
    int AMPMformat = 0;
    int SleepTout = 0;
    int Dconn = 0;
    int Dal = 0;
    QString ISPwithClient;
    qint32 Volume = 0;
    QVariant MP3player;
    qint32 SnoozeDelay = 0;
    QVariant ASYesNo;
    QVariant ASdelay;
    QVariant ASmp;
    QVariant ASmppath;
    QVariant Randomizer;
    QVariant VarUseAn;
    QVariant VarUseSecurity;
    QVariant VarSecDelay;
    QVariant Clipping;
    QVariant ClipKws;
    QVariant vRingMode;
    QVariant vDontShow;
    QVariant Xferme;
    QVariant OnStartup;
    QVariant vPlaySleeps;
    int DejaSnoozed = 0;
    QVariant TipsOn;
    QVariant PlayBackMethod;
    QVariant MediaPlayer;
    QVariant ClickSound;
    QVariant WarnedOfDoCon;
    QVariant RemAlarmsONOFF;
    QString BrowserDisplayName; // last component of Browser, for the preferences
};

// The process-wide state: settings, run-time alarm variables and shared lists. One instance,
// reached through AppState::instance(); every subsystem reads and writes the members directly
// on the user-interface thread.
struct AppState {
    LineSettings settings;
    SettingsRecord record;

    // Main-window members kept with the settings.
    bool Loadage = false; // LoaderVar runs; SaveChanges writes nothing meanwhile
    int connectionOption = -1; // hidden Connection option chosen (0..3), -1 none
    int formatOption = -1; // hidden FormatH option chosen (0 "24h", 1 "AM", 2 "PM"), -1 none
    int sorteDalarmeOption = -1;
    std::array<QString, 8> weeklyText1; // "weekly.ini" per weekday, written and read back only
    std::array<QString, 8> weeklyText2;
    std::array<int, 8> weeklyInt1 {};
    std::array<int, 8> weeklyInt2 {};
    // The state holds loaded settings (LoaderVar finished) or a new user's defaults (CreateUser);
    // until then SaveChanges writes nothing, so an early error cannot overwrite the user's files.
    bool settingsLoaded = false;
    // AlSetRem holds what "reminders.txt" held: the reminders loader sets it after reading the
    // file. Until then SaveChanges leaves "reminders.txt" as it is, so a list that was never
    // read is never written over the user's reminders.
    bool remindersLoaded = false;
    // The error number of the last failed save the user was told about (0: none, or the last
    // save worked); a failing save says so once, not at every change.
    int saveFailureTold = 0;

    // The wake-up time shown on the main window; the scheduler's due test reads these.
    QString Heures = QStringLiteral("10");
    QString Minutes = QStringLiteral("55");
    bool wakeUpPMSign = false; // the small PM sign is visible
    bool alarmOffBanner = false; // the alarm-off banner is on the face

    // Run-time members.
    bool TestMode = false;
    QString DefaultSoundPath;
    QDateTime StartTime;
    std::array<QString, 3> DifficultyNames;
    int AlarmState = 0; // 0 idle, 1 ringing, 2 snoozed
    bool AlarmStopped = false;
    int RefireGuard = 0; // minutes before the wake-up RefireGuardFor may ring again (alarm/refire_guard.h)
    QDateTime RefireGuardFor; // the wake-up the guard holds back, local; invalid: whatever is due
    QDateTime RefireGuardCounted; // wall-clock time the guard's minutes were last counted down at
    int CurrentSlot = 0;
    int PanelSlot = 0;
    bool AlarmArmed = false;
    QVariant ExpectedAlarmTime;
    qint32 LastTickSeconds = 0;
    int LastMinuteHandled = -1;
    int SuspendCountdown = 0;
    QVariant CountdownSeconds = -1;
    QVariant SleepFadeEnd = -1;
    bool SnoozeActive = false;
    bool ReplayRequested = false;
    bool CDPlaying = false;
    bool SkipNextMessage = false;
    bool ReminderWindowOpen = false;
    QVariant ReminderEditLine;
    bool SaveBlocked = false;
    bool FirstSetupRunning = false;
    bool PreferencesOpen = false;
    int PreferencesTab = 0;
    double ScaleFactor = 1.0;
    // Alarm engine run-time members. The times of day of the snooze, the automatic snooze and
    // the sleep-music fade are kept as full local date-times so that a window across midnight ends.
    QDateTime LastTickTime; // wall-clock time of the last handled scheduler minute
    bool JustFiredPhase = false;
    int FadeVolume = 0;
    bool FadeInStopped = false;
    bool SecurityBeepArmed = false;
    QDateTime AutoSnoozeTime;
    QDateTime SnoozeEndTime;
    qint32 SnoozeSeconds = 0;
    int TSLS = 0; // seconds since the last start, snooze or stop (at most 100000)
    int TSLSMax = 0; // seconds before the security beep
    bool SleepMusicActive = false;
    QDateTime SleepFadeStart; // SleepFadeEnd above holds a QDateTime too once sleep music runs
    QString SleepFadeState; // "playing" or "fadingout"
    bool QuestionAnswered = false;
    bool QuestionTrial = false;
    bool missedNoticeOpen = false; // the missed-alarm notice is on screen, waiting for its answer

    // Wake-up schedule members.
    QDateTime ShownWakeDate;
    // The wake-up time of day DisplayWUPTime last showed (whole minutes); the scheduler reads it
    // rather than the label texts. Invalid until DisplayWUPTime first runs.
    QTime ShownWakeTime;
    int WeekdayShown = 0;

    // Sound-side members.
    int PlaylistErrorCount = 0;
    QStringList CorruptFileList;
    QVariant NextTrackSwitch;
    int ReplayCountdown = 0;
    QString ddetest; // the player's play state, written each second; "finished" ends it
    bool NoMixerNoticeShown = false; // "No mixer found!" is shown once per run, then only logged

    // Shared lists, with list-box order and count.
    QStringList AlSetRem;
    QStringList AlSetSort;
    // The lines of "reminders.txt" that are not reminders (no "#"), each with the number of
    // reminder lines before it in the file: saves write them back in their place, so the file
    // never loses a line the program could not read.
    struct KeptLine {
        qsizetype before = 0;
        QString text;
    };
    std::vector<KeptLine> remindersKept;
    QStringList JustFired;
    QStringList Adresses;
    QStringList proglist;
    std::array<QStringList, 2> ListeJ;
    QStringList DebugList;
    QStringList ListeMP3;

    // The running program's one state.
    static AppState& instance();
    // Tests start from a fresh state.
    static void reset();
};
