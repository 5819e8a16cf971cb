#include "ui/style/StyleApplier.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QVariant>

#include "style/StyleLook.h"
#include "style/VisualStyles.h"
#include "ui/style/StyleColors.h"

namespace {

// The platform look is recorded on the application object the first time an
// applier is made, so that a later applier (a new main window in the same
// process) does not take a styled look for the platform's.
constexpr const char* kPlatformStyleProperty = "vexlorPlatformStyle";
constexpr const char* kPlatformPaletteProperty = "vexlorPlatformPalette";

}  // namespace

TStyleApplier::TStyleApplier()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!app->property(kPlatformStyleProperty).isValid()) {
        app->setProperty(kPlatformStyleProperty, QApplication::style() ? QApplication::style()->name() : QString());
        app->setProperty(kPlatformPaletteProperty, QApplication::palette());
    }
    m_platformStyle = app->property(kPlatformStyleProperty).toString();
    m_platformPalette = app->property(kPlatformPaletteProperty).value<QPalette>();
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
