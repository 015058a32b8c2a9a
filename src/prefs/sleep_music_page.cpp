/*
 * Edits the sleep-to-music options, writing most changes straight into the in-memory record
 * instead of waiting for the commit. Both check boxes and the fade-out box write on each change,
 * while the minutes box is corrected and written when it loses the focus. Load fills the controls
 * from the record and may raise a fade-out that is too short. Save, run at the commit, has just
 * the play-button flag left to copy into the settings.
 */
#include "prefs/sleep_music_page.h"

#include "core/app_state.h"
#include "prefs/prefs_fields.h"
#include "prefs/prefs_values.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

SleepMusicPage::SleepMusicPage(QWidget* parent)
    : SettingsPage(parent)
    , m_playSleeps(new QCheckBox(
          QStringLiteral("Use the \"play\" button as a sleep to music mode, fading out after "), this))
    , m_sleepTout(new QLineEdit(this))
    , m_fadeOver(new QLineEdit(this))
    , m_standBy(new QCheckBox(
          QStringLiteral(
              "Put the computer in stand-by after fading out the music and until the wake up alarm fires."),
          this))
{
    setObjectName(QStringLiteral("Slide4"));
    for (QLineEdit* e : { m_sleepTout, m_fadeOver }) {
        e->setMaxLength(3);
        e->setAlignment(Qt::AlignHCenter);
        e->setFixedWidth(40);
    }
    m_playSleeps->setAccessibleName(m_playSleeps->text().trimmed());
    // The visible sentence runs from the check box into this field, so a screen reader is given
    // the same words for both.
    m_sleepTout->setAccessibleName(m_playSleeps->text().trimmed());
    m_fadeOver->setAccessibleName(QStringLiteral("Fade-out over:"));
    m_standBy->setAccessibleName(m_standBy->text());

    auto* title = new QLabel(QStringLiteral("Adjust Your Sleep-To-Music Preferences"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    auto* sleep = new QHBoxLayout;
    sleep->addWidget(m_playSleeps);
    sleep->addWidget(m_sleepTout);
    sleep->addWidget(new QLabel(QStringLiteral("minute(s)"), this));
    sleep->addStretch(1);
    auto* fade = new QHBoxLayout;
    fade->addWidget(new QLabel(QStringLiteral("Fade-out over:"), this));
    fade->addWidget(m_fadeOver);
    fade->addWidget(new QLabel(QStringLiteral("second(s)"), this));
    fade->addStretch(1);
    auto* note = new QLabel(
        QStringLiteral(
            "* This feature lets you \"sleep to music\" for a given time before it fades out.  To use "
            "it, press the PLAY button on the main interface. The PLAY button is the green arrow "
            "button similar to those seen in regular CD-radio alarm clocks."),
        this);
    note->setWordWrap(true);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 4);
    page->addWidget(title);
    page->addLayout(sleep);
    page->addLayout(fade);
    page->addWidget(m_standBy);
    page->addWidget(note);
    page->addStretch(1);
    setTabOrder(m_playSleeps, m_sleepTout);
    setTabOrder(m_sleepTout, m_fadeOver);
    setTabOrder(m_fadeOver, m_standBy);

    // The state is looked up at each change: tests start a fresh one.
    const auto rec = []() -> SettingsRecord& { return AppState::instance().record; };
    connect(m_playSleeps, &QCheckBox::toggled, this,
        [rec](bool on) { rec().sleepPlayButtonStarts = on ? 1 : 0; });
    // Runs on every keystroke, so half-typed values reach the record too: typing "15" into an
    // empty box stores 1, then 15, and clearing the box stores 0.
    connect(m_fadeOver, &QLineEdit::textChanged, this,
        [rec](const QString& t) { rec().sleepFadeOutSeconds = PrefsFields::toInt16(t); });
    connect(m_standBy, &QCheckBox::toggled, this, [rec](bool on) { rec().sleepStandbyAfter = on ? 1 : 0; });
    // The minutes are checked on leaving the field, not while typing, as a correction in mid-entry
    // would overwrite what the user is still writing.
    m_sleepTout->installEventFilter(this);
}

bool SleepMusicPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_sleepTout && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening the field's context menu takes the focus only for
        // a while and does not count as leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Corrects the text first and stores from the result, so box and record agree: "150"
            // becomes "2", "45x" becomes "45", and an empty box becomes "0".
            m_sleepTout->setText(PrefsFields::normaliseSleepMinutes(m_sleepTout->text()));
            AppState::instance().record.sleepMinutes = PrefsFields::toInt16(m_sleepTout->text());
        }
    }
    // Returning false lets the line edit handle its own focus loss as well; swallowing the event
    // would upset its cursor and selection.
    return false;
}

void SleepMusicPage::Load(AppState& state)
{
    SettingsRecord& rec = state.record;
    // Without the blockers, filling the controls would fire the handlers and write back to the
    // record; a stored play flag of 5, for instance, could turn into 1. The minutes box needs
    // none, since its text changes have no handler.
    const QSignalBlocker b1(m_playSleeps), b2(m_fadeOver), b3(m_standBy);
    m_playSleeps->setChecked(rec.sleepPlayButtonStarts != 0);
    m_sleepTout->setText(QString::number(rec.sleepMinutes));
    m_standBy->setChecked(rec.sleepStandbyAfter == 1);
    // A fade-out of under 2 seconds would cut the music off: 10 seconds instead.
    if (rec.sleepFadeOutSeconds < 2)
        rec.sleepFadeOutSeconds = 10;
    // The record is corrected before this, because the blocked signal would not carry the change
    // over: a stored 0 becomes 10 in both places.
    m_fadeOver->setText(QString::number(rec.sleepFadeOutSeconds));
}

void SleepMusicPage::Save(AppState& state)
{
    // Goes through keptFlag so that a stored value which already means the same keeps its form;
    // otherwise 1 or 0 is written.
    state.settings.vPlaySleeps = keptFlag(state.settings.vPlaySleeps, m_playSleeps->isChecked());
}
