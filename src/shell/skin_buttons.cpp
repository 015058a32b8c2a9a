#include "shell/skin_buttons.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "core/trap.h"
#include "prefs/focus_ring.h"
#include "prefs/settings_page.h"
#include "shell/main_window_actions.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>

namespace {

const QColor kBigTipColour(192, 255, 192);
const QColor kSmallTipColour(224, 224, 224);

// The Tab order of the face, top to bottom and left to right as the controls stand: help,
// minimize and quit on the bezel, the countdown and SET, the standby button, the message line,
// then stop, snooze and play. The cancel-timer button lies outside the face and is no stop.
constexpr std::array<int, kBigButtonCount> kBigStopRank { 3, -1, 4, 7, 8, 9 };
constexpr std::array<int, kSmallButtonCount> kSmallStopRank { 0, 1, 2, 5 };
constexpr int kExtraStopRank = 6;

// The point of `from`'s top left in the coordinates of `to`'s parent.
QPoint topLeftFor(const QWidget* to, const QWidget* from)
{
    // Siblings share a coordinate system, so the position can be taken as it is. A widget without
    // a parent goes the same way, as there is no parent to map through.
    QWidget* toParent = to->parentWidget();
    QWidget* fromParent = from->parentWidget();
    if (toParent == fromParent || !toParent || !fromParent)
        return from->pos();
    // Both mapTo and mapFrom need an ancestor of the widget, and the window is one for everything
    // inside it. The position therefore goes up to the window first and then down into the other
    // parent.
    QWidget* window = from->window();
    const QPoint inWindow = from->mapTo(window, QPoint(0, 0));
    if (toParent == window)
        return inWindow;
    // With the target in another window there is no common ancestor to map through, so the
    // screen's coordinates link the two.
    if (toParent->window() != window)
        return toParent->mapFromGlobal(from->mapToGlobal(QPoint(0, 0)));
    return toParent->mapFrom(window, inWindow);
}

// Finds the label that carries the text: the box itself, or else a label inside it. A box with
// neither gets a new label as its child, which later calls then find, so repeated calls do not
// pile up labels.
QLabel* tipLabel(QWidget* tip)
{
    if (auto* label = qobject_cast<QLabel*>(tip))
        return label;
    if (auto* label = tip->findChild<QLabel*>())
        return label;
    return new QLabel(tip);
}

// The widest word of a text in a label's font.
int widestWord(const QLabel* label)
{
    // Only spaces separate words, so "stand-by" is measured whole. An empty text gives 0 and then
    // asks for no width beyond the label's margins.
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.boundingRect(QRect(), Qt::TextSingleLine, word).width());
    return widest;
}

// The place of a tip on the screen: where the skin puts it on the surface of its button. A tip
// is a window of its own, so that the round shape of the main window never cuts it.
QPoint tipPlace(const QWidget* tip, const SkinButtonTip& wanted)
{
    const QWidget* surface = tip->parentWidget();
    return surface ? surface->mapToGlobal(wanted.geometry.topLeft()) : wanted.geometry.topLeft();
}

// The box keeps its place and at least its size, and grows to hold its whole text in the font
// its label has now: taller for more lines, wider only for a word longer than a line.
void fitTip(QWidget* tip, const SkinButtonTip& wanted)
{
    QLabel* label = tipLabel(tip);
    const int border = label == tip ? 0 : 1; // a box around its label: one pixel each side
    const QMargins around = label->contentsMargins();
    const int extra = around.left() + around.right() + 2 * label->margin();
    const int labelWidth = std::max(wanted.geometry.width() - 2 * border, widestWord(label) + extra);
    const int labelHeight
        = std::max(wanted.geometry.height() - 2 * border, label->heightForWidth(labelWidth));
    tip->setGeometry(QRect(tipPlace(tip, wanted), QSize(labelWidth + 2 * border, labelHeight + 2 * border)));
    if (label != tip)
        label->setGeometry(border, border, labelWidth, labelHeight);
}

void dressTip(QWidget* tip, const SkinButtonTip& wanted, const QColor& colour)
{
    // It stays owned by the surface it was made on; it takes neither the focus nor the pointer,
    // which go on to the face below it.
    tip->setParent(tip->parentWidget(),
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
    tip->setAttribute(Qt::WA_ShowWithoutActivating);
    tip->setAutoFillBackground(true);
    QPalette palette = tip->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    tip->setPalette(palette);
    if (auto* frame = qobject_cast<QFrame*>(tip)) {
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
    }
    QLabel* label = tipLabel(tip);
    label->setText(wanted.text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (label != tip)
        label->setPalette(palette);
    fitTip(tip, wanted);
    tip->hide();
}

} // namespace

// Built at the first call and then shared by reference. The rectangles are the same as those of
// Tips0 to Tips5 in the layout's table, so a moved tip has to be changed in both.
const std::array<SkinButtonTip, kBigButtonCount>& bigButtonTips()
{
    static const std::array<SkinButtonTip, kBigButtonCount> tips { {
        { QRect(147, 100, 135, 43),
            QStringLiteral(
                "This is a countdown timer... To setup wake up alarms, use the setup button below.") },
        { QRect(381, 116, 71, 17), QStringLiteral("Cancels timer") },
        { QRect(95, 198, 176, 17), QStringLiteral("Sets alarms, reminders, preferences") },
        { QRect(128, 282, 32, 20), QStringLiteral("Stop") },
        { QRect(202, 300, 47, 19), QStringLiteral("Snooze") },
        { QRect(266, 280, 61, 19), QStringLiteral("Play Alarm") },
    } };
    return tips;
}

// The order is that of runSmallButtonAction, and the rectangles match TipsCer0 to TipsCer3 in the
// layout's table.
const std::array<SkinButtonTip, kSmallButtonCount>& smallButtonTips()
{
    static const std::array<SkinButtonTip, kSmallButtonCount> tips { {
        { QRect(193, 17, 31, 18), QStringLiteral("Help") },
        { QRect(261, 51, 48, 18), QStringLiteral("Minimize") },
        { QRect(323, 111, 27, 18), QStringLiteral("Quit") },
        { QRect(29, 143, 176, 31),
            QStringLiteral("Use this if you want to put computer in stand-by when you go to sleep") },
    } };
    return tips;
}

void runBigButtonAction(MainWindowActions& a, int i)
{
    switch (i) {
    case 0:
        a.SetterTimer();
        break;
    case 1:
        a.ResetTimer();
        a.StopperAlarme();
        break;
    case 2:
        a.MontrerSetup();
        a.UnclogWaitableTimer();
        break;
    case 3:
        a.StopperAlarme();
        break;
    case 4:
        a.SnoozerAlarme();
        break;
    case 5:
        a.DoPlayButton();
        break;
    default:
        break;
    }
}

void runSmallButtonAction(MainWindowActions& a, int i)
{
    switch (i) {
    case 0:
        a.showHelp();
        break;
    case 1:
        a.CreateIcon();
        break;
    case 2:
        a.FaireFermer();
        break;
    case 3:
        a.UnclogWaitableTimer();
        a.PrepareStandBy(false, false);
        break;
    default:
        break;
    }
}

SkinButtons::SkinButtons(MainWindowActions& actions, int parkingLeft, QObject* parent)
    : QObject(parent)
    , m_actions(actions)
    , m_parkingLeft(parkingLeft)
{
}

// An index out of range is dropped before anything is stored. Every button record in m_watched
// therefore holds an index that the handlers can use on the arrays without checking again.
void SkinButtons::setBigButton(int i, const SkinButtonPictures& pictures)
{
    if (i >= 0 && i < kBigButtonCount)
        takeOver(true, i, pictures, bigButtonTips()[i]);
}

void SkinButtons::setSmallButton(int i, const SkinButtonPictures& pictures)
{
    if (i >= 0 && i < kSmallButtonCount)
        takeOver(false, i, pictures, smallButtonTips()[i]);
}

// The index -1 stands for no button. The filter's Background branch never uses it to reach into a
// button array.
void SkinButtons::addBackground(QWidget* surface)
{
    if (surface)
        watch(surface, Watched { true, -1, Role::Background });
}

void SkinButtons::takeOver(bool big, int i, const SkinButtonPictures& pictures, const SkinButtonTip& tip)
{
    Button& b = big ? m_big[i] : m_small[i];
    b.normal = pictures.normal;
    b.hover = pictures.hover;
    b.pressed = pictures.pressed;
    b.tip = pictures.tip;
    // Hover above the button, pressed above the hover; the tip is a window over them all.
    if (b.hover) {
        b.hover->raise();
        park(b.hover);
        watch(b.hover, Watched { big, i, Role::Hover });
    }
    if (b.pressed) {
        b.pressed->raise();
        park(b.pressed);
        watch(b.pressed, Watched { big, i, Role::Pressed });
    }
    if (b.normal) {
        watch(b.normal, Watched { big, i, Role::Normal });
        const int rank = big ? kBigStopRank[i] : kSmallStopRank[i];
        if (rank >= 0)
            addStop(b.normal, rank, [this, big, i] {
                // The press and the release of a click, on the spot.
                if (big) {
                    SkinButRollover_MouseDown(i);
                    SkinButRollover_MouseUp(i);
                } else {
                    SkinCerButRoll_MouseDown(i);
                    SkinCerButRoll_MouseUp(i);
                }
            });
    }
    if (b.tip) {
        dressTip(b.tip, tip, big ? kBigTipColour : kSmallTipColour);
        watch(b.tip, Watched { big, i, Role::Tip });
        for (QWidget* child : b.tip->findChildren<QWidget*>())
            watch(child, Watched { big, i, Role::Tip });
    }
}

void SkinButtons::addKeyStop(QWidget* control, std::function<void()> press)
{
    if (!control)
        return;
    control->installEventFilter(this);
    addStop(control, kExtraStopRank, std::move(press));
}

FocusRing* SkinButtons::focusRing() const
{
    return m_ring;
}

void SkinButtons::addStop(QWidget* control, int rank, std::function<void()> press)
{
    control->setFocusPolicy(Qt::TabFocus);
    m_stops.push_back(KeyStop { control, rank, std::move(press) });
    std::stable_sort(
        m_stops.begin(), m_stops.end(), [](const KeyStop& a, const KeyStop& b) { return a.rank < b.rank; });
    // The first stop comes first after the window itself, where the focus goes when it opens.
    QList<QWidget*> order;
    for (const KeyStop& stop : m_stops)
        if (stop.control && stop.control->window() == control->window())
            order << stop.control;
    chainTabStops(control->window(), order);
    if (!m_ring)
        m_ring = new FocusRing(control->window());
}

// Enter on a stop presses it once the ring shows where the focus is; before that, the first
// Enter only shows the ring, so that no key presses a button the user cannot see chosen.
bool SkinButtons::keyOnStop(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::NoModifier)
        return false;
    for (const KeyStop& stop : m_stops) {
        if (stop.control != watched)
            continue;
        if (m_ring && !m_ring->target()) {
            m_ring->reveal();
            return true;
        }
        // A copy: the action may change the stops.
        const std::function<void()> press = stop.press;
        if (press)
            press();
        return true;
    }
    return false;
}

void SkinButtons::watch(QWidget* w, const Watched& what)
{
    // Moves with no button held reach only widgets that track the mouse.
    w->setMouseTracking(true);
    // Registering a widget again only replaces its record; a second connection to destroyed would
    // add nothing.
    if (!m_watched.contains(w)) {
        w->installEventFilter(this);
        // The entry must go with the widget: a new object could be given the same address and
        // would be taken for the old one. The pointer serves only as a key here, as the widget is
        // already being torn down.
        connect(w, &QObject::destroyed, this, [this](QObject* gone) { m_watched.remove(gone); });
    }
    m_watched.insert(w, what);
}

// Only the left changes and the picture is not hidden, so a visible picture needs no show() when
// it is moved back.
void SkinButtons::park(QLabel* picture) const
{
    if (picture)
        picture->move(m_parkingLeft, picture->y());
}

bool SkinButtons::eventFilter(QObject* watched, QEvent* event)
{
    if (keyOnStop(watched, event))
        return true;
    const auto it = m_watched.constFind(watched);
    if (it == m_watched.constEnd())
        return false;
    const Watched what = *it;
    const QEvent::Type type = event->type();

    // The hover picture covers its button, so leaving one picture may mean entering the other:
    // judge once the pointer has arrived wherever it went.
    if (type == QEvent::Leave && (what.role == Role::Normal || what.role == Role::Hover)) {
        QMetaObject::invokeMethod(
            this, [this, what] { hideTipIfLeft(what.big, what.index); }, Qt::QueuedConnection);
        return false;
    }
    if (type == QEvent::FontChange && what.role == Role::Tip && what.index >= 0) {
        const Button& b = what.big ? m_big[what.index] : m_small[what.index];
        if (b.tip)
            fitTip(b.tip, what.big ? bigButtonTips()[what.index] : smallButtonTips()[what.index]);
        return false;
    }

    switch (what.role) {
    case Role::Background:
        if (type == QEvent::MouseMove)
            RemoveButs();
        return false;
    case Role::Normal:
        if (type == QEvent::MouseMove) {
            what.big ? SkinBut_MouseMove(what.index) : SkinCerBut_MouseMove(what.index);
            return true; // the surface below must not end the hover just begun
        }
        return false;
    case Role::Tip:
    case Role::Pressed:
        return type == QEvent::MouseMove;
    case Role::Hover:
        if (type == QEvent::MouseMove)
            return true;
        // A quick second click arrives as a double click; it is a press like any other.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            what.big ? SkinButRollover_MouseDown(what.index) : SkinCerButRoll_MouseDown(what.index);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The pictures' owner sends the release to the picture that took the press,
            // wherever the mouse is let go.
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                what.big ? SkinButRollover_MouseUp(what.index) : SkinCerButRoll_MouseUp(what.index);
            return true;
        }
        return false;
    }
    return false;
}

void SkinButtons::hoverOn(Button& b, bool showHover)
{
    if (!b.normal || !b.hover)
        return;
    // Parking changed the left, and the normal picture may have moved since, so the place is
    // worked out anew at each hover.
    b.hover->move(topLeftFor(b.hover, b.normal));
    if (showHover)
        b.hover->show();
}

void SkinButtons::showTip(bool big, int i)
{
    QWidget* tip = (big ? m_big[i] : m_small[i]).tip;
    if (!tip)
        return;
    // The window may have moved since the tip was last shown.
    tip->move(tipPlace(tip, big ? bigButtonTips()[i] : smallButtonTips()[i]));
    tip->show();
    tip->raise();
}

void SkinButtons::hideTipIfLeft(bool big, int i)
{
    const Button& b = big ? m_big[i] : m_small[i];
    // When the pointer goes from the normal picture to the hover picture, the first gets a Leave,
    // but by the time this runs the second is under the mouse and the tip stays.
    const auto under = [](const QLabel* picture) { return picture && picture->underMouse(); };
    if (b.tip && !under(b.normal) && !under(b.hover))
        b.tip->hide();
}

void SkinButtons::SkinBut_MouseMove(int i)
{
    trapped(QStringLiteral("SkinBut_MouseMove"), [&](int& line) {
        line = 1;
        RemoveButs();
        line = 2;
        hoverOn(m_big[i], false);
        line = 3;
        if (valueEquals(AppState::instance().settings.TipsOn, 1))
            showTip(true, i);
    });
}

void SkinButtons::SkinCerBut_MouseMove(int i)
{
    trapped(QStringLiteral("SkinCerBut_MouseMove"), [&](int& line) {
        line = 1;
        RemoveButs();
        line = 2;
        hoverOn(m_small[i], true);
        line = 3;
        if (valueEquals(AppState::instance().settings.TipsOn, 1))
            showTip(false, i);
    });
}

void SkinButtons::SkinButRollover_MouseDown(int i)
{
    trapped(QStringLiteral("SkinButRollover_MouseDown"), [&](int& line) {
        line = 1;
        PlayClickSound();
        line = 2;
        Button& b = m_big[i];
        // The pressed picture was raised above the hover picture and covers it. The hover picture
        // stays where it is, since it took the press and has to receive the release.
        if (b.normal && b.pressed)
            b.pressed->move(topLeftFor(b.pressed, b.normal));
    });
}

void SkinButtons::SkinCerButRoll_MouseDown(int i)
{
    trapped(QStringLiteral("SkinCerButRoll_MouseDown"), [&](int& line) {
        line = 1;
        PlayClickSound();
        line = 2;
        Button& b = m_small[i];
        if (b.normal && b.pressed)
            b.pressed->move(topLeftFor(b.pressed, b.normal));
    });
}

void SkinButtons::SkinButRollover_MouseUp(int i)
{
    trapped(QStringLiteral("SkinButRollover_MouseUp"), [&](int& line) {
        // The default message goes first, so that a message the action posts stays on the line.
        line = 1;
        m_actions.ResetDisplay();
        line = 2;
        QPointer<SkinButtons> alive(this);
        runBigButtonAction(m_actions, i);
        line = 3;
        if (alive)
            RemoveButs();
    });
}

void SkinButtons::SkinCerButRoll_MouseUp(int i)
{
    trapped(QStringLiteral("SkinCerButRoll_MouseUp"), [&](int& line) {
        line = 1;
        // Here the reset runs before the action and no member is touched afterwards, so the guard
        // used for the big buttons is not needed.
        RemoveButs();
        line = 2;
        runSmallButtonAction(m_actions, i);
    });
}

// Goes over all buttons instead of remembering the current one. Parking a parked picture leaves it
// where it is, so this can be called on every mouse move.
void SkinButtons::RemoveButs()
{
    trapped(
        QStringLiteral("RemoveButs"),
        [&](int& line) {
            line = 1;
            for (Button& b : m_big) {
                park(b.hover);
                park(b.pressed);
                if (b.tip)
                    b.tip->hide();
            }
            line = 2;
            for (Button& b : m_small) {
                park(b.hover);
                park(b.pressed);
                if (b.tip)
                    b.tip->hide();
            }
        },
        TrapPolicy::Always);
}

void SkinButtons::PlayClickSound()
{
    trapped(QStringLiteral("PlayClickSound"), [&](int& line) {
        line = 1;
        if (valueEquals(AppState::instance().settings.ClickSound, 1))
            m_actions.playWav(ProgramFolder::path() + QStringLiteral("/button.wav"));
    });
}
