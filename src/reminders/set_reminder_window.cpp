/*
 * Builds the Set-a-reminder window and carries values between its widgets and
 * ReminderLine::Fields. The typed sentence, the chosen repeat and the first showing each produce a
 * Fields value, which showFields puts into the widgets with their signals blocked, so that filling
 * them does not count as a user's choice. OK reads the widgets back through fields(), has them
 * checked, and either shows the error and stays open or adds the line, tells the host and closes.
 * The vocabulary loaded in the constructor serves the combo boxes, the parser and the checks
 * alike.
 */
#include "reminders/set_reminder_window.h"

#include "reminders/reminder_entry.h"
#include "reminders/reminder_host.h"
#include "reminders/reminder_parser.h"

#include "core/number_text.h"
#include "core/program_folder.h"
#include "platform/clock.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window's size as designed; it grows when its longest state needs more.
constexpr QSize kDesignSize(441, 510);
// Lines of what was understood that the window keeps room for.
constexpr int kUnderstoodLines = 3;
// Lines of the message box that stay in sight in the longest state.
constexpr int kMessageLines = 4;

// Wrapped labels need more height as the width shrinks, which is why fitLongestState measures the
// layout at a given width. Short captions in a row or grid pass false to stay on one line.
QLabel* label(const QString& text, QWidget* parent, bool wrapped = true)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(wrapped);
    return l;
}

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <typename W> W* named(W* w, const QString& name)
{
    w->setAccessibleName(name);
    return w;
}

}

// The order matters: the vocabulary is loaded before the combo boxes that list its words, and the
// size is worked out once every widget is in the layout.
SetReminderWindow::SetReminderWindow(ReminderHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Set a reminder"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    // A problem with loading arrives as text in m_vocabularyProblem; the notice label below starts
    // with it and is hidden when it is empty.
    m_vocab = Vocabulary::load(ProgramFolder::file(QStringLiteral("datalang.txt")), &m_vocabularyProblem);

    auto* top = new QVBoxLayout(this);
    top->addWidget(label(QStringLiteral("Type reminder in natural language here:"), this));
    m_naText = named(new QLineEdit(this), QStringLiteral("Type reminder in natural language here:"));
    top->addWidget(m_naText);
    top->addWidget(label(QStringLiteral("(Remind me on April 28 at 9pm for Mark's brithday party)"), this));
    top->addWidget(label(QStringLiteral("or: (On weekdays at 10pm, remind me to watch the news)"), this));
    auto* understand = new QHBoxLayout;
    understand->addWidget(label(QStringLiteral("I understand:"), this, false), 0, Qt::AlignTop);
    m_result = named(label(QStringLiteral("nothing so far..."), this), QStringLiteral("I understand:"));
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_result->setMinimumHeight(kUnderstoodLines * m_result->fontMetrics().lineSpacing());
    understand->addWidget(m_result, 1);
    top->addLayout(understand);
    top->addWidget(label(QStringLiteral("Or set reminder manually:"), this));

    auto* grid = new QGridLayout;
    m_remType = named(new QComboBox(this), QStringLiteral("Priority"));
    m_remType->addItems({ QStringLiteral("regular"), QStringLiteral("silent"), QStringLiteral("extreme") });
    grid->addWidget(m_remType, 0, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Alarm Occurrence:"), this, false), 1, 0);
    m_fixed = named(new QRadioButton(QStringLiteral("Fixed date"), this), QStringLiteral("Fixed date"));
    m_reoccurring
        = named(new QRadioButton(QStringLiteral("Reoccurring:"), this), QStringLiteral("Reoccurring:"));
    // Radio buttons with the same parent exclude one another unless grouped, so without the two
    // groups choosing PM would clear the occurrence. The ids 0 and 1 are what occurrenceChosen
    // receives.
    auto* occurrence = new QButtonGroup(this);
    occurrence->addButton(m_fixed, 0);
    occurrence->addButton(m_reoccurring, 1);
    grid->addWidget(m_fixed, 1, 1);
    grid->addWidget(m_reoccurring, 2, 1);
    m_remRepeat = named(new QComboBox(this), QStringLiteral("Repeat"));
    m_remRepeat->addItems(m_vocab.repeats());
    // Adding items to an empty combo box selects the first; -1 takes that back, and fields() then
    // reports an empty repeat.
    m_remRepeat->setCurrentIndex(-1);
    grid->addWidget(m_remRepeat, 2, 2);

    grid->addWidget(label(QStringLiteral("Year:"), this, false), 3, 0);
    m_remYear = named(new QLineEdit(this), QStringLiteral("Year:"));
    m_remYear->setMaxLength(4);
    grid->addWidget(m_remYear, 3, 1);
    grid->addWidget(label(QStringLiteral("Month:"), this, false), 4, 0);
    m_reMonth = named(new QComboBox(this), QStringLiteral("Month:"));
    m_reMonth->setEditable(true);
    m_reMonth->addItems(m_vocab.months());
    grid->addWidget(m_reMonth, 4, 1);
    grid->addWidget(label(QStringLiteral("Day:"), this, false), 5, 0);
    m_remDay = named(new QComboBox(this), QStringLiteral("Day:"));
    m_remDay->setEditable(true);
    for (int d = 1; d <= 31; ++d)
        m_remDay->addItem(QString::number(d));
    grid->addWidget(m_remDay, 5, 1);

    grid->addWidget(label(QStringLiteral("Time (hours):"), this, false), 6, 0);
    auto* time = new QHBoxLayout;
    m_remH = named(new QLineEdit(this), QStringLiteral("Time (hours):"));
    m_remM = named(new QLineEdit(this), QStringLiteral("Minutes"));
    m_remH->setMaxLength(2);
    m_remM->setMaxLength(2);
    time->addWidget(m_remH);
    time->addWidget(new QLabel(QStringLiteral(":"), this));
    time->addWidget(m_remM);
    m_am = named(new QRadioButton(QStringLiteral("AM"), this), QStringLiteral("AM"));
    m_pm = named(new QRadioButton(QStringLiteral("PM"), this), QStringLiteral("PM"));
    auto* ampm = new QButtonGroup(this);
    ampm->addButton(m_am);
    ampm->addButton(m_pm);
    time->addWidget(m_am);
    time->addWidget(m_pm);
    grid->addLayout(time, 6, 1, 1, 2);
    top->addLayout(grid);

    top->addWidget(label(QStringLiteral("Message:"), this));
    m_reMess = named(new QPlainTextEdit(this), QStringLiteral("Message:"));
    m_reMess->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(m_reMess, 1);

    m_notice = named(label(m_vocabularyProblem, this), QStringLiteral("Notice"));
    m_notice->setVisible(!m_vocabularyProblem.isEmpty());
    top->addWidget(m_notice);

    auto* buttons = new QHBoxLayout;
    auto* cancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("Cancel"));
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("OK"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    top->addLayout(buttons);

    fitLongestState();

    connect(m_naText, &QLineEdit::textChanged, this, &SetReminderWindow::Analang);
    // Enter after the sentence saves it, as OK does.
    connect(m_naText, &QLineEdit::returnPressed, ok, &QPushButton::click);
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so code
    // that selects a repeat has to call DispatchRemType itself.
    connect(m_remRepeat, &QComboBox::activated, this, [this] { DispatchRemType(); });
    // A switch between the two buttons toggles both, one off and one on; only the one turned on is
    // passed along.
    connect(occurrence, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            occurrenceChosen(id);
    });
    connect(ok, &QPushButton::clicked, this, &SetReminderWindow::OK_Click);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    m_fixed->setChecked(true);
}

void SetReminderWindow::fitLongestState()
{
    // The longest state: what was understood on its lines, and the longest message of the checks
    // under the message box, which keeps a few lines in sight.
    const QString notice = m_notice->text();
    // Before the window is first shown isVisible() is false for every child; isHidden() tells
    // whether the label itself was hidden.
    const bool noticeShown = !m_notice->isHidden();
    // The frame and the document margin are each counted twice, for top and bottom, so that the
    // full number of text lines fits between them.
    m_reMess->setMinimumHeight(kMessageLines * m_reMess->fontMetrics().lineSpacing()
        + 2 * (m_reMess->frameWidth() + int(m_reMess->document()->documentMargin())));
    // The layout's height counts the message box at its size hint, so that is swapped for its
    // minimum. If a text needs 660 with a hint of 192 and a minimum of 70, the result is 538,
    // which replaces 510; a need of 620 gives 498 and leaves 510.
    int height = kDesignSize.height();
    for (const QString& text : { kBadValuesMessage, kIllegalCharactersMessage, kNoTimeMessage, notice }) {
        m_notice->setText(text);
        m_notice->setVisible(true);
        // Redoes the layout for the new text now instead of at the next event, so the measurement
        // below belongs to this text.
        layout()->activate();
        // The box takes its height from what is left, down to its minimum.
        height = std::max(height,
            layout()->totalHeightForWidth(kDesignSize.width()) - m_reMess->sizeHint().height()
                + m_reMess->minimumHeight());
    }
    // The loop leaves the last text it tried in the label, so the starting text and visibility are
    // put back.
    m_notice->setText(notice);
    m_notice->setVisible(noticeShown);
    setFixedSize(kDesignSize.width(), height);
}

void SetReminderWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The fields start from now once, when the window first shows; a message or another
    // window in between leaves what was typed alone.
    if (m_activated)
        return;
    m_activated = true;
    ReminderLine::Fields f = fields();
    UpDateDate(f, Clock::instance().now(), m_vocab);
    f.priority = QStringLiteral("regular");
    f.reoccurring = false;
    f.repeat = m_remRepeat->currentIndex() >= 0 ? m_remRepeat->currentText() : QString();
    showFields(f);
    m_naText->setFocus();
}

// Gives the text as typed, without checking it; the checks run only on OK.
ReminderLine::Fields SetReminderWindow::fields() const
{
    ReminderLine::Fields f;
    f.year = m_remYear->text();
    f.month = m_reMonth->currentText();
    f.day = m_remDay->currentText();
    f.hour = m_remH->text();
    f.minute = m_remM->text();
    f.pm = m_pm->isChecked();
    f.message = m_reMess->toPlainText();
    f.priority = m_remType->currentText();
    f.reoccurring = m_reoccurring->isChecked();
    f.repeat = m_remRepeat->currentIndex() >= 0 ? m_remRepeat->currentText() : QString();
    return f;
}

// Leaves f.message out: Analang writes the message box itself, and for the other callers the box
// already holds the user's text.
void SetReminderWindow::showFields(const ReminderLine::Fields& f)
{
    const QSignalBlocker b1(m_remRepeat);
    const QSignalBlocker b2(m_reMonth);
    const QSignalBlocker b3(m_remDay);
    // Fields shown are no choice of the user's: the occurrence they show does not pick a repeat
    // over the one shown with it.
    const QSignalBlocker b4(m_fixed->group());
    m_remYear->setText(f.year);
    // An editable box shows any text, listed or not, so a placeholder such as "-" can appear here.
    m_reMonth->setEditText(f.month);
    m_remDay->setEditText(f.day);
    m_remH->setText(f.hour);
    m_remM->setText(f.minute);
    (f.pm ? m_pm : m_am)->setChecked(true);
    // This box is not editable, so a priority that is not among its items leaves the selection as
    // it was.
    m_remType->setCurrentText(f.priority);
    (f.reoccurring ? m_reoccurring : m_fixed)->setChecked(true);
    // findText gives -1 for a text that is not in the list, which shows as no repeat chosen.
    m_remRepeat->setCurrentIndex(f.repeat.isEmpty() ? -1 : m_remRepeat->findText(f.repeat));
}

// Runs on every change of the sentence and parses the whole text again, so its result replaces the
// fields, including values set by hand in between. The :: picks the parser's function, since the
// plain name would find this method.
void SetReminderWindow::Analang(const QString& text)
{
    const ParsedReminder p = ::Analang(text, m_vocab, Clock::instance().now());
    showFields(p.fields);
    {
        const QSignalBlocker block(m_reMess);
        m_reMess->setPlainText(p.fields.message);
    }
    m_result->setText(p.sentence);
    // A screen reader hears what was understood as the label's description; its name stays.
    m_result->setAccessibleDescription(p.sentence);
}

void SetReminderWindow::DispatchRemType()
{
    ReminderLine::Fields f = fields();
    ::DispatchRemType(f, Clock::instance().now(), m_vocab);
    showFields(f);
}

// Picks the first repeat when Reoccurring is turned on with none chosen. A repeat chosen earlier
// is kept, and Fixed date, id 0, changes nothing.
void SetReminderWindow::occurrenceChosen(int index)
{
    if (index == 1 && m_remRepeat->currentIndex() < 0 && m_remRepeat->count() > 0) {
        m_remRepeat->setCurrentIndex(0);
        DispatchRemType();
    }
}

// The checked fields are shown before the error is looked at, so the user sees them in either
// case. When the time is missing, an hour of "9" with empty minutes puts the cursor in the minutes
// box, and a blank hour puts it in the hour box.
void SetReminderWindow::OK_Click()
{
    const ReminderEntry e = checkReminderFields(fields(), m_vocab, Clock::instance().now());
    showFields(e.fields);
    if (!e.error.isEmpty()) {
        m_notice->setText(e.error);
        m_notice->setAccessibleDescription(e.error);
        m_notice->setVisible(true);
        // Asked for the time: the cursor waits in the box that is still empty.
        if (e.error == kNoTimeMessage)
            (NumberText::trimBlanks(e.fields.hour).isEmpty() ? m_remH : m_remM)->setFocus();
        // Nothing has been added at this point, and the window stays open with its fields for
        // another try.
        return;
    }
    addReminder(e.line);
    // Told after the line is added, so that a host reading the reminders in this call can find the
    // new one.
    m_host.remindersChanged();
    close();
}
