#pragma once
// Puts a visual style on the screen for the whole application: the named
// styles run on Qt's Fusion style with the palette of their colour set and
// their style sheet from the styles folder; "Windows" (and any name that is
// not in the list) is the platform's own look: the style and palette the
// application had when the applier was created, and no sheet. Spin boxes get
// a palette of their own whose window text is the look's arrow colour. Every widget,
// shown or hidden, follows at once; the windows then re-apply the colours
// they paint themselves (SetStyleColors).
#include <QPalette>
#include <QString>

class TVisualStyles;
struct TVisualStyle;

class TStyleApplier {
public:
    // Records the platform look of the running QApplication.
    TStyleApplier();

    // Applies the active style of the list.
    void Apply(const TVisualStyles& styles);
    // Applies one style (for a style of the list; Name decides the palette).
    void Apply(const TVisualStyle& style);
    // The platform's own look.
    void ApplyPlatformLook();

    QString PlatformStyleName() const { return m_PlatformStyle; }

private:
    QString m_PlatformStyle;
    QPalette m_PlatformPalette;
    QPalette m_PlatformSpinPalette;
};
