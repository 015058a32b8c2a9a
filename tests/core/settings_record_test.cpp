/*
 * Checks the fixed 7300-byte settings record against bytes laid out by hand, so that an offset
 * error in the codec cannot cancel itself out between reading and writing. One full sample is
 * decoded member by member, then encoded and compared byte for byte. Short, oversized and partly
 * assigned records follow, and the values a new user starts with. Decoding changes only members
 * that lie wholly inside the bytes, so the caller fills in defaults first.
 */
#include "core/app_state.h"
#include "core/ole_date.h"
#include "core/settings_record.h"
#include "record_bytes.h"

#include <gtest/gtest.h>

#include <QTime>

namespace {

// Letters R to V mark the reserved areas and array elements carry their index, so a read from the
// wrong place shows up as a wrong letter or number.
RecordBytes sampleRecord()
{
    // Starts as zero bytes, and the gaps at 752, 758 and 7296 stay zero; encode must leave them
    // zero too for the byte comparison to hold.
    RecordBytes h;
    h.int16(0, 11);
    h.int16(2, -12);
    h.int16(4, 13);
    h.fill(6, 500, 'R');
    // Times are fractions of a day: 7/24 + 15/1440 is about 0.3021.
    h.date(506, 7.0 / 24.0 + 15.0 / 1440.0); // 7:15
    h.fill(514, 50, 'S');
    h.fill(564, 100, 'T');
    h.int16(664, 1);
    h.int16(666, 1);
    h.int16(668, 45);
    h.int16(670, 7);
    // Eight times fill 672 to 735 and eight switches 736 to 751; index 0 has a place in both
    // arrays.
    for (int d = 0; d < 8; ++d) {
        h.date(672 + 8 * d, (6.0 + d) / 24.0); // weekday d at (6 + d):00
        h.int16(736 + 2 * d, static_cast<qint16>(d % 2));
    }
    h.fill(754, 4, 'U');
    h.int16(760, 1);
    h.fill(762, 20, 'V');
    h.text(782, "Morning mix", 40);
    // Each array lies in one piece, slot after slot, and not as one block per slot: slot 6 of the
    // preset files starts at 2022 and ends where the sound kinds begin, at 2222.
    for (int s = 0; s < 7; ++s) {
        const QByteArray n = QByteArray::number(s);
        h.text(822 + 200 * s, "/music/preset" + n + ".mp3", 200);
        h.text(2222 + 80 * s, "Kind " + n, 80);
        h.int16(2782 + 2 * s, static_cast<qint16>(100 + s));
        h.int16(2796 + 2 * s, static_cast<qint16>(s % 2));
        h.int16(2810 + 2 * s, static_cast<qint16>((s + 1) % 2));
        h.int16(2824 + 2 * s, 1);
        // 60000 does not fit a signed 16-bit number, so a read of the wrong width would show.
        h.int32(2838 + 4 * s, 60000 + s);
        h.text(2866 + 200 * s, "/music/single" + n + ".ogg", 200);
        h.text(4266 + 200 * s, "/music/folder" + n, 200);
        h.text(5666 + 200 * s, "http://radio.example/" + n, 200);
    }
    h.int16(7066, 1);
    h.int16(7068, 45);
    h.int16(7070, 30);
    h.int16(7072, 20);
    h.int16(7074, 1);
    h.int16(7076, 1);
    h.text(7078, "/usr/bin/player \xE9t\xE9", 200); // cp1252 "été"
    h.int16(7278, 1);
    h.int16(7280, 1);
    h.int16(7282, 2);
    h.int16(7284, 1);
    h.int32(7286, 1500);
    // A negative position must keep its sign.
    h.int32(7290, -3000);
    h.int16(7294, 2);
    return h;
}

// Gives the text as decode returns it, with its blanks; n must not be less than the length of the
// text.
QString padded(const QString& text, int n)
{
    return text + QString(n - text.size(), QLatin1Char(' '));
}

}

TEST(SettingsRecord, ReadsEveryMemberAtItsOffset)
{
    SettingsRecord r;
    // Returns the number of bytes used; the checks below mean nothing if this fails, so the test
    // stops here.
    ASSERT_EQ(SettingsRecordFile::decode(sampleRecord().bytes, r), 7300);
    EXPECT_EQ(r.reserved0[0], 11);
    EXPECT_EQ(r.reserved0[1], -12);
    EXPECT_EQ(r.reserved0[2], 13);
    EXPECT_EQ(r.reserved6, QByteArray(500, 'R'));
    // Compared as a clock time, so a tiny rounding error in the fraction does not matter.
    EXPECT_EQ(OleDate::time(r.dailyWakeTime), QTime(7, 15));
    EXPECT_EQ(r.reserved514, QByteArray(50, 'S'));
    EXPECT_EQ(r.reserved564, QByteArray(100, 'T'));
    EXPECT_EQ(r.AlarmOn, 1);
    EXPECT_EQ(r.autoSnoozeOn, 1);
    EXPECT_EQ(r.autoSnoozeSeconds, 45);
    EXPECT_EQ(r.reserved670, 7);
    for (size_t d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(OleDate::time(r.weeklyTimes[d]), QTime(static_cast<int>(6 + d), 0));
        EXPECT_EQ(r.weekdayEnabled[d], static_cast<qint16>(d % 2));
    }
    EXPECT_EQ(r.reserved754, QByteArray(4, 'U'));
    EXPECT_EQ(r.AMakeVisible, 1);
    EXPECT_EQ(r.reserved762, QByteArray(20, 'V'));
    EXPECT_EQ(r.playlistName, padded(QStringLiteral("Morning mix"), 40));
    for (size_t s = 0; s < kSlotCount; ++s) {
        SCOPED_TRACE(s);
        const QString n = QString::number(s);
        EXPECT_EQ(r.presetFile[s], padded(QStringLiteral("/music/preset") + n + QStringLiteral(".mp3"), 200));
        EXPECT_EQ(r.soundKind[s], padded(QStringLiteral("Kind ") + n, 80));
        EXPECT_EQ(r.timeoutDelay[s], static_cast<qint16>(100 + s));
        EXPECT_EQ(r.timeoutOn[s], static_cast<qint16>(s % 2));
        EXPECT_EQ(r.fadeInOn[s], static_cast<qint16>((s + 1) % 2));
        EXPECT_EQ(r.autoUnmuteOn[s], 1);
        EXPECT_EQ(r.volume[s], static_cast<qint32>(60000 + s));
        EXPECT_EQ(r.singleFile[s], padded(QStringLiteral("/music/single") + n + QStringLiteral(".ogg"), 200));
        EXPECT_EQ(r.playlistFolder[s], padded(QStringLiteral("/music/folder") + n, 200));
        EXPECT_EQ(r.radioAddress[s], padded(QStringLiteral("http://radio.example/") + n, 200));
    }
    EXPECT_EQ(r.sleepPlayButtonStarts, 1);
    EXPECT_EQ(r.sleepMinutes, 45);
    EXPECT_EQ(r.sleepReserved, 30);
    EXPECT_EQ(r.sleepFadeOutSeconds, 20);
    EXPECT_EQ(r.sleepStandbyAfter, 1);
    EXPECT_EQ(r.externalPlayOn, 1);
    // One byte per accented character in the record, so 200 bytes give 200 characters.
    EXPECT_EQ(r.externalProgram, padded(QString::fromUtf8("/usr/bin/player été"), 200));
    EXPECT_EQ(r.ForceEq, 1);
    EXPECT_EQ(r.ForceStr, 1);
    EXPECT_EQ(r.LevelEq, 2);
    EXPECT_EQ(r.LevelStr, 1);
    EXPECT_EQ(r.windowTop, 1500);
    EXPECT_EQ(r.windowLeft, -3000);
    EXPECT_EQ(r.missedAlarmAnswer, 2);
}

TEST(SettingsRecord, WritesBackTheSameBytes)
{
    const QByteArray original = sampleRecord().bytes;
    SettingsRecord r;
    SettingsRecordFile::decode(original, r);
    EXPECT_EQ(SettingsRecordFile::encode(r), original);

    // A record of 7296 bytes, as some writers leave it, reads the same.
    SettingsRecord shorter;
    // The last member ends at 7294 + 2 = 7296, so only filler is missing, and encoding brings back
    // the full 7300 bytes.
    EXPECT_EQ(SettingsRecordFile::decode(original.left(7296), shorter), 7296);
    EXPECT_EQ(SettingsRecordFile::encode(shorter), original);
}

TEST(SettingsRecord, NeverAssignedTextsAreZeroBytesAndLongTextsAreCut)
{
    SettingsRecord r;
    r.presetFile[1] = QString(250, QLatin1Char('p'));
    r.soundKind[1] = QStringLiteral("Preset");
    const QByteArray bytes = SettingsRecordFile::encode(r);
    ASSERT_EQ(bytes.size(), 7300);
    EXPECT_EQ(bytes.mid(822, 200), QByteArray(200, '\0')); // slot 0 never assigned
    EXPECT_EQ(bytes.mid(1022, 200), QByteArray(200, 'p')); // cut to 200
    // First byte of slot 2: the 250-character text of slot 1 did not run over into it.
    EXPECT_EQ(bytes.mid(1222, 1), QByteArray(1, '\0'));
    // Slot 1 of the sound kinds, at 2222 + 80; an assigned text is filled with blanks, not zero
    // bytes.
    EXPECT_EQ(bytes.mid(2302, 80), QByteArray("Preset") + QByteArray(74, ' '));
    EXPECT_EQ(bytes.mid(7296, 4), QByteArray(4, '\0'));

    SettingsRecord back;
    SettingsRecordFile::decode(bytes, back);
    // Zero bytes come back as 200 zero characters and not as an empty text, so isEmpty() does not
    // recognise an unassigned member after decoding.
    EXPECT_EQ(back.presetFile[0], QString(200, QChar(0)));
    EXPECT_EQ(back.presetFile[1], QString(200, QLatin1Char('p')));
}

TEST(SettingsRecord, AShortRecordKeepsTheMembersBeyondItsEnd)
{
    SettingsRecord r;
    // The defaults go in before decoding, because decode leaves members it cannot read as they
    // are.
    SettingsRecordFile::applyDefaults(r, QStringLiteral("/home/u/.local/share/solvane"));
    // 700 bytes: the daily time and the alarm switch are in, the weekly times only partly.
    RecordBytes h(700);
    h.date(506, 8.5 / 24.0);
    h.int16(664, 0);
    EXPECT_EQ(SettingsRecordFile::decode(h.bytes, r), 700);
    EXPECT_EQ(OleDate::time(r.dailyWakeTime), QTime(8, 30));
    EXPECT_EQ(r.AlarmOn, 0);
    // Element 3 takes bytes 696 to 703, so 700 bytes hold only half of it; the half is ignored and
    // the default 7:00 stays.
    EXPECT_EQ(OleDate::time(r.weeklyTimes[3]), QTime(7, 0));
    EXPECT_EQ(r.weekdayEnabled[3], 1);
    EXPECT_EQ(r.volume[1], 64980);
    EXPECT_EQ(r.soundKind[1], QStringLiteral("Preset"));

    // An oversized file: only the first record counts.
    QByteArray big = sampleRecord().bytes + QByteArray(100000, 'x');
    SettingsRecord fromBig;
    EXPECT_EQ(SettingsRecordFile::decode(big, fromBig), 7300);
    EXPECT_EQ(fromBig.missedAlarmAnswer, 2);
}

TEST(SettingsRecord, NewUserDefaults)
{
    SettingsRecord r;
    // Default texts are not padded; the blanks are added when the record is encoded.
    SettingsRecordFile::applyDefaults(r, QStringLiteral("/p"));
    EXPECT_EQ(r.AlarmOn, 1);
    EXPECT_EQ(OleDate::time(r.dailyWakeTime), QTime(7, 0));
    EXPECT_EQ(r.presetFile[0], QStringLiteral("/p/SND-Energetic - Groovy TNT.mp3"));
    EXPECT_EQ(r.presetFile[1], QStringLiteral("/p/SND-Energetic - Groovy TNT.mp3"));
    EXPECT_EQ(r.presetFile[2], QStringLiteral("/p/SND-Smooth - Airport.mp3"));
    for (size_t s : { 3, 4, 5 })
        EXPECT_EQ(r.presetFile[s], QStringLiteral("/p/SND-Extreme - Explosions.mp3"));
    // Slot 6 has no default sound. It is null, the never assigned state that encodes as zero
    // bytes.
    EXPECT_TRUE(r.presetFile[6].isNull());
    EXPECT_EQ(r.timeoutDelay[0], 200);
    EXPECT_EQ(r.timeoutDelay[5], 30);
    EXPECT_EQ(r.timeoutDelay[6], 0);
    EXPECT_EQ(r.volume[5], 64980);
    EXPECT_EQ(r.autoUnmuteOn[0], 1);
    EXPECT_EQ(r.sleepPlayButtonStarts, 1);
    EXPECT_EQ(r.sleepMinutes, 30);
    EXPECT_EQ(r.sleepReserved, 30);
    EXPECT_EQ(r.sleepFadeOutSeconds, 15);
    // Index 0 stays off, unlike weekday 7 at the other end of the array.
    EXPECT_EQ(r.weekdayEnabled[0], 0);
    EXPECT_EQ(r.weekdayEnabled[7], 1);
}
