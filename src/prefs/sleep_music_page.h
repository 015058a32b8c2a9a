#pragma once

#include "prefs/settings_page.h"

class QCheckBox;
class QLineEdit;

// The "Sleep To Music" tab: the play button's sleep-to-music mode. Its sound panel sits above
// the page.
class SleepMusicPage final : public SettingsPage {
    Q_OBJECT
public:
    explicit SleepMusicPage(QWidget* parent = nullptr);

    void Load(AppState& state) override;

    QCheckBox* aPlaySleeps() const { return m_playSleeps; }
    QLineEdit* aSleepTout() const { return m_sleepTout; }
    QLineEdit* aFadeOver() const { return m_fadeOver; }
    QCheckBox* aStandByAfter() const { return m_standBy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Save(AppState& state) override;

    QCheckBox* m_playSleeps;
    QLineEdit* m_sleepTout;
    QLineEdit* m_fadeOver;
    QCheckBox* m_standBy;
};
