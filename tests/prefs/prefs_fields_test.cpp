/*
 * Checks the text rules behind the preference fields by calling the functions directly, so no
 * dialog, settings file or user is set up. Most tests walk a table of typed text and expected
 * result, and stream the input into the assertion so that a failure names its row. The tests share
 * no state and can run in any order.
 */
#include "prefs/prefs_fields.h"

#include <gtest/gtest.h>

using namespace PrefsFields;

TEST(PrefsFields, HourCheck)
{
    struct Case {
        const char* text;
        const char* shown;
        bool pm;
        bool invalid;
    };
    // Empty, unreadable, zero or negative text falls back to 7 without being flagged. 13, 15 and
    // 24 lose 12 and ask for PM, so 15 becomes 3 and 24 becomes 12. 30 and 99 are flagged invalid.
    const Case cases[] = {
        { "0", "7", false, false },
        { "", "7", false, false },
        { "ab", "7", false, false },
        { "-4", "7", false, false },
        { "7.5", "7", false, false },
        { "7x", "7", false, false },
        { "12", "12", false, false },
        { " 9", "9", false, false },
        { "13", "1", true, false },
        { "15", "3", true, false },
        { "24", "12", true, false },
        { "30", "11", false, true },
        { "99", "11", false, true },
    };
    for (const Case& c : cases) {
        // The second argument is the text handed back for an invalid hour. It is 11 here so that
        // it can't be mistaken for the fallback of 7.
        const HourCheck r = checkHour(QString::fromLatin1(c.text), QStringLiteral("11"));
        EXPECT_EQ(r.text, QString::fromLatin1(c.shown)) << c.text;
        EXPECT_EQ(r.selectPM, c.pm) << c.text;
        EXPECT_EQ(r.invalid, c.invalid) << c.text;
    }
}

TEST(PrefsFields, MinuteCheck)
{
    // A readable minute is padded to two digits, and unreadable or negative text becomes 00. 75
    // passes through unchanged, so a caller can't take the result to be below 60.
    const std::pair<const char*, const char*> cases[] = { { "7", "07" }, { "-3", "00" }, { "x", "00" },
        { "", "00" }, { "75", "75" }, { "05", "05" }, { "30", "30" }, { "0", "00" } };
    for (auto [text, shown] : cases)
        EXPECT_EQ(checkMinute(QString::fromLatin1(text)), QString::fromLatin1(shown)) << text;
}

TEST(PrefsFields, NumberFieldsOnLeaving)
{
    // A number out of range goes back to 1 rather than to the nearest limit, as 150 shows.
    // Trailing letters are dropped, but 7.5 is kept as typed.
    const std::pair<const char*, const char*> snooze[] = { { "0", "1" }, { "150", "1" }, { "12", "12" },
        { "7x", "7" }, { "abc", "1" }, { "7.5", "7.5" }, { "99", "99" } };
    for (auto [in, out] : snooze)
        EXPECT_EQ(normaliseSnoozeDelay(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // Zero is a valid value here, and unreadable text becomes 0 as well. Numbers outside 0 to 120
    // become 2, on either side: both -1 and 121 do.
    const std::pair<const char*, const char*> sleep[]
        = { { "0", "0" }, { "121", "2" }, { "x", "0" }, { "-1", "2" }, { "120", "120" }, { "30min", "30" } };
    for (auto [in, out] : sleep)
        EXPECT_EQ(normaliseSleepMinutes(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(PrefsFields, SixteenBitSettingsNeverFail)
{
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values beyond 16 bits
    // stop at the nearest limit instead of wrapping round, and exponents are read, so 1e9 gives
    // 32767.
    const std::pair<const char*, qint16> cases[] = { { "", 0 }, { "abc", 0 }, { "15", 15 }, { "2.5", 2 },
        { "3.5", 4 }, { "99999", 32767 }, { "-99999", -32768 }, { "1e9", 32767 } };
    for (auto [in, out] : cases)
        EXPECT_EQ(toInt16(QString::fromLatin1(in)), out) << in;
}

TEST(PrefsFields, PresetNamesAndShortening)
{
    // The SND- prefix and the extension are removed. A name whose only dot comes first stays
    // whole, since cutting there would leave nothing.
    EXPECT_EQ(TrimPreset(QStringLiteral("SND-Energetic - Groovy TNT.mp3")),
        QStringLiteral("Energetic - Groovy TNT"));
    EXPECT_EQ(TrimPreset(QStringLiteral("SND-Extreme - tada.mid")), QStringLiteral("Extreme - tada"));
    EXPECT_EQ(TrimPreset(QStringLiteral(".hidden")), QStringLiteral(".hidden"));
    EXPECT_EQ(TrimPreset(QStringLiteral(" plain ")), QStringLiteral("plain"));

    const QString s79(79, QLatin1Char('a'));
    EXPECT_EQ(ShortenMiddle(s79, 80), s79);
    // A text exactly as long as the limit is already shortened. It keeps 38 characters from each
    // end around a 7-character mark, hence 38 + 7 + 38 = 83.
    const QString s80 = QString(40, QLatin1Char('a')) + QString(40, QLatin1Char('b'));
    const QString shortened = ShortenMiddle(s80, 80);
    EXPECT_EQ(shortened.size(), 83);
    EXPECT_EQ(
        shortened, QString(38, QLatin1Char('a')) + QStringLiteral(" (...) ") + QString(38, QLatin1Char('b')));
}

TEST(PrefsFields, CtrlTabWalksTheFirstFiveTabs)
{
    // Tab 4 wraps round to 0. Index 5, past the five in the cycle, leads back to 0 too.
    const int expected[6] = { 1, 2, 3, 4, 0, 0 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(nextTab(i), expected[i]) << i;
}

TEST(PrefsFields, VolumeKnob)
{
    EXPECT_EQ(sliderPosition(0), 0);
    EXPECT_EQ(sliderPosition(65535), kSliderSpan);
    EXPECT_EQ(sliderPosition(70000), kSliderSpan);
    EXPECT_EQ(sliderPosition(-5), 0);
    EXPECT_EQ(sliderVolume(kSliderSpan), 65535);
    EXPECT_EQ(sliderVolume(0), 0);
    // Every knob position gives back the same position.
    for (int p = 0; p <= kSliderSpan; p += 7)
        EXPECT_EQ(sliderPosition(sliderVolume(p)), p) << p;
}

TEST(PrefsFields, ChooserFilters)
{
    // A NUL separates each description from its pattern and each pair from the next.
    const QChar nul(u'\0');
    struct Case {
        QString pairs;
        QString filter;
        bool executables;
    };
    // An *.exe pattern, in capitals or not, turns into a plain * filter and the restriction moves
    // to the executables flag. Other pairs are joined with ;; and a comma at the start of a
    // description is kept.
    const Case cases[] = {
        { QStringLiteral("EXE files (*.exe)") + nul + QStringLiteral("*.exe") + nul,
            QStringLiteral("EXE files (*)"), true },
        { QStringLiteral("programs (*.exe)") + nul + QStringLiteral("*.EXE") + nul,
            QStringLiteral("programs (*)"), true },
        { QStringLiteral("Music files (*.mp3)") + nul + QStringLiteral("*.mp3") + nul
                + QStringLiteral(",WAV files (*.wav)") + nul + QStringLiteral("*.wav") + nul
                + QStringLiteral(",Windows Media (WMA) files (*.wma)") + nul + QStringLiteral("*.wma") + nul
                + QStringLiteral(",Midi files (*.mid)") + nul + QStringLiteral("*.mid") + nul,
            QStringLiteral(
                "Music files (*.mp3);;,WAV files (*.wav);;,Windows Media (WMA) files (*.wma);;,Midi files "
                "(*.mid)"),
            false },
        // No closing NUL, a description without its pattern.
        { QStringLiteral("Lists") + nul + QStringLiteral("*.txt"), QStringLiteral("Lists (*.txt)"), false },
        { QString(), QString(), false },
    };
    for (const Case& c : cases) {
        const ChooserFilter f = chooserFilter(c.pairs);
        EXPECT_EQ(f.filter, c.filter) << c.filter.toStdString();
        EXPECT_EQ(f.executablesOnly, c.executables) << c.filter.toStdString();
    }
}
