#include "core/settings_record.h"

#include "core/app_state.h"
#include "core/cp1252.h"
#include "core/ole_date.h"

#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace SettingsRecordFile {

namespace {

    // Offsets of the record.
    constexpr qsizetype kReserved0 = 0;
    constexpr qsizetype kReserved6 = 6;
    constexpr qsizetype kDailyWakeTime = 506;
    constexpr qsizetype kReserved514 = 514;
    constexpr qsizetype kReserved564 = 564;
    constexpr qsizetype kAlarmOn = 664;
    constexpr qsizetype kAutoSnoozeOn = 666;
    constexpr qsizetype kAutoSnoozeSeconds = 668;
    constexpr qsizetype kReserved670 = 670;
    constexpr qsizetype kWeeklyTimes = 672;
    constexpr qsizetype kWeekdayEnabled = 736;
    constexpr qsizetype kEmptyText752 = 752;
    constexpr qsizetype kReserved754 = 754;
    constexpr qsizetype kEmptyText758 = 758;
    constexpr qsizetype kAMakeVisible = 760;
    constexpr qsizetype kReserved762 = 762;
    constexpr qsizetype kPlaylistName = 782;
    constexpr qsizetype kPresetFile = 822;
    constexpr qsizetype kSoundKind = 2222;
    constexpr qsizetype kTimeoutDelay = 2782;
    constexpr qsizetype kTimeoutOn = 2796;
    constexpr qsizetype kFadeInOn = 2810;
    constexpr qsizetype kAutoUnmuteOn = 2824;
    constexpr qsizetype kVolume = 2838;
    constexpr qsizetype kSingleFile = 2866;
    constexpr qsizetype kPlaylistFolder = 4266;
    constexpr qsizetype kRadioAddress = 5666;
    constexpr qsizetype kSleepPlayButton = 7066;
    constexpr qsizetype kSleepMinutes = 7068;
    constexpr qsizetype kSleepReserved = 7070;
    constexpr qsizetype kSleepFadeOut = 7072;
    constexpr qsizetype kSleepStandby = 7074;
    constexpr qsizetype kExternalPlayOn = 7076;
    constexpr qsizetype kExternalProgram = 7078;
    constexpr qsizetype kForceEq = 7278;
    constexpr qsizetype kForceStr = 7280;
    constexpr qsizetype kLevelEq = 7282;
    constexpr qsizetype kLevelStr = 7284;
    constexpr qsizetype kWindowTop = 7286;
    constexpr qsizetype kWindowLeft = 7290;
    constexpr qsizetype kMissedAlarmAnswer = 7294;

    constexpr qsizetype kPlaylistNameText = 40;

    // A fixed text of n bytes. A text that Windows-1252 cannot hold is stored as UTF-8, cut
    // to whole characters when its bytes exceed the field, and padded with blanks.
    QByteArray storedFixedText(const QString& v, qsizetype n)
    {
        const QString text = fixedText(v, n);
        if (fitsCp1252(text))
            return toCp1252(text);
        QByteArray bytes = v.left(n).toUtf8();
        if (bytes.size() > n) {
            qsizetype cut = n;
            while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            bytes.truncate(cut);
            // What is left may fit Windows-1252 again; the reader must take it as such.
            const QString kept = QString::fromUtf8(bytes);
            if (fitsCp1252(kept))
                return toCp1252(fixedText(kept, n));
        }
        return bytes + QByteArray(n - bytes.size(), ' ');
    }

    class Writer {
    public:
        Writer()
            : m_bytes(kRecordSize, '\0')
        {
        }
        QByteArray bytes() const { return m_bytes; }

        void int16(qsizetype at, qint16 v) { qToLittleEndian(v, m_bytes.data() + at); }
        void int32(qsizetype at, qint32 v) { qToLittleEndian(v, m_bytes.data() + at); }
        void date(qsizetype at, double v)
        {
            quint64 bits;
            std::memcpy(&bits, &v, sizeof bits);
            qToLittleEndian(bits, m_bytes.data() + at);
        }
        void raw(qsizetype at, const QByteArray& v, qsizetype n)
        {
            std::memcpy(m_bytes.data() + at, v.constData(), static_cast<size_t>(qMin(n, v.size())));
        }
        void text(qsizetype at, const QString& v, qsizetype n)
        {
            if (!v.isNull())
                raw(at, storedFixedText(v, n), n);
        }

    private:
        QByteArray m_bytes;
    };

    class Reader {
    public:
        explicit Reader(const QByteArray& bytes)
            : m_bytes(bytes)
        {
        }
        bool has(qsizetype at, qsizetype n) const { return at + n <= m_bytes.size(); }

        void int16(qsizetype at, qint16& v) const
        {
            if (has(at, 2))
                v = qFromLittleEndian<qint16>(m_bytes.constData() + at);
        }
        void int32(qsizetype at, qint32& v) const
        {
            if (has(at, 4))
                v = qFromLittleEndian<qint32>(m_bytes.constData() + at);
        }
        void date(qsizetype at, double& v) const
        {
            if (!has(at, 8))
                return;
            const quint64 bits = qFromLittleEndian<quint64>(m_bytes.constData() + at);
            std::memcpy(&v, &bits, sizeof v);
        }
        void raw(qsizetype at, QByteArray& v, qsizetype n) const
        {
            if (has(at, n))
                v = m_bytes.mid(at, n);
        }
        void text(qsizetype at, QString& v, qsizetype n) const
        {
            if (has(at, n))
                v = fromStoredText(m_bytes.mid(at, n));
        }

    private:
        const QByteArray& m_bytes;
    };

}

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
    Writer w;
    for (int i = 0; i < 3; ++i)
        w.int16(kReserved0 + 2 * i, r.reserved0[static_cast<size_t>(i)]);
    w.raw(kReserved6, r.reserved6, 500);
    w.date(kDailyWakeTime, r.dailyWakeTime);
    w.raw(kReserved514, r.reserved514, 50);
    w.raw(kReserved564, r.reserved564, 100);
    w.int16(kAlarmOn, r.AlarmOn);
    w.int16(kAutoSnoozeOn, r.autoSnoozeOn);
    w.int16(kAutoSnoozeSeconds, r.autoSnoozeSeconds);
    w.int16(kReserved670, r.reserved670);
    for (size_t d = 0; d < 8; ++d) {
        w.date(kWeeklyTimes + 8 * static_cast<qsizetype>(d), r.weeklyTimes[d]);
        w.int16(kWeekdayEnabled + 2 * static_cast<qsizetype>(d), r.weekdayEnabled[d]);
    }
    w.int16(kEmptyText752, 0); // an empty text: its length only
    w.raw(kReserved754, r.reserved754, 4);
    w.int16(kEmptyText758, 0);
    w.int16(kAMakeVisible, r.AMakeVisible);
    w.raw(kReserved762, r.reserved762, 20);
    w.text(kPlaylistName, r.playlistName, kPlaylistNameText);
    for (size_t s = 0; s < kSlotCount; ++s) {
        const auto i = static_cast<qsizetype>(s);
        w.text(kPresetFile + kPathText * i, r.presetFile[s], kPathText);
        w.text(kSoundKind + kKindText * i, r.soundKind[s], kKindText);
        w.int16(kTimeoutDelay + 2 * i, r.timeoutDelay[s]);
        w.int16(kTimeoutOn + 2 * i, r.timeoutOn[s]);
        w.int16(kFadeInOn + 2 * i, r.fadeInOn[s]);
        w.int16(kAutoUnmuteOn + 2 * i, r.autoUnmuteOn[s]);
        w.int32(kVolume + 4 * i, r.volume[s]);
        w.text(kSingleFile + kPathText * i, r.singleFile[s], kPathText);
        w.text(kPlaylistFolder + kPathText * i, r.playlistFolder[s], kPathText);
        w.text(kRadioAddress + kPathText * i, r.radioAddress[s], kPathText);
    }
    w.int16(kSleepPlayButton, r.sleepPlayButtonStarts);
    w.int16(kSleepMinutes, r.sleepMinutes);
    w.int16(kSleepReserved, r.sleepReserved);
    w.int16(kSleepFadeOut, r.sleepFadeOutSeconds);
    w.int16(kSleepStandby, r.sleepStandbyAfter);
    w.int16(kExternalPlayOn, r.externalPlayOn);
    w.text(kExternalProgram, r.externalProgram, kPathText);
    w.int16(kForceEq, r.ForceEq);
    w.int16(kForceStr, r.ForceStr);
    w.int16(kLevelEq, r.LevelEq);
    w.int16(kLevelStr, r.LevelStr);
    w.int32(kWindowTop, r.windowTop);
    w.int32(kWindowLeft, r.windowLeft);
    w.int16(kMissedAlarmAnswer, r.missedAlarmAnswer);
    return w.bytes();
}

qsizetype decode(const QByteArray& bytes, SettingsRecord& r)
{
    const QByteArray record = bytes.left(kRecordSize);
    const Reader in(record);
    for (int i = 0; i < 3; ++i)
        in.int16(kReserved0 + 2 * i, r.reserved0[static_cast<size_t>(i)]);
    in.raw(kReserved6, r.reserved6, 500);
    in.date(kDailyWakeTime, r.dailyWakeTime);
    in.raw(kReserved514, r.reserved514, 50);
    in.raw(kReserved564, r.reserved564, 100);
    in.int16(kAlarmOn, r.AlarmOn);
    in.int16(kAutoSnoozeOn, r.autoSnoozeOn);
    in.int16(kAutoSnoozeSeconds, r.autoSnoozeSeconds);
    in.int16(kReserved670, r.reserved670);
    for (size_t d = 0; d < 8; ++d) {
        in.date(kWeeklyTimes + 8 * static_cast<qsizetype>(d), r.weeklyTimes[d]);
        in.int16(kWeekdayEnabled + 2 * static_cast<qsizetype>(d), r.weekdayEnabled[d]);
    }
    in.raw(kReserved754, r.reserved754, 4);
    in.int16(kAMakeVisible, r.AMakeVisible);
    in.raw(kReserved762, r.reserved762, 20);
    in.text(kPlaylistName, r.playlistName, kPlaylistNameText);
    for (size_t s = 0; s < kSlotCount; ++s) {
        const auto i = static_cast<qsizetype>(s);
        in.text(kPresetFile + kPathText * i, r.presetFile[s], kPathText);
        in.text(kSoundKind + kKindText * i, r.soundKind[s], kKindText);
        in.int16(kTimeoutDelay + 2 * i, r.timeoutDelay[s]);
        in.int16(kTimeoutOn + 2 * i, r.timeoutOn[s]);
        in.int16(kFadeInOn + 2 * i, r.fadeInOn[s]);
        in.int16(kAutoUnmuteOn + 2 * i, r.autoUnmuteOn[s]);
        in.int32(kVolume + 4 * i, r.volume[s]);
        in.text(kSingleFile + kPathText * i, r.singleFile[s], kPathText);
        in.text(kPlaylistFolder + kPathText * i, r.playlistFolder[s], kPathText);
        in.text(kRadioAddress + kPathText * i, r.radioAddress[s], kPathText);
    }
    in.int16(kSleepPlayButton, r.sleepPlayButtonStarts);
    in.int16(kSleepMinutes, r.sleepMinutes);
    in.int16(kSleepReserved, r.sleepReserved);
    in.int16(kSleepFadeOut, r.sleepFadeOutSeconds);
    in.int16(kSleepStandby, r.sleepStandbyAfter);
    in.int16(kExternalPlayOn, r.externalPlayOn);
    in.text(kExternalProgram, r.externalProgram, kPathText);
    in.int16(kForceEq, r.ForceEq);
    in.int16(kForceStr, r.ForceStr);
    in.int16(kLevelEq, r.LevelEq);
    in.int16(kLevelStr, r.LevelStr);
    in.int32(kWindowTop, r.windowTop);
    in.int32(kWindowLeft, r.windowLeft);
    in.int16(kMissedAlarmAnswer, r.missedAlarmAnswer);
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
    r.timeoutDelay[0] = 200;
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
