/*
 * Fills the shell's own members of the shared actions table with calls to the buttons, the tray
 * icon and the quit sequence. Each of these calls holds its controller through a QPointer, so one
 * made after the controller was deleted does nothing instead of reaching a dead object.
 */
#include "shell/main_window_actions.h"

#include "core/settings_store.h"
#include "shell/quit_sequence.h"
#include "shell/skin_buttons.h"
#include "shell/tray_icon.h"

#include <QPointer>

void wireShellControls(MainWindowActions& actions, SkinButtons* buttons, TrayIcon* tray, QuitSequence* quit)
{
    // Fills the member only when it is empty, so a SaveChanges wired earlier stays. The leading ::
    // picks the free function.
    if (!actions.SaveChanges)
        actions.SaveChanges = [] { ::SaveChanges(); };
    if (buttons) {
        const QPointer<SkinButtons> b(buttons);
        actions.RemoveButs = [b] {
            if (b)
                b->RemoveButs();
        };
    }
    if (tray) {
        const QPointer<TrayIcon> t(tray);
        actions.CreateIcon = [t] {
            if (t)
                t->CreateIcon();
        };
        actions.FaireFermer = [t] {
            if (t)
                t->FaireFermer();
        };
        actions.removeTrayIcon = [t] {
            if (t)
                t->removeIcon();
        };
    }
    if (quit) {
        const QPointer<QuitSequence> q(quit);
        actions.QuitDefinitively = [q] {
            if (q)
                q->QuitDefinitively();
        };
        actions.Close_Click = [q] {
            if (q)
                q->Close_Click();
        };
    }
}
