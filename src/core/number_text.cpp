/*
 * Reads numbers leniently and prints them the same way under any regional setting, since parsing
 * uses the C locale and printing uses QString::number. wholeNumber passes the result of
 * leadingNumber to roundHalfEven, so a text without a usable number ends as 0, not as an error.
 * leadingNumber also skips tabs, which the trimming functions leave in place.
 */
#include "core/number_text.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace NumberText {

double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the scan to 0 to 9.
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    qsizetype end = i;
    // The exponent counts only with at least one digit: "2e3x" gives 2000, while "2e+x" ends
    // before the "e" and gives 2.
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        qsizetype k = j;
        while (k < n && text[k].isDigit() && text[k].unicode() < 128)
            ++k;
        if (k > j)
            end = k;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text.mid(start, end - start), &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    return value;
}

qint64 roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // The limit lies just below 2^63, about 9.22e18, because converting a double outside the
    // qint64 range is undefined.
    constexpr double limit = 9.0e18;
    if (value > limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::nearbyint(value)); // default rounding mode: halves to even
}

qint64 wholeNumber(const QString& text)
{
    return roundHalfEven(leadingNumber(text));
}

QString trimLeadingBlanks(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

QString trimTrailingBlanks(const QString& text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.left(e);
}

QString trimBlanks(const QString& text)
{
    return trimTrailingBlanks(trimLeadingBlanks(text));
}

QString formatNumber(double value)
{
    // Below 1e15 a whole double converts exactly, so 7.0 prints "7"; 1e15 itself takes the general
    // form and prints "1e+15".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

}
