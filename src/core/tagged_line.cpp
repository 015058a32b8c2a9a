#include "core/tagged_line.h"

QString Contenu(const QString& v, const QString& ligne)
{
    (void)v;
    (void)ligne;
    return {};
}
