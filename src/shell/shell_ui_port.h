#pragma once

#include "core/ui_port.h"

#include <QMessageBox>

class MainWindow;
class QuitSequence;

// Opens a message box titled "Solvane" that leaves every window usable and returns at once
// (the scheduler, the alarm's buttons and quitting go on while it waits); it deletes itself
// when closed.
QMessageBox* openNotice(QWidget* parent, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The main window as the rest of the program sees it.
class ShellUiPort final : public UiPort {
public:
    // unloadAllAndEnd runs the quit sequence.
    ShellUiPort(MainWindow* window, QuitSequence& quit)
        : m_window(window)
        , m_quit(quit)
    {
    }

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

private:
    MainWindow* m_window;
    QuitSequence& m_quit;
    bool m_asking = false;
};
