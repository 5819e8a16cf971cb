#pragma once
// Message boxes of the core shown as topmost Qt message boxes. Installed by
// the main window only when there is a screen to show them on; on the
// offscreen platform the core's default (standard error) stays in place.
#include "support/MessagePresenter.h"

class TMessageBoxPresenter : public TMessagePresenter {
public:
    TMessageResult Show(const QString& text, const QString& caption, QObject* owner, TMessageIcon icon,
                        TMessageButtons buttons) override;

    // Installs one presenter for the process unless the platform is
    // "offscreen"; true when it was installed.
    static bool InstallIfInteractive();
};
