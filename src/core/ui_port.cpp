#include "core/ui_port.h"

namespace {

// Stands in before the main window exists: shows nothing, cancels questions.
class QuietUiPort final : public UiPort {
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

UiPort* g_port = nullptr;

}

UiPort& UiPort::instance()
{
    static QuietUiPort quiet;
    return g_port ? *g_port : quiet;
}

void UiPort::install(UiPort* port)
{
    g_port = port;
}

bool UiPort::installed()
{
    return g_port != nullptr;
}
