/*
 * Reads tagged lines into a table of http(s) stations and lets a user pick, try and store one
 * address. Loading runs read, then parse, and replaces the table that items and choose index by
 * the same row. A typed address takes another path: it is blanked, checked, and only then written
 * to the shared AppState record, in slot 0 for a test or in the panel's slot on acceptance.
 */
#include "sound/radio_stations.h"

#include "core/app_state.h"
#include "core/cp1252.h"
#include "core/list_files.h"
#include "core/program_folder.h"
#include "core/tagged_line.h"
#include "sound/sound_slots.h"

#include <QUrl>

QString RadioStation::listText() const
{
    return name + QStringLiteral(" (") + label + QLatin1Char(')');
}

QString BlankControlChars(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 33)
            c = QLatin1Char(' ');
    }
    return out.trimmed();
}

bool isStreamAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

bool fitsStoredAddress(const QString& address)
{
    // Counts what the settings file will hold: 120 Cyrillic letters do not fit Windows-1252, take
    // 240 bytes as UTF-8 and so exceed the limit.
    const qsizetype size = fitsCp1252(address) ? address.size() : address.toUtf8().size();
    return size <= kMaxRadioAddress;
}

namespace RadioList {

StationList parse(const QStringList& lines)
{
    StationList out;
    int refused = 0;
    for (const QString& line : lines) {
        const QString address = BlankControlChars(RecordField(QStringLiteral("W"), line));
        if (address.isEmpty())
            continue;
        if (!isStreamAddress(address)) {
            ++refused;
            continue;
        }
        // Tested after the address checks, so the note needs a 501st playable station; blank or
        // refused lines do not use up the limit.
        if (out.stations.size() >= kMaxStations) {
            out.notes.append(kTooMany);
            break;
        }
        out.stations.append(
            { RecordField(QStringLiteral("T"), line), RecordField(QStringLiteral("C"), line), address });
    }
    if (refused > 0)
        out.notes.append(kRefused.arg(refused));
    return out;
}

StationList read(const QString& path)
{
    const QStringList lines = ListFiles::readLinesLimited(path, kReadLimit);
    StationList out = parse(lines);
    if (lines.isEmpty())
        out.notes.prepend(kMissing);
    return out;
}

}

RadioSelector::RadioSelector(std::function<void(int)> starterAlarme, std::function<void()> stopperAlarme)
    : m_starterAlarme(std::move(starterAlarme))
    , m_stopperAlarme(std::move(stopperAlarme))
{
}

void RadioSelector::load()
{
    load(ProgramFolder::file(RadioList::kFileName));
}

void RadioSelector::load(const QString& path)
{
    m_list = RadioList::read(path);
}

QStringList RadioSelector::items() const
{
    QStringList out;
    out.reserve(m_list.stations.size());
    for (const RadioStation& s : m_list.stations)
        out.append(s.listText());
    return out;
}

bool RadioSelector::choose(int row, QString* name, QString* address) const
{
    // A row outside the table leaves both outputs untouched; otherwise both pointers must be
    // valid.
    if (row < 0 || row >= m_list.stations.size())
        return false;
    *name = m_list.stations.at(row).name;
    *address = m_list.stations.at(row).address;
    return true;
}

// Cleans the text itself, so raw and already cleaned input give the same answer. Length is judged
// before the scheme: an overlong ftp address is reported as too long.
QString RadioSelector::check(const QString& typedAddress) const
{
    const QString address = BlankControlChars(typedAddress);
    if (address.isEmpty())
        return kEmptyAddress;
    // A longer address would be cut at the save and fail at the next alarm.
    if (!fitsStoredAddress(address))
        return kTooLong;
    if (!isStreamAddress(address))
        return kNotAStream;
    return {};
}

QString RadioSelector::test(const QString& typedAddress)
{
    const QString address = BlankControlChars(typedAddress);
    if (const QString why = check(address); !why.isEmpty())
        return why;
    AppState& st = AppState::instance();
    // Slot 0 is overwritten before the callback, which is given only the slot number.
    st.record.radioAddress[0] = address;
    st.record.soundKind[0] = SoundKind::Radio;
    m_starterAlarme(0);
    return {};
}

void RadioSelector::stop()
{
    m_stopperAlarme();
}

QString RadioSelector::accept(const QString& typedAddress, int panelSlot, QString* stored)
{
    // Checked after cleaning: an address of blanks and tabs is no address.
    const QString address = BlankControlChars(typedAddress);
    if (const QString why = check(address); !why.isEmpty())
        return why;
    // Reached only once the address has passed, so a refusal leaves a test ringing.
    m_stopperAlarme();
    AppState& st = AppState::instance();
    // Panel slot 7 maps to 2, so both writes then land in slot 2.
    const int slot = slotIndex(panelSlot);
    st.record.radioAddress[slot] = address;
    st.record.soundKind[slot] = SoundKind::Radio;
    if (stored)
        *stored = address;
    return {};
}
