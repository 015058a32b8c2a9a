#include "shell/shell_ui_port.h"

#include "shell/main_window.h"
#include "shell/quit_sequence.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

QMessageBox* openNotice(
    QWidget* parent, const QString& text, QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    auto* box = new QMessageBox(icon, QStringLiteral("Solvane"), text, buttons, parent);
    // The box frees itself on closing, so a caller that keeps the pointer longer needs a QPointer,
    // as askOkCancel does.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAccessibleName(QStringLiteral("Solvane"));
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

void ShellUiPort::addLabMess(const QString& text, const QString& level)
{
    m_window->AddLabMess(text, level);
}

void ShellUiPort::showMessage(const QString& text)
{
    m_window->messageBox(text);
}

void ShellUiPort::showOptOutMessage(const QString& text, std::function<void(int)> answered)
{
    QMessageBox* box
        = openNotice(m_window, text, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel);
    // Leaving the box by Escape or its title bar counts as Cancel, so the callback then gets 2, as
    // it does for the Cancel button; OK gives 1.
    box->setEscapeButton(QMessageBox::Cancel);
    QObject::connect(box, &QMessageBox::finished, box, [box, answered] {
        const bool ok = box->clickedButton() == box->button(QMessageBox::Ok);
        if (answered)
            answered(ok ? 1 : 2);
    });
}

bool ShellUiPort::askOkCancel(const QString& text)
{
    // One question at a time: a second request while one waits is cancelled.
    if (m_asking)
        return false;
    // The nested loop below lets other code run, which may ask again before this call returns. The
    // flag must stay set until the loop has ended.
    m_asking = true;
    // The box leaves every window usable (a ringing alarm can still be stopped); the quit
    // sequence closes it with the other windows, which cancels.
    QPointer<QMessageBox> box
        = openNotice(m_window, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Cancel);
    box->setEscapeButton(QMessageBox::Cancel);
    bool ok = false;
    QEventLoop answer;
    // ok starts false and turns true on the OK button alone, so every other way of finishing the
    // box reads as a refusal.
    QObject::connect(box, &QMessageBox::finished, &answer, [&] {
        ok = box && box->clickedButton() == box->button(QMessageBox::Ok);
        answer.quit();
    });
    answer.exec();
    // The box may have deleted itself by now; the QPointer is then null and there is nothing left
    // to close.
    if (box)
        box->close();
    m_asking = false;
    return ok;
}

void ShellUiPort::beep()
{
    QApplication::beep();
}

void ShellUiPort::removeButs()
{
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
    // A window at pixel (100, 40) is reported as (1500, 600); moveWindowTwips divides by the same
    // 15.
    return m_window->pos() * 15;
}

void ShellUiPort::moveWindowTwips(QPoint topLeft)
{
    // A position saved on a screen that is gone would leave the window out of reach: it then
    // stays where the start put it.
    const QRect target(QPoint(topLeft.x() / 15, topLeft.y() / 15), m_window->size());
    // One screen alone must show at least half the width and half the height: a 400 x 300 window
    // needs 200 x 150 of it inside the area free of panels. If no screen does, the loop runs out
    // and nothing moves.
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
    m_quit.UnloadAllAndEnd();
}

void ShellUiPort::endAtOnce(int exitCode)
{
    // _Exit runs no destructors and no exit handlers, so buffered output has to be flushed by hand
    // first. The quit steps are skipped too: nothing is saved on this path.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
