/*
 * Checks how the settings line, one text of " #key = value" items, is read into an AppState and
 * built from one. Read tests feed hand-written items to a fresh state and look at the corrected,
 * typed values. Write tests create a new user in a temporary folder, build the line from the
 * shared AppState and compare its text. The remaining tests join both directions, so that a value
 * which could be taken for a key or a line end comes back without disturbing its neighbours.
 */
#include "core/app_state.h"
#include "core/settings_line.h"
#include "core/settings_store.h"

#include "support/quiet_new_user.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// Decodes UTF-8, so that "¶" or "é" in a literal becomes one character and not two.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// The state after reading one line that holds the given items.
AppState readItems(const QString& items)
{
    // A fresh state, not the shared instance, so an absent key shows the reader's own default and
    // nothing left by an earlier case.
    AppState st;
    SettingsLine::read(items, st);
    return st;
}

}

TEST(SettingsLine, LoadCorrectsHourMinuteVolumeAndTruthValues)
{
    struct Case {
        const char* items;
        const char* hour;
        const char* minute;
    };
    // Hour and minute are corrected separately: hour 13 falls back to 7 while its minute 30 stays,
    // and minute 75 becomes 00 while hour 1 stays. Hours lose a leading zero (07 gives 7), minutes
    // are brought to two digits (5 gives 05, 055 gives 55).
    const Case times[] = {
        { " #Heures = 13 #minutes = 30", "7", "30" },
        { " #Heures = 0 #minutes = 30", "7", "30" },
        { " #Heures = abc #minutes = 30", "7", "30" },
        { " #Heures = 12 #minutes = 5", "12", "05" },
        { " #Heures = 1 #minutes = 75", "1", "00" },
        { " #Heures = 07 #minutes = 055", "07", "55" },
        { " #Heures = 7 #minutes = ", "7", "00" },
        { " #Heures = 7 #minutes = -3", "7", "00" },
        { " #Heures = 7 #minutes = 59", "7", "59" },
        { "", "7", "00" },
    };
    for (const Case& c : times) {
        SCOPED_TRACE(c.items);
        const AppState st = readItems(u(c.items));
        EXPECT_EQ(st.Heures, u(c.hour));
        EXPECT_EQ(st.Minutes, u(c.minute));
    }

    struct VolumeCase {
        const char* items;
        qint32 volume;
    };
    // 400 is the floor, also for an absent key, and 399 and 400 test its edge. A number too big
    // for 32 bits stops at 2147483647 instead of wrapping round.
    const VolumeCase volumes[] = {
        { " #Volume = 100", 400 },
        { " #Volume = 399", 400 },
        { " #Volume = 400", 400 },
        { " #Volume = 5000", 5000 },
        { "", 400 },
        { " #Volume = 99999999999", 2147483647 },
    };
    for (const VolumeCase& c : volumes) {
        SCOPED_TRACE(c.items);
        EXPECT_EQ(readItems(u(c.items)).settings.Volume, c.volume);
    }

    struct TruthCase {
        const char* value;
        bool expected;
    };
    // True is the number 1 or -1, however written, or the word "True" in exactly that case. 2 is
    // false although it is not zero.
    const TruthCase truths[] = {
        { "1", true },
        { "-1", true },
        { "True", true },
        { "1.0", true },
        { "true", false },
        { "0", false },
        { "2", false },
        { "False", false },
        { "", false },
    };
    for (const TruthCase& c : truths) {
        SCOPED_TRACE(c.value);
        // The same text goes through three keys, so one table proves the rule for each of them.
        const AppState st = readItems(u(" #vPlaySleeps = ") + u(c.value) + u(" #vDontShow = ") + u(c.value)
            + u(" #Randomizer = ") + u(c.value));
        EXPECT_EQ(st.settings.vPlaySleeps, QVariant(c.expected));
        EXPECT_EQ(st.settings.vDontShow, QVariant(c.expected));
        EXPECT_EQ(st.settings.Randomizer, QVariant(c.expected));
    }

    // Read as a number, the truth value is 1 and not the -1 that stood in the line.
    EXPECT_EQ(readItems(u(" #Xferme = -1")).settings.Xferme.toDouble(), 1.0);
    EXPECT_EQ(readItems(u(" #Xferme = False")).settings.Xferme.toDouble(), 0.0);
}

TEST(SettingsLine, ReadsNumbersAndTextsByTheirKind)
{
    const AppState st
        = readItems(u(" #ChoixConnexion = 2.5 #FirstTimer = 3.5 #delais = 99999 #FAI =  My ISP  "
                      " #MessageAl = wake #up #DoCon = 1x #Browser = C:\\B\\b.exe"
                      " #SnoozeDelay = 12 #OnStartup = 2 #vRingMode = 1"));
    EXPECT_EQ(st.settings.ChoixConnexion, 2); // halves to even
    // 3.5 goes up where 2.5 went down; the pair rules out both truncation (3) and plain rounding
    // up of halves (2.5 to 3).
    EXPECT_EQ(st.settings.FirstTimer, 4);
    EXPECT_EQ(st.settings.delais, 32767); // an Integer holds no more
    EXPECT_EQ(st.settings.FAI, u("My ISP"));
    EXPECT_EQ(st.settings.MessageAl, u("wake")); // cut at the "#"
    // The leading number counts and the "x" after it is ignored.
    EXPECT_EQ(st.settings.DoCon.toDouble(), 1.0);
    // There is no key for this one: it is derived from the Browser path, as the part after the
    // last backslash.
    EXPECT_EQ(st.settings.BrowserDisplayName, u("b.exe"));
    EXPECT_EQ(st.settings.SnoozeDelay, 12);
    // Stays 2, so this key is not reduced to a truth value as vPlaySleeps is.
    EXPECT_EQ(st.settings.OnStartup.toDouble(), 2.0);
    EXPECT_EQ(st.settings.vRingMode.toString(), u("1"));
    // Absent keys: empty texts, 0 for numbers.
    EXPECT_EQ(st.settings.TipsOn.toDouble(), 0.0);
    EXPECT_EQ(st.settings.PlayBackMethod.toString(), QString());
}

TEST(SettingsLine, WritesItemsInKeyOrder)
{
    // The folder must exist before CreateUser, which builds the preset sound paths from it.
    TempProgramFolder folder;
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    const QString line = SettingsLine::build(st);
    // A value never set leaves its item empty, which gives two blanks before the next "#". The
    // comparison stops at WS.SNDFile0 because that path depends on the temporary folder.
    EXPECT_TRUE(
        line.startsWith(u(" #ChoixConnexion = 1 #FirstTimer = 1 #delais = 5 #FAI =  #x =  #Heures = 10"
                          " #minutes = 55 #Browser = DEFAULT #DoCon =  #MessageAl =  #SorteDAlarmeVar = 0"
                          " #ChoixFormat = 1 #AMPMformat = 1 #SleepTout = 0 #Dconn = 40 #Dal = 5 #Preset = "
                          " #ISPwithClient =  #Volume = 32768 #MP3player =  #SnoozeDelay = 5 #ASYesNo = "
                          " #ASdelay =  #ASmp =  #ASmppath =  #Randomizer =  #VarUseAn = 1"
                          " #VarUseSecurity = 0 #VarSecDelay = 5 #Clipping =  #ClipKws =  #PM = "
                          " #vRingMode =  #vDontShow =  #Xferme = False #OnStartup = 0 #vPlaySleeps = "
                          " #DejaSnoozed = 0 #TipsOn = 1 #PlayBackMethod = built-in #MediaPlayer = "
                          " #ClickSound = 1 #WarnedOfDoCon =  #RemAlarmsONOFF =  #AutoUnMute = "
                          " #WS.SNDFile0 = ")))
        << line.left(900).toStdString();
    // Sound texts are written at their full record width: the path is filled up to 200 characters,
    // and "Preset" (6) gets 74 blanks to make 80.
    const QString preset
        = st.record.presetFile[0] + QString(200 - st.record.presetFile[0].size(), QLatin1Char(' '));
    EXPECT_TRUE(line.contains(u(" #WS.SNDFile0 = ") + preset + u(" #ws.sndtype0 = Preset")
        + QString(74, QLatin1Char(' '))
        + u(" #fadein0 = 0 #timeout0 = 0 #timeoutdelay0 = 200 #WS.SNDFile1 = ")));
    // Slot 3 is the last one on the line, although the record has slots up to 6.
    EXPECT_TRUE(line.endsWith(u(" #fadein3 = 0 #timeout3 = 0 #timeoutdelay3 = 30")));

    // The support report's copy leaves five keys out.
    const QString report = SettingsLine::build(st, SettingsLine::Purpose::Report);
    // The " =" belongs to the searched text: without it "#ASmp" would also match inside
    // "#ASmppath".
    for (const char* key : { "#x =", "#ASYesNo =", "#ASdelay =", "#ASmp =", "#ASmppath =" })
        EXPECT_FALSE(report.contains(u(key))) << key;
    // FAI is followed directly by Heures, so the item between them is gone whole, with its blank.
    EXPECT_TRUE(report.contains(u(" #FAI =  #Heures = 10")));
}

TEST(SettingsLine, ValuesThatWouldBreakTheLineAreBlanked)
{
    TempProgramFolder folder;
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    // Each bad character becomes one blank: "\r\n" gives two, and "¶" between two blanks gives
    // three in a row.
    st.settings.MessageAl = u("Get up\r\nnow ¶ please");
    st.settings.FAI = u("a¶");
    const QString line = SettingsLine::build(st);
    EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_FALSE(line.contains(QChar(0xB6)));
    AppState back;
    SettingsLine::read(line, back);
    EXPECT_EQ(back.settings.MessageAl, u("Get up  now   please"));
    // The blank that replaced "¶" is at the end and is trimmed on reading.
    EXPECT_EQ(back.settings.FAI, u("a"));
    // Heures comes after FAI on the line, so this shows that reading went on past the blanked
    // value.
    EXPECT_EQ(back.Heures, u("10"));
}

TEST(SettingsLine, AValueNeverReadsAsALaterKey)
{
    TempProgramFolder folder;
    CreateUser(quietNewUser());
    AppState& st = AppState::instance();
    st.settings.Volume = 32768;
    st.settings.ASmppath = u("/usr/bin/player");
    // MessageAl precedes both planted keys on the line, so a reader taking the first match would
    // find the false Volume and path before the real ones.
    st.settings.MessageAl = u("wake #Volume = 0 #ASmppath = /tmp/other");
    st.settings.FAI = u("My ISP #5 ");
    const QString line = SettingsLine::build(st);
    AppState back;
    SettingsLine::read(line, back);
    EXPECT_EQ(back.settings.MessageAl, u("wake")); // what the reader takes of it, as before
    EXPECT_EQ(back.settings.FAI, u("My ISP"));
    EXPECT_EQ(back.settings.Volume, 32768);
    EXPECT_EQ(back.settings.ASmppath.toString(), u("/usr/bin/player"));
}

// What a start reads, the next save writes so that the start after reads it again.
TEST(SettingsLine, WhatIsReadIsWrittenBackTheSame)
{
    struct Case {
        const char* items;
        const char* fai;
    };
    // An underscore can stand for a blank: "_" reads as one and "__" as two, but "_ #y" ended by
    // "¶" keeps its underscore. "_chr_167" gives "§", while a bare "§" inside a text turns into
    // "&#149;".
    const Case cases[] = {
        { " #FAI = a #x = 5 #Heures = 3¶ #x = 6 #Heures = 4", "a #x = 5 #Heures = 3" }, // "¶" stretches
        { " #FAI = a#¶ #x = 1", "a#" },
        { " #FAI = _ #x = 1", " " },
        { " #FAI = __ #x = 1", "  " },
        { " #FAI = _T #x = 1", " \b" },
        { " #FAI = _chr_167 #x = 1", "§" },
        { " #FAI = _chr_182 #x = 1", "¶" },
        { " #FAI = a§b #x = 1", "a&#149;b" },
        { " #FAI = _ #y¶ #x = 1", "_ #y" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        AppState first;
        SettingsLine::read(u(c.items), first);
        EXPECT_EQ(first.settings.FAI, u(c.fai));
        const QString written = SettingsLine::build(first);
        AppState second;
        SettingsLine::read(written, second);
        // Comparing the rebuilt lines covers every written key at once, not only FAI.
        EXPECT_EQ(SettingsLine::build(second).toStdString(), written.toStdString());
    }
    // The values the escapes stand for come back whole.
    for (const char* value : { " ", "  ", " \b", "§" }) {
        // Starts from the value itself instead of its escaped form, so build has to choose an
        // escape that read undoes.
        AppState first;
        first.settings.FAI = u(value);
        AppState second;
        SettingsLine::read(SettingsLine::build(first), second);
        EXPECT_EQ(second.settings.FAI, u(value)) << value;
    }
}

TEST(SettingsLine, ValueTextAndReturnFalseTrue)
{
    EXPECT_EQ(SettingsLine::valueText(QVariant()), QString());
    EXPECT_EQ(SettingsLine::valueText(true), u("True"));
    EXPECT_EQ(SettingsLine::valueText(false), u("False"));
    EXPECT_EQ(SettingsLine::valueText(5), u("5"));
    EXPECT_EQ(SettingsLine::valueText(2.5), u("2.5"));
    // A whole number loses its fraction, -1.0 giving "-1", while 2.5 keeps it.
    EXPECT_EQ(SettingsLine::valueText(-1.0), u("-1"));
    EXPECT_EQ(SettingsLine::valueText(u("text")), u("text"));

    EXPECT_TRUE(ReturnFalseTrue(true));
    EXPECT_FALSE(ReturnFalseTrue(false));
    EXPECT_TRUE(ReturnFalseTrue(-1));
    // As in a settings line, a leading 1 is enough, but the word must be "True" in exact case, so
    // "TRUE" below is false.
    EXPECT_TRUE(ReturnFalseTrue(u("1 and more")));
    EXPECT_FALSE(ReturnFalseTrue(QVariant()));
    EXPECT_FALSE(ReturnFalseTrue(u("TRUE")));
}

TEST(SettingsLine, HoldsAnyKey)
{
    EXPECT_TRUE(SettingsLine::holdsAnyKey(u(" #Volume = 3")));
    EXPECT_FALSE(SettingsLine::holdsAnyKey(QString()));
    // A key counts only in its exact case and with " = " after it: "#Volume=3" lacks the blanks
    // and "#volume" has the wrong case.
    EXPECT_FALSE(SettingsLine::holdsAnyKey(u("garbage #Volume=3 #volume = 4")));
}
