#pragma once
// The footer row of the file list: row and check counts, sums and averages.
#include <QString>

#include <array>

#include "filelist/FileListColumns.h"
#include "filelist/FileListRow.h"
#include "filelist/FooterSums.h"

class TAppStrings;

struct TFileListFooter {
    std::array<QString, FileList::ColumnCount> Captions;  // empty: nothing drawn
    bool operator==(const TFileListFooter&) const = default;
};

// Empties the captions of the columns the footer writes.
void ClearFooter(TFileListFooter& footer);

// Clears the footer and, for a non-empty list, fills: the row count under No,
// the checked count under the check column, and over the checked rows the
// sums of size, duration and stream sizes and the averages ("AVG  2510.00")
// of the bitrates, frame rate (two decimals) and bits per pixel (three).
// Reads only the totals: no row is walked.
void FooterFromSums(const TFooterSums& sums, const TAppStrings& lang, TFileListFooter& footer);
// The same from the rows themselves, in one walk (FooterSumsOf).
void CalcFooter(const QList<TFileListRow>& rows, const TAppStrings& lang, TFileListFooter& footer);
