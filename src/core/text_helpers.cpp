/*
 * Searches, replaces, splits and shortens text for the other subsystems. ReplaceAll repeats
 * ReplaceFirst under a fixed number of rounds, and ReplaceFirst searches a lower-case copy of
 * equal length so that the position also fits the original. Several functions change their
 * argument as well as returning a result, so callers that need the old text must pass a copy.
 */
#include "core/text_helpers.h"

#include "core/number_text.h"

#include <cmath>

namespace {

// Lower case one character at a time, so that positions in the copy are those of the original.
QString lowerKeepingLength(const QString& text)
{
    QString out = text;
    for (QChar& ch : out)
        ch = ch.toLower();
    return out;
}

}

QString ReplaceFirst(const QString& text, const QString& find, const QString& replacement)
{
    // Empty text comes back unchanged, whereas an empty find in other text matches at the front
    // and puts the replacement there.
    if (text.isEmpty())
        return text;
    const qsizetype p = lowerKeepingLength(text).indexOf(lowerKeepingLength(find));
    if (p < 0)
        return text;
    return text.left(p) + replacement + text.mid(p + find.size());
}

QString ReplaceAll(QString& text, const QString& find, const QString& replacement)
{
    // The bound is fixed before the first round, so a replacement that contains find still ends:
    // "+" to "++" in "a+b" runs 3 rounds and gives "a++++b".
    qsizetype rounds = 2000;
    if (!find.isEmpty() && !text.isEmpty())
        rounds = text.size() / find.size();
    for (qsizetype i = 0; i < rounds; ++i) {
        if (text.isEmpty() || !text.contains(find, Qt::CaseSensitive))
            break;
        text = ReplaceFirst(text, find, replacement);
    }
    return text;
}

QString GetField(const QString& text, const QString& separator, int n)
{
    const QString w = QLatin1Char(' ') + text;
    const qsizetype len = w.size();
    // 1-based positions, as in the field rules: the field runs from prev + 1 to next - 1.
    qsizetype prev = 0;
    for (int k = 1; k <= 10000; ++k) {
        if (k > 1 && prev == 0)
            return {};
        // A position beyond the end marks the last field. If a later field is wanted, the next
        // round starts from there, finds next equal to prev and returns empty.
        qsizetype next = len + 10;
        if (!separator.isEmpty() && prev < len && w.indexOf(separator, prev) >= 0) {
            const qsizetype from = prev + 1; // 0-based start of the search at position prev + 2
            const qsizetype found = from < len ? w.indexOf(separator, from) : -1;
            next = found >= 0 ? found + 1 : 0;
        }
        if (k == n) {
            if (next == 0)
                return NumberText::trimBlanks(w.mid(prev));
            if (next > prev) {
                QString f = NumberText::trimBlanks(w.mid(prev, next - prev - 1));
                // In "a,,b,c" field 2 is cut as ",b", because the search skips the character right
                // after the previous separator. Dropping the first character gives "b".
                if (!separator.isEmpty() && f.startsWith(separator))
                    f.remove(0, 1);
                return f;
            }
            return {};
        }
        prev = next;
    }
    return {};
}

int FindFromEnd(const QString& text, const QString& find, int& n)
{
    if (n == 0)
        n = 1;
    if (text.isEmpty() || !text.contains(find, Qt::CaseSensitive))
        return 0;
    const qsizetype len = text.size();
    if (n > 1) {
        int count = 0;
        // Counts down from the end: in "a/b/c" with n = 2, the slash at 4 is the first hit and the
        // one at 2 is returned.
        for (qsizetype i = len; i >= 1; --i) {
            if (i + find.size() <= len && QStringView(text).mid(i - 1, find.size()) == find) {
                if (++count == n)
                    return static_cast<int>(i);
            }
        }
        return 0;
    }
    if (find.isEmpty())
        return static_cast<int>(len);
    qsizetype last = -1;
    for (qsizetype p = text.indexOf(find); p >= 0; p = text.indexOf(find, p + 1))
        last = p;
    return static_cast<int>(last + 1);
}

QString TwoDigits(qint16 n)
{
    QString s = QString::number(n);
    if (s.size() < 2)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString FitToWidth(const QString& text, double textWidth, double width)
{
    if (!(textWidth > width))
        return text;
    if (text.isEmpty())
        return text;
    // Works with a mean character width: 20 characters 200 wide average 10, so a width of 100
    // keeps 8 characters before the dots.
    const double average = std::trunc(textWidth / static_cast<double>(text.size()));
    if (average == 0) // a division by zero leaves the text as it is
        return text;
    constexpr double kShare = static_cast<double>(0.8666667f); // 26/30 in single precision
    const double keep = std::trunc(kShare * width / average);
    if (!(keep > 0))
        return QStringLiteral("...");
    // Negative or unbounded widths can ask for more characters than a count holds: all of them.
    const qsizetype n = keep < static_cast<double>(text.size()) ? static_cast<qsizetype>(keep) : text.size();
    return text.left(n) + QStringLiteral("...");
}

QString Cleaner(QString& s)
{
    for (QChar& ch : s) {
        if (ch.unicode() < 33)
            ch = QLatin1Char(' ');
    }
    // Only the returned text is trimmed; s keeps its outer blanks.
    return NumberText::trimBlanks(s);
}

QString Simplifier(QString& a)
{
    for (int round = 0; round < 15; ++round) {
        // A backslash is taken before any slash, so "a/b\c" becomes "c" in one round.
        qsizetype p = a.indexOf(QLatin1Char('\\'));
        if (p < 0)
            p = a.indexOf(QLatin1Char('/'));
        if (p >= 0)
            a = a.mid(p + 1);
    }
    return a;
}
