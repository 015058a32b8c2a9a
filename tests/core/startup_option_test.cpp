/*
 * Plays clicks into ASStartup_Click and checks the three places where a choice shows: the
 * autostart entry on disk, settings.OnStartup in the shared AppState, and the messages caught by
 * the RecordingUiPort. The entry is looked at both as raw bytes, to prove that it was left alone,
 * and as a command read back through Autostart::readEntry. Further tests run the written
 * arguments, read the command line back through QProcess, and block the write or the delete on
 * disk to see what the user is told.
 */
#include "core/app_state.h"
#include "core/startup_option.h"
#include "platform/autostart.h"
#include "platform/registry.h"
#include "support/recording_ui_port.h"
#include "support/support_address.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

// Stays outside the unnamed namespace: GoogleTest finds it by argument-dependent lookup, which
// searches the namespace of QString. Inside, a failed comparison would no longer print the text
// this way.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Reads the variable on every call, so the path follows its value at that moment.
QString entryPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/solvane.desktop");
}

// A missing file and an empty one both give an empty array. That is enough for the Unchanged rows,
// since each of them starts with an entry written.
QByteArray entryBytes()
{
    QFile f(entryPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compared whole, address included, so the refusal tests create a SupportAddressSet before they
// click.
const QString kChangeFailed = QStringLiteral(
    "We were unable to make the change you requested. Please contact help@example.org for support and "
    "describe what change you were trying to make.");

TEST(StartupOption, ClicksWriteDeleteOrLeaveTheEntry)
{
    enum class Entry { Absent, Present, Unchanged };
    struct Case {
        const char* what;
        int onStartup;
        bool entryBefore;
        int index;
        bool userInit;
        Entry entryAfter;
        int onStartupAfter;
    };
    // Index 0 is off, 1 is run and 2 is run minimized. Moving between 1 and 2 keeps the old value
    // as well as the entry: from 1, a click on 2 still leaves 1.
    const Case cases[] = {
        { "run from off writes", 0, false, 1, true, Entry::Present, 1 },
        { "run minimized from off writes", 0, false, 2, true, Entry::Present, 2 },
        { "minimized after run leaves it", 1, true, 2, true, Entry::Unchanged, 1 },
        { "run again leaves it", 2, true, 1, true, Entry::Unchanged, 2 },
        { "off from run deletes", 1, true, 0, true, Entry::Absent, 0 },
        { "off from minimized deletes", 2, true, 0, true, Entry::Absent, 0 },
        { "off when already off does nothing", 0, false, 0, true, Entry::Absent, 0 },
        { "clicks while filling change nothing", 0, false, 1, false, Entry::Absent, 0 },
        { "clicks while filling keep the entry", 1, true, 0, false, Entry::Unchanged, 1 },
        { "an unknown index does nothing", 0, false, 3, true, Entry::Absent, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder;
        RecordingUiPort ui;
        // The state outlives each row, so without this a row would start from the value the
        // previous one left.
        AppState::instance().settings.OnStartup = c.onStartup;
        if (c.entryBefore) {
            // The path differs from this program's own, so a needless rewrite of the entry would
            // change its bytes and fail the Unchanged check.
            ASSERT_TRUE(Autostart::writeEntry(QStringLiteral("solvane"), QStringLiteral("Solvane"),
                { QStringLiteral("/earlier/solvane"), QStringLiteral("-startup") }));
        }
        const QByteArray before = entryBytes();

        ASStartup_Click(c.index, c.userInit);

        switch (c.entryAfter) {
        case Entry::Absent:
            EXPECT_FALSE(QFile::exists(entryPath()));
            break;
        case Entry::Present: {
            const std::optional<QStringList> command = Autostart::readEntry(QStringLiteral("solvane"));
            ASSERT_TRUE(command.has_value());
            EXPECT_EQ(*command,
                QStringList({ QCoreApplication::applicationFilePath(), QStringLiteral("-startup") }));
            break;
        }
        case Entry::Unchanged:
            EXPECT_EQ(entryBytes(), before);
            break;
        }
        EXPECT_EQ(AppState::instance().settings.OnStartup.toInt(), c.onStartupAfter);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST(StartupOption, TheWrittenEntryStartsTheProgramWithStartup)
{
    TempProgramFolder folder;
    ASStartup_Click(1, true);
    const std::optional<QStringList> command = Autostart::readEntry(QStringLiteral("solvane"));
    ASSERT_TRUE(command.has_value());
    ASSERT_EQ(command->size(), 2);
    // Run what the session would run, with a stand-in program that prints its arguments.
    QProcess process;
    // Dropping the first element matters: it is this test program's own path, and running it would
    // start the tests again.
    process.start(QStringLiteral("/bin/echo"), command->mid(1));
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(QStringLiteral("startup")));
    EXPECT_EQ(ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, QStringLiteral("Solvane")).toString(),
        startupCommandLine());
}

TEST(StartupOption, CommandLineQuotesThePathAndReadsBack)
{
    // splitCommand reads three double quotes in a row as one literal quote, so the third path
    // comes back whole only if its inner quotes are written that way.
    for (const QString& path : { QStringLiteral("/usr/bin/solvane"), QStringLiteral("/home/a b/solvane"),
             QStringLiteral("/home/say \"x\"/solvane") }) {
        SCOPED_TRACE(path.toStdString());
        const QString line = startupCommandLine(path);
        EXPECT_TRUE(line.startsWith(QLatin1Char('"')));
        EXPECT_TRUE(line.endsWith(QStringLiteral("\" -startup")));
        EXPECT_EQ(QProcess::splitCommand(line), QStringList({ path, QStringLiteral("-startup") }));
    }
    EXPECT_EQ(startupCommandLine(QStringLiteral("/usr/bin/solvane")),
        QStringLiteral("\"/usr/bin/solvane\" -startup"));
}

TEST(StartupOption, RefusedWriteIsToldAndTheOptionStaysOff)
{
    const SupportAddressSet address;
    TempProgramFolder folder;
    RecordingUiPort ui;
    // Nothing can be created beneath a plain file, so the write fails even for root, whom a
    // read-only mode would not stop.
    QFile blocker(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder belongs
    blocker.close();

    ASStartup_Click(1, true);
    EXPECT_EQ(ui.messages, QStringList({ kChangeFailed }));
    EXPECT_EQ(AppState::instance().settings.OnStartup.toInt(), 0);
}

TEST(StartupOption, RefusedDeleteIsToldAndTheOptionGoesOff)
{
    const SupportAddressSet address;
    TempProgramFolder folder;
    RecordingUiPort ui;
    // A non-empty folder under the entry's name cannot be removed as a file.
    ASSERT_TRUE(QDir().mkpath(entryPath() + QStringLiteral("/inside")));
    // Starting from 1 makes the click a real change to off.
    AppState::instance().settings.OnStartup = 1;

    ASStartup_Click(0, true);
    EXPECT_EQ(ui.messages, QStringList({ kChangeFailed }));
    // The option goes to 0 although the folder still stands at the entry's path.
    EXPECT_EQ(AppState::instance().settings.OnStartup.toInt(), 0);
}

}
