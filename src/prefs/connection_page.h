#pragma once

#include "prefs/settings_page.h"

#include <array>
#include <functional>

class PrefsHost;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The Internet connection options at the top of the "Preferences" tab: how the computer goes
// online before the newspapers load. The kind and the dialer program change at once; the
// connection time at the commit.
class ConnectionPage final : public SettingsPage {
    Q_OBJECT
public:
    struct Calls {
        // Opens the desktop's own network settings; false (with the reason) when there are none.
        std::function<bool(QString* why)> openSettings;
        // Makes the chosen program the browser; false when it was not taken.
        std::function<bool(const QString& path)> changeBrowser;
    };
    ConnectionPage(PrefsHost& host, Calls calls, QWidget* parent = nullptr);

    void Load(AppState& state) override;

    QRadioButton* aConnection(int index) const { return m_kinds[index]; }
    QPushButton* aISP() const { return m_isp; }
    QPushButton* aChangeEXE() const { return m_changeExe; }
    QLabel* aProgramText() const { return m_programText; }
    QLabel* aFAItext() const { return m_faiText; }
    QLineEdit* aDelaisConn() const { return m_delay; }
    QLabel* aNavLab() const { return m_navLab; }
    QPushButton* aCbrowser() const { return m_cbrowser; }

    static inline const QString kNoneSelected = QStringLiteral("None Selected Yet");
    static inline const QString kNoBrowser = QStringLiteral("no browser selected");

private:
    void Save(AppState& state) override;
    void Connection_Click(int index);
    void ChangeEXE_Click();
    void AfficherFAI();
    void DelaisConn_LostFocus();
    void showBrowser();

    PrefsHost& m_host;
    Calls m_calls;
    std::array<QRadioButton*, 3> m_kinds;
    QButtonGroup* m_group;
    QPushButton* m_isp;
    QPushButton* m_changeExe;
    QLabel* m_programText;
    QLabel* m_faiText;
    QLineEdit* m_delay;
    QLabel* m_navLab;
    QPushButton* m_cbrowser;
};
