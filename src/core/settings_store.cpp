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
// The files the settings load reads, in the order its notice names them ("reminders.txt" is read,
// and what is wrong with it told, by the reminders loader).
const QStringList kLoadedFiles
    = { kRecordFile, kNewsFile, kPapersFile, kProgramsFile, kWeeklyFile, kCatalogueFile };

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

// Stored files this run must not write: a damaged file that could not be kept aside.
QStringList g_keepAsIs;
// Paths held by folders that the user has been told of.
QStringList g_toldTaken;

// Whether the save may write the file: not where a folder has its name (nothing can be written
// there; the user is told once), nor over a file the load could not read and could not keep.
bool mayWrite(const QString& path)
{
    if (g_keepAsIs.contains(path))
        return false;
    if (!TextFile::takenByNonFile(path))
        return true;
    if (!g_toldTaken.contains(path)) {
        g_toldTaken.append(path);
        const QString name = QFileInfo(path).fileName();
        SaveLog(QStringLiteral("SaveChanges: a folder has the name of ") + path);
        qCWarning(lcSettings).noquote() << "not saved, a folder has its name:" << path;
        UiPort::instance().addLabMess(
            QStringLiteral("Solvane cannot save %1: a folder has taken its name in %2. "
                           "Your settings stay in use; move the folder away to keep "
                           "your changes.")
                .arg(name, ProgramFolder::path()),
            QStringLiteral("alert"));
    }
    return false;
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
    const bool writeNews = mayWrite(newsPath);
    const bool writeRecord = mayWrite(recordPath);
    bool verified = false;
    for (int attempt = 0; attempt < kVerifyAttempts && !verified; ++attempt) {
        if (writeNews)
            TextFile::writeLines(newsPath, { line, QString() });
        ui.processEvents();
        const QByteArray record = SettingsRecordFile::encode(st.record);
        if (writeRecord)
            TextFile::writeBytes(recordPath, record);
        verified = (!writeNews || NumberText::trimBlanks(firstLine(newsPath)) == expected)
            && (!writeRecord || readRecordBytes(recordPath) == record);
        if (!verified)
            ui.processEvents();
    }
    if (!verified) {
        SaveLog(QStringLiteral("SaveChanges: news.ini or sv.ini did not read back as written"));
        ui.addLabMess(QString::fromLatin1(kNotVerified), QStringLiteral("alert"));
    }
    if (!withLists)
        return;

    const auto list = [](const QString& name) {
        const QString path = ProgramFolder::file(name);
        return mayWrite(path) ? path : QString();
    };
    if (const QString path = list(kPapersFile); !path.isEmpty())
        ListFiles::writeEntryList(path, st.Adresses);
    if (const QString path = list(kProgramsFile); !path.isEmpty())
        ListFiles::writeEntryList(path, st.proglist);
    if (const QString path = list(kWeeklyFile); !path.isEmpty())
        ListFiles::writeWeekly(path, st);
    if (st.remindersLoaded) {
        if (const QString path = list(kRemindersFile); !path.isEmpty())
            ListFiles::writeReminders(path, st);
    }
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

// How the record came out of "sv.ini".
struct RecordLoad {
    enum class Kind {
        Missing, // no file yet: a new user's record
        Whole, // read whole
        Short, // cut short: what it holds was read, a new user's values beyond
        Long, // longer than a record: its first record was read
        Reset, // not a record this program wrote: a new user's record
        Taken, // a folder has the name: a new user's record
    };
    Kind kind = Kind::Missing;
    QString problem; // what is wrong with the file, for the log and the notice
    QString keptAs; // where the damaged file is kept
    bool dailyRead = false; // the daily wake-up time came from the file
    bool readWhole() const { return kind == Kind::Whole || kind == Kind::Long; }
};

RecordLoad loadRecord(AppState& st)
{
    using Kind = RecordLoad::Kind;
    RecordLoad load;
    const QString path = ProgramFolder::file(kRecordFile);
    const QFileInfo info(path);
    // A missing file gets a new user's values, not zeros (a zero volume or an empty sound kind
    // would make a silent alarm); so do members a short file does not reach.
    if (!info.exists()) {
        SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
        return load;
    }
    if (!info.isFile()) {
        SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
        load.kind = Kind::Taken;
        return load;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(
            errorNumberForErrno(errno), file.fileName() + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.read(SettingsRecordFile::kRecordSize);
    const qint64 size = file.size();
    file.close();

    SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
    load.kind = Kind::Reset;
    if (size == 0) {
        load.problem = QStringLiteral("it is empty");
    } else if (!SettingsRecordFile::textsReadable(bytes)) {
        load.problem = QStringLiteral("it holds bytes that are no settings");
    } else {
        SettingsRecordFile::decode(bytes, st.record);
        constexpr qsizetype kDailyEnd = 514;
        load.dailyRead = bytes.size() >= kDailyEnd;
        load.kind = Kind::Whole;
        if (size < SettingsRecordFile::kUsedSize) {
            load.kind = Kind::Short;
            load.problem = QStringLiteral("it is cut short (%1 of %2 bytes)")
                               .arg(size)
                               .arg(SettingsRecordFile::kRecordSize);
        } else if (size > SettingsRecordFile::kRecordSize) {
            load.kind = Kind::Long;
            load.problem
                = QStringLiteral("it is %1 bytes long, longer than one record; the first record was read")
                      .arg(size);
        }
    }
    for (size_t slot = 1; slot <= 6; ++slot) {
        st.record.soundKind[slot] = NumberText::trimLeadingBlanks(st.record.soundKind[slot]);
        st.record.presetFile[slot] = NumberText::trimLeadingBlanks(st.record.presetFile[slot]);
    }
    // A file that ends before the stored position leaves the window where start-up put it.
    constexpr qsizetype kPositionEnd = 7294;
    if (load.kind != Kind::Reset && bytes.size() >= kPositionEnd)
        UiPort::instance().moveWindowTwips(QPoint(st.record.windowLeft, st.record.windowTop));
    return load;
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
// holds) becomes the new user's 7:00 AM rather than "12:00 AM". Returns whether any did; *daily
// tells whether the daily one did.
bool correctWakeUpTimes(SettingsRecord& r, bool* daily)
{
    const double sevenAM = OleDate::fromTime(QTime(7, 0));
    *daily = !OleDate::isDate(r.dailyWakeTime);
    bool any = *daily;
    if (*daily) {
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
            any = true;
        }
    }
    return any;
}

// A daily wake-up time the record lost: the hour and minute the clock showed for it when it
// was saved (kept in news.ini on a 12-hour clock, in the morning unless the record's own time
// says the same hour and minute in the afternoon). Returns whether that changed the time.
bool takeShownWakeTime(AppState& st)
{
    const int hour = int(NumberText::leadingNumber(st.Heures)) % 12;
    const int minute = int(NumberText::leadingNumber(st.Minutes));
    const QTime own = OleDate::time(st.record.dailyWakeTime);
    if (own.hour() % 12 == hour && own.minute() == minute)
        return false;
    st.record.dailyWakeTime = OleDate::fromTime(QTime(hour, minute));
    logCorrection(QStringLiteral("LoaderVar: the daily alarm is set for %1, the time news.ini shows")
                      .arg(OleDate::time(st.record.dailyWakeTime).toString(QStringLiteral("h:mm AP"))));
    return true;
}

// What the alarm does now, for a notice that says some of its settings were lost.
QString alarmNow(const AppState& st)
{
    if (settingNumber(st.settings.vRingMode) != 0)
        return QStringLiteral("The alarm rings at the weekly wake-up times");
    if (st.record.AlarmOn == 0)
        return QStringLiteral("The alarm is off");
    return QStringLiteral("The alarm is set for ")
        + OleDate::time(st.record.dailyWakeTime).toString(QStringLiteral("h:mm AP"));
}

// The notice for a damaged "sv.ini".
QString damagedRecordNotice(const AppState& st, const RecordLoad& load)
{
    const QString path = ProgramFolder::file(kRecordFile);
    QString text = QStringLiteral("Solvane could not read all of its alarm settings in %1: %2. ")
                       .arg(path, load.problem);
    if (!load.keptAs.isEmpty())
        text += QStringLiteral("The damaged file is kept as %1. ").arg(load.keptAs);
    else
        text += QStringLiteral(
            "It could not be copied aside, so it is left as it is and the alarm settings are "
            "not saved until it is moved away. ");
    if (load.kind == RecordLoad::Kind::Reset)
        text += QStringLiteral("The sounds and the other alarm settings are back to the defaults. ");
    else if (load.kind == RecordLoad::Kind::Short)
        text += QStringLiteral("The settings past its end are back to the defaults. ");
    return text + alarmNow(st) + QStringLiteral(": please check the alarm in the preferences.");
}

// The notice for stored files whose names folders have taken.
QString takenNotice(const AppState& st, const QStringList& names)
{
    QString text = (names.size() == 1
            ? QStringLiteral("Solvane cannot read or save %1 in %2: a folder has taken its name. "
                             "Move it away to keep your changes. ")
            : QStringLiteral("Solvane cannot read or save %1 in %2: folders have taken their "
                             "names. Move them away to keep your changes. "))
                       .arg(names.join(QStringLiteral(", ")), ProgramFolder::path());
    if (names.contains(kNewsFile))
        text += QStringLiteral("Until then the settings news.ini holds are a new user's. ");
    if (names.contains(kCatalogueFile))
        text += QStringLiteral("No newspapers can be listed. ");
    if (names.contains(kRecordFile) || names.contains(kNewsFile))
        text += alarmNow(st) + QStringLiteral(": please check the alarm in the preferences.");
    return text.trimmed();
}

// A damaged "sv.ini" is kept beside it before anything saves over it; one that cannot be kept is
// not saved over in this run.
void keepDamagedRecord(RecordLoad& load)
{
    const QString path = ProgramFolder::file(kRecordFile);
    load.keptAs = TextFile::keepCopy(path, QStringLiteral("damaged"));
    if (load.keptAs.isEmpty())
        g_keepAsIs.append(path);
    logCorrection(
        QStringLiteral("LoaderVar: %1 is damaged (%2); %3")
            .arg(path, load.problem,
                load.keptAs.isEmpty() ? QStringLiteral("it cannot be copied aside and is not saved over")
                                      : QStringLiteral("it is kept as ") + load.keptAs));
}

// Says once, at start, that the program folder cannot be written: returns the notice, or an empty
// text when the folder can be written or a save of the load already said so.
QString folderNotWritableNotice()
{
    const QByteArray folder = QFile::encodeName(ProgramFolder::path());
    if (::access(folder.constData(), W_OK) == 0)
        return {};
    AppState& st = AppState::instance();
    if (st.saveFailureTold == ErrorNumber::PathFileAccess)
        return {};
    SaveLog(QStringLiteral("LoaderVar: the program folder cannot be written: ")
        + QString::fromLocal8Bit(std::strerror(errno)));
    st.saveFailureTold = ErrorNumber::PathFileAccess;
    return QStringLiteral("Solvane cannot save changes to your settings: its folder ") + ProgramFolder::path()
        + QStringLiteral(" is read-only. Your alarms ring with the settings that could be read.");
}

}

bool CreateUser(NewUserDetection& detect)
{
    AppState& st = AppState::instance();
    LineSettings& s = st.settings;
    s.VarUseSecurity = 0;
    s.VarSecDelay = 5;
    s.VarUseAn = 1;
    st.formatOption = 1;
    s.ChoixConnexion = 1;
    s.FAI = detect.DetectIP(st);
    st.record.AlarmOn = 1;
    s.delais = 5;
    st.record.dailyWakeTime = OleDate::fromTime(QTime(7, 0));
    detect.DetectBrowser(st);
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
    // A new user gets the 12-hour clock.
    s.AMPMformat = 1;
    SettingsRecordFile::applyDefaults(st.record, ProgramFolder::path());
    st.settingsLoaded = true;
    return true;
}

void SaveChanges()
{
    runSave(true);
}

void LoaderVar(NewUserDetection& detect)
{
    AppState& st = AppState::instance();
    if (st.Loadage)
        return;
    st.Loadage = true;
    g_keepAsIs.clear();
    g_toldTaken.clear();
    // On an error Loadage stays set: the program is ending, and no save may write the
    // half-loaded state over the user's files.
    trapped(
        QStringLiteral("LoaderVar"),
        [&st, &detect](int& line) {
            UiPort& ui = UiPort::instance();
            line = 1;
            const QStringList removed = TextFile::removeInterruptedSaves(ProgramFolder::path(),
                { kNewsFile, kRecordFile, kPapersFile, kProgramsFile, kWeeklyFile, kRemindersFile,
                    QStringLiteral("alarmts.txt"), QStringLiteral("show.txt") });
            if (!removed.isEmpty())
                SaveLog(QStringLiteral("LoaderVar: removed what interrupted saves left: ")
                    + removed.join(QStringLiteral(", ")));
            // Names folders have taken: nothing is read there, and saves leave them alone.
            QStringList taken;
            for (const QString& name : kLoadedFiles) {
                const QString path = ProgramFolder::file(name);
                if (TextFile::takenByNonFile(path)) {
                    taken.append(name);
                    g_toldTaken.append(path);
                    logCorrection(QStringLiteral("LoaderVar: a folder has the name of ") + path);
                }
            }

            line = 2;
            RecordLoad record = loadRecord(st);
            bool dailyCorrected = false;
            if (correctWakeUpTimes(st.record, &dailyCorrected) && record.problem.isEmpty())
                record.problem = QStringLiteral("it holds a wake-up time that is no time of day");
            if (dailyCorrected)
                record.dailyRead = false;
            if (!record.problem.isEmpty())
                keepDamagedRecord(record);

            line = 3;
            if (taken.contains(kCatalogueFile)) {
                st.ListeJ[0].clear();
                st.ListeJ[1].clear();
            } else if (!loadCatalogue(st)) {
                return;
            }

            line = 4;
            QString settingsLine;
            if (taken.contains(kNewsFile)) {
                // A new user's settings line, with the record as it was read; nothing is written.
                const SettingsRecord kept = st.record;
                CreateUser(detect);
                st.record = kept;
            } else {
                const QString newsPath = OpenLocalCheck(kNewsFile);
                if (newsPath.isEmpty())
                    return;
                settingsLine = readSettingsLine(newsPath);
            }
            for (int repairs = 0; settingsLine.isNull() && !taken.contains(kNewsFile);) {
                AlertReset();
                // The record was read whole from its own file: keep it rather than reset the
                // wake-up times and sounds along with the settings line.
                const SettingsRecord kept = st.record;
                CreateUser(detect);
                if (record.readWhole())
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
                const QString newsPath = ProgramFolder::file(kNewsFile);
                if (++repairs >= kRepairs)
                    throw AppError(
                        ErrorNumber::InputPastEnd, newsPath + QStringLiteral(": no settings line"));
                settingsLine = readSettingsLine(newsPath);
            }

            line = 6;
            if (!settingsLine.isNull()) {
                SettingsLine::read(settingsLine, st);
                // The record lost its daily time, but the clock showed it when the line was saved.
                const bool lost = record.kind != RecordLoad::Kind::Missing && !record.dailyRead;
                if (lost && settingNumber(st.settings.vRingMode) == 0)
                    takeShownWakeTime(st);
            }

            line = 11;
            const QString weeklyPath = ProgramFolder::file(kWeeklyFile);
            bool weeklyCreated = !taken.contains(kWeeklyFile);
            if (weeklyCreated && !TextFile::exists(weeklyPath)) {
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

            const auto entryList = [&taken](const QString& name) {
                return taken.contains(name) ? QStringList()
                                            : ListFiles::readEntryList(ProgramFolder::file(name));
            };
            st.Adresses = entryList(kPapersFile);
            st.proglist = entryList(kProgramsFile);

            line = 12;
            st.Loadage = false;
            st.settingsLoaded = true;
            qCInfo(lcSettings).noquote() << "loaded from" << ProgramFolder::path();
            // What could not be read is said once, in one notice, after the load.
            QStringList notices;
            if (!record.problem.isEmpty())
                notices.append(damagedRecordNotice(st, record));
            if (!taken.isEmpty())
                notices.append(takenNotice(st, taken));
            if (const QString readOnly = folderNotWritableNotice(); !readOnly.isEmpty())
                notices.append(readOnly);
            if (!notices.isEmpty()) {
                const QString notice = notices.join(QStringLiteral("\n\n"));
                qCWarning(lcSettings).noquote() << notice;
                ui.addLabMess(notice, QStringLiteral("alert"));
            }
        },
        TrapPolicy::Always);
}

void AlertReset()
{
    UiPort::instance().showMessage(
        QStringLiteral(
            "There was a problem last time you closed Solvane and, because of that, some of your settings "
            "had to be resetted. This may have changed your wake up time, selected newspapers or other "
            "options. Please double-check these options to make sure that they correspond to your needs.")
        + SupportContact::offer(QStringLiteral(" If that problem happens too often, please contact ")));
}

bool ReturnFalseTrue(const QVariant& var)
{
    return settingTrue(var);
}

bool CheckFile(const QString& f)
{
    return !f.isEmpty() && f.at(0) != QChar(0) && QFileInfo(f).isFile();
}
