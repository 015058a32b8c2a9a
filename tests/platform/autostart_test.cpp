/*
 * The desktop entry that starts a program at login is checked on two levels. execLine and
 * parseExecLine are compared as plain text in both directions, while writeEntry, readEntry and
 * removeEntry work on a real file below XDG_CONFIG_HOME. The file tests create their
 * TempProgramFolder first and read the environment only after that. Failure shows as an empty
 * path, an empty optional or false.
 */
#include "platform/autostart.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// gtest finds PrintTo through the namespace of its argument, so this has to stand beside QString
// in the global namespace; inside the unnamed one below it would not be found.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with non-empty text only.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Autostart, ExecLineQuotesOnlyWhatNeedsItAndReadsBackExactly)
{
    struct Case {
        QStringList command;
        QString exec;
    };
    // Two layers of escaping add up here. Inside quotes, a backslash goes before $, `, " and \,
    // and then the entry file's own string rule doubles every backslash. A dollar sign thus has
    // two backslashes before it in the file, and a single backslash becomes four, written as eight
    // in the C++ literal. A line break passes through the second layer only and becomes \n.
    // Percent signs are doubled but do not call for quotes.
    const Case cases[] = {
        { { QStringLiteral("/usr/bin/solvane"), QStringLiteral("-startup") },
            QStringLiteral("/usr/bin/solvane -startup") },
        { { QStringLiteral("/home/a b/solvane"), QStringLiteral("-startup") },
            QStringLiteral("\"/home/a b/solvane\" -startup") },
        { { QStringLiteral("/opt/$HOME/`id`/x"), QStringLiteral("-startup") },
            QStringLiteral("\"/opt/\\\\$HOME/\\\\`id\\\\`/x\" -startup") },
        { { QStringLiteral("/opt/say \"hi\"/x") }, QStringLiteral("\"/opt/say \\\\\"hi\\\\\"/x\"") },
        { { QStringLiteral("/opt/back\\slash/x") }, QStringLiteral("\"/opt/back\\\\\\\\slash/x\"") },
        { { QStringLiteral("/opt/100%u/x"), QStringLiteral("%f") }, QStringLiteral("/opt/100%%u/x %%f") },
        { { QStringLiteral("/opt/a;rm -rf ~/x") }, QStringLiteral("\"/opt/a;rm -rf ~/x\"") },
        { { QStringLiteral("/opt/new\nline/x") }, QStringLiteral("\"/opt/new\\nline/x\"") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(Autostart::execLine(c.command), c.exec);
        const std::optional<QStringList> back = Autostart::parseExecLine(c.exec);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.command);
    }
    EXPECT_FALSE(Autostart::parseExecLine(QStringLiteral("\"/opt/unclosed -startup")).has_value());
}

TEST(Autostart, EntryIsWrittenReadAndRemovedUnderTheConfigFolder)
{
    TempProgramFolder folder;
    const QString path = Autostart::entryPath(QStringLiteral("solvane"));
    EXPECT_EQ(path, qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/solvane.desktop"));
    EXPECT_FALSE(Autostart::readEntry(QStringLiteral("solvane")).has_value());

    const QStringList command { QStringLiteral("/home/a b/solvane"), QStringLiteral("-startup") };
    ASSERT_TRUE(Autostart::writeEntry(QStringLiteral("solvane"), QStringLiteral("Solvane"), command));
    EXPECT_EQ(readAll(path),
        QByteArray("[Desktop Entry]\nType=Application\nName=Solvane\n"
                   "Exec=\"/home/a b/solvane\" -startup\nTerminal=false\n"
                   "X-GNOME-Autostart-enabled=true\n"));
    EXPECT_EQ(Autostart::readEntry(QStringLiteral("solvane")), command);

    EXPECT_TRUE(Autostart::removeEntry(QStringLiteral("solvane")));
    EXPECT_FALSE(QFile::exists(path));
    // Removing an entry that is already gone counts as success, so callers need not look for it
    // first.
    EXPECT_TRUE(Autostart::removeEntry(QStringLiteral("solvane")));
}

TEST(Autostart, NamesThatAreNotPlainFileNamesAreRefused)
{
    TempProgramFolder folder;
    for (const QString& name :
        { QStringLiteral("../escape"), QStringLiteral("a/b"), QString(), QStringLiteral(".hidden") }) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(Autostart::entryPath(name).isEmpty());
        EXPECT_FALSE(Autostart::writeEntry(name, name, { QStringLiteral("/bin/true") }));
    }
}

TEST(Autostart, UnwritableFolderIsReported)
{
    TempProgramFolder folder;
    // A file where the folder should be: nothing can be created below it, whatever the rights.
    QFile blocker(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart"));
    // This has to be an ASSERT: without the blocking file the write below could succeed, and the
    // test would prove nothing.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    EXPECT_FALSE(Autostart::writeEntry(
        QStringLiteral("solvane"), QStringLiteral("Solvane"), { QStringLiteral("/bin/true") }, &error));
    EXPECT_FALSE(error.isEmpty());
}

}
