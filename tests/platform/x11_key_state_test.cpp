/*
 * Presses and releases keys on an X server through the xdotool program and checks that X11KeyState
 * reports the space bar as held, but not the a key. The first test takes its display from
 * SOLVANE_TEST_DISPLAY; the second builds the reader without a display on a platform other than
 * xcb and expects it to be unsupported.
 */
#include "platform/x11_key_state.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>

namespace {

// True only when the program ends within 10 seconds, without crashing and with code 0; a program
// that cannot be started also gives false.
bool xdotool(const QByteArray& display, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the child's environment changes, so the test process keeps its own DISPLAY.
    env.insert(QStringLiteral("DISPLAY"), QString::fromUtf8(display));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(X11KeyState, SeesTheSpaceBarOnTheXServer)
{
    const QByteArray display = qgetenv("SOLVANE_TEST_DISPLAY");
    ASSERT_FALSE(display.isEmpty())
        << "SOLVANE_TEST_DISPLAY is not set: run the tests through scripts/test.sh";
    X11KeyState keys(display);
    ASSERT_TRUE(keys.supported()) << "cannot open the X display " << display.constData();

    // The release comes first so that a key left down earlier cannot spoil the first check.
    ASSERT_TRUE(xdotool(display, { QStringLiteral("keyup"), QStringLiteral("space") }));
    EXPECT_FALSE(keys.spaceDown());
    ASSERT_TRUE(xdotool(display, { QStringLiteral("keydown"), QStringLiteral("space") }));
    EXPECT_TRUE(keys.spaceDown());
    ASSERT_TRUE(xdotool(display, { QStringLiteral("keyup"), QStringLiteral("space") }));
    EXPECT_FALSE(keys.spaceDown());
    // Another key is not the space bar.
    ASSERT_TRUE(xdotool(display, { QStringLiteral("keydown"), QStringLiteral("a") }));
    EXPECT_FALSE(keys.spaceDown());
    ASSERT_TRUE(xdotool(display, { QStringLiteral("keyup"), QStringLiteral("a") }));
}

TEST(X11KeyState, OffX11TheKeyIsNeverDown)
{
    // The test programs run on the offscreen platform, which stands in for any non-X11 desktop.
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    X11KeyState keys;
    EXPECT_FALSE(keys.supported());
    EXPECT_FALSE(keys.spaceDown());
}
