/*
 * Turns the lines of a word file into two lookup tables and two ordered lists, and supplies
 * built-in English ones when the file is unusable. load reads the file and passes its lines to
 * fromLines, which splits each with GetWordSep, checks it by its position and kind, and stores it
 * through addLine. Lookups ignore case because keys are lower-cased both when stored and when
 * searched. Whatever happens to the file, the result has twelve months and twelve repeat texts.
 */
#include "reminders/vocabulary.h"

#include "reminders/reminder_line.h"

#include "core/list_files.h"
#include "core/number_text.h"
#include "core/text_file.h"

#include <cmath>

namespace {

constexpr int kFields = 8;
constexpr int kFirstMonthLine = 8;
constexpr int kFirstRepeatLine = 20;
constexpr qint64 kReadLimit = 1024 * 1024;

int roundHalfEven(double v)
{
    return int(NumberText::roundHalfEven(v));
}

bool isWeekdayName(const QString& s)
{
    return WDToNo(s) != 0;
}

}

// Walks from separator to separator, with q as the 1-based position of the next one. Two values of
// q are special: size + 10 means no separator is left, so the token runs to the end, and 0 means
// the only one left directly follows the previous separator, so it belongs to the last token. For
// 'a b' and n = 2, p becomes 2, q becomes 13, and the text after position 2 is "b".
QString GetWordSep(const QString& text, const QString& sep, int n)
{
    if (n < 1)
        return {};
    const QString t = NumberText::trimBlanks(text);
    // 1-based positions; p is the separator before the current token (0.5 before the first).
    double p = 0.5;
    for (int k = 1; k <= n; ++k) {
        qsizetype q = t.size() + 10;
        // Half-even rounding makes the 0.5 start work: 1.5 and 2.5 both become 2, so for the first
        // token both searches begin at the second character. A separator in the very first
        // position is thus part of token 1: '=a=b' gives "=a".
        if (!sep.isEmpty() && t.indexOf(sep, roundHalfEven(p + 1) - 1) >= 0) {
            const qsizetype found = t.indexOf(sep, roundHalfEven(p + 2) - 1);
            q = found >= 0 ? found + 1 : 0;
        }
        if (k == n) {
            const int start = roundHalfEven(p); // characters from start + 1 on
            if (q == 0)
                return NumberText::trimBlanks(t.mid(start));
            // Reached when an earlier token already ran to the end. For 'a b' and n = 3, p and q
            // are both 13, so there is no third token.
            if (q <= p)
                return {};
            return NumberText::trimBlanks(t.mid(start, q - 1 - start));
        }
        if (q == 0)
            return {};
        p = double(q);
    }
    return {};
}

const QStringList& repeatTexts()
{
    static const QStringList texts = { QStringLiteral("everyday"), QStringLiteral("each weekday"),
        QStringLiteral("every week"), QStringLiteral("each month"), QStringLiteral("each year"),
        QStringLiteral("each monday"), QStringLiteral("each tuesday"), QStringLiteral("each wednesday"),
        QStringLiteral("each thursday"), QStringLiteral("each friday"), QStringLiteral("each saturday"),
        QStringLiteral("each sunday") };
    return texts;
}

const QStringList& monthNames()
{
    static const QStringList names = { QStringLiteral("January"), QStringLiteral("February"),
        QStringLiteral("March"), QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
        QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December") };
    return names;
}

// Expects at least eight fields, with the canonical word at index 1 and the kind at index 2. The
// kind is not stored as a key, or its code would be found as a word. Forms at indexes 4 to 7 go
// only into m_kind, so kindOf recognises them while clean returns them unchanged.
void Vocabulary::addLine(const QStringList& f)
{
    const Word word { f.at(1), f.at(2) };
    // Later lines win.
    for (int i : { 0, 1, 3 }) {
        if (!f.at(i).isEmpty())
            m_clean.insert(f.at(i).toLower(), word);
    }
    for (int i : { 0, 1, 3, 4, 5, 6, 7 }) {
        if (!f.at(i).isEmpty())
            m_kind.insert(f.at(i).toLower(), word);
    }
}

Vocabulary Vocabulary::fromLines(const QStringList& lines, QString* problem)
{
    Vocabulary v;
    QString trouble;
    // Keeps the first problem only, so the user is told where the file first goes wrong.
    const auto note = [&](const QString& what) {
        if (trouble.isEmpty())
            trouble = what;
    };
    static const QStringList units = { QStringLiteral("minutes"), QStringLiteral("hours"),
        QStringLiteral("days"), QStringLiteral("weeks"), QStringLiteral("months"), QStringLiteral("years"),
        QStringLiteral("tomorrow") };
    static const QStringList priorities
        = { QStringLiteral("regular"), QStringLiteral("silent"), QStringLiteral("extreme") };

    for (int n = 1; n <= lines.size(); ++n) {
        QStringList f;
        for (int i = 1; i <= kFields; ++i)
            f.append(GetWordSep(lines.at(n - 1), QStringLiteral("="), i));
        const QString canonical = f.at(1);
        const QString kind = f.at(2);
        const QString lower = canonical.toLower();
        if (n >= kFirstMonthLine && n < kFirstMonthLine + 12) {
            // Months must stand in calendar order, since a month's place in the list is its
            // number. A rejected line leaves the list short, which triggers the fallback below.
            if (kind != QLatin1String("m") || lower != monthNames().at(n - kFirstMonthLine).toLower()) {
                note(QStringLiteral("line %1 is not the month %2")
                         .arg(n)
                         .arg(monthNames().at(n - kFirstMonthLine)));
                continue;
            }
            v.m_months.append(canonical);
        } else if (n >= kFirstRepeatLine && n < kFirstRepeatLine + 12) {
            const bool weekly = lower.startsWith(QLatin1String("each ")) && isWeekdayName(lower.mid(5));
            // Unlike the months, the repeat texts may come in any order; m_repeats follows the
            // file. "each monday" needs kind w because "monday" is a weekday name, while
            // "everyday" needs x.
            if (!repeatTexts().contains(lower)
                || kind != (weekly ? QLatin1String("w") : QLatin1String("x"))) {
                note(QStringLiteral("line %1 is not a repeat text").arg(n));
                continue;
            }
            v.m_repeats.append(lower);
        } else if (kind == QLatin1String("m") || kind == QLatin1String("x") || kind == QLatin1String("w")) {
            // Months and repeat texts have their own lines; a synonym elsewhere must name one of them.
            if (!monthNames().contains(canonical, Qt::CaseInsensitive) && !repeatTexts().contains(lower))
                continue;
        } else if ((kind == QLatin1String("r") && !units.contains(lower))
            || (kind == QLatin1String("a") && !priorities.contains(lower))
            || (kind == QLatin1String("d") && !isWeekdayName(lower.mid(5)))) {
            // Dropped without a note, since a free line that is of no use does not make the file
            // damaged. For kind d the first five characters are skipped, so "each monday" is
            // tested as "monday".
            continue; // a word the parser could not use
        }
        if (canonical.isEmpty())
            continue;
        v.addLine(f);
    }
    if (lines.size() < kFirstRepeatLine + 11)
        note(QStringLiteral("it ends at line %1").arg(lines.size()));
    // Each line from 8 to 31 is either added to a list or noted, and a file that ends early is
    // noted too. So the lists are incomplete exactly when trouble is set, and a reported problem
    // always comes with the built-in lists.
    if (v.m_months.size() != 12 || v.m_repeats.size() != 12) {
        Vocabulary fallback = builtIn();
        // Keep the words that were read; the lists come from the built-in ones.
        for (auto it = v.m_clean.cbegin(); it != v.m_clean.cend(); ++it)
            fallback.m_clean.insert(it.key(), it.value());
        for (auto it = v.m_kind.cbegin(); it != v.m_kind.cend(); ++it)
            fallback.m_kind.insert(it.key(), it.value());
        v = fallback;
    }
    if (problem)
        *problem = trouble;
    return v;
}

Vocabulary Vocabulary::builtIn()
{
    Vocabulary v;
    const auto add = [&v](const QString& canonical, const QString& kind) {
        v.addLine({ canonical, canonical, kind, QString(), QString(), QString(), QString(), QString() });
    };
    for (const QString& m : monthNames()) {
        add(m, QStringLiteral("m"));
        v.m_months.append(m);
    }
    for (const QString& r : repeatTexts()) {
        // "each " has five characters, so "each friday" leaves "friday" and gets kind w;
        // "everyday" leaves "day" and gets x.
        const bool weekly = isWeekdayName(r.mid(5));
        add(r, weekly ? QStringLiteral("w") : QStringLiteral("x"));
        v.m_repeats.append(r);
    }
    for (const char* u : { "minutes", "hours", "days", "weeks", "months", "years", "tomorrow" })
        add(QString::fromLatin1(u), QStringLiteral("r"));
    for (const char* p : { "regular", "silent", "extreme" })
        add(QString::fromLatin1(p), QStringLiteral("a"));
    return v;
}

// Failures while reading end up as text in *error, not as an exception. An unreadable, missing or
// oversized file skips fromLines entirely, so none of its words are used; a readable but damaged
// one still contributes its valid words.
Vocabulary Vocabulary::load(const QString& path, QString* error)
{
    if (error)
        error->clear();
    bool exists = false;
    bool truncated = false;
    QStringList lines;
    QString problem;
    try {
        lines = TextFile::readLines(path, &exists, kReadLimit, &truncated);
    } catch (...) {
        problem = QStringLiteral("it cannot be read");
    }
    if (problem.isEmpty() && !exists)
        problem = QStringLiteral("it is missing");
    else if (problem.isEmpty() && truncated)
        problem = QStringLiteral("it is far too large");
    Vocabulary v = problem.isEmpty() ? fromLines(lines, &problem) : builtIn();
    if (!problem.isEmpty() && error) {
        *error = QStringLiteral(
            "The reminder vocabulary \"datalang.txt\" could not be used (%1), so sentences are "
            "understood only in part. You can still set the reminder with the fields.")
                     .arg(problem);
    }
    return v;
}

QString Vocabulary::clean(const QString& word) const
{
    const auto it = m_clean.constFind(word.toLower());
    return it == m_clean.cend() ? word : it->canonical;
}

Vocabulary::Word Vocabulary::kindOf(const QString& word) const
{
    const auto it = m_kind.constFind(word.toLower());
    // An unknown word comes back as its own canonical form with its case kept, so only the empty
    // kind tells that it was not found.
    return it == m_kind.cend() ? Word { word, QString() } : *it;
}

QString Vocabulary::kindCode(const QString& repeat) const
{
    if (repeat.isEmpty())
        return {};
    return kindOf(repeat).kind;
}
