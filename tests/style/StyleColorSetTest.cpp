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
    struct TCase {
        quint32 A, B;  // RRGGBB
        double Ratio;
    } const cases[] = {
        {0x000000, 0xFFFFFF, 21.0},
        {0xFFFFFF, 0x000000, 21.0},  // order does not matter
        {0xFFFFFF, 0xFFFFFF, 1.0},
        {0x767676, 0xFFFFFF, 4.54},  // the well-known grey at the 4.5 limit on white
        {0x1F1F1F, 0x3A3A3A, 1.45},  // a black glyph on a dark tool bar
        {0x005B00, 0x333333, 1.50},  // dark green figures on a dark window
        {0xFF0000, 0x333333, 3.16},  // pure red on a dark window
        {0x0000FF, 0xFFFFFF, 8.59},
        {0xFF0000, 0xFFFFFF, 4.00},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(Hex(c.A), Hex(c.B)), c.Ratio, 0.01) << std::hex << c.A << " on " << c.B;
}

TEST(ColorContrast, BlendingAndOverlaysCountWhatTheEyeSees)
{
    EXPECT_EQ(BlendColors(Hex(0xFFFFFF), Hex(0x000000), 0.5), Hex(0x808080));
    EXPECT_EQ(BlendColors(Hex(0x123456), Hex(0xABCDEF), 1.0), Hex(0x123456));
    EXPECT_EQ(BlendColors(Hex(0x123456), Hex(0xABCDEF), 0.0), Hex(0xABCDEF));
    // A light arrow at 63 % on a blue-grey face: too faint as it is; the
    // mended colour is readable once blended, and lighter than the original.
    const quint32 face = Hex(0x4F5A80);
    const quint32 arrow = Hex(0xDCDCDC);
    EXPECT_LT(ContrastRatio(BlendColors(arrow, face, kSpinArrowOpacity), face), 3.0);
    const quint32 mended = ReadableOverlayColor(arrow, face, kSpinArrowOpacity, 3.0);
    EXPECT_GE(ContrastRatio(BlendColors(mended, face, kSpinArrowOpacity), face), 3.0);
    EXPECT_GT(RelativeLuminance(mended), RelativeLuminance(arrow));
    // Out of reach: the lightest there is.
    EXPECT_EQ(ReadableOverlayColor(arrow, face, 0.1, 3.0), Hex(0xFFFFFF));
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

// The colours of what became of a file stand out from every background they
// are drawn on and from each other; the spin box arrows from their face.
TEST(StyleLook, StatusColoursAreReadableAndDistinctInEverySet)
{
    for (int i = 0; i < kColorSetCount; ++i) {
        const auto id = static_cast<TColorSetId>(i);
        SCOPED_TRACE(ColorSetName(id).toStdString());
        const TStyleLook l = GetStyleLook(ColorSetName(id));
        const quint32 statuses[] = {l.StatusOk, l.StatusWarning, l.StatusError, l.StatusSkipped, l.Speed};
        for (quint32 text : statuses) {
            for (quint32 back : {l.Window, l.Base, l.AlternateBase, l.UncheckedBackground})
                EXPECT_GE(ContrastRatio(text, back), 4.5) << std::hex << text << " on " << back;
        }
        EXPECT_NE(l.StatusOk, l.StatusError);
        EXPECT_NE(l.StatusWarning, l.StatusError);
        EXPECT_NE(l.StatusSkipped, l.StatusOk);
        const quint32 face = LightenColor(l.SpinButton, 15);
        EXPECT_GE(ContrastRatio(BlendColors(l.SpinArrow, face, kSpinArrowOpacity), face), 3.0);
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
