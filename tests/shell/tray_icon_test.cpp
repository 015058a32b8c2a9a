/*
 * Tests the tray icon on two kinds of desktop. The fixture's cases need one without a tray, where
 * going to the tray means minimizing, and they compare the ordered list of calls that the tray
 * makes on its actions. The real tray behaviour needs an X display with a tray host, so one test
 * starts this same executable again on such a display and judges it by its exit and output. The
 * test run there is disabled by name, which keeps it out of ordinary runs.
 */
#include "shell/tray_icon.h"

#include "core/app_state.h"
#include "support/quiet_main_window_actions.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QWidget>

namespace {

// Main window actions that record what the tray asked of them.
class RecordingActions final : public QuietMainWindowActions {
public:
    // Keeps a reference, so the list must outlive this object.
    explicit RecordingActions(QStringList& calls)
        : m_calls(calls)
    {
    }
    void StopperAlarme() override
    {
        m_calls << QStringLiteral("StopperAlarme");
        // Clears the state as well as recording the call, so code that reads AlarmState afterwards
        // sees a stopped alarm.
        AppState::instance().AlarmState = 0;
    }
    void SaveChanges() override { m_calls << QStringLiteral("SaveChanges"); }
    void QuitDefinitively() override { m_calls << QStringLiteral("QuitDefinitively"); }
    void Close_Click() override { m_calls << QStringLiteral("Close_Click"); }
    void RemoveButs() override { m_calls << QStringLiteral("RemoveButs"); }

private:
    QStringList& m_calls;
};

// A main window and a tray icon whose actions record what they were asked.
class TrayIconFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(392, 398);
        window.show();
        // A fatal failure here makes GoogleTest skip the test body, so no case runs against a
        // window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TempProgramFolder folder;
    RecordingUiPort ui;
    // The order of these members matters: actions refers to calls, and tray is given both window
    // and actions. Members are destroyed in reverse, so tray goes first.
    QStringList calls;
    RecordingActions actions { calls };
    QWidget window;
    TrayIcon tray { &window, actions };
};

TEST_F(TrayIconFixture, WithoutATrayTheWindowIsMinimizedNotHidden)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "this case needs a desktop without a tray";
    tray.CreateIcon();
    // Qt still counts a minimized window as visible, so this line rules out hiding and the next
    // one proves the minimizing.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isMinimized());
    EXPECT_FALSE(tray.iconShown());
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
}

TEST_F(TrayIconFixture, CloseButtonGoesToTheTrayUnlessXfermeIsSet)
{
    struct Case {
        // A QVariant, because the setting may be unset, a number, a bool or text. Just 1, -1,
        // true, "1" and "True" mean quit here; 2 goes to the tray, so a plain non-zero test would
        // be wrong.
        QVariant xferme;
        int alarmState;
        QStringList expected;
        bool toTray;
    };
    // The lists are compared in order, so saving has to come before quitting. A ringing alarm adds
    // no StopperAlarme on this path.
    const QStringList quit { QStringLiteral("SaveChanges"), QStringLiteral("QuitDefinitively") };
    const Case cases[] = {
        { 0, 1, { QStringLiteral("StopperAlarme") }, true },
        { 0, 0, {}, true },
        { 0, 2, {}, true }, // snoozed is not ringing
        { QVariant(), 1, { QStringLiteral("StopperAlarme") }, true },
        { false, 0, {}, true },
        { QStringLiteral("False"), 0, {}, true },
        { 2, 0, {}, true },
        { 1, 1, quit, false },
        { 1, 0, quit, false },
        { -1, 1, quit, false },
        { true, 0, quit, false },
        { QStringLiteral("1"), 0, quit, false },
        { QStringLiteral("True"), 0, quit, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xferme.toString().toStdString() + " state " + std::to_string(c.alarmState));
        // Undoes the minimizing of the case before; otherwise a quit case would find the window
        // still minimized and fail.
        window.showNormal();
        calls.clear();
        AppState::instance().settings.Xferme = c.xferme;
        AppState::instance().AlarmState = c.alarmState;
        tray.FaireFermer();
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(window.isMinimized(), c.toTray); // no tray here: to the tray means minimized
    }
}

TEST_F(TrayIconFixture, ActivationsAndMenu)
{
    ASSERT_EQ(tray.menu()->actions().size(), 2);
    EXPECT_EQ(tray.menu()->actions()[0]->text(), QStringLiteral("Display"));
    EXPECT_EQ(tray.menu()->actions()[1]->text(), QStringLiteral("Close"));
    EXPECT_EQ(TrayIcon::tipText(), QStringLiteral("Solvane - to reactivate, double-click here"));

    window.hide();
    tray.activated(QSystemTrayIcon::Trigger); // a single click does nothing
    EXPECT_FALSE(window.isVisible());
    tray.activated(QSystemTrayIcon::Context); // the menu, and the window stays hidden
    EXPECT_FALSE(window.isVisible());
    tray.activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    // Three activations give three RemoveButs in total and no other call.
    EXPECT_EQ(calls, QStringList(3, QStringLiteral("RemoveButs")));

    calls.clear();
    tray.closeAction()->trigger();
    // The menu's Close hands over to Close_Click alone; saving and quitting are not called from
    // the tray directly.
    EXPECT_EQ(calls, QStringList { QStringLiteral("Close_Click") });

    window.hide();
    tray.displayAction()->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.iconShown());
}

TEST(TrayIconPicture, ClockIconHasTheTraySizes)
{
    const QIcon icon = TrayIcon::clockIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : { 16, 22, 32 }) {
        const QImage image = icon.pixmap(size, size).toImage();
        // QIcon may return a smaller pixmap than asked for but does not enlarge one, so equal
        // sizes show that the icon really provides each size.
        EXPECT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // round: corners clear
        EXPECT_GT(image.pixelColor(size / 2, size / 2).alpha(), 0); // face in the middle
    }
}

// Runs this test program again on the test display, where trayer hosts the tray.
TEST(TrayIconOnTrayHost, HidesToTrayAndComesBack)
{
    const QByteArray display = qgetenv("SOLVANE_TEST_DISPLAY");
    ASSERT_FALSE(display.isEmpty()) << "SOLVANE_TEST_DISPLAY is not set: run through scripts/test.sh, "
                                       "which starts Xvfb with a tray host";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child would otherwise inherit the platform of this run. It has to be an X client on the
    // display with the tray host, and the xwininfo it starts inherits the same DISPLAY.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_also_run_disabled_tests"),
            QStringLiteral("--gtest_filter=TrayHostChild.*") });
    // The child's own waits add up to at most 20 + 5 + 20 + 20 + 10 + 10 = 85 s, plus a slow
    // xwininfo call, so it can report its own failure before this limit.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 is not enough: a filter that matches no test also ends with 0. This line
    // proves that the one test ran.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Finds the icon's widget by the class name Qt uses internally on X11, as no public type exists
// for it. A hidden widget counts as no icon, and null means none was found.
QWidget* trayIconWidget()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qstrcmp(w->metaObject()->className(), "QSystemTrayIconSys") == 0 && w->isVisible())
            return w;
    }
    return nullptr;
}

// The X window id's parent chain, from xwininfo: the tray host takes the icon in.
bool embeddedInTrayHost(WId id)
{
    QProcess info;
    info.start(
        QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(id), QStringLiteral("-tree") });
    // A missing or slow xwininfo reads as not embedded, so the caller's wait tries again and
    // finally fails.
    if (!info.waitForFinished(10000))
        return false;
    const QString out = QString::fromLocal8Bit(info.readAll());
    // "Parent window id: 0x... " names the root only when nobody embedded it.
    const qsizetype at = out.indexOf(QStringLiteral("Parent window id:"));
    // The search starts at the parent's label because xwininfo prints the same root window words
    // on an earlier line. The 80 characters keep it near the parent entry, and a missing label
    // gives false.
    return at >= 0 && !out.mid(at, 80).contains(QStringLiteral("(the root window)"));
}

TEST(TrayHostChild, DISABLED_HidesToTrayAndComesBack)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // The tray host is a separate process that may take its place after this test has started,
    // hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000))
        << "no tray host on the test display";
    TempProgramFolder folder;
    int removeButs = 0;
    struct CountingActions final : QuietMainWindowActions {
        int& removeButs;
        explicit CountingActions(int& n)
            : removeButs(n)
        {
        }
        void RemoveButs() override { ++removeButs; }
    } actions(removeButs);
    QWidget window;
    window.resize(392, 398);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TrayIcon tray(&window, actions);

    tray.CreateIcon();
    // With a tray the window is really hidden, unlike the minimizing in the case without one.
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(tray.iconShown());
    EXPECT_EQ(tray.trayIcon()->toolTip(), TrayIcon::tipText());
    QWidget* icon = nullptr;
    // Asserted, because the next line uses the pointer. Embedding is waited for separately, since
    // the host takes the icon in some time after it is created.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (icon = trayIconWidget()) != nullptr; }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return embeddedInTrayHost(icon->winId()); }, 20000));

    // A double-click on the icon brings the window back and leaves the icon.
    QTest::mouseDClick(icon, Qt::LeftButton, {}, icon->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
    EXPECT_TRUE(tray.iconShown());
    // At least one, not exactly one: a double-click also delivers a first click, which can count
    // as an activation of its own.
    EXPECT_GE(removeButs, 1);

    // Hiding again keeps the one icon.
    tray.CreateIcon();
    EXPECT_FALSE(window.isVisible());
    // Comparing the pointer shows that the same widget is kept, not replaced by a new one.
    EXPECT_EQ(trayIconWidget(), icon);

    // "Display" shows the window and removes the icon.
    tray.displayAction()->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.iconShown());
    // The flag changes at once, while the widget is given time to disappear.
    EXPECT_TRUE(QTest::qWaitFor([] { return trayIconWidget() == nullptr; }, 10000));
}

} // namespace
