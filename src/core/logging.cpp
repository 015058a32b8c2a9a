#include "core/logging.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/program_folder.h"
#include "core/support_contact.h"
#include "core/text_file.h"
#include "core/trap.h"
#include "core/ui_port.h"
#include "platform/clock.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace {

constexpr qsizetype kDebugListKeep = 2000; // entries kept before the new one is added

// The locale's long time format without its time-zone name: "h:mm:ss AP" rather than
// "h:mm:ss AP Central European Standard Time".
QString timeFormatWithoutZone()
{
    const QString format = QLocale().timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    return out.simplified();
}

}

QString timeOfDayText(const QTime& time)
{
    return QLocale().toString(time, timeFormatWithoutZone());
}

QString dateTimeText(const QDateTime& dateTime)
{
    return QLocale().toString(dateTime.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + timeOfDayText(dateTime.time());
}

void SaveLog(const QString& tosave)
{
    trapped(
        QStringLiteral("SaveLog"),
        [&](int& line) {
            QStringList& list = AppState::instance().DebugList;
            line = 10;
            while (list.size() > kDebugListKeep)
                list.removeFirst();
            line = 20;
            list.append(timeOfDayText(Clock::instance().now().time()) + QStringLiteral(": ") + tosave);
        },
        TrapPolicy::Always);
}

void TSlog(const QString& msg)
{
    const QString line = msg + QStringLiteral(" - ") + dateTimeText(Clock::instance().now());
    try {
        TextFile::appendLine(ProgramFolder::file(QStringLiteral("log.txt")), line);
    } catch (const AppError& e) {
        // A log that cannot be written (read-only folder, full disk) must not end the program
        // on its way to ringing: the entry stays in the debug list.
        if (e.number != ErrorNumber::PathFileAccess && e.number != ErrorNumber::DiskFull)
            throw;
        SaveLog(line);
    }
}

void deleteLogFile()
{
    QFile::remove(ProgramFolder::file(QStringLiteral("log.txt")));
}

void resetAlarmTsFile()
{
    try {
        TextFile::writeLines(ProgramFolder::file(QStringLiteral("alarmts.txt")), { QString() });
    } catch (const AppError& e) {
        // Nothing reads it back: a folder that cannot be written is told by the settings load.
        if (e.number != ErrorNumber::PathFileAccess && e.number != ErrorNumber::DiskFull)
            throw;
        SaveLog(e.description);
    }
}

void endForMissingFile(const QString& path, bool suggestReinstall)
{
    QString text = QStringLiteral("A file called ") + path
        + QStringLiteral(" could not be found and is needed in order to run Solvane. ");
    if (suggestReinstall)
        text += QStringLiteral("The best way to fix this is to reinstall Solvane. ");
    text += SupportContact::offer(QStringLiteral("If you didn't delete that file, please contact "),
        QStringLiteral(" and explain how it happened. "));
    text += QStringLiteral("The program will now terminate.");
    UiPort::instance().showMessage(text);
    UiPort::instance().endAtOnce(kEndAtOnceExitCode);
}

QString OpenLocalCheck(const QString& fn)
{
    QString result;
    trapped(QStringLiteral("OpenLocalCheck"), [&](int& line) {
        line = 10;
        const QString path = ProgramFolder::path() + QLatin1Char('/') + fn;
        line = 20;
        if (!QFileInfo(path).isFile()) {
            endForMissingFile(path, true);
            return;
        }
        line = 30;
        result = path;
    });
    return result;
}
