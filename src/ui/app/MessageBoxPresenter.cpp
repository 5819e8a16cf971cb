/*
 * Shows the core's messages as Qt message boxes that stay on top. Show maps the core's icon and
 * button kinds onto Qt's, and maps Qt's answer back onto TMessageResult. InstallIfInteractive
 * registers one instance for the whole process as the core's presenter, unless the platform is
 * offscreen.
 */
#include "ui/app/MessageBoxPresenter.h"

#include "support/Desktop.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

TMessageResult TMessageBoxPresenter::Show(const QString& text, const QString& caption, QObject* owner,
                                          TMessageIcon icon, TMessageButtons buttons)
{
    // The owner becomes the parent only when it is a widget; any other object, or null, gives a
    // box without a parent.
    QMessageBox box(qobject_cast<QWidget*>(owner));
    // An empty caption falls back to the program's caption from AppCaption.
    box.setWindowTitle(caption.isEmpty() ? AppCaption() : caption);
    box.setText(text);
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    switch (icon) {
    case TMessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case TMessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case TMessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case TMessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case TMessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case TMessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case TMessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case TMessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case TMessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Any answer other than Cancel, Yes or No, including Ok, comes back as Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return TMessageResult::Cancel;
    case QMessageBox::Yes: return TMessageResult::Yes;
    case QMessageBox::No: return TMessageResult::No;
    default: return TMessageResult::Ok;
    }
}

bool TMessageBoxPresenter::InstallIfInteractive()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return false;
    // A function-local static: the presenter lives until the process ends, so the pointer handed
    // to SetMessagePresenter stays valid, and a second call hands over the same object again.
    static TMessageBoxPresenter presenter;
    SetMessagePresenter(&presenter);
    return true;
}
