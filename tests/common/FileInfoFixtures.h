#pragma once
// Media for the file information tests: an odd frame size, two audio tracks
// with languages and chapters in one file, and a damaged copy of it. Made
// once in TestMedia::Dir().
#include <QString>

namespace FileInfoFixtures {

// MKV, 2 s: 321x241 H.264 (yuv444p) at 25 fps; audio 1 AC3 stereo 48 kHz
// 192 kb/s "eng"; audio 2 AAC mono 44.1 kHz "ger"; chapters "Opening"
// 0-1 s and "Closing" 1-2 s.
QString OddSizeTwoLanguagesChapters();
// The Matroska magic followed by 16 KB of garbage: neither ffmpeg nor
// MediaInfo finds a stream in it.
QString DamagedMkv();

}  // namespace FileInfoFixtures
