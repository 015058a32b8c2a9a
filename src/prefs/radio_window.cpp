/*
 * Builds the station picker and ties its controls to a RadioSelector, which reads the list, checks
 * addresses, runs the test and stores the result. load fills the list; choosing a row then fills
 * the name and address boxes, and the address box is what Test and OK read. The selector answers
 * both with a text, where an empty one means success and anything else is shown through the host.
 * After a successful OK the stored address goes out in the chosen signal and the window is hidden,
 * so its list and boxes are still filled the next time.
 */
#include "prefs/radio_window.h"

#include "alarm/alarm_engine.h"
#include "core/app_state.h"
#include "prefs/prefs_host.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kWarningText = QStringLiteral(
    "When using a live radio feed to wake up, it is HIGHLY recommended to use another alarm clock as a "
    "backup if you absolutely need to wake up in time. Radio feeds DEPEND on your internet connection "
    "so if, for some reason, Internet is not available or your selected radio is down at that time, no "
    "sound will play and you will not wake up !!! Use this (otherwise pleasurable) option at your own "
    "risk and please don't blame it on Solvane if an Internet problem prevents it from working.");

}

// Hands over to the other constructor, so that both ways of making the window share one set-up.
// The lambdas give the selector the engine's two functions in the form the other constructor
// takes.
RadioWindow::RadioWindow(PrefsHost& host, QWidget* parent)
    : RadioWindow(
        host, [](int slot) { ::StarterAlarme(slot); }, [] { ::StopperAlarme(); }, parent)
{
}

RadioWindow::RadioWindow(PrefsHost& host, std::function<void(int)> starterAlarme,
    std::function<void()> stopperAlarme, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_selector(std::move(starterAlarme), std::move(stopperAlarme))
    , m_stations(new QListWidget(this))
    , m_name(new QLineEdit(this))
    , m_url(new QLineEdit(this))
    , m_test(new QPushButton(
          QStringLiteral("&Test Radio (be online and allow up to 1 min buffering time)"), this))
    , m_stop(new QPushButton(QStringLiteral("&Stop"), this))
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
    , m_notes(new QLabel(this))
    , m_addressNote(new QLabel(RadioSelector::kTooLong, this))
    , m_warning(new QLabel(QStringLiteral(">>> Important Warning <<<"), this))
    , m_blink(new QTimer(this))
{
    setObjectName(QStringLiteral("Radio"));
    setWindowTitle(QStringLiteral("Radio Selector"));
    setModal(false);
    // The size is fixed and the list alone has a stretch factor among the rows, so a note that
    // appears takes its height from the list.
    setFixedSize(520, 470);

    auto* listCaption = new QLabel(QStringLiteral("Double-Click a Radio to select it:"), this);
    auto* nameCaption = new QLabel(QStringLiteral("Radio Station Name"), this);
    // The built-in player streams http(s) only.
    auto* urlCaption = new QLabel(QStringLiteral("Live Feed URL (http:// or https:// streams only)"), this);
    listCaption->setBuddy(m_stations);
    nameCaption->setBuddy(m_name);
    urlCaption->setBuddy(m_url);
    m_stations->setAccessibleName(listCaption->text());
    m_name->setAccessibleName(nameCaption->text());
    // The name merely shows which station was chosen: Test and OK do not read it, and typing
    // another address leaves it as it was.
    m_name->setReadOnly(true);
    m_url->setAccessibleName(urlCaption->text());
    m_test->setAccessibleName(QStringLiteral("Test Radio"));
    m_stop->setAccessibleName(QStringLiteral("Stop"));
    m_ok->setAccessibleName(QStringLiteral("OK"));
    // Enter in the address box therefore does what a click on OK does, storing included.
    m_ok->setDefault(true);
    m_notes->setWordWrap(true);
    m_notes->setAccessibleName(QStringLiteral("Station list"));
    m_notes->hide();
    m_addressNote->setWordWrap(true);
    m_addressNote->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_addressNote->setAccessibleName(QStringLiteral("Address note"));
    m_addressNote->hide();

    QFont bold = m_warning->font();
    bold.setBold(true);
    m_warning->setFont(bold);
    m_warning->setStyleSheet(QStringLiteral("color: #FF0000;"));
    m_warning->setAlignment(Qt::AlignHCenter);
    m_warning->setAccessibleName(m_warning->text());
    auto* warningText = new QLabel(kWarningText, this);
    warningText->setWordWrap(true);
    warningText->setAccessibleName(QStringLiteral("Important Warning"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(listCaption);
    v->addWidget(m_stations, 1);
    v->addWidget(m_notes);
    auto* g = new QGridLayout;
    g->addWidget(nameCaption, 0, 0);
    g->addWidget(m_name, 0, 1);
    g->addWidget(urlCaption, 1, 0);
    g->addWidget(m_url, 1, 1);
    g->addWidget(m_addressNote, 2, 1);
    v->addLayout(g);
    auto* test = new QHBoxLayout;
    test->addWidget(m_test, 1);
    test->addWidget(m_stop);
    v->addLayout(test);
    auto* ok = new QHBoxLayout;
    ok->addStretch(1);
    ok->addWidget(m_ok);
    v->addLayout(ok);
    // The blink hides the title; its place stays so the text below does not jump.
    QSizePolicy keep = m_warning->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(keep);
    v->addWidget(m_warning);
    v->addWidget(warningText);

    setTabOrder(m_stations, m_name);
    setTabOrder(m_name, m_url);
    setTabOrder(m_url, m_test);
    setTabOrder(m_test, m_stop);
    setTabOrder(m_stop, m_ok);

    // Where the desktop's double-click also activates an item, this handler and the next both run;
    // the second run just asks for the same row again.
    connect(m_stations, &QListWidget::itemDoubleClicked, this,
        [this](QListWidgetItem* item) { Stations_DblClick(m_stations->row(item)); });
    // Enter on a row chooses it as a double-click does, for the keyboard.
    connect(m_stations, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { Stations_DblClick(m_stations->row(item)); });
    // setText emits textChanged too, so the note follows an address filled in from the list as
    // well as a typed one. It covers this one refusal; the other reasons are told when Test or OK
    // is pressed.
    connect(m_url, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_addressNote->setVisible(m_selector.check(text) == RadioSelector::kTooLong);
    });
    connect(m_test, &QPushButton::clicked, this, &RadioWindow::bTest_Click);
    connect(m_stop, &QPushButton::clicked, this, &RadioWindow::bStop_Click);
    connect(m_ok, &QPushButton::clicked, this, &RadioWindow::bOK_Click);

    // Half a second on and half a second off gives one blink a second. The timer is started in
    // showEvent, not here.
    m_blink->setInterval(500);
    connect(m_blink, &QTimer::timeout, this, [this] { m_warning->setVisible(!m_warning->isVisible()); });
}

void RadioWindow::load(const QString& path)
{
    if (path.isEmpty())
        m_selector.load();
    else
        m_selector.load(path);
    // Cleared first, so that a second load replaces the rows. The rows must stay in the order of
    // the selector's items, because Stations_DblClick hands back nothing but the row number.
    m_stations->clear();
    m_stations->addItems(m_selector.items());
    const QStringList notes = m_selector.list().notes;
    m_notes->setText(notes.join(QLatin1Char('\n')));
    m_notes->setVisible(!notes.isEmpty());
}

void RadioWindow::Stations_DblClick(int row)
{
    QString name, address;
    // A row the selector turns down leaves both boxes untouched, which is why the texts arrive in
    // local variables first.
    if (!m_selector.choose(row, &name, &address))
        return;
    m_name->setText(name);
    m_url->setText(address);
}

void RadioWindow::bTest_Click()
{
    // Taken from the box as it stands, so a typed address can be tried before it is stored.
    if (const QString why = m_selector.test(m_url->text()); !why.isEmpty())
        m_host.showMessage(this, why);
}

void RadioWindow::bStop_Click()
{
    m_selector.stop();
}

void RadioWindow::bOK_Click()
{
    QString stored;
    // The slot is read at the click and not when the window opened: the window is modeless, and
    // the panel may show another slot by now. After a refusal the window stays open with the typed
    // text, and nothing is emitted.
    if (const QString why = m_selector.accept(m_url->text(), AppState::instance().PanelSlot, &stored);
        !why.isEmpty()) {
        m_host.showMessage(this, why);
        return;
    }
    // Emitted before hiding and after the storing, so a receiver finds the slot already up to
    // date.
    emit chosen(stored);
    hide();
}

void RadioWindow::showEvent(QShowEvent* event)
{
    m_blink->start();
    QDialog::showEvent(event);
}

void RadioWindow::hideEvent(QHideEvent* event)
{
    m_blink->stop();
    // The timer may have stopped in the dark half of a blink; showing the title here makes the
    // next opening start with it visible.
    m_warning->show();
    QDialog::hideEvent(event);
}
