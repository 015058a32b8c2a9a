#pragma once

// The environment the integration tests that start the built program themselves give it: the
// starter's, which names the private display, buses and sound server itself (the display
// argument is left over from before). New tests start the program with ProgramUnderTest.

#include "support/program_under_test.h"

#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment builtProgramEnvironment(const QString&)
{
    return ProgramUnderTest::environment();
}
