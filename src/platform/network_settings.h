#pragma once

#include <QString>
#include <QStringList>

// The desktop's own settings of the network connections: the first of the known settings
// programs found on PATH, started detached with its argument list. False (with the reason) when
// none is installed or it could not be started.
namespace NetworkSettings {

struct Program {
    QString name;
    QStringList arguments;
};
// In the order tried: NetworkManager's connection editor, then the desktops' network panels.
const QList<Program>& knownPrograms();

// Starts the first of them found.
bool open(QString* error = nullptr);

}
