#include "platform/registry.h"

#include "platform/autostart.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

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

enum class Place { RunEntries, ScreenLock, ReadOnly, Ini };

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
    return QString::fromLatin1(
        QUrl::toPercentEncoding((rootName(root) + QLatin1Char('\\') + subkey).toLower()));
}

QString iniKey(const QString& name)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(name.toLower()));
}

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
        if (i == 0 || part.isEmpty() || part.contains(QLatin1Char(' ')) || part.contains(QLatin1Char('"')))
            part = QLatin1Char('"') + part.replace(QLatin1Char('"'), QStringLiteral("\"\"\""))
                + QLatin1Char('"');
        parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

const QStringList kLockSettingArguments { QStringLiteral("get"),
    QStringLiteral("org.gnome.desktop.screensaver"), QStringLiteral("lock-enabled") };

// gsettings' answer as the registry value reads: "1", "0", or nothing when it is unknown.
QVariant lockValueOf(const QProcess& process)
{
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString answer
        = QString::fromUtf8(const_cast<QProcess&>(process).readAllStandardOutput()).trimmed();
    if (answer == QLatin1String("true"))
        return QStringLiteral("1");
    if (answer == QLatin1String("false"))
        return QStringLiteral("0");
    return {};
}

QVariant screenLockEnabled()
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty())
        return {};
    QProcess process;
    process.start(gsettings, kLockSettingArguments);
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return lockValueOf(process);
}

}

void readScreenLockLater(QObject* context, std::function<void(const QString& secure)> answered)
{
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (gsettings.isEmpty()) {
        QTimer::singleShot(0, context, [answered] { answered(QString()); });
        return;
    }
    auto* process = new QProcess(context);
    auto done = std::make_shared<bool>(false);
    const auto finish = [process, done, answered](const QString& value) {
        if (*done)
            return;
        *done = true;
        answered(value);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::finished, process,
        [process, finish] { finish(lockValueOf(*process).toString()); });
    QObject::connect(process, &QProcess::errorOccurred, process, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(QString());
    });
    // A settings daemon that does not answer leaves the setting unknown.
    QTimer::singleShot(5000, process, [process, finish] {
        process->kill();
        finish(QString());
    });
    process->start(gsettings, kLockSettingArguments);
}

bool WriteRegString(RegRoot root, const QString& subkey, const QString& name, const QString& text)
{
    switch (placeOf(root, subkey, name)) {
    case Place::RunEntries: {
        const QStringList command = QProcess::splitCommand(cutAtZero(text));
        return Autostart::writeEntry(runEntryName(name), name, command);
    }
    case Place::ScreenLock:
    case Place::ReadOnly:
        return false;
    case Place::Ini: {
        QSettings store(Registry::iniStorePath(), QSettings::IniFormat);
        store.beginGroup(iniGroup(root, subkey));
        store.setValue(iniKey(name), text);
        store.endGroup();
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
        if (!command || command->isEmpty())
            return {};
        return commandLineOf(*command);
    }
    case Place::ScreenLock:
        return screenLockEnabled();
    case Place::ReadOnly:
        return {};
    case Place::Ini: {
        QSettings store(Registry::iniStorePath(), QSettings::IniFormat);
        const QVariant value = store.value(iniGroup(root, subkey) + QLatin1Char('/') + iniKey(name));
        if (!value.isValid())
            return {};
        return cutAtZero(value.toString());
    }
    }
    return {};
}
