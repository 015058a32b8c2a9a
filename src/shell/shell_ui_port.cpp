#include "shell/shell_ui_port.h"

#include "core/settings_store.h"
#include "shell/main_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>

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

void ShellUiPort::showOptOutMessage(const QString& text, std::function<void(int)> answered)
{
    // Opened, not exec'd: the scheduler keeps ticking while the notice waits for its answer.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Solvane"), text,
        QMessageBox::Ok | QMessageBox::Cancel, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setEscapeButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered] {
        const bool ok = box->clickedButton() == box->button(QMessageBox::Ok);
        if (answered)
            answered(ok ? 1 : 2);
    });
    box->open();
}

bool ShellUiPort::askOkCancel(const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Solvane"), text, QMessageBox::Ok | QMessageBox::Cancel,
        m_window);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

void ShellUiPort::beep()
{
    QApplication::beep();
}

void ShellUiPort::removeButs()
{
    if (m_window->RemoveButs)
        m_window->RemoveButs();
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
    // A position saved on a screen that is gone would leave the window out of reach: it then
    // stays where the start put it.
    const QRect target(QPoint(topLeft.x() / 15, topLeft.y() / 15), m_window->size());
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect visible = screen->availableGeometry().intersected(target);
        if (visible.width() >= target.width() / 2 && visible.height() >= target.height() / 2) {
            m_window->move(target.topLeft());
            return;
        }
    }
}

void ShellUiPort::unloadAllAndEnd()
{
    if (m_unloadAll) {
        m_unloadAll();
        return;
    }
    SaveChanges();
    // Queued, so that a call made before the event loop runs still ends it.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void ShellUiPort::endAtOnce(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
