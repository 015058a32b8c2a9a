/*
 * Decides whether a cue sheet may be used, from the names on its FILE lines. checkFile() reads the
 * text and hands it, with the sheet's absolute folder, to check(), which gets the names from
 * fileNames() and stops at the first one it refuses. The reason goes to *why, which may be null.
 */
#include "platform/cue_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace CueSheet {

namespace {

    constexpr qint64 kReadLimit = 1024 * 1024;

    // The name after FILE: a quoted text up to the closing quote, or the next word.
    QString nameAfterFile(const QByteArray& rest)
    {
        QByteArray r = rest.trimmed();
        if (r.startsWith('"')) {
            // For "a b.bin" BINARY the closing quote is at 8, so the 7 characters from 1 on are
            // the name. Without a closing quote the rest of the line is taken.
            const qsizetype close = r.indexOf('"', 1);
            return QString::fromUtf8(close < 0 ? r.mid(1) : r.mid(1, close - 1));
        }
        const qsizetype blank = r.indexOf(' ');
        return QString::fromUtf8(blank < 0 ? r : r.left(blank));
    }

} // namespace

QStringList fileNames(const QByteArray& text)
{
    QStringList names;
    for (QByteArray line : text.split('\n')) {
        // Trimming also drops the carriage return of a CRLF line end.
        line = line.trimmed();
        if (line.size() > 4 && line.left(5).toUpper() == "FILE ")
            names.append(nameAfterFile(line.mid(5)));
        else if (line.toUpper() == "FILE")
            names.append(QString());
    }
    // A bare FILE line has added an empty name, which check() refuses instead of overlooking the
    // line.
    return names;
}

bool check(const QByteArray& text, const QString& folder, QString* why)
{
    auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QStringList names = fileNames(text);
    if (names.isEmpty())
        return refuse(QStringLiteral("the cue sheet names no data file"));
    // Both sides of the later comparison have their links resolved, so a folder that is itself
    // reached through a link still matches.
    const QString home = QFileInfo(folder).canonicalFilePath();
    if (home.isEmpty())
        return refuse(QStringLiteral("the cue sheet's folder cannot be read"));
    for (const QString& name : names) {
        if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
            || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
            return refuse(QStringLiteral("the data file \"%1\" is not a plain name in the cue sheet's folder")
                              .arg(name));
        const QFileInfo data(QDir(home).filePath(name));
        const QString real = data.canonicalFilePath();
        if (real.isEmpty() || !data.isFile())
            return refuse(QStringLiteral("the data file \"%1\" is missing").arg(name));
        // A link to a file elsewhere resolves to another parent folder and is refused; a link to a
        // file beside it passes.
        if (QFileInfo(real).path() != home)
            return refuse(
                QStringLiteral("the data file \"%1\" leads out of the cue sheet's folder").arg(name));
    }
    return true;
}

bool checkFile(const QString& path, QString* why)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = f.errorString();
        return false;
    }
    return check(f.read(kReadLimit), QFileInfo(path).absolutePath(), why);
}

}
