/*
 * Pushes fixed inputs through reading and writing at three depths: a whole program folder through
 * LoaderVar and SaveChanges, a single settings line through SettingsLine, and a bare record
 * through SettingsRecordFile. The first two flatten the state with describe, so that one digest
 * covers the settings and the record together. The expected digests therefore depend on the layout
 * describe produces as well as on the code under test, and a change to either shows up as a
 * mismatch.
 */
#include "core/app_state.h"
#include "core/settings_line.h"
#include "core/settings_record.h"
#include "core/settings_store.h"
#include "record_bytes.h"
#include "support/quiet_new_user.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <QCryptographicHash>
#include <QFile>

#include <gtest/gtest.h>

// What the program stores and reads back, on fixed inputs, is the same byte for byte as it has
// always been: each output is checked by its SHA-256, and a changed one is shown in full.
namespace {

// A missing fixture is recorded as a failure but does not stop the test: readAll on the unopened
// file gives an empty array, so digest mismatches may follow. The missing name is the one to look
// at first.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(SOLVANE_SOURCE_DIR "/tests/fixtures/") + QString::fromLatin1(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}

// toHex gives lower-case digits, so the expected digests must be lower case too. A mismatch does
// not end the test, which lets one run show every output that changed.
void expectDigest(const QByteArray& bytes, const char* digest)
{
    const QByteArray actual = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    EXPECT_EQ(actual.toStdString(), digest) << "the bytes now: " << bytes.toStdString();
}

// Every member that the settings line reads, one a line (a "value" member with its kind), then
// the record's bytes in hexadecimal.
QByteArray describe(const AppState& st)
{
    const LineSettings& s = st.settings;
    const auto n = [](qint64 v) { return QString::number(v); };
    // The type name makes a change of kind visible even when the text is equal: an int 1 gives
    // "int:1" and a string 1 gives "QString:1". An invalid QVariant has no type name and gives
    // "null:".
    const auto v = [](const QVariant& x) -> QString {
        return QString::fromLatin1(x.typeName() ? x.typeName() : "null") + QStringLiteral(":") + x.toString();
    };
    // Order counts as much as content. Adding, dropping or moving a member here changes every
    // digest taken from describe, even if the program reads just as before.
    const QStringList members = { n(s.ChoixConnexion), n(s.FirstTimer), n(s.delais), s.FAI, s.x, s.Browser,
        v(s.DoCon), s.MessageAl, n(s.SorteDAlarmeVar), n(s.AMPMformat), n(s.SleepTout), n(s.Dconn), n(s.Dal),
        s.ISPwithClient, n(s.Volume), v(s.MP3player), n(s.SnoozeDelay), v(s.ASYesNo), v(s.ASdelay), v(s.ASmp),
        v(s.ASmppath), v(s.Randomizer), v(s.VarUseAn), v(s.VarUseSecurity), v(s.VarSecDelay), v(s.Clipping),
        v(s.ClipKws), v(s.vRingMode), v(s.vDontShow), v(s.Xferme), v(s.OnStartup), v(s.vPlaySleeps),
        n(s.DejaSnoozed), v(s.TipsOn), v(s.PlayBackMethod), v(s.MediaPlayer), v(s.ClickSound),
        v(s.WarnedOfDoCon), v(s.RemAlarmsONOFF), s.BrowserDisplayName, st.Heures, st.Minutes,
        n(st.formatOption) };
    return members.join(QStringLiteral("\n")).toUtf8() + "\n" + SettingsRecordFile::encode(st.record).toHex();
}

}

TEST(StoredBytes, AFolderFromAnotherMachineIsReadAndSavedAgainTheSame)
{
    TempProgramFolder folder;
    RecordingUiPort ui;
    for (const char* name : { "news.ini", "selpap.txt", "selprog.txt", "weekly.ini", "data-cat.txt" })
        folder.write(QString::fromLatin1(name), fixture(name));
    // A record whose every byte differs from its neighbours, with dates where the times are.
    RecordBytes record;
    // The bytes stay printable, from 32 to 121. Since 7 and 90 share no factor, the pattern
    // repeats only after 90 bytes, so a field read a few bytes off gets different content. Byte 12
    // is 32 + 84 = 116, and byte 13 wraps round to 32 + 1 = 33.
    for (int i = 0; i < 7300; ++i)
        record.bytes[i] = char(' ' + (i * 7) % 90);
    // Puts a space in the last byte of seven 80-byte stretches: slot 0 sets byte 2301 and slot 6
    // sets byte 2781.
    for (int slot = 0; slot < 7; ++slot)
        record.bytes[2222 + 80 * slot + 79] = ' ';
    // The dates go in after the fill, which would otherwise overwrite them.
    record.date(506, 0.3);
    // Eight dates, 8 bytes apart, from offset 672 with 0.0 to offset 728 with about 0.7.
    for (int day = 0; day < 8; ++day)
        record.date(672 + 8 * day, 0.1 * day);
    folder.write(QStringLiteral("sv.ini"), record.bytes);

    // Every input file has to be in the folder before this call.
    LoaderVar(quietNewUser());
    // A reference to the shared state, not a copy, so the checks below see what LoaderVar left
    // there.
    const AppState& st = AppState::instance();
    {
        SCOPED_TRACE("what was read");
        expectDigest(describe(st), "1870398c0da113acace5fba55175388c32c7eec8d97ba47f224d912a303c6848");
    }
    {
        SCOPED_TRACE("the support report's line");
        expectDigest(SettingsLine::build(st, SettingsLine::Purpose::Report).toUtf8(),
            "9d7b38dd2ec482de4858784a8243eed19baa5346f6e4b840e0b3ae2246ff6be3");
    }
    // Comes after the checks on what was read, so those describe the loaded state before any
    // saving. The digests below are taken from the files on disk.
    SaveChanges();
    {
        SCOPED_TRACE("news.ini saved");
        expectDigest(folder.read(QStringLiteral("news.ini")),
            "6a7211d24ad923c7b706f656a0ae19d8c97da73534600477898c47330f107f36");
    }
    {
        SCOPED_TRACE("sv.ini saved");
        expectDigest(folder.read(QStringLiteral("sv.ini")),
            "edbe67ef767a0502b5c77c348ed0b1d964eca18345965d9b16535f39afb9df7c");
    }
}

TEST(StoredBytes, OddSettingsLinesReadAndWriteBackTheSame)
{
    struct Case {
        const char* line;
        const char* read; // the digest of what was read
        const char* written; // of the line written back
    };
    // The empty line pins what a new state looks like. The others mix fractions, signs, words
    // where numbers are usual, and 99999999999, which is more than a 32-bit int can hold.
    const Case cases[] = {
        { "", "02d2f08c4e70a175fd20ed45051d51f8cb77cd6f5052ff88aadbe49f8db6ba4d",
            "de597a954e7d6e2cf61693aed32abef2030ff3a2c6fda8beb105c669386892de" },
        { " #Heures = 13 #minutes = 5 #Volume = 3 #Xferme = -2.5 #ChoixFormat = 7",
            "d3dc37b0c0989b20dc6b68d2ebbbfc819750fc8b03431bbade22d4091b126b28",
            "cf7e0e5cc04dddc2edbd6e90465ba8b0d5af6aedf8fa1ccaa183f2d4057faf64" },
        { " #ChoixFormat = 2 #vPlaySleeps = True #Randomizer = -1 #vDontShow = 1x #MP3player = 7 #DoCon = "
          "abc",
            "010779cff5e80834b84715d1d8b590999b40541f58c6d9c334e6b07896a5e63e",
            "c34b4a11b2c9e3dfd57b50fb6e6b677a3b63fc1a6d9ef546d2c3bf4f47a05f1d" },
        { " #ASYesNo = 1e3 #ASdelay = -0.5 #ASmp = _ #ASmppath = _chr_167 #x = __ #PM = 5 #Preset = 9"
          " #AutoUnMute = 1",
            "5a3903297f368827dd0bcf94a120f62e0eb598fd216f8d0732b086777a8af15c",
            "8c4d018588082fdbfa57dc1674730706322b626d4eb0e0fe1236c89c9bb28ac0" },
        { " #SnoozeDelay = 99999999999 #delais = -99999 #FirstTimer = 2.5 #DejaSnoozed = 3.5 #TipsOn = True"
          " #ClickSound = False",
            "2a4f1b373ae58104d90713a48eb97d78519f1885c4bce2ca958e0efb69f861ea",
            "ab48d0c12fdaa5541a0b5ef819febe9856c774be1c3ac732ed47e0e6582f6706" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new state for each row, so no value read from one line can carry over into the next.
        AppState st;
        SettingsLine::read(QString::fromUtf8(c.line), st);
        expectDigest(describe(st), c.read);
        // Separate from the digest of what was read, so a failure tells whether reading or only
        // writing back has changed.
        expectDigest(SettingsLine::build(st).toUtf8(), c.written);
    }
}

// Records cut at field boundaries and inside fields: what each holds whole is read over the new
// user's record, and the record is written again.
TEST(StoredBytes, RecordsOfEveryLengthReadAndWriteBackTheSame)
{
    struct Case {
        qsizetype size;
        const char* digest; // of the used size, whether its texts read, and the record written
    };
    // Sizes sit on both sides of a boundary. The 8 bytes from offset 506 end at 513, so a record
    // of 513 bytes lacks the last of them and one of 514 has them all. 8000 goes past the 7300
    // bytes that the folder test fills.
    const Case cases[] = {
        { 0, "02527d35589f0bc45b2a0aab3b47b465c0f89d7ab4c3421ee4ab1d213f2a4ae4" },
        { 1, "c15559cbc5fabf0311300088aebe11feb114c0b1667f1e7b157b262652458ab4" },
        { 505, "3ff7ff5d18c979e7573b88a9709326093b25d18226a14aa0adc52f2eba671010" },
        { 506, "665788a739c5a557d8d8b9b8cb1225e8529d0e1114d246423c236c78a57a2341" },
        { 513, "06cbd013e2f289e77ccca43e4f9d8c8f40264cc47380e76b8470b303c9969558" },
        { 514, "905a9e99704e21060066d1f69f0ba927c208464e77f09504bfd63d159882caa1" },
        { 700, "8ce9d82064db2cfdfcb5e34ec2d01fc41721f65182b08a1f1050d2a27a79fc1e" },
        { 2000, "f09dd16fb22d7fee7b0319df56a9f497d0ea58297bcfda8b6f1b86cf3b8937c7" },
        { 2222, "f157824c62da2155b0eed00c13073f43e3725904ed0585e702795a27764a8525" },
        { 2223, "ed01bbddd9734e1302c0b101f82d1dc6fa3fc8841cb4dd2fae51ff8a59dc40d3" },
        { 7066, "3eb0954baeda627025b7e89263c3cd53184d9db082c56d0b33f607ea2af010f5" },
        { 7294, "c21be7b665e65c54510b6fdaf72c30f27d9c6cf1d55ffafb7387db56aab34575" },
        { 7295, "be06b66f49a561e36edb1d1b01e223f7746a0d504be303986805fb0a99896a79" },
        { 7296, "742744309730bcdf07ea2506e157a25fe0dfb0f06822cdc6f07956ef06ddc456" },
        { 7300, "477888d100488cad203221543d6879761085b834e673bd276f5228d0d7707660" },
        { 8000, "8c08fdc54fbec8fd9859f525ffd96c69f097200440aa1d79717f8e3b96434114" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        SettingsRecord r;
        // Must come before decode, which reads over it: whatever a short record does not hold
        // keeps these defaults. The fixed path keeps the digests the same on every machine.
        SettingsRecordFile::applyDefaults(r, QStringLiteral("/p"));
        // The second argument is fixed for each row and differs between rows, from 1 for the empty
        // record to 8001 for the longest.
        const QByteArray noise = noiseBytes(c.size, static_cast<quint32>(c.size + 1));
        const qsizetype used = SettingsRecordFile::decode(noise, r);
        // The used size and the r or u mark go in front of the hexadecimal, so a change in either
        // fails the row even when the record written back is the same.
        expectDigest(QByteArray::number(used) + (SettingsRecordFile::textsReadable(noise) ? " r " : " u ")
                + SettingsRecordFile::encode(r).toHex(),
            c.digest);
    }
}
