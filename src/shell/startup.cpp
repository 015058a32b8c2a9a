#include "shell/startup.h"

#include <QApplication>
#include <QLabel>

int runSolvane(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Solvane"));
    QLabel label(QStringLiteral("Solvane"));
    label.show();
    return app.exec();
}
