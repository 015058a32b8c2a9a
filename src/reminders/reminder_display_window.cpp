#include "reminders/reminder_display_window.h"

#include "reminders/reminder_host.h"
#include "reminders/reminder_list.h"

#include "core/app_state.h"
#include "platform/clock.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kBrightGreen(0x00, 0xFF, 0x00);

// Hands back the same pointer with its own type, so a widget can be created, given its
// screen-reader name and assigned in one expression.
template <typename W> W* named(W* w, const QString& name)
{
    w->setAccessibleName(name);
    return w;
}

void setTextColour(QWidget* w, const QColor& c)
{
    // Starts from the widget's present palette so that the other colour roles survive; WindowText
    // is the role a QLabel draws its text with.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}

// Builds the widgets but does not show the window; that waits for the first FireThis. The widgets
// are children of this window, so Qt deletes them with it.
ReminderDisplayWindow::ReminderDisplayWindow(ReminderHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_host(host)
    , m_queue(host)
{
    setWindowTitle(QStringLiteral("Reminder Display"));
    resize(570, 362);

    QFont big(QStringLiteral("Arial"));
    big.setPointSize(18);
    big.setBold(true);
    QFont medium(QStringLiteral("Arial"));
    medium.setPointSizeF(14.25);
    medium.setBold(true);

    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Reminder Frequency:"), this), 0, 0);
    m_labFreq = named(new QLabel(this), QStringLiteral("Reminder Frequency:"));
    m_labFreq->setFont(big);
    head->addWidget(m_labFreq, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Reminder Priority:"), this), 1, 0);
    m_labPriority = named(new QLabel(this), QStringLiteral("Reminder Priority:"));
    m_labPriority->setFont(medium);
    head->addWidget(m_labPriority, 1, 1);
    top->addLayout(head);

    m_late = named(new QLabel(this), QStringLiteral("Late"));
    // A hidden widget takes no room in the layout, so the late line costs no space until refresh
    // has a text for it.
    m_late->hide();
    top->addWidget(m_late);

    m_mess = named(new QPlainTextEdit(this), QStringLiteral("Reminder"));
    m_mess->setReadOnly(true);
    QFont bold = m_mess->font();
    bold.setBold(true);
    m_mess->setFont(bold);
    m_mess->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mess->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The stretch of 1 gives the message box the extra height when the window grows.
    top->addWidget(m_mess, 1);

    auto* actions = new QGridLayout;
    auto* doneButton = named(new QPushButton(QStringLiteral("&Done"), this), QStringLiteral("Done"));
    QFont boldButton = doneButton->font();
    boldButton.setBold(true);
    doneButton->setFont(boldButton);
    actions->addWidget(doneButton, 0, 0);
    actions->addWidget(
        new QLabel(QStringLiteral("(reminder will be deleted ONLY if it's a one-time reminder)"), this), 0, 1,
        1, 3);
    auto* deleteButton = named(new QPushButton(QStringLiteral("Dele&te"), this), QStringLiteral("Delete"));
    actions->addWidget(deleteButton, 1, 0);
    actions->addWidget(
        new QLabel(QStringLiteral("(reminder will be deleted, whatever the type)"), this), 1, 1, 1, 3);
    actions->addWidget(new QLabel(QStringLiteral("Remind me again in..."), this), 2, 0);
    m_howMuch = named(new QLineEdit(QStringLiteral("1"), this), QStringLiteral("Remind me again in..."));
    actions->addWidget(m_howMuch, 2, 1);
    m_delayType = named(new QComboBox(this), QStringLiteral("Remind me again unit"));
    // The order of these items must match the units array in putOff, which is indexed by the
    // position chosen here.
    m_delayType->addItems({ QStringLiteral("hour(s)"), QStringLiteral("minute(s)"), QStringLiteral("day(s)"),
        QStringLiteral("week(s)") });
    m_delayType->setCurrentIndex(0);
    actions->addWidget(m_delayType, 2, 2);
    auto* putOffButton
        = named(new QPushButton(QStringLiteral("&Procrastinate..."), this), QStringLiteral("Procrastinate"));
    actions->addWidget(putOffButton, 2, 3);
    top->addLayout(actions);

    m_notice = named(new QLabel(this), QStringLiteral("Notice"));
    m_notice->setWordWrap(true);
    m_notice->hide();
    top->addWidget(m_notice);

    connect(doneButton, &QPushButton::clicked, this, &ReminderDisplayWindow::done);
    connect(deleteButton, &QPushButton::clicked, this, &ReminderDisplayWindow::deleteShown);
    connect(putOffButton, &QPushButton::clicked, this, &ReminderDisplayWindow::putOff);
    // Enter marks the reminder done and Esc puts it off; the close box only closes the window.
    for (const auto key : { Qt::Key_Return, Qt::Key_Enter }) {
        // Qt treats the main Return key and the keypad Enter as different keys, so each gets its
        // own shortcut.
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, &ReminderDisplayWindow::done);
    }
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &ReminderDisplayWindow::putOff);
}

ReminderDisplayWindow::~ReminderDisplayWindow()
{
    // Covers destruction while the window is still open; after unload the flag has been cleared
    // already.
    if (m_loaded)
        AppState::instance().ReminderWindowOpen = false;
}

void ReminderDisplayWindow::FireThis(const QString& toFire, qint64 minutesLate)
{
    if (!m_loaded) {
        m_loaded = true;
        AppState::instance().ReminderWindowOpen = true;
        // Each showing offers one hour again, whatever the last one was put off by.
        m_howMuch->setText(QStringLiteral("1"));
        m_delayType->setCurrentIndex(0);
        move(0, 0);
        show();
        m_howMuch->setFocus();
        m_howMuch->selectAll();
    }
    m_queue.FireThis(toFire, minutesLate);
    refresh();
    raise();
}

void ReminderDisplayWindow::refresh()
{
    // hide sends no close event, so unload is called directly here. The object stays usable and
    // the next FireThis shows it again.
    if (m_queue.isEmpty()) {
        hide();
        unload();
        return;
    }
    // A notice left by a rejected delay no longer applies once the queue has moved on.
    m_notice->hide();
    m_late->setText(m_queue.lateText());
    m_late->setVisible(!m_late->text().isEmpty());
    m_mess->setPlainText(m_queue.message());
    QPalette p = m_mess->palette();
    switch (m_queue.frequency()) {
    case ReminderQueue::Frequency::Reoccurring:
        m_labFreq->setText(QStringLiteral("Reoccuring"));
        p.setColor(QPalette::Base, kYellow);
        break;
    case ReminderQueue::Frequency::FixedDate:
        m_labFreq->setText(QStringLiteral("Fixed Date"));
        p.setColor(QPalette::Base, kBrightGreen);
        break;
    // The label and background of the reminder shown before stay, as the palette was read back
    // from the widget.
    case ReminderQueue::Frequency::Unchanged:
        break;
    }
    m_mess->setPalette(p);
    m_labPriority->setText(m_queue.priorityText());
    // Black is set explicitly because the label is reused; otherwise the red of an extreme
    // reminder would carry over to the next one.
    setTextColour(m_labPriority, m_queue.priorityIsExtreme() ? QColor(0xFF, 0, 0) : QColor(0, 0, 0));
}

void ReminderDisplayWindow::done()
{
    m_queue.done();
    refresh();
}

void ReminderDisplayWindow::deleteShown()
{
    m_queue.deleteShown();
    refresh();
}

void ReminderDisplayWindow::putOff()
{
    static const ReminderQueue::Unit units[] = { ReminderQueue::Unit::Hours, ReminderQueue::Unit::Minutes,
        ReminderQueue::Unit::Days, ReminderQueue::Unit::Weeks };
    // A combo box without a selection reports -1, which is bounded to 0 and so means hours.
    const int i = qBound(0, m_delayType->currentIndex(), 3);
    // On refusal the reminder and the typed delay stay for correction. The early return matters,
    // since refresh would hide the notice again.
    if (!m_queue.putOff(m_howMuch->text(), units[i], Clock::instance().now())) {
        m_notice->setText(
            QStringLiteral("Please type a number above 0 and below 9000 to be reminded again."));
        m_notice->show();
        return;
    }
    refresh();
}

void ReminderDisplayWindow::unload()
{
    // Both refresh and closeEvent lead here; the guard makes a second call do nothing, so the host
    // is told once per opening.
    if (!m_loaded)
        return;
    m_loaded = false;
    m_queue.clear();
    AppState::instance().ReminderWindowOpen = false;
    // The sorted list is rebuilt before the host is told, so that a host listing it sees the
    // current order.
    ClasserRems();
    m_host.remindersChanged();
}

void ReminderDisplayWindow::closeEvent(QCloseEvent* event)
{
    // Closing leaves the queued reminders pending and a ringing sound as it is.
    unload();
    QWidget::closeEvent(event);
}
