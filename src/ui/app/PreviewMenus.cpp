/*
 * Adds a drop-down menu of start points, 0% to 90% in steps of ten, to each of the two preview
 * buttons. Picking an entry calls run with whether it came from the encoding button and with its
 * percent.
 */
#include "ui/app/PreviewMenus.h"

#include "app/AppCore.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

void AddPreviewStartMenus(QToolBar* bar, QAction* filters, QAction* encoding, TAppCore& core,
    const std::function<void(bool encoding, int percent)>& run)
{
    // The filters button comes first, then the encoding button; a button the tool bar does not
    // show as a QToolButton is skipped.
    for (bool bEncoding : {false, true}) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bEncoding ? encoding : filters));
        if (!button)
            continue;
        auto* menu = new QMenu(button);
        menu->setObjectName(bEncoding ? QStringLiteral("popStartFromE") : QStringLiteral("popStartFromF"));
        for (int percent = 0; percent <= 90; percent += 10) {
            QAction* item = menu->addAction(QString());
            item->setObjectName(
                (bEncoding ? QStringLiteral("miStartE") : QStringLiteral("miStartF")) + QString::number(percent));
            // The percent is also stored on the item, so the captions lambda can rebuild the text
            // later without the loop variable.
            item->setData(percent);
            QObject::connect(item, &QAction::triggered, menu, [run, bEncoding, percent]() { run(bEncoding, percent); });
        }
        button->setMenu(menu);
        // MenuButtonPopup keeps the button's own click for its action; only the arrow opens the
        // menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        const auto captions = [menu]() {
            for (QAction* item : menu->actions())
                // The first digit is the item's key: 0%, 10% ... 90% start with ten different ones.
                item->setText(ExpandLangText(Lang().Main.StartFrom_Percent,
                    QLatin1Char('&') + QString::number(item->data().toInt()) + QLatin1Char('%')));
        };
        captions();
        // The menu is the context object, so the connection ends with the menu and captions never
        // touches a deleted menu.
        QObject::connect(&core, &TAppCore::LanguageChanged, menu, captions);
    }
}
