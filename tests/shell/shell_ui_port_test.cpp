/*
 * Calls the UiPort singleton the way lower code does and reads the effects back from the running
 * program's window, its open message boxes and AppState. AppState is shared by the whole process,
 * so the first test sets the fields it relies on before it calls the port. The last test also runs
 * the event loop, because the quit sequence finishes there.
 */
#include "core/app_state.h"
#include "core/ui_port.h"
#include "shell/main_window.h"
#include "shell/shell_ui_port.h"
#include "shell/wiring.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class PortTest : public ::testing::Test {
protected:
    void SetUp() override { AppState::instance().TestMode = true; }

    // Order matters: the folder is there before the program is built and outlives it, and sv
    // refers into program.
    TempProgramFolder folder;
    RunningProgram program;
    MainWindow& sv = program.window();
};

}

TEST_F(PortTest, LowerCodeReachesTheScrollerTheMessageBoxAndTheWakeUpLabels)
{
    UiPort::instance().addLabMess(QStringLiteral("Now playing: rain.mp3"), QStringLiteral("music"));
    EXPECT_EQ(sv.LabScroller->text(), QStringLiteral("Now playing: rain.mp3"));
    EXPECT_EQ(sv.scroller().currentLevel, QStringLiteral("music"));
    UiPort::instance().showMessage(QStringLiteral("Hello"));
    QStringList boxes;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
            boxes << box->text();
            box->close();
        }
    }
    EXPECT_EQ(boxes, QStringList { QStringLiteral("Hello") });

    AppState& s = AppState::instance();
    s.Heures = QStringLiteral("11");
    s.Minutes = QStringLiteral("05");
    s.wakeUpPMSign = true;
    s.record.AlarmOn = 0;
    UiPort::instance().wakeUpDisplayChanged();
    EXPECT_EQ(sv.Heures->text(), QStringLiteral("11"));
    EXPECT_EQ(sv.Minutes->text(), QStringLiteral("05"));
    // isHidden looks at the label's own state; isVisible would also need the window shown.
    EXPECT_FALSE(sv.SmallAMPMSign[1]->isHidden());
    EXPECT_TRUE(s.alarmOffBanner);
}

TEST_F(PortTest, WindowPositionIsKeptInTwips)
{
    UiPort::instance().moveWindowTwips(QPoint(1500, 3000));
    // 15 twips make a pixel: 1500 / 15 = 100 and 3000 / 15 = 200.
    EXPECT_EQ(sv.pos(), QPoint(100, 200));
    EXPECT_EQ(UiPort::instance().windowPositionTwips(), QPoint(1500, 3000));
}

TEST_F(PortTest, ShowMainWindowShowsItAndUnloadAllRunsTheQuitSequence)
{
    UiPort::instance().showMainWindow();
    EXPECT_TRUE(sv.isVisible());
    // Asked before the loop runs, the end still comes once it runs.
    UiPort::instance().unloadAllAndEnd();
    bool ranOn = false;
    // Keeps a missing end from hanging the test: after 5 seconds the loop would return 7, not 0.
    QTimer::singleShot(5000, [&] {
        ranOn = true;
        QApplication::exit(7);
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(ranOn);
    EXPECT_TRUE(program.alarmClock().quitSequence().underWay());
    EXPECT_FALSE(sv.isVisible());
}
