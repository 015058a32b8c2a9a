#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Start at login: a desktop entry in $XDG_CONFIG_HOME/autostart (normally ~/.config/autostart),
// which every freedesktop session starts when the user logs in.
namespace Autostart {

// <config>/autostart/<name>.desktop; empty when the name is not a plain file name.
QString entryPath(const QString& name);

// The Exec value that runs `command` (program, then arguments), quoted and escaped by the
// desktop entry rules so that no character of a path can split or change the command.
QString execLine(const QStringList& command);
// The command of an Exec value; nullopt when its quoting is broken.
std::optional<QStringList> parseExecLine(const QString& exec);

// Writes the entry atomically. False (with a reason) when the folder or file cannot be written.
bool writeEntry(
    const QString& name, const QString& displayName, const QStringList& command, QString* error = nullptr);
// Removes the entry; true when no entry is left (also when there was none).
bool removeEntry(const QString& name, QString* error = nullptr);
// The command of the entry's Exec; nullopt when there is no readable entry.
std::optional<QStringList> readEntry(const QString& name);

}
