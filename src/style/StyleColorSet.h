#pragma once
// The colour sets of the visual styles: ten sets of 53 colour slots, chosen
// by the first word of a style name (style/StyleName.h). Colours are 32-bit
// values with red in the lowest byte (support/ColorUtils.h); slot 28 holds a
// signed percentage instead of a colour. Slots 10 and 11 are not used.
//
// The sets are constant data. The Windows set holds the colours the controls
// have without a style (the "system" colours of the table are the platform's
// defaults: button face F0F0F0, window text 000000, button shadow A0A0A0).
#include <QString>
#include <QtGlobal>

#include <array>

inline constexpr int kStyleColorSlotCount = 53;

// The sets in their stored order.
enum TColorSetId {
    csAuric,
    csCarbon,
    csCharcoal,
    csIceberg,
    csLuna,
    csSilver,
    csSlate,
    csTabletDark,
    csWindows,
    csCobalt
};
inline constexpr int kColorSetCount = 10;

// Names of the slots (the meaning of each in the comments).
enum TColorSlot {
    slGridBackground = 0,            // grid background
    slHeaderBackground = 1,          // column header background; corner boxes
    slHeaderGridLines = 2,           // header grid lines; top corner box border
    slHeaderFont = 3,                // header font
    slCellBackground = 4,            // cell background
    slGridLines = 5,                 // grid lines
    slCellFont = 6,                  // cell font
    slSelectedText = 7,              // selected text
    slSelection = 8,                 // selection
    slInactiveSelection = 9,         // inactive selection
    slUncheckedRowBackground = 12,   // unchecked row background (file list)
    slFooterBackground = 13,         // footer background
    slFooterSplitter = 14,           // footer area splitter
    slFooterNumericBackground = 15,  // footer background of numeric columns (file list)
    slFooterBorder = 16,             // footer border; bottom corner box border
    slIndicatorBackground = 17,      // row indicator background
    slIndicatorGridLines = 18,       // row indicator grid lines
    slIndicatorSelectedLine = 19,    // row indicator grid line, selected row
    slIndicatorHotBackground = 20,   // row indicator hot background
    slIndicatorHotTriangle = 21,     // row indicator hot triangle
    slSortedColumnShade = 22,        // sorted column shade
    slPanelBackground = 23,          // panel background
    slPanelHeaderStart = 24,         // panel header (gradient start)
    slPanelHeaderEnd = 25,           // panel header (gradient end); about window bars
    slPanelBorder = 26,              // panel border
    slPanelHeaderHotBorder = 27,     // panel header hot border
    slHotGradientPercent = 28,       // hot gradient end, percent (signed, not a colour)
    slPanelHeaderFont = 29,          // panel header font
    slPanelHeaderHot = 30,           // panel header hot
    slToggleTriangle = 31,           // toggle triangle
    slToggleTriangleHot = 32,        // toggle triangle hot
    slHeaderPanelBackground = 33,    // header panel background
    slHeaderPanelHeader = 34,        // header panel header
    slHeaderPanelBorder = 35,        // header panel border
    slSplitter = 36,                 // splitter; data-streams label background
    slSplitterHot = 37,              // splitter hot
    slSplitterGrip = 38,             // splitter grip
    slLinkNormal = 39,               // link normal
    slLinkHot = 40,                  // link hot
    slLinkDisabled = 41,             // link disabled
    slLinkVisited = 42,              // link visited
    slLinkVisitedHot = 43,           // link visited hot
    slProgressBackground = 44,       // progress bar background
    slProgressBorder = 45,           // progress bar border
    slProgressFont = 46,             // progress percentage font
    slLevel0Start = 47,
    slLevel0End = 48,
    slLevel1Start = 49,
    slLevel1End = 50,
    slLevel2Start = 51,
    slLevel2End = 52,
};

// One colour set: a copy; windows never change the table.
struct TStyleColorSet {
    std::array<quint32, kStyleColorSlotCount> Slots {};

    quint32 operator[](int slot) const { return Slots.at(static_cast<size_t>(slot)); }
    // Slot 28: the signed percentage of the hot gradient end.
    int HotPercent() const { return static_cast<qint32>(Slots[slHotGradientPercent]); }
};

// The set a style name selects by its first word: AURIC, CARBON, CHARCOAL,
// ICEBERG, LUNA, SILVER, SLATE, TABLETDARK and COBALT select the set of that
// name; WINDOWS, an empty name and every other word the Windows set.
TColorSetId ColorSetIdForStyle(const QString& styleName);
TStyleColorSet GetStyleColorSet(const QString& styleName);
TStyleColorSet ColorSetById(TColorSetId id);
// The set's name as the styles folder spells it ("TabletDark", "Windows").
QString ColorSetName(TColorSetId id);
