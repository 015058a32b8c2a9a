/*
 * Builds the tabbed preferences window and carries its edits into the settings. RefreshSetup loads
 * the pages from AppState, and DisplayOnglets, the one place that switches tabs, moves the single
 * sound panel into the current page's holder. OK and the close box go to WrapASetup, which may
 * wait for a yes/no answer before finishCommit stores the alarm switch, runs RecChanges and emits
 * unloaded. Esc only hides the window, so the edits stay in the controls. m_askingActivate and
 * m_unloaded keep the commit from running twice.
 */
#include "prefs/prefs_dialog.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/logging.h"
#include "core/settings_store.h"
#include "platform/clock.h"
#include "prefs/focus_ring.h"
#include "prefs/general_page.h"
#include "prefs/prefs_fields.h"
#include "prefs/prefs_host.h"
#include "prefs/prefs_pages.h"
#include "prefs/sleep_music_page.h"
#include "prefs/sound_panel.h"
#include "prefs/wake_up_page.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Indexed by PrefsDialog::Tab, as are kPanel, m_pages and m_holders; a new or moved tab must
// change all of them alike.
const char* const kCaptions[PrefsDialog::TabCount]
    = { "Wake Up Alarm", "Newspapers", "Reminders", "Preferences", "Sleep To Music", "Playlists" };

// Each tab's sound slot and panel title; the panel shows on the tabs with a title.
struct PanelPlace {
    int slot;
    const char* title;
    bool above; // the panel sits above the page
};
// A tab with an empty title still has a slot: Newspapers hides the panel, yet DisplayOnglets makes
// slot 2 the current one.
const PanelPlace kPanel[PrefsDialog::TabCount] = { { 1, "Select Your Wake Up Alarm Sound", false },
    { 2, "", false }, { 2, "Reminders' Alarm Sound", false }, { 4, "", false },
    { 4, "Select Your Sleep-Time Music", true }, { 6, "", false } };

const QString kHoursExceed = QStringLiteral("Hours or minutes exceed normal values");
const QString kActivateQuestion = QStringLiteral(
    "Changes have been made to alarm options but the alarm is not activated. Do you want to activate it?");

// Laid out at 96 DPI; Qt's own high-DPI scaling does the rest.
constexpr QSize kDialogSize(638, 532);
constexpr int kFullHeight = 639;

}

PrefsDialog::PrefsDialog(PrefsHost& host, QWidget* mainWindow)
    : QDialog(nullptr,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_mainWindow(mainWindow)
    , m_tabs(new QTabBar(this))
    , m_stack(new QStackedWidget(this))
    , m_panel(new SoundPanel(host))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_clock(new QTimer(this))
{
    setObjectName(QStringLiteral("ASetup"));
    setWindowTitle(QStringLiteral("Solvane Setup"));
    setModal(false);
    setFixedSize(kDialogSize);
    setAutoFillBackground(true);
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);

    m_wakeUp = new WakeUpPage(host);
    m_general = new GeneralPage(host, host.makePage(PrefsPages::Connection));
    m_sleep = new SleepMusicPage;
    // The order must follow the Tab enum, because tab i, container i and page i are matched by
    // index alone.
    m_pages = { m_wakeUp, host.makePage(PrefsPages::Newspapers), host.makePage(PrefsPages::Reminders),
        m_general, m_sleep, host.makePage(PrefsPages::Playlists) };

    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->setFocusPolicy(Qt::TabFocus);
    m_tabs->setAccessibleName(QStringLiteral("Tabs"));
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabBar::tab { width: 94px; height: 19px; padding: 0px; margin-right: 1px; background: #C8D0DC;"
        " border: 1px solid #8090A8; border-bottom: none; border-top-left-radius: 5px;"
        " border-top-right-radius: 5px; font-size: 8pt; color: #202838; }"
        "QTabBar::tab:selected { background: #F8F8F8; color: #000060; }"));
    // The Playlists tab exists in test mode only: a hidden tab would still be announced.
    const bool testMode = AppState::instance().TestMode;
    // All six containers go into the stack, even when Playlists gets no caption. As that tab is
    // last, leaving it out doesn't shift the other indexes.
    for (int i = 0; i < TabCount; ++i) {
        if (i != PlaylistsTab || testMode)
            m_tabs->addTab(QString::fromLatin1(kCaptions[i]));
        auto* container = new QWidget;
        auto* v = new QVBoxLayout(container);
        v->setContentsMargins(0, 0, 0, 4);
        v->setSpacing(0);
        m_pages[i]->setParent(container);
        if (!kPanel[i].above)
            v->addWidget(m_pages[i], 1);
        // An empty layout that marks where the shared panel goes when this tab is shown: above the
        // page for Sleep To Music, below it otherwise.
        auto* holder = new QVBoxLayout;
        v->addLayout(holder);
        m_holders[i] = holder;
        if (kPanel[i].above)
            v->addWidget(m_pages[i], 1);
        m_stack->addWidget(container);
    }
    // A tab takes 97 pixels: 94 of width, a 1-pixel border on both sides and a 1-pixel right
    // margin. Six make 582.
    m_tabs->setGeometry(18, 14, 6 * 97, 21);
    m_stack->setGeometry(11, 34, 617, 463);
    m_stack->setObjectName(QStringLiteral("Shape1"));
    m_stack->setStyleSheet(
        QStringLiteral("QStackedWidget#Shape1 { border: 1px solid #C0C0C0; background: #F8F8F8; }"));
    m_ok->setGeometry(541, 502, 80, 25);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_ok->setAccessibleName(QStringLiteral("OK"));

    setTabOrder(m_tabs, m_wakeUp);
    // Reports -1 when the press hits no tab.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0)
            Onglet_Click(i);
    });
    // Covers changes made without a click, such as the arrow keys. The comparison with m_curOng
    // drops the signal for a tab that is already shown.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i != m_curOng)
            Onglet_Click(i);
    });
    connect(m_ok, &QPushButton::clicked, this, &PrefsDialog::WrapASetup);
    // Saves without unloading: m_unloaded stays false and the dialog remains open for more edits.
    connect(m_general, &GeneralPage::recChangesRequested, this, [this] {
        show();
        RecChanges();
    });
    // The hidden player chooser answers Alt+W on every tab.
    auto* browse = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_W), this);
    connect(browse, &QShortcut::activated, m_general, &GeneralPage::BrowsePlayer_Click);
    auto* full = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), this);
    connect(full, &QShortcut::activated, this, &PrefsDialog::ShowFull_Click);

    // Twice a second, so the seconds shown never lag by much.
    m_clock->setInterval(500);
    connect(m_clock, &QTimer::timeout, this, &PrefsDialog::updateClock);

    m_panel->FillLists(AppState::instance());
    new FocusRing(this);

    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area may not start at 0,0, hence the added origin. On a free 1920 x 1080
        // area the dialog lands at 641, 274.
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

PrefsDialog::~PrefsDialog()
{
    // The panel may sit in no page at the moment.
    if (!m_panel->parent())
        delete m_panel;
}

void PrefsDialog::RefreshSetup()
{
    AppState& state = AppState::instance();
    m_general->setUserInit(false);
    for (SettingsPage* p : m_pages)
        p->Load(state);
    // Taken unchecked from the state; DisplayOnglets corrects it and writes the corrected value
    // back.
    m_curOng = state.PreferencesTab;
    DisplayOnglets();
    m_general->setUserInit(true);
    updateClock();
}

void PrefsDialog::Onglet_Click(int i)
{
    m_curOng = i;
    AppState::instance().PreferencesTab = i;
    DisplayOnglets();
}

void PrefsDialog::DisplayOnglets()
{
    AppState& state = AppState::instance();
    // A stored 9 becomes 5, and outside test mode 5 then becomes 0; a negative value becomes 0.
    m_curOng = qBound(0, m_curOng, int(PlaylistsTab));
    if (m_curOng == PlaylistsTab && !state.TestMode)
        m_curOng = WakeUpTab;
    {
        // Keeps this change from coming back in through currentChanged.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(m_curOng);
    }
    m_stack->setCurrentIndex(m_curOng);
    const PanelPlace& place = kPanel[m_curOng];
    state.PanelSlot = place.slot;
    const bool shown = *place.title != '\0';
    if (shown) {
        // addWidget also takes the panel out of the holder it was in, since a widget sits in one
        // layout at a time. show() is needed because a tab without a title may have hidden it.
        m_holders[m_curOng]->addWidget(m_panel);
        m_panel->show();
    } else {
        m_panel->hide();
    }
    m_panel->loadSlot(state, place.slot, QString::fromLatin1(place.title));
    // Tab goes down the dialog: the tabs, the page and its sound panel as they stand, then OK.
    QWidget* const page = m_pages[m_curOng];
    QWidget* const panel = m_panel;
    // On Sleep To Music the panel comes before the page, on the other tabs after it.
    chainTabStops(m_tabs, { place.above ? panel : page, place.above ? page : panel, m_ok });
    state.PreferencesTab = m_curOng;
}

void PrefsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        m_curOng = PrefsFields::nextTab(m_curOng);
        DisplayOnglets();
        return;
    }
    // Ctrl+Shift+Tab is swallowed here, so it neither changes the tab nor moves the focus.
    if (event->key() == Qt::Key_Backtab && (event->modifiers() & Qt::ControlModifier))
        return;
    QDialog::keyPressEvent(event);
}

void PrefsDialog::reject()
{
    hide();
}

void PrefsDialog::closeEvent(QCloseEvent* event)
{
    // QDialog's own closeEvent is not called, as it would go through reject(), the path that only
    // hides.
    WrapASetup();
    event->accept();
}

void PrefsDialog::showEvent(QShowEvent* event)
{
    // Sets the time before the first tick, which is half a second away.
    updateClock();
    m_clock->start();
    QDialog::showEvent(event);
}

void PrefsDialog::hideEvent(QHideEvent* event)
{
    m_clock->stop();
    // Every way of hiding passes here, so a preview doesn't play on after Esc.
    m_host.stopPreview();
    QDialog::hideEvent(event);
}

void PrefsDialog::updateClock()
{
    // 19:05:09 reads "7:05:09 PM".
    m_wakeUp->setCurrentTime(Clock::instance().now().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")));
}

void PrefsDialog::ShowFull_Click()
{
    // Adds 107 pixels below the normal 532; no code here shrinks the dialog again.
    setFixedHeight(kFullHeight);
}

void PrefsDialog::RecChanges()
{
    AppState& state = AppState::instance();
    // Must come before SaveChanges: what the pages hold back until now would otherwise be missing
    // from the state being saved.
    for (SettingsPage* p : m_pages)
        p->Accept(state);
    SaveChanges();
    m_host.enableSchedulerTimer();
    DisplayWUPTime();
    m_host.wakeUpDisplayChanged();
}

void PrefsDialog::WrapASetup()
{
    // The close box or the quit may call again after the commit has run.
    if (m_unloaded)
        return;
    // A second commit while the question below waits (the quit): the switch as it stands.
    if (m_askingActivate) {
        finishCommit();
        return;
    }
    AppState& state = AppState::instance();
    state.PreferencesOpen = false;
    m_host.stopPreview();

    // A time out of range keeps the stored one, and the user is told which; every other
    // setting is still taken over.
    const QStringList notTaken = m_wakeUp->timesNotTaken(state);
    if (!notTaken.isEmpty())
        m_host.showMessage(
            noticeParent(), kHoursExceed + QStringLiteral("\n\n") + notTaken.join(QLatin1Char('\n')));
    m_host.showMainWindow();

    // Asked before anything is taken over, so that what is saved is the answer.
    if (!m_wakeUp->alarmSwitchOn() && m_wakeUp->ChangesMade()) {
        m_askingActivate = true;
        m_host.askYesNo(this, kActivateQuestion, QStringLiteral("Activate Alarm?"),
            [dialog = QPointer<PrefsDialog>(this)](bool yes) {
                // The answer can come late. The dialog may be gone, or a second commit may have
                // finished and cleared m_askingActivate; either way the answer is dropped. A No
                // leaves the switch off and still commits.
                if (!dialog || !dialog->m_askingActivate)
                    return;
                if (yes)
                    dialog->m_wakeUp->setAlarmSwitchOn(true);
                dialog->finishCommit();
            });
        return;
    }
    finishCommit();
}

void PrefsDialog::finishCommit()
{
    m_askingActivate = false;
    m_unloaded = true;
    AppState& state = AppState::instance();
    SettingsRecord& rec = state.record;
    // The switch only tells on from off, so a nonzero AlarmOn is kept: 2 stays 2, while 0 becomes
    // 1. This is set before RecChanges so that it is part of what gets saved.
    if (!m_wakeUp->alarmSwitchOn())
        rec.AlarmOn = 0;
    else if (rec.AlarmOn == 0)
        rec.AlarmOn = 1;

    state.PreferencesTab = m_curOng;
    RecChanges();
    hide();
    m_host.rearmResumeTimer();
    SaveLog(QStringLiteral("Passed in Asetupunload"));
    // Comes last because the owner drops the dialog on this signal.
    emit unloaded();
}
