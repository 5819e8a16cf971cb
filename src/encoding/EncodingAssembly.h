#pragma once
// GetEncodingParams: validates the encoder settings and fills one
// TEncodingParams with the settings, the four pieces (video, audio, filters,
// additional), the seek split of a start offset and the finished ffmpeg
// argument lines and argument lists.
#include <QString>

struct TAppParams;
struct TEncodingParams;
struct TEncoderControls;
struct TEncoderList;
struct TRowChapter;
struct TVideoFileInfo;

// The option that writes the MP4 index before the media data.
inline const QString FastStartOption = QStringLiteral("-movflags +faststart");

// How far before the wanted start ffmpeg seeks quickly (before the input);
// the rest is decoded exactly (after the input).
inline constexpr int kExactSeekMarginMs = 40000;

struct TEncodingOptions {
    // A preview that starts at a percentage of the file has set
    // StartOffsetMs itself: the range is left alone and no duration written.
    bool bPreviewFromPercent = false;
    // Processors to assume for the automatic thread count; 0: as the system
    // reports.
    int ProcessorCount = 0;
};

// Fills ep. The caller sets ep.fIn and ep.fOut first (they are not changed).
//   controls  the encoder and output controls
//   source    the analysis of the file being converted (first video and
//             audio stream, size, scan type, playing time)
//   RowIndex  the file-list row being converted, -1 for none; chapter
//             describes that row (chapter rows convert their chapter)
//   app       ffmpeg and ffplay are searched again (FindFFmpeg, FindFFplay)
//             and copied into ep.ffmpeg / ep.ffplay
//   encoders  the encoders the ffmpeg in use offers (Known false: unknown)
// The stream plan (StreamPlan.h) is made first and kept in ep.Plan; every
// piece reads it.
// Invalid typed values make their piece exactly "ERROR" and add a message
// to ep.Errors (never a message box: the caller tells the user). The
// argument lines are built even then: callers test the pieces for "ERROR".
void GetEncodingParams(TEncodingParams& ep, int RowIndex, const TEncoderControls& controls,
                       const TVideoFileInfo& source, const TRowChapter& chapter, TAppParams& app,
                       const TEncoderList& encoders, const TEncodingOptions& options = {});

// The seek split of ep.StartOffsetMs into StartOffsetQuickMs and
// StartOffsetSlowMs (both -1 without a start offset). With
// ep.Plan.bSeekBeforeInput (copied video) the whole offset is sought before
// the input.
void SplitStartOffset(TEncodingParams& ep);

// Builds ParamsALL, the three argument lines and the three argument lists
// from the pieces, the seek fields, fIn and fOut; with bFastStart each line
// ends with "-movflags +faststart -f mp4 <output>".
void AssembleArgumentLines(TEncodingParams& ep);

// True when any of the four pieces is "ERROR" (the run must not start).
bool HasErrorPiece(const TEncodingParams& ep);
