#pragma once
// Drawing of the profile box entries: the style's colours, the colour
// markers in an entry's text, the colours a profile file names, the
// selection colour, a bold "Encoder default settings" entry and entries of
// several lines.
#include <QColor>
#include <QStyledItemDelegate>

#include "encoding/ProfileInfo.h"

// Item data roles of the profile box.
enum TProfileItemRole {
    ProfileRawTextRole = Qt::UserRole + 1,  // QString: the entry text with its markers
    ProfileBgColorRole,                     // uint: BgColor of the profile ($00BBGGRR)
    ProfileFontColorRole,                   // uint: FontColor of the profile
};

struct TProfileItemColors {
    QColor Background;
    QColor Text;
    bool bBold = false;
    QString Caption;  // the text shown (before the first marker)
};

// The colours of entry itemIndex of the box. rawText is the entry text with
// its markers; bgColor and fontColor are the profile's own colours (0xFFFFFF:
// not set; entries 0 and 1 pass 0xFFFFFF). windowText is the platform's
// window-text colour (used by the light styles).
TProfileItemColors ProfileItemColors(const QString& styleName, int itemIndex, const QString& rawText,
                                     quint32 bgColor, quint32 fontColor, bool bSelected,
                                     const QColor& windowText);

// A $00BBGGRR value as a colour, and back.
QColor ColorFromBGR(quint32 value);

class TProfileItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TProfileItemDelegate(QObject* parent = nullptr);

    void SetStyleName(const QString& styleName) { m_StyleName = styleName; }
    QString StyleName() const { return m_StyleName; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QString m_StyleName = QStringLiteral("Windows");
};
