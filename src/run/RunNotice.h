#pragma once
// The desktop notification at the end of a conversion run: whether to show
// it and its texts. The window layer delivers it (tray message or the
// desktop's notification service); this decides and words it.
#include "run/RunReporter.h"

#include <QString>

struct TProgressModuleStrings;

// What the window layer knows at the end of the run.
struct TRunNoticeContext {
    bool bEnabled = true;         // the settings allow it (RunEndNotification)
    bool bHasDisplay = false;     // a real desktop (not the offscreen platform)
    bool bProgramActive = false;  // a window of the program has the focus: the user sees the end
};

struct TRunNotice {
    bool bShow = false;
    QString Title;  // "Conversion finished" / "Conversion aborted"
    QString Text;   // "3 done, 1 skipped, 0 failed"
};

// Shown only for a conversion run (not a script) that had checked rows, when
// notifications are on, there is a display and no window of the program is
// active. The texts are filled whatever the decision.
TRunNotice RunEndNotice(
    const TRunSummary& Summary, const TRunNoticeContext& Context, const TProgressModuleStrings& Texts);
