#pragma once
// Helpers for the file-list tests: a temporary folder tree and an analysis
// stand-in that answers without the external tools and counts its calls.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "filelist/FileAnalyzer.h"

namespace FileListFixtures {

// A temporary folder that is removed with the object.
class TTempTree {
public:
    TTempTree();
    bool IsValid() const { return m_dir.isValid(); }
    QString Root() const { return m_dir.path(); }
    // Root + "/" + rel.
    QString Path(const QString& rel) const;
    // Creates the file (and its folders) with the given content; returns its path.
    QString File(const QString& rel, const QByteArray& content = QByteArray("x"));
    // Creates the folder (and its parents); returns its path.
    QString Dir(const QString& rel);

private:
    QTemporaryDir m_dir;
};

// What the stand-in analysis reports for every file.
struct TFakeMedia {
    double DurationMs = 3000.0;
    bool Video = true;
    QString VideoCodec = QStringLiteral("AVC");
    int VideoBitrate = 2510;
    int Width = 1920;
    int Height = 1080;
    double FPS = 25.0;
    QString ScanType = QStringLiteral("Progressive");
    bool Audio = true;
    QString AudioCodec = QStringLiteral("AAC");
    int AudioBitrate = 192;
    QString AudioBitrateMode = QStringLiteral("CBR");
    int Channels = 2;
    bool Menu = false;      // MediaInfo sees a menu stream
    int Chapters = 0;       // chapters the chapter reader finds (1000 ms each)
    // What the ffmpeg analysis gives instead (used in the full mode only).
    double FFmpegDurationMs = 5000.0;
    int FFmpegVideoBitrate = 999;
};

struct TAnalyzerCalls {
    int MediaInfo = 0;
    int FFmpeg = 0;
    int Chapters = 0;
};

// An analyzer that fills records from media and counts into calls.
TFileAnalyzer FakeAnalyzer(const TFakeMedia& media, std::shared_ptr<TAnalyzerCalls> calls);

// The MediaInfo library and tools of this system for integration tests; the
// fields stay empty when a tool is missing.
TFileListAddParams RealToolParams(TFileAnalysis mode);

}  // namespace FileListFixtures
