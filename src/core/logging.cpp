#include "core/logging.h"

#include "core/program_folder.h"

#include <QFileInfo>

void SaveLog(const QString&) {}

void TSlog(const QString&) {}

QString OpenLocalCheck(const QString& fn)
{
    const QString path = ProgramFolder::path() + QLatin1Char('/') + fn;
    return QFileInfo(path).isFile() ? path : QString();
}
