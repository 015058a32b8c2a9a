// The small text routines of text_helpers.h on outside text: list entries, file names, addresses.
#include "fuzz_support.h"

#include "core/text_helpers.h"
#include "core/text_utils.h"

#include <cmath>

// Each argument is drawn from the input in a set order, so changing the order, a type or a range
// makes a saved input stand for another case.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const bool utf16 = in.ConsumeBool();
    // Starts below 1 so that zero and negative field numbers and occurrence counts are tried too.
    const int n = in.ConsumeIntegralInRange(-3, 40);
    const auto number = in.ConsumeIntegral<qint16>();
    // Widths as measured (small whole numbers of pixels), or any double at all.
    auto consumeWidth = [&in]() {
        return in.ConsumeBool() ? double(in.ConsumeIntegralInRange(-100, 5000))
                                : in.ConsumeFloatingPoint<double>();
    };
    const double textWidth = consumeWidth();
    const double width = consumeWidth();
    const QString find = Fuzz::consumeText(in, utf16, 16);
    const QString replacement = Fuzz::consumeText(in, utf16, 16);
    const QString text = Fuzz::text(in.ConsumeRemainingBytesAsString(), utf16);

    // ReplaceAll works in place and so gets a copy; text itself must stay whole for the
    // comparisons further down.
    QString replaced = text;
    ReplaceAll(replaced, find, replacement);
    ReplaceFirst(text, find, replacement);
    // The text library follows the same replace rules (it trims its result).
    if (!find.contains(QLatin1Char(',')) && !find.contains(QLatin1Char(';'))
        && !replacement.contains(QLatin1Char(','))) {
        // Finding "a" and putting "b" gives the rule "replace|a;b". A ";" in find would move the
        // split between the two, so such inputs are skipped, while one in replacement may pass.
        const QString rule = QStringLiteral("replace|") + find + QLatin1Char(';') + replacement;
        Fuzz::check(TextUtils::ApplyRules(text, rule) == replaced.trimmed(), "both libraries replace alike",
            Fuzz::show(text) + QStringLiteral(" / ") + Fuzz::show(find) + QStringLiteral(" / ")
                + Fuzz::show(replacement));
    }

    const QString field = GetField(text, find, n);
    Fuzz::check(field.size() <= text.size(), "a field lies within the text");

    int nth = n;
    // Positions count from 1, and 0 means not found: "ab" in "abcab" gives 4 for the last
    // occurrence, which is why mid() below starts at 3.
    const int at = FindFromEnd(text, find, nth);
    Fuzz::check(at >= 0 && at <= text.size(), "FindFromEnd gives a position within the text");
    if (at > 0 && !find.isEmpty())
        Fuzz::check(
            QStringView(text).mid(at - 1, find.size()) == find, "FindFromEnd points at an occurrence");

    // ...and finds the last occurrence alike.
    if (!find.isEmpty() && !find.contains(QLatin1Char('|'))) {
        int one = 1;
        const int last = FindFromEnd(text, find, one);
        // For "abcab" and "ab" this is "4|ab"; with no occurrence the token is left out and "0|"
        // remains.
        const QString expected
            = last > 0 ? QString::number(last) + QLatin1Char('|') + find : QStringLiteral("0|");
        Fuzz::check(TextUtils::FindAnyToken(text, find, QStringLiteral(">"), -1) == expected,
            "both libraries find the last occurrence alike",
            Fuzz::show(text) + QStringLiteral(" / ") + Fuzz::show(find));
    }

    const QString two = TwoDigits(number);
    // Only a lower bound holds, since a qint16 such as 32767 needs more than two digits.
    Fuzz::check(two.size() >= 2, "TwoDigits gives two digits or more");

    const QString fitted = FitToWidth(text, textWidth, width);
    // A result of just "..." passes for any text, because chopping the dots leaves an empty start.
    Fuzz::check(
        fitted == text || (fitted.endsWith(QLatin1String("...")) && text.startsWith(fitted.chopped(3))),
        "FitToWidth keeps the text or its start with \"...\"");

    QString cleaned = text;
    const QString clean = Cleaner(cleaned);
    for (QChar ch : clean)
        Fuzz::check(ch.unicode() >= 32, "Cleaner leaves no control character");
    Fuzz::check(!clean.startsWith(QLatin1Char(' ')) && !clean.endsWith(QLatin1Char(' ')), "Cleaner trims");

    QString path = text;
    const QString name = Simplifier(path);
    // Simplifier returns the name and also leaves it in its argument, so path is compared after
    // the call, and text still holds the full path.
    Fuzz::check(name == path && text.endsWith(name), "Simplifier keeps the end of the path");
    return 0;
}
