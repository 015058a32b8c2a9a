/*
 * Turns playlist names into file paths, and lists of entries into file bytes and back. Saving goes
 * through pathFor, which strips and checks the name before a path exists. newPlaylistName applies
 * the same strip and check, so a name it accepts also gets a path. Writer and reader agree on the
 * encoding through the UTF-8 mark at the start: with it the text is UTF-8, without it cp1252.
 */
#include "sound/playlist_file.h"

#include "core/cp1252.h"
#include "core/program_folder.h"

#include <QFile>
#include <QSaveFile>

namespace PlaylistFile {

namespace {

    const QByteArray kUtf8Bom("\xEF\xBB\xBF");
    constexpr qint64 kReadLimit = 8 * 1024 * 1024;

    QString collapseBlanks(QString s)
    {
        QString out;
        out.reserve(s.size());
        for (const QChar c : s) {
            if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
                continue;
            out.append(c);
        }
        return out;
    }

} // namespace

QString StripTags(QString& text)
{
    QString s = text;
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Each pass removes one "<", so the loop ends. "a<b>c<d" becomes "a c<d", then the unclosed
    // "<" cuts it to "a c".
    for (;;) {
        const qsizetype open = s.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(QLatin1Char('>'), open + 1);
        if (close < 0) {
            s.truncate(open);
            break;
        }
        s.replace(open, close - open + 1, QLatin1String(" "));
    }
    s = collapseBlanks(s);
    while (s.startsWith(QLatin1Char(' ')))
        s.remove(0, 1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    text = s;
    return s;
}

bool isValidName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

NewName newPlaylistName(const QString& typed, const QStringList& existing)
{
    NewName answer;
    QString name = typed;
    if (name.isEmpty())
        return answer; // a cancelled or empty box adds nothing
    if (name.size() > kMaxNameLength) {
        answer.messages.append(kTooLong);
        name.truncate(kMaxNameLength);
    }
    // StripTags changes its argument, so the check works on a copy and the answer keeps the name
    // as typed, apart from the length cut.
    QString stripped = name;
    StripTags(stripped);
    if (!isValidName(stripped)) {
        answer.messages.append(kInvalidName);
        return answer;
    }
    if (existing.contains(name)) {
        answer.messages.append(kExists);
        return answer;
    }
    answer.name = name;
    return answer;
}

QString pathFor(const QString& name)
{
    QString stripped = name;
    StripTags(stripped);
    if (!isValidName(stripped))
        return {};
    return ProgramFolder::file(stripped + QStringLiteral(".svp"));
}

bool SavePL(const QString& name, const QStringList& entries, QString* error)
{
    const QString path = pathFor(name);
    if (path.isEmpty()) {
        if (error)
            *error = kInvalidName;
        return false;
    }
    QByteArray bytes;
    bool cp1252 = true;
    for (const QString& e : entries) {
        // A character cp1252 cannot hold comes back different from the round trip. One such entry
        // decides for the whole file, since it has a single encoding.
        if (fromCp1252(toCp1252(e)) != e) {
            cp1252 = false;
            break;
        }
    }
    // A path that cp1252 cannot hold would be written as "?": such a list is kept in UTF-8,
    // marked so, and read back exactly. So is one whose first bytes would look like that mark.
    if (cp1252 && !entries.isEmpty() && toCp1252(entries.first()).startsWith(kUtf8Bom))
        cp1252 = false;
    if (!cp1252)
        bytes = kUtf8Bom;
    for (const QString& e : entries) {
        bytes += cp1252 ? toCp1252(e) : e.toUtf8();
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // The bytes go to a temporary file that replaces the target only at commit, so a failed open
    // or short write leaves the old list in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QStringList parse(const QByteArray& bytes)
{
    const bool utf8 = bytes.startsWith(kUtf8Bom);
    const QString text = utf8 ? QString::fromUtf8(bytes.mid(kUtf8Bom.size())) : fromCp1252(bytes);
    QStringList out;
    qsizetype from = 0;
    while (from < text.size() && out.size() < kMaxEntries) {
        qsizetype end = from;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        // The line is stored untrimmed, because blanks can belong to a path; trimming only decides
        // whether it is empty.
        const QString line = text.mid(from, end - from);
        if (!line.trimmed().isEmpty())
            out.append(line);
        from = end;
        // CR, LF and CR LF each end one line. In "a\r\n\r\nb" the scan starts at 0, 3 and 5, and
        // the empty line at 3 is dropped.
        if (from < text.size() && text.at(from) == QLatin1Char('\r'))
            ++from;
        if (from < text.size() && text.at(from) == QLatin1Char('\n'))
            ++from;
    }
    return out;
}

QStringList read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.read(kReadLimit));
}

}
