/*
 * Turns the text typed into preference fields into values the settings can hold, and shapes names,
 * filters and volumes for display. The field checks answer bad input with a fallback value; the
 * hour check can also flag a refusal. Numbers are read in two ways: the hour and minute checks
 * want the entire text to be a number, while the snooze, sleep and 16-bit conversions take the
 * leading number and ignore what follows. No function keeps state, so the order of calls is free.
 */
#include "prefs/prefs_fields.h"

#include "core/number_text.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace PrefsFields {

bool isNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

// Whole is judged by value, not spelling: "7.0" and "1e1" pass, "7.5" does not. The 1e9 limit
// keeps the cast to qint64 exact.
static bool wholeNumber(const QString& text, qint64* n)
{
    double v = 0;
    if (!isNumber(text, &v) || v != std::floor(v) || std::fabs(v) > 1e9)
        return false;
    *n = static_cast<qint64>(v);
    return true;
}

HourCheck checkHour(const QString& text, const QString& lastGood)
{
    HourCheck r;
    qint64 n = 0;
    if (!wholeNumber(text, &n) || n < 1) {
        r.text = QStringLiteral("7");
    } else if (n > 24) {
        // lastGood goes back unchecked, so the caller must pass a text that was accepted before.
        r.invalid = true;
        r.text = lastGood;
    } else if (n > 12) {
        r.selectPM = true;
        r.text = QString::number(n - 12);
    } else {
        r.text = QString::number(n);
    }
    return r;
}

QString checkMinute(const QString& text)
{
    qint64 n = 0;
    if (!wholeNumber(text, &n) || n < 0)
        return QStringLiteral("00");
    // Writing the number anew drops blanks and surplus zeros before the padding: "007" becomes
    // "07", " 5" becomes "05".
    QString t = QString::number(n);
    if (t.size() < 2)
        t.prepend(QLatin1Char('0'));
    return t;
}

QString leadingNumberText(const QString& text)
{
    return NumberText::formatNumber(NumberText::leadingNumber(text));
}

QString normaliseSnoozeDelay(const QString& text)
{
    const double n = NumberText::leadingNumber(text);
    if (n > 99 || n < 1)
        return QStringLiteral("1");
    return NumberText::formatNumber(n);
}

QString normaliseSleepMinutes(const QString& text)
{
    const double n = NumberText::leadingNumber(text);
    if (n > 120 || n < 0)
        return QStringLiteral("2");
    return NumberText::formatNumber(n);
}

qint16 toInt16(const QString& text)
{
    const double n = NumberText::leadingNumber(text);
    // Both limits are tested before the cast, because converting an out-of-range double to qint16
    // is undefined. In between, 2.5 gives 2 and 3.5 gives 4.
    if (n >= std::numeric_limits<qint16>::max())
        return std::numeric_limits<qint16>::max();
    if (n <= std::numeric_limits<qint16>::min())
        return std::numeric_limits<qint16>::min();
    return static_cast<qint16>(NumberText::roundHalfEven(n));
}

QString fixedText(const QString& text, int width)
{
    // leftJustified pads but does not shorten by default, so left has to cut first.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

int clampIndex(qint64 v, int lo, int hi, int fallback)
{
    return v < lo || v > hi ? fallback : static_cast<int>(v);
}

int nextTab(int current)
{
    const int next = current + 1;
    return next > 4 ? 0 : next;
}

QString TrimPreset(QString val)
{
    // Starting at index 1 spares a leading dot. "SND-Rain.v2.mp3" is cut to "SND-Rain" and then
    // yields "Rain".
    const int dot = val.indexOf(QLatin1Char('.'), 1);
    if (dot > 0)
        val.truncate(dot);
    const int snd = val.indexOf(QStringLiteral("SND-"));
    if (snd >= 0)
        return NumberText::trimBlanks(val.mid(snd + 4));
    return NumberText::trimBlanks(val);
}

QString ShortenMiddle(const QString& text, int n)
{
    if (text.size() < n)
        return text;
    const int keep = n / 2 - 2;
    return text.left(keep) + QStringLiteral(" (...) ") + text.right(keep);
}

ChooserFilter chooserFilter(const QString& pairs)
{
    ChooserFilter r;
    const QStringList parts = pairs.split(QChar(u'\0'));
    QStringList entries;
    // Steps through whole pairs; an unpaired last part, such as the empty one after a closing NUL,
    // is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        QString pattern = parts[i + 1].trimmed();
        if (description.isEmpty() && pattern.isEmpty())
            continue;
        if (pattern.compare(QLatin1String("*.exe"), Qt::CaseInsensitive) == 0) {
            r.executablesOnly = true;
            QString d = description;
            d.replace(QLatin1String("(*.exe)"), QLatin1String(""), Qt::CaseInsensitive);
            // "Programs (*.exe)" with "*.exe" ends up as "Programs (*)".
            entries << NumberText::trimBlanks(d) + QStringLiteral(" (*)");
            continue;
        }
        if (description.endsWith(QLatin1Char('(') + pattern + QLatin1Char(')')))
            entries << description;
        else
            entries << description + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    r.filter = entries.join(QStringLiteral(";;"));
    return r;
}

int sliderPosition(qint64 volume)
{
    volume = qBound(qint64(0), volume, qint64(65535));
    return static_cast<int>(NumberText::roundHalfEven(double(volume) / 65535.0 * kSliderSpan));
}

qint32 sliderVolume(int position)
{
    position = qBound(0, position, kSliderSpan);
    // One slider step covers about 37 volume units, so a volume may come back slightly changed:
    // 32700 gives position 883, which gives 32693.
    return static_cast<qint32>(NumberText::roundHalfEven(double(position) / kSliderSpan * 65535.0));
}

}
