/*
 * Serves string reads, writes and deletes, addressed by registry root, key and value name, from
 * autostart entries, a cached screen-lock answer or an INI file. Each operation first lets
 * placeOf() pick the backing, so the same address leads to the same place in all three. The lock
 * answer is filled in separately: an asynchronous check asks the bus whether the desktop's locker
 * runs, then runs the desktop's settings tool and caches the outcome. Reads return that cached
 * outcome and start no check themselves, so a check must finish before they have anything to give.
 */
#include "platform/registry.h"

#include "platform/autostart.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <vector>

// The check logs its outcome at info level, below this default threshold, so it appears only when
// info is enabled for the category.
Q_LOGGING_CATEGORY(lcScreenLock, "solvane.screenlock", QtWarningMsg)

namespace Registry {
const QString kRunKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run");
const QString kDesktopKey = QStringLiteral("Control Panel\\Desktop");

QString iniStorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/solvane/registry.ini");
}
}

namespace {

// Applied separately to the bus call and to the settings tool, so a check can take about 5000 +
// 5000 = 10000 ms in the worst case.
constexpr int kLockCheckTimeoutMs = 5000;

enum class Place { RunEntries, ScreenLock, ReadOnly, Ini };

// The root matters as well as the key: the Run key counts under LocalMachine and CurrentUser, the
// desktop key only under CurrentUser. The desktop key under LocalMachine, for instance, is an
// ordinary INI value. Other names under the user's desktop key are ReadOnly: writes and deletes
// return false and reads come back empty.
Place placeOf(RegRoot root, const QString& subkey, const QString& name)
{
    const bool machineOrUser = root == RegRoot::LocalMachine || root == RegRoot::CurrentUser;
    if (machineOrUser && subkey.compare(Registry::kRunKey, Qt::CaseInsensitive) == 0)
        return Place::RunEntries;
    if (root == RegRoot::CurrentUser && subkey.compare(Registry::kDesktopKey, Qt::CaseInsensitive) == 0)
        return name.compare(QLatin1String("ScreenSaverIsSecure"), Qt::CaseInsensitive) == 0
            ? Place::ScreenLock
            : Place::ReadOnly;
    return Place::Ini;
}

QString rootName(RegRoot root)
{
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRoot::Users:
        return QStringLiteral("HKEY_USERS");
    }
    return {};
}

// One INI group per key; names are encoded so that no "\" or "/" of a key path nests groups.
QString iniGroup(RegRoot root, const QString& subkey)
{
    // Lower-casing makes spellings that differ only in case share a group. CurrentUser with
    // "Software\Demo" gives "hkey_current_user%5Csoftware%5Cdemo".
    return QString::fromLatin1(
        QUrl::toPercentEncoding((rootName(root) + QLatin1Char('\\') + subkey).toLower()));
}

QString iniKey(const QString& name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name.toLower()));
}

// The lower-cased name identifies the entry, so "Solvane" and "SOLVANE" address the same one;
// writing, reading and deleting must all go through here.
QString runEntryName(const QString& valueName)
{
    return valueName.toLower();
}

QString cutAtZero(const QString& text)
{
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? text : text.left(zero);
}

// The command line of a Run value, as the registry kept it: the program in double quotes,
// then its arguments (double quotes inside a part are tripled, as QProcess reads them).
QString commandLineOf(const QStringList& command)
{
    QStringList parts;
    for (qsizetype i = 0; i < command.size(); ++i) {
        QString part = command.at(i);
        // The program is quoted even without spaces; an argument only when it is empty or holds a
        // space or a quote. So {"/opt/app", "-x", "a b"} becomes "/opt/app" -x "a b", and an
        // argument a"b becomes "a"""b".
        if (i == 0 || part.isEmpty() || part.contains(QLatin1Char(' ')) || part.contains(QLatin1Char('"')))
            part = QLatin1Char('"') + part.replace(QLatin1Char('"'), QStringLiteral("\"\"\""))
                + QLatin1Char('"');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// A desktop's screen locker: the service it keeps on the session bus while it runs, and the
// desktop's own setting that makes it lock (a program that prints "true" or "false").
struct ScreenLocker {
    const char* desktop; // as XDG_CURRENT_DESKTOP names it
    const char* service;
    QStringList programs; // the first one found is run
    QStringList arguments;
};

const std::vector<ScreenLocker>& screenLockers()
{
    // Built once and never changed, so the pointer that the check keeps across its bus call stays
    // valid. For KDE, the --default argument makes an Autolock key that is not set read as "true".
    static const std::vector<ScreenLocker> lockers {
        { "GNOME", "org.gnome.ScreenSaver", { QStringLiteral("gsettings") },
            { QStringLiteral("get"), QStringLiteral("org.gnome.desktop.screensaver"),
                QStringLiteral("lock-enabled") } },
        { "X-Cinnamon", "org.cinnamon.ScreenSaver", { QStringLiteral("gsettings") },
            { QStringLiteral("get"), QStringLiteral("org.cinnamon.desktop.screensaver"),
                QStringLiteral("lock-enabled") } },
        { "MATE", "org.mate.ScreenSaver", { QStringLiteral("gsettings") },
            { QStringLiteral("get"), QStringLiteral("org.mate.screensaver"),
                QStringLiteral("lock-enabled") } },
        { "KDE", "org.freedesktop.ScreenSaver",
            { QStringLiteral("kreadconfig6"), QStringLiteral("kreadconfig5") },
            { QStringLiteral("--file"), QStringLiteral("kscreenlockerrc"), QStringLiteral("--group"),
                QStringLiteral("Daemon"), QStringLiteral("--key"), QStringLiteral("Autolock"),
                QStringLiteral("--default"), QStringLiteral("true") } },
    };
    return lockers;
}

// The locker of the desktop this session runs ("ubuntu:GNOME" names two desktops), if known.
const ScreenLocker* lockerOfThisSession()
{
    // The session's order decides, not the table's: for "ubuntu:GNOME", "ubuntu" matches no row
    // and "GNOME" then picks the first one.
    const QStringList desktops
        = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        for (const ScreenLocker& locker : screenLockers()) {
            if (desktop.compare(QLatin1String(locker.desktop), Qt::CaseInsensitive) == 0)
                return &locker;
        }
    }
    return nullptr;
}

// The setting's answer as the registry value reads: "1", "0", or nothing when it is unknown.
QString lockValueOf(QProcess& process)
{
    // A crash or a nonzero exit code means unknown, not off, whatever was printed before it.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString answer = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (answer == QLatin1String("true"))
        return QStringLiteral("1");
    if (answer == QLatin1String("false"))
        return QStringLiteral("0");
    return {};
}

// The last answer of the check, for the registry value.
QVariant g_lastLockAnswer;

using LockAnswer = std::function<void(const QString& secure, const QString& why)>;

// Runs the desktop's setting program without waiting for it.
void readLockSetting(QObject* context, const ScreenLocker& locker, const LockAnswer& finish)
{
    QString program;
    for (const QString& name : locker.programs) {
        program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty())
            break;
    }
    if (program.isEmpty()) {
        finish(QString(),
            QStringLiteral("no program to read the lock setting of ") + QLatin1String(locker.desktop));
        return;
    }
    // Owned by context, so destroying context also ends the tool, and the answer is then not
    // delivered.
    auto* process = new QProcess(context);
    // The finished signal, a failed start and the timer can each try to report. The lambda copies
    // share this flag, so finish runs once; after a timeout, for instance, the finished signal
    // caused by kill() is ignored.
    auto done = std::make_shared<bool>(false);
    const auto end = [process, done, finish](const QString& value, const QString& why) {
        if (*done)
            return;
        *done = true;
        finish(value, why);
        process->deleteLater();
    };
    const QString service = QLatin1String(locker.service);
    QObject::connect(process, &QProcess::finished, process, [process, end, service] {
        const QString value = lockValueOf(*process);
        if (value.isEmpty())
            end(value, QStringLiteral("the lock setting could not be read"));
        else
            end(value,
                service
                    + (value == QLatin1String("1") ? QStringLiteral(" runs and the lock setting is on")
                                                   : QStringLiteral(" runs and the lock setting is off")));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [end](QProcess::ProcessError error) {
        // A tool that cannot start emits no finished signal, so it is reported here. A crash does
        // emit finished, and lockValueOf() turns that into unknown.
        if (error == QProcess::FailedToStart)
            end(QString(), QStringLiteral("the lock setting could not be read"));
    });
    // A settings daemon that does not answer leaves the setting unknown.
    QTimer::singleShot(kLockCheckTimeoutMs, process, [process, end] {
        process->kill();
        end(QString(), QStringLiteral("the lock setting did not answer"));
    });
    // Started last, with the handlers already connected, so that an early failure is not missed.
    process->start(program, locker.arguments);
}

}

void readScreenLockLater(QObject* context, std::function<void(const QString& secure)> answered)
{
    readScreenLockLater(context, std::move(answered), QDBusConnection::sessionBus());
}

void readScreenLockLater(
    QObject* context, std::function<void(const QString& secure)> answered, const QDBusConnection& bus)
{
    const LockAnswer finish = [answered](const QString& secure, const QString& why) {
        qCInfo(lcScreenLock).noquote()
            << "screen lock:" << (secure.isEmpty() ? QStringLiteral("unknown") : secure) << "-" << why;
        // Cached before the callback runs, so a callback that calls ReadRegValue() sees the new
        // answer. An unknown result also clears an earlier "1" or "0".
        g_lastLockAnswer = secure.isEmpty() ? QVariant() : QVariant(secure);
        answered(secure);
    };
    const ScreenLocker* locker = lockerOfThisSession();
    if (!locker || !bus.isConnected()) {
        const QString why = locker ? QStringLiteral("no session bus")
                                   : QStringLiteral("no screen locker known for the desktop \"%1\"")
                                         .arg(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
        // Deferred to the event loop so that the callback does not run before this function has
        // returned, just as on the bus path.
        QTimer::singleShot(0, context, [finish, why] { finish(QString(), why); });
        return;
    }
    // The desktop's own setting counts only while its locker runs: the setting may be installed
    // (and on) in a session that locks nothing.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    ask << QString::fromLatin1(locker->service);
    auto* watch = new QDBusPendingCallWatcher(bus.asyncCall(ask, kLockCheckTimeoutMs), context);
    QObject::connect(watch, &QDBusPendingCallWatcher::finished, context, [context, watch, locker, finish] {
        // Deletion is deferred to the event loop, so the reply can still be read from the watcher
        // below.
        watch->deleteLater();
        const QDBusPendingReply<bool> running = *watch;
        if (running.isError()) {
            finish(QString(), QStringLiteral("the session bus did not answer: ") + running.error().message());
            return;
        }
        // A locker that is absent is a definite "0", since nothing would lock the screen; a bus
        // error above leaves the answer unknown.
        if (!running.value()) {
            finish(QStringLiteral("0"),
                QStringLiteral("no %1 on the session bus").arg(QLatin1String(locker->service)));
            return;
        }
        readLockSetting(context, *locker, finish);
    });
}

bool WriteRegString(RegRoot root, const QString& subkey, const QString& name, const QString& text)
{
    switch (placeOf(root, subkey, name)) {
    case Place::RunEntries: {
        // Splitting turns "/opt/my app" -x into {"/opt/my app", "-x"}. Text after the first zero
        // character is dropped before the split.
        const QStringList command = QProcess::splitCommand(cutAtZero(text));
        return Autostart::writeEntry(runEntryName(name), name, command);
    }
    case Place::ScreenLock:
    case Place::ReadOnly:
        return false;
    case Place::Ini: {
        QSettings store(Registry::iniStorePath(), QSettings::IniFormat);
        store.beginGroup(iniGroup(root, subkey));
        // The text is stored whole here; ReadRegValue() does the cutting at the first zero
        // character.
        store.setValue(iniKey(name), text);
        store.endGroup();
        // Writes the change out now, so that the status checked next covers the file access and
        // not just the change in memory.
        store.sync();
        return store.status() == QSettings::NoError;
    }
    }
    return false;
}

bool DeleteRegValue(RegRoot root, const QString& subkey, const QString& name)
{
    switch (placeOf(root, subkey, name)) {
    case Place::RunEntries:
        return Autostart::removeEntry(runEntryName(name));
    case Place::ScreenLock:
    case Place::ReadOnly:
        return false;
    case Place::Ini: {
        QSettings store(Registry::iniStorePath(), QSettings::IniFormat);
        const QString group = iniGroup(root, subkey);
        // Must be asked before beginGroup(), while childGroups() still lists the top level. The
        // encoded group name holds no "/", so it is a single name there.
        if (!store.childGroups().contains(group))
            return false; // the key does not exist: it cannot be opened
        store.beginGroup(group);
        store.remove(iniKey(name));
        store.endGroup();
        store.sync();
        return store.status() == QSettings::NoError;
    }
    }
    return false;
}

QVariant ReadRegValue(RegRoot root, const QString& subkey, const QString& name)
{
    switch (placeOf(root, subkey, name)) {
    case Place::RunEntries: {
        const std::optional<QStringList> command = Autostart::readEntry(runEntryName(name));
        // A missing entry and one with no command both read as an empty value.
        if (!command || command->isEmpty())
            return {};
        // Rebuilt from the split list, so the quoting can differ from the text once written:
        // {"/opt/app", "-x"} reads as "/opt/app" -x, with the program in quotes.
        return commandLineOf(*command);
    }
    case Place::ScreenLock:
        return g_lastLockAnswer;
    case Place::ReadOnly:
        return {};
    case Place::Ini: {
        QSettings store(Registry::iniStorePath(), QSettings::IniFormat);
        // Both parts are percent-encoded, so this "/" is the only separator, and the path reaches
        // the same value that WriteRegString() sets through beginGroup().
        const QVariant value = store.value(iniGroup(root, subkey) + QLatin1Char('/') + iniKey(name));
        if (!value.isValid())
            return {};
        return cutAtZero(value.toString());
    }
    }
    return {};
}
