/*
 * Copies the chapter fields of a file-list row into the record the encoding builders take, with a
 * FileType of 1 marking a chapter row.
 */
#include "filelist/ChapterRows.h"

#include "filelist/FileListModel.h"

TRowChapter RowChapterFromRecord(const TFileListRow& row)
{
    TRowChapter c;
    c.IsChapter = row.FileType == 1;
    c.ChapterNo = row.ChapterNo;
    c.Title = row.ChapterTitle;
    c.StartMs = row.ChapterStart;
    c.EndMs = row.ChapterEnd;
    return c;
}

TRowChapter GetRowChapter(const TFileListModel& model, int rowIndex)
{
    if (!model.IsValidRowIndex(rowIndex))
        return TRowChapter{};
    return RowChapterFromRecord(model.Row(rowIndex));
}
