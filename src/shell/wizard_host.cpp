#include "shell/wizard_host.h"

#include "core/app_state.h"
#include "core/logging.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "platform/network_settings.h"
#include "platform/shell_open.h"
#include "shell/alarm_clock.h"
#include "shell/start_sequence.h"
#include "sound/file_player.h"
#include "wizard/dialer_search.h"

#include <QMessageBox>
#include <QUrl>

ProgramWizardHost::ProgramWizardHost(
    AlarmClock& clock, MainWindow& sv, StartupHost& steps, const QStringList& arguments)
    : m_clock(clock)
    , m_sv(sv)
    , m_steps(steps)
    , m_arguments(arguments)
{
}

void ProgramWizardHost::playDefaultSound()
{
    JouerMP3(AppState::instance().DefaultSoundPath);
}

void ProgramWizardHost::revive()
{
    // Back from the test's standby before the wizard's end: the main window has not been started
    // yet, so only the system is told that it is in use; the window comes with the wizard's end.
    if (AppState::instance().FirstSetupRunning) {
        m_clock.power().declareSystemInUse();
        return;
    }
    m_clock.engine().Revive();
}

void ProgramWizardHost::showNotice(const QString& text, std::function<void()> afterOk)
{
    // Opened, never run: the scheduler and the wizard's own timer go on while it is up.
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Solvane"), text, QMessageBox::Ok);
    // The box has no parent to delete it, so it must free itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(QStringLiteral("Solvane"));
    // The signal comes however the box is closed, so afterOk also runs after Escape. An empty
    // function means that nothing follows.
    QObject::connect(box, &QMessageBox::finished, box, [afterOk = std::move(afterOk)] {
        if (afterOk)
            afterOk();
    });
    box->open();
}

bool ProgramWizardHost::suspendAllowed()
{
    QString why;
    // The timed resume is tested first, because without it a standby test would have nothing to
    // wake the computer again.
    if (!m_clock.resumeTimer().supported(&why)) {
        SaveLog(QStringLiteral("No standby test: no timed resume here (") + why + QLatin1Char(')'));
        return false;
    }
    return m_clock.power().canSuspend();
}

void ProgramWizardHost::saveAndStartMainWindow()
{
    SaveChanges();
    StartSLV(m_sv, m_steps, m_arguments);
}

void ProgramWizardHost::quitProgram()
{
    // Saving is blocked while the wizard runs: the quit leaves no settings behind, and the next
    // start runs the wizard again.
    m_clock.quitSequence().QuitDefinitively();
}

void ProgramWizardHost::openProgramPage(const QString& fileName)
{
    // The main window is not up while the wizard runs: the wizard's own notice says it.
    const QUrl page = QUrl::fromLocalFile(ProgramFolder::file(fileName));
    if (!ShellOpen::open(page))
        showNotice(ShellOpen::failureText(page), {});
}

void ProgramWizardHost::openNetworkSettings()
{
    QString why;
    if (!NetworkSettings::open(&why))
        showNotice(why, {});
}

QStringList ProgramWizardHost::dialers()
{
    return findDialers(programSearchRoots());
}

QString ProgramWizardHost::supportContact()
{
    return SupportContact::contact();
}
