/*
 * Edits the sound settings of one slot at a time. FillLists builds the rows, and loadSlot then
 * shows the slot's record with the controls' signals held back, so that showing it does not count
 * as editing; the rows must be there first, because loadSlot looks up the one to select. From then
 * on the handlers write straight into AppState's record at m_slot. m_rows and the list widget run
 * in step, so a row number is valid for both. DisplayVisFile reads the current row and therefore
 * comes after any change of it.
 */
#include "prefs/sound_panel.h"

#include "core/app_state.h"
#include "core/number_text.h"
#include "core/program_folder.h"
#include "prefs/prefs_fields.h"
#include "prefs/prefs_host.h"
#include "prefs/radio_window.h"
#include "sound/preset_rows.h"
#include "sound/radio_stations.h"
#include "sound/sound_slots.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// Labels and patterns alternate, each closed by a null character: "Music files (*.mp3)", then
// "*.mp3", then the next label. ASelectFile_Click passes the whole through
// PrefsFields::chooserFilter before the host gets it, so a new type needs both of its parts, each
// with its null.
const QString kMusicFilter = QStringLiteral("Music files (*.mp3)") + QChar(u'\0') + QStringLiteral("*.mp3")
    + QChar(u'\0') + QStringLiteral("Ogg Vorbis files (*.ogg)") + QChar(u'\0') + QStringLiteral("*.ogg")
    + QChar(u'\0') + QStringLiteral("Opus files (*.opus)") + QChar(u'\0') + QStringLiteral("*.opus")
    + QChar(u'\0') + QStringLiteral("FLAC files (*.flac)") + QChar(u'\0') + QStringLiteral("*.flac")
    + QChar(u'\0') + QStringLiteral("WAV files (*.wav)") + QChar(u'\0') + QStringLiteral("*.wav")
    + QChar(u'\0') + QStringLiteral("Windows Media (WMA) files (*.wma)") + QChar(u'\0')
    + QStringLiteral("*.wma") + QChar(u'\0') + QStringLiteral("Midi files (*.mid)") + QChar(u'\0')
    + QStringLiteral("*.mid") + QChar(u'\0');

const QString kNoPreviewWhileRinging = QStringLiteral("No preview while an alarm rings or is snoozed.");

}

SoundPanel::SoundPanel(PrefsHost& host, QWidget* parent)
    : QWidget(parent)
    , m_host(host)
    , m_title(new QLabel(this))
    , m_presets(new QListWidget(this))
    , m_select(new QPushButton(QStringLiteral("Select File"), this))
    , m_selLab(new QLabel(QStringLiteral("Currently selected:"), this))
    , m_fileVis(new QLabel(QStringLiteral("None selected yet..."), this))
    , m_previewNote(new QLabel(kNoPreviewWhileRinging, this))
    , m_slider(new QSlider(Qt::Vertical, this))
    , m_fadeIn(new QCheckBox(QStringLiteral("Fade-in"), this))
    , m_timeOut(new QCheckBox(QStringLiteral("Timeout after:"), this))
    , m_timeOutDelay(new QLineEdit(this))
    , m_autoUnmute(new QCheckBox(QStringLiteral("Auto-unmute"), this))
{
    setObjectName(QStringLiteral("SNDControl"));
    setFixedSize(600, 181);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_presets->setAccessibleName(QStringLiteral("Sound"));
    m_select->setAccessibleName(m_select->text());
    m_fileVis->setWordWrap(true);
    m_fileVis->setAccessibleName(QStringLiteral("Currently selected:"));
    m_previewNote->setObjectName(QStringLiteral("PreviewNote"));
    m_previewNote->setAccessibleName(kNoPreviewWhileRinging);
    m_previewNote->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_previewNote->hide();
    // The slider counts positions, not volumes: sliderPosition converts on loading and
    // sliderVolume on the way back. A page step moves it by a tenth of the span.
    m_slider->setRange(0, PrefsFields::kSliderSpan);
    m_slider->setPageStep(PrefsFields::kSliderSpan / 10);
    m_slider->setAccessibleName(QStringLiteral("Volume"));
    // Four characters allow 9999 at most, well inside the 32767 that a signed 16-bit number can
    // hold.
    m_timeOutDelay->setMaxLength(4);
    m_timeOutDelay->setFixedWidth(40);
    m_timeOutDelay->setAccessibleName(m_timeOut->text());
    for (QCheckBox* b : { m_fadeIn, m_timeOut, m_autoUnmute })
        b->setAccessibleName(b->text());

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    auto* og = new QGridLayout(options);
    og->setContentsMargins(6, 4, 6, 4);
    og->addWidget(m_fadeIn, 0, 0, 1, 3);
    og->addWidget(m_timeOut, 1, 0);
    og->addWidget(m_timeOutDelay, 1, 1);
    og->addWidget(new QLabel(QStringLiteral("second(s)."), options), 1, 2);
    og->addWidget(m_autoUnmute, 2, 0, 1, 3);

    auto* volume = new QVBoxLayout;
    volume->addWidget(new QLabel(QStringLiteral("Volume"), this), 0, Qt::AlignHCenter);
    volume->addWidget(m_slider, 1, Qt::AlignHCenter);

    m_presets->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_presets->setTextElideMode(Qt::ElideRight);
    auto* left = new QVBoxLayout;
    left->addWidget(m_presets, 1);
    left->addWidget(m_previewNote);
    auto* right = new QVBoxLayout;
    right->addWidget(m_select);
    right->addWidget(m_selLab);
    right->addWidget(m_fileVis);
    right->addStretch(1);
    right->addWidget(options);

    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(4, 2, 4, 2);
    panel->setSpacing(2);
    panel->addWidget(m_title);
    auto* row = new QHBoxLayout;
    panel->addLayout(row, 1);
    row->addLayout(left, 3);
    row->addLayout(right, 2);
    row->addLayout(volume);

    // Each call puts its second widget right behind its first, so the calls have to follow the
    // order wanted. The slider comes last although it is created before the check boxes.
    setTabOrder(m_presets, m_select);
    setTabOrder(m_select, m_fadeIn);
    setTabOrder(m_fadeIn, m_timeOut);
    setTabOrder(m_timeOut, m_timeOutDelay);
    setTabOrder(m_timeOutDelay, m_autoUnmute);
    setTabOrder(m_autoUnmute, m_slider);

    // Fires for the mouse, the arrow keys and setCurrentRow alike, so reaching a preset in any of
    // these ways also asks for its preview.
    connect(m_presets, &QListWidget::currentRowChanged, this, &SoundPanel::Presets_Click);
    // A screen reader selects a row without making it the current one: the selection makes it
    // current, which chooses it as a click does.
    connect(m_presets, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = m_presets->selectedItems();
        // The comparison ends the round trip: once the row is current, a further selection signal
        // changes nothing.
        if (!chosen.isEmpty() && m_presets->row(chosen.first()) != m_presets->currentRow())
            m_presets->setCurrentRow(m_presets->row(chosen.first()));
    });
    // A click on the row already selected plays it again; it changes no row.
    m_presets->viewport()->installEventFilter(this);
    // With row 2 current, a click on row 5 notes 2 at the press; the row change runs
    // Presets_Click, and this handler sees 5 against 2 and does nothing more. A second click notes
    // 5 at the press, no row changes, and the call here plays the preset again.
    connect(m_presets, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_presets->row(item);
        if (row == m_rowAtPress)
            Presets_Click(row);
    });
    connect(m_select, &QPushButton::clicked, this, &SoundPanel::ASelectFile_Click);
    connect(m_slider, &QSlider::sliderReleased, this, &SoundPanel::SetVolumeWithSlider);
    // During a drag the slider is down, so the changes on the way are skipped and sliderReleased
    // applies the final position once. Keys and the wheel do not hold it down and are applied at
    // once.
    connect(m_slider, &QSlider::valueChanged, this, [this] {
        if (!m_slider->isSliderDown())
            SetVolumeWithSlider();
    });
    // A reference to the accessor function, not to the state: each handler calls it when it runs.
    // m_slot is read just as late, so one connection serves whichever slot is loaded.
    auto& state = AppState::instance;
    connect(m_fadeIn, &QCheckBox::toggled, this,
        [this, &state](bool on) { state().record.fadeInOn[m_slot] = on ? 1 : 0; });
    connect(m_timeOut, &QCheckBox::toggled, this,
        [this, &state](bool on) { state().record.timeoutOn[m_slot] = on ? 1 : 0; });
    connect(m_autoUnmute, &QCheckBox::toggled, this,
        [this, &state](bool on) { state().record.autoUnmuteOn[m_slot] = on ? 1 : 0; });
    // Stored with each change of the text, so nothing is left to do when the focus leaves the box.
    connect(m_timeOutDelay, &QLineEdit::textChanged, this,
        [this, &state](const QString& t) { state().record.timeoutDelay[m_slot] = PrefsFields::toInt16(t); });
}

bool SoundPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the press before the list does, while the old row is still current. It
    // watches the viewport because that is where a list receives its mouse events, and it returns
    // false so that the press still selects the row.
    if (watched == m_presets->viewport() && event->type() == QEvent::MouseButtonPress)
        m_rowAtPress = m_presets->currentRow();
    return false;
}

void SoundPanel::FillLists(const AppState& state)
{
    // The rows take their paths from the slot named in PanelSlot, so that must be set before the
    // lists are filled.
    const int s = slotIndex(state.PanelSlot);
    m_rows.clear();
    // Only the kinds the sound side can play now; the others join once their source is there.
    m_rows.push_back(
        { SoundKind::SingleFile, SoundKind::SingleFile, trimmedSetting(state.record.singleFile[s]) });
    if (m_host.playsFolderPlaylists())
        m_rows.push_back({ SoundKind::FolderPlaylist, SoundKind::FolderPlaylist,
            trimmedSetting(state.record.playlistFolder[s]) });
    if (m_host.playsCDs()) {
        m_rows.push_back({ SoundKind::MusicCD, SoundKind::MusicCD, QString() });
        m_rows.push_back({ SoundKind::RandomCD, SoundKind::RandomCD, QString() });
    }
    m_rows.push_back({ SoundKind::Radio, SoundKind::Radio, trimmedSetting(state.record.radioAddress[s]) });
    const QDir folder(ProgramFolder::path());
    // The pattern asks for a dot after the prefix: "SND-Bell.wav" is listed, "SND-Bell" is not.
    // When nothing matches, the list simply ends with the radio row.
    const QStringList presets
        = folder.entryList({ QStringLiteral("SND-*.*") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : presets)
        m_rows.push_back({ PrefsFields::TrimPreset(name), SoundKind::Preset, folder.filePath(name) });

    // Blocked so that refilling cannot reach Presets_Click, which would store a kind and could
    // start a preview. Clearing also drops the current row; loadSlot selects one again.
    const QSignalBlocker block(m_presets);
    m_presets->clear();
    for (const Row& r : m_rows)
        m_presets->addItem(r.text);
}

int SoundPanel::rowOfKind(const QString& kind, const QString& file) const
{
    if (kind == SoundKind::Preset) {
        // The very file first, else a row of the same shown name: dots in the names and in
        // the program folder's path ("~/.local/share/...") must not lose the row.
        QList<PresetRow> presets;
        // Leads from a place among the presets back to a row of the list. With single file, radio
        // and two presets as rows 0 to 3, it holds 2 and 3, so a find at place 1 returns row 3.
        std::vector<int> at;
        for (int i = 0; i < int(m_rows.size()); ++i) {
            if (m_rows[i].kind == SoundKind::Preset) {
                presets.append({ m_rows[i].text, m_rows[i].file });
                at.push_back(i);
            }
        }
        const int found = presetRowFor(file, presets);
        return found >= 0 ? at[found] : -1;
    }
    // The other kinds have one row each, so the file is not looked at and callers may pass an
    // empty one.
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[i].kind == kind)
            return i;
    return -1;
}

void SoundPanel::selectRowQuietly(int row)
{
    // With the list's signals blocked, neither the row handler nor the selection handler runs, so
    // a row can be shown as chosen without storing its kind or playing it.
    const QSignalBlocker block(m_presets);
    m_presets->setCurrentRow(row);
    if (row < 0)
        m_presets->clearSelection();
}

void SoundPanel::loadSlot(AppState& state, int slot, const QString& title)
{
    // The handlers write to m_slot, so it changes before any control is filled. Everything below
    // reads the new slot.
    m_slot = slotIndex(slot);
    SettingsRecord& rec = state.record;
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    m_previewNote->hide();
    {
        // Without the block, setting the position would store the volume again and pass it to the
        // host merely because a slot was opened.
        const QSignalBlocker b(m_slider);
        m_slider->setValue(PrefsFields::sliderPosition(rec.volume[m_slot]));
    }
    const QString kind = trimmedSetting(rec.soundKind[m_slot]);
    // A kind without a row, such as a CD while the host plays none, gives -1: the list then shows
    // no selection, and the record keeps its kind.
    selectRowQuietly(rowOfKind(kind, trimmedSetting(rec.presetFile[m_slot])));
    // Brought to 0 or 1 in the record itself: a stored -1 or 5 counts as off. The other two flags
    // are left as stored, and any value but 0 ticks their box.
    if (rec.timeoutOn[m_slot] < 0 || rec.timeoutOn[m_slot] > 1)
        rec.timeoutOn[m_slot] = 0;
    {
        const QSignalBlocker b1(m_fadeIn), b2(m_timeOut), b3(m_timeOutDelay), b4(m_autoUnmute);
        m_fadeIn->setChecked(rec.fadeInOn[m_slot] != 0);
        m_timeOut->setChecked(rec.timeoutOn[m_slot] != 0);
        m_timeOutDelay->setText(QString::number(rec.timeoutDelay[m_slot]));
        m_autoUnmute->setChecked(rec.autoUnmuteOn[m_slot] != 0);
    }
    // Both calls follow the selection above, because DisplayVisFile goes by the current row.
    showSelectButton(kind);
    DisplayVisFile();
}

void SoundPanel::showSelectButton(const QString& kind)
{
    // Other kinds keep the caption of the one before, which does not show, since the button is
    // hidden for them below.
    if (kind == SoundKind::SingleFile)
        m_select->setText(QStringLiteral("Select File"));
    else if (kind == SoundKind::FolderPlaylist)
        m_select->setText(QStringLiteral("Select Folder"));
    else if (kind == SoundKind::Radio)
        m_select->setText(QStringLiteral("Select Radio"));
    m_select->setAccessibleName(m_select->text());
    // What is selected shows with the button that selects it: a preset, a CD or a playlist
    // file has nothing to select, and "Click button to select one" would name no button.
    const bool chooser
        = kind == SoundKind::SingleFile || kind == SoundKind::FolderPlaylist || kind == SoundKind::Radio;
    m_select->setVisible(chooser);
    m_selLab->setVisible(chooser);
    m_fileVis->setVisible(chooser);
}

void SoundPanel::Presets_Click(int row)
{
    // The list reports -1 when no row is current; the record then keeps its sound.
    if (row < 0 || row >= int(m_rows.size()))
        return;
    AppState& state = AppState::instance();
    SettingsRecord& rec = state.record;
    const Row& r = m_rows[row];
    rec.soundKind[m_slot] = r.kind;
    showSelectButton(r.kind);
    if (r.kind == SoundKind::Preset) {
        // The full path is stored, which is what rowOfKind looks for first when the slot is loaded
        // again.
        rec.presetFile[m_slot] = r.file;
        m_selLab->hide();
        m_fileVis->hide();
        previewPreset(r.file, rec.volume[m_slot]);
    }
    DisplayVisFile();
}

// A preview takes over the player and marks the sound as stopped, so that its end does not
// replay it. Over a ringing or snoozed alarm that would silence the alarm for good, past its
// question: the preset is still chosen, and only its preview is left out.
void SoundPanel::previewPreset(const QString& file, qint32 volume)
{
    // Zero means that no alarm rings or is snoozed. The note is set at each attempt, so the first
    // preset chosen after the alarm has ended hides it again, as loading a slot does.
    const bool alarmGoesOn = AppState::instance().AlarmState != 0;
    m_previewNote->setVisible(alarmGoesOn);
    if (!alarmGoesOn)
        m_host.playPreview(file, volume);
}

void SoundPanel::ASelectFile_Click()
{
    AppState::instance().ListeMP3.clear();
    int row = m_presets->currentRow();
    // No current row gives an empty kind, which the test further down treats like a preset or a
    // CD.
    const auto chosenRowKind
        = [this](int r) { return r >= 0 && r < int(m_rows.size()) ? m_rows[r].kind : QString(); };
    QString kind = chosenRowKind(row);
    if (kind == SoundKind::Radio) {
        openRadioWindow();
        return;
    }
    // Any row without something to select falls back to the single file, whose row FillLists puts
    // in every list. The slot's kind changes right here, before the chooser opens, so it stays a
    // single file even if no file is then picked.
    if (kind != SoundKind::SingleFile && kind != SoundKind::FolderPlaylist) {
        row = rowOfKind(SoundKind::SingleFile, QString());
        m_presets->setCurrentRow(row); // runs Presets_Click
        kind = SoundKind::SingleFile;
    }
    // Handed to the host as the function that receives the chosen path. It holds copies of the row
    // and kind, because these locals are gone if the answer comes after this method has returned.
    // An empty path leaves the record and the row as they are.
    auto store = [this, row, kind](const QString& path) {
        if (path.isEmpty())
            return;
        // Cleaned once, so that the row and the record hold the same text.
        const QString clean = BlankControlChars(path);
        SettingsRecord& rec = AppState::instance().record;
        m_rows[row].file = clean;
        if (kind == SoundKind::FolderPlaylist)
            rec.playlistFolder[m_slot] = clean;
        else
            rec.singleFile[m_slot] = clean;
        DisplayVisFile();
    };
    if (kind == SoundKind::FolderPlaylist)
        m_host.chooseFolder(window(), store);
    else {
        const PrefsFields::ChooserFilter f = PrefsFields::chooserFilter(kMusicFilter);
        m_host.chooseFile(window(), f.filter, f.executablesOnly, store);
    }
}

void SoundPanel::openRadioWindow()
{
    // Made at the first use and then kept, so later openings find the station list already read.
    // The preferences window is its parent and deletes it.
    if (!m_radio) {
        m_radio = new RadioWindow(m_host, window());
        connect(m_radio, &RadioWindow::chosen, this, &SoundPanel::radioChosen);
        m_radio->load();
    }
    m_radio->show();
    // A radio window that is already open may lie behind others, and show alone would not bring it
    // forward.
    m_radio->raise();
    m_radio->activateWindow();
}

void SoundPanel::radioChosen(const QString& address)
{
    // The slot now rings the radio, so its row is the one that shows the address.
    const int row = rowOfKind(SoundKind::Radio, QString());
    if (row < 0)
        return;
    m_rows[row].file = address.trimmed();
    // Selected quietly because the radio window has already stored the choice. Presets_Click does
    // not run, so the button and the caption it would have set are brought up to date by the two
    // calls below.
    if (m_presets->currentRow() != row)
        selectRowQuietly(row);
    showSelectButton(SoundKind::Radio);
    DisplayVisFile();
}

void SoundPanel::DisplayVisFile()
{
    const SettingsRecord& rec = AppState::instance().record;
    const int row = m_presets->currentRow();
    QString caption;
    if (row >= 0 && row < int(m_rows.size())) {
        const Row& r = m_rows[row];
        // This copy from the row remains for the CD kinds, where it is empty. Files, folders and
        // radios are read from the record instead, so the caption shows what the slot holds now.
        caption = PrefsFields::ShortenMiddle(r.file, 80);
        if (r.kind == SoundKind::Radio)
            caption = PrefsFields::ShortenMiddle(trimmedSetting(rec.radioAddress[m_slot]), 80);
        else if (r.kind == SoundKind::FolderPlaylist)
            caption = PrefsFields::ShortenMiddle(trimmedSetting(rec.playlistFolder[m_slot]), 80);
        else if (r.kind == SoundKind::SingleFile)
            caption = PrefsFields::ShortenMiddle(trimmedSetting(rec.singleFile[m_slot]), 80);
        else if (r.kind == SoundKind::Preset) {
            m_select->hide();
            caption.clear();
        }
    }
    // Reached with no current row or with a blank path.
    if (caption.trimmed().isEmpty())
        caption = QStringLiteral("Click button to select one");
    m_fileVis->setText(caption);
}

void SoundPanel::SetVolumeWithSlider()
{
    // The record and the host get the same converted number, so the volume that is set is also the
    // one the slot keeps.
    const qint32 volume = PrefsFields::sliderVolume(m_slider->value());
    AppState::instance().record.volume[m_slot] = volume;
    m_host.setVolume(volume);
}
