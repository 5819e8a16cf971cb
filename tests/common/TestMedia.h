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

}  // namespace TestMedia
