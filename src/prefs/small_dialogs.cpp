/*
 * Builds three small windows and the helpers they share. Each is made on the heap by its show
 * function and frees itself when closed, and each uses the PrefsHost it was given until then, so
 * the host must outlive it. Their check boxes write into AppState at once, and the quick reference
 * also saves when it closes. The quick reference can open the checklist, whose OK goes on into the
 * standby preparation; the alert turns down every request to close until its own button is
 * pressed.
 */
#include "prefs/small_dialogs.h"

#include "alarm/wake_time.h"
#include "core/app_state.h"
#include "core/error_report.h"
#include "core/program_folder.h"
#include "core/settings_store.h"
#include "core/support_contact.h"
#include "platform/shell_open.h"
#include "prefs/prefs_host.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

// A label that acts like a link and is announced as a button.
QPushButton* linkButton(const QString& text, int pointSize, QWidget* parent)
{
    // A push button takes the keyboard focus and answers to the space bar, which a plain label
    // would not do.
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    // A style sheet set on the button later replaces this one as a whole, with its colour,
    // underline and size; the quick reference does that for its heading lines.
    b->setStyleSheet(
        QStringLiteral("QPushButton { color: blue; font-weight: bold; text-decoration: underline;"
                       " border: none; text-align: left; font-size: %1pt; }")
            .arg(pointSize));
    b->setAccessibleName(text);
    return b;
}

// Opens an address; when no program of the desktop could be started for it, the person is told
// beside the window, without waiting for an answer.
void openOrSay(PrefsHost& host, QWidget* window, const QUrl& url)
{
    if (!host.openPage(url))
        host.showMessage(window, ShellOpen::failureText(url));
}

// A window of a fixed width, as tall as its text needs there: no empty area under it.
void fitHeightToWidth(QWidget* window, int width)
{
    // activate brings the layout up to date with the widgets just added, and the height is asked
    // for after that. The window must already have its layout with everything in it, because the
    // size is fixed here and a later row would have to share the same height.
    window->layout()->activate();
    window->setFixedSize(width, window->layout()->totalHeightForWidth(width));
}

QLabel* textLabel(const QString& text, QWidget* parent, const QString& style = QString())
{
    auto* l = new QLabel(text, parent);
    // Wrapping makes the label's height depend on its width, which is what fitHeightToWidth
    // reckons with.
    l->setWordWrap(true);
    if (!style.isEmpty())
        l->setStyleSheet(style);
    return l;
}

}

// Takes the smaller of two limits on each axis. With a screen of 1920 x 1080 at 0,0, a window of
// 472 x 278 and a main window of 600 x 400 at 100,100, left starts at 1920 - 472 = 1448 and is
// pulled in to 100 + 600 = 700. Top starts at (1080 - 278) / 2 = 401 and stays, because the main
// window ends at 500. The result is 700,401.
QPoint quickReferencePosition(const QRect& screen, const QSize& window, const QRect& mainWindow)
{
    // x plus width is the first column past the rectangle; QRect::right would give one pixel less.
    int left = screen.x() + screen.width() - window.width();
    if (left > mainWindow.x() + mainWindow.width())
        left = mainWindow.x() + mainWindow.width();
    int top = screen.y() + (screen.height() - window.height()) / 2;
    // A main window ending at 300 would bring the 401 of the example up to 300.
    if (top > mainWindow.y() + mainWindow.height())
        top = mainWindow.y() + mainWindow.height();
    return { left, top };
}

// The main window is used for the opening position alone and is not kept, so it may be null.
QuickReference::QuickReference(PrefsHost& host, QWidget* mainWindow)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
    , m_tips(new QCheckBox(QStringLiteral("Show help tips when mousing over buttons"), this))
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Quick reference"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(472, 278);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* title = linkButton(QStringLiteral("Quick Help"), 20, this);
    // This replaces the link look: the three heading lines are drawn as ordinary text, though they
    // are still buttons.
    title->setStyleSheet(QStringLiteral("QPushButton { border: none; font: bold italic 20pt \"Arial\"; }"));
    auto* version = linkButton(QStringLiteral("Solvane 2005 (version 5.00)"), 12, this);
    version->setStyleSheet(QStringLiteral("QPushButton { border: none; font: bold 12pt \"Arial\"; }"));
    auto* credit = linkButton(QStringLiteral("An alarm clock for the Linux desktop"), 8, this);
    credit->setStyleSheet(QStringLiteral("QPushButton { border: none; }"));
    auto* fullHelp = linkButton(QStringLiteral("View The Full Help File (html)"), 11, this);
    auto* checklist = linkButton(QStringLiteral("View the Sleep Mode Checklist"), 11, this);
    auto* support = linkButton(QStringLiteral("Free support by e-mail:"), 8, this);
    support->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto* address = linkButton(SupportContact::address(), 8, this);
    auto* report
        = linkButton(QStringLiteral("Alarm didn't ring when expected? Report it for free help"), 9, this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    m_tips->setAccessibleName(m_tips->text());

    auto* l = new QVBoxLayout(this);
    l->setSpacing(2);
    l->addWidget(title, 0, Qt::AlignHCenter);
    l->addWidget(version, 0, Qt::AlignHCenter);
    l->addWidget(credit, 0, Qt::AlignHCenter);
    l->addWidget(fullHelp);
    l->addWidget(checklist);
    auto* s = new QHBoxLayout;
    s->addWidget(support);
    s->addWidget(address, 1);
    l->addLayout(s);
    // Without an address to write to, no line offers one.
    support->setVisible(SupportContact::offered());
    address->setVisible(SupportContact::offered());
    report->setVisible(SupportContact::offered());
    l->addWidget(report);
    l->addWidget(m_tips);
    l->addWidget(close, 0, Qt::AlignRight);

    // The heading lines stay visible without a support address, but they are then left unconnected
    // and a click on them does nothing.
    if (SupportContact::offered())
        for (QPushButton* b : { title, version, credit, support, address })
            connect(b, &QPushButton::clicked, this, &QuickReference::mailSupport);
    connect(fullHelp, &QPushButton::clicked, this, &QuickReference::FullHelp_Click);
    connect(checklist, &QPushButton::clicked, this, &QuickReference::SMChecklist_Click);
    connect(report, &QPushButton::clicked, this, &QuickReference::AlarmTS_Click);
    // The switch changes the setting in memory at once; reject is what writes it out.
    connect(m_tips, &QCheckBox::toggled, this,
        [](bool on) { AppState::instance().settings.TipsOn = on ? 1 : 0; });
    // The button goes to reject, where Escape and the title bar's close also arrive, so the saving
    // has one place.
    connect(close, &QPushButton::clicked, this, &QuickReference::reject);

    m_tips->setChecked(settingTrue(AppState::instance().settings.TipsOn));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame geometry includes the title bar and borders, so the window opens beside the
        // frame and not over its edge. A null main window gives an empty rectangle at 0,0, whose
        // limits are both 0: on a screen starting at 0,0 the window then opens in the top left
        // corner.
        const QRect main = mainWindow ? mainWindow->frameGeometry() : QRect();
        move(quickReferencePosition(screen->availableGeometry(), size(), main));
    }
}

void QuickReference::FullHelp_Click()
{
    // fromLocalFile takes the text as a path and not as an address, so a # or % in a folder's name
    // stays part of the name.
    openOrSay(m_host, this, QUrl::fromLocalFile(ProgramFolder::file(QStringLiteral("slvhelp.htm"))));
}

void QuickReference::SMChecklist_Click()
{
    // Given no parent, the checklist stays open when this window is closed and deleted.
    showSleepChecklist(m_host, nullptr);
}

void QuickReference::mailSupport()
{
    // Put together from its parts so that the subject gets encoded: its blanks go out as %20, as
    // in ?Subject=Solvane%20-%20help.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(SupportContact::address());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("Subject"), QStringLiteral("Solvane - help"));
    url.setQuery(query);
    openOrSay(m_host, this, url);
}

void QuickReference::AlarmTS_Click()
{
    // Made on the heap because the question is still open when this method returns. It deletes
    // itself on closing, and as a child of this window it cannot outlive it.
    auto* ask = new QInputDialog(this);
    ask->setAttribute(Qt::WA_DeleteOnClose);
    ask->setWindowTitle(QStringLiteral("Solvane"));
    ask->setLabelText(QStringLiteral("Please describe what happened in a few words"));
    // An empty or cancelled answer still sends the report.
    connect(ask, &QInputDialog::finished, this, [ask](int result) {
        // The dialog still exists while finished is emitted, so its text can be read here.
        // Anything but Accepted sends a null string in place of what was typed.
        SendDebug(QStringLiteral("Solvane - alarm troubleshooting"),
            result == QDialog::Accepted ? ask->textValue() : QString());
    });
    // open returns at once and runs no event loop of its own, so what follows the answer has to be
    // in the handler above.
    ask->open();
}

void QuickReference::reject()
{
    // Closing by any way unloads the window, and that saves.
    SaveChanges();
    // deleteLater is called even though WA_DeleteOnClose is set, so the window also goes when
    // rejecting merely hides it. Asking twice does no harm: the object is deleted once, back in
    // the event loop.
    QDialog::reject();
    deleteLater();
}

SleepChecklist::SleepChecklist(PrefsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ok(new QPushButton(QStringLiteral("&OK"), this))
{
    setObjectName(QStringLiteral("CHKL"));
    setWindowTitle(QStringLiteral("Solvane Checklist"));
    // The quick reference opens this window without a parent, and then this attribute is what
    // frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    m_ok->setAccessibleName(QStringLiteral("OK"));
    m_ok->setDefault(true);

    const QString number = QStringLiteral("color: red; font: bold 14pt \"Arial\";");
    auto* l = new QVBoxLayout(this);
    auto* title = textLabel(QStringLiteral("Don't read this and you may NOT Wake up!"), this,
        QStringLiteral("color: red; font: bold 20pt \"Arial\";"));
    title->setAlignment(Qt::AlignHCenter);
    l->addWidget(title);
    l->addWidget(
        textLabel(QStringLiteral(
                      "Personal Computers were not meant to be alarm clocks so, to make sure Solvane works "
                      "reliably, you ABSOLUTELY need to check a couple of settings on your computer. This is "
                      "NOT the usual blah blah blah... Each of the 3 topics below is PARAMOUNT if you want "
                      "Solvane to work well. So please carefully read each topic below."),
            this));
    const QString topics[3] = {
        QStringLiteral(
            "Your computer must ABSOLUTELY NOT hibernate (suspend to disk) or Solvane will NOT work. "
            "Open your desktop's power settings and make sure that hibernation, and \"hybrid sleep\", "
            "are never used, neither after a time nor when the power button or the lid is used. If "
            "you don't do that, the computer will hibernate during the night and Solvane will simply "
            "NOT work..."),
        QStringLiteral(
            "Most desktops lock the screen when the computer resumes from standby and ask for your "
            "password. That will have the effect of HIDING THE ALARM behind the lock screen until "
            "you enter the password... but you are sleeping!!! Therefore this must not happen. "
            "Please open your desktop's privacy or screen-lock settings and turn off \"Lock screen "
            "on suspend\"."),
        QStringLiteral(
            "Do a fresh restart of your session OR close all Internet related programs such as "
            "Browser, Email and especially chat and messaging programs. These programs make Internet "
            "requests that may keep your computer from going to standby, interfere with Solvane, "
            "etc... So if you are SERIOUS ABOUT WAKING UP, the best way to go is to log out and in "
            "again and close all chat programs by right-clicking their icons in the system tray and "
            "selecting \"close\" or \"quit\"."),
    };
    // The numbers come from the position in the array: i = 0 gives "1.". The array's size, this
    // bound and the "3 topics" in the text above have to change together.
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        // Aligned to the top, so that the number stands beside the first line of a topic that
        // wraps over several.
        row->addWidget(textLabel(QStringLiteral("%1.").arg(i + 1), this, number), 0, Qt::AlignTop);
        row->addWidget(textLabel(topics[i], this), 1);
        l->addLayout(row);
    }
    l->addWidget(
        textLabel(QStringLiteral("* IMPORTANT: When using Solvane for the first time, use a backup alarm or "
                                 "ask someone you know to call you in the morning to make sure you did wake "
                                 "up."),
            this, QStringLiteral("font-style: italic;")));
    l->addWidget(
        textLabel(QStringLiteral("** This message will stop appearing after a few times... To view it "
                                 "again, click the \"?\" button at any time."),
            this, QStringLiteral("font-style: italic;")));
    l->addSpacing(l->spacing());
    l->addWidget(m_ok, 0, Qt::AlignHCenter);
    // Comes after the last row, since the height is worked out from all the text as it wraps at
    // this width.
    fitHeightToWidth(this, 797);

    // Hiding first takes the checklist off the screen before the preparation starts. close comes
    // last because it lets the window be deleted, and it does so for a hidden window too. Closing
    // by the title bar skips this handler, so no standby is prepared then.
    connect(m_ok, &QPushButton::clicked, this, [this, &host] {
        hide();
        host.prepareStandBy();
        close();
    });
}

// These flags ask for a title bar without a close button. A desktop can still send a close
// request, for instance from its window list, and closeEvent turns that down.
ScreenSaverAlert::ScreenSaverAlert(PrefsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dontShow(new QCheckBox(QStringLiteral("Don't show this warning again"), this))
    , m_close(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("Alert"));
    setWindowTitle(QStringLiteral("Solvane Alert"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    m_dontShow->setAccessibleName(m_dontShow->text());
    m_close->setAccessibleName(QStringLiteral("Close"));
    auto* howTo = new QPushButton(QStringLiteral("Show Me How"), this);
    howTo->setAccessibleName(howTo->text());

    auto* l = new QVBoxLayout(this);
    auto* heading = textLabel(QStringLiteral("WARNING - screen saver will hinder alarm!"), this,
        QStringLiteral("color: red; font: bold 12pt \"Arial\";"));
    heading->setAlignment(Qt::AlignHCenter);
    l->addWidget(heading);
    l->addWidget(textLabel(
        QStringLiteral(
            "Solvane has detected that your screen saver locks the screen, and only your password "
            "unlocks it. A locked screen does not stop the alarm from ringing, but in the morning you "
            "cannot reach Solvane's Stop button, nor snooze with the space bar, until you have typed "
            "that password - half asleep, with the alarm ringing! Thus, it is best to turn off the "
            "automatic screen lock in order to use Solvane. If you don't know how to do this, click "
            "the button below for a step-by-step guide on how to remove that option:"),
        this));
    l->addWidget(howTo, 0, Qt::AlignHCenter);
    l->addSpacing(l->spacing());
    l->addWidget(m_dontShow);
    l->addWidget(m_close, 0, Qt::AlignRight);
    fitHeightToWidth(this, 446);

    connect(howTo, &QPushButton::clicked, this, [this, &host] {
        // The address ends in slvhelp.htm#screenlock, which leads to one section of the page. The
        // fragment is set separately because fromLocalFile would take a # as part of the file's
        // name.
        QUrl page = QUrl::fromLocalFile(ProgramFolder::file(QStringLiteral("slvhelp.htm")));
        page.setFragment(QStringLiteral("screenlock"));
        openOrSay(host, this, page);
    });
    // Changes the setting in memory; this window does not write the settings out itself.
    connect(
        m_dontShow, &QCheckBox::toggled, this, [](bool on) { AppState::instance().settings.vDontShow = on; });
    connect(m_close, &QPushButton::clicked, this, [this] {
        // Set before close, because closeEvent runs inside that call and looks at it.
        m_closing = true;
        close();
    });
}

// Leaves out the QDialog version on purpose: that one calls reject, which does nothing in this
// class, and then refuses to close a window that is still visible, so even the Close button would
// fail.
void ScreenSaverAlert::closeEvent(QCloseEvent* event)
{
    if (m_closing)
        event->accept();
    else
        event->ignore();
}

// The pointer is not kept, so a second call opens a second window even while the first is still
// open.
void showQuickReference(PrefsHost& host, QWidget* mainWindow)
{
    (new QuickReference(host, mainWindow))->show();
}
// With a parent, the checklist is deleted together with it at the latest; without one, closing is
// what frees it.
void showSleepChecklist(PrefsHost& host, QWidget* parent)
{
    (new SleepChecklist(host, parent))->show();
}
// show does not wait for an answer: the caller goes on while the warning is open.
void showScreenSaverAlert(PrefsHost& host, QWidget* parent)
{
    (new ScreenSaverAlert(host, parent))->show();
}
