/*
 * Counts whole seconds down from a typed number of minutes: SetterTimer starts it, tick takes off
 * one second, and DisplayTimerNumbers decides whether zero was reached.
 */
#include "reminders/countdown.h"

#include <QRegularExpression>

#include <cmath>

QString Countdown::prompt()
{
    return QStringLiteral(
        "IMPORTANT: This is just a countdown timer, for short time durations. To set wake up alarms or "
        "long time reminders, click cancel here and use the 'SETUP' button on the main window.\n\n"
        "How many minutes do you want the countdown to last? (up to 99, no fractions, no seconds)");
}

bool Countdown::SetterTimer(const QString& answer)
{
    ResetTimer();
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    if (!number.match(answer).hasMatch())
        return false;
    double minutes = answer.trimmed().toDouble();
    if (minutes > 99)
        minutes = 99;
    // Also catches zero and negative input, which the pattern lets through.
    if (minutes < 0.1)
        return false;
    m_seconds = int(std::lround(minutes * 60));
    m_running = true;
    tick();
    return m_running;
}

void Countdown::ResetTimer()
{
    m_running = false;
    m_seconds = 0;
    DisplayTimerNumbers();
}

bool Countdown::tick()
{
    if (m_seconds > -1) {
        --m_seconds;
        return DisplayTimerNumbers();
    }
    return false;
}

bool Countdown::DisplayTimerNumbers()
{
    if (m_seconds < 0)
        m_seconds = 0;
    // Clearing m_running makes the end count once: further ticks at zero return false.
    if (m_seconds == 0 && m_running) {
        m_running = false;
        return true;
    }
    return false;
}

std::array<int, 4> Countdown::digits() const
{
    const int s = qMax(0, m_seconds);
    const int m = s / 60;
    const int r = s % 60;
    // 299 seconds is 4:59 and gives -1, 4, 5, 9.
    return { m >= 10 ? m / 10 : -1, m % 10, r / 10, r % 10 };
}
