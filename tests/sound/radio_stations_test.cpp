/*
 * Follows a radio address from the station list file to a slot. RadioList turns tagged lines into
 * stations and notes, and RadioSelector loads them, hands out the name and address of a chosen row
 * and writes an address to the record when it is tested or accepted. It starts and stops sound
 * through the two functions given to its constructor, which lets the tests count the calls. A
 * typed address is cleaned and checked before the record is touched.
 */
#include "core/app_state.h"
#include "core/cp1252.h"
#include "sound/radio_stations.h"
#include "sound/sound_slots.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(RadioListTest, LinesBecomeStationsNumberedByListPosition)
{
    // Tags may come in any order and in small letters, and a value ends where the next tag begins,
    // even without a blank between them.
    const QStringList lines {
        QStringLiteral("#W http://a.example/live #T Alpha #C Rock"),
        QStringLiteral("#T No address here #C skipped"),
        QStringLiteral("#w https://b.example/s.mp3#t Beta#c Jazz"), // tags in small letters
        QStringLiteral("#T Gamma #C News #W http://c.example:8000/x"), // address last
        QStringLiteral("#W http://d.example/\u00b6 #T Delta\u00b6 #C Talk"), // pilcrow ends values
        QStringLiteral("#W file:///etc/passwd #T Local #C refused"),
        QStringLiteral("#W javascript:alert(1) #T Script"),
        QStringLiteral("#W mms://old.example/wmp #T Old"),
        QStringLiteral("#W http:// #T No host"),
        QStringLiteral("#W\thttp://e.example/tab\t#T Epsilon #C Folk"),
        QString(),
        QStringLiteral("garbage without tags"),
    };
    const StationList list = RadioList::parse(lines);
    const struct {
        const char* text;
        const char* address;
    } expected[] = {
        { "Alpha (Rock)", "http://a.example/live" },
        { "Beta (Jazz)", "https://b.example/s.mp3" },
        { "Gamma (News)", "http://c.example:8000/x" },
        { "Delta (Talk)", "http://d.example/" },
        { "Epsilon (Folk)", "http://e.example/tab" },
    };
    // Twelve lines give five stations. Lines that give none leave no gap, so Gamma, fourth in the
    // file, is at index 2.
    ASSERT_EQ(list.stations.size(), int(std::size(expected)));
    for (int i = 0; i < list.stations.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.stations[i].listText(), QString::fromUtf8(expected[i].text));
        EXPECT_EQ(list.stations[i].address, QString::fromUtf8(expected[i].address));
    }
    // The four refused are file, javascript, mms and the http address without a host. Lines that
    // carry no address at all are passed over without being counted.
    EXPECT_EQ(list.notes, QStringList { RadioList::kRefused.arg(4) });
}

TEST(RadioListTest, HostileFilesOpenWithAClearNote)
{
    TempProgramFolder folder;
    QByteArray many;
    for (int i = 1; i <= 10000; ++i)
        many += "#W http://s" + QByteArray::number(i) + ".example/ #T Station " + QByteArray::number(i)
            + "\r\n";
    // A missing file, an empty one and a single line of 3 MB all end the same way, with no
    // stations and the same note. Too many stations are cut at the limit, and the note says so.
    const struct Case {
        const char* what;
        QByteArray bytes;
        bool write;
        int stations;
        QStringList notes;
    } cases[] = {
        { "missing", {}, false, 0, { RadioList::kMissing } },
        { "empty", {}, true, 0, { RadioList::kMissing } },
        { "10 000 stations", many, true, RadioList::kMaxStations, { RadioList::kTooMany } },
        { "one huge line", "#W http://x.example/ #T " + QByteArray(3 * 1024 * 1024, 'n'), true, 0,
            { RadioList::kMissing } },
        { "binary", QByteArray("\x00\xff#W\x00http://z/\x01", 15), true, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file of the previous case would otherwise still be there for the "missing" one.
        QFile::remove(folder.file(RadioList::kFileName));
        if (c.write)
            folder.write(RadioList::kFileName, c.bytes);
        RadioSelector selector([](int) {}, [] {});
        selector.load();
        EXPECT_EQ(selector.items().size(), c.stations);
        EXPECT_EQ(selector.list().notes, c.notes);
    }
}

TEST(RadioListTest, TheSuppliedListIsWellFormed)
{
    const StationList list = RadioList::read(QStringLiteral(SOLVANE_SOURCE_DIR "/data/data-rad.txt"));
    EXPECT_TRUE(list.notes.isEmpty()) << list.notes.join(QLatin1Char('|')).toStdString();
    ASSERT_GE(list.stations.size(), 5);
    for (const RadioStation& s : list.stations) {
        SCOPED_TRACE(s.name.toStdString());
        EXPECT_FALSE(s.name.isEmpty());
        EXPECT_FALSE(s.label.isEmpty());
        EXPECT_TRUE(s.address.startsWith(QLatin1String("https://")));
        // The record keeps 200 characters of an address, so a longer one would not survive being
        // stored.
        EXPECT_LE(s.address.size(), 200) << "would be cut by the settings record";
    }
}

TEST(BlankControlCharsTest, ControlCharactersBecomeBlanksAndTheEndsAreTrimmed)
{
    const struct {
        QString in, out;
    } cases[] = {
        { QStringLiteral("http://x\t\r\n"), QStringLiteral("http://x") },
        { QStringLiteral("\t http://a b\x01"), QStringLiteral("http://a b") },
        { QString(QChar(0)) + QStringLiteral("x"), QStringLiteral("x") },
        { QStringLiteral("caf\u00e9/\u65e5"), QStringLiteral("caf\u00e9/\u65e5") }, // not bytes: letters stay
        { QStringLiteral(" \t "), QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlankControlChars(c.in), c.out) << c.in.toStdString();
}

class RadioSelectorTest : public ::testing::Test {
protected:
    RadioSelectorTest()
    {
        folder.write(RadioList::kFileName,
            "#W http://a.example/live #T Alpha #C Rock\r\n"
            "#T skipped\r\n"
            "#W http://b.example/live #T Beta #C Jazz\r\n");
        // The record is shared between tests, so the slots are set back to a known kind and an
        // empty address.
        for (int i = 0; i < 7; ++i) {
            st().record.soundKind[i] = SoundKind::Preset;
            st().record.radioAddress[i].clear();
        }
        // The list file has to be written before this, as the selector reads it here.
        selector.load();
    }
    static AppState& st() { return AppState::instance(); }
    TempProgramFolder folder;
    QList<int> started;
    int stops = 0;
    // Declared last, so the counters its functions write to exist before it and outlive it.
    RadioSelector selector { [this](int slot) { started.append(slot); }, [this] { ++stops; } };
};

TEST_F(RadioSelectorTest, DoubleClickFillsTheBoxesOfThatStation)
{
    EXPECT_EQ(
        selector.items(), (QStringList { QStringLiteral("Alpha (Rock)"), QStringLiteral("Beta (Jazz)") }));
    QString name, address;
    // Row 1 is Beta although it is the third line of the file, because the line without an address
    // takes no row. Rows 2 and -1 lie outside the list and are refused.
    ASSERT_TRUE(selector.choose(1, &name, &address));
    EXPECT_EQ(name, QStringLiteral("Beta"));
    EXPECT_EQ(address, QStringLiteral("http://b.example/live"));
    EXPECT_FALSE(selector.choose(2, &name, &address));
    EXPECT_FALSE(selector.choose(-1, &name, &address));
}

TEST_F(RadioSelectorTest, TheTestRingsSlotZeroOnlyAndLeavesThePanelSlotAlone)
{
    // An empty answer means that the address was taken. The test writes to slot 0 and rings that,
    // so the slot being edited keeps its sound until the address is accepted.
    EXPECT_TRUE(selector.test(QStringLiteral("http://b.example/live\t\r\n")).isEmpty());
    EXPECT_EQ(started, QList<int> { 0 });
    EXPECT_EQ(st().record.radioAddress[0], QStringLiteral("http://b.example/live"));
    EXPECT_EQ(st().record.soundKind[0], SoundKind::Radio);
    EXPECT_EQ(st().record.soundKind[1], SoundKind::Preset);
    EXPECT_TRUE(st().record.radioAddress[1].isEmpty());
    selector.stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(RadioSelectorTest, OkStoresTheCleanedAddressOrSaysWhyNot)
{
    const struct Case {
        QString typed;
        QString message;
        QString stored;
    } cases[] = {
        { QString(), RadioSelector::kEmptyAddress, {} },
        { QStringLiteral(" \t\r\n"), RadioSelector::kEmptyAddress, {} },
        { QStringLiteral("file:///etc/passwd"), RadioSelector::kNotAStream, {} },
        { QStringLiteral("mms://old.example/wmp"), RadioSelector::kNotAStream, {} },
        { QStringLiteral("not an address"), RadioSelector::kNotAStream, {} },
        { QStringLiteral(" https://a.example/live\n"), {}, QStringLiteral("https://a.example/live") },
        // What the settings keep whole: 200 characters, or 200 bytes of UTF-8 past Windows-1252.
        { QStringLiteral("http://a.example/") + QString(183, QLatin1Char('x')), {},
            QStringLiteral("http://a.example/") + QString(183, QLatin1Char('x')) },
        { QStringLiteral("http://a.example/") + QString(184, QLatin1Char('x')), RadioSelector::kTooLong, {} },
        { QStringLiteral("http://a.example/\u00e9") + QString(182, QLatin1Char('x')), {},
            QStringLiteral("http://a.example/\u00e9") + QString(182, QLatin1Char('x')) },
        { QStringLiteral("http://a.example/\u4e2d") + QString(181, QLatin1Char('x')), RadioSelector::kTooLong,
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Known values go in first, so that a refusal which touched the slot would show.
        st().record.soundKind[4] = SoundKind::Preset;
        st().record.radioAddress[4] = QStringLiteral("http://before/");
        stops = 0;
        QString stored;
        EXPECT_EQ(selector.accept(c.typed, 4, &stored), c.message);
        const bool ok = c.message.isEmpty();
        // Accepting stops what is playing exactly once and starts nothing; a refusal leaves the
        // sound alone.
        EXPECT_EQ(stops, ok ? 1 : 0);
        EXPECT_EQ(st().record.radioAddress[4], ok ? c.stored : QStringLiteral("http://before/"));
        EXPECT_EQ(st().record.soundKind[4], ok ? SoundKind::Radio : SoundKind::Preset);
        EXPECT_EQ(stored, c.stored);
        EXPECT_TRUE(started.isEmpty());
    }
    // The test button's path applies the same checks, and a refused address must not ring slot 0.
    EXPECT_FALSE(selector.test(QStringLiteral("file:///etc/passwd")).isEmpty());
    EXPECT_EQ(selector.test(QStringLiteral("http://a.example/") + QString(300, QLatin1Char('x'))),
        RadioSelector::kTooLong);
    EXPECT_TRUE(started.isEmpty());
}

} // namespace
