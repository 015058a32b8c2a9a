#pragma once

#include <QDialog>
#include <QPointer>

#include <array>

class GeneralPage;
class PrefsHost;
class QStackedWidget;
class QTabBar;
class QTimer;
class QPushButton;
class QVBoxLayout;
class SettingsPage;
class SleepMusicPage;
class SoundPanel;
class WakeUpPage;

// The preferences dialog "Solvane Setup": six tabs over one page area, the shared sound panel
// on the tabs that own a sound slot, and the OK button. Modeless. Esc only hides it; OK and the
// close box commit every setting and unload it.
// The dialog is a window of its own, not a child of the main window: a chooser or a question that
// waits on the dialog then holds up the dialog alone, and Stop, Snooze and Play stay in reach.
class PrefsDialog final : public QDialog {
    Q_OBJECT
public:
    enum Tab {
        WakeUpTab,
        NewspapersTab,
        RemindersTab,
        PreferencesTab,
        SleepMusicTab,
        PlaylistsTab,
        TabCount
    };

    // mainWindow: where the dialog's notices are shown; it is not the dialog's parent.
    explicit PrefsDialog(PrefsHost& host, QWidget* mainWindow = nullptr);
    ~PrefsDialog() override;

    // Fills every control from the state and shows the tab PreferencesTab names.
    void RefreshSetup();
    // Shows tab i as a click on its caption does.
    void Onglet_Click(int i);
    int CurOng() const { return m_curOng; }
    // Takes over what the pages keep until the commit, saves and shows the next wake-up time.
    void RecChanges();
    // The commit of OK, the close box and the quit; afterwards the dialog is hidden and unloaded.
    void WrapASetup();
    bool unloadedAlready() const { return m_unloaded; }

    WakeUpPage* wakeUpPage() const { return m_wakeUp; }
    GeneralPage* generalPage() const { return m_general; }
    SleepMusicPage* sleepMusicPage() const { return m_sleep; }
    SettingsPage* page(int tab) const { return m_pages[tab]; }
    SoundPanel* soundPanel() const { return m_panel; }
    QTabBar* tabBar() const { return m_tabs; }
    QPushButton* okButton() const { return m_ok; }

signals:
    // The commit ran: the owner drops the dialog.
    void unloaded();

public slots:
    // Esc hides the dialog (the close box commits it).
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void DisplayOnglets();
    void finishCommit();
    void ShowFull_Click();
    void updateClock();
    QWidget* noticeParent() const { return m_mainWindow; }

    PrefsHost& m_host;
    QPointer<QWidget> m_mainWindow;
    int m_curOng = 0;
    bool m_unloaded = false;
    bool m_askingActivate = false; // the commit waits for the "Activate Alarm?" answer
    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    SoundPanel* m_panel;
    std::array<SettingsPage*, TabCount> m_pages {};
    std::array<QVBoxLayout*, TabCount> m_holders {};
    WakeUpPage* m_wakeUp;
    GeneralPage* m_general;
    SleepMusicPage* m_sleep;
    QPushButton* m_ok;
    QTimer* m_clock;
};
