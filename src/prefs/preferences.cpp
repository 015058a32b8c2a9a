/*
 * Holds at most one preferences dialog, builds it on first need and lets it go once it reports its
 * commit through unloaded.
 */
#include "prefs/preferences.h"

#include "core/app_state.h"
#include "prefs/prefs_dialog.h"

Preferences::Preferences(PrefsHost& host, QWidget* mainWindow)
    : m_host(host)
    , m_mainWindow(mainWindow)
{
}

Preferences::~Preferences()
{
    // m_dialog is already null if the main window, its parent, was destroyed first.
    delete m_dialog.data();
}

void Preferences::MontrerSetup()
{
    AppState::instance().PreferencesOpen = true;
    if (!m_dialog) {
        m_dialog = new PrefsDialog(m_host, m_mainWindow);
        // deleteLater is needed because unloaded is emitted from inside the dialog's own
        // WrapASetup, which is still running.
        connect(m_dialog, &PrefsDialog::unloaded, this, [this] {
            if (m_dialog)
                m_dialog->deleteLater();
            m_dialog = nullptr;
        });
    }
    m_dialog->RefreshSetup();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void Preferences::showFromClockDigits()
{
    AppState::instance().PreferencesTab = PrefsDialog::WakeUpTab;
    MontrerSetup();
}

void Preferences::reshowIfOpen()
{
    if (m_dialog && AppState::instance().PreferencesOpen && !m_dialog->isVisible()) {
        m_dialog->show();
        m_dialog->raise();
    }
}

void Preferences::commitIfOpen()
{
    if (m_dialog && !m_dialog->unloadedAlready())
        m_dialog->WrapASetup();
}
