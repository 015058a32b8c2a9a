#pragma once

// The ways a person changes a check box or a radio button: a mouse click, the space bar, and a
// screen reader's toggle action (which sends `toggled` but no `clicked`). Tests of a control that
// must store what it shows run each of them.

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <functional>

struct WayToToggle {
    const char* name;
    std::function<void(QAbstractButton*)> toggle;
};

inline const WayToToggle kWaysToToggle[] = {
    // On the box itself: a stretched check box takes clicks on its box and text only.
    { "mouse",
        [](QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); } },
    { "space bar",
        [](QAbstractButton* b) {
            b->setFocus();
            QTest::keyClick(b, Qt::Key_Space);
        } },
    { "screen reader",
        [](QAbstractButton* b) {
            QAccessible::queryAccessibleInterface(b)->actionInterface()->doAction(
                QAccessibleActionInterface::toggleAction());
        } },
};
