// The player with no sound server at all: the start is answered rather than left hanging in a
// sink such as JACK's, which may wait for ever on a lock a killed program left behind. The
// backend would play to its own stand-in sink, as there is no sound card either: the start is
// reported as one that nothing can be heard from, never as playing.
#include "integration/sound_monitor.h"

#include "platform/threaded_media_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QString g_why;
bool g_ready = false;

class NoServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Only the test home's ALSA settings lead to the sound server rather than to a card.
        if (!sound_test::privateSoundServer(&g_why))
            return;
        static QTemporaryDir nowhere;
        qputenv("PULSE_SERVER",
            QFile::encodeName(QStringLiteral("unix:") + nowhere.filePath(QStringLiteral("none"))));
        g_ready = nowhere.isValid();
    }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new NoServerEnvironment);

TEST(NoSoundServer, AStartIsAnsweredAndNotLeftHanging)
{
    ASSERT_TRUE(g_ready) << g_why.toStdString();
    QTemporaryDir dir;
    const QString tone = dir.filePath(QStringLiteral("tone.wav"));
    {
        // One second of a 440 Hz tone, 16-bit mono.
        const int rate = 8000;
        QByteArray pcm(rate * 2, Qt::Uninitialized);
        auto* s = reinterpret_cast<qint16*>(pcm.data());
        for (int i = 0; i < rate; ++i)
            s[i] = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        QByteArray wav("RIFF");
        auto le = [&](quint32 v, int n) {
            for (int i = 0; i < n; ++i)
                wav.append(char((v >> (8 * i)) & 0xFF));
        };
        le(36 + pcm.size(), 4);
        wav.append("WAVEfmt ");
        le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate * 2, 4), le(2, 2), le(16, 2);
        wav.append("data");
        le(pcm.size(), 4);
        wav.append(pcm);
        QFile f(tone);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(wav);
    }

    ThreadedMediaPlayer player(nullptr, 10000);
    QSignalSpy errors(&player, &MediaPlayer::error);
    QSignalSpy noAnswer(&player, &MediaPlayer::noAnswer);
    QSignalSpy noSound(&player, &MediaPlayer::noSound);
    QSignalSpy states(&player, &MediaPlayer::playStateChange);
    player.setUrl(tone);
    const bool answered = sound_test::Monitor::waitFor(
        [&] {
            return !errors.isEmpty() || player.playState() == 3 || player.playState() == 8
                || !noAnswer.isEmpty() || !noSound.isEmpty();
        },
        30000);
    EXPECT_TRUE(answered) << "neither an answer nor its absence was reported";
    EXPECT_TRUE(noAnswer.isEmpty()) << "the start was left hanging";
    ASSERT_EQ(noSound.size(), 1) << "the start played to nowhere and said nothing";
    EXPECT_TRUE(errors.isEmpty());
    // Nor does it end as if it had been heard (an end would bring a replay, not the fallback).
    EXPECT_FALSE(sound_test::Monitor::waitFor([&] { return player.playState() == 8; }, 2500));
    for (const QList<QVariant>& s : states)
        EXPECT_NE(s.first().toInt(), 3) << "reported as playing";
}

} // namespace
