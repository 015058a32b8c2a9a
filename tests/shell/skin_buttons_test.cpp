#include "shell/skin_buttons.h"

#include "core/app_state.h"
#include "core/program_folder.h"
#include "support/quiet_main_window_actions.h"
#include "support/recording_ui_port.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <QHash>

#include <functional>
#include <memory>

namespace {

// Left edge of parked pictures. The test window is 392 wide, so a picture at 594 is out of sight.
constexpr int kParkingLeft = 594;

// rect is relative to the parent that onWindow selects: the window itself or the skin background.
struct ButtonPlace {
    QRect rect;
    bool onWindow = false;
};

// Button places on the skin background (the standby button on the window), as the face has them.
const std::array<ButtonPlace, kBigButtonCount> kBigPlaces { {
    { { 108, 61, 53, 53 } },
    { { 758, 89, 3, 3 } },
    { { 240, 136, 76, 75 } },
    { { 90, 239, 55, 57 } },
    { { 148, 245, 76, 76 } },
    { { 228, 243, 52, 52 } },
} };
// fonds stands at (-1, -1), so button 1 at (254, 27) appears at (253, 26) in the window. The last
// entry needs no such shift.
const std::array<ButtonPlace, kSmallButtonCount> kSmallPlaces { {
    { { 176, 9, 20, 20 } },
    { { 254, 27, 29, 29 } },
    { { 314, 88, 29, 28 } },
    { { 8, 174, 20, 20 }, true },
} };

// Main window actions that record the name of each call the buttons make (the standby's with its
// arguments) and the click sounds apart; a test that looks at the moment of a call puts what it
// does there in `instead`.
class RecordingActions final : public QuietMainWindowActions {
public:
    RecordingActions(QStringList& calls, QStringList& sounds)
        : m_calls(calls)
        , m_sounds(sounds)
    {
    }
    void SetterTimer() override { note("SetterTimer"); }
    void ResetTimer() override { note("ResetTimer"); }
    void MontrerSetup() override { note("MontrerSetup"); }
    void UnclogWaitableTimer() override { note("UnclogWaitableTimer"); }
    void StopperAlarme() override { note("StopperAlarme"); }
    void SnoozerAlarme() override { note("SnoozerAlarme"); }
    void DoPlayButton() override { note("DoPlayButton"); }
    void showHelp() override { note("showHelp"); }
    void CreateIcon() override { note("CreateIcon"); }
    void FaireFermer() override { note("FaireFermer"); }
    void ResetDisplay() override { note("ResetDisplay"); }
    void PrepareStandBy(bool a, bool b) override
    {
        m_calls << QStringLiteral("PrepareStandBy(%1,%2)").arg(a).arg(b);
    }
    void playWav(const QString& path) override { m_sounds << path; }

    QHash<QString, std::function<void()>> instead;

private:
    void note(const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (const std::function<void()> f = instead.value(n))
            f();
        else
            m_calls << n;
    }

    QStringList& m_calls;
    QStringList& m_sounds;
};

// A small stand-in for the main window: a skin background with the button pictures and tips.
class SkinButtonsFixture : public ::testing::Test {
protected:
    // The widgets belong to their parent widget; these pointers only find them again.
    struct Pictures {
        QLabel* normal;
        QLabel* hover;
        QLabel* pressed;
        QFrame* tip;
    };

    void SetUp() override
    {
        AppState::instance().settings.TipsOn = 1;
        AppState::instance().settings.ClickSound = 1;
        window.resize(392, 398);
        fonds = new QWidget(&window);
        fonds->setGeometry(-1, -1, 371, 371);
        for (int i = 0; i < kBigButtonCount; ++i)
            big[i] = makeButton(kBigPlaces[i], QStringLiteral("big%1").arg(i));
        for (int i = 0; i < kSmallButtonCount; ++i)
            small[i] = makeButton(kSmallPlaces[i], QStringLiteral("small%1").arg(i));

        buttons = std::make_unique<SkinButtons>(actions, kParkingLeft);
        for (int i = 0; i < kBigButtonCount; ++i)
            buttons->setBigButton(i, { big[i].normal, big[i].hover, big[i].pressed, big[i].tip });
        for (int i = 0; i < kSmallButtonCount; ++i)
            buttons->setSmallButton(i, { small[i].normal, small[i].hover, small[i].pressed, small[i].tip });
        buttons->addBackground(fonds);
        buttons->addBackground(&window);

        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Start every test from a corner no test moves to: a move to where the mouse already
        // is would be no move.
        moveTo(QPoint(385, 392));
    }

    // Hover and pressed pictures share the normal one's parent, size and top, so changing the left
    // edge is enough to place them. Being created later, they also lie above it.
    Pictures makeButton(const ButtonPlace& place, const QString& name)
    {
        QWidget* parent = place.onWindow ? &window : fonds;
        Pictures p {};
        p.normal = new QLabel(parent);
        p.normal->setObjectName(name);
        p.normal->setGeometry(place.rect);
        p.hover = new QLabel(parent);
        p.hover->setObjectName(name + QStringLiteral("-hover"));
        p.hover->setGeometry(QRect(QPoint(kParkingLeft, place.rect.top()), place.rect.size()));
        p.pressed = new QLabel(parent);
        p.pressed->setObjectName(name + QStringLiteral("-pressed"));
        p.pressed->setGeometry(QRect(QPoint(kParkingLeft, place.rect.top()), place.rect.size()));
        p.tip = new QFrame(parent);
        // The tip gets a bare label and no text or place; SkinButtons fills these in when it takes
        // the button over.
        new QLabel(p.tip);
        return p;
    }

    // A point inside w, in window coordinates.
    QPoint inside(QWidget* w) const { return w->mapTo(&window, w->rect().center()); }
    // Sent to the window, not to a widget, so that Qt finds the widget under the point just as for
    // a real pointer.
    void moveTo(QPoint p)
    {
        QTest::mouseMove(window.windowHandle(), p);
        QCoreApplication::processEvents();
    }
    void press(QPoint p) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, p); }
    void release(QPoint p) { QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, p); }
    // The move comes first so that the hover picture already stands on the button and receives the
    // press.
    void click(QLabel* normal)
    {
        moveTo(inside(normal));
        press(inside(normal));
        release(inside(normal));
    }

    // Comparing positions is enough because the pictures have the same parent. It says nothing
    // about visibility.
    bool onButton(const Pictures& p, QLabel* picture) const { return picture->pos() == p.normal->pos(); }
    // The buttons whose hover picture stands on them, and the tips shown.
    QStringList hovered() const
    {
        // Big buttons come before small ones. Tests compare the whole list, so a second hover left
        // standing fails them.
        QStringList out;
        for (int i = 0; i < kBigButtonCount; ++i)
            if (big[i].hover->x() != kParkingLeft)
                out << big[i].normal->objectName();
        for (int i = 0; i < kSmallButtonCount; ++i)
            if (small[i].hover->x() != kParkingLeft)
                out << small[i].normal->objectName();
        return out;
    }
    QStringList tipsShown() const
    {
        QStringList out;
        for (int i = 0; i < kBigButtonCount; ++i)
            if (big[i].tip->isVisible())
                out << big[i].normal->objectName();
        for (int i = 0; i < kSmallButtonCount; ++i)
            if (small[i].tip->isVisible())
                out << small[i].normal->objectName();
        return out;
    }
    // Parked means that no hover or pressed picture has left the parking edge and no tip shows.
    bool allParked() const
    {
        for (const auto& p : big)
            if (p.hover->x() != kParkingLeft || p.pressed->x() != kParkingLeft || p.tip->isVisible())
                return false;
        for (const auto& p : small)
            if (p.hover->x() != kParkingLeft || p.pressed->x() != kParkingLeft || p.tip->isVisible())
                return false;
        return true;
    }

    // A tip box stands where the skin puts it, at least as large as the skin draws it. A tip
    // that is a window of its own stands on the screen where that place on its button's surface
    // is, once it shows (it takes its place as it shows).
    static bool keepsItsPlace(const QWidget* tip, const QRect& wanted)
    {
        const bool placed = tip->isWindow()
            ? !tip->isVisible() || tip->pos() == tip->parentWidget()->mapToGlobal(wanted.topLeft())
            : tip->pos() == wanted.topLeft();
        return placed && tip->width() >= wanted.width() && tip->height() >= wanted.height();
    }

    TempProgramFolder folder;
    QWidget window;
    QWidget* fonds = nullptr;
    std::array<Pictures, kBigButtonCount> big {};
    std::array<Pictures, kSmallButtonCount> small {};
    QStringList calls;
    QStringList sounds;
    RecordingActions actions { calls, sounds };
    // Declared last and so destroyed first, while the hooks and pictures it works with still
    // exist.
    std::unique_ptr<SkinButtons> buttons;
};

TEST_F(SkinButtonsFixture, TakingOverParksPicturesAndDressesTips)
{
    // SetUp has already handed the buttons over, and doing so is what parks the pictures and sets
    // the tips.
    EXPECT_TRUE(allParked());
    for (int i = 0; i < kBigButtonCount; ++i) {
        EXPECT_TRUE(keepsItsPlace(big[i].tip, bigButtonTips()[i].geometry)) << i;
        EXPECT_EQ(big[i].tip->findChild<QLabel*>()->text(), bigButtonTips()[i].text);
        EXPECT_EQ(big[i].tip->palette().color(QPalette::Window), QColor(192, 255, 192));
        EXPECT_EQ(big[i].hover->y(), kBigPlaces[i].rect.y()); // tops stay
    }
    for (int i = 0; i < kSmallButtonCount; ++i) {
        EXPECT_TRUE(keepsItsPlace(small[i].tip, smallButtonTips()[i].geometry)) << i;
        EXPECT_EQ(small[i].tip->palette().color(QPalette::Window), QColor(224, 224, 224));
    }
    EXPECT_EQ(bigButtonTips()[2].text, QStringLiteral("Sets alarms, reminders, preferences"));
    EXPECT_EQ(smallButtonTips()[3].text,
        QStringLiteral("Use this if you want to put computer in stand-by when you go to sleep"));
}

TEST_F(SkinButtonsFixture, HoveringOneButtonThenAnotherLeavesOnlyTheSecond)
{
    // Button 2 is 76 by 75 at (240, 136), so its centre is (277, 173) on the background and (276,
    // 172) in the window.
    moveTo(inside(big[2].normal));
    EXPECT_EQ(hovered(), QStringList { QStringLiteral("big2") });
    EXPECT_EQ(tipsShown(), QStringList { QStringLiteral("big2") });
    EXPECT_TRUE(onButton(big[2], big[2].hover));

    // Moving on over the hover picture keeps the hover.
    moveTo(inside(big[2].normal) + QPoint(3, 3));
    EXPECT_EQ(hovered(), QStringList { QStringLiteral("big2") });

    moveTo(inside(big[4].normal));
    EXPECT_EQ(hovered(), QStringList { QStringLiteral("big4") });
    EXPECT_EQ(tipsShown(), QStringList { QStringLiteral("big4") });

    // From a big button to a small one, then the standby button on the window itself.
    moveTo(inside(small[1].normal));
    EXPECT_EQ(hovered(), QStringList { QStringLiteral("small1") });
    EXPECT_EQ(tipsShown(), QStringList { QStringLiteral("small1") });
    moveTo(inside(small[3].normal));
    EXPECT_EQ(hovered(), QStringList { QStringLiteral("small3") });
    EXPECT_TRUE(small[3].hover->isVisible());

    // The skin background ends every hover.
    moveTo(QPoint(60, 330));
    EXPECT_TRUE(allParked());
}

// Every line of the tip's text lies inside its label, and the label inside its box.
::testing::AssertionResult showsItsWholeText(const QWidget* tip)
{
    const auto* label = qobject_cast<const QLabel*>(tip);
    if (!label)
        label = tip->findChild<QLabel*>();
    if (!label)
        return ::testing::AssertionFailure() << "no label";
    const QRect room = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(room.x(), room.y(), room.width(), 100000,
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, label->text());
    if (!room.contains(needed))
        return ::testing::AssertionFailure()
            << label->text().toStdString() << ": needs " << needed.width() << "x" << needed.height()
            << ", has " << room.width() << "x" << room.height();
    if (label != tip && !tip->rect().contains(label->geometry()))
        return ::testing::AssertionFailure() << label->text().toStdString() << ": the box cuts its label";
    return ::testing::AssertionSuccess();
}

TEST_F(SkinButtonsFixture, TipBoxesHoldTheirWholeTextInTheFontUsed)
{
    QFont large = QApplication::font();
    large.setPixelSize(17);
    QFont small9 = QApplication::font();
    small9.setPointSize(9);
    QFont condensed = QApplication::font();
    condensed.setPixelSize(11);
    // The program's tip boxes are labels themselves; these are boxes around a label.
    std::array<QLabel*, kBigButtonCount> bigLabels {};
    std::array<QLabel*, kSmallButtonCount> smallLabels {};
    SkinButtons labelTips(actions, kParkingLeft);
    for (int i = 0; i < kBigButtonCount; ++i) {
        bigLabels[i] = new QLabel(fonds);
        labelTips.setBigButton(i, { nullptr, nullptr, nullptr, bigLabels[i] });
    }
    for (int i = 0; i < kSmallButtonCount; ++i) {
        smallLabels[i] = new QLabel(fonds);
        labelTips.setSmallButton(i, { nullptr, nullptr, nullptr, smallLabels[i] });
    }

    const std::array<const QFont*, 4> fonts { nullptr, &large, &small9, &condensed };
    for (const QFont* font : fonts) {
        SCOPED_TRACE(font ? font->toString().toStdString() : std::string("the application's font"));
        std::vector<std::pair<QWidget*, QRect>> tips;
        for (int i = 0; i < kBigButtonCount; ++i) {
            tips.emplace_back(big[i].tip, bigButtonTips()[i].geometry);
            tips.emplace_back(bigLabels[i], bigButtonTips()[i].geometry);
        }
        for (int i = 0; i < kSmallButtonCount; ++i) {
            tips.emplace_back(small[i].tip, smallButtonTips()[i].geometry);
            tips.emplace_back(smallLabels[i], smallButtonTips()[i].geometry);
        }
        for (auto& [tip, wanted] : tips) {
            if (font) {
                QLabel* label
                    = qobject_cast<QLabel*>(tip) ? static_cast<QLabel*>(tip) : tip->findChild<QLabel*>();
                label->setFont(*font);
            }
            EXPECT_TRUE(showsItsWholeText(tip));
            EXPECT_TRUE(keepsItsPlace(tip, wanted));
        }
    }
}

TEST_F(SkinButtonsFixture, ATipGoesWhenThePointerLeavesItsButton)
{
    struct Case {
        const char* name;
        Pictures* button;
    };
    // The cancel-timer button lies outside the face, where no pointer reaches it.
    const Case cases[] = {
        { "countdown", &big[0] },
        { "SET", &big[2] },
        { "stop", &big[3] },
        { "snooze", &big[4] },
        { "play", &big[5] },
        { "help", &small[0] },
        { "minimize", &small[1] },
        { "quit", &small[2] },
        { "standby", &small[3] },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        moveTo(QPoint(385, 392));
        Pictures& b = *c.button;
        moveTo(inside(b.normal));
        ASSERT_TRUE(b.tip->isVisible());
        // On along the button, now under its hover picture: the tip stays.
        moveTo(inside(b.normal) + QPoint(2, 2));
        QCoreApplication::processEvents();
        EXPECT_TRUE(b.tip->isVisible());

        // Off the button onto its own tip box: the tip takes no pointer, so the background
        // under it ends the hover.
        const auto onAButton = [this](QPoint p) {
            std::vector<const Pictures*> all;
            for (const Pictures& other : big)
                all.push_back(&other);
            for (const Pictures& other : small)
                all.push_back(&other);
            for (const Pictures* other : all)
                if (QRect(other->normal->mapTo(&window, QPoint(0, 0)), other->normal->size()).contains(p))
                    return true;
            return false;
        };
        const QRect tipBox(window.mapFromGlobal(b.tip->mapToGlobal(QPoint(0, 0))), b.tip->size());
        QPoint onTip(-1, -1);
        for (int y = tipBox.bottom() - 1; y > tipBox.top() && onTip.x() < 0; --y)
            for (int x = tipBox.right() - 1; x > tipBox.left() && onTip.x() < 0; --x)
                if (!onAButton(QPoint(x, y)) && window.rect().contains(QPoint(x, y)))
                    onTip = QPoint(x, y);
        ASSERT_GE(onTip.x(), 0) << "the tip box lies all on its button";
        moveTo(onTip);
        QCoreApplication::processEvents();
        EXPECT_TRUE(tipsShown().isEmpty()) << tipsShown().join(QLatin1Char(' ')).toStdString();
    }
}

// The main window is round: a tip that lay on it would be cut by its shape. Each tip is a
// window of its own that takes no focus and no pointer, beside its button wherever the main
// window has gone.
TEST_F(SkinButtonsFixture, TipsAreWindowsOfTheirOwnBesideTheirButtons)
{
    for (const QPoint by : { QPoint(0, 0), QPoint(40, 25) }) {
        window.move(window.pos() + by);
        QCoreApplication::processEvents();
        for (int i = 0; i < kBigButtonCount + kSmallButtonCount; ++i) {
            const bool isBig = i < kBigButtonCount;
            const int n = isBig ? i : i - kBigButtonCount;
            SCOPED_TRACE(i);
            isBig ? buttons->SkinBut_MouseMove(n) : buttons->SkinCerBut_MouseMove(n);
            const Pictures& b = isBig ? big[n] : small[n];
            ASSERT_TRUE(b.tip->isVisible());
            EXPECT_TRUE(b.tip->isWindow());
            EXPECT_TRUE(b.tip->windowFlags().testFlag(Qt::WindowTransparentForInput));
            EXPECT_TRUE(b.tip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
            EXPECT_TRUE(keepsItsPlace(b.tip, (isBig ? bigButtonTips()[n] : smallButtonTips()[n]).geometry));
        }
        buttons->RemoveButs();
    }
}

TEST_F(SkinButtonsFixture, TipsShowOnlyWhenTipsOnIsOne)
{
    struct Case {
        QVariant tipsOn;
        bool shown;
    };
    // The value true converts to the number 1 and still must not show tips, so a plain conversion
    // to int is not enough. The text "1" does count.
    const Case cases[] = {
        { 1, true },
        { QStringLiteral("1"), true },
        { 0, false },
        { QVariant(), false },
        { true, false },
        { QStringLiteral("yes"), false },
        { 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipsOn.toString().toStdString());
        // Hides the tip of the round before; otherwise it could be taken for one shown by this
        // round.
        buttons->RemoveButs();
        AppState::instance().settings.TipsOn = c.tipsOn;
        buttons->SkinBut_MouseMove(5);
        // The hover picture comes whatever the setting says; the setting governs the tip alone.
        EXPECT_TRUE(onButton(big[5], big[5].hover));
        EXPECT_EQ(big[5].tip->isVisible(), c.shown);
        buttons->SkinCerBut_MouseMove(0);
        EXPECT_TRUE(onButton(small[0], small[0].hover));
        EXPECT_EQ(small[0].tip->isVisible(), c.shown);
    }
    // Switching tips off hides none that shows already.
    AppState::instance().settings.TipsOn = 1;
    // The setting is read when a hover begins, so changing it later leaves the shown tip alone.
    buttons->SkinBut_MouseMove(3);
    AppState::instance().settings.TipsOn = 0;
    EXPECT_TRUE(big[3].tip->isVisible());
}

TEST_F(SkinButtonsFixture, PressPlaysTheClickSoundOnlyWhenClickSoundIsOne)
{
    struct Case {
        QVariant clickSound;
        int sounds;
    };
    for (const Case& c :
        { Case { 1, 1 }, Case { QStringLiteral("1"), 1 }, Case { 0, 0 }, Case { QVariant(), 0 } }) {
        SCOPED_TRACE(c.clickSound.toString().toStdString());
        sounds.clear();
        AppState::instance().settings.ClickSound = c.clickSound;
        moveTo(QPoint(30, 340)); // a move to where the mouse already is would be no move
        moveTo(inside(big[3].normal));
        press(inside(big[3].normal));
        EXPECT_TRUE(onButton(big[3], big[3].pressed));
        // Fatal on a mismatch, because front() below needs an entry to read.
        ASSERT_EQ(sounds.size(), c.sounds);
        if (c.sounds) {
            EXPECT_EQ(sounds.front(), ProgramFolder::path() + QStringLiteral("/button.wav"));
        }
        // Lets go of the button before the next round. This also runs the stop action, which this
        // test does not look at.
        release(inside(big[3].normal));
    }
}

TEST_F(SkinButtonsFixture, ReleaseAwayFromThePressedButtonStillRunsItsAction)
{
    moveTo(inside(big[5].normal));
    // While the mouse button is down, Qt sends moves and the release to the widget that took the
    // press. The release over button 3 therefore still belongs to button 5.
    press(inside(big[5].normal));
    EXPECT_TRUE(onButton(big[5], big[5].pressed));
    moveTo(QPoint(30, 340)); // off the play button, onto the background
    moveTo(inside(big[3].normal)); // and over another button
    EXPECT_TRUE(calls.isEmpty());
    release(inside(big[3].normal));
    // Expecting DoPlayButton and no StopperAlarme shows that the pressed button counts, not the
    // one under the pointer.
    EXPECT_EQ(calls, (QStringList { QStringLiteral("ResetDisplay"), QStringLiteral("DoPlayButton") }));
    EXPECT_TRUE(allParked());
}

TEST_F(SkinButtonsFixture, BigReleasePostsTheDefaultMessageBeforeTheAction)
{
    QString line;
    bool hoverStoodDuringAction = false;
    actions.instead[QStringLiteral("ResetDisplay")] = [&] { line = QStringLiteral("default"); };
    actions.instead[QStringLiteral("SnoozerAlarme")] = [&] {
        line = QStringLiteral("snoozed");
        hoverStoodDuringAction = onButton(big[4], big[4].hover) && onButton(big[4], big[4].pressed);
    };
    click(big[4].normal);
    EXPECT_EQ(line, QStringLiteral("snoozed"));
    EXPECT_TRUE(hoverStoodDuringAction); // parked only after the action
    EXPECT_TRUE(allParked());
}

TEST_F(SkinButtonsFixture, SmallReleaseParksBeforeTheAction)
{
    bool parkedDuringAction = false;
    actions.instead[QStringLiteral("CreateIcon")] = [&] { parkedDuringAction = allParked(); };
    click(small[1].normal);
    EXPECT_TRUE(parkedDuringAction);
    EXPECT_TRUE(calls.isEmpty()); // no default message for the small buttons
}

TEST_F(SkinButtonsFixture, EachButtonRunsItsAction)
{
    struct Case {
        bool big;
        int index;
        QStringList expected;
    };
    const QString reset = QStringLiteral("ResetDisplay");
    // The order inside each list matters: button 2 opens the setup before it runs
    // UnclogWaitableTimer, while the standby button runs UnclogWaitableTimer first and
    // PrepareStandBy after it.
    const Case cases[] = {
        { true, 0, { reset, QStringLiteral("SetterTimer") } },
        { true, 2, { reset, QStringLiteral("MontrerSetup"), QStringLiteral("UnclogWaitableTimer") } },
        { true, 3, { reset, QStringLiteral("StopperAlarme") } },
        { true, 4, { reset, QStringLiteral("SnoozerAlarme") } },
        { true, 5, { reset, QStringLiteral("DoPlayButton") } },
        { false, 0, { QStringLiteral("showHelp") } },
        { false, 1, { QStringLiteral("CreateIcon") } },
        { false, 2, { QStringLiteral("FaireFermer") } },
        { false, 3, { QStringLiteral("UnclogWaitableTimer"), QStringLiteral("PrepareStandBy(0,0)") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.big ? "big " : "small ") + std::to_string(c.index));
        // Also drops what the previous click recorded, so each list starts empty.
        calls.clear();
        click(c.big ? big[c.index].normal : small[c.index].normal);
        EXPECT_EQ(calls, c.expected);
        EXPECT_TRUE(allParked());
    }
    // The cancel-timer button lies outside the face; its action is the table's.
    calls.clear();
    // Calls the table directly, so no ResetDisplay is expected: that message is posted by the
    // release handler.
    runBigButtonAction(actions, 1);
    EXPECT_EQ(calls, (QStringList { QStringLiteral("ResetTimer"), QStringLiteral("StopperAlarme") }));
}

// Tab walks the buttons as they stand on the face, a ring shows around the one that has the
// focus, and Enter presses it as a click does.
TEST_F(SkinButtonsFixture, TabWalksTheFaceWithARingAndEnterPresses)
{
    auto* line = new QLabel(fonds);
    line->setObjectName(QStringLiteral("line"));
    line->setGeometry(66, 218, 239, 18);
    line->show();
    int linePresses = 0;
    buttons->addKeyStop(line, [&] { ++linePresses; });
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const QStringList order = { QStringLiteral("small0"), QStringLiteral("small1"), QStringLiteral("small2"),
        QStringLiteral("big0"), QStringLiteral("big2"), QStringLiteral("small3"), QStringLiteral("line"),
        QStringLiteral("big3"), QStringLiteral("big4"), QStringLiteral("big5") };
    small[0].normal->setFocus(Qt::OtherFocusReason);
    QStringList reached { QApplication::focusWidget()->objectName() };
    for (int i = 1; i < order.size() + 1; ++i) {
        QWidget* from = QApplication::focusWidget();
        const QRect ringPlace
            = QRect(from->mapTo(&window, QPoint(0, 0)), from->size()).adjusted(-4, -4, 4, 4);
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        reached << to->objectName();
        // The ring stands around the button Tab reached, and no longer around the one it left.
        const QRect around = QRect(to->mapTo(&window, QPoint(0, 0)), to->size()).adjusted(-4, -4, 4, 4);
        const QImage shot = window.grab().toImage();
        const QColor ringColour = shot.pixelColor(around.center().x(), around.top() + 2);
        EXPECT_GT(ringColour.blue(), 150) << to->objectName().toStdString();
        EXPECT_LT(ringColour.red(), 100) << to->objectName().toStdString();
        if (!ringPlace.intersects(around)) {
            EXPECT_NE(shot.pixelColor(ringPlace.center().x(), ringPlace.top() + 2), ringColour)
                << from->objectName().toStdString();
        }
    }
    EXPECT_EQ(reached, order + QStringList { order.first() }) << "round the face and back to the start";

    struct Case {
        QLabel* stop;
        QStringList calls;
        int linePresses;
    };
    const Case cases[] = {
        { big[3].normal, { QStringLiteral("ResetDisplay"), QStringLiteral("StopperAlarme") }, 0 },
        { small[1].normal, { QStringLiteral("CreateIcon") }, 0 },
        { line, {}, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop->objectName().toStdString());
        calls.clear();
        linePresses = 0;
        c.stop->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.stop, Qt::Key_Return);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(linePresses, c.linePresses);
        EXPECT_TRUE(allParked());
    }

    // A focus the keyboard did not move shows no ring: the first Enter shows it, the second presses.
    window.setAttribute(Qt::WA_KeyboardFocusChange, false);
    big[4].normal->setFocus(Qt::OtherFocusReason);
    calls.clear();
    QTest::keyClick(big[4].normal, Qt::Key_Return);
    EXPECT_TRUE(calls.isEmpty());
    QTest::keyClick(big[4].normal, Qt::Key_Return);
    EXPECT_EQ(calls, (QStringList { QStringLiteral("ResetDisplay"), QStringLiteral("SnoozerAlarme") }));
}

TEST_F(SkinButtonsFixture, UnwiredActionsAndMissingPicturesDoNothing)
{
    RecordingUiPort ui;
    QuietMainWindowActions none;
    SkinButtons bare(none, kParkingLeft);
    const QRect place = big[4].normal->geometry();
    bare.setBigButton(4, { big[4].normal, nullptr, nullptr, nullptr });
    bare.SkinBut_MouseMove(4);
    bare.SkinButRollover_MouseDown(4);
    bare.SkinButRollover_MouseUp(4);
    bare.SkinCerButRoll_MouseUp(3);
    bare.RemoveButs();
    // The user sees the button stay as it was, and no error box: the program goes on.
    EXPECT_EQ(big[4].normal->geometry(), place);
    EXPECT_TRUE(big[4].normal->isVisible());
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.unloadAllCalls, 0);
    EXPECT_TRUE(ui.endAtOnceCodes.isEmpty());
}

} // namespace
