#pragma once

#include "core/ui_port.h"

// A base for the tests' ports: every call does nothing until a test port overrides it.
class QuietTestUiPort : public UiPort {
public:
    void addLabMess(const QString&, const QString&) override { }
    void showMessage(const QString&) override { }
    void showOptOutMessage(const QString&, std::function<void(int)>) override { }
    bool askOkCancel(const QString&) override { return false; }
    void processEvents() override { }
    void wakeUpDisplayChanged() override { }
    void showMainWindow() override { }
    QPoint windowPositionTwips() const override { return {}; }
    void moveWindowTwips(QPoint) override { }
    void unloadAllAndEnd() override { }
    void endAtOnce(int) override { }
    void beep() override { }
    void removeButs() override { }
};
