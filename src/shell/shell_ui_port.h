#pragma once

#include "core/ui_port.h"

class MainWindow;

// The main window as the rest of the program sees it.
class ShellUiPort final : public UiPort
{
public:
    explicit ShellUiPort(MainWindow* window) : m_window(window) {}

    void addLabMess(const QString& text, const QString& level) override;
    void showMessage(const QString& text) override;
    void processEvents() override;
    void wakeUpDisplayChanged() override;
    void showMainWindow() override;
    QPoint windowPositionTwips() const override;
    void moveWindowTwips(QPoint topLeft) override;
    void unloadAllAndEnd() override;
    void endAtOnce(int exitCode) override;

private:
    MainWindow* m_window;
};
