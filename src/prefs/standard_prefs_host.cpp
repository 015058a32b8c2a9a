/*
 * Carries out what the settings pages ask of the running program by passing each request to the
 * part that handles it: UiPort for the main window, Standby for the resume timer and the standby,
 * Program for the scheduler timer and trial questions, PageOpener for pages. Message boxes and
 * choosers never block: the call returns at once and an answer comes later through the callback.
 * The only state that changes here is m_previewPlaying, set by playPreview and cleared by
 * stopPreview.
 */
#include "prefs/standard_prefs_host.h"

#include "alarm/standby.h"
#include "core/app_state.h"
#include "core/ui_port.h"
#include "news/page_opener.h"
#include "sound/file_player.h"
#include "sound/volume.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QUrl>

namespace {

// Folders and the files the user may run.
class ExecutableFilter final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        // With another kind of source model the cast gives null, and every row is let through.
        if (!model)
            return true;
        const QFileInfo info = model->fileInfo(model->index(row, 0, parent));
        // Folders pass whatever they hold, so the user can still walk down to a program inside
        // them.
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

}

StandardPrefsHost::StandardPrefsHost(Program& program, Standby& standby, PageOpener& pages)
    : m_program(program)
    , m_standby(standby)
    , m_pages(pages)
{
}

void StandardPrefsHost::wakeUpDisplayChanged()
{
    UiPort::instance().wakeUpDisplayChanged();
}
void StandardPrefsHost::showMainWindow()
{
    UiPort::instance().showMainWindow();
}
void StandardPrefsHost::enableSchedulerTimer()
{
    m_program.enableSchedulerTimer();
}
void StandardPrefsHost::rearmResumeTimer()
{
    m_standby.SetTimer4NextAlarm();
}

void StandardPrefsHost::postMessage(const QString& text, const QString& level)
{
    UiPort::instance().addLabMess(text, level);
}

void StandardPrefsHost::showMessage(QWidget* parent, const QString& text)
{
    auto* box
        = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Solvane"), text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

void StandardPrefsHost::askYesNo(
    QWidget* parent, const QString& text, const QString& title, std::function<void(bool yes)> answered)
{
    auto* box = new QMessageBox(QMessageBox::Question, title.isEmpty() ? QStringLiteral("Solvane") : title,
        text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    // finished comes however the box is closed, so Escape or the close button also answers, as a
    // no. The box is deleted only after this handler has read its buttons.
    QObject::connect(box, &QMessageBox::finished, box,
        [box, answered](int) { answered(box->clickedButton() == box->button(QMessageBox::Yes)); });
    box->show();
}

void StandardPrefsHost::playPreview(const QString& path, qint32 volume)
{
    // The volume is set before the file starts, so the preview begins at the chosen level.
    AjusterVolume(volume);
    // The end of a preview must not replay it.
    AppState::instance().AlarmStopped = true;
    m_previewPlaying = true;
    JouerMP3(path);
}

void StandardPrefsHost::stopPreview()
{
    // Only a preview started here is stopped: a ringing alarm goes on.
    if (!m_previewPlaying)
        return;
    // The flag is cleared even when an alarm is ringing and the player stays open, so a later call
    // does not close it either.
    m_previewPlaying = false;
    if (AppState::instance().AlarmState == 0)
        closeMediaPlayer();
}

void StandardPrefsHost::setVolume(qint32 volume)
{
    AjusterVolume(volume);
}
void StandardPrefsHost::askTrialQuestion(bool arithmetic)
{
    m_program.askTrialQuestion(arithmetic);
}
void StandardPrefsHost::prepareStandBy()
{
    m_standby.PrepareStandBy(true, false);
}
bool StandardPrefsHost::openPage(const QUrl& url)
{
    // Our own pages go as a path, unless they name a section, which only the address keeps.
    const bool path = url.isLocalFile() && !url.hasFragment();
    // A local help.html goes as a plain path, while help.html#top goes as a fully encoded address.
    return m_pages.MontrerPage(path ? url.toLocalFile() : url.toString(QUrl::FullyEncoded), 1);
}

void StandardPrefsHost::chooseFile(QWidget* parent, const QString& filter, bool executablesOnly,
    std::function<void(const QString& path)> chosen)
{
    auto* dialog = new QFileDialog(parent, QStringLiteral("Please Select File"), QString(), filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (executablesOnly) {
        // Native dialogs ignore a proxy model, so the filter needs Qt's own dialog. The dialog is
        // the filter's parent and frees it.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setProxyModel(new ExecutableFilter(dialog));
    }
    // Cancelling sends no fileSelected, so chosen is then not called.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
        [chosen](const QString& file) { chosen(file.trimmed()); });
    dialog->open();
}

void StandardPrefsHost::chooseFolder(QWidget* parent, std::function<void(const QString& path)> chosen)
{
    auto* dialog = new QFileDialog(parent, QStringLiteral("Select a folder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // In Directory mode fileSelected carries the chosen folder.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
        [chosen](const QString& folder) { chosen(folder.trimmed()); });
    dialog->open();
}
