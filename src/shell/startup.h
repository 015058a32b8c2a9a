#pragma once

// The program's entry: decides test mode, hands a second start over to the running program,
// or loads the main window and runs until it quits. Returns the process exit code.
int runSolvane(int argc, char** argv);
