/*
 * Tests RunEndNotice, which decides from a run summary and a context whether the end-of-run notice
 * is shown, and builds its title and text from the summary's counts and abort flag using the
 * Progress strings of Lang().
 */
#include "run/RunNotice.h"

#include "common/SupportPrinters.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

TEST(RunNotice, ShownOnlyWhenNobodyWatchesARealDesktop)
{
    TRunSummary run;
    run.CheckedCount = 5;
    run.Converted = 3;
    run.Skipped = 1;
    run.Failed = 1;
    // The copy keeps the same counts, so bBatchMode is the only difference from the run whose
    // notice is shown.
    TRunSummary script = run;
    script.bBatchMode = true;
    // A default summary stands for a run with no checked rows; its notice is expected to stay
    // hidden.
    TRunSummary empty;

    struct {
        const char* name;
        const TRunSummary* summary;
        bool enabled, display, active;
        bool show;
    } cases[] = {
        {"program in the background", &run, true, true, false, true},
        {"a window of the program is active", &run, true, true, true, false},
        {"turned off in the settings", &run, false, true, false, false},
        {"no display (offscreen)", &run, true, false, false, false},
        {"a script was written, nothing converted", &script, true, true, false, false},
        {"no checked rows", &empty, true, true, false, false},
    };
    const TProgressModuleStrings& texts = Lang().Progress;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRunNoticeContext ctx;
        ctx.bEnabled = c.enabled;
        ctx.bHasDisplay = c.display;
        ctx.bProgramActive = c.active;
        // Each case after the first changes one input from the first case, the one that shows the
        // notice.
        EXPECT_EQ(RunEndNotice(*c.summary, ctx, texts).bShow, c.show);
    }
}

TEST(RunNotice, TextsCountDoneSkippedAndFailed)
{
    const TProgressModuleStrings& texts = Lang().Progress;
    TRunSummary s;
    s.CheckedCount = 6;
    s.Converted = 3;
    s.Skipped = 2;
    s.Failed = 1;
    // A default context is passed; only the title and text are checked here, not bShow.
    TRunNotice n = RunEndNotice(s, {}, texts);
    EXPECT_EQ(n.Title, "Conversion finished");
    EXPECT_EQ(n.Text, "3 done, 2 skipped, 1 failed");
    // Aborting changes the title, and zero counts are still written out as "0 done, 0 skipped, 0
    // failed".
    s.bAborted = true;
    s.Converted = 0;
    s.Skipped = 0;
    s.Failed = 0;
    n = RunEndNotice(s, {}, texts);
    EXPECT_EQ(n.Title, "Conversion aborted");
    EXPECT_EQ(n.Text, "0 done, 0 skipped, 0 failed");
}
