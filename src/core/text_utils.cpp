/*
 * Cuts, searches, decodes and rewrites text, and adds date parsing and a few system lookups.
 * Positions count from 1 with 0 for not found, and the small helpers at the top translate them to
 * QString's 0-based indexes. Separator searches share one list: SeparatorPosition refills it on
 * each call, so WordAt, ParagraphCut and TidyList all replace what an earlier LoadSeparatorSet put
 * there. Times and dates that cannot be read throw AppError, while most text functions answer bad
 * input with an empty or unchanged value.
 */
#include "core/text_utils.h"

#include "core/text_helpers.h"

#include "core/app_error.h"
#include "core/cp1252.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QThread>

#include <random>

namespace TextUtils {

namespace {

    constexpr int kTypeMismatch = 13;
    const QString kEndMarker = QStringLiteral("\u00B6EOF\u00B6");
    const QChar kPilcrow = QChar(0x00B6);

    // InStr: the position (from 1) of find in text searched from start; 0 when absent. An empty
    // find is found at start while start is within the text.
    int instr(int start, const QString& text, const QString& find, Qt::CaseSensitivity cs = Qt::CaseSensitive)
    {
        if (start < 1)
            start = 1;
        // Loops that go on from p + 1 rely on this: after a hit on the last character the start
        // lies past the end, and the 0 stops them.
        if (text.isEmpty() || start > text.size())
            return 0;
        if (find.isEmpty())
            return start;
        return int(text.indexOf(find, start - 1, cs)) + 1;
    }

    int instr(const QString& text, const QString& find)
    {
        return instr(1, text, find);
    }

    QString mid(const QString& text, int start, int length = -1)
    {
        // A start below 1 is moved to 1 without shortening length. A negative length means up to
        // the end.
        if (start < 1)
            start = 1;
        if (length < 0)
            return text.mid(start - 1);
        return text.mid(start - 1, length);
    }

    // Out of range gives an empty string, so comparing a neighbour that does not exist with a
    // blank is simply false.
    QString charAt(const QString& text, int pos)
    {
        return pos >= 1 && pos <= text.size() ? QString(text.at(pos - 1)) : QString();
    }

    QString ansiChar(int code)
    {
        return fromCp1252(QByteArray(1, char(code)));
    }

    // Lower case one character at a time, so that positions in the copy are those of the
    // original ("İ", U+0130, alone lowers to two characters).
    QString lowerKeepingLength(const QString& text)
    {
        QString out = text;
        for (QChar& ch : out)
            ch = ch.toLower();
        return out;
    }

    // The shared replace and field rules of text_helpers, by value.
    QString replaceAll(QString text, const QString& find, const QString& replacement)
    {
        return ReplaceAll(text, find, replacement);
    }

    QString getField(const QString& text, const QString& sep, int n)
    {
        return GetField(text, sep, n);
    }

    // n is taken by value because FindFromEnd needs a variable it can rewrite.
    int findFromEnd(const QString& text, const QString& find, int n)
    {
        return FindFromEnd(text, find, n);
    }

    double val(const QString& text)
    {
        return NumberText::leadingNumber(text);
    }

    int lastSeparator(const QString& path)
    {
        // Both searches give -1 when absent, so adding 1 yields the 1-based position of the later
        // separator, or 0 for none.
        return int(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')))) + 1;
    }

    QStringList& separatorSet()
    {
        // One list for the whole process, holding just the end marker until a set is loaded.
        static QStringList set { kEndMarker };
        return set;
    }

}

// Number types and booleans pass by type alone. Other values are judged as text, which may carry a
// sign, commas, one decimal point and an exponent: "1,234.5" and ".5" pass, "$5" and empty text do
// not.
bool isNumeric(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool:
        return true;
    default:
        break;
    }
    if (!value.canConvert<QString>())
        return false;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d[\\d,]*\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return number.match(value.toString().trimmed()).hasMatch();
}

// Substrings and paths.

QString SubstringInclusive(const QString& text, int a, int b)
{
    // The start is checked before the range, so a start below 1 throws even if nothing would be
    // cut. Positions 2 to 4 of "abcdef" give "bcd".
    if (a < 1)
        throw AppError(ErrorNumber::InvalidCall, QStringLiteral("SubstringInclusive: start below 1"));
    return b < a ? QString() : mid(text, a, b - a + 1);
}

QString SubstringUpTo(const QString& text, int a, int b)
{
    // Here an empty range is answered first, so a start below 1 throws only when there is
    // something to cut. The end is exclusive: 2 and 4 on "abcdef" give "bc".
    if (b < a + 1)
        return {};
    if (a < 1)
        throw AppError(ErrorNumber::InvalidCall, QStringLiteral("SubstringUpTo: start below 1"));
    return mid(text, a, b - a);
}

QString TextAfterLast(const QString& text, const QString& sep)
{
    // The last field's number is one more than the separator count: "a.b.c" has two points, so
    // field 3, "c", is returned.
    const QVariant count = CountOccurrences(sep, text);
    return getField(text, sep, (count.isValid() ? count.toInt() : 0) + 1);
}

QString FolderPart(const QString& path)
{
    const int p = lastSeparator(path);
    return p > 0 ? path.left(p) : QString();
}

// Complements FolderPart: "a/b.txt" splits at 2 into "a/" and "b.txt". A path ending in a
// separator has an empty name, and one without any is all name.
QString FileNamePart(const QString& path)
{
    const int p = lastSeparator(path);
    return p > 0 ? mid(path, p + 1) : path;
}

QString TimeOfDayText(const QString& text)
{
    const int p = instr(text, QStringLiteral(":"));
    // A colon that is missing or comes first has no hour before it, so there is no time to return.
    if (p <= 1)
        return {};
    // With a one-digit hour at the very start, "9:05 AM" takes 7 characters. Otherwise 8 are taken
    // from two before the colon, so "at 12:34 PM", with its colon at 6, gives "12:34 PM".
    if (p == 2)
        return text.left(7);
    return mid(text, p - 2, 8);
}

QString KeepEnds(const QString& text, int n)
{
    if (text.size() < n)
        return text;
    if (n < 2)
        return text.left(1);
    // An odd n is lowered so that both ends get the same share: 5 on "abcdefgh" becomes 4 and
    // gives "abgh".
    if (n % 2 == 1)
        --n;
    return text.left(n / 2) + text.right(n / 2);
}

QString ImageFileName(const QString& title)
{
    return replaceAll(title, QStringLiteral(" "), QStringLiteral("_")).toLower() + QStringLiteral(".jpg");
}

QString UnderscoresToSpaces(const QString& text)
{
    return replaceAll(
        replaceAll(text, QStringLiteral("_"), QStringLiteral(" ")), QStringLiteral("+"), QStringLiteral(" "));
}

// Counting and searching.

QVariant CountOccurrences(const QString& find, const QString& within)
{
    int count = 0;
    // The search resumes one character after each hit, so overlapping hits count: "aa" occurs
    // twice in "aaa". On reaching 5000 the count is given up and an invalid QVariant is returned,
    // which callers must test for.
    for (int p = instr(1, within, find); p > 0; p = instr(p + 1, within, find)) {
        if (++count >= 5000)
            return {};
    }
    return count;
}

bool HasDigit(const QVariant& value)
{
    if (isNumeric(value))
        return true;
    const QString text = value.toString();
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    return false;
}

QVariant FirstNumber(const QString& text)
{
    if (text.size() <= 1)
        return 0;
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // A number may start with a digit or a comma, and points are accepted only after that: "Only
    // $1,234.50 now" gives "1,234.50". The result is text when a number is found and the integer 0
    // otherwise.
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isDigit(text.at(i)) || text.at(i) == QLatin1Char(',')) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return 0;
    qsizetype end = start + 1;
    while (end < text.size()
        && (isDigit(text.at(end)) || text.at(end) == QLatin1Char(',') || text.at(end) == QLatin1Char('.')))
        ++end;
    return text.mid(start, end - start);
}

bool KeywordNear(const QString& text, int pos, const QString& keyword, int n)
{
    const int len = int(text.size());
    QString window;
    // The window spans about n characters on each side of pos and is cut off at the ends of the
    // text. In a text of 20 with pos 10 and n 3, it covers positions 7 to 12.
    if (len < 2 * n + 1)
        window = text;
    else if (pos - n <= 0)
        window = text.left(std::max(0, pos + n));
    else if (pos + n >= len)
        window = mid(text, pos - n + 1);
    else
        window = mid(text, pos - n, 2 * n);
    // Only the window is lowered, so keyword must already be in lower case to match.
    return instr(window.toLower(), keyword) > 0;
}

bool HasListedWord(const QString& text)
{
    // Words worth noticing, lower-case, two characters or more; none are listed yet.
    static const QStringList words;
    const QString lower = text.toLower();
    for (const QString& word : words) {
        if (word.size() < 2)
            break;
        if (lower.contains(word))
            return true;
    }
    return false;
}

// Returns "<position>|<token>", whose leading number ParagraphCut reads back, or "0|" when no
// token qualifies. Mode ">" keeps the token found furthest on, any other mode the nearest: for
// "blue|red" in "red or blue" they give "8|blue" and "1|red". With fromEnd at -1 each token is
// placed by its last occurrence, otherwise by its first.
QString FindAnyToken(const QString& text, const QString& tokens, const QString& mode, int fromEnd)
{
    const bool latest = mode == QLatin1String(">");
    int best = latest ? 0 : int(text.size());
    QString taken;
    bool any = false;
    const QStringList list = tokens.split(QLatin1Char('|')).mid(0, 1000);
    for (const QString& token : list) {
        if (token.isEmpty())
            continue;
        const int p = fromEnd == -1 ? findFromEnd(text, token, 1) : instr(text, token);
        // The comparisons are strict, so of two tokens at the same position the one listed first
        // is kept.
        if (latest ? p > best : (p != 0 && p < best)) {
            best = p;
            taken = token;
            any = true;
        }
    }
    if (!any)
        return QStringLiteral("0|");
    return QString::number(best) + QLatin1Char('|') + taken;
}

// Separator sets.

void LoadSeparatorSet(const QString& setName)
{
    QStringList& set = separatorSet();
    set.clear();
    if (setName == QLatin1String("notext")) {
        set << QStringLiteral(" ") << QString(QChar(8)) << QStringLiteral("&nbsp;") << QStringLiteral(">")
            << QStringLiteral("<") << QStringLiteral("\r\n") << QStringLiteral("\r") << QStringLiteral("\n")
            << QStringLiteral("(") << QStringLiteral(")");
    } else if (setName == QLatin1String("eol")) {
        // These are the tails of tags, so "p>" matches in both the opening and the closing form.
        set << QStringLiteral("li>") << QStringLiteral("br>") << QStringLiteral("p>") << QStringLiteral("td>")
            << QStringLiteral("tr>");
    } else if (setName.contains(kPilcrow)) {
        // A custom set is read up to its first empty item, so one that begins with the pilcrow
        // holds no separators.
        for (const QString& item : setName.split(kPilcrow)) {
            if (item.isEmpty() || set.size() >= 1000)
                break;
            set << item;
        }
    } else {
        // Any other name is itself the one separator, which is how TidyList searches for a comma.
        set << setName;
    }
    set << kEndMarker;
}

// The reference is to the shared list, so its contents change with the next separator search; copy
// it to keep it.
const QStringList& SeparatorSet()
{
    return separatorSet();
}

int SeparatorPosition(int start, int direction, const QString& text, const QString& setName, int n)
{
    LoadSeparatorSet(setName);
    if (n == 0)
        n = 1;
    const QStringList& set = separatorSet();
    const int len = int(text.size());
    const auto matchesAt = [&](int k) {
        for (const QString& item : set) {
            if (item == kEndMarker)
                break;
            // The extra length test leaves out a separator that ends on the last character of the
            // text.
            if (!item.isEmpty() && mid(text, k, int(item.size())) == item && k + item.size() <= len)
                return true;
        }
        return false;
    };
    int count = 0;
    if (direction < 0) {
        // A start of 0 means the far end when searching backwards and the first character when
        // searching forwards. Either way the result is where the n-th matching separator begins.
        for (int k = start == 0 ? len : start; k >= 1; --k)
            if (matchesAt(k) && ++count == n)
                return k;
    } else {
        for (int k = start == 0 ? 1 : start; k <= len; ++k)
            if (matchesAt(k) && ++count == n)
                return k;
    }
    return 0;
}

QString WordAt(const QString& text, int pos)
{
    if (pos < 1 || charAt(text, pos) == QLatin1String(" "))
        return {};
    int a = SeparatorPosition(pos, -1, text, QStringLiteral("notext"), 1);
    if (a == 0)
        a = 1;
    const int b = SeparatorPosition(pos, 1, text, QStringLiteral("notext"), 1);
    QString word;
    // The slice begins on the left separator and stops before the right one. For position 6 in
    // "one two six" the blanks are at 4 and 8, so " two" is cut and the final trim leaves "two".
    if (b > a)
        word = mid(text, a, b - a);
    else if (b == 0 && a > 0)
        word = mid(text, a);
    else
        word = text;
    return word.trimmed();
}

// Returns the separator closest to a keyword, or 0 when the text lacks either. For each separator
// it measures back to the latest keyword before it and forward to the earliest one after it. In
// "x, cat, y" with commas and "cat", both commas score 3 and the first, at 2, is kept because only
// a smaller distance replaces it.
int ParagraphCut(const QString& text, const QString& setName, const QString& keywords)
{
    const QString lowerText = lowerKeepingLength(text);
    const QString lowerKeywords = lowerKeepingLength(keywords);
    int bestDistance = 1000000;
    int result = 0;
    for (int i = 1; i <= 1000; ++i) {
        // The i-th separator is counted again from the start each time, so the cost grows quickly
        // with the number of separators.
        const int s = SeparatorPosition(1, 1, text, setName, i);
        if (s == 0)
            break;
        const int p = int(val(FindAnyToken(lowerText.left(s), lowerKeywords, QStringLiteral(">"), 1)));
        if (p > 0 && s - p < bestDistance) {
            bestDistance = s - p;
            result = s;
        }
        const int q = int(val(FindAnyToken(mid(lowerText, s), lowerKeywords, QStringLiteral("<"), 1)));
        if (q > 0 && q < bestDistance) {
            bestDistance = q;
            result = s;
        }
    }
    return result;
}

// Decoding and markup.

int HexToByte(const QString& digits)
{
    // Comparing with the written form of each byte demands exactly two hex digits in either case:
    // "4F" gives 79, while "4" and "+1" give -1.
    for (int v = 0; v < 256; ++v)
        if (digits.compare(QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')), Qt::CaseInsensitive) == 0)
            return v;
    return -1;
}

QString PercentDecode(const QString& text)
{
    QString out = text;
    for (int round = 0; round < 1000; ++round) {
        const int p = instr(out, QStringLiteral("%"));
        // A percent sign needs two characters after it to be decoded, so one closer to the end
        // stops the loop.
        if (p == 0 || p > out.size() - 2)
            break;
        const int v = HexToByte(mid(out, p + 1, 2));
        // Codes 0 and 1 are not decoded, nor is a pair that is not hexadecimal, for which
        // HexToByte gives -1.
        if (v > 1 && v < 256)
            out = out.left(p - 1) + ansiChar(v) + mid(out, p + 3);
    }
    return out;
}

QString FormDecode(const QString& text)
{
    // Plus signs must turn into blanks before the codes are decoded, so that a plus written as
    // "%2B" survives as a plus.
    QString out = replaceAll(text, QStringLiteral("+"), QStringLiteral(" "));
    // Encoded line ends become blanks here, before the loop below could turn them into real line
    // breaks.
    out = replaceAll(out, QStringLiteral("%0D"), QStringLiteral(" "));
    out = replaceAll(out, QStringLiteral("%0A"), QStringLiteral(" "));
    // Puts back the plus of "#+insert" that the first replacement turned into a blank.
    out = replaceAll(out, QStringLiteral("# insert"), QStringLiteral("#+insert"));
    for (int code = 1; code <= 240; ++code)
        out = replaceAll(out,
            QStringLiteral("%") + QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper(),
            ansiChar(code));
    return out;
}

QString EscapeAmpersand(const QString& text)
{
    if (!text.toLower().contains(QLatin1String("http")))
        return text;
    for (int p = instr(text, QStringLiteral("&")); p > 0; p = instr(p + 1, text, QStringLiteral("&"))) {
        // A semicolon within 8 characters, counting the sign itself, marks an entity such as
        // "&amp;" and is passed over. The first sign without one is escaped and the function
        // returns at once.
        if (!mid(text, p, 8).contains(QLatin1Char(';')))
            return text.left(p - 1) + QStringLiteral("&amp;") + mid(text, p + 1);
    }
    return text;
}

QString AttributeValue(const QString& text)
{
    const int eq = instr(text, QStringLiteral("="));
    if (eq == 0)
        return {};
    QString v = mid(text, eq + 1).trimmed();
    if (v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char('"')))
        v.remove(0, 1);
    // Each stop shortens what the previous ones left, so the value ends at whichever comes first,
    // regardless of their order here.
    for (const QChar stop : { QLatin1Char('"'), QLatin1Char('\''), QLatin1Char(' '), QLatin1Char('>') }) {
        const qsizetype at = v.indexOf(stop);
        if (at >= 0)
            v.truncate(at);
    }
    return v;
}

QString StripMarkup(const QString& text)
{
    QString t = text;
    int s = 1;
    int e = 1;
    for (int round = 0; round < 10000; ++round) {
        s = instr(s, t, QStringLiteral("<"));
        if (s == 0) {
            s = instr(e, t, QStringLiteral("&"));
            if (s == 0)
                break;
            e = instr(s, t, QStringLiteral(";"));
        } else {
            e = instr(s, t, QStringLiteral(">"));
        }
        if (e > s) {
            const int len = int(t.size());
            // A blank is put in only when both neighbours exist and neither is a blank, so that
            // "a<b>c" gives "a c" and the words do not run together.
            const bool blank = s > 1 && e < len && charAt(t, s - 1) != QLatin1String(" ")
                && charAt(t, e + 1) != QLatin1String(" ");
            t = t.left(s - 1) + (blank ? QStringLiteral(" ") : QString()) + mid(t, e + 1);
        } else {
            // Markup that is never closed takes the rest of the text with it: "abc<de" becomes
            // "abc".
            t = t.left(s - 1);
        }
    }
    return t;
}

// Text forms.

QString WithOrdinalSuffix(const QString& numberText)
{
    QString t = numberText.trimmed();
    const QChar last = t.isEmpty() ? QChar() : t.back();
    if (last == QLatin1Char('1'))
        t += QStringLiteral("st");
    else if (last == QLatin1Char('2'))
        t += QStringLiteral("nd");
    else if (last == QLatin1Char('3'))
        t += QStringLiteral("rd");
    else if (last == QLatin1Char('0') || (last >= QLatin1Char('4') && last <= QLatin1Char('9')))
        t += QStringLiteral("th");
    // The suffix was chosen by the last digit alone, so 11, 12 and 13 arrive here with the wrong
    // ending and are replaced whole.
    if (t == QLatin1String("11st"))
        return QStringLiteral("11th");
    if (t == QLatin1String("12nd"))
        return QStringLiteral("12th");
    if (t == QLatin1String("13rd"))
        return QStringLiteral("13th");
    return t;
}

QString RatingWord(double rating)
{
    double r = rating * 10;
    // Accepts a rating as it is or ten times as large: 4.5 becomes 45 directly, and 45 becomes 450
    // and then 45 again, both giving "fourhalf". Anything between the half steps, such as 3.7,
    // matches no word and returns empty.
    if (r > 50)
        r /= 10;
    static const char* const words[] = { "zero", "half", "one", "onehalf", "two", "twohalf", "three",
        "threehalf", "four", "fourhalf", "five" };
    for (int i = 0; i <= 10; ++i)
        if (r == i * 5)
            return QString::fromLatin1(words[i]);
    return {};
}

QVariant PriceText(const QVariant& value)
{
    // Values that are not numeric, words for example, are handed back untouched.
    if (!isNumeric(value))
        return value;
    QString t = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float
        ? NumberText::formatNumber(value.toDouble())
        : value.toString();
    const int dot = instr(t, QStringLiteral("."));
    // A single decimal is filled to two, so "12.5" ends as "$12.50", while "7" has no point and
    // becomes "$7".
    if (dot > 0 && t.size() - dot <= 1)
        t += QStringLiteral("0");
    // The zero has to go in before the dollar sign, or ".50" would no longer begin with its point.
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (!t.contains(QLatin1Char('$')))
        t.prepend(QLatin1Char('$'));
    return t;
}

QString TidyList(const QString& text)
{
    QString t = replaceAll(text, QStringLiteral(" ,"), QStringLiteral(","));
    t = replaceAll(t, QStringLiteral(" ."), QStringLiteral("."));
    t = replaceAll(t, QStringLiteral(",."), QString());
    t = replaceAll(t, QStringLiteral(",,"), QStringLiteral(", "));
    t = t.trimmed();
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    // Start 0 with direction -1 finds the last comma, which gives way to " and ": "red,green,blue"
    // becomes "red,green and blue."
    const int last = SeparatorPosition(0, -1, t, QStringLiteral(","), 1);
    if (last > 0)
        t = t.left(last - 1) + QStringLiteral(" and ") + mid(t, last + 1);
    t += QLatin1Char('.');
    // Text that already ended in a point would now have two, so one is taken off.
    if (t.endsWith(QLatin1String("..")))
        t.chop(1);
    return t;
}

QString PickRandomChoices(const QString& text)
{
    QString t = text;
    for (int group = 0; group < 50; ++group) {
        // The seed is the clock's current second, so a fixed clock gives repeatable picks.
        std::minstd_rand random(unsigned(Clock::instance().now().time().second()) + 1u);
        const int open = instr(t, QStringLiteral("(--"));
        const int close = open > 0 ? instr(open + 1, t, QStringLiteral("--)")) : 0;
        // In "(--)" the opening and closing marks share their dashes: they are found at 1 and 2,
        // too close to form a group, and the loop ends.
        if (open == 0 || close == 0 || close < open + 2)
            break;
        QStringList choices;
        // "(---)" passes the check above with a negative length, which max turns into 0, so the
        // group is replaced by nothing. Choices are read up to the first empty one and at most 20
        // are kept.
        for (const QString& c : mid(t, open + 3, std::max(0, close - open - 3)).split(QLatin1Char('|'))) {
            if (c.isEmpty() || choices.size() >= 20)
                break;
            choices << c;
        }
        QString choice;
        if (!choices.isEmpty()) {
            const double fraction = std::uniform_real_distribution<double>(0.0, 1.0)(random);
            // With 3 choices a fraction of 0.5 gives 2.5, cut to 2, the second choice. The min
            // keeps the index in range should the fraction round up to 1.
            const int index = std::min(int(1 + fraction * double(choices.size())), int(choices.size()));
            choice = choices.at(index - 1);
        }
        t = t.left(open - 1) + choice + mid(t, close + 3);
    }
    return t;
}

QString ApplyRules(const QString& value, const QString& rules)
{
    QString v = value;
    // Rules run from left to right, each on the result of the one before. A failed test empties
    // the value but does not stop the later rules. As commas part the rules, an argument cannot
    // contain one.
    for (const QString& rule : rules.split(QLatin1Char(','))) {
        const qsizetype bar = rule.indexOf(QLatin1Char('|'));
        const QString op = bar < 0 ? rule : rule.left(bar);
        const QString arg = bar < 0 ? QString() : rule.mid(bar + 1);
        if (op == QLatin1String("replace")) {
            const qsizetype semi = arg.indexOf(QLatin1Char(';'));
            // Without a semicolon the replacement is empty, so the rule deletes its argument from
            // the value.
            v = replaceAll(v, semi < 0 ? arg : arg.left(semi), semi < 0 ? QString() : arg.mid(semi + 1));
        } else if (op == QLatin1String("yesifhas")) {
            if (instr(v, arg) > 0)
                v = QStringLiteral("yes");
        } else if (op == QLatin1String("numonly")) {
            if (!isNumeric(v))
                v.clear();
        } else if (op == QLatin1String("maxlen")) {
            if (v.size() > val(arg))
                v.clear();
        } else if (op == QLatin1String("minlen")) {
            if (v.size() < val(arg))
                v.clear();
        } else if (op == QLatin1String("musthave")) {
            if (instr(v, arg) <= 0)
                v.clear();
        } else if (op == QLatin1String("numonlyand")) {
            for (QChar& c : v)
                if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !arg.contains(c))
                    c = QLatin1Char(' ');
            // Runs of blanks are narrowed before later length rules count them: "12 kg" becomes
            // "12" with three blanks, then with one, and so passes a maxlen of 4.
            v = replaceAll(v, QStringLiteral("  "), QStringLiteral(" "));
        } else if (op == QLatin1String(">")) {
            // Both sides are compared by their leading number, and an equal value is cleared too.
            if (!(val(v) > val(arg)))
                v.clear();
        } else if (op == QLatin1String("<")) {
            if (!(val(v) < val(arg)))
                v.clear();
        }
    }
    return v.trimmed();
}

// Dates and system.

QDateTime TodayAtTime(const QString& hour, const QString& minute, const QString& ampm)
{
    bool hourOk = false;
    bool minuteOk = false;
    int h = hour.trimmed().toInt(&hourOk);
    const int m = minute.trimmed().toInt(&minuteOk);
    const QString marker = ampm.trimmed().toUpper();
    bool ok = hourOk && minuteOk && m >= 0 && m <= 59;
    // Without a marker the hour is read on the 24-hour clock; any marker other than AM or PM is
    // refused.
    if (marker.isEmpty()) {
        ok = ok && h >= 0 && h <= 23;
    } else if (marker == QLatin1String("AM") || marker == QLatin1String("PM")) {
        ok = ok && h >= 0 && h <= 12;
        // Twelve is set to 0 before PM adds its 12, so 12 AM becomes 0 and 12 PM becomes 12.
        if (h == 12)
            h = 0;
        if (marker == QLatin1String("PM"))
            h += 12;
    } else {
        ok = false;
    }
    if (!ok)
        throw AppError(kTypeMismatch, QStringLiteral("Not a time of day: %1:%2 %3").arg(hour, minute, ampm));
    const Clock& clock = Clock::instance();
    return QDateTime(clock.today(), QTime(h, m), clock.zone());
}

QDateTime DateFromText(const QString& text)
{
    const int colon = instr(text, QStringLiteral(":"));
    // The first colon is taken as the one between date and time, so "1/2/2024:3:04 PM" is read as
    // "1/2/2024 3:04 PM".
    const QString joined = colon > 0
        ? text.left(colon - 1).trimmed() + QLatin1Char(' ') + mid(text, colon + 1).trimmed()
        : text.trimmed();
    const QLocale locale;
    const QString dateFormats[] = { locale.dateFormat(QLocale::ShortFormat), QStringLiteral("M/d/yyyy"),
        QStringLiteral("yyyy-MM-dd") };
    const QString timeFormats[] = { QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"),
        QStringLiteral("H:mm:ss"), QStringLiteral("H:mm") };
    const Clock& clock = Clock::instance();
    // The locale's own short form is tried first and so decides whether "1/2/2024" starts with the
    // day or the month. A date without a time becomes midnight.
    for (const QString& d : dateFormats) {
        for (const QString& t : timeFormats) {
            QDateTime dt = locale.toDateTime(joined, d + QLatin1Char(' ') + t);
            if (dt.isValid()) {
                // A two-digit year is parsed into the 1900s, so 24 arrives as 1924 and is moved to
                // 2024, while 30 stays 1930.
                if (dt.date().year() < 1930 && d.count(QLatin1Char('y')) == 2)
                    dt = dt.addYears(100);
                // The date and time are kept as read and placed in the clock's zone, not converted
                // to it.
                return QDateTime(dt.date(), dt.time(), clock.zone());
            }
        }
        const QDate dateOnly = locale.toDate(joined, d);
        if (dateOnly.isValid())
            return QDateTime(dateOnly, QTime(0, 0), clock.zone());
    }
    throw AppError(kTypeMismatch, QStringLiteral("Not a date: %1").arg(text));
}

QString WaitSeconds(int n)
{
    // Blocks the calling thread for the whole wait; 0 or a negative n returns at once.
    if (n > 0)
        QThread::sleep(unsigned(n));
    return QStringLiteral("ok");
}

bool ProcessRunning(const QString& name)
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return false;
    const QString wanted = name.toLower();
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : entries) {
        bool numeric = false;
        // Only the numbered folders of /proc stand for processes.
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        QString exe = QFileInfo(QFile::symLinkTarget(proc.filePath(pid + QStringLiteral("/exe")))).fileName();
        // The exe link cannot be read for kernel threads or, without the rights, for other users'
        // processes. The comm file then supplies the name, which Linux cuts to 15 characters.
        if (exe.isEmpty()) {
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly))
                exe = QString::fromLocal8Bit(comm.readAll()).trimmed();
        }
        // Part of a name is enough, so "note" also finds "notepad".
        if (!exe.isEmpty() && exe.toLower().contains(wanted))
            return true;
    }
    return false;
}

// Despite its name it opens nothing: it returns the full path, or an empty string after reporting
// a missing file, so callers must be ready for empty.
QString OpenProgramFile(const QString& fileName)
{
    const QString path = ProgramFolder::path() + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile()) {
        endForMissingFile(path, false);
        return {};
    }
    return path;
}

void InsertSorted(QStringList& list, const QString& separator, const QString& item)
{
    const auto key = [&](const QString& entry) {
        return val(separator.isEmpty() ? entry : entry.section(separator, 0, 0));
    };
    const double itemKey = key(item);
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The list must already run from the highest key to the lowest, the key being the leading
        // number before the separator. The item goes before the first smaller key, so it follows
        // entries equal to it: "5|c" lands after "5|b" and before "3|d".
        if (key(list.at(i)) < itemKey) {
            list.insert(i, item);
            return;
        }
    }
    list.append(item);
}

}
