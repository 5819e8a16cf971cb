/*
 * Supports the file-list tests in two ways. TTempTree owns a temporary folder and creates files
 * and subfolders inside it by relative path. FakeAnalyzer returns a TFileAnalyzer whose three
 * callbacks fill a TVideoFileInfo from a fixed TFakeMedia and count each call in a shared
 * TAnalyzerCalls. RealToolParams instead points the analysis at the tools and the MediaInfo
 * library of the system.
 */
#include "FileListFixtures.h"

#include "MediaFixtures.h"
#include "TestMedia.h"
#include "media/VideoFileInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FileListFixtures {

// QTemporaryDir replaces the XXXXXX suffix with random characters, so parallel runs get distinct
// folders.
TTempTree::TTempTree() : m_dir(QDir::tempPath() + QStringLiteral("/vexlor_filelist_XXXXXX")) {}

QString TTempTree::Path(const QString& rel) const
{
    // rel is appended as given, so "a/b.txt" gives the root followed by /a/b.txt, and a leading
    // slash in rel gives a double one.
    return m_dir.path() + QLatin1Char('/') + rel;
}

QString TTempTree::File(const QString& rel, const QByteArray& content)
{
    const QString p = Path(rel);
    // Parent folders are created first, so rel may name a file several levels deep.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
    return p;
}

QString TTempTree::Dir(const QString& rel)
{
    const QString p = Path(rel);
    QDir().mkpath(p);
    return p;
}

TFileAnalyzer FakeAnalyzer(const TFakeMedia& media, std::shared_ptr<TAnalyzerCalls> calls)
{
    TFileAnalyzer a;
    // media is captured by value, so later changes to the caller's TFakeMedia have no effect.
    // calls is shared, so the test can still read the counters after the analyzer has been copied.
    a.MediaInfo = [media, calls](const QString&, const TFileListAddParams&, TVideoFileInfo& info) {
        ++calls->MediaInfo;
        // Only the fields set below are written, and everything else in info stays as the caller
        // passed it.
        info.Duration = media.DurationMs;
        if (media.Video) {
            info.NumberOfVideoStreams = 1;
            TVideoStreamInfo& v = info.VideoStreams[0];
            v.Codec = media.VideoCodec;
            v.CodecID = QStringLiteral("V_MPEG4/ISO/AVC");
            v.Profile = QStringLiteral("High@L4");
            v.Bitrate = media.VideoBitrate;
            v.Width = static_cast<quint16>(media.Width);
            v.Height = static_cast<quint16>(media.Height);
            v.DARStr = QStringLiteral("16:9");
            v.FPS = media.FPS;
            v.BitsPerPixel = 0.05;
            v.ScanType = media.ScanType;
            v.StreamSize = 4000;
        }
        if (media.Audio) {
            info.NumberOfAudioStreams = 1;
            TAudioStreamInfo& au = info.AudioStreams[0];
            au.Codec = media.AudioCodec;
            au.CodecID = QStringLiteral("A_AAC-2");
            au.Profile = QStringLiteral("LC");
            au.Bitrate = media.AudioBitrate;
            au.BitrateMode = media.AudioBitrateMode;
            au.Channels = static_cast<quint8>(media.Channels);
            au.SamplingRate = 48000;
            au.StreamSize = 500;
        }
        info.MenuExists = media.Menu;
    };
    // This callback reports one H.264 video stream at 25 fps, with the duration and bitrate taken
    // from the FFmpeg fields. A test can therefore tell which analysis produced a value: by
    // default 5000 ms here against 3000 ms from the MediaInfo callback. Audio is left untouched.
    a.FFmpeg = [media, calls](const QString&, const TFileListAddParams&, TVideoFileInfo& info) {
        ++calls->FFmpeg;
        info.Duration = media.FFmpegDurationMs;
        info.NumberOfVideoStreams = 1;
        info.VideoStreams[0].Codec = QStringLiteral("h264");
        info.VideoStreams[0].Bitrate = media.FFmpegVideoBitrate;
        info.VideoStreams[0].FPS = 25.0;
        info.MenuExists = media.Menu;
    };
    a.Chapters = [media, calls](const QString&, const TFileListAddParams&, TVideoFileInfo& info) {
        ++calls->Chapters;
        // At most MaxChapters entries are written, each 1000 ms long. Chapter i runs from i*1000
        // to (i+1)*1000, so with Chapters = 3 the third one is "Part 3", from 2000 to 3000 ms.
        for (int i = 0; i < media.Chapters && i < MaxChapters; ++i) {
            TMediaChapter& c = info.Chapters[static_cast<size_t>(i)];
            c.Exists = true;
            c.Title = QStringLiteral("Part %1").arg(i + 1);
            c.StartTimeMs = i * 1000;
            c.EndTimeMs = (i + 1) * 1000;
            c.DurationMs = 1000;
        }
        // ChapterCount is the requested count even when it is larger than MaxChapters and fewer
        // entries were written.
        info.ChapterCount = media.Chapters;
    };
    return a;
}

TFileListAddParams RealToolParams(TFileAnalysis mode)
{
    TFileListAddParams p;
    p.FileAnalysis = mode;
    p.SplitChapters = true;
    p.AcceptAllMediaFiles = true;
    // The header states that these fields stay empty when a tool is missing, which lets
    // integration tests check for that.
    p.ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    p.ffprobe = TestMedia::Tool(QStringLiteral("ffprobe"));
    p.MediaInfoDll = MediaFixtures::MediaInfoLibrary();
    return p;
}

}  // namespace FileListFixtures
