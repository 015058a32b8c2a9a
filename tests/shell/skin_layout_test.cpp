/*
 * Checks the skin's geometry as plain calculations, with no window opened: control positions at 15
 * twips per pixel (96 dpi) and 12 (120 dpi), the round region's box, and the centred window
 * corner. The position tests walk the shared control table, so a control added there is covered
 * too.
 */
#include "shell/skin_layout.h"

#include <gtest/gtest.h>

TEST(SkinLayout, At96DpiEveryControlStaysWhereItWasDesigned)
{
    bool ok = false;
    const SkinLayout::Placement p = SkinLayout::placeControls(15.0, &ok);
    ASSERT_TRUE(ok);
    EXPECT_DOUBLE_EQ(p.ScaleFactor, 1.0);
    EXPECT_EQ(p.bannerHomeLeft, 73);
    EXPECT_DOUBLE_EQ(p.OrigMainPMLeft, 193.0);
    for (const SkinLayout::Control& c : SkinLayout::controls()) {
        const QPointF expected
            = c.name == QLatin1String("MasqueCloche") ? QPointF(73, 190) : QPointF(c.design);
        EXPECT_EQ(p.positions.value(c.name), expected) << c.name.toStdString();
    }
}

TEST(SkinLayout, At120DpiTheRescaledControlsLandOnTheirDesignPixels)
{
    const SkinLayout::Placement p = SkinLayout::placeControls(12.0);
    EXPECT_NEAR(p.ScaleFactor, 0.8, 1e-12);
    EXPECT_EQ(p.bannerHomeLeft, 58); // 73 x 0.8 = 58.4
    for (const SkinLayout::Control& c : SkinLayout::controls()) {
        if (!c.rescaled || c.name == QLatin1String("MasqueCloche"))
            continue;
        const QPointF at = p.positions.value(c.name);
        EXPECT_NEAR(at.x(), c.design.x(), 1e-9) << c.name.toStdString();
        EXPECT_NEAR(at.y(), c.design.y(), 1e-9) << c.name.toStdString();
    }
    // 240 x 0.8 = 192 scaled, then 192 x 15 / 12 = 240 again: the factor cancels the denser
    // screen.
    EXPECT_EQ(p.positions.value(QStringLiteral("SkinBut2")), QPointF(240, 136));
    // Controls left out of the rescaling keep their twips and so move on a denser screen.
    EXPECT_EQ(p.positions.value(QStringLiteral("SmallAMPMSign0")), QPointF(202 * 1.25, 191 * 1.25));
}

TEST(SkinLayout, AReferenceLeftOfZeroIsReportedNotDividedBy)
{
    // Starts true so that only the call itself can make it false.
    bool ok = true;
    const SkinLayout::Placement p = SkinLayout::placeControls(0.0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.ScaleFactor, 0.0);
    EXPECT_TRUE(p.positions.isEmpty());
}

TEST(SkinLayout, RegionIsTheCircleBelowTheCaptionHeight)
{
    const QRect box = SkinLayout::ellipseBox(18);
    EXPECT_EQ(box.left(), 5);
    EXPECT_EQ(box.top(), 22);
    // left() + width() is used because QRect's right() is one less: 5 + 367 = 372.
    EXPECT_EQ(box.left() + box.width(), 372);
    EXPECT_EQ(box.top() + box.height(), 389);
    EXPECT_EQ(SkinLayout::ellipseBox(0), QRect(5, 4, 367, 367));
}

TEST(SkinLayout, CentringHalvesTheDifferenceInWholeTwips)
{
    // 1280 x 1024 pixels: (19200 - 5880) / 2 and (15360 - 5970) / 2.
    EXPECT_EQ(SkinLayout::centredTopLeftTwips(QSize(19200, 15360), QSize(5880, 5970)), QPoint(6660, 4695));
    // One spare twip halves to 0, not to a rounded-up 1.
    EXPECT_EQ(SkinLayout::centredTopLeftTwips(QSize(5881, 5971), QSize(5880, 5970)), QPoint(0, 0));
}
