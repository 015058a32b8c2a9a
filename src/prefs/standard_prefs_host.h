#pragma once

#include "prefs/prefs_host.h"

#include <functional>

// The program's own PrefsHost: the main window through the UI port, the sound side for the
// preview, the resume timer of the night standby, the page opener and the desktop's choosers.
// The two calls no lower layer offers and the pages of other parts of the program are handed
// in.
class StandardPrefsHost final : public PrefsHost {
public:
    struct Calls {
        std::function<void()> enableSchedulerTimer; // starts Timer1
        std::function<void(bool arithmetic)> askTrialQuestion; // the alarm engine's question
    };
    // pages must outlive the host.
    StandardPrefsHost(Calls calls, PrefsPageMaker& pages);

    void wakeUpDisplayChanged() override;
    void showMainWindow() override;
    void enableSchedulerTimer() override;
    void rearmResumeTimer() override;
    void postMessage(const QString& text, const QString& level) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void askYesNo(QWidget* parent, const QString& text, const QString& title,
        std::function<void(bool yes)> answered) override;
    void playPreview(const QString& path, qint32 volume) override;
    void stopPreview() override;
    void setVolume(qint32 volume) override;
    bool playsFolderPlaylists() override { return true; }
    bool playsCDs() override { return true; }
    void askTrialQuestion(bool arithmetic) override;
    void prepareStandBy() override;
    SettingsPage* makePage(PrefsPages::Place place) override { return m_pages.makePage(place, *this); }
    bool openPage(const QUrl& url) override;
    void chooseFile(QWidget* parent, const QString& filter, bool executablesOnly,
        std::function<void(const QString& path)> chosen) override;
    void chooseFolder(QWidget* parent, std::function<void(const QString& path)> chosen) override;

private:
    Calls m_calls;
    PrefsPageMaker& m_pages;
    bool m_previewPlaying = false;
};
