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
constexpr const char* kPlatformSpinPaletteProperty = "vexlorPlatformSpinPalette";
// The class whose palette carries the spin box arrows' colour.
constexpr const char* kSpinBoxClass = "QAbstractSpinBox";

}  // namespace

TStyleApplier::TStyleApplier()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    if (!app->property(kPlatformStyleProperty).isValid()) {
        app->setProperty(kPlatformStyleProperty, QApplication::style() ? QApplication::style()->name() : QString());
        app->setProperty(kPlatformPaletteProperty, QApplication::palette());
        app->setProperty(kPlatformSpinPaletteProperty, QApplication::palette(kSpinBoxClass));
    }
    m_PlatformStyle = app->property(kPlatformStyleProperty).toString();
    m_PlatformPalette = app->property(kPlatformPaletteProperty).value<QPalette>();
    m_PlatformSpinPalette = app->property(kPlatformSpinPaletteProperty).value<QPalette>();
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
    const TStyleLook look = GetStyleLook(style.Name);
    QApplication::setPalette(PaletteFromLook(look));
    // Fusion paints spin box arrows in the window text colour, faded: on the
    // button face of a dark style they would all but vanish.
    QPalette spin = PaletteFromLook(look);
    spin.setColor(QPalette::WindowText, ToQColor(look.SpinArrow));
    spin.setColor(QPalette::Button, ToQColor(look.SpinButton));
    QApplication::setPalette(spin, kSpinBoxClass);
    app->setStyleSheet(style.Sheet);
}

void TStyleApplier::ApplyPlatformLook()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    app->setStyleSheet(QString());
    if (!m_PlatformStyle.isEmpty() && QApplication::style()->name().compare(m_PlatformStyle, Qt::CaseInsensitive) != 0)
        if (QStyle* s = QStyleFactory::create(m_PlatformStyle))
            QApplication::setStyle(s);
    QApplication::setPalette(m_PlatformPalette);
    QApplication::setPalette(m_PlatformSpinPalette, kSpinBoxClass);
}
