/*
 * A ProgramLauncherPanel is driven through its handlers with no dialog open: the tests set its
 * public fields, call a handler and compare progPath and ProgList, then pass the list through
 * ListFiles and back.
 */
#include "core/list_files.h"
#include "news/program_launcher.h"
#include "news_fakes.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

TEST(ProgramLauncher, PanelHandlers)
{
    ProgramLauncherPanel panel;
    panel.progPath = QStringLiteral("/usr/bin/radio --station 3");
    // The word "cancel" stands for a dismissed choice, not a path, so progPath must keep its
    // value.
    panel.SelProgr_Click(QStringLiteral("cancel"));
    EXPECT_EQ(panel.progPath, QStringLiteral("/usr/bin/radio --station 3"));
    panel.AddProg_Click();
    panel.AddProg_Click();
    EXPECT_EQ(panel.ProgList,
        (QStringList {
            QStringLiteral("/usr/bin/radio --station 3"), QStringLiteral("/usr/bin/radio --station 3") }));
    panel.RemProg_Click(); // nothing selected
    EXPECT_EQ(panel.ProgList.size(), 2);
    panel.SelProgr_Click(QStringLiteral("/opt/My Tools/clock"));
    EXPECT_EQ(panel.progPath, QStringLiteral("/opt/My Tools/clock"));
    panel.selected = 1;
    panel.RemProg_Click();
    EXPECT_EQ(panel.ProgList.size(), 1);
    EXPECT_EQ(ProgramLauncherPanel::kFilter, QStringLiteral("Executables (*)"));
}

TEST(ProgramLauncher, TheListSurvivesASaveWithoutItsEmptyEntries)
{
    TempProgramFolder folder;
    ProgramLauncherPanel panel;
    panel.progPath = QStringLiteral("/usr/bin/one");
    panel.AddProg_Click();
    panel.progPath.clear();
    panel.AddProg_Click();
    panel.progPath = QStringLiteral("/usr/bin/one");
    panel.AddProg_Click();
    panel.progPath = QStringLiteral("/opt/My Tools/two --now");
    panel.AddProg_Click();
    const QString file = folder.file(QStringLiteral("selprog.txt"));
    ListFiles::writeEntryList(file, panel.ProgList);
    // The path added twice comes back once. The panel itself keeps duplicates, as the test above
    // shows, so the second copy is lost on the way through the file.
    EXPECT_EQ(ListFiles::readEntryList(file),
        (QStringList { QStringLiteral("/usr/bin/one"), QStringLiteral("/opt/My Tools/two --now") }));
}
