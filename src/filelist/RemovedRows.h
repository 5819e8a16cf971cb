#pragma once
// The rows one removal took out of the file list, kept so that the removal
// can be undone: each row whole (check mark, status, values) with the place
// it stood at before the removal.
#include <QList>

#include "filelist/FileListRow.h"

struct TRemovedRows {
    // Row indexes before the removal, ascending; Rows[i] stood at Indexes[i].
    QList<int> Indexes;
    QList<TFileListRow> Rows;

    bool IsEmpty() const { return Rows.isEmpty(); }
};
