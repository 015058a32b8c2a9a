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

TEST_F(SoundNoAnswer, TheSilentSoundIsOnlyLogged)
{
    JouerUnSilence();
    emit player.noAnswer();
    deliver();
    EXPECT_TRUE(noAnswerAlerts().isEmpty());
    EXPECT_EQ(beepsOver(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("Sound system does not answer (silent sound)")))
        << log().toStdString();
}

} // namespace
