#include "shell/skin_accessibility.h"

#include "shell/skin_buttons.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// A picture button: its normal picture, and the hover picture that takes the press.
class SkinButtonAccessible final : public QAccessibleWidget
{
public:
    SkinButtonAccessible(QLabel* normal, bool small, int index)
        : QAccessibleWidget(normal, QAccessible::Button), m_small(small), m_index(index)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return m_small ? smallButtonTips().at(m_index).text : bigButtonTips().at(m_index).text;
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }

    void doAction(const QString& name) override
    {
        if (name != QAccessibleActionInterface::pressAction())
            return;
        QWidget* normal = widget();
        const QString hoverName = (m_small ? QStringLiteral("SkinCerButRoll%1") : QStringLiteral("SkinButRollover%1"))
                                      .arg(m_index);
        QWidget* hover = normal->parentWidget() ? normal->parentWidget()->findChild<QWidget*>(hoverName) : nullptr;
        if (!hover)
            return;
        const QPointF centre(normal->width() / 2.0, normal->height() / 2.0);
        const QPointF global = normal->mapToGlobal(centre);
        QMouseEvent move(QEvent::MouseMove, centre, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(normal, &move);
        // The hover picture now stands over the button and takes the click.
        QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(hover, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(hover, &release);
    }

private:
    bool m_small;
    int m_index;
};

QAccessibleInterface* skinButtonFactory(const QString&, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (!label)
        return nullptr;
    static const QRegularExpression name(QStringLiteral("^Skin(Cer)?But(\\d)$"));
    const QRegularExpressionMatch m = name.match(label->objectName());
    if (!m.hasMatch())
        return nullptr;
    const bool small = !m.captured(1).isEmpty();
    const int index = m.captured(2).toInt();
    if (index >= (small ? kSmallButtonCount : kBigButtonCount))
        return nullptr;
    return new SkinButtonAccessible(label, small, index);
}

}

void installSkinAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(skinButtonFactory);
}
