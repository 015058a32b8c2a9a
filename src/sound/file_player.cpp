#include "sound/file_player.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"
#include "platform/media_player.h"
#include "sound/dispatcher.h"
#include "sound/outside_player.h"
#include "sound/sound_host.h"
#include "sound/sound_output.h"
#include "sound/sound_slots.h"

#include <QFileInfo>

namespace {

const QString kInvalidFileAlert = QStringLiteral(
    "The file you specified for this alarm was not valid or could not be found. Therefore, we are "
    "using a Solvane preset. Please review your sound settings by clicking on 'SET'.");
const QString kNothingPlaysAlert = QStringLiteral(
    "No alarm sound could be played: the sound files supplied with Solvane are missing or damaged. "
    "Please review your sound settings by clicking on 'SET', or install Solvane again.");
const QString kNoPlayerAlert = QStringLiteral(
    "Solvane cannot play sound on this computer: no media player is available. Please check that "
    "the GStreamer plugins are installed.");
const QString kPlayerProgramAlert
    = QStringLiteral("The player program you chose could not be started, so Solvane plays this alarm itself. "
                     "Please review your player settings in the preferences.");

constexpr int kMediaEnded = 8;

bool samePath(const QString& a, const QString& b)
{
    return !a.isEmpty()
        && QFileInfo(trimmedSetting(a)).absoluteFilePath() == QFileInfo(trimmedSetting(b)).absoluteFilePath();
}

void letMessagesRun()
{
    UiPort::instance().processEvents();
}

void beepThreeTimes()
{
    for (int i = 0; i < 3; ++i)
        UiPort::instance().beep();
}

bool isEmptySetting(const QVariant& v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

} // namespace

QString BlankNuls(QString& text)
{
    // NULs become blanks before the trim, so those at the ends disappear with it, while one in the
    // middle stays as a blank.
    text.replace(QChar(0), QLatin1Char(' '));
    text = NumberText::trimBlanks(text);
    return text;
}

bool isSoundFileName(const QString& path)
{
    for (const char* ext : { ".mp3", ".ogg", ".opus", ".flac", ".wav", ".mid", ".wma" }) {
        if (path.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString JustName(const QString& path)
{
    QString s = path;
    trapped(QStringLiteral("JustName"), [&](int& line) {
        line = 1;
        // Each round cuts up to the first separator: "C:\Music\a.mp3" becomes "Music\a.mp3", then
        // "a.mp3", and the next round finds nothing to cut.
        for (int round = 0; round < 20; ++round) {
            int at = -1;
            for (int i = 0; i < s.size(); ++i) {
                if (s.at(i) == QLatin1Char('/') || s.at(i) == QLatin1Char('\\')) {
                    at = i;
                    break;
                }
            }
            // A separator at the very end stops the cutting, so "music/" comes back whole and not
            // as an empty name.
            if (at < 0 || at == s.size() - 1)
                break;
            s = s.mid(at + 1);
        }
    });
    return s;
}

int GetDelay(const QString& path)
{
    int seconds = 0;
    trapped(QStringLiteral("GetDelay"), [&](int& line) {
        line = 1;
        const QFileInfo info(trimmedSetting(path));
        // The error is raised inside trapped, before seconds is set, so a missing file yields 0.
        if (!info.isFile())
            throw AppError(ErrorNumber::FileNotFound, QStringLiteral("File not found"));
        line = 2;
        // The estimate uses the size alone: 4,000,000 bytes give 4000 * 0.06247 = 249.88, cut to
        // 249 seconds.
        seconds = static_cast<int>(double(info.size()) / 1000.0 * 0.06247);
    });
    return seconds;
}

void JouerWMA(const QString& address)
{
    trapped(QStringLiteral("JouerWMA"), [&](int& line) {
        line = 1;
        MediaPlayer& player = soundPlayer();
        if (!player.isAvailable()) {
            // Nothing can play at all: say so loudly rather than end the program at alarm time.
            UiPort::instance().addLabMess(kNoPlayerAlert, QStringLiteral("alert"));
            TSlog(QStringLiteral("No media player available"));
            beepThreeTimes();
            return;
        }
        line = 2;
        player.setUrl(trimmedSetting(address));
        line = 3;
        // Waiting events are handled here, so their handlers may already have changed AppState
        // when the caller goes on.
        letMessagesRun();
        UiPort::instance().removeButs();
    });
}

void JouerMP3(const QString& input)
{
    trapped(QStringLiteral("JouerMP3"), [&](int& line) {
        AppState& st = AppState::instance();
        UiPort& ui = UiPort::instance();
        line = 1;
        QString a = trimmedSetting(input);
        SaveLog(Clock::instance().now().time().toString(QStringLiteral("HH:mm:ss"))
            + QStringLiteral(" ------ Passed in JouerMP3 = ") + a);

        line = 2;
        // The silent sound that keeps the audio path awake (at the start, through a snooze) is
        // no ringing: the face keeps saying what is true.
        if (!samePath(a, silenceSoundPath())) {
            const QString message = st.settings.FirstTimer < 5
                ? QStringLiteral("Press Spacebar To Snooze")
                : QStringLiteral("Playing \"") + JustName(a) + QLatin1Char('"');
            ui.addLabMess(message, QStringLiteral("music"));
        }

        line = 3;
        if (!isSoundFileName(a) || !QFileInfo(a).isFile()) {
            ui.addLabMess(kInvalidFileAlert, QStringLiteral("alert"));
            a = midiFallbackPath();
        }

        line = 4;
        if (isEmptySetting(st.settings.PlayBackMethod))
            st.settings.PlayBackMethod = QStringLiteral("built-in");
        if (isEmptySetting(st.settings.MediaPlayer))
            st.settings.MediaPlayer = QStringLiteral("built-in");

        line = 5;
        QString program = st.record.externalProgram;
        st.record.externalProgram = BlankNuls(program);

        line = 6;
        for (;;) {
            if (st.record.externalPlayOn == 0) {
                JouerWMA(a);
                return;
            }
            if (st.record.externalPlayOn != 1) {
                // Neither player chosen (a damaged setting): the built-in one, so the alarm rings.
                TSlog(QStringLiteral("Unknown player choice ") + QString::number(st.record.externalPlayOn));
                JouerWMA(a);
                return;
            }
            if (program.isEmpty() || !QFileInfo(program).isFile()) {
                // The player program is gone: the built-in player from now on.
                st.record.externalPlayOn = 0;
                continue;
            }
            // The program gets the file as one argument; no shell sees the name. A replay
            // while it still plays the same file leaves it playing; another file replaces it.
            const OutsidePlayer::Start started = outsidePlayer().play(program, a);
            if (started == OutsidePlayer::Start::Failed) {
                ui.addLabMess(kPlayerProgramAlert, QStringLiteral("alert"));
                TSlog(QStringLiteral("Player program failed to start = ") + program);
                JouerWMA(a);
                return;
            }
            if (started == OutsidePlayer::Start::StillPlaying)
                TSlog(QStringLiteral("Player program still playing = ") + program);
            if (a.contains(QLatin1String("SND")))
                st.ReplayCountdown = a.contains(QLatin1String("Eden swamp")) ? 25 : 7;
            else
                st.ReplayCountdown = GetDelay(a);
            letMessagesRun();
            return;
        }
    });
}

void JouerUnSilence()
{
    trapped(QStringLiteral("JouerUnSilence"), [&](int& line) {
        line = 1;
        // A stop with the user's player program plays the silent sound instead of closing.
        if (AppState::instance().AlarmStopped)
            endRingFallback();
        JouerMP3(silenceSoundPath());
    });
}

void PlayWav(const QString& Snd)
{
    try {
        wavPlayer().playAsync(Snd);
    } catch (...) {
        // A click that cannot play is not worth a word.
    }
}

void ManageEOS()
{
    trapped(QStringLiteral("ManageEOS"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        letMessagesRun();
        line = 2;
        if (st.SnoozeActive || st.AlarmStopped) {
            if (st.AlarmState != 2) {
                UiPort::instance().addLabMess(
                    QStringLiteral("Last alarm stopped naturally"), QStringLiteral("normal"));
                st.AlarmState = 0;
            }
            return;
        }
        line = 3;
        // Only a ringing alarm plays again: the end of the silent sound or of a preview while
        // nothing rings must not start the alarm.
        if (st.AlarmState == 1)
            st.ReplayRequested = true;
    });
}

void WindowsMediaPlayer1_PlayStateChange(int newState)
{
    trapped(QStringLiteral("WindowsMediaPlayer1_PlayStateChange"), [&](int& line) {
        line = 1;
        if (newState == kMediaEnded)
            ManageEOS();
    });
}

void WindowsMediaPlayer1_EndOfStream()
{
    trapped(QStringLiteral("WindowsMediaPlayer1_EndOfStream"), [&](int& line) {
        line = 1;
        // An end already reported by the state change is not handled twice.
        if (soundPlayer().playState() != kMediaEnded)
            ManageEOS();
    });
}

void WindowsMediaPlayer1_Error(SoundHost& host, const QString& errorText)
{
    // Runs from the player's event: an error must not leave it as an exception.
    trapped(QStringLiteral("WindowsMediaPlayer1_Error"), [&](int& line) {
        AppState& st = AppState::instance();
        UiPort& ui = UiPort::instance();
        line = 1;
        const QString failed = soundPlayer().url();
        const int slot = slotIndex(st.CurrentSlot);
        const QString kind = slotKind(slot);
        TSlog(QStringLiteral("Player error = ") + errorText + QStringLiteral(" - ") + failed);

        line = 2;
        if (kind == SoundKind::FolderPlaylist) {
            st.PlaylistErrorCount += 1;
            st.CorruptFileList.append(failed);
            Jouer();
            return;
        }
        line = 3;
        if (samePath(failed, silenceSoundPath()))
            return; // the silent sound only wakes the audio path
        if (samePath(failed, midiFallbackPath())) {
            // The last of the fallbacks failed too.
            ui.addLabMess(kNothingPlaysAlert, QStringLiteral("alert"));
            beepThreeTimes();
            return;
        }
        if (samePath(failed, defaultSoundPath())) {
            // The default preset is damaged: the file player's own fallback, and the alarm goes on.
            ui.addLabMess(kInvalidFileAlert, QStringLiteral("alert"));
            JouerWMA(midiFallbackPath());
            return;
        }

        line = 4;
        TSlog(QStringLiteral("Corrupt music file = ") + slotPresetFile(slot) + QStringLiteral(" - ") + kind);
        if (st.AlarmState == 1 && !st.AlarmStopped) {
            // A ringing alarm rings on with the default sound in place of the broken one, until
            // the user stops it: no stop here, which would say the alarm was stopped and let the
            // computer sleep.
            soundPlayer().close();
        } else {
            host.StopperAlarme();
        }
        line = 5;
        ApplyDefaultSound();
    });
}

void closeMediaPlayer()
{
    if (AppState::instance().AlarmStopped)
        endRingFallback();
    soundPlayer().close();
}

int mediaPlayerState()
{
    return soundPlayer().playState();
}

void writeDdetest(const QString& text)
{
    AppState& st = AppState::instance();
    // Only a changed text goes further, so writing the same state every second has no effect.
    if (st.ddetest == text)
        return;
    st.ddetest = text;
    ddetest_Change();
}

void ddetest_Change()
{
    trapped(QStringLiteral("ddetest_Change"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        if (st.ddetest != QLatin1String("finished"))
            return;
        letMessagesRun();
        // The text is cleared directly, which avoids another change call. It also lets the next
        // "finished" count as a change; if the old text stayed, writeDdetest would find the two
        // equal and the end would be missed.
        st.ddetest.clear();
        ManageEOS();
    });
}
