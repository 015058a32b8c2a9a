#pragma once

// The environment the integration tests that start the built program themselves give it: the
// starter's, which names the private display, buses and sound server itself. A test that keeps
// a display of its own (to count the bells rung on it) names that display. New tests start the
// program with ProgramUnderTest.

#include "support/program_under_test.h"

#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment builtProgramEnvironment(const QString& display = {})
{
    QProcessEnvironment env = ProgramUnderTest::environment();
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}
