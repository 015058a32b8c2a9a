#pragma once

#include <QString>
#include <QStringList>

// The program launcher list of the preferences: paths (optionally followed by a command line)
// kept in "selprog.txt". Nothing starts them.
struct ProgramLauncherPanel {
    QString progPath;
    QStringList ProgList;
    int selected = -1; // -1 none

    // The file chooser's answer: a path, or "cancel".
    void SelProgr_Click(const QString& chosen);
    void AddProg_Click(); // adds the chosen path to the list
    void RemProg_Click(); // removes the selected one

    static inline const QString kWarning
        = QStringLiteral("WARNING: The program launcher is experimental and is NOT part of the core of "
                         "Solvane yet. Use at your own risk. Results not garanteed.");
    // Programs on this system have no file-name ending of their own.
    static inline const QString kFilter = QStringLiteral("Executables (*)");
};
