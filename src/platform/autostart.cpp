/*
 * Turns a program command into a desktop entry that starts it at login, and reads such an entry
 * back. Writing goes from the word list through execLine, which quotes each word and then escapes
 * the joined line, into a file replaced as a whole; reading finds the Exec line and hands it to
 * parseExecLine, which undoes those two layers in reverse order. entryPath decides for writing,
 * removing and reading alike which file a name means, so a name it refuses fails in all three. No
 * state is kept between calls: the file itself is the setting.
 */
#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

// An empty argument needs quotes because otherwise it would vanish between two spaces. A percent
// sign is not in the list, since execLine doubles it whether or not the word is quoted.
bool needsQuoting(const QString& arg)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (arg.isEmpty())
        return true;
    for (const QChar c : arg)
        if (reserved.contains(c))
            return true;
    return false;
}

// The escapes of a desktop entry string value, applied over the Exec quoting.
QString escapeString(const QString& value)
{
    // The input is walked once into a new string, so the backslashes added here are not escaped a
    // second time.
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes escapeString and also accepts \s for a space, which escapeString does not write. A lone
// backslash at the end is kept as it is.
QString unescapeString(const QString& value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar n = value.at(++i);
        switch (n.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        // An unknown pair keeps its backslash, so that a hand-written \$ still reaches
        // parseExecLine as a quoted-string escape.
        default:
            out += QLatin1Char('\\');
            out += n;
        }
    }
    return out;
}

}

namespace Autostart {

QString entryPath(const QString& name)
{
    // The first character must be a letter or digit and no slash is allowed, so names such as ".."
    // or "a/b" give no path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
    if (!plain.match(name).hasMatch())
        return {};
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return config + QStringLiteral("/autostart/") + name + QStringLiteral(".desktop");
}

// The order matters: percent signs are doubled, then words are quoted, then the whole line is
// escaped. The argument a\b becomes "a\\b" by quoting and "a\\\\b" by escaping, four backslashes
// in the file.
QString execLine(const QStringList& command)
{
    QStringList parts;
    for (QString arg : command) {
        // A single percent sign would be read as the start of a field code such as %f.
        arg.replace(QLatin1Char('%'), QStringLiteral("%%"));
        if (needsQuoting(arg)) {
            QString quoted = QStringLiteral("\"");
            for (const QChar c : arg) {
                if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                    || c == QLatin1Char('\\'))
                    quoted += QLatin1Char('\\');
                quoted += c;
            }
            quoted += QLatin1Char('"');
            arg = quoted;
        }
        parts.append(arg);
    }
    return escapeString(parts.join(QLatin1Char(' ')));
}

// Field codes other than %% stay in the words as they are. An empty line gives an empty list, not
// nullopt.
std::optional<QStringList> parseExecLine(const QString& exec)
{
    const QString line = unescapeString(exec);
    QStringList args;
    QString current;
    // Tracks whether a word has begun even if it has no characters yet, so that "" comes back as
    // an empty argument while a run of spaces adds none.
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                current += line.at(++i);
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else if (c == QLatin1Char('"')) {
            // A quote does not end the word before it: a"b c"d is the one word ab cd.
            quoted = true;
            inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArg)
        args.append(current);
    for (QString& arg : args)
        arg.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args;
}

bool writeEntry(const QString& name, const QString& displayName, const QStringList& command, QString* error)
{
    const QString path = entryPath(name);
    if (path.isEmpty() || command.isEmpty() || command.first().isEmpty()) {
        if (error)
            *error = QStringLiteral("No valid start-at-login entry for \"%1\"").arg(name);
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(QFileInfo(path).absolutePath());
        return false;
    }
    // The display name is escaped too; a newline in it would otherwise begin a line of its own and
    // could add a key.
    const QString text = kGroup + QStringLiteral("\nType=Application\nName=") + escapeString(displayName)
        + QStringLiteral("\nExec=") + execLine(command)
        + QStringLiteral("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    // The text goes to a temporary file that commit() renames over the entry, so a failure before
    // that leaves the old entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool removeEntry(const QString& name, QString* error)
{
    const QString path = entryPath(name);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No valid start-at-login entry for \"%1\"").arg(name);
        return false;
    }
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one; the second test makes sure such a
    // link is still removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (!file.remove()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QStringList> readEntry(const QString& name)
{
    const QString path = entryPath(name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool inGroup = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the main group: an Exec under a later "[Desktop Action ...]"
            // header belongs to another command.
            inGroup = line == kGroup;
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first Exec decides, even when its quoting is broken and the result is nullopt.
        if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Exec"))
            return parseExecLine(line.mid(eq + 1).trimmed());
    }
    return std::nullopt;
}

}
