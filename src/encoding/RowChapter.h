#pragma once
// What the encoder builders need to know about the file-list row being
// converted: whether it stands for one chapter of a file, and that chapter.
#include <QString>

struct TRowChapter {
    bool IsChapter = false;  // the row is a chapter row (file type 1)
    int ChapterNo = -1;      // 1-based chapter number; -1 on file rows
    QString Title;           // chapter title
    int StartMs = -1;        // chapter start and end in milliseconds; -1 on file rows
    int EndMs = -1;
};
