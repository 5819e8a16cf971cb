/*
 * Writes, saves and restores a row's Status in the file list as text, StatusInt code and reason.
 * The text also goes to the reporter when there is one.
 */
#include "run/RowStatusWrite.h"

#include "filelist/FileListModel.h"
#include "run/RunContext.h"

void WriteRowStatus(TFileListModel& Model, TRunReporter* Reporter, int Row, const QString& Text,
                    TRunStatusKind Kind, TRowStatus Code, const QString& Reason)
{
    // A row that left the list during the run is not written, and nothing is reported for it.
    if (!Model.IsValidRowIndex(Row))
        return;
    Model.SetStatus(Row, Text);
    Model.SetStatusInt(Row, int(Code));
    Model.SetStatusReason(Row, Reason);
    // The model is updated before the reporter is told, as RowStatus expects.
    if (Reporter)
        Reporter->RowStatus(Row, Text, Kind);
}

void RememberRowStatus(const TFileListModel& Model, TRunContext& Ctx)
{
    if (!Model.IsValidRowIndex(Ctx.Row))
        return;
    const TFileListRow& row = Model.Row(Ctx.Row);
    Ctx.StatusBefore = row.Status;
    Ctx.StatusCodeBefore = row.StatusInt;
    Ctx.StatusReasonBefore = row.StatusReason;
}

void RestoreRowStatus(TFileListModel& Model, TRunReporter* Reporter, const TRunContext& Ctx)
{
    if (!Model.IsValidRowIndex(Ctx.Row))
        return;
    Model.SetStatus(Ctx.Row, Ctx.StatusBefore);
    Model.SetStatusInt(Ctx.Row, Ctx.StatusCodeBefore);
    Model.SetStatusReason(Ctx.Row, Ctx.StatusReasonBefore);
    // The restored text is reported in the normal colour, whatever colour it was shown in before.
    if (Reporter)
        Reporter->RowStatus(Ctx.Row, Ctx.StatusBefore, TRunStatusKind::Normal);
}
