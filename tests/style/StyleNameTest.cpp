// The first-word rule of the style tests and the colour set a name selects.
#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include "style/StyleColorSet.h"
#include "style/StyleName.h"

namespace {

// One case: the raw style name, the upper-cased first word StyleFirstWord must return, and the
// expected answers of IsPlatformLookStyle, IsDarkStyle and ColorSetIdForStyle for that same name.
struct TNameCase {
    const char* Name;
    const char* FirstWord;
    bool bWindows;
    bool bDark;
    TColorSetId Set;
};

TEST(StyleName, FirstWordDecidesWindowsDarkAndColourSet)
{
    // The cases show the rules. Case and outer spaces do not count. An empty or blank name counts
    // as Windows. ",", "." and ":" end the first word as a space does. Dark names with no colour
    // set of their own (Glossy, Jet, Onyx, Glow) fall back to csWindows. "Tablet Dark" yields
    // "TABLET", so it is neither dark nor csTabletDark.
    const TNameCase cases[] = {
        {"Windows", "WINDOWS", true, false, csWindows},
        {"  wInDoWs  ", "WINDOWS", true, false, csWindows},
        {"WINDOWS 10", "WINDOWS", true, false, csWindows},
        {"", "", true, false, csWindows},
        {"   ", "", true, false, csWindows},
        {"Charcoal Dark Slate", "CHARCOAL", false, true, csCharcoal},
        {"Charcoal", "CHARCOAL", false, true, csCharcoal},
        {"Luna,Mod", "LUNA", false, false, csLuna},
        {"Luna.Mod", "LUNA", false, false, csLuna},
        {"Carbon:Deep", "CARBON", false, true, csCarbon},
        // Only the first "," is replaced: the first word ends there.
        {"Auric,,x", "AURIC", false, true, csAuric},
        {"Glossy", "GLOSSY", false, true, csWindows},
        {"Jet", "JET", false, true, csWindows},
        {"Onyx Blue", "ONYX", false, true, csWindows},
        {"Glow", "GLOW", false, true, csWindows},
        {"Iceberg Classico", "ICEBERG", false, false, csIceberg},
        {"Silver", "SILVER", false, false, csSilver},
        {"Slate Classico Mod", "SLATE", false, false, csSlate},
        {"TabletDark", "TABLETDARK", false, true, csTabletDark},
        {"Tablet Dark", "TABLET", false, false, csWindows},
        {"Cobalt XEMedia", "COBALT", false, true, csCobalt},
        {"Sky", "SKY", false, false, csWindows},
        // "Windowsy" is not "Windows".
        {"Windowsy", "WINDOWSY", false, false, csWindows},
    };
    // All four functions are checked on each name, so a change to how the first word is cut shows
    // up in every answer that depends on it.
    for (const TNameCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        EXPECT_EQ(StyleFirstWord(name), QLatin1String(c.FirstWord));
        EXPECT_EQ(IsPlatformLookStyle(name), c.bWindows);
        EXPECT_EQ(IsDarkStyle(name), c.bDark);
        EXPECT_EQ(ColorSetIdForStyle(name), c.Set);
    }
}

}  // namespace
