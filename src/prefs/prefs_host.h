#pragma once

#include "prefs/prefs_pages.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QUrl;
class SettingsPage;
class QWidget;

// Everything the preferences dialog needs from the main window and the other subsystems. The
// program hands one in when it builds the dialog; tests hand in one that records and answers.
// Nothing here may wait for the user: questions and choosers answer through a callback.
class PrefsHost {
public:
    virtual ~PrefsHost() = default;

    // The wake-up labels, the PM sign or the alarm indicator changed: redraw them.
    virtual void wakeUpDisplayChanged() = 0;
    // Shows the main window (the commit does so before it re-arms the alarm).
    virtual void showMainWindow() = 0;
    // Starts the main window's per-minute scheduler timer.
    virtual void enableSchedulerTimer() = 0;
    // Re-arms the timed resume for the next wake-up time.
    virtual void rearmResumeTimer() = 0;
    // Posts a line on the main window's scroller.
    virtual void postMessage(const QString& text, const QString& level) = 0;

    // A message with an OK button; returns at once.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // A Yes/No question; returns at once, `answered` gets true for Yes when the user answers.
    virtual void askYesNo(
        QWidget* parent, const QString& text, const QString& title, std::function<void(bool yes)> answered)
        = 0;

    // Plays a preset as a preview at a volume (0..65535), and stops it.
    virtual void playPreview(const QString& path, qint32 volume) = 0;
    virtual void stopPreview() = 0;
    // Sets the playback volume so the user hears the level chosen on the knob.
    virtual void setVolume(qint32 volume) = 0;
    // Whether the sound side plays a folder playlist, and the audio CD (both its kinds): the
    // sound panel offers only the sources there are.
    virtual bool playsFolderPlaylists() = 0;
    virtual bool playsCDs() = 0;
    // Asks a trial enforcement question now: the arithmetic one or the character string.
    virtual void askTrialQuestion(bool arithmetic) = 0;

    // The sleep-mode checklist was read: on into the standby preparation.
    virtual void prepareStandBy() = 0;

    // A new page of another part of the program for its place in the dialog (the dialog owns
    // it).
    virtual SettingsPage* makePage(PrefsPages::Place place) = 0;

    // Opens an address through the program's one page opener; false when it was refused.
    virtual bool openPage(const QUrl& url) = 0;

    // The standard choosers; `chosen` gets the absolute path, or nothing when cancelled.
    // `filter` is a list of "description (patterns)" entries joined with ";;";
    // executablesOnly offers only files the user may run.
    virtual void chooseFile(QWidget* parent, const QString& filter, bool executablesOnly,
        std::function<void(const QString& path)> chosen)
        = 0;
    virtual void chooseFolder(QWidget* parent, std::function<void(const QString& path)> chosen) = 0;
};
