// The players and the mixer against a sound server that accepts its clients and never answers
// (the whole program is pointed at it): nothing the caller does waits on it, a start that gets
// no answer is reported, and the player still closes and goes away.
#include "integration/hung_sound_server.h"
#include "integration/sound_monitor.h"

#include "platform/alsa_mixer.h"
#include "platform/threaded_media_player.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sound_test::HungSoundServer;

HungSoundServer* g_server = nullptr;
QString g_why;

class HungServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Only the test home's ALSA settings lead to the sound server rather than to a card.
        if (!sound_test::privateSoundServer(&g_why))
            return;
        g_server = new HungSoundServer;
        qputenv("PULSE_SERVER", g_server->address().toLocal8Bit());
    }
    // The server stays up to the end: the stuck clients are still connected to it.
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new HungServerEnvironment);

class HungSoundStack : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_server) << g_why.toStdString();
        ASSERT_TRUE(g_server->listening());
        ASSERT_TRUE(dir.isValid());
        tone = dir.filePath(QStringLiteral("tone.wav"));
        QFile f(tone);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
    }
    QTemporaryDir dir;
    QString tone;
};

TEST_F(HungSoundStack, AStartWithoutAnswerIsReportedAndThePlayerStillClosesAndGoes)
{
    auto player = std::make_unique<ThreadedMediaPlayer>(nullptr, 2000);
    QSignalSpy noAnswer(player.get(), &MediaPlayer::noAnswer);
    QSignalSpy states(player.get(), &MediaPlayer::playStateChange);

    player->setUrl(tone);
    EXPECT_EQ(player->url(), tone);
    EXPECT_EQ(player->playState(), 0);
    ASSERT_TRUE(noAnswer.wait(20000)) << "no report of the start that got no answer";
    EXPECT_GT(g_server->clients, 0) << "the player never reached the sound server";
    EXPECT_NE(player->playState(), 3);

    // The thread is stuck in the first start: a second one is reported without another wait
    // for an answer that cannot come (well before the player's two seconds).
    player->setUrl(tone);
    ASSERT_TRUE(noAnswer.wait(1500)) << "the second start was waited for";
    EXPECT_EQ(noAnswer.size(), 2);

    // A click goes to the same stuck thread without holding up the caller.
    player->clicks().playAsync(tone);

    player->close();
    EXPECT_EQ(player->playState(), 10);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().first().toInt(), 10);
    EXPECT_FALSE(noAnswer.wait(3000)) << "a closed player reported a start";

    // Going away leaves the stuck thread behind instead of waiting for it.
    player.reset();
}

TEST_F(HungSoundStack, TheMixerOfAServerThatDoesNotAnswerIsNotThere)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QString why;
        EXPECT_EQ(openMixer(&why), nullptr);
        EXPECT_TRUE(why.contains(QStringLiteral("does not answer"))) << why.toStdString();
    }
}

TEST_F(HungSoundStack, HoldingTheMixerOfAServerThatDoesNotAnswerHoldsNothingAndWaitsForNothing)
{
    // Neither call waits for the server (a wait here would never end).
    holdSystemMixer();
    holdSystemMixer();
    EXPECT_FALSE(systemMixerHeld());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        QString why;
        EXPECT_EQ(openMixer(&why), nullptr);
        EXPECT_TRUE(why.contains(QStringLiteral("does not answer"))) << why.toStdString();
    }
    releaseSystemMixer();
    holdSystemMixer();
    EXPECT_FALSE(systemMixerHeld());
    releaseSystemMixer();
}

} // namespace
