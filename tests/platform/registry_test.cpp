/*
 * Checks that the registry calls lead to three different places: ordinary values go to a store,
 * the run key's value is an autostart desktop entry, and ScreenSaverIsSecure is answered by
 * running gsettings. Tests that use stored values create a TempProgramFolder first. For the lock
 * setting FakeGsettings takes over PATH for as long as it lives, so both the waiting read and
 * readScreenLockLater() get an answer the test has chosen.
 */
#include "platform/registry.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// GoogleTest finds PrintTo by the argument's namespace, so this has to stand in the global one,
// where QString lives, and not in the unnamed one below.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

const QString kName = QStringLiteral("Solvane");

TEST(Registry, MissingKeysAndValuesReadEmpty)
{
    TempProgramFolder folder;
    EXPECT_FALSE(
        ReadRegValue(RegRoot::CurrentUser, QStringLiteral("Software\\Nobody\\Here"), QStringLiteral("x"))
            .isValid());
    EXPECT_FALSE(ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName).isValid());
    // Absence is told by an invalid QVariant in all three cases: an unknown key, the run key with
    // nothing written, and a name with no value under the desktop key.
    EXPECT_FALSE(
        ReadRegValue(RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("Wallpaper")).isValid());
}

TEST(Registry, StoreKeepsStringsUpToTheirFirstZeroWithoutRegardToCase)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("Software\\Solvane\\Options");
    // The data is "1", a zero character and "junk"; only "1" may come back.
    ASSERT_TRUE(WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Flag"),
        QStringLiteral("1") + QChar(0) + QStringLiteral("junk")));
    // Slash, backslash, equals sign and semicolon can have a meaning of their own in a settings
    // file, so name and data must both come through unchanged.
    ASSERT_TRUE(WriteRegString(
        RegRoot::CurrentUser, key, QStringLiteral("Path/With\\Seps"), QStringLiteral("a=b;c\\d")));
    EXPECT_EQ(
        ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, key.toUpper(), QStringLiteral("flag")).toString(),
        QStringLiteral("1"));
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Path/With\\Seps")).toString(),
        QStringLiteral("a=b;c\\d"));
    // For an ordinary key the two roots are separate: what was written for the user is not seen
    // under the machine.
    EXPECT_FALSE(ReadRegValue(RegRoot::LocalMachine, key, QStringLiteral("Flag")).isValid());

    EXPECT_TRUE(DeleteRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")));
    EXPECT_FALSE(ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")).isValid());
    EXPECT_TRUE(DeleteRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag"))); // the key is still there
    // The result of a deletion depends on the key, not the value: true for a value already gone,
    // false where the key never existed.
    EXPECT_FALSE(
        DeleteRegValue(RegRoot::CurrentUser, QStringLiteral("Software\\Absent"), QStringLiteral("Flag")));
}

TEST(Registry, RunValueIsTheAutostartEntry)
{
    TempProgramFolder folder;
    // The quotes, the space in the path and the argument must all survive being stored in the
    // desktop entry.
    const QString data = QStringLiteral("\"/home/me/my apps/solvane\" -startup");
    ASSERT_TRUE(WriteRegString(RegRoot::LocalMachine, Registry::kRunKey, kName, data));
    const QString entry
        = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/solvane.desktop");
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName).toString(), data);
    // The run key is the exception to separate roots: written under LocalMachine, it reads the
    // same under CurrentUser, here also with the key in lower case.
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, Registry::kRunKey.toLower(), kName).toString(), data);

    EXPECT_TRUE(DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_TRUE(DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName));
}

// A stand-in gsettings on PATH: a real process that answers as the desktop would.
class FakeGsettings {
public:
    FakeGsettings(const QByteArray& output, int exitCode)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.path() + QStringLiteral("/gsettings");
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            // The script finds its own folder by cutting the last part off $0, since PATH offers
            // no other program to do it. The output is used as printf's format, so the backslash
            // and n in the test cases become a line break there, and a percent sign would start a
            // conversion.
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\nprintf '" + output + "'\nexit "
                + QByteArray::number(exitCode) + "\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~FakeGsettings() { qputenv("PATH", m_oldPath); }
    QByteArray args() const
    {
        // Without a run of the script there is no such file, and the result is empty.
        QFile f(m_dir.path() + QStringLiteral("/args"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

TEST(Registry, ScreenSaverIsSecureIsTheDesktopLockSetting)
{
    TempProgramFolder folder;
    struct Case {
        QByteArray output;
        int exitCode;
        QVariant expected;
    };
    // A failing exit code and an unknown word both give an invalid value rather than "0", so
    // "cannot tell" stays distinct from "not locked".
    const Case cases[] = {
        { "true\\n", 0, QStringLiteral("1") },
        { "false\\n", 0, QStringLiteral("0") },
        { "No such schema\\n", 1, QVariant() },
        { "garbage\\n", 0, QVariant() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        FakeGsettings gsettings(c.output, c.exitCode);
        const QVariant value = ReadRegValue(
            RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("ScreenSaverIsSecure"));
        EXPECT_EQ(value, c.expected);
        EXPECT_EQ(gsettings.args(), QByteArray("get\norg.gnome.desktop.screensaver\nlock-enabled\n"));
    }
    {
        // With an empty folder as PATH gsettings cannot be started at all, which must read the
        // same as a failed run.
        QTemporaryDir empty;
        const QByteArray oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(empty.path()));
        EXPECT_FALSE(
            ReadRegValue(RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("ScreenSaverIsSecure"))
                .isValid());
        qputenv("PATH", oldPath);
    }
    // The lock setting can be read through this key but not changed.
    EXPECT_FALSE(WriteRegString(RegRoot::CurrentUser, Registry::kDesktopKey,
        QStringLiteral("ScreenSaverIsSecure"), QStringLiteral("0")));
}

// The start's check asks the same setting without waiting: the call returns at once and the
// answer comes from the event loop.
TEST(Registry, TheLockSettingCanBeAskedWithoutWaiting)
{
    struct Case {
        QByteArray output;
        int exitCode;
        QString expected;
    };
    const Case cases[] = {
        { "true\\n", 0, QStringLiteral("1") },
        { "false\\n", 0, QStringLiteral("0") },
        { "No such schema\\n", 1, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output.toStdString());
        FakeGsettings gsettings(c.output, c.exitCode);
        QObject context;
        bool answered = false;
        // Starts as a text that no case expects, so a value never delivered cannot pass for the
        // empty answer.
        QString secure = QStringLiteral("not asked");
        readScreenLockLater(&context, [&](const QString& value) {
            answered = true;
            secure = value;
        });
        // The event loop has not run since the call, so an answer by now could only have come from
        // inside it.
        EXPECT_FALSE(answered) << "answered before the call returned";
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
        EXPECT_EQ(secure, c.expected);
    }
    QTemporaryDir empty;
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    QObject context;
    bool answered = false;
    QString secure = QStringLiteral("not asked");
    readScreenLockLater(&context, [&](const QString& value) {
        answered = true;
        secure = value;
    });
    // PATH is restored before the answer arrives, so the search for the program must already have
    // happened within the call.
    qputenv("PATH", oldPath);
    // A program that cannot be started must also be reported later, never from within the call.
    EXPECT_FALSE(answered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000));
    EXPECT_EQ(secure, QString());
}

}
