/*
 * Turns a time of day into the hour text, digit pictures and PM flag of the LED face, and works
 * out whether a wake-up time needs its small PM sign.
 */
#include "shell/clock_face.h"

#include <QLocale>

ClockReading readClock(QTime time, int AMPMformat)
{
    ClockReading r;
    const int h = time.hour();
    const int m = time.minute();
    r.Tminutes = QString::number(m);
    if (r.Tminutes.size() < 2)
        r.Tminutes.prepend(QLatin1Char('0'));
    if (AMPMformat == 1) {
        const int twelve = h % 12 == 0 ? 12 : h % 12;
        r.Theures = QString::number(twelve);
        r.AMPMTime = h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    } else {
        r.Theures = QString::number(h);
    }
    QString t = r.Theures;
    for (int i = 0; i < 2; ++i) {
        // A one-digit hour is padded on the left: "7" stores the blank in pictures[0] and becomes
        // " 7", so the second pass reads 7 at index 1 instead of running past the end.
        if (i == 0 && t.size() < 2) {
            r.pictures[0] = kBlankDigit;
            t.prepend(QLatin1Char(' '));
        } else {
            r.pictures[i] = t.at(i).digitValue();
        }
        r.pictures[2 + i] = r.Tminutes.at(i).digitValue();
    }
    r.pmLit = r.AMPMTime == QLatin1String("PM");
    return r;
}

bool wakeUpTimeIsPM(const QDateTime& d, const QString& s)
{
    if (d.time().hour() <= 11)
        return false;
    const bool hasPM = s.contains(QLatin1String("PM"));
    const bool hasAM = s.contains(QLatin1String("AM"));
    return hasPM || (!hasPM && !hasAM);
}

bool wakeUpTimeIsPM(const QDateTime& d)
{
    return wakeUpTimeIsPM(d, QLocale().toString(d, QLocale::ShortFormat));
}
