/*
 * Follows a time from the clock to the pixels of the main window. readClock turns a time and a
 * format into four digit pictures and a PM flag, and DisplayCurTime puts that reading on the
 * labels; one table of times checks both. The other window tests set AppState or pass a time, call
 * one display method or click, and look at the resulting widgets. They share a fixture with a fake
 * clock and a host that counts requests for the preferences. The last test counts paint events, so
 * it needs a window that is really shown.
 */
#include "core/app_state.h"
#include "shell/clock_face.h"
#include "shell/main_window.h"
#include "shell/skin.h"
#include "shell/skin_layout.h"
#include "support/fake_clock.h"
#include "support/quiet_main_window_host.h"
#include "support/temp_program_folder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int B = kBlankDigit;

// The pictures stand in screen order: tens and units of the hour, then of the minute. AMPMformat 1
// is the 12-hour clock and 0 the 24-hour one, so 13:40 reads blank 1 4 0 with PM lit under 1, and
// 1 3 4 0 without it under 0.
struct ClockCase {
    int hour, minute, AMPMformat;
    std::array<int, 4> pictures;
    bool pm;
};

const ClockCase kClockCases[] = {
    { 7, 5, 1, { B, 7, 0, 5 }, false },
    { 13, 40, 1, { B, 1, 4, 0 }, true },
    { 13, 40, 0, { 1, 3, 4, 0 }, false },
    { 0, 0, 1, { 1, 2, 0, 0 }, false }, // midnight is 12 AM
    { 12, 0, 1, { 1, 2, 0, 0 }, true }, // noon is 12 PM
    { 23, 59, 1, { 1, 1, 5, 9 }, true },
    { 0, 7, 0, { B, 0, 0, 7 }, false }, // 24-hour: hours below 10 get a blank tens digit
    { 9, 30, 0, { B, 9, 3, 0 }, false },
    { 12, 30, 0, { 1, 2, 3, 0 }, false }, // 24-hour never lights PM
    { 11, 59, 1, { 1, 1, 5, 9 }, false },
};

// A window host that counts how often the window opened the preferences.
class CountingHost final : public QuietMainWindowHost {
public:
    void MontrerSetup() override { ++preferencesOpened; }
    int preferencesOpened = 0;
};

class ClockFace : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppState::instance().TestMode = true;
        // Fixture members are built before SetUp runs, so the window already exists when TestMode
        // is set and its controls are laid out here.
        sv.RepositionControls();
    }
    TempProgramFolder folder;
    FakeClock clock { QDateTime(QDate(2026, 3, 2), QTime(7, 5), QTimeZone("Europe/Berlin")) };
    // Must stay above the window, which is given this host when built and is destroyed before it.
    CountingHost host;
    MainWindow sv { host };
};

}

TEST(ReadClock, DigitsAndPMSignForEachTime)
{
    for (const ClockCase& c : kClockCases) {
        const ClockReading r = readClock(QTime(c.hour, c.minute), c.AMPMformat);
        EXPECT_EQ(r.pictures, c.pictures) << c.hour << ":" << c.minute << " format " << c.AMPMformat;
        EXPECT_EQ(r.pmLit, c.pm) << c.hour << ":" << c.minute << " format " << c.AMPMformat;
        EXPECT_EQ(r.Tminutes.size(), 2);
    }
    EXPECT_EQ(readClock(QTime(0, 0), 1).Theures, QStringLiteral("12"));
    EXPECT_EQ(readClock(QTime(0, 0), 0).AMPMTime, QString());
}

TEST_F(ClockFace, DisplayCurTimeShowsTheDigitPicturesOfTheClockTime)
{
    for (const ClockCase& c : kClockCases) {
        AppState::instance().settings.AMPMformat = c.AMPMformat;
        // The two 13:40 rows follow each other and differ only in format, so a change of format
        // alone must also reach the digits.
        clock.set(clock.local(2026, 3, 2, c.hour, c.minute, 30));
        ASSERT_TRUE(sv.DisplayCurTime());
        for (int box = 0; box < 4; ++box) {
            EXPECT_EQ(sv.digitShown(box), c.pictures[box]) << c.hour << ":" << c.minute << " box " << box;
            QLabel* label = box < 2 ? sv.Hdig[box] : sv.Mdig[box - 2];
            // Copies of a QPixmap share their cache key, so equal keys mean the label holds the
            // skin's own picture and not a redrawn one.
            EXPECT_EQ(label->pixmap().cacheKey(), sv.digitBox(c.pictures[box]).cacheKey());
            // The box draws its picture whole, where it lies.
            EXPECT_EQ(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
                sv.digitBox(c.pictures[box]).toImage().convertToFormat(QImage::Format_RGB32))
                << c.hour << ":" << c.minute << " box " << box;
        }
        EXPECT_EQ(sv.pmSignOnFace(), c.pm) << c.hour << ":" << c.minute;
        // The large PM sign is switched by moving it: x is 193 when lit and the reference left
        // edge when not.
        EXPECT_EQ(sv.MainPMsign->x(), c.pm ? 193 : SkinLayout::kReferenceLeft);
    }
}

TEST_F(ClockFace, DigitPicturesAreElevenDifferentLedDigits)
{
    std::vector<QImage> images;
    for (int n = 0; n <= 10; ++n) {
        const QPixmap p = Skin::picture(Skin::ledDigit(n));
        ASSERT_FALSE(p.isNull()) << n;
        EXPECT_EQ(p.deviceIndependentSize().toSize(), QSize(26, 43)) << n;
        images.push_back(p.toImage());
    }
    // Starting at n + 1 compares each pair once and never a picture with itself.
    for (int n = 0; n <= 10; ++n)
        for (int m = n + 1; m <= 10; ++m)
            EXPECT_NE(images[n], images[m]) << n << " and " << m;
}

TEST(WakeUpPMSign, ShowsForAfternoonTimesByTheirText)
{
    struct Case {
        QTime t;
        QString text;
        bool pm;
    };
    // A PM or AM mark in the text decides, even against the hour: "AM text 14:00" is not PM. With
    // neither mark the hour does, so 13:00 is PM and 11:59 is not.
    const Case cases[] = {
        { QTime(12, 30), QStringLiteral("3/2/26 12:30 PM"), true },
        { QTime(0, 30), QStringLiteral("3/2/26 12:30 AM"), false },
        { QTime(13, 0), QStringLiteral("02.03.26 13:00"), true }, // 24-hour text: neither mark
        { QTime(11, 59), QStringLiteral("3/2/26 11:59"), false },
        { QTime(14, 0), QStringLiteral("AM text 14:00"), false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(wakeUpTimeIsPM(QDateTime(QDate(2026, 3, 2), c.t), c.text), c.pm) << c.text.toStdString();
}

TEST_F(ClockFace, DisplayWupAMPMShowsTheSmallPMSignOverTheSmallAM)
{
    sv.DisplayWupAMPM(QDateTime(QDate(2026, 3, 2), QTime(12, 30), QTimeZone("Europe/Berlin")));
    EXPECT_TRUE(AppState::instance().wakeUpPMSign);
    // isHidden rather than isVisible, because the window itself is not shown in this test and its
    // children would all count as not visible.
    EXPECT_FALSE(sv.SmallAMPMSign[1]->isHidden());
    sv.DisplayWupAMPM(QDateTime(QDate(2026, 3, 2), QTime(0, 30), QTimeZone("Europe/Berlin")));
    EXPECT_FALSE(AppState::instance().wakeUpPMSign);
    EXPECT_TRUE(sv.SmallAMPMSign[1]->isHidden());
    EXPECT_FALSE(sv.SmallAMPMSign[0]->isHidden());
}

TEST_F(ClockFace, AfficherAlarmeMovesTheHiddenBannerByAlarmOn)
{
    AppState& s = AppState::instance();
    // The steps build on each other: 1 leaves the banner at this place, 0 moves it to 73, 1 again
    // does not bring it back, and -1 sends it to the reference left edge.
    const int designLeft = sv.MasqueCloche->x();
    s.record.AlarmOn = 1;
    sv.AfficherAlarme();
    EXPECT_EQ(sv.MasqueCloche->x(), designLeft);
    s.record.AlarmOn = 0;
    sv.AfficherAlarme();
    EXPECT_EQ(sv.MasqueCloche->x(), 73);
    EXPECT_TRUE(sv.MasqueCloche->isHidden());
    s.record.AlarmOn = 1; // the switched-on value leaves it where it is
    sv.AfficherAlarme();
    EXPECT_EQ(sv.MasqueCloche->x(), 73);
    s.record.AlarmOn = -1;
    sv.AfficherAlarme();
    EXPECT_EQ(sv.MasqueCloche->x(), SkinLayout::kReferenceLeft);
    EXPECT_TRUE(sv.MasqueCloche->isHidden());
}

TEST_F(ClockFace, ClicksOnTheWakeUpTimeOpenTheWakeUpTab)
{
    const int& opened = host.preferencesOpened;
    for (QWidget* target : { static_cast<QWidget*>(sv.Heures), static_cast<QWidget*>(sv.Minutes),
             static_cast<QWidget*>(sv.SkinTheures), static_cast<QWidget*>(sv.SkinTminutes) }) {
        // Set to another tab before each click, so a 0 afterwards comes from this click and not
        // from an earlier one.
        AppState::instance().PreferencesTab = 3;
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(AppState::instance().PreferencesTab, 0) << target->objectName().toStdString();
    }
    EXPECT_EQ(opened, 4);
    QTest::mouseClick(sv.Heures, Qt::RightButton, {}, QPoint(3, 3));
    EXPECT_EQ(opened, 4);
}

TEST_F(ClockFace, WakeUpDisplayFollowsTheState)
{
    AppState& s = AppState::instance();
    s.Heures = QStringLiteral("6");
    s.Minutes = QStringLiteral("45");
    s.wakeUpPMSign = true;
    sv.refreshWakeUpDisplay();
    EXPECT_EQ(sv.Heures->text(), QStringLiteral("6"));
    EXPECT_EQ(sv.Minutes->text(), QStringLiteral("45"));
    EXPECT_FALSE(sv.SmallAMPMSign[1]->isHidden());
}

TEST_F(ClockFace, ANewMinuteRedrawsOnlyTheDigitsThatChanged)
{
    AppState::instance().settings.AMPMformat = 0;
    clock.set(clock.local(2026, 3, 2, 7, 5, 0));
    sv.DisplayCurTime();
    sv.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sv));
    // Works off the paints of the first showing before the filters go on, so they are not counted.
    QCoreApplication::processEvents();

    // Returning false from the filter lets each paint go on to its widget; the filter only counts.
    struct PaintCounter : QObject {
        std::map<QObject*, int> paints;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++paints[watched];
            return false;
        }
    } counter;
    QLabel* const boxes[] = { sv.Hdig[0], sv.Hdig[1], sv.Mdig[0], sv.Mdig[1] };
    for (QLabel* box : boxes)
        box->installEventFilter(&counter);
    sv.Fonds->installEventFilter(&counter);

    clock.set(clock.local(2026, 3, 2, 7, 6, 0));
    sv.DisplayCurTime();
    QTRY_VERIFY(counter.paints[sv.Mdig[1]] > 0);
    // Takes in paints still waiting after the last digit's, so that the zeros below are not read
    // too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(sv.digitShown(3), 6);
    // From 7:05 to 7:06 only box 3 changes, from 5 to 6. A box that was never painted has no
    // entry, and the map's [] then gives 0.
    for (int box = 0; box < 3; ++box)
        EXPECT_EQ(counter.paints[boxes[box]], 0) << "box " << box << " did not change";
    // The box covers its place whole: the face under it is not drawn again.
    EXPECT_EQ(counter.paints[sv.Fonds], 0);
}
