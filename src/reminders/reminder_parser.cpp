#include "reminders/reminder_parser.h"

#include "reminders/vocabulary.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Words past this count are not analysed, though the message field still holds the whole text.
constexpr int kMaxWords = 100;

// One typed word and its marks. A used token has been given a meaning as a month, number or unit;
// a consumed one belongs to the token before it, which includes a separate "pm" after "9", and is
// skipped by the passes.
struct Token {
    QString raw; // as typed, lower-cased
    QString word; // without the punctuation around it
    bool quoted = false;
    bool used = false;
    bool consumed = false; // second word of a two-word form
};

// clockTime leaves text empty; Analang fills it in for the read-back sentence.
struct TimeOfDay {
    int hour24 = 0;
    int minute = 0;
    QString text; // as typed
};

struct Relative {
    double count = 0; // may have a fraction: "in 1.5 hours"
    QString unit; // "minutes" .. "years"
};

// Trims both ends only, so "9:30" keeps its colon while "p.m." becomes "p.m". A word made of
// nothing but these marks comes back empty, and the passes skip it.
QString stripPunctuation(const QString& s)
{
    static const QString around = QStringLiteral(",.;:!?()[]\"'");
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && around.contains(s.at(a)))
        ++a;
    while (b > a && around.contains(s.at(b - 1)))
        --b;
    return s.mid(a, b - a);
}

// The leading number of a word: digits, optionally one "." and more digits; 0 when none.
double leadingValue(const QString& w)
{
    // Anchored at the start only, so "28th" gives 28 and "9.30pm" gives 9.3. Callers that need a
    // pure number also ask isWholeNumber.
    static const QRegularExpression number(QStringLiteral("^\\d+(?:\\.\\d+)?"));
    const QRegularExpressionMatch m = number.match(w);
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// The limit of nine digits keeps the value within int, so a later toInt cannot overflow.
bool isWholeNumber(const QString& w)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
    return digits.match(w).hasMatch();
}

// A count of units: a whole number or a decimal fraction ("2", "1.5").
bool isCount(const QString& w)
{
    static const QRegularExpression count(QStringLiteral("^\\d{1,9}(?:\\.\\d{1,9})?$"));
    return count.match(w).hasMatch();
}

// Words that stand for a count of 1 before a unit, as in "an hour".
bool isOneWord(const QString& w)
{
    return w == QLatin1String("a") || w == QLatin1String("an") || w == QLatin1String("one");
}

// False is am, true is pm and nullopt is neither, so callers must test for presence before they
// look at the value.
std::optional<bool> meridiem(const QString& w)
{
    if (w == QLatin1String("am") || w == QLatin1String("a.m") || w == QLatin1String("a.m."))
        return false;
    if (w == QLatin1String("pm") || w == QLatin1String("p.m") || w == QLatin1String("p.m."))
        return true;
    return std::nullopt;
}

// hour and minute of the clock: 12-hour with a meridiem, else 24-hour.
std::optional<TimeOfDay> clockTime(int hour, int minute, std::optional<bool> pm)
{
    if (minute < 0 || minute > 59)
        return std::nullopt;
    TimeOfDay t;
    t.minute = minute;
    if (pm) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        // The remainder turns 12 into 0 before the half day is added: 12 am gives 0, 12 pm gives
        // 12 and 9 pm gives 21.
        t.hour24 = hour % 12 + (*pm ? 12 : 0);
    } else {
        if (hour < 0 || hour > 23)
            return std::nullopt;
        t.hour24 = hour;
    }
    return t;
}

// An hour and its minutes: after a colon one digit or two, a single digit read with a "0"
// before it ("9:5" is 9:05) and none at all as ":00" ("9:pm"); after a point always two ("9.30").
const QString kClock = QStringLiteral("(\\d{1,2})(?::(\\d{0,2})|\\.(\\d{2}))?");

int clockMinutes(const QRegularExpressionMatch& m)
{
    return (m.captured(2).isEmpty() ? m.captured(3) : m.captured(2)).toInt();
}

// A time written in one word ("9pm", "9:30pm", "9:5pm", "9:pm", "9.30pm", "10:30", "9:5",
// "21h", "21h30"), or in two with a separate meridiem ("9 am", "9:30 p.m.").
std::optional<TimeOfDay> timeWord(const QString& w, const QString& next, bool* usesNext)
{
    static const QRegularExpression withMeridiem(
        u'^' + kClock + QStringLiteral("(am|pm|a\\.m\\.?|p\\.m\\.?)$"));
    static const QRegularExpression bare(u'^' + kClock + u'$');
    static const QRegularExpression colon(QStringLiteral("^(\\d{1,2}):(\\d{1,2})$"));
    static const QRegularExpression hours(QStringLiteral("^(\\d{1,2})h(\\d{2})?$"));
    *usesNext = false;
    QRegularExpressionMatch m = withMeridiem.match(w);
    if (m.hasMatch())
        return clockTime(m.captured(1).toInt(), clockMinutes(m), meridiem(m.captured(4)));
    if (const auto pm = meridiem(next); pm && (m = bare.match(w)).hasMatch()) {
        *usesNext = true;
        return clockTime(m.captured(1).toInt(), clockMinutes(m), pm);
    }
    if ((m = colon.match(w)).hasMatch() || (m = hours.match(w)).hasMatch())
        return clockTime(m.captured(1).toInt(), m.captured(2).toInt(), std::nullopt);
    return std::nullopt;
}

// d moved on by count units. Minutes and hours are time that passes; days and longer keep the
// time of day. A fraction is taken in the next smaller unit ("in 2.5 days" is two days and 12
// hours later, "in 1.5 months" a month and half of the month it reaches), to the whole minute.
QDateTime addUnits(const QDateTime& d, const QString& unit, double count)
{
    const auto passing = [&d](double minutes) { return d.addSecs(60 * qRound64(minutes)); };
    if (unit == QLatin1String("minutes"))
        return passing(count);
    if (unit == QLatin1String("hours"))
        return passing(count * 60);
    if (unit == QLatin1String("weeks"))
        return addUnits(d, QStringLiteral("days"), count * 7);
    if (unit == QLatin1String("years"))
        return addUnits(d, QStringLiteral("months"), count * 12);
    const double whole = std::floor(count);
    const double part = count - whole;
    if (unit == QLatin1String("days"))
        return d.addDays(qint64(whole)).addSecs(60 * qRound64(part * 1440));
    if (unit == QLatin1String("months")) {
        const QDateTime later = d.addMonths(int(whole));
        return addUnits(later, QStringLiteral("days"), part * later.date().daysInMonth());
    }
    return d;
}

// Qt counts Monday 1 to Sunday 7, and this shifts it to Sunday 1 to Saturday 7: Sunday is 7 % 7 +
// 1 = 1, Saturday 6 % 7 + 1 = 7.
int weekdayNumber(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

QString monthWord(const Vocabulary& vocab, int month)
{
    const QStringList& months = vocab.months();
    return month >= 1 && month <= months.size() ? months.at(month - 1) : QString();
}

// Returns 1 to 12, or 0 for a word that is no month; callers use the 0 as "no month".
int monthNumber(const QString& word)
{
    for (int i = 0; i < 12; ++i) {
        if (word.compare(monthNames().at(i), Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// "may", "march" and "august" are ordinary words too: they name the month only beside a day
// number or after "in", "of" or "on".
bool monthInContext(const std::vector<Token>& t, size_t i)
{
    const QString& w = t[i].word;
    if (w != QLatin1String("may") && w != QLatin1String("march") && w != QLatin1String("august"))
        return true;
    // leadingValue also accepts ordinals, so "may 5th" and "5th may" both qualify.
    const auto numberAt = [&](size_t j) { return j < t.size() && leadingValue(t[j].word) > 0; };
    if (numberAt(i + 1) || (i > 0 && numberAt(i - 1)))
        return true;
    if (i > 0) {
        const QString& before = t[i - 1].word;
        return before == QLatin1String("in") || before == QLatin1String("of")
            || before == QLatin1String("on");
    }
    return false;
}

}

QString Term(int d)
{
    // Tested before the last digit, which would otherwise give "11st", "12nd" and "13rd".
    if (d == 11 || d == 12 || d == 13)
        return QStringLiteral("th");
    switch (d % 10) {
    case 1:
        return QStringLiteral("st");
    case 2:
        return QStringLiteral("nd");
    case 3:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

// Overwrites the date, the time and the meridiem together, so anything more specific has to be
// written after this call. The repeat, kind, priority and message are left alone.
void UpDateDate(ReminderLine::Fields& f, const QDateTime& d, const Vocabulary& vocab)
{
    f.hour = QString::number(hourAMPM(d.time()));
    f.minute = FixedDigits(2, QString::number(d.time().minute()));
    f.day = QString::number(d.date().day());
    f.month = monthWord(vocab, d.date().month());
    f.year = QString::number(d.date().year());
    f.pm = d.time().hour() >= 12;
}

// Reads f.repeat, so the caller must set it first. It also replaces the time with the current one,
// so a typed time has to be applied afterwards.
void DispatchRemType(ReminderLine::Fields& f, const QDateTime& now, const Vocabulary& vocab)
{
    f.reoccurring = true;
    f.month = f.year = f.day = QStringLiteral("-");
    f.hour = QString::number(hourAMPM(now.time()));
    f.minute = QString::number(now.time().minute());
    // The meridiem follows the hour shown, so an afternoon reminder keeps its afternoon.
    f.pm = now.time().hour() >= 12;
    // Only these two repeats need part of the date back after the dashes: on April 28, "each
    // month" gets day 28, and "each year" gets day 28 and April, with the year left as "-".
    if (f.repeat == QLatin1String("each month"))
        f.day = QString::number(now.date().day());
    if (f.repeat == QLatin1String("each year")) {
        f.month = monthWord(vocab, now.date().month());
        f.day = QString::number(now.date().day());
    }
}

ParsedReminder Analang(const QString& text, const Vocabulary& vocab, const QDateTime& now)
{
    ParsedReminder out;
    ReminderLine::Fields& f = out.fields;
    const QDate today = now.date();
    UpDateDate(f, QDateTime(today, QTime(0, 0), Qt::UTC), vocab);
    f.priority = QStringLiteral("regular");
    f.message = QLatin1Char(' ') + text + QLatin1Char(' ');

    std::vector<Token> t;
    {
        const QString lower = text.toLower();
        qsizetype i = 0;
        while (i < lower.size() && int(t.size()) < kMaxWords) {
            while (i < lower.size() && lower.at(i).isSpace())
                ++i;
            const qsizetype start = i;
            while (i < lower.size() && !lower.at(i).isSpace())
                ++i;
            if (i > start) {
                Token k;
                k.raw = lower.mid(start, i - start);
                k.quoted = k.raw.startsWith(QLatin1Char('"'));
                k.word = stripPunctuation(k.raw);
                t.push_back(std::move(k));
            }
        }
    }
    const auto word = [&](size_t j) { return j < t.size() ? t[j].word : QString(); };

    QString weekdayWord, priorityWord, repeatWord, monthWordFound;
    bool weekdaySeen = false;
    bool tomorrow = false;
    bool todayGiven = false;
    std::vector<Relative> relative;
    std::optional<TimeOfDay> time;
    int day = 0;
    QString year;

    // Word classes.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].quoted || t[i].consumed || t[i].word.isEmpty())
            continue;
        QString mot = vocab.clean(t[i].word);
        if (i + 1 < t.size() && !t[i + 1].word.isEmpty()) {
            const QString two = mot + QLatin1Char(' ') + t[i + 1].word;
            if (vocab.hasForm(two)) {
                mot = vocab.clean(two);
                t[i + 1].consumed = true;
            }
        }
        const Vocabulary::Word w = vocab.kindOf(mot);
        if (w.kind == QLatin1String("d")) {
            if (!weekdaySeen)
                weekdayWord = w.canonical;
            weekdaySeen = true;
        } else if (w.kind == QLatin1String("r")) {
            if (w.canonical == QLatin1String("tomorrow"))
                tomorrow = true;
        } else if (w.kind == QLatin1String("a")) {
            if (priorityWord.isEmpty())
                priorityWord = w.canonical;
        } else if (w.kind == QLatin1String("x")) {
            if (repeatWord.isEmpty())
                repeatWord = w.canonical.toLower();
        } else if (w.kind == QLatin1String("w")) {
            if (!weekdaySeen)
                repeatWord = w.canonical.toLower();
            weekdaySeen = true;
        } else if (w.kind == QLatin1String("m")) {
            if (monthWordFound.isEmpty() && monthInContext(t, i)) {
                monthWordFound = w.canonical;
                t[i].used = true;
            }
        } else if (w.kind == QLatin1String("t")) {
            if (w.canonical == QLatin1String("noon"))
                time = TimeOfDay { 12, 0, t[i].word };
            else if (w.canonical == QLatin1String("midnight"))
                time = TimeOfDay { 0, 0, t[i].word };
            else if (w.canonical == QLatin1String("today"))
                todayGiven = true;
        }
    }

    const auto isMonthAt
        = [&](size_t j) { return j < t.size() && t[j].used && monthNumber(vocab.clean(t[j].word)); };

    // Numbers: times, ordinal days, counts of units, days beside a month.
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.quoted || k.consumed || k.word.isEmpty())
            continue;
        bool usesNext = false;
        if (const auto found = timeWord(k.word, word(i + 1), &usesNext)) {
            time = *found;
            time->text = usesNext ? k.word + QLatin1Char(' ') + t[i + 1].word : k.word;
            k.used = true;
            if (usesNext)
                t[i + 1].consumed = true;
            continue;
        }
        const double n = leadingValue(k.word);
        const Vocabulary::Word next = vocab.kindOf(word(i + 1));
        const bool unitNext = next.kind == QLatin1String("r") && next.canonical != QLatin1String("tomorrow");
        if (unitNext && (n > 0 || isOneWord(k.word)) && (n == 0 || isCount(k.word))) {
            relative.push_back({ n > 0 ? qMin(n, 100000.0) : 1.0, next.canonical });
            k.used = true;
            t[i + 1].used = true;
            continue;
        }
        if (n <= 0)
            continue;
        // "at 10": an hour of the 24-hour clock.
        if (i >= 1 && t[i - 1].word == QLatin1String("at") && isWholeNumber(k.word) && n < 24) {
            time = TimeOfDay { int(n), 0, k.word };
            k.used = true;
            continue;
        }
        static const QRegularExpression ordinal(QStringLiteral("^(\\d{1,2})(st|nd|rd|th)$"));
        const QRegularExpressionMatch om = ordinal.match(k.word);
        if (om.hasMatch()) {
            const int d = om.captured(1).toInt();
            if (d > 0 && d < 32) {
                if (day == 0)
                    day = d;
                k.used = true;
            }
            continue;
        }
        if (isWholeNumber(k.word) && n < 32) {
            // A day beside its month: "April 28", "28 April", "28 of April".
            const bool monthBefore = (i >= 1 && isMonthAt(i - 1)) || (i >= 2 && isMonthAt(i - 2));
            const bool monthAfter
                = isMonthAt(i + 1) || (word(i + 1) == QLatin1String("of") && isMonthAt(i + 2));
            if (monthBefore || monthAfter) {
                if (day == 0)
                    day = int(n);
                k.used = true;
            }
        }
    }

    // Remaining numbers: a year after a date or "in", a bare day after "on" or "the".
    for (size_t i = 0; i < t.size(); ++i) {
        Token& k = t[i];
        if (k.used || k.consumed || !isWholeNumber(k.word))
            continue;
        const int n = k.word.toInt();
        const QString before = i >= 1 ? t[i - 1].word : QString();
        if (n > 2000 && n < 9999 && year.isEmpty()) {
            // Only a year that follows a date ("April 28 2026", "28th of April, 2026") or "in".
            const bool afterMonth = (i >= 1 && isMonthAt(i - 1)) || (i >= 2 && isMonthAt(i - 2))
                || (i >= 3 && isMonthAt(i - 3));
            if (afterMonth || before == QLatin1String("in")) {
                year = k.word;
                k.used = true;
                continue;
            }
        }
        if (n > 0 && n < 32 && day == 0
            && (before == QLatin1String("on") || before == QLatin1String("the"))) {
            day = n;
            k.used = true;
        }
    }

    // The fields and what was understood.
    QString s = QStringLiteral("Alert me with the ");
    const auto piece = [&s](const QString& p) { s += p + QLatin1Char(' '); };
    if (!priorityWord.isEmpty()) {
        piece(priorityWord + QStringLiteral(" alarm"));
        f.priority = priorityWord;
    } else {
        piece(QStringLiteral("regular alarm"));
    }
    if (!repeatWord.isEmpty()) {
        f.repeat = repeatWord;
        f.kind = vocab.kindCode(repeatWord);
        DispatchRemType(f, now, vocab);
        piece(repeatWord);
    }
    QDate date = today;
    bool dateGiven = false;
    if (!weekdayWord.isEmpty()) {
        piece(weekdayWord);
        const int b = WDToNo(weekdayWord.mid(5));
        const int w = weekdayNumber(today);
        if (b != 0) {
            date = today.addDays(b < w ? 7 - w + b : b - w);
            dateGiven = true;
        }
    }
    const bool weekdayDate = dateGiven;
    int month = 0;
    if (day > 0)
        piece(QStringLiteral("on the ") + QString::number(day) + Term(day));
    if (!monthWordFound.isEmpty()) {
        piece(QStringLiteral("of ") + monthWordFound);
        month = monthNumber(monthWordFound);
    }
    if (!year.isEmpty())
        piece(year);
    const bool oneTime = repeatWord.isEmpty();
    const bool relativeGiven = oneTime && (tomorrow || !relative.empty());

    if (weekdayDate && !(day || month || !year.isEmpty())) {
        f.day = QString::number(date.day());
        f.month = monthWord(vocab, date.month());
        f.year = QString::number(date.year());
    }
    if (day > 0)
        f.day = QString::number(day);
    if (month > 0)
        f.month = monthWord(vocab, month);
    if (!year.isEmpty())
        f.year = year;

    if (relativeGiven) {
        f.reoccurring = false;
        // Minutes and hours are time that passes; days and longer keep the time of day.
        QDateTime d = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute()), now.timeZone());
        if (tomorrow) {
            piece(QStringLiteral("tomorrow"));
            d = d.addDays(1);
        }
        if (!relative.empty()) {
            QString in = QStringLiteral("in");
            for (const Relative& r : relative) {
                in += QLatin1Char(' ') + QString::number(r.count, 'g', 12) + QLatin1Char(' ')
                    + (r.count == 1 && r.unit.endsWith(QLatin1Char('s')) ? r.unit.chopped(1) : r.unit);
                d = addUnits(d, r.unit, r.count);
            }
            piece(in);
        }
        UpDateDate(f, d, vocab);
    }

    if (time) {
        f.pm = time->hour24 >= 12;
        f.hour = QString::number(hourAMPM(QTime(time->hour24, 0)));
        f.minute = FixedDigits(2, QString::number(time->minute));
        piece(QStringLiteral("at ") + time->text);
    }
    // Without a clock time, a count of units or a repeat (which take the time of now) the
    // sentence gives no time: the time boxes are left empty, so that OK asks for one instead of
    // storing midnight, already hours overdue.
    if (!time && !relativeGiven && repeatWord.isEmpty()) {
        f.hour.clear();
        f.minute.clear();
        piece(QStringLiteral("(no time understood)"));
    }

    // A one-time reminder for a moment already past means the next such moment: tomorrow for a
    // time alone, next week for a weekday, next month for a day, next year for a day and month.
    if (oneTime && !relativeGiven && !todayGiven && (time || day || month || weekdayDate) && year.isEmpty()) {
        const int m = month ? month : monthNumber(f.month);
        const int y = f.year.toInt();
        const int dd = f.day.toInt();
        const QTime at(time ? time->hour24 : 0, time ? time->minute : 0);
        const QDate chosen(y, m, dd);
        const QDateTime nowMinute(now.date(), QTime(now.time().hour(), now.time().minute()), Qt::UTC);
        if (chosen.isValid() && QDateTime(chosen, at, Qt::UTC) < nowMinute && (chosen < today || time)) {
            QDate next;
            if (!day && !month && !weekdayDate)
                next = chosen.addDays(1);
            else if (weekdayDate && !day && !month)
                next = chosen.addDays(7);
            else if (day && !month) {
                for (int k = 1; k <= 12 && !next.isValid(); ++k) {
                    const QDate later = chosen.addMonths(k);
                    next = QDate(later.year(), later.month(), dd);
                }
            } else {
                for (int k = 1; k <= 8 && !next.isValid(); ++k)
                    next = QDate(y + k, m, dd);
            }
            if (next.isValid()) {
                f.day = QString::number(next.day());
                f.month = monthWord(vocab, next.month());
                f.year = QString::number(next.year());
            }
        }
    }

    out.sentence = s;
    return out;
}
