#pragma once
// Media for the stream plan tests, made with the real ffmpeg in
// TestMedia::Dir() (once per build tree).
#include <QString>

namespace StreamPlanMedia {

// MKV, 2 s, title "Mój film", chapters "Początek" (0-1 s) and "Środek ü"
// (1-2 s):
//   #0:0 HEVC Main 10, PQ / BT.2020 (HDR10 mastering data in the stream)
//   #0:1 E-AC-3 5.1 (eng) titled "Surround mix"
//   #0:2 FLAC mono (ger), the default track
//   #0:3 Vorbis mono (pol)
//   #0:4 SRT (eng)
//   #0:5 ASS (ger), forced
QString RichMatroska();

// MKV, 12 s of 320x240 H.264 with a key frame every 5 s (0, 5, 10 s) and
// stereo AAC; chapters "A" 0-3.3 s, "B" 3.3-7.7 s, "C" 7.7-12 s.
QString LongKeyFrameInterval();

// TestMedia::WithSubtitles() with its PGS stream (#0:4, ger, a small white
// bitmap at 100,200 from 0.5 to 1.5 s) marked forced.
QString ForcedPictureSubtitle();

// MKV, 1 s of 320x240 H.264 and AAC with two attachments: a 64x64 JPEG
// cover (#0:2, shown by ffmpeg as an attached picture) and a font (#0:3).
QString WithCoverAndFont();

}  // namespace StreamPlanMedia
