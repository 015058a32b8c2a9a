#pragma once

#include "wizard/setup_wizard.h"

#include <QStringList>

class AlarmClock;
class MainWindow;
class StartupHost;

// The setup wizard's view of the running program: the default sound and the engine's revive,
// the power and resume services behind its standby test, the save and the main window's start at
// its end, and the quit that saves nothing while the wizard blocks saving.
class ProgramWizardHost final : public WizardHost {
public:
    // The window is started with the start-up's steps and the command line at the wizard's end;
    // all three must outlive the host.
    ProgramWizardHost(AlarmClock& clock, MainWindow& sv, StartupHost& steps, const QStringList& arguments);

    void playDefaultSound() override;
    void revive() override;
    void showNotice(const QString& text, std::function<void()> afterOk) override;
    bool suspendAllowed() override;
    void saveAndStartMainWindow() override;
    void quitProgram() override;
    void openProgramPage(const QString& fileName) override;
    void openNetworkSettings() override;
    QStringList dialers() override;
    QString supportContact() override;

private:
    AlarmClock& m_clock;
    MainWindow& m_sv;
    StartupHost& m_steps;
    const QStringList& m_arguments;
};
