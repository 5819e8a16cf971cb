// The colour table as data and the readable look derived from it.
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include "style/ColorContrast.h"
#include "style/StyleColorSet.h"
#include "style/StyleLook.h"
#include "support/ColorUtils.h"

namespace {

quint32 Hex(quint32 rrggbb)
{
    return MakeRGB(int((rrggbb >> 16) & 0xFF), int((rrggbb >> 8) & 0xFF), int(rrggbb & 0xFF));
}

TEST(StyleColorSet, SlotsHoldTheTableValuesRedInTheLowestByte)
{
    struct TCase {
        const char* Style;
        int Slot;
        quint32 RRGGBB;
    } const cases[] = {
        {"Carbon", slGridBackground, 0x202020},
        {"Auric", slSelection, 0xF5D889},
        {"Cobalt", slHeaderFont, 0x000000},
        {"TabletDark", slLevel2End, 0x0C6352},
        {"Iceberg", slIndicatorSelectedLine, 0x0C396B},
        {"Luna Mod", slLinkNormal, 0x0000FF},
        {"Silver", slUncheckedRowBackground, 0xD6D6D6},
        {"Slate", slFooterBackground, 0xE5E5E5},
        {"Charcoal Dark Slate", slPanelHeaderHot, 0x505050},
        // The platform defaults stand for the "system" colours of the Windows set.
        {"Windows", slPanelBackground, 0xF0F0F0},
        {"Windows", slLinkDisabled, 0xA0A0A0},
        {"Windows", slIndicatorSelectedLine, 0x8C856E},
        {"Glossy", slFooterNumericBackground, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Style);
        SCOPED_TRACE(c.Slot);
        EXPECT_EQ(GetStyleColorSet(QString::fromLatin1(c.Style))[c.Slot], Hex(c.RRGGBB));
    }
}

TEST(StyleColorSet, SlotTwentyEightIsASignedPercentage)
{
    EXPECT_EQ(GetStyleColorSet("Iceberg").HotPercent(), -140);
    EXPECT_EQ(GetStyleColorSet("Cobalt").HotPercent(), -10);
    EXPECT_EQ(GetStyleColorSet("Carbon").HotPercent(), -20);
    EXPECT_EQ(GetStyleColorSet("Windows").HotPercent(), 0);
}

TEST(StyleColorSet, EveryNamedSetIsDistinctAndNamedAsItsFile)
{
    for (int i = 0; i < kColorSetCount; ++i) {
        const auto id = static_cast<TColorSetId>(i);
        const QString name = ColorSetName(id);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ColorSetIdForStyle(name), id);
        for (int j = i + 1; j < kColorSetCount; ++j)
            EXPECT_NE(ColorSetById(id).Slots, ColorSetById(static_cast<TColorSetId>(j)).Slots);
    }
}

TEST(ColorContrast, RatiosFollowTheWcagFormula)
{
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0xFFFFFF), 1.0, 1e-9);
    // #767676 on white is the well-known 4.54:1.
    EXPECT_NEAR(ContrastRatio(Hex(0x767676), 0xFFFFFF), 4.54, 0.01);
}

TEST(ColorContrast, ReadableTextKeepsAGoodColourAndMendsABadOneJustEnough)
{
    // Enough contrast: unchanged.
    EXPECT_EQ(ReadableTextColor(Hex(0xE6E6E6), Hex(0x424242)), Hex(0xE6E6E6));
    struct TCase {
        quint32 Text, Back;
    } const bad[] = {
        {0xC8C8C8, 0xD1DEE9},                        // Iceberg header font on its header: lighter text on light
        {0x000000, 0x13171E},                        // Cobalt header font on its header: black on near black
        {0x394264, 0x14121B},                        // TabletDark progress font on its bar
        {0xFFFFFF, 0xFFFFFF}, {0x808080, 0x808080},  // mid grey on itself: either way works
    };
    for (const auto& c : bad) {
        const quint32 mended = ReadableTextColor(Hex(c.Text), Hex(c.Back));
        EXPECT_GE(ContrastRatio(mended, Hex(c.Back)), 4.5) << std::hex << c.Text << " on " << c.Back;
        EXPECT_NE(mended, Hex(c.Text));
    }
}

// Every text of the derived look stands out from the backgrounds it is drawn
// on, in every set; dark styles are dark and light ones light.
TEST(StyleLook, EveryTextIsReadableOnItsBackgroundInEverySet)
{
    const char* const styles[]
        = {"Windows", "Auric", "Carbon", "Charcoal", "Cobalt", "Iceberg", "Luna", "Silver", "Slate", "TabletDark"};
    for (const char* style : styles) {
        SCOPED_TRACE(style);
        const TStyleLook l = GetStyleLook(QString::fromLatin1(style));
        const std::pair<quint32, quint32> pairs[] = {
            {l.WindowText, l.Window},
            {l.Text, l.Base},
            {l.ButtonText, l.ButtonTop},
            {l.ButtonText, l.ButtonBottom},
            {l.HighlightedText, l.Highlight},
            {l.HeaderText, l.HeaderBackground},
            {l.FooterText, l.FooterBackground},
            {l.FooterText, l.FooterNumericBackground},
            {l.UncheckedText, l.UncheckedBackground},
            {l.MenuText, l.MenuBackground},
            {l.PanelHeaderText, l.PanelHeaderTop},
            {l.PanelHeaderText, l.PanelHeaderBottom},
            {l.ProgressText, l.ProgressBackground},
        };
        for (const auto& [text, back] : pairs)
            EXPECT_GE(ContrastRatio(text, back), 4.5) << std::hex << text << " on " << back;
        EXPECT_GE(ContrastRatio(l.ScrollHandle, l.ScrollGroove), 2.0);
        const double window = RelativeLuminance(l.Window);
        const double base = RelativeLuminance(l.Base);
        if (l.bDark) {
            EXPECT_LT(window, 0.2);
            EXPECT_LT(base, 0.2);
        } else {
            EXPECT_GT(window, 0.4);
            EXPECT_GT(base, 0.4);
        }
    }
}

TEST(StyleLook, UncheckedRowsAreDimmerThanCheckedOnes)
{
    for (const char* style : {"Windows", "Carbon", "Charcoal", "Luna", "TabletDark"}) {
        SCOPED_TRACE(style);
        const TStyleLook l = GetStyleLook(QString::fromLatin1(style));
        EXPECT_LT(ContrastRatio(l.UncheckedText, l.UncheckedBackground), ContrastRatio(l.Text, l.Base));
    }
}

}  // namespace
