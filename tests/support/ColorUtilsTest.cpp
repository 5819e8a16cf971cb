#include "support/ColorUtils.h"

#include <gtest/gtest.h>

TEST(ColorUtils, RedIsTheLowestByte)
{
    EXPECT_EQ(MakeRGB(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(MakeRGB(0, 128, 255), 0xFF8000u);
    EXPECT_EQ(MakeRGB(300, -5, 255), 0xFF00FFu);  // channels are clamped
    EXPECT_EQ(GrayColor(229), 0xE5E5E5u);
    int r = -1, g = -1, b = -1;
    SplitRGB(0xAB563412u, r, g, b);  // the top byte is ignored
    EXPECT_EQ(r, 0x12);
    EXPECT_EQ(g, 0x34);
    EXPECT_EQ(b, 0x56);
}

TEST(ColorUtils, LightenColor)
{
    const quint32 c = MakeRGB(0, 100, 255);
    EXPECT_EQ(LightenColor(c, 0), c);
    EXPECT_EQ(LightenColor(c, 100), 0xFFFFFFu);
    // 50 % of the way to white: 0 + 127.5 -> 128 (half to even), 100 + 77.5 -> 178
    EXPECT_EQ(LightenColor(c, 50), MakeRGB(128, 178, 255));
    // Negative percentages darken and stay in range.
    EXPECT_EQ(LightenColor(MakeRGB(200, 255, 0), -10), MakeRGB(194, 255, 0));
    EXPECT_EQ(LightenColor(MakeRGB(10, 20, 30), -1000), MakeRGB(0, 0, 0));
    EXPECT_EQ(LightenColor(c, 1000), 0xFFFFFFu);
}

TEST(ColorUtils, ScaleColorStaysInRange)
{
    // Selection colour of the dark styles: darkened by 26 and 10 per cent.
    EXPECT_EQ(ScaleColor(0xFF8000u, 26, false), MakeRGB(0, 95, 189));
    EXPECT_EQ(ScaleColor(MakeRGB(248, 234, 152), 10, false), MakeRGB(224, 211, 137));
    EXPECT_EQ(ScaleColor(MakeRGB(100, 200, 250), 40, true), MakeRGB(140, 255, 255));
    EXPECT_EQ(ScaleColor(MakeRGB(100, 200, 250), 150, false), MakeRGB(0, 0, 0));
    EXPECT_EQ(ScaleColor(MakeRGB(1, 2, 3), 0, true), MakeRGB(1, 2, 3));
    EXPECT_EQ(ScaleColor(MakeRGB(255, 255, 255), -50, true), MakeRGB(128, 128, 128));
}
