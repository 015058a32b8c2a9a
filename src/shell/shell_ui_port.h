#pragma once

#include "core/ui_port.h"

#include <functional>

class MainWindow;

// The main window as the rest of the program sees it.
class ShellUiPort final : public UiPort
{
public:
    explicit ShellUiPort(MainWindow* window) : m_window(window) {}

    void addLabMess(const QString& text, const QString& level) override;
    void showMessage(const QString& text) override;
    void showOptOutMessage(const QString& text, std::function<void(int)> answered) override;
    bool askOkCancel(const QString& text) override;
    void beep() override;
    void removeButs() override;
    void processEvents() override;
    void wakeUpDisplayChanged() override;
    void showMainWindow() override;
    QPoint windowPositionTwips() const override;
    void moveWindowTwips(QPoint topLeft) override;
    void unloadAllAndEnd() override;
    void endAtOnce(int exitCode) override;

    // The quit sequence that unloadAllAndEnd runs; without one it saves and leaves the loop.
    void setUnloadAll(std::function<void()> unloadAll) { m_unloadAll = std::move(unloadAll); }

private:
    MainWindow* m_window;
    std::function<void()> m_unloadAll;
};
