#pragma once

#include <QString>

// The start-at-login option of the preferences: OnStartup 0 no, 1 yes, 2 yes and to the tray.

// The command line the start-at-login entry runs: the program's path in double quotes, then
// " -startup" (the start looks for "startup" in its arguments).
QString startupCommandLine(const QString& programPath);
QString startupCommandLine(); // of the running program

// The click on option Index (0..2) of the preferences' ASStartup options. Acts only once the
// dialog has filled its controls (UserInit). Choosing a start from "no" writes the entry and
// sets OnStartup; choosing "no" from a start removes it. 1 <-> 2 changes nothing here: the
// commit of the preferences stores the choice. When the entry cannot be written or removed,
// the user is told; a refused write leaves OnStartup at 0.
void ASStartup_Click(int Index, bool UserInit);
