/*
 * Builds the skinned clock window out of picture labels and keeps its digits, signs and message
 * line up to date. The constructor creates the controls by their layout names, and
 * RepositionControls later moves them and stores the home positions that AfficherAlarme and
 * DisplayCurTime need. Several pictures are switched by moving them between a place on the face
 * and a parking place beside it. Timer1 drives the host's scheduler: runTimer1Now lets the host
 * work and then measures the next wait from the clock. Text for the message line goes through
 * m_scroller, and applyScrollerLabel copies the outcome to the label.
 */
#include "shell/main_window.h"

#include "core/app_state.h"
#include "core/settings_store.h"
#include "core/trap.h"
#include "platform/clock.h"
#include "shell/clock_face.h"
#include "shell/main_window_host.h"
#include "shell/shell_ui_port.h"
#include "shell/skin.h"
#include "shell/skin_layout.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWindow>

// With the threshold at warnings, the info lines of AddLabMess stay silent until a logging rule
// turns this category on.
Q_LOGGING_CATEGORY(lcScroller, "solvane.scroller", QtWarningMsg)

namespace {
// A margin past the boundary, so that a timer firing a touch early does not still read the old
// second or minute.
constexpr int kTickAfterSecondMs = 5;
}

void ClickLabel::mousePressEvent(QMouseEvent* e)
{
    // Accepting the press keeps it from the parents; otherwise it would reach
    // MainWindow::mousePressEvent and start a drag. It also makes this label receive the release.
    if (e->button() == Qt::LeftButton)
        e->accept();
    else
        QLabel::mousePressEvent(e);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e)
{
    // The label gets the release even when the pointer has left it, so moving off before letting
    // go cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    else
        QLabel::mouseReleaseEvent(e);
}

namespace {

const QColor kWakeUpRed(255, 40, 24);
// The clock's digit boxes: black, with a dark red frame of one pixel.
const QColor kDigitFrame(42, 14, 11);
constexpr QSize kDigitBoxSize(28, 45);
// The dark glass of the LED window, behind the labels that lie on it.
const QColor kGlass(14, 3, 3);

// Sets colours only; a label shows the black ground just when its autoFillBackground is on.
QPalette blackPalette(const QColor& text)
{
    QPalette p;
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, text);
    return p;
}

// Places a label where the layout puts the control of that name, and names it after it.
QLabel* asControl(QLabel* label, const QString& control)
{
    // A name the layout does not know leaves the geometry as it was, but the label still gets the
    // name.
    if (const SkinLayout::Control* c = SkinLayout::control(control))
        label->setGeometry(QRect(c->design, c->size));
    label->setObjectName(control);
    return label;
}

// A clock box. Its picture is opaque and the size of the box, so it is drawn as it stands: a
// new minute's repaint goes through no frame or style steps.
class DigitBox : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(0, 0, pixmap());
    }
};

}

QLabel* MainWindow::picture(QWidget* parent, const QString& control, const QString& skinName)
{
    auto* label = asControl(new QLabel(parent), control);
    // Without a skin name the label keeps the layout's size; with one, the picture's own size
    // replaces it.
    if (!skinName.isEmpty()) {
        label->setPixmap(Skin::picture(skinName));
        // The size is taken in device-independent pixels: a picture 200 pixels wide with a ratio
        // of 2 makes a label 100 wide. A missing picture still leaves a label of 1 by 1.
        label->resize(label->pixmap().deviceIndependentSize().toSize().expandedTo(QSize(1, 1)));
    }
    return label;
}

MainWindow::MainWindow(MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , m_host(host)
{
    setWindowTitle(QStringLiteral("Solvane"));
    setWindowIcon(QIcon(Skin::picture(QStringLiteral("icon"))));
    setFixedSize(SkinLayout::kWindowSize);
    setPalette(blackPalette(Qt::white));
    setAutoFillBackground(true);
    setMouseTracking(true);

    Fonds = new QLabel(this);
    Fonds->setObjectName(QStringLiteral("Fonds"));
    Fonds->setPixmap(Skin::picture(QStringLiteral("face")));
    Fonds->setGeometry(QRect(SkinLayout::kFacePos, SkinLayout::kFaceSize));
    // Without tracking, Qt reports moves only while a button is held, and the filter installed
    // next would not notice the pointer passing over the face.
    Fonds->setMouseTracking(true);
    Fonds->installEventFilter(this);

    // LED areas under the digit boxes; a click on them opens the wake-up settings.
    SkinTheures = new ClickLabel(Fonds);
    SkinTminutes = new ClickLabel(Fonds);
    for (auto [area, name] :
        { std::pair { SkinTheures, "SkinTheures" }, std::pair { SkinTminutes, "SkinTminutes" } }) {
        const auto* c = SkinLayout::control(QLatin1String(name));
        area->setGeometry(QRect(c->design, c->size));
        area->setObjectName(QLatin1String(name));
        area->setCursor(Qt::PointingHandCursor);
    }
    // Each area passes its own handler name, which wakeUpTimeClicked hands to trapped.
    connect(SkinTheures, &ClickLabel::clicked, this,
        [this] { wakeUpTimeClicked(QStringLiteral("SkinTheures_Click")); });
    connect(SkinTminutes, &ClickLabel::clicked, this,
        [this] { wakeUpTimeClicked(QStringLiteral("SkinTminutes_Click")); });

    for (int i = 0; i < 2; ++i) {
        Hdig[i] = asControl(new DigitBox(Fonds), QStringLiteral("Hdig%1").arg(i));
        Mdig[i] = asControl(new DigitBox(Fonds), QStringLiteral("Mdig%1").arg(i));
        for (QLabel* box : { Hdig[i], Mdig[i] }) {
            // The box's picture holds its background and frame too (digitBox), so a new minute
            // draws one picture and nothing under it.
            box->setAttribute(Qt::WA_OpaquePaintEvent);
            box->resize(kDigitBoxSize);
            // The digits lie over the LED areas: let their clicks reach the areas.
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        CMdig[i] = picture(Fonds, QStringLiteral("CMdig%1").arg(i), Skin::countdownMinuteDigit(0));
        CSdig[i] = picture(Fonds, QStringLiteral("CSdig%1").arg(i), Skin::countdownSecondDigit(0));
    }
    // Gives each box a picture before the first DisplayCurTime. As the labels have no pixmap yet,
    // setDigit draws even if m_digits already holds this number.
    for (int box = 0; box < 4; ++box)
        setDigit(box, kBlankDigit);

    // Wake-up time on the WAKE UP AT line.
    QFont wakeFont(QStringLiteral("DejaVu Sans"));
    wakeFont.setStyleHint(QFont::SansSerif);
    wakeFont.setBold(true);
    wakeFont.setPixelSize(13); // 9.75 points at 96 DPI
    Heures = new ClickLabel(Fonds);
    Colon = new QLabel(QStringLiteral(":"), Fonds);
    Minutes = new ClickLabel(Fonds);
    const std::array<std::pair<QLabel*, const char*>, 3> wakeLabels {
        std::pair<QLabel*, const char*> { Heures, "Heures" }, { Colon, "Colon" }, { Minutes, "Minutes" }
    };
    for (auto [label, name] : wakeLabels) {
        const auto* c = SkinLayout::control(QLatin1String(name));
        label->setGeometry(QRect(c->design, c->size));
        label->setObjectName(QLatin1String(name));
        label->setFont(wakeFont);
        QPalette p = blackPalette(kWakeUpRed);
        // Replaces the black ground with the glass colour, so the filled label blends into the LED
        // window.
        p.setColor(QPalette::Window, kGlass);
        label->setPalette(p);
        label->setAutoFillBackground(true);
    }
    Heures->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Colon->setAlignment(Qt::AlignCenter);
    Minutes->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Heures->setCursor(Qt::PointingHandCursor);
    Minutes->setCursor(Qt::PointingHandCursor);
    connect(
        Heures, &ClickLabel::clicked, this, [this] { wakeUpTimeClicked(QStringLiteral("Heures_Click")); });
    connect(
        Minutes, &ClickLabel::clicked, this, [this] { wakeUpTimeClicked(QStringLiteral("Minutes_Click")); });

    SmallAMPMSign[0] = picture(Fonds, QStringLiteral("SmallAMPMSign0"), QStringLiteral("small_am"));
    SmallAMPMSign[1] = picture(Fonds, QStringLiteral("SmallAMPMSign1"), QStringLiteral("small_pm"));
    // Hidden until DisplayWupAMPM or refreshWakeUpDisplay finds that the wake-up time needs it.
    SmallAMPMSign[1]->hide();

    // No picture, just a patch of glass colour. It is created ahead of MainPMsign because later
    // siblings lie on top, and the sign must cover the patch.
    PMPlaceHolder = picture(Fonds, QStringLiteral("PMPlaceHolder"), {});
    {
        QPalette p = blackPalette(Qt::black);
        p.setColor(QPalette::Window, kGlass);
        PMPlaceHolder->setPalette(p);
    }
    PMPlaceHolder->setAutoFillBackground(true);
    MainPMsign = picture(Fonds, QStringLiteral("MainPMsign"), QStringLiteral("pm"));
    MasqueCloche = picture(Fonds, QStringLiteral("MasqueCloche"), QStringLiteral("banner"));
    MasqueCloche->hide();

    // The message line.
    ScrollWin = new QWidget(Fonds);
    ScrollWin->setObjectName(QStringLiteral("ScrollWin"));
    {
        const auto* c = SkinLayout::control(QStringLiteral("ScrollWin"));
        ScrollWin->setGeometry(QRect(c->design, c->size));
    }
    ScrollWin->setPalette(blackPalette(Qt::white));
    ScrollWin->setAutoFillBackground(true);
    // A child of ScrollWin, so whatever reaches beyond the box is cut off.
    LabScroller = new ClickLabel(ScrollWin);
    LabScroller->setObjectName(QStringLiteral("LabScroller"));
    LabScroller->setGeometry(ScrollWin->rect());
    LabScroller->setAlignment(Qt::AlignCenter);
    QFont lineFont(QStringLiteral("DejaVu Sans"));
    lineFont.setStyleHint(QFont::SansSerif);
    lineFont.setBold(true);
    lineFont.setPixelSize(11); // 8.25 points at 96 DPI
    LabScroller->setFont(lineFont);
    ScrollWin->setFont(lineFont);
    LabScroller->setAutoFillBackground(true);
    LabScroller->setCursor(Qt::PointingHandCursor);
    // Measured with the font of ScrollWin, which is why both widgets were given the same one: with
    // different fonts the widths would not fit the text shown.
    m_scroller.textWidth
        = [this](const QString& t) { return QFontMetrics(ScrollWin->font()).horizontalAdvance(t); };
    m_scroller.boxWidth = ScrollWin->width();
    applyScrollerLabel();
    connect(LabScroller, &ClickLabel::clicked, this, &MainWindow::LabScroller_Click);

    // Buttons: the normal picture on the face; hover and pressed pictures parked off it.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("SkinBut%1").arg(i);
        SkinBut[i] = picture(Fonds, name, Skin::bigButton(i, QStringLiteral("normal")));
        SkinButRollover[i] = picture(Fonds, name, Skin::bigButton(i, QStringLiteral("hover")));
        SkinButDown[i] = picture(Fonds, name, Skin::bigButton(i, QStringLiteral("down")));
        // All three pictures were made under the layout name of the button, to get its position;
        // the extra ones are renamed so that object names stay distinct.
        SkinButRollover[i]->setObjectName(QStringLiteral("SkinButRollover%1").arg(i));
        SkinButDown[i]->setObjectName(QStringLiteral("SkinButDown%1").arg(i));
        // Only the left edge changes. The height on the face is kept, so showing the picture again
        // takes just a horizontal move.
        SkinButRollover[i]->move(SkinLayout::kParkingLeft, SkinButRollover[i]->y());
        SkinButDown[i]->move(SkinLayout::kParkingLeft, SkinButDown[i]->y());
    }
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("SkinCerBut%1").arg(i);
        // The last small button is a child of the window itself, the other three belong to the
        // face.
        QWidget* parentOfButton = i == 3 ? static_cast<QWidget*>(this) : Fonds;
        SkinCerBut[i] = picture(parentOfButton, name, Skin::smallButton(i, QStringLiteral("normal")));
        SkinCerButRoll[i] = picture(parentOfButton, name, Skin::smallButton(i, QStringLiteral("hover")));
        SkinCerButDown[i] = picture(parentOfButton, name, Skin::smallButton(i, QStringLiteral("down")));
        SkinCerButRoll[i]->setObjectName(QStringLiteral("SkinCerButRoll%1").arg(i));
        SkinCerButDown[i]->setObjectName(QStringLiteral("SkinCerButDown%1").arg(i));
        SkinCerButRoll[i]->move(SkinLayout::kParkingLeft, SkinCerButRoll[i]->y());
        SkinCerButDown[i]->move(SkinLayout::kParkingLeft, SkinCerButDown[i]->y());
    }

    // Qt's default coarse timer may be off by up to 5 percent, which is 3 seconds on a wait of a
    // minute.
    Timer1.setTimerType(Qt::PreciseTimer);
    // A starting value only; the first timeout leads to rearmTimer1, which sets the measured wait.
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &MainWindow::runTimer1Now);

    // The window starts out centred: the first run's wizard saves its position before the
    // start-up places it, and every later start takes that position back.
    Centrer();
}

// At 12:00:42.300 the wait is 1000 - 300 + 5 = 705 ms for the next second, or 60000 - 42300 + 5 =
// 17705 ms for the next minute. The result is at least 6 ms and so never zero or negative, and
// exactly on a minute it is the full 60005 ms.
int MainWindow::msUntilNextTimer1Tick(const QDateTime& now, bool everySecond)
{
    // Just after the full second (or minute) of the clock, so a new minute is handled, and the
    // alarm starts, within a few milliseconds of its first second.
    const QTime t = now.time();
    if (everySecond)
        return 1000 - t.msec() + kTickAfterSecondMs;
    return 60000 - (t.second() * 1000 + t.msec()) + kTickAfterSecondMs;
}

void MainWindow::startScheduler()
{
    // The flag and the timer are set before the host's first tick, because tickScheduler and
    // rearmTimer1 do nothing without them and the host may cause calls to either.
    m_schedulerStarted = true;
    Timer1.start();
    m_host.Timer1_Timer();
}

void MainWindow::tickScheduler()
{
    // A clock change reported before the start-up is finished must not run the scheduler early.
    if (m_schedulerStarted)
        m_host.Timer1_Timer();
}

void MainWindow::runTimer1Now()
{
    // The host works first and the wait is measured afterwards, so the time it took is already
    // counted and a changed need for seconds is seen.
    tickScheduler();
    rearmTimer1();
}

void MainWindow::rearmTimer1()
{
    // Callers may ask before startScheduler has run; re-arming must not start the timer for them.
    if (!Timer1.isActive())
        return;
    const bool everySecond = m_host.needsSecondTicks();
    const int next = msUntilNextTimer1Tick(Clock::instance().now(), everySecond);
    // The timer repeats by itself, so it is restarted only when the wait or the kind of tick
    // differs from what it already has.
    if (next != Timer1.interval() || everySecond != m_timer1EverySecond) {
        m_timer1EverySecond = everySecond;
        Timer1.start(next);
    }
    m_timer1Wake.follow(Timer1);
}

void MainWindow::RepositionControls()
{
    trapped(QStringLiteral("RepositionControls"), [&](int& line) {
        // Our controls are placed in device-independent pixels, which are 96-DPI pixels
        // (15 twips each) on every screen; Qt scales the whole window for denser screens.
        line = 1;
        bool ok = true;
        const SkinLayout::Placement p = SkinLayout::placeControls(15.0, &ok);
        // Leaves before anything is moved or stored, so a failed calculation keeps the earlier
        // layout whole.
        if (!ok) {
            ErrMess(ErrorNumber::DivisionByZero, QStringLiteral("RepositionControls - line #div trap"));
            return;
        }
        line = 2;
        AppState::instance().ScaleFactor = p.ScaleFactor;
        auto place = [&p](QWidget* w, const QString& name) {
            // Each name used below has to be in positions, because value() gives (0, 0) for one
            // that is not.
            const QPointF at = p.positions.value(name);
            w->move(at.toPoint());
        };
        // Only the normal pictures are placed; the hover and pressed ones stay parked.
        for (int i = 0; i < 6; ++i)
            place(SkinBut[i], QStringLiteral("SkinBut%1").arg(i));
        for (int i = 0; i < 4; ++i)
            place(SkinCerBut[i], QStringLiteral("SkinCerBut%1").arg(i));
        place(ScrollWin, QStringLiteral("ScrollWin"));
        place(SkinTheures, QStringLiteral("SkinTheures"));
        place(SkinTminutes, QStringLiteral("SkinTminutes"));
        // Kept for AfficherAlarme, which brings the banner back to this left edge when the alarm
        // is off.
        bannerHomeLeft = p.bannerHomeLeft;
        place(MasqueCloche, QStringLiteral("MasqueCloche"));
        for (int i = 0; i < 2; ++i) {
            place(Mdig[i], QStringLiteral("Mdig%1").arg(i));
            place(Hdig[i], QStringLiteral("Hdig%1").arg(i));
            place(CMdig[i], QStringLiteral("CMdig%1").arg(i));
            place(CSdig[i], QStringLiteral("CSdig%1").arg(i));
        }
        place(Heures, QStringLiteral("Heures"));
        place(Minutes, QStringLiteral("Minutes"));
        place(PMPlaceHolder, QStringLiteral("PMPlaceHolder"));
        place(Colon, QStringLiteral("Colon"));
        // place() moves a widget without resizing it, so the label is fitted to the box here and
        // the scroller is told the width further down.
        LabScroller->setGeometry(0, 0, ScrollWin->width(), ScrollWin->height());
        // DisplayCurTime returns the lit sign to this position, so the controls have to be placed
        // before it can show PM correctly. The sign stands on the face after this step until the
        // next DisplayCurTime decides.
        OrigMainPMLeft = p.OrigMainPMLeft;
        place(MainPMsign, QStringLiteral("MainPMsign"));
        m_scroller.boxWidth = ScrollWin->width();
    });
}

void MainWindow::Centrer()
{
    trapped(QStringLiteral("Centrer"), [&](int& line) {
        line = 1;
        // On the screen the person works on, the one that holds the pointer.
        QScreen* s = QGuiApplication::screenAt(QCursor::pos());
        // screenAt gives null when the pointer lies on no screen; with no screen at all the window
        // stays where it is.
        if (!s)
            s = QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect g = s->geometry();
        // The calculation is in twips, 15 to a pixel: a screen 1920 wide goes in as 28800, and the
        // answer is divided by 15 again.
        const QPoint twips = SkinLayout::centredTopLeftTwips(g.size() * 15, size() * 15);
        // Adding the screen's own corner matters on a second screen, which does not begin at (0,
        // 0).
        move(g.topLeft() + QPoint(twips.x() / 15, twips.y() / 15));
    });
}

QPixmap MainWindow::digitBox(int n)
{
    // A reference into the cache: each box is painted at its first use, and filling it here is
    // what stores it.
    QPixmap& box = m_digitBoxes.at(n);
    if (!box.isNull())
        return box;
    const QPixmap digit = Skin::picture(Skin::ledDigit(n));
    // Taking the digit's own ratio lets it be drawn without scaling. With a ratio of 2 the box has
    // 56 by 90 pixels but still measures 28 by 45, and the painter works in those smaller units.
    // If the digit is missing, the result is a framed black box.
    const qreal ratio = digit.isNull() ? devicePixelRatioF() : digit.devicePixelRatio();
    box = QPixmap(kDigitBoxSize * ratio);
    box.setDevicePixelRatio(ratio);
    box.fill(Qt::black);
    {
        QPainter painter(&box);
        painter.setPen(kDigitFrame);
        // A one-pixel pen draws the right and bottom edges one past the rectangle's size, so it is
        // made one smaller each way to keep the frame inside the box.
        painter.drawRect(QRect(QPoint(0, 0), kDigitBoxSize).adjusted(0, 0, -1, -1));
        const QSizeF size = digit.deviceIndependentSize();
        const QPointF at(
            (kDigitBoxSize.width() - size.width()) / 2, (kDigitBoxSize.height() - size.height()) / 2);
        painter.drawPixmap(at, digit);
    }
    return box;
}

void MainWindow::setDigit(int box, int n)
{
    // Boxes count from the left, 0 and 1 for the hours, 2 and 3 for the minutes: box 3 is Mdig[1].
    QLabel* target = box < 2 ? Hdig[box] : Mdig[box - 2];
    // A digit that stays as it is is not drawn again: the minute repaints only what changed.
    if (m_digits[box] == n && !target->pixmap().isNull())
        return;
    m_digits[box] = n;
    target->setPixmap(digitBox(n));
}

bool MainWindow::DisplayCurTime()
{
    const ClockReading r
        = readClock(Clock::instance().now().time(), AppState::instance().settings.AMPMformat);
    for (int box = 0; box < 4; ++box)
        setDigit(box, r.pictures[box]);
    // The sign is parked at kReferenceLeft and not hidden, and pmSignOnFace reads its state back
    // from that position.
    MainPMsign->move(r.pmLit ? int(OrigMainPMLeft) : SkinLayout::kReferenceLeft, MainPMsign->y());
    return true;
}

bool MainWindow::pmSignOnFace() const
{
    return MainPMsign->x() < SkinLayout::kReferenceLeft;
}

void MainWindow::DisplayWupAMPM(const QDateTime& d)
{
    // Stored as well as shown, so that refreshWakeUpDisplay can restore the sign without the date.
    AppState::instance().wakeUpPMSign = wakeUpTimeIsPM(d);
    SmallAMPMSign[1]->setVisible(AppState::instance().wakeUpPMSign);
}

void MainWindow::AfficherAlarme()
{
    trapped(QStringLiteral("AfficherAlarme"), [&](int& line) {
        line = 1;
        AppState& s = AppState::instance();
        // 0 is off and -1 is on. A different value changes neither the flag nor the banner.
        if (s.record.AlarmOn == 0) {
            s.alarmOffBanner = true;
            MasqueCloche->move(bannerHomeLeft, MasqueCloche->y());
        } else if (s.record.AlarmOn == -1) {
            s.alarmOffBanner = false;
            MasqueCloche->move(SkinLayout::kReferenceLeft, MasqueCloche->y());
        }
    });
}

void MainWindow::refreshWakeUpDisplay()
{
    // Copies what AppState already holds; nothing is worked out here, so the state has to be
    // updated before the call.
    const AppState& s = AppState::instance();
    Heures->setText(s.Heures);
    Minutes->setText(s.Minutes);
    SmallAMPMSign[1]->setVisible(s.wakeUpPMSign);
    AfficherAlarme();
}

void MainWindow::wakeUpTimeClicked(const QString& handler)
{
    trapped(handler, [&](int& line) {
        line = 1;
        // The tab is chosen first, so that it is already set when MontrerSetup runs.
        AppState::instance().PreferencesTab = 0;
        line = 2;
        m_host.MontrerSetup();
    });
}

void MainWindow::applyScrollerLabel()
{
    LabScroller->setPalette(blackPalette(m_scroller.colour));
    LabScroller->setText(m_scroller.labelText);
}

void MainWindow::messageBox(const QString& text)
{
    m_host.messageBox(text);
}

void MainWindow::RemoveButs()
{
    m_host.RemoveButs();
}

void MainWindow::AddLabMess(const QString& m, const QString& level)
{
    qCInfo(lcScroller).noquote() << level << m;
    // The scroller only changes its own text and colour, so each call that may alter them is
    // followed by applyScrollerLabel.
    m_scroller.AddLabMess(m, level);
    applyScrollerLabel();
}

void MainWindow::ResetDisplay()
{
    m_scroller.ResetDisplay(AppState::instance().settings.FirstTimer);
    applyScrollerLabel();
}

void MainWindow::LabScroller_Click()
{
    // The scroller has no window of its own; it gets a function that shows a message through the
    // host.
    m_scroller.LabScroller_Click(
        AppState::instance().settings.FirstTimer, [this](const QString& text) { messageBox(text); });
    applyScrollerLabel();
}

void MainWindow::mousePressEvent(QMouseEvent* e)
{
    // A left press anywhere on the face or the window drags the window.
    trapped(QStringLiteral("Form_MouseDown"), [&](int& line) {
        line = 1;
        // Presses arrive here from plain labels too, since a QLabel that does not use them lets
        // them pass to its parent.
        if (e->button() != Qt::LeftButton)
            return;
        // The window manager moves the window; where none offers it we follow the mouse.
        m_dragging = !(windowHandle() && windowHandle()->startSystemMove());
        // The pointer's place inside the window. Pressed at (500, 300) with the window at (400,
        // 250) it is (100, 50); once the pointer is at (520, 310), mouseMoveEvent puts the window
        // at (420, 260).
        m_dragOffset = e->globalPosition().toPoint() - pos();
    });
}

void MainWindow::mouseMoveEvent(QMouseEvent* e)
{
    // The held button is checked as well as the flag, so a release that never arrived does not
    // leave the window stuck to the pointer.
    if (m_dragging && (e->buttons() & Qt::LeftButton))
        move(e->globalPosition().toPoint() - m_dragOffset);
    QWidget::mouseMoveEvent(e);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_dragging = false;
    QWidget::mouseReleaseEvent(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Fonds && e->type() == QEvent::MouseMove) {
        trapped(QStringLiteral("Fonds_MouseMove"), [&](int& line) {
            line = 1;
            RemoveButs();
        });
    }
    // The move is only observed, and goes on to the face as usual.
    return QWidget::eventFilter(watched, e);
}

void MainWindow::changeEvent(QEvent* e)
{
    // Qt sends this event both when the window becomes active and when it stops being so;
    // isActiveWindow keeps only the first case.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && AppState::instance().PreferencesOpen)
        m_host.showPreferencesAgain();
    QWidget::changeEvent(e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // The quit sequence has seen the close request first (it watches this window) and saved.
    e->accept();
}

void CreateEllipseFromWindow(QWidget* oWindow, int captionHeight)
{
    trapped(QStringLiteral("CreateEllipseFromWindow"), [&](int& line) {
        line = 1;
        if (!oWindow)
            return;
        // The window system cuts the window to the circle. The widgets' own painting is not
        // clipped to it as well: that would walk the circle's hundreds of rectangles on every
        // repaint, once a minute for the clock's new digit.
        oWindow->winId();
        // The winId call has forced the native window into being. Before a first show windowHandle
        // would otherwise be null, and the mask would be skipped without notice.
        line = 2;
        if (QWindow* native = oWindow->windowHandle())
            native->setMask(QRegion(SkinLayout::ellipseBox(captionHeight), QRegion::Ellipse));
    });
}
