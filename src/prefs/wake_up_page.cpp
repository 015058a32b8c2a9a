/*
 * Builds and runs the page for the wake-up time: one daily time or a seven-day schedule, the alarm
 * switches and the tasks that must be solved to stop the alarm. Load fills the controls from
 * AppState; Save writes back the times, the day switches and the ring mode, while the task choices
 * go into the record as soon as the user makes them. eventFilter corrects an hour or minute when
 * its field loses the focus. Switching an alarm off only counts once a question is answered with
 * yes, so each switch keeps a confirmed value beside its box, and alarmSwitchOn hands out that of
 * the main switch.
 */
#include "prefs/wake_up_page.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/ole_date.h"
#include "core/text_helpers.h"
#include "prefs/prefs_fields.h"
#include "prefs/prefs_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNotValidHour = QStringLiteral("The hour entered is not a valid hour");
const QString kAlarmOffQuestion = QStringLiteral(
    "If you turn off the alarm, it won't sound!!! Are you sure that's really what you want to do?");
const QString kDayOffQuestion = QStringLiteral("If you turn off the alarm, it won't sound on this day!!! Are "
                                               "you sure that's really what you want to do?");
// The legend completes the "Click here" link, so it names the mode a click leads to, not the one
// on screen: the weekly text shows beside the daily time.
const QString kLegendWeekly = QStringLiteral("to enter your wake up time using a weekly schedule");
const QString kLegendSingle = QStringLiteral("to enter your wake up time using a single setting");
// Used by Load for each level whose name in AppState is empty.
const std::array<QString, 3> kDifficultyNames = { QStringLiteral("1- Slow Motion Brain   "),
    QStringLiteral("2- Not too hard please "), QStringLiteral("3- Com'on, bring it on!") };
// Sunday is index 0 here and in m_days, but the record's day arrays are read from 1: day i is
// stored at i + 1, so Saturday, 6, is at 7.
const char* const kDayNames[7] = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The field only limits the length to two characters. The range is checked later, by hourLeft and
// minuteLeft on leaving the field and by timeOf on saving.
QLineEdit* timeField(
    const QString& text, const QString& name, int pointSize, Qt::Alignment align, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    e->setMaxLength(2);
    e->setAlignment(align);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pointSize);
    f.setBold(true);
    e->setFont(f);
    // The daily fields, at 12 points, get 34 pixels. The day fields, at 9 points, get 26, which
    // the constructor then narrows to 22.
    e->setFixedWidth(pointSize > 10 ? 34 : 26);
    e->setAccessibleName(name);
    return e;
}

// The hour and minutes of a stored time as the dialog shows them, in the 12-hour form.
struct ShownTime {
    QString hour;
    QString minute;
    bool pm;
};
// Only the time of day of the stored value counts; its date part is not shown.
ShownTime shownTime(double oleDate)
{
    const QTime t = OleDate::time(oleDate);
    return { ToAMPM(t.hour(), QStringLiteral("t")).toString(), TwoDigits(qint16(t.minute())), IsPM(t) == 1 };
}

// The stored time of the texts, or nothing when they do not make a time of day.
std::optional<double> timeOf(const QString& h, const QString& m, bool pm)
{
    const double hour = NumberText::leadingNumber(h);
    const double minute = NumberText::leadingNumber(m);
    // Zero and 13 are refused as hours because AM or PM is given separately. The test comes before
    // the cast to a whole number, so a value just above 12 or 59 is refused too, not cut down to
    // fit.
    if (hour < 1 || hour > 12 || minute < 0 || minute > 59)
        return std::nullopt;
    const QDateTime t = MakeTime(QString::number(qint64(hour)), QString::number(qint64(minute)),
        pm ? QStringLiteral("PM") : QStringLiteral("AM"));
    if (!t.isValid())
        return std::nullopt;
    // The stored value also carries the date MakeTime gave. shownTime leaves it out when reading
    // the value back.
    return OleDate::fromDateTime(t.date(), t.time());
}

}

WakeUpPage::WakeUpPage(PrefsHost& host, QWidget* parent)
    : SettingsPage(parent)
    , m_host(host)
    , m_timeDate(new QLabel(this))
    , m_heures(timeField(QStringLiteral("7"), QStringLiteral("Wake up hour"), 12, Qt::AlignRight, this))
    , m_minutes(
          timeField(QStringLiteral("00"), QStringLiteral("Wake up minutes"), 12, Qt::AlignHCenter, this))
    , m_am(new QRadioButton(QStringLiteral("AM"), this))
    , m_pm(new QRadioButton(QStringLiteral("PM"), this))
    , m_alarmOn { new QCheckBox(QStringLiteral("Wake Up Alarm On"), this) }
    , m_toggle(new QPushButton(QStringLiteral("Click here"), this))
    , m_legend(new QLabel(kLegendWeekly, this))
    , m_ringNightly(new QRadioButton(QStringLiteral("Adjust wake up time each night"), this))
    , m_ringWeekly(new QRadioButton(QStringLiteral("Or ring according to weekly schedule:"), this))
    , m_stack(new QStackedWidget(this))
    , m_forceEq(
          new QCheckBox(QStringLiteral("Force me to solve a mathematics problem to stop the alarm!"), this))
    , m_levelEq(new QComboBox(this))
    , m_testEq(new QPushButton(QStringLiteral("Try it..."), this))
    , m_forceStr(new QCheckBox(
          QStringLiteral("Force me to type a complex character string before stopping the alarm!"), this))
    , m_levelStr(new QComboBox(this))
    , m_testStr(new QPushButton(QStringLiteral("Try it..."), this))
{
    setObjectName(QStringLiteral("Slide0"));
    // These hidden buttons hold the ring mode: Load and ToggleAlarm_Click set them, weeklyMode and
    // Save read them.
    m_ringNightly->hide();
    m_ringWeekly->hide();
    m_ringNightly->setChecked(true);
    m_am->setChecked(true);
    m_am->setAccessibleName(QStringLiteral("AM"));
    m_pm->setAccessibleName(QStringLiteral("PM"));
    m_alarmOn.box->setAccessibleName(m_alarmOn.box->text());
    m_toggle->setFlat(true);
    m_toggle->setCursor(Qt::PointingHandCursor);
    m_toggle->setStyleSheet(QStringLiteral(
        "QPushButton { color: blue; font-weight: bold; text-decoration: underline; border: none; }"));
    m_toggle->setAccessibleName(m_toggle->text());
    // The link's own text says nothing about its effect, so the legend serves as its description.
    // ASRingMode_Click keeps the two in step.
    m_toggle->setAccessibleDescription(m_legend->text());
    m_legend->setAlignment(Qt::AlignHCenter);
    m_legend->setWordWrap(true);
    m_timeDate->setAccessibleName(QStringLiteral("Current Time & Date:"));

    // The daily time.
    auto* daily = new QWidget;
    auto* dailyRow = new QHBoxLayout(daily);
    dailyRow->setContentsMargins(24, 8, 0, 0);
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("MainAlarmFrame"));
    // The rule names this one frame because QLabel is a QFrame too: a plain QFrame rule would also
    // draw a border around the colon.
    frame->setStyleSheet(
        QStringLiteral("QFrame#MainAlarmFrame { background: white; border: 1px solid #C0C0C0; }"));
    frame->setFixedSize(80, 34);
    auto* fr = new QHBoxLayout(frame);
    fr->setContentsMargins(2, 1, 2, 1);
    fr->setSpacing(0);
    m_heures->setParent(frame);
    m_minutes->setParent(frame);
    fr->addWidget(m_heures);
    auto* colon = new QLabel(QStringLiteral(":"), frame);
    colon->setEnabled(false);
    fr->addWidget(colon);
    fr->addWidget(m_minutes);
    dailyRow->addWidget(frame, 0, Qt::AlignTop);
    auto* ampm = new QVBoxLayout;
    ampm->setSpacing(0);
    ampm->addWidget(m_am);
    ampm->addWidget(m_pm);
    // Radio buttons under one parent exclude each other, so this pair must not stay beside the
    // ring-mode buttons, which are children of the page.
    m_am->setParent(daily);
    m_pm->setParent(daily);
    dailyRow->addLayout(ampm);
    ampm->addStretch(1);
    dailyRow->addStretch(1);
    auto* dailyGroup = new QButtonGroup(daily);
    dailyGroup->addButton(m_am);
    dailyGroup->addButton(m_pm);

    // The weekly schedule: one column a day, Sunday first; the weekend columns grey.
    auto* weekly = new QWidget;
    auto* grid = new QHBoxLayout(weekly);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(2);
    for (int i = 0; i < 7; ++i) {
        const QString day = QString::fromLatin1(kDayNames[i]);
        auto* col = new QFrame(weekly);
        col->setObjectName(QStringLiteral("Wfonds%1").arg(i));
        col->setFixedSize(50, 110);
        // The day number goes into both the object name and the selector, so each column's colour
        // applies to that column alone and not to the labels in it.
        col->setStyleSheet(
            QStringLiteral("QFrame#Wfonds%1 { background: %2; }")
                .arg(i)
                .arg(i == 0 || i == 6 ? QStringLiteral("#C0C0C0") : QStringLiteral("#F0F0F0")));
        auto* v = new QVBoxLayout(col);
        v->setContentsMargins(2, 2, 2, 2);
        v->setSpacing(1);
        v->addWidget(new QLabel(day, col), 0, Qt::AlignHCenter);
        Day& d = m_days[i];
        d.hour = timeField(QStringLiteral("7"), day + QStringLiteral(" hour"), 9, Qt::AlignRight, col);
        d.minute
            = timeField(QStringLiteral("00"), day + QStringLiteral(" minutes"), 9, Qt::AlignHCenter, col);
        // Two fields of 22 pixels take 44, which fits the 46 left in a 50-pixel column after its
        // margins of 2 on each side.
        d.hour->setFixedWidth(22);
        d.minute->setFixedWidth(22);
        auto* t = new QHBoxLayout;
        t->setSpacing(0);
        t->addWidget(d.hour);
        t->addWidget(d.minute);
        v->addLayout(t);
        d.am = new QRadioButton(QStringLiteral("AM"), col);
        d.pm = new QRadioButton(QStringLiteral("PM"), col);
        d.am->setChecked(true);
        d.on.box = new QCheckBox(QStringLiteral("On"), col);
        d.am->setAccessibleName(day + QStringLiteral(" AM"));
        d.pm->setAccessibleName(day + QStringLiteral(" PM"));
        d.on.box->setAccessibleName(day + QStringLiteral(" On"));
        // One group a day: choosing PM for Monday leaves the other days as they are.
        auto* g = new QButtonGroup(col);
        g->addButton(d.am);
        g->addButton(d.pm);
        v->addWidget(d.am);
        v->addWidget(d.pm);
        v->addWidget(d.on.box);
        grid->addWidget(col);
        // The day number is captured by value, since the loop variable is gone by the time the box
        // is toggled.
        connect(
            d.on.box, &QCheckBox::toggled, this, [this, i] { askBeforeOff(m_days[i].on, kDayOffQuestion); });
    }
    grid->addStretch(1);
    // The order matters: ASRingMode_Click shows the daily time as index 0 and the week as index 1.
    m_stack->addWidget(daily);
    m_stack->addWidget(weekly);
    // The height holds the 110-pixel day columns in both modes, so the controls below do not move
    // when the mode changes.
    m_stack->setFixedHeight(112);

    // Enforcement.
    for (QComboBox* c : { m_levelEq, m_levelStr }) {
        c->setEditable(false);
        c->setAccessibleName(QStringLiteral("Difficulty Level"));
    }
    for (QCheckBox* c : { m_forceEq, m_forceStr })
        c->setAccessibleName(c->text());
    m_testEq->setAccessibleName(QStringLiteral("Try it... mathematics problem"));
    m_testStr->setAccessibleName(QStringLiteral("Try it... character string"));

    auto* top = new QGridLayout;
    top->setVerticalSpacing(2);
    top->addWidget(heading(QStringLiteral("Set Your Wake Up Time"), this), 0, 0);
    auto* link = new QVBoxLayout;
    link->setSpacing(0);
    link->addWidget(m_toggle, 0, Qt::AlignHCenter);
    link->addWidget(m_legend);
    top->addLayout(link, 0, 1, 2, 1);
    auto* clock = new QHBoxLayout;
    clock->addWidget(new QLabel(QStringLiteral("Current Time & Date:"), this));
    clock->addWidget(m_timeDate, 1);
    top->addLayout(clock, 1, 0);
    top->addWidget(m_alarmOn.box, 2, 0);
    top->setColumnStretch(0, 1);
    m_legend->setFixedWidth(230);

    auto* enforce = new QGridLayout;
    enforce->setVerticalSpacing(1);
    enforce->addWidget(heading(QStringLiteral("Wake Up Enforcement (For The Hard To Wake)"), this), 0, 0);
    enforce->addWidget(heading(QStringLiteral("Difficulty Level"), this), 0, 1, Qt::AlignLeft);
    enforce->addWidget(m_forceEq, 1, 0, 1, 3);
    enforce->addWidget(m_levelEq, 2, 1);
    enforce->addWidget(m_testEq, 2, 2);
    enforce->addWidget(m_forceStr, 3, 0, 1, 3);
    enforce->addWidget(m_levelStr, 4, 1);
    enforce->addWidget(m_testStr, 4, 2);
    enforce->setColumnStretch(0, 1);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 0);
    page->setSpacing(2);
    page->addLayout(top);
    page->addWidget(m_stack);
    page->addLayout(enforce);
    page->addStretch(1);

    // The focus follows the page from top to bottom: the switch and the link, the time (the
    // daily one or the week, whichever shows), then the enforcement.
    QList<QWidget*> order = { m_alarmOn.box, m_toggle, m_heures, m_minutes, m_am, m_pm };
    for (Day& d : m_days)
        order << d.hour << d.minute << d.am << d.pm << d.on.box;
    order << m_forceEq << m_levelEq << m_testEq << m_forceStr << m_levelStr << m_testStr;
    // setTabOrder needs both widgets in the same window, so this must come after the daily and
    // weekly widgets have joined the stack. Linking each neighbouring pair makes one chain through
    // the whole list.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    for (QLineEdit* e : { m_heures, m_minutes })
        e->installEventFilter(this);
    for (Day& d : m_days) {
        d.hour->installEventFilter(this);
        d.minute->installEventFilter(this);
    }
    // Any edit of a time, typed or corrected, resets the guard through textChanged. setTimeText
    // blocks that signal and so resets it itself.
    auto refire = [] { AppState::instance().RefireGuard = 0; };
    connect(m_heures, &QLineEdit::textChanged, this, refire);
    connect(m_minutes, &QLineEdit::textChanged, this, refire);
    for (Day& d : m_days) {
        connect(d.hour, &QLineEdit::textChanged, this, refire);
        connect(d.minute, &QLineEdit::textChanged, this, refire);
    }

    // Every switch takes its state from toggled: a key or a screen reader toggles a box without
    // the click a mouse sends.
    connect(m_alarmOn.box, &QCheckBox::toggled, this, [this] { askBeforeOff(m_alarmOn, kAlarmOffQuestion); });
    connect(m_toggle, &QPushButton::clicked, this, &WakeUpPage::ToggleAlarm_Click);
    // Listening to one button is enough: the two exclude each other, so each change of mode
    // toggles this one exactly once.
    connect(m_ringWeekly, &QRadioButton::toggled, this,
        [this](bool weekly) { ASRingMode_Click(weekly ? 1 : 0); });
    // At most one of the two tasks can be on. Unticking the other box runs its own handler, which
    // writes 0 and goes no further because its box is now off, so the two handlers do not call
    // each other endlessly. The direct write of 0 covers a box that was already unticked and sends
    // no signal.
    connect(m_forceEq, &QCheckBox::toggled, this, [this](bool checked) {
        SettingsRecord& r = AppState::instance().record;
        r.ForceEq = checked ? 1 : 0;
        if (checked) {
            m_forceStr->setChecked(false);
            r.ForceStr = 0;
        }
    });
    connect(m_forceStr, &QCheckBox::toggled, this, [this](bool checked) {
        SettingsRecord& r = AppState::instance().record;
        r.ForceStr = checked ? 1 : 0;
        if (checked) {
            m_forceEq->setChecked(false);
            r.ForceEq = 0;
        }
    });
    // activated comes only from a choice by the user, so setting the index in code does not write
    // to the record. The stored value is the list index, 0 for the first level.
    connect(m_levelEq, &QComboBox::activated, this,
        [](int i) { AppState::instance().record.LevelEq = qint16(i); });
    connect(m_levelStr, &QComboBox::activated, this,
        [](int i) { AppState::instance().record.LevelStr = qint16(i); });
    connect(m_testEq, &QPushButton::clicked, this, [this] {
        // The flag is set before the request, so it already holds when the question is put.
        AppState::instance().QuestionTrial = true;
        m_host.askTrialQuestion(true);
    });
    connect(m_testStr, &QPushButton::clicked, this, [this] {
        AppState::instance().QuestionTrial = true;
        m_host.askTrialQuestion(false);
    });
}

// Watches the time fields for focus changes. It returns false on every path, so the field still
// handles the event itself.
bool WakeUpPage::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return false;
    if (event->type() == QEvent::FocusIn) {
        if (field == m_heures || field == m_minutes)
            m_changesMade = true;
        // The selection waits for the next turn of the event loop, because the field handles this
        // event and a mouse press after the filter, and the press would clear a selection made
        // now. With the field as context, the call is dropped if the field is destroyed first.
        QTimer::singleShot(0, field, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving the window is not leaving the field.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening the field's context menu takes the focus for a popup, and the half-typed text
        // must not be corrected while the user is about to paste.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (field == m_heures)
                hourLeft(field, m_pm);
            else if (field == m_minutes)
                minuteLeft(field);
            for (Day& d : m_days) {
                if (field == d.hour)
                    hourLeft(field, d.pm);
                else if (field == d.minute)
                    minuteLeft(field);
            }
        }
    }
    return false;
}

// Corrects an hour through PrefsFields::checkHour, which gets the typed text and the last good
// hour of the same field and gives back the text to show.
void WakeUpPage::hourLeft(QLineEdit* field, QRadioButton* pm)
{
    // Starts with the daily hour; the loop replaces it when the field belongs to a day.
    QString* lastGood = &m_lastGoodHour;
    for (Day& d : m_days)
        if (field == d.hour)
            lastGood = &d.lastGoodHour;
    const PrefsFields::HourCheck r = PrefsFields::checkHour(field->text(), *lastGood);
    // The check can turn PM on but never AM: without selectPM the user's choice stays as it is.
    if (r.selectPM)
        pm->setChecked(true);
    if (r.invalid)
        m_host.showMessage(window(), kNotValidHour);
    // Setting the text again would move the cursor and clear the undo history, so an equal text is
    // left alone. What the check gave back becomes the fallback for the next one, after an invalid
    // entry too.
    if (field->text() != r.text)
        field->setText(r.text);
    *lastGood = r.text;
}

// Unlike an hour, a minute is corrected without a message and without a remembered earlier value.
void WakeUpPage::minuteLeft(QLineEdit* field)
{
    const QString t = PrefsFields::checkMinute(field->text());
    if (field->text() != t)
        field->setText(t);
}

void WakeUpPage::setTimeText(QLineEdit* field, const QString& text)
{
    // An equal text returns early and leaves RefireGuard as it is, so loading the same time again
    // does not count as a change.
    if (field->text() == text)
        return;
    const QSignalBlocker block(field);
    field->setText(text);
    AppState::instance().RefireGuard = 0;
}

// Only switches what is shown; the mode itself stays in the radio buttons. Any mode other than 1
// shows the daily time.
void WakeUpPage::ASRingMode_Click(int mode)
{
    m_stack->setCurrentIndex(mode == 1 ? 1 : 0);
    m_legend->setText(mode == 1 ? kLegendSingle : kLegendWeekly);
    m_toggle->setAccessibleDescription(m_legend->text());
}

// The grid follows the ring-mode options themselves (ASRingMode_Click runs on their toggle).
void WakeUpPage::ToggleAlarm_Click()
{
    // Checking one button unchecks the other, and the toggled signal of m_ringWeekly then changes
    // the page.
    if (m_ringNightly->isChecked())
        m_ringWeekly->setChecked(true);
    else
        m_ringNightly->setChecked(true);
}

// Runs on each toggle of a switch. Ticking takes effect at once; unticking leaves s.on true until
// the answer is yes, so a Save while the question is open still stores a day as on.
void WakeUpPage::askBeforeOff(ConfirmedSwitch& s, const QString& question)
{
    // The count tells a current answer from an outdated one. If unticking makes it 4 and the user
    // ticks the box again before answering, it becomes 5, and a late yes to question 4 is dropped.
    const int asked = ++s.asked;
    if (s.box->isChecked()) {
        s.on = true;
        return;
    }
    // The answer may come after the page is gone. The switch is a part of the page, so the page
    // pointer must be tested before s.asked is read.
    m_host.askYesNo(window(), question, QString(), [page = QPointer<WakeUpPage>(this), &s, asked](bool yes) {
        if (!page || asked != s.asked)
            return;
        // On yes the box is already unticked and only the value follows. On no the box must be
        // ticked again, without starting another question.
        if (yes)
            s.on = false;
        else
            setSwitch(s, true);
    });
}

// Sets the box and the value without asking.
void WakeUpPage::setSwitch(ConfirmedSwitch& s, bool on)
{
    // Counting up here also drops the answer to a question still open, so it cannot undo a value
    // that Load has just set.
    ++s.asked;
    s.on = on;
    // Without the blocker, unticking the box in code would reach askBeforeOff and question the
    // user.
    const QSignalBlocker block(s.box);
    s.box->setChecked(on);
}

bool WakeUpPage::weeklyMode() const
{
    return m_ringWeekly->isChecked();
}
bool WakeUpPage::alarmSwitchOn() const
{
    // The confirmed value, which differs from the box while the question is open.
    return m_alarmOn.on;
}
void WakeUpPage::setAlarmSwitchOn(bool on)
{
    setSwitch(m_alarmOn, on);
}
void WakeUpPage::setCurrentTime(const QString& text)
{
    m_timeDate->setText(text);
}

// Gives one line for each time that Save does not take, found with the same timeOf test. Save
// leaves those stored times alone, so the lines read the same before and after it. An hour of 0
// with minutes 30 is reported as 0:30 beside the time that stays. The list is empty when all times
// are good.
QStringList WakeUpPage::timesNotTaken(const AppState& state) const
{
    const auto stays = [](double stored) -> QString {
        const ShownTime t = shownTime(stored);
        return t.hour + QLatin1Char(':') + t.minute + (t.pm ? QStringLiteral(" PM") : QStringLiteral(" AM"));
    };
    const auto typed = [](const QLineEdit* h, const QLineEdit* m) -> QString {
        return h->text() + QLatin1Char(':') + m->text();
    };
    QStringList lines;
    // Both texts go into one arg call, which fills the places in a single pass. With two calls, a
    // typed "%2" would itself be replaced by the second.
    if (!timeOf(m_heures->text(), m_minutes->text(), m_pm->isChecked()))
        lines << QStringLiteral("Wake up time %1 was not taken: it stays %2.")
                     .arg(typed(m_heures, m_minutes), stays(state.record.dailyWakeTime));
    for (int i = 0; i < 7; ++i) {
        const Day& d = m_days[i];
        if (!timeOf(d.hour->text(), d.minute->text(), d.pm->isChecked()))
            lines << QStringLiteral("%1 %2 was not taken: it stays %3.")
                         .arg(QString::fromLatin1(kDayNames[i]), typed(d.hour, d.minute),
                             stays(state.record.weeklyTimes[i + 1]));
    }
    return lines;
}

// Fills the page from the state without asking questions or writing the enforcement fields. It
// also sets AMPMformat to 1 and brings a ring mode out of range back to 0.
void WakeUpPage::Load(AppState& state)
{
    SettingsRecord& rec = state.record;
    setSwitch(m_alarmOn, rec.AlarmOn != 0);
    state.settings.AMPMformat = 1;

    const ShownTime daily = shownTime(rec.dailyWakeTime);
    setTimeText(m_heures, daily.hour);
    setTimeText(m_minutes, daily.minute);
    // hourLeft falls back on this value, so it must follow each load, or a bad entry could bring
    // back an hour from earlier settings.
    m_lastGoodHour = daily.hour;
    (daily.pm ? m_pm : m_am)->setChecked(true);

    for (QComboBox* c : { m_levelEq, m_levelStr }) {
        // Clearing and refilling a list moves its current index, and the blocker keeps those
        // passing values from any listener.
        const QSignalBlocker b(c);
        c->clear();
        for (int i = 0; i < 3; ++i)
            c->addItem(state.DifficultyNames[i].isEmpty() ? kDifficultyNames[i] : state.DifficultyNames[i]);
    }
    {
        // With signals on, ticking a box here would run the handlers that write ForceEq and
        // ForceStr back into the record being read.
        const QSignalBlocker b1(m_forceEq), b2(m_forceStr), b3(m_levelEq), b4(m_levelStr);
        m_forceEq->setChecked(rec.ForceEq != 0);
        // If the record has both tasks on, the mathematics problem wins, since only one box may be
        // ticked.
        m_forceStr->setChecked(rec.ForceStr != 0 && rec.ForceEq == 0);
        // The lists have three entries, so a stored level must be brought into 0 to 2 before it
        // serves as an index.
        m_levelEq->setCurrentIndex(PrefsFields::clampIndex(rec.LevelEq, 0, 2, 0));
        m_levelStr->setCurrentIndex(PrefsFields::clampIndex(rec.LevelStr, 0, 2, 0));
    }

    for (int i = 0; i < 7; ++i) {
        Day& d = m_days[i];
        const ShownTime t = shownTime(rec.weeklyTimes[i + 1]);
        setTimeText(d.hour, t.hour);
        setTimeText(d.minute, t.minute);
        d.lastGoodHour = t.hour;
        (t.pm ? d.pm : d.am)->setChecked(true);
        // Any value other than 0 counts as on. setSwitch keeps a day that is off from raising the
        // question during loading.
        setSwitch(d.on, rec.weekdayEnabled[i + 1] != 0);
    }

    const qint64 mode = qint64(settingNumber(state.settings.vRingMode));
    // A stored mode of 5 becomes 0 in the settings; weekly is then false as well, because the
    // local mode is still 5 and not 1.
    if (mode < 0 || mode > 1)
        state.settings.vRingMode = 0;
    const bool weekly = mode == 1;
    (weekly ? m_ringWeekly : m_ringNightly)->setChecked(true);
    // setChecked sends toggled only on a change, so the direct call makes the grid and the legend
    // right when the button was already checked.
    ASRingMode_Click(weekly ? 1 : 0);
}

void WakeUpPage::Save(AppState& state)
{
    SettingsRecord& rec = state.record;
    // A time that does not make a time of day keeps the stored one.
    if (auto t = timeOf(m_heures->text(), m_minutes->text(), m_pm->isChecked()))
        rec.dailyWakeTime = *t;
    state.settings.vRingMode = m_ringWeekly->isChecked() ? 1 : 0;
    for (int i = 0; i < 7; ++i) {
        const Day& d = m_days[i];
        // Each day is tested by itself: a bad time on one day does not keep the others from being
        // saved.
        if (auto t = timeOf(d.hour->text(), d.minute->text(), d.pm->isChecked()))
            rec.weeklyTimes[i + 1] = *t;
        qint16& on = rec.weekdayEnabled[i + 1];
        // A day that stays on keeps its stored value, whatever it is: 3 stays 3, 0 becomes 1, and
        // a day switched off becomes 0. The confirmed value decides, not the box.
        on = d.on.on ? (on != 0 ? on : qint16(1)) : qint16(0);
    }
}
