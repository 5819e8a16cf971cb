#pragma once
// Small media files made on demand with the real ffmpeg (lavfi sources) and
// kept in the build tree, so every test program shares one copy of each.
#include <QString>
#include <QStringList>

namespace TestMedia {

// Folder that holds generated media (created on first use).
QString Dir();

// Path of ffmpeg / ffprobe / mkvmerge as found on PATH (empty when absent).
QString Tool(const QString& name);

// Makes Dir()/name by running `ffmpeg -y -v error <args> <output>` unless it
// already exists; returns the full path, or an empty text when ffmpeg failed.
QString Generate(const QString& name, const QStringList& ffmpegArgs);

// A few ready-made files used across subsystems.
QString H264Aac(double seconds = 2.0);        // MKV, 320x240 H.264 + stereo AAC
QString WithChapters(int count = 3);          // MKV, 1 s per chapter, titled "Chapter N"
// MKV, 2 s of 320x240 H.264 + stereo AAC with three subtitle tracks:
//   #0:2 SRT (eng): "Hello subtitle" 0.2-1.0 s, "Second line" 1.0-1.8 s
//   #0:3 ASS (fre): "Styled ASS text" (bold "ASS") 0.3-1.5 s
//   #0:4 PGS (ger): one small bitmap 0.5-1.5 s (a picture format)
QString WithSubtitles();

}  // namespace TestMedia
