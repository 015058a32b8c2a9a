/*
 * Holds the wizard's texts and the order of its steps, with no widgets involved. wizardView turns
 * a step name into what to show and may return a different step from the one requested. wizardNext
 * takes the answer, writes the settings it implies and names the next step, or asks to finish or
 * quit. The caller has to keep the step that wizardView returns and pass that one to wizardNext,
 * because the same answer means different things in different steps.
 */
#include "wizard/wizard_steps.h"

#include "core/app_state.h"

using namespace WizardSteps;

// Starts from a default view, and each branch sets what differs from it. A step that no branch
// knows gives that default view with the step's name in it.
WizardView wizardView(const QString& requested, bool suspendAllowed, const QString& supportContact)
{
    WizardView v;
    v.step = requested;
    // A computer that may not suspend, or cannot be woken at a set time, is never put to sleep
    // by the test: its standby step is the instructions.
    if (v.step == Standby && !suspendAllowed)
        v.step = InstructionsStandby;

    // The order matters: wizardNext learns only whether the first answer was chosen. Swapping two
    // texts here without changing wizardNext would reverse their meaning.
    const auto answers = [&v](const QString& first, const QString& second) {
        v.firstAnswer = first;
        v.secondAnswer = second;
    };
    // For steps that only inform or that use another control. The hidden first answer is still
    // checked, but wizardNext ignores it in these steps.
    const auto noAnswers = [&v] { v.answersVisible = false; };

    // Refers to v.step, not to requested, so the branches below see the replacement made above.
    const QString& s = v.step;
    if (s == ConnectYesNo) {
        v.question = QStringLiteral("Do you want Solvane to auto-connect to the Internet each morning and "
                                    "get your Internet newspapers?");
        answers(QStringLiteral("&No, I just want the alarm"),
            QStringLiteral("&Yes, let's setup my Internet connection preferences"));
    } else if (s == DunOrLan) {
        v.question = QStringLiteral("What kind of Internet connection do you have?");
        answers(QStringLiteral("A standard modem-based dial-up connection"),
            QStringLiteral("A permanent connection such as LAN, cable or DSL"));
    } else if (s == IsAutoPassword) {
        v.question = QStringLiteral(
            "Is your dial-up Internet connection set up so that your computer remembers your password?");
        answers(QStringLiteral("&Yes"), QStringLiteral("&No, I need to type my password manually everytime"));
    } else if (s == NoPassword) {
        v.question = QStringLiteral("IMPORTANT: your dial-up Internet connection needs to be set up so that "
                                    "it remembers the password in order for "
                                    "Solvane to be able to auto-connect you in the morning. Thus, in the "
                                    "current situation, Solvane won't "
                                    "auto-connect and load newspapers in the morning. If you want to fix "
                                    "this, modify your dial-up connection so "
                                    "that it remembers the password and click the 'Start Over' button below "
                                    "to redo that setup wizzard... "
                                    "Otherwise, click Next below.");
        noAnswers();
    } else if (s == WhichDun) {
        v.question
            = QStringLiteral("Please select your Internet Service Provider (ISP) from the list below:");
        noAnswers();
        // Only asks for the list; the caller fills it.
        v.providersVisible = true;
    } else if (s == DunWarning) {
        v.question = QStringLiteral("IMPORTANT: For Solvane to be able to auto-connect to your default "
                                    "dial-up networking connection, you must do "
                                    "two things: 1- Make sure that your default connection is the one you "
                                    "will want to use and 2- Make sure that "
                                    "the save password checkbox is checked since you won't be there in the "
                                    "morning to type the password. If "
                                    "you're unsure, press the button below to check your Internet settings.");
        noAnswers();
        v.alertVisible = true;
        // The caption is also what the button's handler compares to choose the network settings
        // over the standby test.
        v.actionButton = InternetSettingsCaption;
    } else if (s == PreStandby) {
        v.question = QStringLiteral("Will you leave your computer fully ON at night or do you prefer it to "
                                    "be in silent standby (not supported by "
                                    "all computers)?");
        answers(
            QStringLiteral("I prefer to have it on standby, let's test my computer's standby compatibility"),
            QStringLiteral("No, I leave my computer fully 'ON' at night anyway"));
    } else if (s == Standby) {
        v.question = QStringLiteral("Now, let's test your computer's ability to go on standby and resume "
                                    "automatically. Click the button below, "
                                    "it will go in standby and resume 4 minutes later. If it doesn't, open "
                                    "it up manually. To skip this test, "
                                    "click Next.");
        noAnswers();
        v.actionButton = TestStandbyCaption;
    } else if (s == TooEarly) {
        v.question = QStringLiteral("Our test indicates that your computer resumed from standby earlier than "
                                    "expected. Did you open it up earlier "
                                    "manually or did it resume by itself?");
        answers(QStringLiteral("I did nothing, it resumed too early by itself"),
            QStringLiteral(
                "Yes I caused the computer to resume from standby too early, let's restart the test!"));
        v.alertVisible = true;
    } else if (s == InstructionsStandby) {
        v.question = QStringLiteral(
            "Our tests indicate that your computer doesn't support standby & resume but it may just be your "
            "computer's "
            "settings. Click the link below to read my easy 7 solutions troubleshooter then stop the program "
            "below, one "
            "of these solutions should work for you then you can try again by running Solvane again.");
        answers(QStringLiteral("&Never mind, I don't need the standby option anyway."),
            QStringLiteral("&Ok, I'll try it again. Stop this program so I can play with my settings."));
        v.alertVisible = true;
        // Shows the link that the text above tells the user to click.
        v.troubleshooterVisible = true;
    } else if (s == S1) {
        v.question = QStringLiteral("If your computer refused to go in standby, or if it was still making "
                                    "noise while it was in standby, or if it "
                                    "woke up too early, it may be because the BIOS settings prevent it from "
                                    "going deeper than the 'S1' suspend "
                                    "mode. Check your BIOS under 'Power Management' (if unfamiliar with "
                                    "BIOS, contact your vendor) and set the "
                                    "suspend mode to S2 or S3 then try running Solvane again.")
            + (supportContact.isEmpty()
                    ? QString()
                    : QStringLiteral(" If you need help with this, write to %1.").arg(supportContact));
        answers(QStringLiteral("&Never mind, I don't need the standby option anyway."),
            QStringLiteral("&Ok, I'll try it. Abort this setup wizzard."));
        v.alertVisible = true;
    } else if (s == NoPowerMan || s == YesPowerMan) {
        // The end steps replace the question with a panel: 0 for YesPowerMan, 1 for NoPowerMan.
        // The answer texts stay unset.
        v.questionVisible = false;
        v.endPanel = s == YesPowerMan ? 0 : 1;
    }
    return v;
}

// Takes the path out of a provider item: "foo dialer @ /opt/foo/foo" gives "/opt/foo/foo". Text
// without " @ ", such as a name typed by hand, gives an empty string.
QString dialerProgramOf(const QString& item)
{
    if (!item.contains(QLatin1String(" @ ")))
        return {};
    return item.mid(item.indexOf(QLatin1Char('@')) + 1).trimmed();
}

// Sets one of three results: next, finish or quitProgram. The caller has to test the two flags
// before using next, which stays empty when one of them is set. providerText matters in the
// WhichDun step alone.
WizardMove wizardNext(const QString& step, bool first, const QString& providerText, LineSettings& settings)
{
    WizardMove m;
    const auto go = [&m](const QString& next) { m.next = next; };
    if (step == ConnectYesNo) {
        // The first answer here is "No", so first gives DoCon 0 and goes straight to the standby
        // question, while "Yes" gives 1 and asks about the connection.
        settings.DoCon = first ? 0 : 1;
        go(first ? PreStandby : DunOrLan);
    } else if (step == DunOrLan) {
        // 0 is dial-up and 1 a permanent connection. A permanent one needs no password or
        // provider, so those steps are passed over. WhichDun may later turn the 0 into 2.
        settings.ChoixConnexion = first ? 0 : 1;
        go(first ? IsAutoPassword : PreStandby);
    } else if (step == IsAutoPassword) {
        // Stores nothing. Without a remembered password the provider question is skipped, and
        // ChoixConnexion keeps the 0 from DunOrLan.
        go(first ? WhichDun : NoPassword);
    } else if (step == NoPassword || step == DunWarning) {
        go(PreStandby);
    } else if (step == WhichDun) {
        // The " @ " marks an entry that names a dialer program: "foo dialer @ /opt/foo/foo" stores
        // 2 and "/opt/foo/foo". The plain dial-up item, the untouched prompt and typed text
        // without the mark all take the other branch.
        if (providerText.contains(QLatin1String(" @ "))) {
            settings.ChoixConnexion = 2;
            settings.ISPwithClient = dialerProgramOf(providerText);
            go(PreStandby);
        } else {
            settings.ChoixConnexion = 0;
            // The text of the box is not kept here; the default connection is used, and DunWarning
            // tells the user to check it.
            settings.FAI = QStringLiteral("default");
            go(DunWarning);
        }
    } else if (step == PreStandby) {
        go(first ? Standby : NoPowerMan);
    } else if (step == Standby) {
        // Reached with Next, which skips the test. A test that runs to its end names its step
        // through the test's host and does not pass through here.
        go(NoPowerMan);
    } else if (step == TooEarly) {
        // The second answer, that the user woke the computer, leads back to Standby for another
        // try.
        go(first ? S1 : Standby);
    } else if (step == InstructionsStandby || step == S1) {
        // Both steps offer the same pair: "Never mind" goes on to the panel for a computer left
        // on, and "Ok" ends the program so that the user can change the system's settings first.
        if (first)
            go(NoPowerMan);
        else
            m.quitProgram = true;
    } else if (step == NoPowerMan || step == YesPowerMan) {
        m.finish = true;
    } else {
        // An unknown step leads to itself, so the wizard stays where it is and does not move to an
        // empty name.
        go(step);
    }
    return m;
}
