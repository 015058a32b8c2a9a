#include "core/settings_store.h"

#include <QFileInfo>

bool CreateUser()
{
    return true;
}

void SaveChanges() {}

void LoaderVar() {}

void AlertReset() {}

bool ReturnFalseTrue(const QVariant& var)
{
    return var.toString() == QStringLiteral("True") || var.toInt() == 1 || var.toInt() == -1;
}

bool CheckFile(const QString& f)
{
    return !f.isEmpty() && f.at(0) != QChar(0) && QFileInfo(f).isFile();
}
