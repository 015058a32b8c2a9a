// The round window on a real X server: the test runs itself again on the test display with
// the xcb platform, shows the face over a white backdrop and reads the screen back.
#include "core/app_state.h"
#include "shell/main_window.h"
#include "shell/skin_layout.h"
#include "support/quiet_main_window_host.h"
#include "support/temp_program_folder.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

bool isChild()
{
    return qEnvironmentVariable("SOLVANE_ROUND_WINDOW_CHILD") == QLatin1String("1");
}

// Runs this one test again under xcb on the test display; true when it passed there.
void runOnTheTestDisplay(const char* testName)
{
    const QString display = qEnvironmentVariable("SOLVANE_TEST_DISPLAY");
    ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOLVANE_ROUND_WINDOW_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=RoundWindow.") + QLatin1String(testName) });
    ASSERT_TRUE(child.waitForFinished(60000)) << "the run on the test display did not end";
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

QColor screenPixel(QPoint global)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, global.x(), global.y(), 1, 1)
        .toImage()
        .pixelColor(0, 0);
}

}

TEST(RoundWindow, TheRegionIsACircleAndTheCornersShowWhatLiesBehind)
{
    if (!isChild()) {
        runOnTheTestDisplay("TheRegionIsACircleAndTheCornersShowWhatLiesBehind");
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    TempProgramFolder folder;
    AppState::instance().TestMode = true;

    QWidget backdrop(nullptr, Qt::Window | Qt::FramelessWindowHint);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(white);
    backdrop.setAutoFillBackground(true);
    // Bottom left of the screen, away from where centred windows of other tests appear.
    backdrop.setGeometry(0, 580, 420, 418);
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));

    QuietMainWindowHost host;
    MainWindow sv(host);
    CreateEllipseFromWindow(&sv);
    sv.RepositionControls();
    sv.move(10, 590);
    sv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sv));
    sv.raise();

    const QRegion expected(SkinLayout::ellipseBox(0), QRegion::Ellipse);
    ASSERT_NE(sv.windowHandle(), nullptr);
    const QRegion mask = sv.windowHandle()->mask();
    EXPECT_EQ(mask, expected);
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(188, 187)));

    const QPoint origin = sv.mapToGlobal(QPoint(0, 0));
    ASSERT_EQ(origin, QPoint(10, 590)) << "the window was placed elsewhere";
    // Let the server draw, then read the screen: corners are the backdrop, the middle is the face.
    QColor corner;
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(20);
        corner = screenPixel(origin + QPoint(2, 2));
        if (corner == QColor(Qt::white) && screenPixel(origin + QPoint(188, 300)) != QColor(Qt::white))
            break;
    }
    EXPECT_EQ(corner, QColor(Qt::white));
    for (QPoint p : { QPoint(390, 2), QPoint(2, 396), QPoint(390, 396), QPoint(30, 30) })
        EXPECT_EQ(screenPixel(origin + p), QColor(Qt::white)) << p.x() << "," << p.y();
    for (QPoint p :
        { QPoint(188, 187), QPoint(188, 300), QPoint(12, 187), QPoint(365, 187), QPoint(188, 10) })
        EXPECT_NE(screenPixel(origin + p), QColor(Qt::white)) << p.x() << "," << p.y();
}

namespace {

void xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // Let our own events run while the input goes to the server.
    while (!p.waitForFinished(10))
        QCoreApplication::processEvents();
    ASSERT_EQ(p.exitCode(), 0) << "xdotool " << args.join(QLatin1Char(' ')).toStdString();
}

void dragOnTheFace(QWidget& w, int button, QPoint by)
{
    const QPoint start = w.mapToGlobal(QPoint(187, 345)); // the bezel below the buttons
    const QString b = QString::number(button);
    xdotool({ QStringLiteral("mousemove"), QString::number(start.x()), QString::number(start.y()) });
    xdotool({ QStringLiteral("mousedown"), b });
    QTest::qWait(50);
    xdotool({ QStringLiteral("mousemove"), QString::number(start.x() + by.x()),
        QString::number(start.y() + by.y()) });
    QTest::qWait(50);
    xdotool({ QStringLiteral("mouseup"), b });
}

}

TEST(RoundWindow, ALeftPressOnTheFaceDragsTheWindowARightPressDoesNot)
{
    if (!isChild()) {
        runOnTheTestDisplay("ALeftPressOnTheFaceDragsTheWindowARightPressDoesNot");
        return;
    }
    TempProgramFolder folder;
    AppState::instance().TestMode = true;
    QuietMainWindowHost host;
    MainWindow sv(host);
    CreateEllipseFromWindow(&sv);
    // Top right of the screen, away from where centred windows of other tests appear.
    sv.move(850, 100);
    sv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sv));
    ASSERT_EQ(sv.pos(), QPoint(850, 100));

    dragOnTheFace(sv, 3, QPoint(-60, 40));
    QTest::qWait(100);
    EXPECT_EQ(sv.pos(), QPoint(850, 100));

    dragOnTheFace(sv, 1, QPoint(-60, 40));
    EXPECT_TRUE(QTest::qWaitFor([&] { return sv.pos() == QPoint(790, 140); }, 5000))
        << sv.pos().x() << "," << sv.pos().y();
}
