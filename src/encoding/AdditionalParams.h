#pragma once
// The additional piece of the ffmpeg arguments: the duration option of the
// wanted range, then the free parameters typed by the user. Also sets the
// range fields from which the seek options are derived.
#include <QString>

struct TEncodingParams;
struct TEncoderControls;
struct TRowChapter;

// The start and end offsets of the range boxes in milliseconds.
int TimeStartMs(const TEncoderControls& c);
int TimeEndMs(const TEncoderControls& c);

// Builds the additional piece and sets StartOffsetMs, EndOffsetMs and
// DurationMs. RowIndex is the file-list row being converted (-1 for none);
// chapter describes that row: a chapter row takes its range from the
// chapter, narrowed by the range boxes. With bPreviewFromPercent (a preview
// that set the range itself) the range fields are left alone and no duration
// is written. No error cases.
QString GetAdditionalParamsStr(TEncodingParams& ep, int RowIndex, const TEncoderControls& c,
                               const TRowChapter& chapter, bool bPreviewFromPercent = false);
