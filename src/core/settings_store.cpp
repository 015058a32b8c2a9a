#include "core/settings_store.h"

#include "core/app_error.h"
#include "core/app_state.h"
#include "core/cp1252.h"
#include "core/error_report.h"
#include "core/list_files.h"
#include "core/logging.h"
#include "core/number_text.h"
#include "core/ole_date.h"
#include "core/program_folder.h"
#include "core/setting_value.h"
#include "core/settings_line.h"
#include "core/settings_record.h"
#include "core/support_contact.h"
#include "core/text_file.h"
#include "core/trap.h"
#include "core/ui_port.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPoint>
#include <QTime>

#include <cerrno>
#include <cstring>
#include <new>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcSettings, "solvane.settings", QtWarningMsg)

namespace {

const QString kNewsFile = QStringLiteral("news.ini");
const QString kRecordFile = QStringLiteral("sv.ini");
const QString kPapersFile = QStringLiteral("selpap.txt");
const QString kProgramsFile = QStringLiteral("selprog.txt");
const QString kWeeklyFile = QStringLiteral("weekly.ini");
const QString kRemindersFile = QStringLiteral("reminders.txt");
const QString kCatalogueFile = QStringLiteral("data-cat.txt");

constexpr int kVerifyAttempts = 4;
constexpr int kRepairs = 5;
constexpr int kSaveReruns = 3;

QString accessRefusedText()
{
    return QStringLiteral(
               "Solvane cannot save its settings because it is not allowed to write to the hard disk. "
               "Are you sure you have all the rights and privileges to use that computer under that "
               "account? If the problem persist, try running Solvane when logged in as the owner of "
               "the folder ")
        + ProgramFolder::path();
}

const QString kDiskFull = QStringLiteral(
    "Solvane cannot save your settings: the disk is full. Your alarms keep ringing with the settings in use; "
    "free up some space and Solvane will save them at your next change.");

const char kNotVerified[]
    = "Solvane saved its settings but could not read them back as written. Please check that the disk is "
      "working and has free space, then change a setting to save again.";

QByteArray readRecordBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(SettingsRecordFile::kRecordSize + 1);
}

QString firstLine(const QString& path)
{
    const QStringList lines = ListFiles::readLinesLimited(path, ListFiles::kListReadLimit);
    return lines.isEmpty() ? QString() : lines.first();
}

// Writes the settings line and the record, checking the line by reading it back; with
// withLists, the list files as well.
void writeSettingsFiles(bool withLists)
{
    AppState& st = AppState::instance();
    UiPort& ui = UiPort::instance();

    const QPoint position = ui.windowPositionTwips();
    st.record.windowTop = position.y();
    st.record.windowLeft = position.x();
    if (st.connectionOption >= 0 && st.connectionOption <= 2)
        st.settings.ChoixConnexion = st.connectionOption;

    const QString line = SettingsLine::build(st);
    ui.processEvents();

    const QString expected = NumberText::trimBlanks(fromStoredText(toStoredText(line)));
    const QString newsPath = ProgramFolder::file(kNewsFile);
    const QString recordPath = ProgramFolder::file(kRecordFile);
    bool verified = false;
    for (int attempt = 0; attempt < kVerifyAttempts && !verified; ++attempt) {
        TextFile::writeLines(newsPath, { line, QString() });
        ui.processEvents();
        const QByteArray record = SettingsRecordFile::encode(st.record);
        TextFile::writeBytes(recordPath, record);
        verified = NumberText::trimBlanks(firstLine(newsPath)) == expected
            && readRecordBytes(recordPath) == record;
        if (!verified)
            ui.processEvents();
    }
    if (!verified) {
        SaveLog(QStringLiteral("SaveChanges: news.ini or sv.ini did not read back as written"));
        ui.addLabMess(QString::fromLatin1(kNotVerified), QStringLiteral("alert"));
    }
    if (!withLists)
        return;

    ListFiles::writeEntryList(ProgramFolder::file(kPapersFile), st.Adresses);
    ListFiles::writeEntryList(ProgramFolder::file(kProgramsFile), st.proglist);
    ListFiles::writeWeekly(ProgramFolder::file(kWeeklyFile), st);
    if (st.remindersLoaded)
        ListFiles::writeReminders(ProgramFolder::file(kRemindersFile), st);
}

// Tells the user once that saving fails; the settings in memory stay in use.
void tellSaveFailure(int number, const QString& text, const QString& detail)
{
    AppState& st = AppState::instance();
    SaveLog(QStringLiteral("SaveChanges: ") + detail);
    qCWarning(lcSettings).noquote() << "settings not saved:" << detail;
    if (st.saveFailureTold == number)
        return;
    st.saveFailureTold = number;
    UiPort::instance().addLabMess(text, QStringLiteral("alert"));
}

bool g_saving = false;
bool g_saveAgain = false;

// SaveChanges' gates and error handling around one save.
void runSave(bool withLists)
{
    const AppState& st = AppState::instance();
    if (st.SaveBlocked || st.Loadage || !st.settingsLoaded)
        return;
    // A save asked for while one runs (events are let through during it) runs after it.
    if (g_saving) {
        g_saveAgain = true;
        return;
    }
    struct Running {
        Running() { g_saving = true; }
        ~Running() { g_saving = false; }
    } running;
    for (int run = 0; run < kSaveReruns; ++run) {
        g_saveAgain = false;
        try {
            writeSettingsFiles(withLists);
            AppState::instance().saveFailureTold = 0;
        } catch (const AppError& e) {
            // A full disk or a folder that cannot be written does not end the program: it goes
            // on ringing with what it holds, and the files keep what they held before.
            if (e.number == ErrorNumber::PathFileAccess)
                tellSaveFailure(e.number, accessRefusedText(), e.description);
            else if (e.number == ErrorNumber::DiskFull)
                tellSaveFailure(e.number, kDiskFull, e.description);
            else
                ErrMess(e.number, QStringLiteral("savechanges"));
            return;
        } catch (const std::bad_alloc&) {
            ErrMess(ErrorNumber::OutOfMemory, QStringLiteral("savechanges"));
            return;
        }
        if (!g_saveAgain || AppState::instance().Loadage || AppState::instance().SaveBlocked)
            return;
    }
}

void loadRecord(AppState& st)
{
    QByteArray bytes;
    QFile file(ProgramFolder::file(kRecordFile));
    if (file.exists()) {
        errno = 0;
        if (!file.open(QIODevice::ReadOnly))
            throw AppError(
                errorNumberForErrno(errno), file.fileName() + QStringLiteral(": ") + file.errorString());
        bytes = file.read(SettingsRecordFile::kRecordSize);
    }
    // Members a missing or short file does not reach get a new user's values, not zeros
    // (a zero volume or an empty sound kind would make a silent alarm).
    if (bytes.size() < SettingsRecordFile::kUsedSize)
        SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
    SettingsRecordFile::decode(bytes, st.record);
    for (size_t slot = 1; slot <= 6; ++slot) {
        st.record.soundKind[slot] = NumberText::trimLeadingBlanks(st.record.soundKind[slot]);
        st.record.presetFile[slot] = NumberText::trimLeadingBlanks(st.record.presetFile[slot]);
    }
    // A file that ends before the stored position leaves the window where start-up put it.
    constexpr qsizetype kPositionEnd = 7294;
    if (bytes.size() >= kPositionEnd)
        UiPort::instance().moveWindowTwips(QPoint(st.record.windowLeft, st.record.windowTop));
}

// False when the program is ending because a supplied file is missing.
bool loadCatalogue(AppState& st)
{
    st.ListeJ[0].clear();
    st.ListeJ[1].clear();
    const QString path = OpenLocalCheck(kCatalogueFile);
    if (path.isEmpty())
        return false;
    bool truncated = false;
    const QStringList lines = ListFiles::readLinesLimited(path, ListFiles::kCatalogueReadLimit, &truncated);
    for (const QString& line : lines) {
        st.ListeJ[1].append(line);
        UiPort::instance().processEvents();
    }
    if (truncated)
        SaveLog(QStringLiteral("LoaderVar: data-cat.txt read up to its size limit"));
    return true;
}

// The settings line, or a null text when the file holds none (empty, or no key at all).
QString readSettingsLine(const QString& path)
{
    bool truncated = false;
    const QStringList lines = ListFiles::readLinesLimited(path, ListFiles::kListReadLimit, &truncated);
    if (lines.isEmpty() || !SettingsLine::holdsAnyKey(lines.first()))
        return {};
    return lines.first();
}

// A log line for what the load corrected; log.txt may be out of reach (a read-only folder).
void logCorrection(const QString& text)
{
    SaveLog(text);
    try {
        TSlog(text);
    } catch (const AppError&) {
    }
}

// A wake-up time the record cannot mean (not a number, infinite, or beyond the dates a Date
// holds) becomes the new user's 7:00 AM rather than "12:00 AM".
void correctWakeUpTimes(SettingsRecord& r)
{
    const double sevenAM = OleDate::fromTime(QTime(7, 0));
    if (!OleDate::isDate(r.dailyWakeTime)) {
        logCorrection(QStringLiteral("LoaderVar: the daily wake-up time in sv.ini is no time of day (%1); "
                                     "7:00 AM is used")
                          .arg(r.dailyWakeTime));
        r.dailyWakeTime = sevenAM;
    }
    for (size_t d = 1; d <= 7; ++d) {
        if (!OleDate::isDate(r.weeklyTimes[d])) {
            logCorrection(
                QStringLiteral("LoaderVar: the wake-up time of weekday %1 in sv.ini is no time of day "
                               "(%2); 7:00 AM is used")
                    .arg(d)
                    .arg(r.weeklyTimes[d]));
            r.weeklyTimes[d] = sevenAM;
        }
    }
}

// Says once, at start, that the program folder cannot be written.
void checkFolderWritable()
{
    const QByteArray folder = QFile::encodeName(ProgramFolder::path());
    if (::access(folder.constData(), W_OK) == 0)
        return;
    AppState& st = AppState::instance();
    if (st.saveFailureTold == ErrorNumber::PathFileAccess)
        return; // a save of the load already said so
    SaveLog(QStringLiteral("LoaderVar: the program folder cannot be written: ")
        + QString::fromLocal8Bit(std::strerror(errno)));
    st.saveFailureTold = ErrorNumber::PathFileAccess;
    UiPort::instance().addLabMess(QStringLiteral("Solvane cannot save changes to your settings: its folder ")
            + ProgramFolder::path()
            + QStringLiteral(" is read-only. Your alarms ring with the settings that could be read."),
        QStringLiteral("alert"));
}

}

NewUserDetection::NewUserDetection()
{
    DetectBrowser = [](AppState& st) { st.settings.Browser = QStringLiteral("DEFAULT"); };
}

NewUserDetection& newUserDetection()
{
    static NewUserDetection detection;
    return detection;
}

bool CreateUser()
{
    AppState& st = AppState::instance();
    LineSettings& s = st.settings;
    NewUserDetection& detect = newUserDetection();
    s.VarUseSecurity = 0;
    s.VarSecDelay = 5;
    s.VarUseAn = 1;
    st.formatOption = 1;
    s.ChoixConnexion = 1;
    s.FAI = detect.DetectIP ? detect.DetectIP(st) : QString();
    st.record.AlarmOn = 1;
    s.delais = 5;
    st.record.dailyWakeTime = OleDate::fromTime(QTime(7, 0));
    if (detect.DetectBrowser)
        detect.DetectBrowser(st);
    if (detect.AfficherAlarme)
        detect.AfficherAlarme(st);
    s.FirstTimer = 1;
    st.sorteDalarmeOption = 0;
    s.MessageAl = QString();
    s.Dconn = 40;
    s.Dal = 5;
    s.SnoozeDelay = 5;
    s.Volume = 32768;
    s.Xferme = false;
    s.OnStartup = 0;
    s.TipsOn = 1;
    s.ClickSound = 1;
    s.PlayBackMethod = QStringLiteral("built-in");
    s.AMPMformat = detect.DetectTimeFormat ? detect.DetectTimeFormat() : 1;
    SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
    st.settingsLoaded = true;
    return true;
}

void SaveChanges()
{
    runSave(true);
}

void LoaderVar()
{
    AppState& st = AppState::instance();
    if (st.Loadage)
        return;
    st.Loadage = true;
    // On an error Loadage stays set: the program is ending, and no save may write the
    // half-loaded state over the user's files.
    trapped(
        QStringLiteral("LoaderVar"),
        [&st](int& line) {
            UiPort& ui = UiPort::instance();
            line = 1;
            const QStringList removed = TextFile::removeInterruptedSaves(ProgramFolder::path(),
                { kNewsFile, kRecordFile, kPapersFile, kProgramsFile, kWeeklyFile, kRemindersFile,
                    QStringLiteral("alarmts.txt"), QStringLiteral("show.txt") });
            if (!removed.isEmpty())
                SaveLog(QStringLiteral("LoaderVar: removed what interrupted saves left: ")
                    + removed.join(QStringLiteral(", ")));
            line = 2;
            loadRecord(st);
            correctWakeUpTimes(st.record);
            const bool recordComplete
                = QFileInfo(ProgramFolder::file(kRecordFile)).size() >= SettingsRecordFile::kUsedSize;

            line = 3;
            if (!loadCatalogue(st))
                return;

            line = 4;
            const QString newsPath = OpenLocalCheck(kNewsFile);
            if (newsPath.isEmpty())
                return;
            QString settingsLine = readSettingsLine(newsPath);
            for (int repairs = 0; settingsLine.isNull();) {
                AlertReset();
                // The record was read whole from its own file: keep it rather than reset the
                // wake-up times and sounds along with the settings line.
                const SettingsRecord kept = st.record;
                CreateUser();
                if (recordComplete)
                    st.record = kept;
                st.Loadage = false;
                // The lists are not loaded yet: only the settings line and the record are written.
                runSave(false);
                st.Loadage = true;
                ui.processEvents();
                // A repair that cannot be written (a read-only folder, a full disk) goes on with
                // the defaults it set; trying again would only end the program.
                if (st.saveFailureTold != 0)
                    break;
                if (++repairs >= kRepairs)
                    throw AppError(
                        ErrorNumber::InputPastEnd, newsPath + QStringLiteral(": no settings line"));
                settingsLine = readSettingsLine(newsPath);
            }

            line = 6;
            if (!settingsLine.isNull())
                SettingsLine::read(settingsLine, st);

            line = 11;
            const QString weeklyPath = ProgramFolder::file(kWeeklyFile);
            bool weeklyCreated = true;
            if (!TextFile::exists(weeklyPath)) {
                try {
                    TextFile::writeLines(weeklyPath, { QString() });
                } catch (const AppError& e) {
                    if (e.number != ErrorNumber::PathFileAccess && e.number != ErrorNumber::DiskFull)
                        throw;
                    // It cannot be created: it reads as the fresh file would.
                    SaveLog(QStringLiteral("LoaderVar: ") + e.description);
                    weeklyCreated = false;
                }
            }
            if (!weeklyCreated)
                ListFiles::readWeekly({ QString() }, st);
            else if (OpenLocalCheck(kWeeklyFile).isEmpty())
                return;
            else if (TextFile::size(weeklyPath) == 0)
                AlertReset();
            else
                ListFiles::readWeekly(ListFiles::readLinesLimited(weeklyPath, ListFiles::kListReadLimit), st);

            st.Adresses = ListFiles::readEntryList(ProgramFolder::file(kPapersFile));
            st.proglist = ListFiles::readEntryList(ProgramFolder::file(kProgramsFile));

            line = 12;
            st.Loadage = false;
            st.settingsLoaded = true;
            qCInfo(lcSettings).noquote() << "loaded from" << ProgramFolder::path();
            checkFolderWritable();
        },
        TrapPolicy::Always);
}

void AlertReset()
{
    UiPort::instance().showMessage(
        QStringLiteral(
            "There was a problem last time you closed Solvane and, because of that, some of your settings "
            "had to be resetted. This may have changed your wake up time, selected newspapers or other "
            "options. Please double-check these options to make sure that they correspond to your needs. "
            "If that problem happens too often, please contact ")
        + SupportContact::contact());
}

bool ReturnFalseTrue(const QVariant& var)
{
    return settingTrue(var);
}

bool CheckFile(const QString& f)
{
    return !f.isEmpty() && f.at(0) != QChar(0) && QFileInfo(f).isFile();
}
