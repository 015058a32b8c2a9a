/*
 * Gives screen readers a name and a press action for labels that Qt would otherwise present as
 * plain pictures or text. Once installed, the factory is asked by Qt for an interface to an object
 * and picks one of three classes from the label's object name. Text is worked out at each request,
 * from the tip tables, the clock or the labels themselves. Presses are turned into synthetic mouse
 * events, so they run through the same handlers as a real mouse.
 */
#include "shell/skin_accessibility.h"

#include "core/app_state.h"
#include "platform/clock.h"
#include "shell/clock_face.h"
#include "shell/skin_buttons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// A picture button: its normal picture, and the hover picture that takes the press.
class SkinButtonAccessible final : public QAccessibleWidget {
public:
    SkinButtonAccessible(QLabel* normal, bool small, int index)
        : QAccessibleWidget(normal, QAccessible::Button)
        , m_small(small)
        , m_index(index)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // at() stays in range because the factory checks the index against the button count before
        // creating this object.
        if (t == QAccessible::Name)
            return m_small ? smallButtonTips().at(m_index).text : bigButtonTips().at(m_index).text;
        return QAccessibleWidget::text(t);
    }

    // Replaces the base class's list rather than adding to it, and doAction ignores any other
    // name.
    QStringList actionNames() const override { return { QAccessibleActionInterface::pressAction() }; }

    void doAction(const QString& name) override
    {
        if (name != QAccessibleActionInterface::pressAction())
            return;
        QWidget* normal = widget();
        const QString hoverName
            = (m_small ? QStringLiteral("SkinCerButRoll%1") : QStringLiteral("SkinButRollover%1"))
                  .arg(m_index);
        // The hover picture is found by object name below the button's own parent:
        // "SkinButRollover2" for big button 2, "SkinCerButRoll2" for small button 2. Without it
        // nothing is sent, since SkinButtons acts on presses at the hover picture and not at the
        // normal one.
        QWidget* hover
            = normal->parentWidget() ? normal->parentWidget()->findChild<QWidget*>(hoverName) : nullptr;
        if (!hover)
            return;
        const QPointF centre(normal->width() / 2.0, normal->height() / 2.0);
        const QPointF global = normal->mapToGlobal(centre);
        QMouseEvent move(QEvent::MouseMove, centre, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent returns only after the event is handled, so SkinButtons has already parked the
        // other buttons' pictures and moved this hover picture into place before the press goes
        // out.
        QApplication::sendEvent(normal, &move);
        // The hover picture now stands over the button and takes the click.
        QMouseEvent press(
            QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hover, &press);
        // The held buttons must be NoButton here: SkinButtons runs the button's action on a
        // release only when no button is still down.
        QMouseEvent release(
            QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(hover, &release);
    }

private:
    bool m_small;
    int m_index;
};

// Presses a clickable label as the mouse does.
void clickLabel(QWidget* w)
{
    // Unlike a picture button's press, this goes straight to the label, with no move first and no
    // hover picture involved.
    const QPointF centre(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(centre);
    QMouseEvent press(
        QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The times on the face, read out in words a screen reader speaks: the current time of the LED
// digits (pictures) and the wake-up time; a press opens the wake-up settings as a click does.
class FaceTimeAccessible final : public QAccessibleWidget {
public:
    FaceTimeAccessible(QLabel* label, bool wakeUp)
        : QAccessibleWidget(label, QAccessible::Button)
        , m_wakeUp(wakeUp)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name)
            return QAccessibleWidget::text(t);
        if (!m_wakeUp) {
            // The digits are pictures without text, so the time is read from the clock again at
            // each request, in the format of the AM/PM setting.
            const ClockReading r
                = readClock(Clock::instance().now().time(), AppState::instance().settings.AMPMformat);
            // With hours 7, minutes 05 and an empty AM/PM part, trimmed() drops the trailing space
            // and leaves "Current time 7:05".
            return QStringLiteral("Current time %1:%2 %3").arg(r.Theures, r.Tminutes, r.AMPMTime).trimmed();
        }
        // Either label, hours or minutes, answers with the whole time, so both are looked up
        // through their common parent.
        QWidget* face = widget()->parentWidget();
        const auto* hours = face->findChild<QLabel*>(QStringLiteral("Heures"));
        const auto* minutes = face->findChild<QLabel*>(QStringLiteral("Minutes"));
        const auto* pm = face->findChild<QLabel*>(QStringLiteral("SmallAMPMSign1"));
        const auto* am = face->findChild<QLabel*>(QStringLiteral("SmallAMPMSign0"));
        if (!hours || !minutes)
            return QStringLiteral("Wake-up time");
        // isHidden() tells whether the sign itself was hidden, so it still answers correctly while
        // the whole window is not showing. PM is checked first. The sign brings its own leading
        // space: 6, 30 and a shown PM sign give "Wake-up time 6:30 PM", and no sign gives "Wake-up
        // time 6:30".
        QString sign;
        if (pm && !pm->isHidden())
            sign = QStringLiteral(" PM");
        else if (am && !am->isHidden())
            sign = QStringLiteral(" AM");
        return QStringLiteral("Wake-up time %1:%2%3").arg(hours->text(), minutes->text(), sign);
    }

    QStringList actionNames() const override { return { QAccessibleActionInterface::pressAction() }; }
    void doAction(const QString& name) override
    {
        if (name == QAccessibleActionInterface::pressAction())
            clickLabel(widget());
    }

private:
    bool m_wakeUp;
};

// The message line: a link named by what it shows, whose press does what a click does (the
// whole message, or the offer of help).
class MessageLineAccessible final : public QAccessibleWidget {
public:
    explicit MessageLineAccessible(QLabel* line)
        : QAccessibleWidget(line, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The cast holds because the constructor takes nothing but a QLabel.
        if (t == QAccessible::Name)
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        // Press comes first, followed by the base class's own actions, which doAction passes on to
        // it.
        return QStringList { QAccessibleActionInterface::pressAction() } + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override
    {
        if (name == QAccessibleActionInterface::pressAction())
            clickLabel(widget());
        else
            QAccessibleWidget::doAction(name);
    }
};

// Returning null leaves the object to Qt's other factories. An interface that is returned belongs
// to Qt from then on.
QAccessibleInterface* skinButtonFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label)
        return nullptr;
    const QString objectName = label->objectName();
    if (objectName == QLatin1String("LabScroller"))
        return new MessageLineAccessible(label);
    if (objectName == QLatin1String("Heures") || objectName == QLatin1String("Minutes"))
        return new FaceTimeAccessible(label, true);
    if (objectName == QLatin1String("SkinTheures") || objectName == QLatin1String("SkinTminutes"))
        return new FaceTimeAccessible(label, false);
    // "SkinCerBut2" captures "Cer" and "2", meaning small button 2; "SkinBut5" leaves the first
    // group empty, meaning big button 5. The anchors keep out hover pictures such as
    // "SkinButRollover2".
    static const QRegularExpression name(QStringLiteral("^Skin(Cer)?But(\\d)$"));
    const QRegularExpressionMatch m = name.match(label->objectName());
    if (!m.hasMatch())
        return nullptr;
    const bool small = !m.captured(1).isEmpty();
    const int index = m.captured(2).toInt();
    // One digit allows 0 to 9, but the tip tables are shorter: "SkinBut6" and "SkinCerBut4" are
    // turned away here.
    if (index >= (small ? kSmallButtonCount : kBigButtonCount))
        return nullptr;
    return new SkinButtonAccessible(label, small, index);
}

}

void installSkinAccessibility()
{
    // Later calls do nothing, so the factory is registered a single time.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(skinButtonFactory);
}
