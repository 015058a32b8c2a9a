/*
 * Follows an error from the place it is thrown to the end of the program. trapped and trapStep
 * turn exceptions into calls of ErrMess, which shows a message and then either ends at once or
 * opens a support mail and unloads. The UI port and the mail opener are recorders, so nothing
 * really ends and the tests can go on to read what was asked of them. The mail body gathers the
 * error text, the clock, the settings line and recent log entries, and is read back by parsing the
 * URL.
 */
#include "core/app_error.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/logging.h"
#include "core/settings_line.h"
#include "core/support_contact.h"
#include "core/trap.h"
#include "platform/shell_open.h"
#include "support/fake_clock.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include "support/recording_opener.h"
#include "support/support_address.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QUrlQuery>

#include <functional>

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Decodes fully, so expectations can be written as the plain text a mail program would show.
QString queryValue(const QUrl& url, const QString& key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// The members are built from top to bottom and destroyed in reverse, so the program folder
// outlasts the clock and both recorders.
class ErrorReportTest : public ::testing::Test {
protected:
    ~ErrorReportTest() override
    {
        // The builder and the support address are not members and would outlive the test. Without
        // this reset, the tests that rely on having no builder or no address would depend on the
        // order of the run.
        setSettingsLineBuilder({});
        SupportContact::reset();
    }

    TempProgramFolder folder;
    // This moment appears literally in the expected mail bodies as 8:05:03 AM.
    FakeClock clock { QDateTime(QDate(2026, 12, 21), QTime(8, 5, 3), QTimeZone("Europe/Berlin")) };
    RecordingUiPort ui;
    RecordingOpener mail;
};

// These texts are compared whole, so a change of wording in the program has to be repeated here.
const QString kOutOfMemory
    = QStringLiteral("Windows reports that you are out of memory. Solvane will now terminate. To run and use "
                     "it again, please close "
                     "some other applications or make room on your hard drive if it's almost full.");
const QString kFileAccess = QStringLiteral(
    "Solvane is unable to access its files on your computer. This problem generally happens when you try to "
    "use "
    "Solvane under a user account different than the one in which you installed Solvane. To solve this, try "
    "installing Solvane in the current user account. Solvane will now terminate.");
const QString kDiskFull = QStringLiteral("Windows reports that you are either out of memory or your hard "
                                         "disk drive is full. Please free up some space "
                                         "and/or close some applications. Solvane will now terminate.");

TEST_F(ErrorReportTest, EachClassOfNumberShowsItsTextAndEndsItsWay)
{
    // Needed for the rows that expect a mail: without an address ErrMess opens none.
    const SupportAddressSet address;
    struct Case {
        int errn;
        QString text; // empty: the report box
    };
    // The first four numbers have a fixed text and end at once with the exit code, without
    // unloading or a mail. The other three get the report box, one mail and an orderly unload.
    const Case cases[] = {
        { 7, kOutOfMemory },
        { 28, kOutOfMemory },
        { 75, kFileAccess },
        { 61, kDiskFull },
        { 5, {} },
        { 53, {} },
        { 55, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errn);
        // The recorders add up over calls, so each round starts them from nothing; otherwise the
        // size checks would fail from the second row on.
        ui.messages.clear();
        ui.endAtOnceCodes.clear();
        ui.unloadAllCalls = 0;
        mail.urls.clear();

        ErrMess(c.errn, QStringLiteral("SomeProc - line #20"));

        // Must stop the test on failure, because first() on an empty list is not allowed.
        ASSERT_EQ(ui.messages.size(), 1);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(ui.messages.first(), c.text);
            EXPECT_EQ(ui.endAtOnceCodes, QList<int>({ kEndAtOnceExitCode }));
            EXPECT_EQ(ui.unloadAllCalls, 0);
            EXPECT_TRUE(mail.urls.isEmpty());
        } else {
            EXPECT_TRUE(
                ui.messages.first().startsWith(QStringLiteral("Solvane has generated an unusual error.")));
            EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
            EXPECT_EQ(ui.unloadAllCalls, 1);
            ASSERT_EQ(mail.urls.size(), 1);
            EXPECT_TRUE(queryValue(mail.urls.first(), QStringLiteral("body"))
                            .startsWith(QStringLiteral("Error number was") + QString::number(c.errn)
                                + QStringLiteral(" in SomeProc - line #20 @ ")));
        }
    }
}

TEST_F(ErrorReportTest, ReportBoxNamesTheAddressNumberAndTextAndEventsRunBeforeTheEnd)
{
    // Set directly to control the exact address in the text; the fixture's destructor takes it
    // back.
    SupportContact::setAddress(QStringLiteral("help@example.org"));
    // The leading blank is deliberate input: it must reappear inside the quotes of the message.
    ErrMess(9, QStringLiteral(" Apply_Click - ligne 40"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.messages.first(),
        QStringLiteral(
            "Solvane has generated an unusual error. Please report this to help us improve Solvane.\n\n"
            "After you press 'Ok' below, an email template will show up with the information we need "
            "to troubleshoot this. If an email template does not show up, send an email to "
            "help@example.org with this error number: 9 and this message: ' Apply_Click - ligne "
            "40'.\n\n\n\nAfter you press OK, the program will terminate."));
    EXPECT_EQ(ui.eventRuns, 1);
    ASSERT_EQ(mail.urls.size(), 1);
    EXPECT_EQ(mail.urls.first().path(), QStringLiteral("help@example.org"));
    EXPECT_EQ(queryValue(mail.urls.first(), QStringLiteral("Subject")),
        QStringLiteral("Solvane - error - PRIORITY"));
}

TEST_F(ErrorReportTest, TheMailOpensBeforeTheProgramEndsAndFixedCasesWriteNothing)
{
    const SupportAddressSet address;
    // Starts at -1 so that a mail that never opened is told apart from one opened before any
    // unload, which gives 0.
    int unloadsWhenMailOpened = -1;
    // Mail and unload are noted by separate recorders, so their order can only be seen by reading
    // the unload count at the moment of opening.
    mail.onOpen = [&] { unloadsWhenMailOpened = ui.unloadAllCalls; };
    ErrMess(5, QStringLiteral("X - line #10"));
    EXPECT_EQ(unloadsWhenMailOpened, 0);
    EXPECT_EQ(ui.unloadAllCalls, 1);

    for (const int errn : { 7, 28, 61, 75 })
        ErrMess(errn, QStringLiteral("X - line #10"));
    // Still the one mail from error 5; the four fixed cases added none.
    EXPECT_EQ(mail.urls.size(), 1);
    // Neither way of ending may leave a file in the program folder.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// Built without a support address: the error is named, and no e-mail to nobody is begun.
TEST_F(ErrorReportTest, WithoutASupportAddressNoMailIsBegunNorAddressNamed)
{
    ErrMess(5, QStringLiteral("X - line #10"));
    EXPECT_TRUE(mail.urls.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.first().contains(QLatin1String("error number 5")))
        << ui.messages.first().toStdString();
    // The report text must change as well, since it would otherwise promise an email template that
    // never comes.
    EXPECT_FALSE(ui.messages.first().contains(QLatin1String("email"))) << ui.messages.first().toStdString();
    EXPECT_EQ(ui.unloadAllCalls, 1);
}

TEST_F(ErrorReportTest, NoMailProgramStillEnds)
{
    const SupportAddressSet address;
    // The opener now reports failure. The attempt is still recorded, and the program must neither
    // try again nor stay open.
    mail.result = false;
    ErrMess(5, QStringLiteral("X - line #10"));
    EXPECT_EQ(mail.urls.size(), 1);
    EXPECT_EQ(ui.unloadAllCalls, 1);
}

TEST_F(ErrorReportTest, MailBodyWithHostileSettingsParsesBackWhole)
{
    // The settings line starts with "#" and values may hold "&", "?", "%" and "+": unencoded,
    // the body would stop at the first "#" and a "&cc=" would add a recipient.
    setSettingsLineBuilder([](bool forReport) {
        // The mail must ask for the report form of the settings line.
        EXPECT_TRUE(forReport);
        return QStringLiteral(
            " #ChoixConnexion = 1 #FAI = a&cc=evil@example.com?x=1 #Browser = /opt/fire fox+%20/b");
    });
    // Supplies the time after "Running Since" in the body; without it that place stays blank.
    AppState::instance().StartTime = clock.local(2026, 12, 21, 7, 0, 0);
    // Ten entries go in, but the body carries only the last eight, which is why the expected text
    // below counts from 2 to 9.
    for (int i = 0; i < 10; ++i)
        SaveLog(QStringLiteral("entry %1").arg(i));

    SendDebug(QStringLiteral("Solvane - alarm troubleshooting"), QStringLiteral("It rang & then #stopped?"));

    ASSERT_EQ(mail.urls.size(), 1);
    const QUrl url = mail.urls.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), SupportContact::address());
    // A "#" left unencoded would start a fragment here and cut the body short.
    EXPECT_FALSE(url.hasFragment());
    const QUrlQuery query(url);
    EXPECT_FALSE(query.hasQueryItem(QStringLiteral("cc")));
    // Exactly Subject and body: each unencoded "&" in the settings or the message would add an
    // item.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(queryValue(url, QStringLiteral("Subject")), QStringLiteral("Solvane - alarm troubleshooting"));

    QString expected = QStringLiteral(
        "It rang & then #stopped? @ 8:05:03 AM version() Running Since 12/21/26 7:00:00 AM - "
        " #ChoixConnexion = 1 #FAI = a&cc=evil@example.com?x=1 #Browser = /opt/fire "
        "fox+%20/b ||| ");
    for (int i = 2; i < 10; ++i)
        expected += QStringLiteral("\r\n8:05:03 AM: entry %1 --- ").arg(i);
    EXPECT_EQ(queryValue(url, QStringLiteral("body")), expected);
}

TEST_F(ErrorReportTest, WithoutBuilderTheReportCarriesTheStoreLineAndNoEntries)
{
    // The old content shows that the string is replaced, not appended to.
    QString line = QStringLiteral("old");
    PutSettingsInString(line);
    // With no builder set, the line comes straight from the application state, in its report form.
    const QString storeLine = SettingsLine::build(AppState::instance(), SettingsLine::Purpose::Report);
    EXPECT_EQ(line, storeLine);
    EXPECT_FALSE(line.contains(QStringLiteral("#ASmp")));
    EXPECT_EQ(supportMailBody(QStringLiteral("E")),
        QStringLiteral("E @ 8:05:03 AM version() Running Since  - ") + storeLine + QStringLiteral(" ||| "));
}

// The trap convention.

TEST_F(ErrorReportTest, DivisionByZeroIsNeverReportedAndTheNextStepRuns)
{
    QStringList ran;
    // A division by zero ends only its own step: step 20 is abandoned and step 30 still runs.
    trapped(QStringLiteral("Compute"), [&](int& line) {
        trapStep(line, 10, [&] { ran << QStringLiteral("10"); });
        trapStep(line, 20,
            [&] { throw AppError(ErrorNumber::DivisionByZero, QStringLiteral("division by zero")); });
        trapStep(line, 30, [&] { ran << QStringLiteral("30"); });
    });
    // Thrown outside any step, it is caught by trapped itself, equally without a message or an
    // unload.
    trapped(QStringLiteral("Outside"), [&](int&) { throw AppError(ErrorNumber::DivisionByZero, QString()); });
    EXPECT_EQ(ran, QStringList({ QStringLiteral("10"), QStringLiteral("30") }));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(mail.urls.isEmpty());
    EXPECT_EQ(ui.unloadAllCalls, 0);
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
}

TEST_F(ErrorReportTest, TrappedErrorReachesErrMessWithItsProcedureText)
{
    const SupportAddressSet address;
    struct Case {
        TrapText form;
        QString expected;
    };
    // The two forms differ in more than the word: Ligne puts an extra blank before the procedure
    // name and drops the "#" before the number.
    const Case cases[] = {
        { TrapText::Line, QStringLiteral("Error number was5 in Compute - line #30 @ ") },
        { TrapText::Ligne, QStringLiteral("Error number was5 in  Compute - ligne 30 @ ") },
    };
    for (const Case& c : cases) {
        mail.urls.clear();
        bool after = false;
        trapped(
            QStringLiteral("Compute"),
            [&](int& line) {
                trapStep(
                    line, 30, [] { throw AppError(ErrorNumber::InvalidCall, QStringLiteral("bad call")); });
                // Not reached: unlike a division by zero, this error leaves the whole trapped
                // body, so no later step runs.
                after = true;
            },
            TrapPolicy::UnlessTestMode, c.form);
        EXPECT_FALSE(after);
        ASSERT_EQ(mail.urls.size(), 1);
        EXPECT_TRUE(queryValue(mail.urls.first(), QStringLiteral("body")).startsWith(c.expected))
            << queryValue(mail.urls.first(), QStringLiteral("body")).toStdString();
    }
}

TEST_F(ErrorReportTest, OutOfMemoryInsideATrapEndsAtOnce)
{
    // A plain std::bad_alloc carries no error number, yet must end like error 7: the same fixed
    // text, at once and without a mail.
    trapped(QStringLiteral("Grow"), [](int&) { throw std::bad_alloc(); });
    EXPECT_EQ(ui.messages, QStringList({ kOutOfMemory }));
    EXPECT_EQ(ui.endAtOnceCodes, QList<int>({ kEndAtOnceExitCode }));
}

TEST_F(ErrorReportTest, TestModeLetsErrorsThroughExceptForAlwaysTrappedProcedures)
{
    AppState::instance().TestMode = true;
    // Sets the line itself instead of using trapStep, so the exception meets trapped directly.
    const auto failing = [](int& line) {
        line = 10;
        throw AppError(ErrorNumber::InvalidCall, QStringLiteral("bad call"));
    };
    // In test mode the default policy hands the exception on to the caller, and nothing is shown
    // or mailed.
    EXPECT_THROW(trapped(QStringLiteral("Ordinary"), failing), AppError);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(mail.urls.isEmpty());

    // Test mode is still on; the Always policy alone brings back the message and the unload.
    trapped(QStringLiteral("LoaderVar"), failing, TrapPolicy::Always);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.unloadAllCalls, 1);
}

}
