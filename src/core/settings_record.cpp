#include "core/settings_record.h"

#include "core/app_state.h"
#include "core/cp1252.h"
#include "core/ole_date.h"

#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <variant>

namespace SettingsRecordFile {

namespace {

    // Where a member lives. Numbers are little-endian Integers (16 bits), Longs (32 bits) and
    // Dates (8-byte doubles); texts are fixed texts, blank-padded; reserved areas are bytes carried
    // over as read. An array holds its elements one after the other.
    using Member = std::variant<std::monostate, // an empty text: its 2-byte length, always 0
        qint16 SettingsRecord::*, qint32 SettingsRecord::*, double SettingsRecord::*,
        QByteArray SettingsRecord::*, QString SettingsRecord::*, std::array<qint16, 3> SettingsRecord::*,
        std::array<double, 8> SettingsRecord::*, std::array<qint16, 8> SettingsRecord::*,
        std::array<qint16, kSlotCount> SettingsRecord::*, std::array<qint32, kSlotCount> SettingsRecord::*,
        std::array<QString, kSlotCount> SettingsRecord::*>;

    struct Field {
        qsizetype offset;
        Member member;
        qsizetype length = 0; // of a fixed text or a reserved area, in bytes
    };

    // Every field of the record, in the order of its offsets; encode() and decode() both go
    // through it. Slot arrays hold slots 0 to 6, weekday arrays weekdays 0 (unused) to 7.
    constexpr Field kFields[] = {
        { 0, &SettingsRecord::reserved0 },
        { 6, &SettingsRecord::reserved6, 500 },
        { 506, &SettingsRecord::dailyWakeTime },
        { 514, &SettingsRecord::reserved514, 50 },
        { 564, &SettingsRecord::reserved564, 100 },
        { 664, &SettingsRecord::AlarmOn },
        { 666, &SettingsRecord::autoSnoozeOn },
        { 668, &SettingsRecord::autoSnoozeSeconds },
        { 670, &SettingsRecord::reserved670 },
        { 672, &SettingsRecord::weeklyTimes },
        { 736, &SettingsRecord::weekdayEnabled },
        { 752, {} }, // reserved, an empty text
        { 754, &SettingsRecord::reserved754, 4 },
        { 758, {} }, // reserved, an empty text
        { 760, &SettingsRecord::AMakeVisible },
        { 762, &SettingsRecord::reserved762, 20 },
        { 782, &SettingsRecord::playlistName, 40 },
        { 822, &SettingsRecord::presetFile, kPathText },
        { 2222, &SettingsRecord::soundKind, kKindText },
        { 2782, &SettingsRecord::timeoutDelay },
        { 2796, &SettingsRecord::timeoutOn },
        { 2810, &SettingsRecord::fadeInOn },
        { 2824, &SettingsRecord::autoUnmuteOn },
        { 2838, &SettingsRecord::volume },
        { 2866, &SettingsRecord::singleFile, kPathText },
        { 4266, &SettingsRecord::playlistFolder, kPathText },
        { 5666, &SettingsRecord::radioAddress, kPathText },
        { 7066, &SettingsRecord::sleepPlayButtonStarts },
        { 7068, &SettingsRecord::sleepMinutes },
        { 7070, &SettingsRecord::sleepReserved },
        { 7072, &SettingsRecord::sleepFadeOutSeconds },
        { 7074, &SettingsRecord::sleepStandbyAfter },
        { 7076, &SettingsRecord::externalPlayOn },
        { 7078, &SettingsRecord::externalProgram, kPathText },
        { 7278, &SettingsRecord::ForceEq },
        { 7280, &SettingsRecord::ForceStr },
        { 7282, &SettingsRecord::LevelEq },
        { 7284, &SettingsRecord::LevelStr },
        { 7286, &SettingsRecord::windowTop },
        { 7290, &SettingsRecord::windowLeft },
        { 7294, &SettingsRecord::missedAlarmAnswer },
    };

    template <typename M> struct MemberType;
    template <typename T> struct MemberType<T SettingsRecord::*> {
        using type = T;
    };

    // A member's type as elements: one for a single value, N for an array.
    template <typename T> struct Elements {
        using Element = T;
        static constexpr qsizetype count = 1;
    };
    template <typename T, size_t N> struct Elements<std::array<T, N>> {
        using Element = T;
        static constexpr qsizetype count = N;
    };

    // Texts and reserved areas take their field's length; numbers their own size.
    template <typename T>
    constexpr bool kHasLength = std::is_same_v<T, QByteArray> || std::is_same_v<T, QString>;

    template <typename T> constexpr qsizetype elementSize(qsizetype length)
    {
        if constexpr (std::is_same_v<T, qint16>)
            return 2;
        else if constexpr (std::is_same_v<T, qint32>)
            return 4;
        else if constexpr (std::is_same_v<T, double>)
            return 8;
        else
            return length;
    }

    // The bytes a field takes, or -1 when its length does not suit its type.
    constexpr qsizetype fieldSize(const Field& field)
    {
        return std::visit(
            [&field]<typename M>(M) -> qsizetype {
                if constexpr (std::is_same_v<M, std::monostate>) {
                    return field.length == 0 ? 2 : -1;
                } else {
                    using E = Elements<typename MemberType<M>::type>;
                    if (kHasLength<typename E::Element> != (field.length > 0))
                        return -1;
                    return E::count * elementSize<typename E::Element>(field.length);
                }
            },
            field.member);
    }

    // Each field begins where the one before it ends, and the last ends with the used record.
    constexpr bool laidEndToEnd()
    {
        qsizetype at = 0;
        for (const Field& field : kFields) {
            const qsizetype size = fieldSize(field);
            if (field.offset != at || size <= 0)
                return false;
            at += size;
        }
        return at == kUsedSize;
    }
    static_assert(laidEndToEnd(), "the record's fields must follow each other to its used end");

    template <typename M> constexpr qsizetype offsetOf(M member)
    {
        for (const Field& field : kFields) {
            if (std::holds_alternative<M>(field.member) && std::get<M>(field.member) == member)
                return field.offset;
        }
        return -1;
    }
    constexpr qsizetype kPresetFile = offsetOf(&SettingsRecord::presetFile);
    constexpr qsizetype kSoundKind = offsetOf(&SettingsRecord::soundKind);

    // A fixed text of n bytes. A text that Windows-1252 cannot hold is stored as UTF-8, cut
    // to whole characters when its bytes exceed the field, and padded with blanks.
    QByteArray storedFixedText(const QString& v, qsizetype n)
    {
        const QString text = fixedText(v, n);
        // Windows-1252 takes one byte per character, so n characters fill the field exactly.
        if (fitsCp1252(text))
            return toCp1252(text);
        QByteArray bytes = v.left(n).toUtf8();
        if (bytes.size() > n) {
            qsizetype cut = n;
            // bytes[cut] is the first byte dropped. While it is a UTF-8 continuation byte
            // (10xxxxxx), the cut lies inside a character and moves back. With n = 40 and twenty
            // 3-byte characters (60 bytes), byte 40 is a continuation and byte 39 a lead byte, so
            // 13 characters stay and one blank pads the field.
            while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            bytes.truncate(cut);
            // What is left may fit Windows-1252 again; the reader must take it as such.
            const QString kept = QString::fromUtf8(bytes);
            // Happens when the cut removed the only characters outside Windows-1252. A hundred "é"
            // and one Japanese character take 203 bytes; cut to 200, only the "é" remain, and they
            // are written as 100 single bytes and 100 blanks.
            if (fitsCp1252(kept))
                return toCp1252(fixedText(kept, n));
        }
        return bytes + QByteArray(n - bytes.size(), ' ');
    }

    // Writing a value at its offset, into a record of zero bytes.
    void put(QByteArray& bytes, qsizetype at, qint16 v, qsizetype)
    {
        qToLittleEndian(v, bytes.data() + at);
    }
    void put(QByteArray& bytes, qsizetype at, qint32 v, qsizetype)
    {
        qToLittleEndian(v, bytes.data() + at);
    }
    void put(QByteArray& bytes, qsizetype at, double v, qsizetype)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        qToLittleEndian(bits, bytes.data() + at);
    }
    void put(QByteArray& bytes, qsizetype at, const QByteArray& v, qsizetype n)
    {
        std::memcpy(bytes.data() + at, v.constData(), static_cast<size_t>(qMin(n, v.size())));
    }
    // A text never assigned stays zero bytes.
    void put(QByteArray& bytes, qsizetype at, const QString& v, qsizetype n)
    {
        if (!v.isNull())
            put(bytes, at, storedFixedText(v, n), n);
    }
    template <typename T, size_t N>
    void put(QByteArray& bytes, qsizetype at, const std::array<T, N>& v, qsizetype n)
    {
        for (size_t i = 0; i < N; ++i)
            put(bytes, at + qsizetype(i) * elementSize<T>(n), v[i], n);
    }

    // Reading a value from its offset; a value that the bytes do not hold whole keeps its own.
    bool holds(const QByteArray& bytes, qsizetype at, qsizetype n)
    {
        return at + n <= bytes.size();
    }
    void get(const QByteArray& bytes, qsizetype at, qint16& v, qsizetype)
    {
        if (holds(bytes, at, 2))
            v = qFromLittleEndian<qint16>(bytes.constData() + at);
    }
    void get(const QByteArray& bytes, qsizetype at, qint32& v, qsizetype)
    {
        if (holds(bytes, at, 4))
            v = qFromLittleEndian<qint32>(bytes.constData() + at);
    }
    void get(const QByteArray& bytes, qsizetype at, double& v, qsizetype)
    {
        if (!holds(bytes, at, 8))
            return;
        const quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + at);
        std::memcpy(&v, &bits, sizeof v);
    }
    void get(const QByteArray& bytes, qsizetype at, QByteArray& v, qsizetype n)
    {
        if (holds(bytes, at, n))
            v = bytes.mid(at, n);
    }
    void get(const QByteArray& bytes, qsizetype at, QString& v, qsizetype n)
    {
        if (holds(bytes, at, n))
            v = fromStoredText(bytes.mid(at, n));
    }
    template <typename T, size_t N>
    void get(const QByteArray& bytes, qsizetype at, std::array<T, N>& v, qsizetype n)
    {
        for (size_t i = 0; i < N; ++i)
            get(bytes, at + qsizetype(i) * elementSize<T>(n), v[i], n);
    }

}

// Length is counted in QString's 16-bit units, not in bytes; storedFixedText deals with texts
// whose bytes need more room.
QString fixedText(const QString& text, qsizetype n)
{
    if (text.isNull())
        return text;
    if (text.size() >= n)
        return text.left(n);
    return text + QString(n - text.size(), QLatin1Char(' '));
}

QByteArray encode(const SettingsRecord& r)
{
    QByteArray bytes(kRecordSize, '\0');
    for (const Field& field : kFields) {
        std::visit(
            [&]<typename M>(M member) {
                if constexpr (std::is_same_v<M, std::monostate>)
                    put(bytes, field.offset, qint16(0), 0); // an empty text: its length only
                else
                    put(bytes, field.offset, r.*member, field.length);
            },
            field.member);
    }
    return bytes;
}

qsizetype decode(const QByteArray& bytes, SettingsRecord& r)
{
    const QByteArray record = bytes.left(kRecordSize);
    for (const Field& field : kFields) {
        std::visit(
            [&]<typename M>(M member) {
                if constexpr (!std::is_same_v<M, std::monostate>)
                    get(record, field.offset, r.*member, field.length);
            },
            field.member);
    }
    return record.size();
}

bool textsReadable(const QByteArray& bytes)
{
    // kindName: every sound kind's name is shorter than its field, so the field ends in a blank.
    const auto readable = [&bytes](qsizetype at, qsizetype n, bool kindName) {
        if (at + n > bytes.size())
            return true;
        const QByteArray field = bytes.mid(at, n);
        if (field.count('\0') == n)
            return true;
        const bool text = std::none_of(
            field.cbegin(), field.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        return text && (!kindName || field.endsWith(' '));
    };
    for (qsizetype s = 0; s < qsizetype(kSlotCount); ++s) {
        if (!readable(kPresetFile + kPathText * s, kPathText, false)
            || !readable(kSoundKind + kKindText * s, kKindText, true))
            return false;
    }
    return true;
}

// Assigns only the members below. Others, such as the fade-in flags, single files and radio
// addresses, keep what r already holds, so this is no full reset.
void applyDefaults(SettingsRecord& r, const QString& folder)
{
    const double sevenAM = OleDate::fromTime(QTime(7, 0));
    r.AlarmOn = 1;
    r.dailyWakeTime = sevenAM;
    for (size_t d = 1; d <= 7; ++d) {
        r.weeklyTimes[d] = sevenAM;
        r.weekdayEnabled[d] = 1;
    }
    for (size_t s = 0; s <= 5; ++s) {
        r.timeoutDelay[s] = 30;
        r.timeoutOn[s] = 0;
        r.soundKind[s] = QStringLiteral("Preset");
        r.volume[s] = 64980;
        r.autoUnmuteOn[s] = 1;
    }
    r.timeoutOn[0] = 0;
    // Must follow the loop, which has just given slot 0 the common delay of 30.
    r.timeoutDelay[0] = 200;
    // The folder is joined as given, without checking that the file exists. This longest name adds
    // 31 characters, so a folder path of up to 169 fits the 200-character field; encode cuts a
    // longer one.
    const QString groovy = folder + QStringLiteral("/SND-Energetic - Groovy TNT.mp3");
    const QString airport = folder + QStringLiteral("/SND-Smooth - Airport.mp3");
    const QString explosions = folder + QStringLiteral("/SND-Extreme - Explosions.mp3");
    r.presetFile[0] = groovy;
    r.presetFile[1] = groovy;
    r.presetFile[2] = airport;
    r.presetFile[3] = explosions;
    r.presetFile[4] = explosions;
    r.presetFile[5] = explosions;
    r.sleepPlayButtonStarts = 1;
    r.sleepMinutes = 30;
    r.sleepReserved = 30;
    r.sleepFadeOutSeconds = 15;
    r.sleepStandbyAfter = 0;
}

}
