/*
 * Decides how many conversions run side by side and starts reading the inputs of upcoming checked
 * rows ahead of time.
 */
#include "run/RunPacing.h"

#include "filelist/FileListModel.h"
#include "media/AnalysisCache.h"

#include <QtGlobal>

int AutoSimultaneous(bool bEncodesVideo, int Threads, int Cores)
{
    Cores = qBound(1, Cores, 8);
    if (!bEncodesVideo)
        return Cores;
    if (Threads <= 0)
        return 1;
    // Cores is capped at 8 first: 16 cores with 2 threads gives 4, and 2 cores with 4 threads
    // gives 0, which is raised to 1.
    return qBound(1, Cores / Threads, 8);
}

void PrefetchCheckedRows(TFileListModel& Model, int Row, int RowEnd, int Count, const QString& FFmpeg,
                         const QString& MediaInfoDll)
{
    QString last = Model.RowFilePath(Row);
    for (int r = Row + 1; r < qMin(RowEnd, Model.RowCount()) && Count != 0; ++r) {
        if (!Model.IsChecked(r))
            continue;
        const QString path = Model.RowFilePath(r);
        // Consecutive rows with the same path are read once and do not use up Count.
        if (path == last)
            continue;  // chapter rows of the file just read
        Model.AnalysisCache().Prefetch(path, FFmpeg, MediaInfoDll);
        last = path;
        --Count;
    }
}
