#pragma once

#include "prefs/settings_page.h"

#include <QStringList>

#include <array>

class PrefsHost;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The "Wake Up Alarm" tab: the daily time, the weekly schedule, the alarm switch and the
// wake-up enforcement.
class WakeUpPage final : public SettingsPage {
    Q_OBJECT
public:
    // host is kept by reference, so it must outlive the page.
    WakeUpPage(PrefsHost& host, QWidget* parent = nullptr);

    void Load(AppState& state) override;

    // The times the commit cannot take (an hour outside 1..12, minutes outside 0..59), one line
    // each: what the field holds and the stored time that stays. Empty when every time is good.
    QStringList timesNotTaken(const AppState& state) const;
    // The alarm switch as confirmed: turning it off counts once its question is answered Yes.
    bool alarmSwitchOn() const;
    void setAlarmSwitchOn(bool on);
    // A daily time field had the focus since the dialog was made.
    bool ChangesMade() const { return m_changesMade; }
    // The alarm rings on the chosen days of the week rather than every day.
    bool weeklyMode() const;

    void ToggleAlarm_Click();
    void setCurrentTime(const QString& text);

    // For the dialog's tests.
    QLineEdit* Heures() const { return m_heures; }
    QLineEdit* MinutesTx() const { return m_minutes; }
    QRadioButton* AMindic() const { return m_am; }
    QRadioButton* PMindic() const { return m_pm; }
    QCheckBox* ASAlarmePar() const { return m_alarmOn.box; }
    QPushButton* toggleLink() const { return m_toggle; }
    QLabel* ToggleLegend() const { return m_legend; }
    QStackedWidget* timeStack() const { return m_stack; }
    QLineEdit* Whour(int i) const { return m_days[i].hour; }
    QLineEdit* Wminute(int i) const { return m_days[i].minute; }
    QRadioButton* Wam(int i) const { return m_days[i].am; }
    QRadioButton* Wpm(int i) const { return m_days[i].pm; }
    QCheckBox* Woff(int i) const { return m_days[i].on.box; }
    QCheckBox* ForceEq() const { return m_forceEq; }
    QCheckBox* ForceStr() const { return m_forceStr; }
    QComboBox* LevelEq() const { return m_levelEq; }
    QComboBox* LevelStr() const { return m_levelStr; }
    QPushButton* TestEq() const { return m_testEq; }
    QPushButton* TestStr() const { return m_testStr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A check box whose turning off asks first. The box shows what the user did; `on` is the
    // value the commit takes: it goes off only on a Yes, and a No puts the box back.
    struct ConfirmedSwitch {
        QCheckBox* box = nullptr;
        bool on = true;
        int asked = 0; // counts the questions, so that an answer to an older one is dropped
    };
    void askBeforeOff(ConfirmedSwitch& s, const QString& question);
    static void setSwitch(ConfirmedSwitch& s, bool on);

    void Save(AppState& state) override;
    void ASRingMode_Click(int mode);
    void hourLeft(QLineEdit* field, QRadioButton* pm);
    void minuteLeft(QLineEdit* field);
    void setTimeText(QLineEdit* field, const QString& text);

    struct Day {
        QLineEdit* hour = nullptr;
        QLineEdit* minute = nullptr;
        QRadioButton* am = nullptr;
        QRadioButton* pm = nullptr;
        ConfirmedSwitch on;
        QString lastGoodHour = QStringLiteral("7");
    };

    PrefsHost& m_host;
    bool m_changesMade = false;
    QString m_lastGoodHour = QStringLiteral("7");
    QLabel* m_timeDate;
    QLineEdit* m_heures;
    QLineEdit* m_minutes;
    QRadioButton* m_am;
    QRadioButton* m_pm;
    ConfirmedSwitch m_alarmOn;
    QPushButton* m_toggle;
    QLabel* m_legend;
    QRadioButton* m_ringNightly; // the ring-mode options themselves are not shown
    QRadioButton* m_ringWeekly;
    QStackedWidget* m_stack;
    std::array<Day, 7> m_days;
    QCheckBox* m_forceEq;
    QComboBox* m_levelEq;
    QPushButton* m_testEq;
    QCheckBox* m_forceStr;
    QComboBox* m_levelStr;
    QPushButton* m_testStr;
};
