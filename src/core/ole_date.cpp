/*
 * Converts between Qt dates and times and a double whose whole part is the day and whose fraction,
 * without its sign, is the time.
 */
#include "core/ole_date.h"

#include <cmath>

namespace OleDate {

namespace {
    const QDate kEpoch(1899, 12, 30);
}

double fromDateTime(const QDate& date, const QTime& time)
{
    const double days = static_cast<double>(kEpoch.daysTo(date));
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    // Before the epoch the fraction is subtracted: 1899-12-29 6:00 becomes -1 - 0.25 = -1.25,
    // which date and time split again by truncating toward zero.
    return days >= 0 ? days + fraction : days - fraction;
}

double fromTime(const QTime& time)
{
    return fromDateTime(kEpoch, time);
}

QDate date(double value)
{
    if (!std::isfinite(value))
        return kEpoch;
    return kEpoch.addDays(static_cast<qint64>(std::trunc(value)));
}

QTime time(double value)
{
    if (!std::isfinite(value))
        return QTime(0, 0);
    double fraction = std::fabs(value - std::trunc(value));
    qint64 seconds = std::llround(fraction * 86400.0);
    // 0.999999 rounds to 86400 seconds, which addSecs would wrap to midnight of the same day.
    if (seconds >= 86400)
        seconds = 86399;
    return QTime(0, 0).addSecs(static_cast<int>(seconds));
}

bool isDate(double value)
{
    return std::isfinite(value) && value >= -657434.0 && value < 2958466.0;
}

}
