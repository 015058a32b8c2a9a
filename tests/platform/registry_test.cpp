/*
 * Checks the registry functions that stand on a value store, on the desktop's autostart entry and
 * on its screen-lock setting. The store and autostart tests write, read back and delete within a
 * TempProgramFolder. The screen-lock tests build a small desktop from a private bus, a fake
 * settings tool and an environment variable, ask for the state through the event loop, and then
 * read it as a registry value. PATH and the desktop's name belong to the whole process, so each
 * change to them is undone afterwards.
 */
#include "platform/registry.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// GoogleTest finds this through argument-dependent lookup, so it has to stand in QString's
// namespace, the global one, and not in the unnamed one below. It makes a failed comparison show
// readable text.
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
    // The desktop key answers for the screen lock, but a value name it does not know still reads
    // as invalid.
    EXPECT_FALSE(
        ReadRegValue(RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("Wallpaper")).isValid());
}

TEST(Registry, StoreKeepsStringsUpToTheirFirstZeroWithoutRegardToCase)
{
    TempProgramFolder folder;
    const QString key = QStringLiteral("Software\\Solvane\\Options");
    // The text written is "1", a zero character and "junk"; reading gives "1", as for a
    // zero-terminated string.
    ASSERT_TRUE(WriteRegString(RegRoot::CurrentUser, key, QStringLiteral("Flag"),
        QStringLiteral("1") + QChar(0) + QStringLiteral("junk")));
    // Slashes, a backslash, "=" and ";" could be taken for separators in a name or in stored text;
    // they must come back unchanged.
    ASSERT_TRUE(WriteRegString(
        RegRoot::CurrentUser, key, QStringLiteral("Path/With\\Seps"), QStringLiteral("a=b;c\\d")));
    EXPECT_EQ(
        ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")).toString(), QStringLiteral("1"));
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, key.toUpper(), QStringLiteral("flag")).toString(),
        QStringLiteral("1"));
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Path/With\\Seps")).toString(),
        QStringLiteral("a=b;c\\d"));
    // The two roots are kept apart for ordinary keys. The Run key is different: there a value
    // written under one root is read under the other.
    EXPECT_FALSE(ReadRegValue(RegRoot::LocalMachine, key, QStringLiteral("Flag")).isValid());

    EXPECT_TRUE(DeleteRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")));
    EXPECT_FALSE(ReadRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag")).isValid());
    EXPECT_TRUE(DeleteRegValue(RegRoot::CurrentUser, key, QStringLiteral("Flag"))); // the key is still there
    // Deleting fails when the key itself is missing; a missing value under an existing key, as
    // just above, still counts as deleted.
    EXPECT_FALSE(
        DeleteRegValue(RegRoot::CurrentUser, QStringLiteral("Software\\Absent"), QStringLiteral("Flag")));
}

TEST(Registry, RunValueIsTheAutostartEntry)
{
    TempProgramFolder folder;
    // The quoted path has a space in it and an argument after it, so the entry must keep the
    // quoting for the text to read back the same.
    const QString data = QStringLiteral("\"/home/me/my apps/solvane\" -startup");
    ASSERT_TRUE(WriteRegString(RegRoot::LocalMachine, Registry::kRunKey, kName, data));
    const QString entry
        = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/solvane.desktop");
    ASSERT_TRUE(QFile::exists(entry));
    EXPECT_EQ(ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName).toString(), data);
    EXPECT_EQ(ReadRegValue(RegRoot::CurrentUser, Registry::kRunKey.toLower(), kName).toString(), data);

    EXPECT_TRUE(DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName));
    EXPECT_FALSE(QFile::exists(entry));
    // The entry is already gone, yet deleting it again succeeds.
    EXPECT_TRUE(DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kName));
}

// A stand-in for the desktop's settings tool on PATH (gsettings, kreadconfig5): a real process
// that answers as the desktop would.
class FakeSettingsTool {
public:
    // PATH is saved in the initialiser list, before the body replaces it, and the destructor puts
    // it back. Two of these must therefore end in the reverse order of their making.
    FakeSettingsTool(const QString& program, const QByteArray& output, int exitCode)
        : m_oldPath(qgetenv("PATH"))
    {
        const QString script = m_dir.path() + QLatin1Char('/') + program;
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            // The script writes its arguments, one to a line, into "args" in its own folder, then
            // prints the output and exits with the given code. The output is used as printf's
            // format, so a backslash and "n" in it become a line end, and a "%" or a single quote
            // would not come through as written.
            f.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"${0%/*}/args\"\nprintf '" + output + "'\nexit "
                + QByteArray::number(exitCode) + "\n");
            // Closed before it is run: the text must be on disk, and Linux will not execute a file
            // that is open for writing.
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // PATH is this folder alone, so a real settings tool on the machine cannot answer in place
        // of the fake one.
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~FakeSettingsTool() { qputenv("PATH", m_oldPath); }
    QByteArray args() const
    {
        QFile f(m_dir.path() + QStringLiteral("/args"));
        // Empty when the tool was never run, which is how the table below tells "not asked".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};

// A bus of the test's own that stands in for the session bus.
class PrivateBus {
public:
    PrivateBus()
    {
        // With --nofork the daemon stays the process that QProcess started, so terminate() reaches
        // it; --print-address=1 sends the address to standard output, where it is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus")) });
        // If either wait fails the address stays empty, and started() says so.
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        // The list may hold a role more than once, or one already dropped; disconnecting a name
        // that Qt no longer knows does nothing.
        for (const QString& name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
    }
    bool started() const { return !m_address.isEmpty(); }
    // A connection of its own; dropping it gives up the names it took.
    QDBusConnection connect(const QString& role)
    {
        const QString name = QStringLiteral("registry-test-") + role;
        m_names << name;
        // Qt returns the existing connection if the name is already in use, so a role keeps its
        // connection from call to call until drop().
        return QDBusConnection::connectToBus(m_address, name);
    }
    void drop(const QString& role)
    {
        // The bus frees the service names when the connection closes, which happens once no
        // QDBusConnection copy is left. A caller that wants them freed must keep none.
        QDBusConnection::disconnectFromBus(QStringLiteral("registry-test-") + role);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

class DesktopNamed {
public:
    // qgetenv gives an empty value both for an unset variable and for an empty one, so whether it
    // was set is kept separately and an unset variable is unset again.
    explicit DesktopNamed(const QByteArray& desktop)
        : m_old(qgetenv("XDG_CURRENT_DESKTOP"))
        , m_wasSet(qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP"))
    {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    ~DesktopNamed()
    {
        if (m_wasSet)
            qputenv("XDG_CURRENT_DESKTOP", m_old);
        else
            qunsetenv("XDG_CURRENT_DESKTOP");
    }

private:
    QByteArray m_old;
    bool m_wasSet;
};

// Asks the check as the start does and waits for its answer, which must not come before the
// call has returned.
QString askScreenLock(const QDBusConnection& bus)
{
    QObject context;
    bool answered = false;
    // No case expects this text, so a missing answer cannot pass for an empty one, which means
    // unknown.
    QString secure = QStringLiteral("not asked");
    readScreenLockLater(
        &context,
        [&](const QString& value) {
            answered = true;
            secure = value;
        },
        bus);
    EXPECT_FALSE(answered) << "answered before the call returned";
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 10000)) << "no answer";
    return secure;
}

// The start's check warns only where a screen locker of the running desktop will lock: its
// service is on the session bus and the desktop's own lock setting is on. It is asked without
// waiting, and the registry value reads the last answer.
TEST(Registry, TheScreenLockIsOnOnlyWhereTheRunningDesktopsLockerWillLock)
{
    TempProgramFolder folder;
    PrivateBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    // The arguments of "gsettings get org.gnome.desktop.screensaver lock-enabled", one to a line
    // as the fake tool records them.
    const QByteArray gnomeArgs("get\norg.gnome.desktop.screensaver\nlock-enabled\n");
    struct Case {
        const char* desktop; // XDG_CURRENT_DESKTOP
        const char* running; // the screen-saver service on the bus, if any
        const char* tool; // the settings tool the check runs
        QByteArray output;
        int exitCode;
        QString expected;
        QByteArray args; // what the tool was asked, when it was asked
    };
    // "1" means it will lock, "0" that it will not, and empty that it cannot be told. With GNOME
    // running but only MATE's service on the bus, the answer is "0" and the tool is not asked, so
    // its arguments stay empty. With GNOME's own service the tool is asked: "false" gives "0",
    // while exit code 1 or "garbage" gives empty. "ubuntu:GNOME" is a colon-separated list in
    // which GNOME is found.
    const Case cases[] = {
        // The schema's default answers "true" on any machine that has it installed.
        { "GNOME", nullptr, "gsettings", "true\\n", 0, QStringLiteral("0"), {} },
        { "GNOME", "org.gnome.ScreenSaver", "gsettings", "true\\n", 0, QStringLiteral("1"), gnomeArgs },
        { "GNOME", "org.gnome.ScreenSaver", "gsettings", "false\\n", 0, QStringLiteral("0"), gnomeArgs },
        { "ubuntu:GNOME", "org.gnome.ScreenSaver", "gsettings", "true\\n", 0, QStringLiteral("1"),
            gnomeArgs },
        { "GNOME", "org.gnome.ScreenSaver", "gsettings", "No such schema\\n", 1, QString(), gnomeArgs },
        { "GNOME", "org.gnome.ScreenSaver", "gsettings", "garbage\\n", 0, QString(), gnomeArgs },
        { "GNOME", "org.mate.ScreenSaver", "gsettings", "true\\n", 0, QStringLiteral("0"), {} },
        { "MATE", "org.mate.ScreenSaver", "gsettings", "true\\n", 0, QStringLiteral("1"),
            "get\norg.mate.screensaver\nlock-enabled\n" },
        { "X-Cinnamon", "org.cinnamon.ScreenSaver", "gsettings", "true\\n", 0, QStringLiteral("1"),
            "get\norg.cinnamon.desktop.screensaver\nlock-enabled\n" },
        { "KDE", "org.freedesktop.ScreenSaver", "kreadconfig5", "false\\n", 0, QStringLiteral("0"),
            "--file\nkscreenlockerrc\n--group\nDaemon\n--key\nAutolock\n--default\ntrue\n" },
        // A desktop whose locker this program does not know: nothing to tell.
        { "", "org.gnome.ScreenSaver", "gsettings", "true\\n", 0, QString(), {} },
        { "XFCE", "org.gnome.ScreenSaver", "gsettings", "true\\n", 0, QString(), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            std::string(c.desktop) + " " + (c.running ? c.running : "-") + " " + c.output.toStdString());
        // Desktop, service and tool must all be in place before the question is asked. The
        // desktop's name and PATH are restored at the end of each round.
        DesktopNamed desktop(c.desktop);
        if (c.running)
            ASSERT_TRUE(bus.connect(QStringLiteral("locker")).registerService(QLatin1String(c.running)));
        FakeSettingsTool tool(QLatin1String(c.tool), c.output, c.exitCode);
        EXPECT_EQ(askScreenLock(bus.connect(QStringLiteral("program"))), c.expected);
        EXPECT_EQ(tool.args(), c.args);
        // Read after the question, as the value repeats the last answer; an unknown state reads as
        // an invalid variant, not as an empty string.
        const QVariant value = ReadRegValue(
            RegRoot::CurrentUser, Registry::kDesktopKey, QStringLiteral("ScreenSaverIsSecure"));
        EXPECT_EQ(value, c.expected.isEmpty() ? QVariant() : QVariant(c.expected));
        // Left on the bus, GNOME's service would still be there for the case that expects only
        // MATE's.
        bus.drop(QStringLiteral("locker"));
    }
    // The state belongs to the desktop, so writing it is refused.
    EXPECT_FALSE(WriteRegString(RegRoot::CurrentUser, Registry::kDesktopKey,
        QStringLiteral("ScreenSaverIsSecure"), QStringLiteral("0")));
}

// No settings tool, and no bus at all: nothing can be told.
TEST(Registry, TheScreenLockIsUnknownWithoutTheDesktopsToolOrABus)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.started()) << "dbus-daemon did not start";
    DesktopNamed desktop("GNOME");
    // GNOME's locker is on the bus, so for the first connection the missing tool is what leaves
    // the answer empty.
    ASSERT_TRUE(
        bus.connect(QStringLiteral("locker")).registerService(QStringLiteral("org.gnome.ScreenSaver")));
    QTemporaryDir empty;
    const QByteArray oldPath = qgetenv("PATH");
    const QDBusConnection none
        = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), QStringLiteral("none"));
    qputenv("PATH", QFile::encodeName(empty.path()));
    // First a working bus without the tool, then a connection that never opened. Both must still
    // answer, and after the call has returned.
    for (const QDBusConnection& connection : { bus.connect(QStringLiteral("program")), none })
        EXPECT_EQ(askScreenLock(connection), QString());
    qputenv("PATH", oldPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

}
