/*
 * Checks the questions that can stand between a stop request and silence. The text builders are
 * first called directly with chosen numbers. The fixture tests then drive the engine in the order
 * a user would: StarterAlarme rings a slot, StopperAlarme shows a question instead of stopping,
 * and OK_Click takes the typed text, where a right answer completes the stop. AppState carries
 * AlarmState, QuestionAnswered and QuestionTrial between those calls, so the order of the calls
 * matters.
 */
#include "alarm_fixture.h"

namespace {

TEST(QuestionText, SeriesLengthAndCharactersByLevel)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    // The generator is captured by reference, so its state runs on through all rounds: each call
    // draws fresh numbers, while the fixed seed repeats the same run next time.
    const std::function<double()> r = [&] { return dist(gen); };
    struct Case {
        int level;
        int length;
    };
    // Levels 7 and -1 lie outside 0 to 2 and get the 25 characters of level 2, not an empty
    // series.
    for (const Case c : { Case { 0, 5 }, Case { 1, 12 }, Case { 2, 25 }, Case { 7, 25 }, Case { -1, 25 } }) {
        for (int round = 0; round < 50; ++round) {
            const QString series = EnforcementQuestion::buildSeries(r, c.level);
            ASSERT_EQ(series.size(), c.length) << c.level;
            for (const QChar ch : series) {
                EXPECT_GE(ch.unicode(), 33);
                EXPECT_LE(ch.unicode(), 122);
                EXPECT_NE(ch, QLatin1Char(','));
                EXPECT_NE(ch, QLatin1Char('`'));
            }
        }
    }
}

TEST(QuestionText, RejectedDrawsDoNotCount)
{
    // 44 and 96 come from r = 11/90 and 63/90: drawn again, not counted.
    QList<double> draws { 11.5 / 90, 63.5 / 90, 0.0, 89.9 / 90, 32.5 / 90, 0.5, 0.25 };
    int i = 0;
    // A draw becomes the character 33 + int(r * 90): 0.5 gives 78, 'N', and 0.25 gives 55, '7'.
    // Seven draws less the two rejected ones make the five characters. Past the end of the list
    // 0.0 is returned, an accepted '!', so drawing too often shows as a wrong string and not as a
    // bad index.
    const std::function<double()> r = [&] { return i < draws.size() ? draws.at(i++) : 0.0; };
    const QString series = EnforcementQuestion::buildSeries(r, 0);
    EXPECT_EQ(series, QStringLiteral("!zAN7"));
}

TEST(QuestionText, FormulaByLevel)
{
    struct Case {
        int level, a, b, c;
        const char* formula;
        const char* answer;
    };
    // Level 0 leaves the third number out, level 1 may go below zero (1 + 1 - 12 = -10), and level
    // 2 multiplies the sum. Unlike the series, an unknown level yields an empty formula and
    // answer.
    const Case cases[] = { { 0, 12, 30, 5, "(12 + 30)", "42" }, { 1, 1, 1, 12, "1 + 1 - 12", "-10" },
        { 2, 1000, 400, 12, "(1000 + 400) * 12", "16800" }, { 3, 5, 5, 5, "", "" } };
    for (const Case& c : cases) {
        const auto [formula, answer] = EnforcementQuestion::buildFormula(c.level, c.a, c.b, c.c);
        EXPECT_EQ(formula, QLatin1String(c.formula)) << c.level;
        EXPECT_EQ(answer, QLatin1String(c.answer)) << c.level;
    }
}

class Questions : public AlarmScenario {
protected:
    void SetUp() override
    {
        // Half an hour past the 7:00 wake-up time of the default settings, so the tests start the
        // ringing themselves. The clock is set before startProgram because that already runs the
        // scheduler once.
        clock.set(at(2026, 1, 12, 7, 30));
        startProgram();
    }
    AppState& s = AppState::instance();
};

TEST_F(Questions, StopAsksOnlyForTheWakeUpSlotAndTheFormulaWins)
{
    struct Case {
        int slot;
        int forceEq;
        int forceStr;
        const char* asked;
    };
    const Case cases[] = { { 1, 1, 1, "formula" }, { 1, 1, 0, "formula" }, { 1, 0, 1, "series" },
        { 1, 0, 0, "" }, { 2, 1, 1, "" }, { 3, 0, 1, "" }, { 4, 1, 0, "" } };
    for (const Case& c : cases) {
        s.record.ForceEq = qint16(c.forceEq);
        s.record.ForceStr = qint16(c.forceStr);
        // Assigned in place: the engine keeps the pointer it got in startProgram, and a question
        // left from the case before can't be taken for this one's.
        questionWindow = FakeQuestionWindow();
        engine->StarterAlarme(c.slot);
        engine->StopperAlarme();
        const QString asked = questionWindow.question.startsWith(EnforcementQuestion::kFormulaPrompt)
            ? QStringLiteral("formula")
            : questionWindow.question.startsWith(EnforcementQuestion::kSeriesPrompt)
            ? QStringLiteral("series")
            : QString();
        EXPECT_EQ(asked, QLatin1String(c.asked)) << c.slot << c.forceEq << c.forceStr;
        EXPECT_EQ(s.AlarmState, asked.isEmpty() ? 0 : 1) << c.slot << c.forceEq << c.forceStr;
        EXPECT_EQ(questionWindow.visible, !asked.isEmpty());
        if (!asked.isEmpty()) {
            // With this flag set StopperAlarme goes through without asking, the same way a right
            // answer gets past it.
            s.QuestionAnswered = true; // leave the slot stopped for the next case
            engine->StopperAlarme();
        }
    }
}

TEST_F(Questions, RightAnswerStopsWrongAnswerKeepsRinging)
{
    s.record.ForceStr = 1;
    s.record.LevelStr = 0;
    engine->StarterAlarme(1);
    engine->StopperAlarme();
    const QString series = engine->question().GoodAnswer();
    ASSERT_EQ(series.size(), 5);
    EXPECT_EQ(questionWindow.question, EnforcementQuestion::kSeriesPrompt + QStringLiteral("\n\n") + series);

    // The answer is case sensitive. A series without letters is unchanged by the swap, hence the
    // comparison before this one is tried as a wrong answer.
    QString otherCase = series;
    for (QChar& ch : otherCase)
        ch = ch.isUpper() ? ch.toLower() : ch.toUpper();
    // Near misses: spaces around the answer are not trimmed, and neither an empty text nor the
    // first four of five characters will do.
    const QStringList wrongOnes { series + QStringLiteral(" "), QStringLiteral(" ") + series, QString(),
        series.left(4) };
    for (const QString& typed : wrongOnes) {
        engine->OK_Click(typed);
        EXPECT_EQ(ui.messages.last(), QStringLiteral("Wrong Answer! Sorry, try again!"));
        EXPECT_EQ(s.AlarmState, 1);
        EXPECT_FALSE(questionWindow.visible);
    }
    if (otherCase != series) {
        engine->OK_Click(otherCase);
        EXPECT_EQ(s.AlarmState, 1);
    }
    // The ringing tick goes on while the question waits; pressing stop asks a new one.
    runSeconds(5);
    EXPECT_EQ(s.AlarmState, 1);
    engine->StopperAlarme();
    EXPECT_TRUE(questionWindow.visible);
    // The answer is fetched again because the second stop request built a new question; the series
    // read above is out of date.
    engine->OK_Click(engine->question().GoodAnswer());
    EXPECT_EQ(s.AlarmState, 0);
    // The stop uses the flag up, so the next alarm asks again.
    EXPECT_FALSE(s.QuestionAnswered);
    EXPECT_FALSE(questionWindow.visible);
    EXPECT_GT(questionWindow.clears, 0);
}

TEST_F(Questions, FormulaAnswerStops)
{
    s.record.ForceEq = 1;
    for (int level : { 0, 1, 2 }) {
        s.record.LevelEq = qint16(level);
        engine->StarterAlarme(1);
        engine->StopperAlarme();
        ASSERT_EQ(s.AlarmState, 1);
        // Skips the prompt and the two line breaks that follow it.
        const QString text = questionWindow.question.mid(EnforcementQuestion::kFormulaPrompt.size() + 2);
        EXPECT_FALSE(text.isEmpty());
        engine->OK_Click(engine->question().GoodAnswer());
        EXPECT_EQ(s.AlarmState, 0) << level;
    }
}

TEST_F(Questions, TrialStopsNothing)
{
    engine->StarterAlarme(1);
    s.QuestionTrial = true;
    // AskEq is called without a stop request. In a trial the right answer brings only a message
    // and leaves QuestionAnswered false, so it can't let a later real stop through.
    engine->AskEq();
    engine->OK_Click(engine->question().GoodAnswer());
    EXPECT_EQ(ui.messages.last(), QStringLiteral("Bravo! The alarm would have stopped"));
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_FALSE(s.QuestionAnswered);
}

TEST_F(Questions, TimeOutWhileTheQuestionIsOpenAsksAgain)
{
    s.record.ForceEq = 1;
    s.record.timeoutOn[1] = 1;
    s.record.timeoutDelay[1] = 30;
    engine->StarterAlarme(1);
    // The time-out goes through the same stop as the user, so at the 30th tick it opens the
    // question and the alarm rings on.
    runSeconds(30);
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_TRUE(questionWindow.visible);
    EXPECT_EQ(questionWindow.asks, 1);
    runSeconds(30); // the stop's reset of the count gives another 30 ticks
    EXPECT_EQ(s.AlarmState, 1);
    EXPECT_EQ(questionWindow.asks, 2);
    EXPECT_TRUE(questionWindow.question.startsWith(EnforcementQuestion::kFormulaPrompt));
}

} // namespace
