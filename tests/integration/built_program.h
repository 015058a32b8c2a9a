#pragma once

// The environment the integration tests start the built program in: the test display, the
// program folder of the test's own XDG_DATA_HOME, and the scroller's lines logged on stderr.

#include <QProcessEnvironment>
#include <QString>

inline QProcessEnvironment builtProgramEnvironment(const QString& display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("solvane.scroller.info=true"));
    env.remove(QStringLiteral("SOLVANE_DATA_DIR"));
    return env;
}
