#include "ui/style/StyleApplier.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include "style/StyleLook.h"
#include "style/VisualStyles.h"
#include "ui/style/StyleColors.h"

TStyleApplier::TStyleApplier()
{
    if (QStyle* style = QApplication::style())
        m_platformStyle = style->name();
    m_platformPalette = QApplication::palette();
}

void TStyleApplier::Apply(const TVisualStyles& styles)
{
    Apply(styles.ActiveStyle());
}

void TStyleApplier::Apply(const TVisualStyle& style)
{
    if (style.Sheet.isEmpty() && style.FileName.isEmpty()) {
        ApplyPlatformLook();
        return;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(PaletteFromLook(GetStyleLook(style.Name)));
    app->setStyleSheet(style.Sheet);
}

void TStyleApplier::ApplyPlatformLook()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    app->setStyleSheet(QString());
    if (!m_platformStyle.isEmpty() && QApplication::style()->name().compare(m_platformStyle, Qt::CaseInsensitive) != 0)
        if (QStyle* s = QStyleFactory::create(m_platformStyle))
            QApplication::setStyle(s);
    QApplication::setPalette(m_platformPalette);
}
