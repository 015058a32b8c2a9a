/*
 * Builds the general options, fills them from the application state and writes them back. The
 * external player, the auto-snooze switch and its delay go into the record as soon as they change,
 * so Load() blocks their signals while it fills them. The snooze delay, the click sound and the
 * close button option wait in their widgets for Save(). The connection page inside this one is
 * loaded and committed first. The start-at-login choice also has a registry entry, which Save()
 * brings into line through followStartupChoice().
 */
#include "prefs/general_page.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/number_text.h"
#include "core/startup_option.h"
#include "core/support_contact.h"
#include "core/text_helpers.h"
#include "platform/registry.h"
#include "prefs/prefs_fields.h"
#include "prefs/prefs_host.h"
#include "prefs/prefs_values.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Limits only the length, not the characters, so whoever reads the text has to cope with letters.
// The accessible name is needed because the caption is a separate label or check box.
QLineEdit* numberField(int maxLength, Qt::Alignment align, const QString& name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setAlignment(align);
    e->setFixedWidth(40);
    e->setAccessibleName(name);
    return e;
}

// Both the longest text the path box accepts and the width handed to fixedText() for the record;
// the two have to agree.
constexpr int kExternalPathWidth = 200;
const QString kRunValueName = QStringLiteral("Solvane");
const QString kStartupChangeFailed = QStringLiteral("We were unable to make the change you requested.");

}

// connectionPage may be null, and each use of it checks for that. When given, it becomes a child
// of this page, which then owns it.
GeneralPage::GeneralPage(PrefsHost& host, SettingsPage* connectionPage, QWidget* parent)
    : SettingsPage(parent)
    , m_host(host)
    , m_connection(connectionPage)
    , m_makeVisible(new QCheckBox(QStringLiteral("Make Alarm Clock visible when it rings"), this))
    , m_clickSound(new QCheckBox(QStringLiteral("Play a \"click\" sound when clicking on buttons"), this))
    , m_xferme(new QCheckBox(
          QStringLiteral(
              "Make the ' X ' button close Solvane instead of just minimizing it to the system tray"),
          this))
    , m_mp(new QCheckBox(QStringLiteral("Play music with this program instead:"), this))
    , m_mpPath(new QLineEdit(this))
    , m_snooze(numberField(3, Qt::AlignHCenter, QStringLiteral("Snooze delay:"), this))
    , m_yesNo(new QCheckBox(QStringLiteral("Auto-snooze after:"), this))
    , m_delay(numberField(3, Qt::AlignRight, QStringLiteral("Auto-snooze after:"), this))
{
    setObjectName(QStringLiteral("Slide3"));
    const char* startup[3] = { "Don't run Solvane, I'll start it manually", "Run Solvane",
        "Run Solvane and minimize it to the system tray" };
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_startup[i] = new QRadioButton(QString::fromLatin1(startup[i]), this);
        m_startup[i]->setAccessibleName(m_startup[i]->text());
        // The button ids 0, 1 and 2 are the values stored in OnStartup: Load() picks the button by
        // that number and Save() stores the index of the checked one.
        group->addButton(m_startup[i], i);
    }
    for (QCheckBox* b : { m_makeVisible, m_clickSound, m_xferme, m_mp, m_yesNo })
        b->setAccessibleName(b->text());
    m_mpPath->setAccessibleName(m_mp->text());
    m_mpPath->setMaxLength(kExternalPathWidth);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 4);
    page->setSpacing(3);
    if (m_connection) {
        m_connection->setParent(this);
        // The connection options take the upper part of the page.
        m_connection->setMinimumHeight(136);
        page->addWidget(m_connection);
    }
    page->addWidget(heading(QStringLiteral("General Options"), this));
    page->addWidget(m_makeVisible);
    page->addWidget(m_clickSound);
    page->addWidget(m_xferme);
    auto* mp = new QHBoxLayout;
    mp->addWidget(m_mp);
    mp->addWidget(m_mpPath, 1);
    page->addLayout(mp);
    auto* note = new QLabel(
        QStringLiteral("(expert feature: type the path to your media player. E.g.: For VLC, it could be: "
                       "\"/usr/bin/vlc\")"),
        this);
    note->setWordWrap(true);
    page->addWidget(note);
    auto* snooze = new QHBoxLayout;
    snooze->addWidget(new QLabel(QStringLiteral("Snooze delay:"), this));
    snooze->addWidget(m_snooze);
    snooze->addWidget(new QLabel(QStringLiteral("minute(s)"), this));
    snooze->addStretch(1);
    page->addLayout(snooze);
    auto* delay = new QHBoxLayout;
    delay->addWidget(m_yesNo);
    delay->addWidget(m_delay);
    delay->addWidget(new QLabel(QStringLiteral("second(s)"), this));
    delay->addStretch(1);
    page->addLayout(delay);
    page->addWidget(new QLabel(QStringLiteral("On Login:"), this));
    for (QRadioButton* r : m_startup)
        page->addWidget(r);
    page->addStretch(1);

    // Down the page: the connection options above, then the general ones.
    chainTabStops(this,
        { m_connection, m_makeVisible, m_clickSound, m_xferme, m_mp, m_mpPath, m_snooze, m_yesNo, m_delay,
            m_startup[0], m_startup[1], m_startup[2] });

    m_snooze->installEventFilter(this);
    // The state is looked up at each change: tests start a fresh one.
    const auto rec = []() -> SettingsRecord& { return AppState::instance().record; };
    connect(m_mp, &QCheckBox::toggled, this, [rec](bool on) { rec().externalPlayOn = on ? 1 : 0; });
    // textChanged and toggled: a screen reader sets a text or toggles a box without the
    // keystrokes and clicks of a user.
    connect(m_mpPath, &QLineEdit::textChanged, this,
        [rec](const QString& t) { rec().externalProgram = PrefsFields::fixedText(t, kExternalPathWidth); });
    // Switching on with "5" in the delay box puts "20" there, and the textChanged connection below
    // then stores 20 in the record.
    connect(m_yesNo, &QCheckBox::toggled, this, [this, rec](bool on) {
        rec().autoSnoozeOn = on ? 1 : 0;
        if (on && NumberText::leadingNumber(m_delay->text()) < 10)
            m_delay->setText(QStringLiteral("20"));
    });
    connect(m_delay, &QLineEdit::textChanged, this,
        [rec](const QString& t) { rec().autoSnoozeSeconds = PrefsFields::toInt16(t); });
    // A change of choice toggles two buttons, the old one off and the new one on; only the second
    // counts. Load() does not block this group, so m_userInit goes along to tell a fill from a
    // choice by the user.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            ASStartup_Click(id, m_userInit);
    });
}

// Tidies the snooze delay when the focus moves to another control. Switching windows or opening a
// popup leaves a half-typed number alone, since the focus comes back to the field. The result is
// false in each case, so the line edit still handles its own loss of focus.
bool GeneralPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_snooze && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            m_snooze->setText(PrefsFields::normaliseSnoozeDelay(m_snooze->text()));
    }
    return false;
}

void GeneralPage::BrowsePlayer_Click()
{
    const PrefsFields::ChooserFilter f = PrefsFields::chooserFilter(
        QStringLiteral("EXE files (*.exe)") + QChar(u'\0') + QStringLiteral("*.exe") + QChar(u'\0'));
    // The answer comes through the callback. An empty path keeps the present player; otherwise
    // m_mp3Player is set before the signal, so that a commit made in response finds the new
    // program in Save().
    m_host.chooseFile(window(), f.filter, f.executablesOnly, [this](const QString& path) {
        if (path.isEmpty())
            return;
        QString p = path;
        m_mp3Player = Cleaner(p);
        emit recChangesRequested();
    });
}

void GeneralPage::Load(AppState& state)
{
    if (m_connection)
        m_connection->Load(state);
    SettingsRecord& rec = state.record;
    const LineSettings& set = state.settings;
    // Without these, filling the widgets would run the handlers that write to the record, and it
    // would be changed while it is still being read.
    const QSignalBlocker b1(m_makeVisible), b2(m_mp), b3(m_mpPath), b4(m_yesNo), b5(m_delay);
    m_makeVisible->setChecked(rec.AMakeVisible != 0);
    m_snooze->setText(QString::number(set.SnoozeDelay));
    m_delay->setText(QString::number(rec.autoSnoozeSeconds));
    m_yesNo->setChecked(rec.autoSnoozeOn != 0);
    // An auto-snooze that is on waits at least 10 seconds.
    if (rec.autoSnoozeOn != 0 && rec.autoSnoozeSeconds < 10) {
        m_delay->setText(QStringLiteral("20"));
        // The blocked box reports no change, so the record is set by hand: a stored 5 becomes 20
        // both on the page and in the record.
        rec.autoSnoozeSeconds = 20;
    }
    m_mp->setChecked(rec.externalPlayOn >= 1);
    m_mpPath->setText(NumberText::trimBlanks(rec.externalProgram));
    m_mp3Player = set.MP3player.toString();
    const QVariant& x = set.Xferme;
    // The stored flag may be a word or a number. "True", "1" and "-1" tick the box, "False" and
    // "0" clear it, and other text leaves the box as it is.
    const QString xs = x.toString().trimmed();
    if (xs.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || xs == QLatin1String("1")
        || xs == QLatin1String("-1"))
        m_xferme->setChecked(true);
    else if (xs.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || xs == QLatin1String("0"))
        m_xferme->setChecked(false);
    // The number picks one of three buttons, so it has to lie within 0 to 2.
    const int startup = PrefsFields::clampIndex(qint64(settingNumber(set.OnStartup)), 0, 2, 0);
    m_startup[startup]->setChecked(true);
    m_clickSound->setChecked(settingTrue(set.ClickSound));
}

// The start-at-login entry as the stored choice says, whatever happened to it since: one that
// is missing is written again, one the choice no longer wants is removed. A choice the entry
// cannot follow is told, and a start that cannot be set up is stored as none.
void GeneralPage::followStartupChoice(int startup)
{
    // An empty text stands for "no entry wanted"; choices 1 and 2 both need one.
    const QString wanted = startup == 0 ? QString() : startupCommandLine();
    const QString present = ReadRegValue(RegRoot::LocalMachine, Registry::kRunKey, kRunValueName).toString();
    // Compared as split arguments, so a difference in quoting or spacing alone causes no rewrite.
    // With choice 0 and no text in the entry both lists are empty, and nothing is deleted.
    if (QProcess::splitCommand(present) == QProcess::splitCommand(wanted))
        return;
    const bool done = wanted.isEmpty()
        ? DeleteRegValue(RegRoot::LocalMachine, Registry::kRunKey, kRunValueName)
        : WriteRegString(RegRoot::LocalMachine, Registry::kRunKey, kRunValueName, wanted);
    if (done)
        return;
    m_host.showMessage(window(),
        kStartupChangeFailed
            + SupportContact::offer(QStringLiteral(" Please contact "),
                QStringLiteral(" for support and describe what change you were trying to make.")));
    // Only a failed write resets the choice. After a failed removal the choice is none already.
    if (!wanted.isEmpty())
        AppState::instance().settings.OnStartup = 0;
}

void GeneralPage::Save(AppState& state)
{
    if (m_connection)
        m_connection->Accept(state);
    LineSettings& set = state.settings;
    set.Xferme = keptFlag(set.Xferme, m_xferme->isChecked());
    int startup = 0;
    for (int i = 0; i < 3; ++i)
        if (m_startup[i]->isChecked())
            startup = i;
    // Stored only when the number differs, so a value that already means this choice keeps its
    // present form.
    if (!(set.OnStartup.isValid() && settingNumber(set.OnStartup) == startup))
        set.OnStartup = startup;
    // Comes after OnStartup is stored: on failure it sets the choice in the application state to
    // 0, which a later store could overwrite.
    followStartupChoice(startup);
    set.ClickSound = keptFlag(set.ClickSound, m_clickSound->isChecked());
    qint16& visible = state.record.AMakeVisible;
    // A ticked box keeps a nonzero value as it is: -1 stays -1, and 0 becomes 1. An unticked box
    // stores 0.
    visible = m_makeVisible->isChecked() ? (visible != 0 ? visible : qint16(1)) : qint16(0);
    // The commit can come while the field still has the focus, before eventFilter() has tidied the
    // text, so the lower bound is applied here too: 0 is stored as 1.
    set.SnoozeDelay = qint32(qMax<qint64>(1, NumberText::wholeNumber(m_snooze->text())));
    if (set.MP3player.toString() != m_mp3Player)
        set.MP3player = m_mp3Player;
}
