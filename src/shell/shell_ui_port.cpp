#include "shell/shell_ui_port.h"

#include "core/settings_store.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>

void ShellUiPort::addLabMess(const QString& text, const QString& level)
{
    m_window->AddLabMess(text, level);
}

void ShellUiPort::showMessage(const QString& text)
{
    if (m_window->messageBox)
        m_window->messageBox(text);
}

void ShellUiPort::processEvents()
{
    QCoreApplication::processEvents();
}

void ShellUiPort::wakeUpDisplayChanged()
{
    m_window->refreshWakeUpDisplay();
}

void ShellUiPort::showMainWindow()
{
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

QPoint ShellUiPort::windowPositionTwips() const
{
    return m_window->pos() * 15;
}

void ShellUiPort::moveWindowTwips(QPoint topLeft)
{
    m_window->move(topLeft.x() / 15, topLeft.y() / 15);
}

void ShellUiPort::unloadAllAndEnd()
{
    SaveChanges();
    // Queued, so that a call made before the event loop runs still ends it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ShellUiPort::endAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
