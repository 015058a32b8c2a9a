#pragma once

#include <QString>

// The value of the field tagged v in a tagged line ("#<tag><value>"), escapes undone.
QString Contenu(const QString& v, const QString& ligne);
