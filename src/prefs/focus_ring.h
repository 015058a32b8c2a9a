#pragma once

#include <QPointer>
#include <QWidget>

// A ring drawn around the control that has the focus in a window, above the window's other
// controls, so that every Tab stop shows where the keyboard is, also those whose own look shows
// nothing (pictures, lists, a row of tabs). Like the style's own focus marks it shows once the
// keyboard has moved the focus in the window; the mouse goes through it.
class FocusRing final : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* window);

    // The control the ring is around, or nothing while it is hidden.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }
    // Shows the ring on the focused control now, as a move by the keyboard would.
    void reveal();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* focused);
    void place();

    QPointer<QWidget> m_target;
};
