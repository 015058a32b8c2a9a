#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

struct AppState;

// Minutes-until-due sentinels.
constexpr qint64 kNoDueTime = 99999; // no due time can be worked out
constexpr qint64 kPeriodPassed = 999999; // a repeating reminder whose time this period has passed
// The sort key of a reminder due in the minute of the sort.
constexpr qint64 kDueNowSortKey = 1440;

// The parts of a reminder line that decide when it is due, read once.
struct ReminderTiming {
    enum class Repeat { Other, Everyday, EveryWeek, EachWeekday, EachMonth, EachYear, OnWeekday };
    QDateTime due; // wall-clock time of "#D" (kept in UTC so that no zone shifts it); invalid: none
    QString kind; // "#F"
    QString repeat; // "#X", lower-cased
    Repeat repeatKind = Repeat::Other;
    int weekday = 0; // "each <weekday>": 1 Sunday .. 7 Saturday
    QDate dueDate;
    int dueMinute = 0; // minute of the day of the due time
};
// The due time and repeat of a reminder line, read from its tags.
ReminderTiming reminderTiming(const QString& line);

// Due times are wall-clock local times: minutes are counted between the clock readings (date and
// time of day as the clock shows them), so a change to or from summer time moves no reminder.
qint64 EstimerRem(const ReminderTiming& t, const QDateTime& now);
qint64 EstimerRem(const QString& vrem, const QDateTime& now);
// True when d lies before the minute of now.
bool Passe(const QDateTime& d, const QDateTime& now);
// Minutes from now to the first of c1, c2 that has not passed; kNoDueTime when both have.
qint64 GetFirstPoss(const QDateTime& c1, const QDateTime& c2, const QDateTime& now);

// Whether a repeating kind ("r", "w", "x") or a one-time one.
bool isRepeatingKind(const QString& kind);

// The scheduler's due test for one item of the sorted list at the minute now. lastHandled is the
// latest wall-clock minute handled before this one (the caller keeps the later reading when the
// clock goes back; invalid: none). When minutes were skipped (the computer slept, the program was
// busy), a repeating reminder whose time fell in the gap is due once now, late; when the clock
// went back by up to two hours (summer time ended), minutes already handled ring nothing again.
// A one-time reminder is due once its time has come, however late.
struct ReminderDue {
    bool due = false;
    qint64 minutesLate = 0; // 0 when on time
};
ReminderDue reminderDue(const ReminderTiming& t, const QDateTime& now, const QDateTime& lastHandled = {});
ReminderDue reminderDue(const QString& item, const QDateTime& now, const QDateTime& lastHandled = {});

// The positions of the sorted list that are due at now, scanning every item (a stale sort
// order hides no due reminder). Timings are cached by line text between calls.
class ReminderScan {
public:
    std::vector<qsizetype> duePositions(
        const QStringList& sorted, const QDateTime& now, const QDateTime& lastHandled = {});

private:
    struct Entry {
        QString item;
        ReminderTiming timing;
    };
    std::vector<Entry> m_cache;
};

// The sort key written after "#R" (the estimate, or 1440 for one of 0).
qint64 sortKey(const QString& sortedItem);

// Rebuilds state.AlSetSort from state.AlSetRem: ascending estimate, "#R <key>" appended; among
// equal keys the later line of AlSetRem comes first.
void ClasserRems(AppState& state, const QDateTime& now);
void ClasserRems();

// Loads "reminders.txt" of the program folder into AlSetRem (lines holding "#", as they stand)
// and sorts. A missing file leaves the lists empty. The other lines are kept in
// AppState::remindersKept, so that saves write them back; a file far larger than any list is
// not read at all. Either is told on the face line, and a file not read whole is never saved over.
struct ReminderLoad {
    int lines = 0; // reminder lines loaded
    int kept = 0; // lines that are not reminders (without "#"; empty ones not counted)
    bool refused = false; // far too large: not read
    bool truncated = false; // grew while read: read in part
    bool unreadable = false;
};
ReminderLoad LoaderReminders();
// False after a load that could not read the whole file: saving the list would lose reminders.
bool remindersMayBeSaved();

// Removes every AlSetRem line equal to text (rank suffix and outer blanks ignored; nothing for
// an empty text) and saves the settings. Does not re-sort. Returns how many were removed.
int DelRem(const QString& text);
