#pragma once
// The list of visual styles: the built-in "Windows" style (the platform's own
// look, no style sheet) first, then one style per valid style sheet
// ("<Name>.qss", any case of the extension) directly in the styles folder, in
// name order. A style's name is its file name without the extension. The
// list remembers the active style; putting a style on the screen (palette,
// sheet) is the window layer's job, which reads ActiveStyle().
//
// Failures never stop the list: a missing folder gives "Windows" alone, a
// file that cannot be read or does not parse as a style sheet
// (style/StyleSheetCheck.h), or that repeats a name, is skipped. Each such
// case leaves one line in Problems() for the caller to show.
#include <QList>
#include <QString>
#include <QStringList>

struct TVisualStyle {
    QString Name;      // "Windows", or the file name without extension
    int Index = 0;     // position in the list
    QString FileName;  // full path of the sheet; empty for "Windows"
    QString Sheet;     // the sheet's text; empty for "Windows"
};

class TVisualStyles {
public:
    // Stores the folder and builds the list (GetStyles).
    explicit TVisualStyles(const QString& directory = QString());

    // Rebuilds the list from the folder; "Windows" becomes active.
    void GetStyles();

    // Activates the style whose name equals name without regard to case
    // (blanks around it ignored). False, and nothing changed, when there is none.
    bool SetStyle(const QString& name);
    // Position of the style name in the list (case-insensitive), or -1.
    int GetStyleIndex(const QString& name) const;
    // The next style in the list (after the last, the first) becomes active.
    void SetNextStyle();
    // "Windows" becomes active.
    void SetWindowsStyle();

    // Every name, one per line, an empty line, "Index: i / Name: n" per
    // entry, an empty line and "Active style index: i".
    QString AsText() const;

    QString Directory() const { return m_directory; }
    int Count() const { return static_cast<int>(m_styles.size()); }
    const TVisualStyle& Items(int index) const { return m_styles.at(index); }
    QStringList Names() const;
    const TVisualStyle& ActiveStyle() const { return m_styles.at(m_activeIndex); }
    // One line per skipped file or missing folder, from the last GetStyles.
    const QStringList& Problems() const { return m_problems; }
    // The styles folder existed at the last GetStyles.
    bool FolderFound() const { return m_bFolderFound; }

private:
    QString m_directory;
    QList<TVisualStyle> m_styles;
    int m_activeIndex = 0;
    QStringList m_problems;
    bool m_bFolderFound = false;
};
