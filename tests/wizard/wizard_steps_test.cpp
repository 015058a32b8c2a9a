// The wizard's questions as data: where each answer leads and what it changes.
#include "wizard/wizard_steps.h"

#include "core/app_state.h"

#include <gtest/gtest.h>

using namespace WizardSteps;

namespace {

// One walk through the wizard: the answers given and the settings and outcome expected at its end.
struct Path {
    const char* name;
    // Each answer: true for the first option; the provider text for the provider list.
    std::vector<std::pair<bool, QString>> answers;
    // An answer that finishes or quits shows no further step, so such a path lists one step fewer
    // than it has answers.
    QStringList steps; // the steps shown after each answer
    int doCon;
    int choixConnexion;
    QString fai;
    QString ispWithClient;
    bool finishes;
    bool quits;
};

class WizardPaths : public ::testing::Test {
protected:
    // Walks the answers from the first question, as the Next button does.
    void walk(const Path& p)
    {
        SCOPED_TRACE(p.name);
        LineSettings settings;
        // Both start at 0, so that any other value at the end was set by an answer.
        settings.DoCon = 0;
        settings.ChoixConnexion = 0;
        QString step = ConnectYesNo;
        QStringList shown;
        WizardMove m;
        for (const auto& [first, provider] : p.answers) {
            m = wizardNext(step, first, provider, settings);
            // A finishing or quitting move leads to no next step, so the walk stops before asking
            // for a view.
            if (m.finish || m.quitProgram)
                break;
            // The walk goes on from the step the view reports, which can differ from the one the
            // move named: without suspend, Standby turns into InstructionsStandby.
            step = wizardView(m.next, suspendAllowed, QStringLiteral("help@example.org")).step;
            shown << step;
        }
        EXPECT_EQ(shown, p.steps);
        EXPECT_EQ(settings.DoCon.toInt(), p.doCon);
        EXPECT_EQ(settings.ChoixConnexion, p.choixConnexion);
        EXPECT_EQ(settings.FAI, p.fai);
        EXPECT_EQ(settings.ISPwithClient, p.ispWithClient);
        // m is the last move made, so a path that stops between questions expects false for both.
        EXPECT_EQ(m.finish, p.finishes);
        EXPECT_EQ(m.quitProgram, p.quits);
    }
    bool suspendAllowed = true;
};

TEST_F(WizardPaths, EachAnswerLeadsWhereItSays)
{
    const QString dialer = QStringLiteral("MSN dialer @ /opt/msn/msn6");
    // In the first question true is the "No" answer, so every path with a connection begins with
    // false and ends with DoCon 1. ChoixConnexion then tells the kinds apart: 1 for the permanent
    // connection, 0 for dial-up and 2 for a dialer program, whose path goes to ISPwithClient while
    // FAI stays empty.
    const Path paths[] = {
        { "alarm only, stays on", { { true, {} }, { false, {} }, { true, {} } }, { PreStandby, NoPowerMan },
            0, 0, {}, {}, true, false },
        { "permanent connection", { { false, {} }, { false, {} }, { false, {} } },
            { DunOrLan, PreStandby, NoPowerMan }, 1, 1, {}, {}, false, false },
        { "dial-up without saved password", { { false, {} }, { true, {} }, { false, {} }, { true, {} } },
            { DunOrLan, IsAutoPassword, NoPassword, PreStandby }, 1, 0, {}, {}, false, false },
        { "provider left at the prompt is the default dial-up",
            { { false, {} }, { true, {} }, { true, {} }, { true, ProviderPrompt }, { true, {} } },
            { DunOrLan, IsAutoPassword, WhichDun, DunWarning, PreStandby }, 1, 0, QStringLiteral("default"),
            {}, false, false },
        { "a dialer program", { { false, {} }, { true, {} }, { true, {} }, { true, dialer } },
            { DunOrLan, IsAutoPassword, WhichDun, PreStandby }, 1, 2, {}, QStringLiteral("/opt/msn/msn6"),
            false, false },
        { "Next at the standby step skips the test",
            { { true, {} }, { true, {} }, { true, {} }, { true, {} } }, { PreStandby, Standby, NoPowerMan },
            0, 0, {}, {}, true, false },
    };
    for (const Path& p : paths)
        walk(p);
}

TEST_F(WizardPaths, WithoutSuspendTheStandbyStepIsTheInstructions)
{
    suspendAllowed = false;
    // The first answer asks for the alarm only, the second for standby, which shows the
    // instructions here, and the third declines them and quits. That is three answers and two
    // steps.
    walk({ "no suspend", { { true, {} }, { true, {} }, { false, {} } }, { PreStandby, InstructionsStandby },
        0, 0, {}, {}, false, true });
}

TEST(WizardOutcomes, TheTestsOutcomesLeadOnOrQuit)
{
    struct Case {
        QString step;
        bool first;
        QString next;
        bool quits;
    };
    // A row with quits set has an empty next step. S1 and InstructionsStandby behave alike: the
    // first option goes on without standby and the second quits.
    const Case cases[] = {
        { TooEarly, true, S1, false },
        { TooEarly, false, Standby, false },
        { InstructionsStandby, true, NoPowerMan, false },
        { InstructionsStandby, false, {}, true },
        { S1, true, NoPowerMan, false },
        { S1, false, {}, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step.toStdString());
        LineSettings settings;
        // Starts at 1 because the first option of the first question would set 0; a step that
        // wrongly did the same would show.
        settings.DoCon = 1;
        const WizardMove m = wizardNext(c.step, c.first, {}, settings);
        EXPECT_EQ(m.next, c.next);
        EXPECT_EQ(m.quitProgram, c.quits);
        EXPECT_EQ(settings.DoCon.toInt(), 1) << "only the first question sets DoCon";
    }
    LineSettings settings;
    // A success ends the wizard, so its Next is the finish.
    EXPECT_TRUE(wizardNext(YesPowerMan, true, {}, settings).finish);
}

TEST(WizardViews, EndPanelsHideTheQuestionAndS1NamesTheSupportContact)
{
    const WizardView yes = wizardView(YesPowerMan, true, {});
    EXPECT_FALSE(yes.questionVisible);
    // 0 is a real panel here, the one for working standby; NoPowerMan has panel 1.
    EXPECT_EQ(yes.endPanel, 0);
    EXPECT_EQ(wizardView(NoPowerMan, true, {}).endPanel, 1);
    const WizardView s1 = wizardView(S1, true, QStringLiteral("help@example.org"));
    // The contact is passed in by the caller and must turn up in the question text.
    EXPECT_TRUE(s1.question.contains(QLatin1String("help@example.org")));
    EXPECT_FALSE(s1.question.contains(QLatin1String("telephone"), Qt::CaseInsensitive));
    const WizardView warning = wizardView(DunWarning, true, {});
    EXPECT_EQ(warning.actionButton, InternetSettingsCaption);
    EXPECT_TRUE(warning.alertVisible);
}

TEST(DialerItems, TheProgramIsTheTextBehindTheFirstAt)
{
    // Only the first @ separates the name from the program, so the one inside AOL@home stays in
    // the path. The spaces around the path are dropped.
    EXPECT_EQ(dialerProgramOf(QStringLiteral("AOL dialer @  /opt/aol/AOL@home ")),
        QStringLiteral("/opt/aol/AOL@home"));
    EXPECT_EQ(dialerProgramOf(DefaultDialUp), QString());
    // An @ alone does not make an entry a dialer: a mail address gives an empty program, just like
    // the default dial-up.
    EXPECT_EQ(dialerProgramOf(QStringLiteral("me@example.org")), QString());
}

}
