/*
 * Decides and paints the look of each entry in the profile box. ProfileItemColors builds the
 * colours in layers, each overriding the one before: a base chosen by the first word of the style
 * name, then colour markers in the entry text, then the profile's own colours, and last the
 * selection colour. The delegate reads the raw text and colour roles that the profile panel stores
 * with each item and passes the style name set through SetStyleName. It paints a vertical gradient
 * with the caption, and sizeHint makes room for entries of several lines.
 */
#include "ui/encoding/ProfileItemDelegate.h"

#include "encoding/Profiles.h"
#include "style/StyleName.h"
#include "support/ColorUtils.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

QString StyleKey(const QString& styleName)
{
    return StyleFirstWord(styleName);
}

}  // namespace

QColor ColorFromBGR(quint32 value)
{
    int r = 0, g = 0, b = 0;
    SplitRGB(value, r, g, b);
    return QColor(r, g, b);
}

TProfileItemColors ProfileItemColors(const QString& styleName, int itemIndex, const QString& rawText,
                                     quint32 bgColor, quint32 fontColor, bool bSelected,
                                     const QColor& windowText)
{
    TProfileItemColors c;
    // Only row 1, the encoder defaults entry, is bold.
    c.bBold = itemIndex == 1;
    const QString key = StyleKey(styleName);
    const QColor light(220, 220, 220);
    // Any key not named in these branches gets the grey base of the last branch.
    if (key == QLatin1String("AURIC")) {
        c.Background = QColor(63, 63, 63);
        c.Text = light;
    } else if (key == QLatin1String("CARBON")) {
        c.Background = QColor(25, 25, 25);
        c.Text = light;
    } else if (key == QLatin1String("CHARCOAL")) {
        c.Background = QColor(35, 35, 35);
        c.Text = light;
    } else if (key == QLatin1String("ICEBERG") || key == QLatin1String("LUNA") || key == QLatin1String("SILVER")
               || key == QLatin1String("SLATE")) {
        c.Background = Qt::white;
        c.Text = windowText;
    } else if (key == QLatin1String("TABLETDARK")) {
        c.Background = QColor(44, 50, 78);
        c.Text = light;
    } else if (key == QLatin1String("COBALT")) {
        c.Background = QColor(4, 7, 14);
        c.Text = Qt::white;
    } else {
        c.Background = QColor(91, 91, 91);
        c.Text = Qt::white;
    }

    const TProfileItemLook look = ParseProfileItemLook(rawText);
    c.Caption = look.Text;
    if (look.HasBackground)
        c.Background = ColorFromBGR(look.Background);
    if (look.HasFont)
        c.Text = ColorFromBGR(look.Font);

    // A set profile background brings the profile's font colour with it. A font colour alone goes
    // on a white background.
    if (bgColor != ProfileColorNotSet) {
        c.Background = ColorFromBGR(bgColor);
        c.Text = ColorFromBGR(fontColor);
    } else if (fontColor != ProfileColorNotSet) {
        c.Background = Qt::white;
        c.Text = ColorFromBGR(fontColor);
    }

    if (bSelected) {
        // Selection overrides everything else: a blue that is scaled more for COBALT and
        // TABLETDARK (26) than for other dark styles (10), with white text.
        quint32 selected = MakeRGB(0, 128, 255);
        if (key == QLatin1String("COBALT") || key == QLatin1String("TABLETDARK"))
            selected = ScaleColor(selected, 26, false);
        else if (IsDarkStyle(styleName))
            selected = ScaleColor(selected, 10, false);
        c.Background = ColorFromBGR(selected);
        c.Text = Qt::white;
    }
    return c;
}

TProfileItemDelegate::TProfileItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

namespace {

// A role without data, as on entries 0 and 1, which get no colour roles, counts as not set.
quint32 RoleColor(const QModelIndex& index, int role)
{
    const QVariant v = index.data(role);
    return v.isValid() ? v.toUInt() : ProfileColorNotSet;
}

}  // namespace

void TProfileItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QString raw = index.data(ProfileRawTextRole).toString();
    if (raw.isEmpty())
        raw = index.data(Qt::DisplayRole).toString();
    // A focused item is painted as selected too.
    const bool selected = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const TProfileItemColors c =
        ProfileItemColors(m_StyleName, index.row(), raw, RoleColor(index, ProfileBgColorRole),
                          RoleColor(index, ProfileFontColorRole), selected,
                          option.palette.color(QPalette::WindowText));
    painter->save();
    QLinearGradient gradient(option.rect.topLeft(), option.rect.bottomLeft());
    gradient.setColorAt(0, c.Background.lighter(106));
    gradient.setColorAt(1, c.Background.darker(106));
    painter->fillRect(option.rect, gradient);
    QFont f = option.font;
    f.setBold(c.bBold);
    painter->setFont(f);
    painter->setPen(c.Text);
    const QRect textRect = option.rect.adjusted(4, 1, -2, -1);
    QString text = c.Caption;
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextExpandTabs, text);
    painter->restore();
}

QSize TProfileItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    QString text = index.data(ProfileRawTextRole).toString();
    if (text.isEmpty())
        text = index.data(Qt::DisplayRole).toString();
    // The line count is the number of newlines plus one. For example, "A\nB" gives 2 × lineSpacing
    // + 6, and the result is never less than the base hint.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    const int height = option.fontMetrics.lineSpacing() * lines + 6;
    size.setHeight(qMax(size.height(), height));
    return size;
}
