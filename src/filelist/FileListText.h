#pragma once
// The texts drawn in the cells of the file list, and the summaries that are
// built when a file is analysed.
#include <QString>

#include "filelist/FileListRow.h"

class TAppStrings;
struct TListAnalysis;
struct TVideoFileInfo;

// The text drawn for a column of a row ("empty" columns give an empty text).
// A real with a fixed number of decimals and the user's decimal separator.
QString FixedDecimals(double value, int decimals);

QString ColumnDrawnText(const TFileListRow& row, int col, const TAppStrings& lang);

// The tool tip of a row's Status cell: the whole status (the cell may cut it),
// "Reason: ..." when the row has a reason, then the stream plan when there is
// one, each on its own line. Empty when all three are.
QString StatusToolTip(const TFileListRow& row, const QString& plan, const TAppStrings& lang);

// Fills the analysis columns of a file row from an analysis record: duration,
// the first video stream and the first audio stream with their summaries.
void FillRowFromFileInfo(TFileListRow& row, const TVideoFileInfo& info, const TAppStrings& lang);
// The same from the part of the record the rows are made of.
void FillRowFromAnalysis(TFileListRow& row, const TListAnalysis& analysis, const TAppStrings& lang);

// The short audio codec name: Codec without "(Windows Media Audio)", trimmed;
// "MP3" for MPEG Audio Version 1 Layer 3 or a name holding "(MP3)".
QString ShortAudioCodecName(const QString& codec, const QString& profile);

// The estimated size of a chapter: its share of the file's duration applied to
// the file size, rounded; 0 when any value is out of range.
qint64 ChapterSizeEstimate(double chapterMs, double fileDurationMs, qint64 fileSize);
