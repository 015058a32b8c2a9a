#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QDBusConnection;
class QObject;

// The few registry values the program uses, kept where a Linux desktop keeps them:
// - the Run key ("Software\Microsoft\Windows\CurrentVersion\Run", under the machine or the
//   user root) is the user's start-at-login entries: value "Solvane" is autostart/solvane.desktop,
//   its data the command line the entry runs;
// - "Control Panel\Desktop" "ScreenSaverIsSecure" (read only) tells whether the screen locker of
//   the running desktop will lock the screen: "1" or "0" as readScreenLockLater last found it,
//   empty before it has answered or when it cannot be told;
// - anything else is a value of a small INI store, <config>/solvane/registry.ini.
// Key paths and value names are compared without regard to case, as the registry does.
enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine, Users };

// Creates the key when needed and sets the string value. False when it could not be stored.
bool WriteRegString(RegRoot root, const QString& subkey, const QString& name, const QString& text);
// Deletes the value; a value that was not there is no failure. False only when the key
// itself cannot be opened (or the store refuses the change).
bool DeleteRegValue(RegRoot root, const QString& subkey, const QString& name);
// A string value up to its first zero character; an empty value when the key or the value is
// missing or cannot be read.
QVariant ReadRegValue(RegRoot root, const QString& subkey, const QString& name);

namespace Registry {
extern const QString kRunKey; // the start-at-login entries
extern const QString kDesktopKey; // the desktop's settings ("ScreenSaverIsSecure")
QString iniStorePath(); // the INI store of every other value
}

// Whether the screen locker of the running desktop (XDG_CURRENT_DESKTOP) will lock the screen, as
// "ScreenSaverIsSecure" reads: "1" when its screen-saver service is on the session bus and the
// desktop's own lock setting is on, "0" when the service is not there or the setting is off,
// empty when it cannot be told (a desktop this program does not know, no bus, no answer).
// Asked without waiting: `answered` runs on context's thread once the bus and the desktop's
// settings tool have answered, each within 5 s.
void readScreenLockLater(QObject* context, std::function<void(const QString& secure)> answered);
// The same on a given bus, for tests.
void readScreenLockLater(
    QObject* context, std::function<void(const QString& secure)> answered, const QDBusConnection& bus);
