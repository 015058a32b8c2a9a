#pragma once

#include "prefs/prefs_host.h"
#include "prefs/settings_page.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

// A PrefsHost that records what the dialog asks of the program and answers questions and
// choosers as the test scripts them, at once.
class RecordingPrefsHost final : public PrefsHost {
public:
    void wakeUpDisplayChanged() override { ++redraws; }
    void showMainWindow() override { ++mainWindowShown; }
    void enableSchedulerTimer() override { ++timerEnabled; }
    void rearmResumeTimer() override { ++rearmed; }
    void postMessage(const QString& text, const QString&) override { posted << text; }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void askYesNo(
        QWidget*, const QString& text, const QString& title, std::function<void(bool)> answered) override
    {
        questions << text;
        titles << title;
        if (holdAnswers)
            held.push_back(std::move(answered));
        else
            answered(answerYes);
    }
    void playPreview(const QString& path, qint32 volume) override
    {
        previews << path;
        previewVolumes << volume;
        previewPlaying = true;
    }
    void stopPreview() override { previewPlaying = false; }
    void setVolume(qint32 volume) override { volumes << volume; }
    bool playsFolderPlaylists() override { return folderPlaylists; }
    bool playsCDs() override { return false; }
    void askTrialQuestion(bool arithmetic) override { trials << arithmetic; }
    void prepareStandBy() override { ++standbyRequests; }
    SettingsPage* makePage(PrefsPages::Place place) override
    {
        if (placePages)
            if (SettingsPage* page = placePages(place, *this))
                return page;
        return new HeadingPage(PrefsPages::heading(place));
    }
    bool openPage(const QUrl& url) override
    {
        pages << url;
        return pagesOpen;
    }
    void chooseFile(QWidget*, const QString& filter, bool executablesOnly,
        std::function<void(const QString&)> chosen) override
    {
        filters << filter;
        executableChoosers << executablesOnly;
        if (!fileAnswer.isEmpty())
            chosen(fileAnswer);
    }
    void chooseFolder(QWidget*, std::function<void(const QString&)> chosen) override
    {
        ++folderChoosers;
        if (!folderAnswer.isEmpty())
            chosen(folderAnswer);
    }

    bool answerYes = true;
    bool pagesOpen = true; // false: no browser or mail program can be started
    bool folderPlaylists = false; // the sound side plays a folder playlist
    // The pages the test puts into the dialog (nullptr: the place's heading).
    std::function<SettingsPage*(PrefsPages::Place, PrefsHost&)> placePages;
    // The questions wait for the test to answer them from `held`, as a box waits for the user.
    bool holdAnswers = false;
    std::vector<std::function<void(bool)>> held;
    QString fileAnswer; // empty: the user cancels
    QString folderAnswer; // empty: the user cancels

    int redraws = 0;
    int mainWindowShown = 0;
    int timerEnabled = 0;
    int rearmed = 0;
    QStringList posted;
    QStringList messages;
    QStringList questions;
    QStringList titles;
    QStringList previews;
    QList<qint32> previewVolumes;
    bool previewPlaying = false;
    QList<qint32> volumes;
    QList<bool> trials;
    QList<QUrl> pages;
    QStringList filters;
    QList<bool> executableChoosers;
    int folderChoosers = 0;
    int standbyRequests = 0;
};
