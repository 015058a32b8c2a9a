/*
 * Keeps a child widget wrapped around the control that has the focus in its window. A focus change
 * in the application reaches follow(), which moves the event filter to the new control and calls
 * place(). The filter calls place() again when that control moves, resizes, shows or hides, and
 * place() decides whether the ring is visible and where. paintEvent() then only draws into the
 * size it was given.
 */
#include "prefs/focus_ring.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QTabBar>

namespace {

// Pixels between the control and the ring, and the ring's width: a white line outside a blue
// one, which shows on the light dialogs and on the dark face alike.
constexpr int kGap = 1;
constexpr int kWidth = 3;
const QColor kRingColour(0x1a, 0x5f, 0xd8);

}

FocusRing::FocusRing(QWidget* window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("FocusRing"));
    // The ring widget covers the whole control, not just its border, so clicks would stop here
    // otherwise.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

void FocusRing::reveal()
{
    parentWidget()->setAttribute(Qt::WA_KeyboardFocusChange);
    follow(QApplication::focusWidget());
}

void FocusRing::follow(QWidget* focused)
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = focused && focused != this && focused->window() == parentWidget() ? focused : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    QWidget* window = parentWidget();
    if (!m_target || !m_target->isVisible() || !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        hide();
        return;
    }
    QRect around = m_target->rect();
    // A row of tabs: the current tab, which is where the arrows act.
    if (const auto* tabs = qobject_cast<const QTabBar*>(m_target.data()))
        if (tabs->currentIndex() >= 0)
            around = tabs->tabRect(tabs->currentIndex());
    around.moveTopLeft(m_target->mapTo(window, around.topLeft()));
    // 1 + 3 = 4 pixels on each side: a control of 100 by 20 gets a ring of 108 by 28, cut off at
    // the window's edges.
    const int out = kGap + kWidth;
    const QRect ring = around.adjusted(-out, -out, out, out).intersected(window->rect());
    if (geometry() != ring)
        setGeometry(ring);
    if (window->children().constLast() != this)
        raise();
    show();
    update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            place();
            break;
        case QEvent::Paint:
            // A tab row repaints when its current tab changes.
            if (qobject_cast<QTabBar*>(m_target.data()))
                place();
            break;
        default:
            break;
        }
    }
    return false;
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // From the edge inwards, the white pen covers 0 to 1; the blue one, 2 wide and centred on 0.5
    // + 1.5 = 2, covers 1 to 3. The fourth pixel stays empty as the gap.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRoundedRect(outer, 4, 4);
    painter.setPen(QPen(kRingColour, kWidth - 1));
    painter.drawRoundedRect(outer.adjusted(kWidth / 2.0, kWidth / 2.0, -kWidth / 2.0, -kWidth / 2.0), 3, 3);
}
