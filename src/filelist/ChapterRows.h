#pragma once
// The chapter data of a file-list row as the encoding builders take it.
#include "encoding/RowChapter.h"
#include "filelist/FileListRow.h"

class TFileListModel;

TRowChapter RowChapterFromRecord(const TFileListRow& row);

// The chapter data of a row of the list; an invalid index gives a file-row
// record (IsChapter false, -1 values).
TRowChapter GetRowChapter(const TFileListModel& model, int rowIndex);
