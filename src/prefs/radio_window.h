#pragma once

#include "sound/radio_stations.h"

#include <QDialog>

#include <functional>

class PrefsHost;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

// "Radio Selector": the station list, a name and an address box, the test through slot 0 and
// OK, which stores the address into the slot the sound panel shows. Modeless; loaded on first
// use and only hidden afterwards, so the station list is read once per load.
class RadioWindow final : public QDialog {
    Q_OBJECT
public:
    // starterAlarme and stopperAlarme ring a slot and stop the ringing as the alarm engine does.
    RadioWindow(PrefsHost& host, std::function<void(int slot)> starterAlarme,
        std::function<void()> stopperAlarme, QWidget* parent = nullptr);
    // Rings and stops through the program's alarm engine.
    explicit RadioWindow(PrefsHost& host, QWidget* parent = nullptr);

    // Reads the station list (of the program folder when path is empty) into the list.
    void load(const QString& path = QString());

    void Stations_DblClick(int row);
    void bTest_Click();
    void bStop_Click();
    void bOK_Click();

    QListWidget* stations() const { return m_stations; }
    QLineEdit* radioName() const { return m_name; }
    QLineEdit* radioUrl() const { return m_url; }
    QPushButton* testButton() const { return m_test; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* okButton() const { return m_ok; }
    QLabel* notes() const { return m_notes; }
    // Says, while it is typed, that the address is too long to be kept.
    QLabel* addressNote() const { return m_addressNote; }
    QLabel* warningTitle() const { return m_warning; }

signals:
    // OK stored this (cleaned) address into the panel's slot.
    void chosen(const QString& address);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    PrefsHost& m_host;
    RadioSelector m_selector;
    QListWidget* m_stations;
    QLineEdit* m_name;
    QLineEdit* m_url;
    QPushButton* m_test;
    QPushButton* m_stop;
    QPushButton* m_ok;
    QLabel* m_notes;
    QLabel* m_addressNote;
    QLabel* m_warning;
    QTimer* m_blink;
};
