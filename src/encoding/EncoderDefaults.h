#pragma once
// Filling the boxes with their lists, and the default encoder settings.
#include <QList>
#include <QString>

struct TControlLists;
struct TEncoderControls;
#include "config/ListFileRec.h"

// Puts the lists into every box and selects item 0 of each (its text
// becomes the box text). The output folder box lists the active entries of
// outputDirs and gets desktopDir as its text unless it already holds one.
void PrepareControls(TEncoderControls& c, const TControlLists& lists, const QList<TListFileRec>& outputDirs,
                     const QString& desktopDir);

// Every encoder control at its default: the boxes of the video, filter and
// audio settings and the after-conversion box at item 0 (item 0 of the audio
// bitrate and sampling boxes first renamed to the current Auto text), two-pass
// off, custom size 854 x 480, every filter off (brightness 0, saturation 10,
// rotation "180"), no crop, volume 100, no additional parameters, no range.
// The output folder, extension and existing-file boxes are left alone.
void SetDefaultParams(TEncoderControls& c);
