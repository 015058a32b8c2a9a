#include "core/error_report.h"

#include "core/ui_port.h"

void ErrMess(int errn, const QString& proc)
{
    UiPort::instance().showMessage(QStringLiteral("Solvane has generated an unusual error: %1 in %2").arg(errn).arg(proc));
    UiPort::instance().unloadAllAndEnd();
}
