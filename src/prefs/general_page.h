#pragma once

#include "prefs/settings_page.h"

#include <QString>

class PrefsHost;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// The general options of the "Preferences" tab. The Internet connection options above them
// come from their own page, placed at the top.
class GeneralPage final : public SettingsPage {
    Q_OBJECT
public:
    GeneralPage(PrefsHost& host, SettingsPage* connectionPage, QWidget* parent = nullptr);

    void Load(AppState& state) override;
    // The fill is over: the start-at-login options act from now on.
    void setUserInit(bool on) { m_userInit = on; }

    QCheckBox* AMakeVisible() const { return m_makeVisible; }
    QCheckBox* aClickSound() const { return m_clickSound; }
    QCheckBox* ASxferme() const { return m_xferme; }
    QCheckBox* ASmp() const { return m_mp; }
    QLineEdit* ASmpPath() const { return m_mpPath; }
    QLineEdit* txSnoozeDelay() const { return m_snooze; }
    QCheckBox* ASYesNo() const { return m_yesNo; }
    QLineEdit* ASdelay() const { return m_delay; }
    QRadioButton* ASStartup(int i) const { return m_startup[i]; }
    SettingsPage* connectionPage() const { return m_connection; }
    QString txMP3Player() const { return m_mp3Player; }

    // The hidden player chooser (Alt+W of the dialog): a chosen program is taken over with a full commit.
    void BrowsePlayer_Click();

signals:
    // A choice that is saved at once was made (the user's player program).
    void recChangesRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save(AppState& state) override;
    void followStartupChoice(int startup);

    PrefsHost& m_host;
    SettingsPage* m_connection;
    bool m_userInit = false;
    QString m_mp3Player;
    QCheckBox* m_makeVisible;
    QCheckBox* m_clickSound;
    QCheckBox* m_xferme;
    QCheckBox* m_mp;
    QLineEdit* m_mpPath;
    QLineEdit* m_snooze;
    QCheckBox* m_yesNo;
    QLineEdit* m_delay;
    QRadioButton* m_startup[3];
};
