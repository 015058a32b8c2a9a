/*
 * Converts reminders between separate field values and their single tagged text line, and supplies
 * the small date and text helpers used around that format. build escapes the values and joins them
 * with their tags, while field cuts one value out with Contenu and undoes the escape. formatDue
 * and parseDue are the two directions for the due text, which is treated as wall-clock time
 * without a time zone shift.
 */
#include "reminders/reminder_line.h"

#include "core/number_text.h"
#include "core/tagged_line.h"

#include <QRegularExpression>

namespace ReminderLine {

namespace {

    const QChar kPilcrow(0x00B6);
    const QChar kSection(0x00A7);

}

// A message such as "call #D" is stored as "call \hD", so it cannot pass for a tag. The backslash
// is doubled as well, so that a typed "\h" is stored as "\\h" and reads back as typed instead of
// as "#".
QString escapeText(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '#':
            out += QLatin1String("\\h");
            break;
        case '_':
            out += QLatin1String("\\_");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case 0x00B6:
            out += QLatin1String("\\p");
            break;
        case 0x00A7:
            out += QLatin1String("\\s");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString unescapeText(const QString& text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A lone backslash at the very end has no partner to decode and is kept.
        if (ch != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += ch;
            continue;
        }
        const QChar next = text.at(i + 1);
        // A default QChar is null and serves as the mark for an unknown pair; none of the known
        // pairs decodes to null.
        QChar decoded;
        switch (next.unicode()) {
        case '\\':
            decoded = QLatin1Char('\\');
            break;
        case 'h':
            decoded = QLatin1Char('#');
            break;
        case '_':
            decoded = QLatin1Char('_');
            break;
        case 'r':
            decoded = QLatin1Char('\r');
            break;
        case 'n':
            decoded = QLatin1Char('\n');
            break;
        case 'p':
            decoded = kPilcrow;
            break;
        case 's':
            decoded = kSection;
            break;
        default:
            break;
        }
        if (decoded.isNull()) {
            out += ch; // not one of ours: kept as written
            continue;
        }
        out += decoded;
        // Skips the second character of the pair, so it cannot start another one: "\\h" gives a
        // backslash and "h", not "#".
        ++i;
    }
    return out;
}

QString build(const Fields& f, const QString& month2)
{
    // Year 2024, month2 "04", day "5", hour "9", minute "30" and pm give "2024-04-5 9:30:00 PM".
    // The day is trimmed here; year, hour and minute go in as given.
    const QString due = f.year + QLatin1Char('-') + month2 + QLatin1Char('-') + NumberText::trimBlanks(f.day)
        + QLatin1Char(' ') + f.hour + QLatin1Char(':') + f.minute + QStringLiteral(":00 ")
        + (f.pm ? QStringLiteral("PM") : QStringLiteral("AM"));
    // Two fields share the tag #S, so their order alone tells the minutes from the AM/PM flag.
    return QStringLiteral("#M ") + escapeText(f.month) + QStringLiteral(" #D ") + escapeText(due)
        + QStringLiteral(" #L ") + escapeText(f.message) + QStringLiteral(" #H ") + escapeText(f.hour)
        + QStringLiteral(" #S ") + escapeText(f.minute) + QStringLiteral(" #S ")
        + (f.pm ? QStringLiteral("0") : QStringLiteral("1")) + QStringLiteral(" #T ") + escapeText(f.priority)
        + QStringLiteral(" #O ") + (f.reoccurring ? QStringLiteral("1") : QStringLiteral("0"))
        + QStringLiteral(" #Y ") + escapeText(f.year) + QStringLiteral(" #X ") + escapeText(f.repeat)
        + QStringLiteral(" #F ") + escapeText(f.kind);
}

QString field(const QString& tag, const QString& line)
{
    return unescapeText(Contenu(tag, line));
}

QString formatDue(const QDateTime& wall)
{
    // 15:07:00 on 5 April 2024 becomes "2024-04-5 3:07:00 PM", and five past midnight is written
    // as 12:05:00 AM. parseDue reads both forms back.
    const QTime t = wall.time();
    return wall.date().toString(QStringLiteral("yyyy-MM-d")) + QLatin1Char(' ') + QString::number(hourAMPM(t))
        + QLatin1Char(':') + FixedDigits(2, QString::number(t.minute())) + QLatin1Char(':')
        + FixedDigits(2, QString::number(t.second()))
        + (t.hour() >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

QDateTime parseDue(const QString& text)
{
    static const QRegularExpression form(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2}) +(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))? *([AaPp][Mm])\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // Hour 0 is accepted and means the same as 12. Month and day are left to QDate, which knows
    // the length of each month.
    if (hour > 12 || minute > 59 || second > 59)
        return {};
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return {};
    const bool pm = m.captured(7).compare(QLatin1String("pm"), Qt::CaseInsensitive) == 0;
    // The remainder turns 12 into 0 before the PM half is added: 12 AM gives 0, 12 PM gives 12 and
    // 3 PM gives 15.
    const int h24 = (hour % 12) + (pm ? 12 : 0);
    // UTC serves as a neutral label: it has no daylight-saving gap, so the date and time read back
    // exactly as parsed.
    return QDateTime(date, QTime(h24, minute, second), Qt::UTC);
}

}

QString TrimRank(const QString& entry)
{
    const qsizetype r = entry.indexOf(QLatin1String("#R"));
    if (r < 0)
        return entry;
    return NumberText::trimBlanks(entry.left(r));
}

QString TimePart(const QString& entry)
{
    const qsizetype b = entry.indexOf(QLatin1Char(' '));
    // Applied to "2024-04-5 9:30:00 PM" the result is "9:30:00 PM"; a single character after the
    // blank gives "".
    if (b < 0 || entry.size() - b - 1 < 2)
        return {};
    return entry.mid(b + 1);
}

int WDToNo(const QString& name)
{
    static const char* const names[]
        = { "sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday" };
    const QString lower = name.toLower();
    for (int i = 0; i < 7; ++i) {
        if (lower == QLatin1String(names[i]))
            return i + 1;
    }
    return 0;
}

int hourAMPM(const QTime& t)
{
    const int h = t.hour() % 12;
    return h == 0 ? 12 : h;
}

QString FixedDigits(int n, const QString& v)
{
    const QString t = NumberText::trimBlanks(v);
    // The length test uses the trimmed text but returns the original, so " 12" with n = 2 keeps
    // its blank, while "5" becomes "05".
    if (t.size() >= n)
        return v;
    return QString(n - t.size(), QLatin1Char('0')) + t;
}

QString ReminderTextuel(const QString& line)
{
    // The message needs its escapes undone. The due value is shown as stored, since a text from
    // formatDue contains none of the escaped characters.
    return ReminderLine::field(QStringLiteral("L"), line) + QStringLiteral(" (")
        + Contenu(QStringLiteral("D"), line) + QLatin1Char(')');
}
