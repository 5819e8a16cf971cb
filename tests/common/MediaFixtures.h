#pragma once
// Media made for the analysis tests (on top of TestMedia): several audio
// tracks with languages, chapters written by ffmpeg and by mkvmerge, an
// interlaced encode, an odd frame size, audio only, many streams, and broken
// inputs. Everything lands in TestMedia::Dir() and is made once.
#include <QString>

namespace MediaFixtures {

// The MediaInfo library of this system, by the name the loader knows.
QString MediaInfoLibrary();

// MKV: H.264 + 5.1 AC3 (eng, 384 kb/s) + stereo AAC (ger).
QString Ac3SurroundTwoLanguages();
// MKV with three chapters made with an ffmetadata file: the first titled with
// characters that ffprobe escapes ("Intro: a=b #1 \ end"), the second with an
// empty title, the third without a title.
QString ChaptersMixedTitles();
// MKV with two chapters titled "\"Intro\"" (in double quotes) and "C:\new".
QString ChaptersQuotedTitles();
// MKV with `count` chapters of 10 ms each (ffmetadata).
QString ManyChapters(int count);
// 3 s with chapters One (0-1 s), Two (1-3 s), Mark (3-3 s, no length) and
// Beyond (5-6 s, after the end).
QString ChaptersEmptyAndBeyondTheEnd();
// MKV whose chapters were added by mkvmerge (simple chapter format):
// "Opening" 0-1 s, "Middle" 1-2 s, "Ending" 2-3 s.
QString ChaptersByMkvmerge();
// MKV, 720x576 MPEG-2 video encoded interlaced (top field first).
QString Interlaced();
// MKV, 320x240 H.264 (8-bit 4:2:0) coded interlaced by x264 (MBAFF).
QString InterlacedH264Mbaff();
// MKV, 320x240 HEVC 10-bit 4:2:0 (yuv420p10le), 1 s.
QString Hevc10Bit();
// MKV, 321x241 H.264 at 30000/1001 fps.
QString OddFrameSize();
// MP3, 2 s mono at 128 kb/s: a single audio stream.
QString AudioOnlyMp3();
// MKV with 12 small video streams and one audio stream (index 12).
QString TwelveVideoStreams();

// Broken input, made in TestMedia::Dir().
QString TextFileNamedMkv();   // a text file with the ".mkv" extension
QString EmptyMkv();           // 0 bytes
QString TruncatedMkv();       // the first 2 KB of a valid MKV

// Stand-ins for a tool, as small shell scripts (executable).
QString ToolThatHangs();      // sleeps for a long time, prints nothing
QString ToolThatPrintsGarbage();  // prints binary bytes and a fake summary, exits
QString ToolThatFloods();     // prints without end

}  // namespace MediaFixtures
