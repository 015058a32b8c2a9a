/*
 * Plays the audio CD through command strings, as a whole disc or as random tracks. Commands pass
 * through mciSendString to the installed target or, without one, to a real device made on first
 * use. The random player draws tracks from AppState's ListeMP3, refills it when it is empty and
 * leaves the time of the next change in NextTrackSwitch. Its failures end in the default sound,
 * while IsCDPresent and playMusicCD only report theirs to the caller.
 */
#include "sound/cd_player.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/text_helpers.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/cd_audio.h"
#include "platform/clock.h"
#include "sound/dispatcher.h"
#include "sound/sound_random.h"
#include "sound/sound_slots.h"

#include <QCoreApplication>

#include <memory>

namespace {

constexpr int kRandomTracks = 20;

// A play the device accepted whose sound then could not start: an alarm that plays the CD
// rings the default sound instead of staying silent.
void outputFailed(const QString& why)
{
    AppState& st = AppState::instance();
    TSlog(QStringLiteral("CD sound output failed = ") + why);
    // CDPlaying is cleared before the default sound starts, so a second failure report for the
    // same play is logged but does not start that sound again.
    if (!st.CDPlaying)
        return;
    st.CDPlaying = false;
    ApplyDefaultSound();
}

class DeviceCommands final : public CdCommands {
public:
    DeviceCommands() { device.setFailureHandler(outputFailed); }
    int send(const QString& command, QString* reply) override
    {
        const int r = device.send(command, reply);
        if (r != 0)
            TSlog(QStringLiteral("CD command failed = ") + command + QStringLiteral(" - ")
                + device.lastError());
        return r;
    }
    CdAudio device;
};

// The installed target is borrowed, not owned, and wins over the real one while it is set. The
// device and output choices are kept here so that they can be made before the real device exists.
struct Commands {
    std::unique_ptr<DeviceCommands> real;
    CdCommands* installed = nullptr;
    QString device;
    QByteArray output;
};

Commands& commands()
{
    static Commands c;
    return c;
}

DeviceCommands& realCommands()
{
    Commands& c = commands();
    if (!c.real) {
        c.real = std::make_unique<DeviceCommands>();
        c.real->device.setDevice(c.device);
        c.real->device.setOutputDevice(c.output);
        // The device's thread ends before the application object goes.
        if (QCoreApplication::instance())
            QObject::connect(
                QCoreApplication::instance(), &QObject::destroyed, [] { commands().real.reset(); });
    }
    return *c.real;
}

void letMessagesRun()
{
    UiPort::instance().processEvents();
}

} // namespace

CdCommands& cdCommands()
{
    Commands& c = commands();
    if (c.installed)
        return *c.installed;
    return realCommands();
}

void installCdCommands(CdCommands* commands)
{
    ::commands().installed = commands;
}

void setCdDevice(const QString& device)
{
    commands().device = device;
    if (commands().real)
        commands().real->device.setDevice(device);
}

void setCdOutputDevice(const QByteArray& id)
{
    commands().output = id;
    if (commands().real)
        commands().real->device.setOutputDevice(id);
}

int mciSendString(const QString& command, QString* reply)
{
    QString text;
    const int r = cdCommands().send(command, &text);
    if (reply)
        *reply = text.left(30);
    return r;
}

bool IsCDPresent()
{
    bool present = false;
    trapped(QStringLiteral("IsCDPresent"), [&](int& line) {
        line = 1;
        QString answer;
        const int r = mciSendString(QStringLiteral("status cdaudio media present"), &answer);
        line = 2;
        // Only the first letter counts, so "true" passes and an empty reply does not. A failed
        // track query or a count of 1 turns the answer into "false", which the last test then
        // rejects.
        if (r == 0 && answer.startsWith(QLatin1Char('t'))) {
            QString count;
            if (mciSendString(QStringLiteral("status cdaudio number of tracks wait"), &count) != 0
                || NumberText::leadingNumber(Cleaner(count)) < 2)
                answer = QStringLiteral("false");
        }
        line = 3;
        present = r == 0 && answer.startsWith(QLatin1Char('t'));
    });
    return present;
}

bool playMusicCD()
{
    return mciSendString(QStringLiteral("play cdaudio")) == 0;
}

bool CDRandomInit()
{
    bool played = false;
    trapped(QStringLiteral("InitCDrandom"), [&](int& line) {
        AppState& st = AppState::instance();
        line = 1;
        st.record.soundKind[slotIndex(st.CurrentSlot)] = SoundKind::RandomCD;
        line = 2;
        st.ListeMP3.clear();
        for (int i = 1; i <= kRandomTracks; ++i)
            st.ListeMP3.append(QString::number(i));
        line = 3;
        played = CDRandomJouer();
    });
    return played;
}

bool CDRandomJouer()
{
    AppState& st = AppState::instance();
    mciSendString(QStringLiteral("close all wait"));
    mciSendString(QStringLiteral("open cdaudio wait shareable"));
    // With this time format the plain numbers in the play command mean tracks, so it has to be set
    // before the play.
    mciSendString(QStringLiteral("set cdaudio time format tmsf wait"));
    for (;;) {
        letMessagesRun();
        // CDRandomInit refills the list and calls back here. The new list holds track 1, whose
        // failure ends the loop, so a disc that plays nothing cannot cause refills without end.
        if (st.ListeMP3.isEmpty())
            return CDRandomInit();
        const int index = soundRandomIndex(int(st.ListeMP3.size()));
        // The entry leaves the list before the play is tried, so a refused track is not drawn
        // again before a refill.
        const QString entry = st.ListeMP3.takeAt(index);
        const int track = static_cast<int>(NumberText::leadingNumber(entry));
        if (mciSendString(QStringLiteral("play cdaudio from %1 to %2").arg(track).arg(track + 1)) == 0) {
            QString length;
            mciSendString(QStringLiteral("status cdaudio length track %1").arg(track), &length);
            Cleaner(length);
            // A length of "3:45" gives 3 * 60 + 45 + 1 = 226 seconds from now.
            const qint64 seconds
                = static_cast<qint64>(NumberText::leadingNumber(GetField(length, QStringLiteral(":"), 1)) * 60
                      + NumberText::leadingNumber(GetField(length, QStringLiteral(":"), 2)))
                + 1;
            st.NextTrackSwitch = Clock::instance().now().addSecs(seconds);
            return true;
        }
        if (track - 1 <= 0)
            break;
    }
    ApplyDefaultSound();
    return false;
}
