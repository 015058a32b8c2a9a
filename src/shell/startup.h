#pragma once

// Builds the application, hands a second start over to the running instance, or starts the
// main window. Returns the process exit code.
int runSolvane(int argc, char** argv);
