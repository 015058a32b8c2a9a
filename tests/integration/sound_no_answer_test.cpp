// What the sound side does when the player's sound stack does not answer a start: the alarm is
// beeped instead, the user is told once, the log says so, and the beeps end with the sound
// they stand for.
#include "integration/sound_monitor.h"
#include "sound/sound_fixture.h"

#include "sound/file_player.h"
#include "sound/sound_slots.h"

namespace {

using sound_test::Monitor;

class SoundNoAnswer : public SoundFixture {
protected:
    QString log() const { return QString::fromLatin1(folder.read(QStringLiteral("log.txt"))); }
    QStringList noAnswerAlerts() const { return alerts().filter(QStringLiteral("does not answer")); }
    // Beeps heard while the event loop runs for about three beep intervals.
    int beepsOver() const
    {
        const int before = ui.beeps;
        Monitor::waitFor([] { return false; }, 3500);
        return ui.beeps - before;
    }
};

TEST_F(SoundNoAnswer, TheAlarmIsBeepedUntilTheSilentSoundReplacesIt)
{
    const QString tada = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    JouerMP3(tada);
    ASSERT_EQ(soundPlayer().url(), tada);
    emit player.noAnswer();
    deliver();
    EXPECT_EQ(noAnswerAlerts().size(), 1) << ui.scroller.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("Sound system does not answer: beeping instead of ") + tada))
        << log().toStdString();
    EXPECT_GE(beepsOver(), 2) << "the beeps did not go on";

    // The start is tried again (a replay, the end of a snooze) and still gets no answer: one
    // alert is enough.
    JouerMP3(tada);
    emit player.noAnswer();
    deliver();
    EXPECT_EQ(noAnswerAlerts().size(), 1);

    // A snooze or a stop plays the silent sound: the beeps end with the alarm sound.
    JouerUnSilence();
    EXPECT_EQ(beepsOver(), 0);
}

TEST_F(SoundNoAnswer, BeepsEndWhenThePlayerIsClosedOrAnswersAfterAll)
{
    const QString airport = folder.file(QStringLiteral("SND-Smooth - Airport.mp3"));
    struct Case {
        const char* what;
        std::function<void(FakeMediaPlayer&)> after;
    };
    const Case cases[] = {
        { "closed", [](FakeMediaPlayer& p) { p.close(); } },
        { "plays after all", [](FakeMediaPlayer& p) { emit p.playStateChange(3); } },
        { "fails after all", [](FakeMediaPlayer& p) { emit p.playStateChange(1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JouerMP3(airport);
        emit player.noAnswer();
        deliver();
        ASSERT_GE(beepsOver(), 2);
        c.after(player);
        deliver();
        EXPECT_EQ(beepsOver(), 0);
    }
}

// The silent sound rings nothing, but what it finds (the start's warm-up, the evening before
// the alarm) is said once on the face while there is time to mend it.
TEST_F(SoundNoAnswer, TheSilentSoundIsNotBeepedButSaidOnce)
{
    JouerUnSilence();
    emit player.noAnswer();
    deliver();
    EXPECT_EQ(noAnswerAlerts().size(), 1) << ui.scroller.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(beepsOver(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Sound system does not answer (silent sound)")))
        << log().toStdString();
    JouerUnSilence();
    emit player.noAnswer();
    deliver();
    EXPECT_EQ(noAnswerAlerts().size(), 1);

    // The alarm that then rings says it again: the face shows it when the user wakes.
    JouerMP3(folder.file(QStringLiteral("SND-Extreme - tada.mp3")));
    emit player.noAnswer();
    deliver();
    EXPECT_EQ(noAnswerAlerts().size(), 2);
    EXPECT_GE(beepsOver(), 2);
}

// A start that no sound output takes (no sound server, one that went away): beeps, the user
// told once, and the alarm's own sound tried again until the output takes it.
TEST_F(SoundNoAnswer, AnUnheardAlarmIsBeepedAndTriedAgainUntilItIsHeard)
{
    const QString tada = folder.file(QStringLiteral("SND-Extreme - tada.mp3"));
    st().AlarmState = 1;
    st().AlarmStopped = false;
    JouerMP3(tada);
    emit player.noSound(QStringLiteral("no output"));
    deliver();
    const QStringList told = alerts().filter(QStringLiteral("No sound can come out of Solvane"));
    EXPECT_EQ(told.size(), 1) << ui.scroller.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log().contains(QStringLiteral("No sound output: beeping instead of ") + tada))
        << log().toStdString();
    EXPECT_TRUE(Monitor::waitFor([&] { return player.started.size() >= 2; }, 8000)) << "not tried again";
    EXPECT_EQ(player.started.last(), tada);
    // Tried again and still unheard: the beeps go on, nothing more is said.
    emit player.noSound(QStringLiteral("no output"));
    deliver();
    EXPECT_GE(beepsOver(), 2);
    EXPECT_EQ(alerts().filter(QStringLiteral("No sound can come out of Solvane")).size(), 1);

    // The output is back: the sound plays, the beeps end.
    emit player.playStateChange(3);
    deliver();
    EXPECT_EQ(beepsOver(), 0);
    const qsizetype tries = player.started.size();
    Monitor::waitFor([] { return false; }, 1000);
    EXPECT_EQ(player.started.size(), tries) << "tried again while it plays";

    // After a stop nothing is tried again.
    JouerMP3(tada);
    emit player.noSound(QStringLiteral("no output"));
    deliver();
    st().AlarmStopped = true;
    const qsizetype before = player.started.size();
    EXPECT_FALSE(Monitor::waitFor([&] { return player.started.size() > before; }, 7000))
        << "tried again after the stop";
    st().AlarmStopped = false;
    st().AlarmState = 0;
}

} // namespace
