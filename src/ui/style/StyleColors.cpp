/*
 * Turns the core colour values into Qt types: ToQColor unpacks one value, PaletteFromLook builds
 * the application palette from a look, and GridColorsForStyle and ProgressBarColorsForStyle fill
 * the records of the self-painting file grid and progress bar by style name. Every colour goes
 * through ToQColor, and QColor(r, g, b) is fully opaque, so no colour made here carries
 * transparency.
 */
#include "ui/style/StyleColors.h"

#include "style/ColorContrast.h"
#include "style/StyleColorSet.h"
#include "support/ColorUtils.h"
#include "ui/controls/StackedProgressBar.h"
#include "ui/style/FileGridColors.h"

QColor ToQColor(quint32 color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    return QColor(r, g, b);
}

QPalette PaletteFromLook(const TStyleLook& l)
{
    QPalette p;
    // setColor without a group sets the role in the active, inactive and disabled groups alike, so
    // these calls must come before the group-specific overrides further down, which they would
    // otherwise undo.
    const auto set = [&p](QPalette::ColorRole role, quint32 color) { p.setColor(role, ToQColor(color)); };
    set(QPalette::Window, l.Window);
    set(QPalette::WindowText, l.WindowText);
    set(QPalette::Base, l.Base);
    set(QPalette::AlternateBase, l.AlternateBase);
    set(QPalette::Text, l.Text);
    set(QPalette::ToolTipBase, l.Base);
    set(QPalette::ToolTipText, l.Text);
    set(QPalette::PlaceholderText, l.DisabledText);
    set(QPalette::Button, l.ButtonBottom);
    set(QPalette::ButtonText, l.ButtonText);
    set(QPalette::BrightText, l.bDark ? 0xFFFFFF : 0x000000);
    set(QPalette::Highlight, l.Highlight);
    set(QPalette::HighlightedText, l.HighlightedText);
    set(QPalette::Link, l.Link);
    set(QPalette::LinkVisited, l.LinkVisited);
    set(QPalette::Light, LightenColor(l.ButtonTop, 40));
    set(QPalette::Midlight, LightenColor(l.ButtonTop, 20));
    set(QPalette::Mid, l.ButtonBorder);
    set(QPalette::Dark, LightenColor(l.ButtonBorder, -30));
    set(QPalette::Shadow, 0x000000);
    p.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(l.InactiveHighlight));
    // On a dark look the text of an inactive selection takes the ordinary text colour instead of
    // HighlightedText.
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, ToQColor(l.bDark ? l.Text : l.HighlightedText));
    // Only these three text roles are dimmed in the disabled group; every other role keeps the
    // colour set for all groups.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, ToQColor(l.DisabledText));
    return p;
}

TFileGridColors GridColorsForStyle(const QString& styleName)
{
    const TStyleLook l = GetStyleLook(styleName);
    TFileGridColors c;
    c.UncheckedBackground = ToQColor(l.UncheckedBackground);
    c.UncheckedText = ToQColor(l.UncheckedText);
    c.FooterBackground = ToQColor(l.FooterBackground);
    c.FooterNumericBackground = ToQColor(l.FooterNumericBackground);
    c.FooterBorder = ToQColor(l.FooterBorder);
    c.FooterText = ToQColor(l.FooterText);
    c.StatusDone = ToQColor(l.StatusOk);
    c.StatusWarning = ToQColor(l.StatusWarning);
    c.StatusError = ToQColor(l.StatusError);
    c.StatusSkipped = ToQColor(l.StatusSkipped);
    return c;
}

TStackedProgressBarColors ProgressBarColorsForStyle(const QString& styleName)
{
    const TStyleColorSet s = GetStyleColorSet(styleName);
    TStackedProgressBarColors c;
    c.Background = ToQColor(s[slProgressBackground]);
    c.Border = ToQColor(s[slProgressBorder]);
    c.Font = ToQColor(ReadableTextColor(s[slProgressFont], s[slProgressBackground]));
    // The start and end slots of the levels are interleaved, so level n reads slLevel0Start + 2n
    // and slLevel0End + 2n; level 1, for example, starts at slLevel0Start + 2. The loop runs once
    // for each element of the LevelFont array.
    for (size_t level = 0; level < c.LevelFont.size(); ++level) {
        const quint32 start = s[slLevel0Start + 2 * int(level)];
        const quint32 end = s[slLevel0End + 2 * int(level)];
        c.LevelStart[level] = ToQColor(start);
        c.LevelEnd[level] = ToQColor(end);
        // The percentage over a level's fill must stay readable at both ends of its gradient, so
        // the preferred font colour is checked against the start and end colours together.
        c.LevelFont[level] = ToQColor(ReadableTextColorOnBoth(s[slProgressFont], start, end));
    }
    return c;
}
