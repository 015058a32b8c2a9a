#pragma once

#include <QString>
#include <QStringList>

// The per-user folder that holds every settings, list and data file:
// $XDG_DATA_HOME/solvane (normally ~/.local/share/solvane).
namespace ProgramFolder {

// The folder itself ($XDG_DATA_HOME, or ~/.local/share when that is unset or relative, + "/solvane").
QString path();
// The program folder, "/" and the file name. Names come from the program, never from outside.
QString file(const QString& name);
// The folder of the files supplied with the program (data/ of the source tree or the
// installed share/solvane); SOLVANE_DATA_DIR in the environment overrides it.
QString suppliedDataPath();
// Creates the program folder and copies in every supplied file that is missing there.
// User files are never overwritten. Returns the names it copied.
QStringList installSuppliedFiles(QString* error = nullptr);

}
