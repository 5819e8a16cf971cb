#pragma once
// Building blocks for tests of the encoder settings: a controls record at
// its defaults and analysis records of typical sources.
#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/RowChapter.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"

#include <QString>

namespace EncodingFixtures {

// The controls after PrepareControls (built-in scaling list) and
// SetDefaultParams, with "Optimise for streaming" off (the described lines).
TEncoderControls DefaultControls();

// Selects item index of box (its text becomes the box text).
void Select(TComboState& box, int index);
// Types text into box (no item selected).
void Type(TComboState& box, const QString& text);

// A source with one video stream (index videoIndex) and one audio stream
// (index audioIndex).
TVideoFileInfo Source(int width, int height, double fps, int videoKbps, double bitsPerPixel, int audioKbps = 192,
                      int videoIndex = 0, int audioIndex = 1, const QString& scanType = QString());

// An encoder list of a build without libfdk_aac (as Debian's ffmpeg).
TEncoderList EncodersWithoutFdk();
// An unknown encoder list (the probe failed).
TEncoderList UnknownEncoders();

// Runs GetEncodingParams with the given controls and source, on a machine
// with two processors, ffmpeg and ffplay paths left as found on PATH.
TEncodingParams Encode(const TEncoderControls& c, const TVideoFileInfo& source, const QString& fIn = "in.mkv",
                       const QString& fOut = "out.mp4", const TEncoderList& encoders = UnknownEncoders(),
                       int rowIndex = -1, const TRowChapter& chapter = {});

}  // namespace EncodingFixtures
