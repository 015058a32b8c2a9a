#include "shell/main_window_actions.h"

#include "core/settings_store.h"
#include "shell/quit_sequence.h"
#include "shell/skin_buttons.h"
#include "shell/tray_icon.h"

#include <QPointer>

bool valueEquals(const QVariant& value, int n)
{
    if (!value.isValid() || value.isNull())
        return n == 0;
    if (value.typeId() == QMetaType::Bool)
        return (value.toBool() ? -1 : 0) == n;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return n == 0;
        if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
            return n == -1;
        if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
            return n == 0;
        bool ok = false;
        const double number = text.toDouble(&ok);
        return ok && number == n;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == n;
}

void wireShellControls(MainWindowActions& actions, SkinButtons* buttons, TrayIcon* tray, QuitSequence* quit)
{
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
