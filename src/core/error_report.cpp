/*
 * Turns an error number into a message and an end of the program, and builds the support e-mail
 * that may go with it. ErrMess takes one of two routes: a fixed message and an immediate end, or a
 * report box, an e-mail when a support address is offered, and the quit sequence. SendDebug hands
 * the text from supportMailBody, which reads AppState and the clock, to supportMailUrl, which
 * encodes it for a mailto link. The settings line comes from a replaceable builder shared by the
 * whole program.
 */
#include "core/error_report.h"

#include "core/settings_line.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/support_contact.h"
#include "core/ui_port.h"
#include "platform/clock.h"
#include "platform/shell_open.h"

#include <algorithm>

namespace {

constexpr qsizetype kDebugExcerptEntries = 8;

// A function-local static is constructed on the first call, so a builder can be installed even
// while other static objects are still being initialised.
SettingsLineBuilder& settingsLineBuilder()
{
    static SettingsLineBuilder builder;
    return builder;
}

const QString kOutOfMemoryText = QStringLiteral(
    "Windows reports that you are out of memory. Solvane will now terminate. To run and use it again, please "
    "close some other applications or make room on your hard drive if it's almost full.");
const QString kFileAccessText = QStringLiteral(
    "Solvane is unable to access its files on your computer. This problem generally happens when you try to "
    "use "
    "Solvane under a user account different than the one in which you installed Solvane. To solve this, try "
    "installing Solvane in the current user account. Solvane will now terminate.");
const QString kDiskFullText = QStringLiteral("Windows reports that you are either out of memory or your hard "
                                             "disk drive is full. Please free up some space "
                                             "and/or close some applications. Solvane will now terminate.");

void endWithFixedMessage(const QString& text)
{
    UiPort::instance().showMessage(text);
    UiPort::instance().endAtOnce(kEndAtOnceExitCode);
}

}

void setSettingsLineBuilder(SettingsLineBuilder builder)
{
    settingsLineBuilder() = std::move(builder);
}

void PutSettingsInString(QString& out)
{
    // An empty std::function tests false, so with no builder installed the line is built here from
    // AppState for the Report purpose. Calling the empty function instead would throw.
    const SettingsLineBuilder& builder = settingsLineBuilder();
    out = builder ? builder(true) : SettingsLine::build(AppState::instance(), SettingsLine::Purpose::Report);
}

QString supportMailBody(const QString& erreur)
{
    const AppState& state = AppState::instance();
    const QString now = timeOfDayText(Clock::instance().now().time());
    QString settingsLine;
    PutSettingsInString(settingsLine);
    // A StartTime that is not set yet gives an empty text, so an error early in start-up still
    // gets a body.
    const QString startTime = state.StartTime.isValid() ? dateTimeText(state.StartTime) : QString();

    QString body = erreur + QStringLiteral(" @ ") + now + QStringLiteral(" version(")
        + QStringLiteral(") Running Since ") + startTime + QStringLiteral(" - ") + settingsLine
        + QStringLiteral(" ||| ");
    const QStringList& list = state.DebugList;
    // Taking the smaller number keeps the start index from going below 0: 20 entries give count 8
    // and indexes 12 to 19, while 3 entries give count 3 and start at 0.
    const qsizetype count = std::min(list.size(), kDebugExcerptEntries);
    for (qsizetype i = list.size() - count; i < list.size(); ++i)
        body += QStringLiteral("\r\n") + list.at(i) + QStringLiteral(" --- ");
    return body;
}

QUrl supportMailUrl(const QString& titre, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(SupportContact::address());
    // Only the separators written here stay literal. An "&" in the body becomes %26 and a line
    // break %0D%0A, so the query keeps exactly two fields. The encoded bytes are plain ASCII,
    // which lets fromLatin1 below convert them without loss.
    const QByteArray query = QByteArrayLiteral("Subject=") + QUrl::toPercentEncoding(titre)
        + QByteArrayLiteral("&body=") + QUrl::toPercentEncoding(body);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

void SendDebug(const QString& titre, const QString& erreur)
{
    // No mail program is not an error: the caller goes on (and ends) all the same.
    ShellOpen::open(supportMailUrl(titre, supportMailBody(erreur)));
}

void ErrMess(int errn, const QString& proc)
{
    // Numbers without a case of their own, such as 53 or 55, leave the switch and take the report
    // route below.
    switch (errn) {
    case ErrorNumber::OutOfMemory:
    case ErrorNumber::OutOfStack:
        endWithFixedMessage(kOutOfMemoryText);
        return;
    case ErrorNumber::PathFileAccess:
        endWithFixedMessage(kFileAccessText);
        return;
    case ErrorNumber::DiskFull:
        endWithFixedMessage(kDiskFullText);
        return;
    default:
        break;
    }
    UiPort& ui = UiPort::instance();
    // Without an address to write to, the message names the error and no e-mail is begun.
    ui.showMessage(
        (SupportContact::offered() ? QStringLiteral("Solvane has generated an unusual error. Please report "
                                                    "this to help us improve Solvane.")
                    + QStringLiteral("\n\n")
                    + QStringLiteral(
                        "After you press 'Ok' below, an email template will show up with the "
                        "information we need to troubleshoot this. If an email template does not "
                        "show up, send an email to ")
                    + SupportContact::address() + QStringLiteral(" with this error number: ")
                                   : QStringLiteral("Solvane has generated an unusual error: error number "))
        + QString::number(errn) + QStringLiteral(" and this message: '") + proc + QStringLiteral("'.")
        + QStringLiteral("\n\n\n\n") + QStringLiteral("After you press OK, the program will terminate."));
    // The e-mail has to be started before unloadAllAndEnd, because that call ends the program.
    if (SupportContact::offered())
        SendDebug(QStringLiteral("Solvane - error") + QStringLiteral(" - PRIORITY"),
            QStringLiteral("Error number was") + QString::number(errn) + QStringLiteral(" in ") + proc);
    ui.processEvents();
    ui.unloadAllAndEnd();
}
