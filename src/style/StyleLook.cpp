#include "style/StyleLook.h"

#include "style/ColorContrast.h"
#include "style/StyleName.h"
#include "support/ColorUtils.h"

#include <initializer_list>

namespace {

// The background of the two that gives the text the least contrast.
quint32 WorseBackground(quint32 text, quint32 a, quint32 b)
{
    return ContrastRatio(text, a) <= ContrastRatio(text, b) ? a : b;
}

// A text colour readable on every one of the backgrounds (all dark or all
// light, as in every set): mended against the worst until none is left.
quint32 ReadableOnAll(quint32 preferred, std::initializer_list<quint32> backgrounds)
{
    quint32 c = preferred;
    for (int round = 0; round < 4; ++round) {
        quint32 worst = *backgrounds.begin();
        for (quint32 b : backgrounds)
            worst = WorseBackground(c, worst, b);
        if (ContrastRatio(c, worst) >= 4.5)
            break;
        c = ReadableTextColor(c, worst);
    }
    return c;
}

void SetStatusColors(TStyleLook& l)
{
    const auto readable = [&l](quint32 preferred) {
        return ReadableOnAll(preferred, {l.Window, l.Base, l.AlternateBase, l.UncheckedBackground});
    };
    l.StatusOk = readable(MakeRGB(0, 0, 255));
    l.StatusWarning = readable(MakeRGB(224, 128, 0));
    l.StatusError = readable(MakeRGB(255, 0, 0));
    l.StatusSkipped = readable(MixColors(l.Text, l.Base));
    l.Speed = readable(MakeRGB(0, 128, 0));
}

}  // namespace

TStyleLook StyleLookFromSet(const TStyleColorSet& s, bool bDark)
{
    TStyleLook l;
    l.bDark = bDark;
    l.Window = s[slPanelBackground];
    l.WindowText = ReadableTextColor(s[slPanelHeaderFont], l.Window);
    l.Base = s[slCellBackground];
    l.AlternateBase = s[slGridBackground];
    l.Text = ReadableTextColor(s[slCellFont], l.Base);
    l.DisabledText = MixColors(l.WindowText, l.Window);

    l.ButtonTop = s[slPanelHeaderStart];
    l.ButtonBottom = s[slPanelHeaderEnd];
    l.ButtonText = ReadableTextColorOnBoth(l.WindowText, l.ButtonTop, l.ButtonBottom);
    l.ButtonBorder = s[slPanelBorder];
    l.ButtonHot = s[slPanelHeaderHot];

    l.Highlight = s[slSelection];
    l.HighlightedText = ReadableTextColor(s[slSelectedText], l.Highlight);
    l.InactiveHighlight = s[slInactiveSelection];

    l.GridBackground = s[slGridBackground];
    l.GridLines = s[slGridLines];
    l.HeaderBackground = s[slHeaderBackground];
    l.HeaderText = ReadableTextColor(s[slHeaderFont], l.HeaderBackground);
    l.HeaderLines = s[slHeaderGridLines];
    l.FooterBackground = s[slFooterBackground];
    l.FooterNumericBackground = s[slFooterNumericBackground];
    l.FooterText = ReadableTextColorOnBoth(l.Text, l.FooterBackground, l.FooterNumericBackground);
    l.FooterBorder = s[slFooterBorder];
    l.UncheckedBackground = s[slUncheckedRowBackground];
    // Dimmed: grey 130 on dark styles, a darker grey on light ones; pushed
    // just far enough from the background to stay readable.
    l.UncheckedText = ReadableTextColor(bDark ? GrayColor(130) : GrayColor(110), l.UncheckedBackground);

    l.MenuBackground = s[slHeaderPanelBackground];
    l.MenuText = ReadableTextColor(l.WindowText, l.MenuBackground);
    l.MenuBorder = s[slHeaderPanelBorder];

    l.PanelHeaderTop = s[slPanelHeaderStart];
    l.PanelHeaderBottom = s[slPanelHeaderEnd];
    l.PanelHeaderText = ReadableTextColorOnBoth(s[slPanelHeaderFont], l.PanelHeaderTop, l.PanelHeaderBottom);
    l.PanelBorder = s[slPanelBorder];

    l.ScrollGroove = s[slSplitter];
    // The handle must be seen on its groove (a ratio of 2 is plenty for a shape).
    l.ScrollHandle = ReadableTextColor(s[slPanelHeaderEnd], l.ScrollGroove, 2.0);
    l.ScrollHandleHot = ReadableTextColor(s[slPanelHeaderHot], l.ScrollGroove, 2.5);
    l.Splitter = s[slSplitter];
    l.ProgressBackground = s[slProgressBackground];
    l.ProgressBorder = s[slProgressBorder];
    l.ProgressChunkStart = s[slLevel0Start];
    l.ProgressChunkEnd = s[slLevel0End];
    // On the empty bar: over a dark bar's light fill no one colour reads
    // (the program's own bar draws the text over its fill in another).
    l.ProgressText = ReadableTextColor(s[slProgressFont], l.ProgressBackground);
    l.Link = ReadableTextColor(s[slLinkNormal], l.Window, 3.0);
    l.LinkVisited = ReadableTextColor(s[slLinkVisited], l.Window, 3.0);
    // Spin boxes: the widget style paints their buttons a shade lighter than
    // the button colour, the arrows faded, and an arrow that cannot step
    // (at the minimum or maximum) halfway to the button colour. On a dark
    // style a darker button and a light arrow aimed above 3:1 keep both
    // arrows in sight.
    l.SpinButton = bDark ? ScaleColor(l.ButtonBottom, 25, false) : l.ButtonBottom;
    l.SpinArrow = ReadableOverlayColor(l.ButtonText, LightenColor(l.SpinButton, 15), kSpinArrowOpacity, 4.5);
    SetStatusColors(l);
    return l;
}

TStyleLook GetStyleLook(const QString& styleName)
{
    return StyleLookFromSet(GetStyleColorSet(styleName), IsDarkStyle(styleName));
}

QString ColorToHexText(quint32 color)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(color, r, g, b);
    return QStringLiteral("#%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'));
}
