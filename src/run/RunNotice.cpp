/*
 * Builds the end-of-run notification: whether to show it, plus its title and its count text, which
 * are filled whatever the decision.
 */
#include "run/RunNotice.h"

#include "lang/AppStrings.h"

TRunNotice RunEndNotice(
    const TRunSummary& Summary, const TRunNoticeContext& Context, const TProgressModuleStrings& Texts)
{
    TRunNotice n;
    n.bShow = Context.bEnabled && Context.bHasDisplay && !Context.bProgramActive && !Summary.bBatchMode
        && Summary.CheckedCount > 0;
    n.Title = Summary.bAborted ? Texts.NoticeAborted : Texts.NoticeFinished;
    // The counts are joined with the words from Texts, e.g. 3 done, 1 skipped, 0 failed.
    n.Text = QString::number(Summary.Converted) + QLatin1Char(' ') + Texts.NoticeDone + QStringLiteral(", ")
        + QString::number(Summary.Skipped) + QLatin1Char(' ') + Texts.NoticeSkipped + QStringLiteral(", ")
        + QString::number(Summary.Failed) + QLatin1Char(' ') + Texts.NoticeFailed;
    return n;
}
