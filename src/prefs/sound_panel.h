#pragma once

#include "prefs/radio_window.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class PrefsHost;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
struct AppState;

// The sound panel shared by the tabs that own a sound slot: the kind or preset, the chosen file
// or folder, the volume knob and the ringing options. Every change is written at once into the
// slot the panel shows.
class SoundPanel final : public QWidget {
    Q_OBJECT
public:
    explicit SoundPanel(PrefsHost& host, QWidget* parent = nullptr);

    struct Row {
        QString text; // what the list shows
        QString kind; // the slot kind the row sets
        QString file; // its file, folder or address
    };

    // Builds the rows: the kinds the sound side can play, then the presets of the program folder.
    void FillLists(const AppState& state);
    // Shows the settings of a slot under a title (an empty title hides it). Out-of-range
    // time-out flags of the slot are reset to 0.
    void loadSlot(AppState& state, int slot, const QString& title);
    int slot() const { return m_slot; }

    // The user's choices, as the controls run them.
    void Presets_Click(int row);
    void ASelectFile_Click();
    void SetVolumeWithSlider();

    const std::vector<Row>& rows() const { return m_rows; }
    QListWidget* presets() const { return m_presets; }
    QPushButton* selectButton() const { return m_select; }
    QLabel* selectedLabel() const { return m_fileVis; }
    QSlider* volumeKnob() const { return m_slider; }
    QCheckBox* fadeIn() const { return m_fadeIn; }
    QCheckBox* timeOut() const { return m_timeOut; }
    QLineEdit* timeOutDelay() const { return m_timeOutDelay; }
    QCheckBox* autoUnmute() const { return m_autoUnmute; }
    // The radio selector, once the select button of the radio row has opened it.
    RadioWindow* radioWindow() const { return m_radio; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DisplayVisFile();
    void previewPreset(const QString& file, qint32 volume);
    void showSelectButton(const QString& kind);
    void selectRowQuietly(int row);
    int rowOfKind(const QString& kind, const QString& file) const;
    void openRadioWindow();
    void radioChosen(const QString& address);

    PrefsHost& m_host;
    std::vector<Row> m_rows;
    int m_slot = 1;
    int m_rowAtPress = -1;

    QLabel* m_title;
    QListWidget* m_presets;
    QPushButton* m_select;
    QLabel* m_selLab;
    QLabel* m_fileVis;
    QLabel* m_previewNote;
    QSlider* m_slider;
    QCheckBox* m_fadeIn;
    QCheckBox* m_timeOut;
    QLineEdit* m_timeOutDelay;
    QCheckBox* m_autoUnmute;
    QPointer<RadioWindow> m_radio;
};
