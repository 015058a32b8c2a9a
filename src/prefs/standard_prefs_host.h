#pragma once

#include "prefs/prefs_host.h"

#include <functional>

class PageOpener;
class Standby;

// The program's own PrefsHost: the main window through the UI port, the sound side for the
// preview, the resume timer of the night standby, the page opener and the desktop's choosers.
// What no lower layer offers comes from the Program handed in.
class StandardPrefsHost final : public PrefsHost {
public:
    // What the running program answers itself (shell/wiring.cpp); tests hand in a quiet one.
    class Program {
    public:
        virtual ~Program() = default;

        // Starts the main window's scheduler timer (Timer1).
        virtual void enableSchedulerTimer() = 0;
        // The alarm engine's trial question now: the arithmetic one or the character string.
        virtual void askTrialQuestion(bool arithmetic) = 0;
        // A new page of another part of the program for its place, built with the dialog's host
        // (the dialog owns it).
        virtual SettingsPage* makePage(PrefsPages::Place place, PrefsHost& host) = 0;
    };
    // standby: the night standby the resume timer and the standby request go to; pages: the
    // program's page opener. All three must outlive the host.
    StandardPrefsHost(Program& program, Standby& standby, PageOpener& pages);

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
    SettingsPage* makePage(PrefsPages::Place place) override { return m_program.makePage(place, *this); }
    bool openPage(const QUrl& url) override;
    void chooseFile(QWidget* parent, const QString& filter, bool executablesOnly,
        std::function<void(const QString& path)> chosen) override;
    void chooseFolder(QWidget* parent, std::function<void(const QString& path)> chosen) override;

private:
    Program& m_program;
    Standby& m_standby;
    PageOpener& m_pages;
    bool m_previewPlaying = false;
};
