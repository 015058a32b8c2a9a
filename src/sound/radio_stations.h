#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The radio station list "data-rad.txt": one tagged line per station, "#W" the stream address,
// "#T" the name, "#C" a label shown after it (tags in any letter case).

struct RadioStation {
    QString name;
    QString label;
    QString address;
    // The list's text: "<name> (<label>)".
    QString listText() const;
};

struct StationList {
    QList<RadioStation> stations; // station n is stations[n - 1]
    // What the window tells the user about the file (missing, cut at the limit, refused lines).
    QStringList notes;
};

namespace RadioList {

constexpr int kMaxStations = 500;
// More than any station list needs; a longer file is read up to here.
constexpr qint64 kReadLimit = 1024 * 1024;
inline const QString kFileName = QStringLiteral("data-rad.txt");

inline const QString kMissing
    = QStringLiteral("The radio station list \"data-rad.txt\" is missing or empty.");
inline const QString kTooMany
    = QStringLiteral("The radio station list holds more than 500 stations: only the first 500 are shown.");
inline const QString kRefused
    = QStringLiteral("Stations whose address is not an http:// or https:// address were left out: %1.");

// The stations of the lines, in order: lines without an address are skipped, addresses that
// are not http(s) are refused (and counted in the notes), at most kMaxStations are kept.
StationList parse(const QStringList& lines);
StationList read(const QString& path);

}

// Every character below "!" (NUL, tab, line ends, ...) becomes a blank; the blanks around go.
QString BlankControlChars(const QString& text);

// Whether an address is one the built-in player may stream: http:// or https:// with a host.
bool isStreamAddress(const QString& address);

// The settings keep at most this many characters of a slot's radio address (as bytes of the
// settings file: one a character, or UTF-8 for an address Windows-1252 cannot hold).
constexpr int kMaxRadioAddress = 200;
// Whether the settings keep the address whole.
bool fitsStoredAddress(const QString& address);

// The logic of the radio selector window: the station table, the test through slot 0 and the
// choice for the sound panel's slot.
class RadioSelector {
public:
    // starterAlarme rings a slot as an alarm does; stopperAlarme stops whatever rings.
    RadioSelector(std::function<void(int slot)> starterAlarme, std::function<void()> stopperAlarme);

    // Reads the station list of the program folder.
    void load();
    void load(const QString& path);
    const StationList& list() const { return m_list; }
    // The stations as the list shows them, one item each.
    QStringList items() const;

    // Double-click of a list row (0-based): the station's name and address for the two boxes.
    bool choose(int row, QString* name, QString* address) const;

    inline static const QString kEmptyAddress
        = QStringLiteral("The radio URL cannot be set to nothing. Double-click on a list item.");
    inline static const QString kNotAStream
        = QStringLiteral("Only http:// and https:// radio addresses can be played.");
    inline static const QString kTooLong
        = QStringLiteral("This address is longer than the 200 characters Solvane can keep for a radio "
                         "station. Please use a shorter address for this station.");

    // What is wrong with a typed address, "" when nothing is.
    QString check(const QString& typedAddress) const;
    // The test: the cleaned address rings through slot 0. A message when it cannot.
    QString test(const QString& typedAddress);
    void stop();
    // OK for the panel's slot: the cleaned address stored with the radio kind. A message when
    // nothing was stored (the window then stays open); *stored receives the address.
    QString accept(const QString& typedAddress, int panelSlot, QString* stored = nullptr);

private:
    std::function<void(int)> m_starterAlarme;
    std::function<void()> m_stopperAlarme;
    StationList m_list;
};
