/*
 * Reads and writes the program's line-based list files through TextFile. Entry lists are filtered
 * by isListEntry in both directions, the weekly file has six lines per weekday that reader and
 * writer must keep in the same order, and reminders are merged with the kept lines of their file.
 */
#include "core/list_files.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/text_file.h"

#include <algorithm>
#include <limits>

namespace ListFiles {

QStringList readLinesLimited(const QString& path, qint64 maxBytes, bool* truncated)
{
    return TextFile::readLines(path, nullptr, maxBytes, truncated);
}

// Compares by character code, so an empty text, a lone "!" and anything starting with a space or
// tab are refused, while "!a" passes.
bool isListEntry(const QString& entry)
{
    return QString::compare(entry, QStringLiteral("!"), Qt::CaseSensitive) > 0;
}

void writeEntryList(const QString& path, const QStringList& entries)
{
    // An empty list leaves an existing file untouched.
    if (entries.isEmpty())
        return;
    QStringList kept;
    for (const QString& entry : entries) {
        if (isListEntry(entry))
            kept.append(entry);
    }
    TextFile::writeLines(path, kept);
}

QStringList readEntryList(const QString& path)
{
    QStringList list;
    for (const QString& line : readLinesLimited(path, kListReadLimit)) {
        // Of equal lines the first stays, in file order; a difference in case makes two entries.
        if (isListEntry(line) && !list.contains(line, Qt::CaseSensitive))
            list.append(line);
    }
    return list;
}

// A sign or a space leads and a space follows: 5 gives " 5 " and -5 gives "-5 ".
QString printedInteger(qint64 v)
{
    return (v < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(v < 0 ? -v : v)
        + QStringLiteral(" ");
}

void writeWeekly(const QString& path, const AppState& state)
{
    QStringList lines;
    for (size_t d = 1; d <= 7; ++d) {
        lines << state.weeklyText1[d] << state.weeklyText2[d] << printedInteger(state.weeklyInt1[d])
              << printedInteger(state.weeklyInt2[d]) << QString() << QString();
    }
    TextFile::writeLines(path, lines);
}

void readWeekly(const QStringList& lines, AppState& state)
{
    qsizetype next = 0;
    // Past the end each call yields "0", so a short file still fills all seven weekdays; an empty
    // line reads as "1".
    auto line = [&]() -> QString {
        if (next >= lines.size())
            return QStringLiteral("0");
        const QString& l = lines[next++];
        return l.isEmpty() ? QStringLiteral("1") : l;
    };
    auto integer = [](const QString& text) {
        return static_cast<int>(std::clamp<qint64>(NumberText::wholeNumber(text),
            std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
    };
    for (size_t d = 1; d <= 7; ++d) {
        state.weeklyText1[d] = NumberText::formatNumber(NumberText::leadingNumber(line()));
        state.weeklyText2[d] = line();
        state.weeklyInt1[d] = integer(line());
        state.weeklyInt2[d] = integer(line());
        // Steps over the two blank lines that writeWeekly puts after each weekday.
        line();
        line();
    }
}

void writeReminders(const QString& path, const AppState& state)
{
    const QStringList& reminders = state.AlSetRem;
    QStringList lines;
    auto kept = state.remindersKept.cbegin();
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        // Relies on remindersKept being in ascending order of before. With before values 0 and 2
        // and reminders A, B, C, the result is kept, A, B, kept, C.
        for (; kept != state.remindersKept.cend() && kept->before <= i; ++kept)
            lines.append(kept->text);
        lines.append(reminders.at(i));
    }
    // Writes kept lines whose place lies at or beyond the end, as when the list has become
    // shorter.
    for (; kept != state.remindersKept.cend(); ++kept)
        lines.append(kept->text);
    TextFile::writeLines(path, lines);
}

}
