// The system mixer held open on the real ALSA mixer, routed to the private PulseAudio daemon: one
// connection for every use while held, gone once let go, and what others change meanwhile is
// seen before a write. The program's "default" device leads to a null sink of this test's own,
// so that its volume changes disturb no other test.
#include "sound_monitor.h"

#include "core/app_state.h"
#include "platform/alsa_mixer.h"
#include "sound/volume.h"
#include "support/fake_sound_services.h"
#include "support/temp_program_folder.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

using sound_test::pactl;
using sound_test::PrivateSink;

PrivateSink* g_sink = nullptr;

class HeldMixerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QString why;
        if (!sound_test::privateSoundServer(&why))
            return; // each test fails with the reason
        g_sink = new PrivateSink(QStringLiteral("solvane_held"));
        g_sink->routeAlsaDefault();
    }
    void TearDown() override
    {
        releaseSystemMixer();
        delete g_sink;
    }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new HeldMixerEnvironment);

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

// This process's connections to the daemon.
int ourClients()
{
    return pactl({ QStringLiteral("list"), QStringLiteral("clients") })
        .count(QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid()));
}

class HeldMixerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sound_test::sinkReady(g_sink));
        setSinkVolume(65536);
        setSinkMute(false);
        ASSERT_TRUE(waitUntil([] { return ourClients() == 0; })) << "a connection is left from before";
    }
    void TearDown() override
    {
        releaseSystemMixer();
        EXPECT_TRUE(waitUntil([] { return ourClients() == 0; })) << "the mixer was not closed";
    }

    static void setSinkVolume(int raw)
    {
        pactl({ QStringLiteral("set-sink-volume"), g_sink->name(), QString::number(raw) });
    }
    static void setSinkMute(bool muted)
    {
        pactl({ QStringLiteral("set-sink-mute"), g_sink->name(),
            muted ? QStringLiteral("1") : QStringLiteral("0") });
    }
    // The raw volume of the sink's first channel ("front-left: 30000 / 46% / ...").
    static int sinkVolume()
    {
        const QString out = pactl({ QStringLiteral("get-sink-volume"), g_sink->name() });
        return QRegularExpression(QStringLiteral(":\\s*(\\d+)\\s*/")).match(out).captured(1).toInt();
    }
    static bool sinkMuted()
    {
        return pactl({ QStringLiteral("get-sink-mute"), g_sink->name() }) == QStringLiteral("Mute: yes");
    }

    static void holdAndWait()
    {
        holdSystemMixer();
        ASSERT_TRUE(waitUntil([] { return systemMixerHeld(); })) << "the mixer was never held";
    }

    TempProgramFolder folder;
    SoundUiPort ui;
};

TEST_F(HeldMixerTest, EveryUseWhileHeldGoesThroughTheOneConnection)
{
    holdAndWait();
    ASSERT_EQ(ourClients(), 1);
    holdSystemMixer(); // asked again while held: nothing new
    EXPECT_TRUE(systemMixerHeld());

    AppState& st = AppState::instance();
    st.CurrentSlot = 1;
    st.record.autoUnmuteOn[1] = 1;
    setSinkMute(true);
    UnMute();
    EXPECT_FALSE(sinkMuted());
    for (qint64 v : { 20000, 30000, 40000 }) {
        AjusterVolume(v);
        EXPECT_NEAR(sinkVolume(), v, 1);
    }
    QString why;
    auto first = openMixer(&why);
    ASSERT_TRUE(first) << why.toStdString();
    auto second = openMixer(&why);
    ASSERT_TRUE(second) << why.toStdString();
    qint32 v = -1;
    ASSERT_TRUE(second->volume(MixerLine::Speakers, &v));
    EXPECT_NEAR(v, 40000, 1);
    EXPECT_EQ(ourClients(), 1) << "a use opened a connection of its own";
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('|')).toStdString();

    // Let go while a handle is still in use: it keeps working until it goes, then the mixer closes.
    releaseSystemMixer();
    EXPECT_FALSE(systemMixerHeld());
    ASSERT_TRUE(first->setVolume(MixerLine::Speakers, 10000));
    EXPECT_NEAR(sinkVolume(), 10000, 1);
    first.reset();
    second.reset();
    EXPECT_TRUE(waitUntil([] { return ourClients() == 0; })) << "the mixer let go of is still open";

    // Let go, the mixer opens anew for each use as before.
    AjusterVolume(25000);
    EXPECT_NEAR(sinkVolume(), 25000, 1);
}

TEST_F(HeldMixerTest, LettingGoBeforeTheOpenHasFinishedLeavesNothingOpen)
{
    holdSystemMixer();
    releaseSystemMixer();
    // Whichever way the open went, nothing is held and the connection goes (TearDown).
    EXPECT_FALSE(systemMixerHeld());
    holdAndWait();
    EXPECT_EQ(ourClients(), 1);
}

// A mixer kept open while another program changes the sink still does what it is asked to,
// although the value asked for is the one it last saw itself.
TEST_F(HeldMixerTest, AMixerKeptOpenSeesWhatOthersChanged)
{
    struct Case {
        const char* what;
        std::function<void()> before; // the sink when the mixer opens
        std::function<void()> others; // what another program changes meanwhile
        MixerLine line;
        bool mute;
        std::function<bool()> sinkHasTheMixersValue;
    };
    const Case cases[] = {
        { "volume", [] { setSinkVolume(30000); }, [] { setSinkVolume(50000); }, MixerLine::Speakers, false,
            [] { return std::abs(sinkVolume() - 30000) <= 1; } },
        { "muted by others", [] { setSinkMute(false); }, [] { setSinkMute(true); }, MixerLine::Speakers, true,
            [] { return !sinkMuted(); } },
        { "sound turned on by others", [] { setSinkMute(true); }, [] { setSinkMute(false); },
            MixerLine::Speakers, true, [] { return sinkMuted(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        QString why;
        auto mixer = AlsaMixer::open(QStringLiteral("default"), &why);
        ASSERT_TRUE(mixer) << why.toStdString();
        qint32 seen = -1;
        ASSERT_TRUE(c.mute ? mixer->mute(c.line, &seen) : mixer->volume(c.line, &seen));
        ASSERT_TRUE(c.sinkHasTheMixersValue());

        c.others();
        ASSERT_FALSE(c.sinkHasTheMixersValue());
        ASSERT_TRUE(mixer->waitForNews(10000)) << "the change never reached the mixer";
        ASSERT_TRUE(c.mute ? mixer->setMute(c.line, seen) : mixer->setVolume(c.line, seen));
        EXPECT_TRUE(c.sinkHasTheMixersValue()) << "the write was skipped as if nothing had changed";
    }
}

TEST_F(HeldMixerTest, AMixerKeptOpenReadsWhatOthersSet)
{
    setSinkVolume(30000);
    setSinkMute(false);
    QString why;
    auto mixer = AlsaMixer::open(QStringLiteral("default"), &why);
    ASSERT_TRUE(mixer) << why.toStdString();
    qint32 v = -1, m = -1;
    ASSERT_TRUE(mixer->volume(MixerLine::Speakers, &v));
    ASSERT_TRUE(mixer->mute(MixerLine::Speakers, &m));
    EXPECT_EQ(m, 0);

    setSinkVolume(12345);
    ASSERT_TRUE(mixer->waitForNews(10000)) << "the change never reached the mixer";
    ASSERT_TRUE(mixer->volume(MixerLine::Speakers, &v));
    EXPECT_NEAR(v, qRound(12345 * 65535.0 / 65536.0), 1) << "a read gave the value from before";
    setSinkMute(true);
    ASSERT_TRUE(mixer->waitForNews(10000)) << "the change never reached the mixer";
    ASSERT_TRUE(mixer->mute(MixerLine::Speakers, &m));
    EXPECT_EQ(m, 1) << "a read gave the value from before";
}

} // namespace
