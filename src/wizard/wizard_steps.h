#pragma once

#include <QString>

struct LineSettings;

// The quick setup wizard's questions as data: what each step shows and where each answer leads.
// The window (setup_wizard.h) only draws a WizardView and reports the answer.
namespace WizardSteps {

// The live step keys; compared exactly.
inline const QString ConnectYesNo = QStringLiteral("connectyesno");
inline const QString DunOrLan = QStringLiteral("dunorlan");
inline const QString IsAutoPassword = QStringLiteral("isautopassword");
inline const QString NoPassword = QStringLiteral("nopassword");
inline const QString WhichDun = QStringLiteral("whichdun");
inline const QString DunWarning = QStringLiteral("dunwarning");
inline const QString PreStandby = QStringLiteral("prestandby");
inline const QString Standby = QStringLiteral("standby");
inline const QString TooEarly = QStringLiteral("tooearly");
inline const QString InstructionsStandby = QStringLiteral("instructionsstandby");
inline const QString S1 = QStringLiteral("s1");
inline const QString NoPowerMan = QStringLiteral("nopowerman");
inline const QString YesPowerMan = QStringLiteral("yespowerman");
// Every live step, in the order a first run may meet them.
inline const QString LiveSteps[] = { ConnectYesNo, DunOrLan, IsAutoPassword, NoPassword, WhichDun, DunWarning,
    PreStandby, Standby, TooEarly, InstructionsStandby, S1, NoPowerMan, YesPowerMan };

inline const QString ProviderPrompt = QStringLiteral("[Make Your Selection Here]");
inline const QString DefaultDialUp = QStringLiteral("Use my default Dial-Up Networking Connection");
inline const QString TestStandbyCaption = QStringLiteral("Test Standby");
inline const QString InternetSettingsCaption = QStringLiteral("Internet Settings");

}

// What the window shows for a step.
struct WizardView {
    QString step; // the step shown (a standby step may turn into the instructions)
    bool questionVisible = true;
    QString question;
    bool answersVisible = true;
    QString firstAnswer; // Rep(0)
    QString secondAnswer; // Rep(1)
    bool alertVisible = false;
    bool providersVisible = false; // Conxions, filled by PutConxions
    bool troubleshooterVisible = false; // the "Try my 7 solutions" link
    QString actionButton; // TestStandby's caption; empty: hidden
    int endPanel = -1; // Slide(0) when standby works, Slide(1) when the computer stays on
};

// The view of step. suspendAllowed answers IsPwrSuspendAllowed: when it is false, the standby
// step becomes the instructions. supportContact ends the s1 text.
WizardView wizardView(const QString& step, bool suspendAllowed, const QString& supportContact);

// Where Next leads from step, and what it changes in the settings.
struct WizardMove {
    QString next; // the step to show; empty when the wizard ends
    bool finish = false; // QuitAndStartSLV
    bool quitProgram = false; // QuitDefinitively, nothing saved
};
// firstAnswer: Rep(0) is selected (else Rep(1)). providerText: the text of Conxions.
WizardMove wizardNext(
    const QString& step, bool firstAnswer, const QString& providerText, LineSettings& settings);

// The dialer program of a provider list item ("<name> dialer @ <path>"); empty for the default
// dial-up item and for any text without " @ ".
QString dialerProgramOf(const QString& item);
