#pragma once
// Desktop services for the core: message boxes through the installed
// presenter, and switching the computer off.
//
// Without a presenter (tests, runs without a display) a message is printed to
// standard error and the call returns as if confirmed (Ok, or Yes for the
// Yes/No kinds): nothing ever waits for a user who cannot see it.
#include <functional>

#include <QString>

#include "support/MessagePresenter.h"

class QObject;

// The program's name, the caption of its message boxes.
inline QString AppCaption() { return QStringLiteral("Vexlor"); }
// The window and application title: name, version and build width.
inline QString AppTitleText()
{
    return QStringLiteral("Vexlor %1  [%2-bit]").arg(QStringLiteral(VEXLOR_VERSION)).arg(QT_POINTER_SIZE * 8);
}

// Installs the presenter (not owned); nullptr removes it.
void SetMessagePresenter(TMessagePresenter* presenter);
TMessagePresenter* CurrentMessagePresenter();

TMessageResult ShowMessageBox(const QString& text, const QString& caption = AppCaption(),
                              QObject* owner = nullptr,
                              TMessageIcon icon = TMessageIcon::Warning,
                              TMessageButtons buttons = TMessageButtons::Ok);
// A message box with the warning icon and an OK button.
TMessageResult ShowWarning(const QString& text, const QString& caption = AppCaption(),
                           QObject* owner = nullptr);
// A message without icon, with an OK button, titled with the program's name.
void ShowInfoDialog(const QString& text);

// Switches the computer off (applications are not asked to save). Runs
// "systemctl poweroff" unless a handler was installed; false when it fails.
bool PowerOff();
// Replaces what PowerOff runs (tests install a fake); an empty function
// restores the default.
void SetPowerOffHandler(std::function<bool()> handler);
