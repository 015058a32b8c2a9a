#pragma once

#include "wizard/standby_test.h"
#include "wizard/wizard_steps.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// What the wizard needs of the rest of the program.
class WizardHost {
public:
    virtual ~WizardHost() = default;
    virtual void playDefaultSound() = 0;
    // Brings the main window back after the standby test's resume (the engine's Revive).
    virtual void revive() = 0;
    // A box with an OK button that never holds up the program; afterOk runs when it is closed.
    virtual void showNotice(const QString& text, std::function<void()> afterOk) = 0;
    // IsPwrSuspendAllowed: the system lets this user suspend and a timed resume can be armed.
    virtual bool suspendAllowed() = 0;
    // The wizard's end: every setting saved, then the main window's start-up (StartSLV).
    virtual void saveAndStartMainWindow() = 0;
    // Ends the program without saving (QuitDefinitively), so the next start runs the wizard again.
    virtual void quitProgram() = 0;
    // MontrerPage of a file of the program folder.
    virtual void openProgramPage(const QString& fileName) = 0;
    // The desktop's network connection settings (ShowDUNSettings).
    virtual void openNetworkSettings() = 0;
    // The provider list (PutConxions).
    virtual QStringList dialers() = 0;
    virtual QString supportContact() = 0;
};

// "Solvane quick setup wizard": the first run's questions, the standby test and the end panels.
class SetupWizard final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(SetupWizard)
public:
    // standby: the night standby the standby test arms and suspends through.
    SetupWizard(WizardHost& host, Standby& standby, QWidget* parent = nullptr);
    ~SetupWizard() override;

    // Blocks saving and shows the first question; a second load closes the wizard at once.
    void Form_Load();
    void ToShow();
    void Nextbtn_Click();
    void BackBtn_Click();
    void SkipLab_Click();
    void StandbyTS_Click();
    void TestStandby_Click();
    void QuitAndStartSLV();

    const QString& step() const { return Step; }
    void setStep(const QString& step) { Step = step; }
    StandbyTest& standbyTest() { return m_test; }

    // There is no close box: Esc does nothing.
    void reject() override { }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    // A fixed size with room for every step.
    void fitLongestStep();
    void Centrer();
    class TestHost;

    WizardHost& m_host;
    std::unique_ptr<StandbyTestHost> m_testHost;
    StandbyTest m_test;
    QString Step;
    bool DoneSetup = false;
    bool m_finishing = false;

    QLabel* Label7 = nullptr;
    QLabel* Alert = nullptr;
    QLabel* Question = nullptr;
    QLabel* StandbyTS = nullptr;
    QPushButton* TestStandby = nullptr;
    std::array<QRadioButton*, 2> Rep {};
    QComboBox* Conxions = nullptr;
    QLabel* SkipLab = nullptr;
    QPushButton* BackBtn = nullptr;
    QPushButton* Nextbtn = nullptr;
    std::array<QWidget*, 2> Slide {};
};
