// The whole analysis of generated media with the real tools: the ffmpeg
// summary completed by MediaInfo, the chapter readers, and bad input and
// broken tools (no crash, no hang, the described empty or partial record).
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"
#include "media/AnalysisRun.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString Ffmpeg()
{
    return TestMedia::Tool(QStringLiteral("ffmpeg"));
}

QString Ffprobe()
{
    return TestMedia::Tool(QStringLiteral("ffprobe"));
}

// Runs the full analysis on a record whose Format was preset, so every caller also checks that
// GetFileInfo_FFmpeg overwrites values left from an earlier use. The timeout defaults to
// DefaultAnalysisTimeoutMs.
TVideoFileInfo Analyse(const QString& file, const QString& mediaInfo, int timeoutMs = DefaultAnalysisTimeoutMs)
{
    TVideoFileInfo info;
    info.Format = QStringLiteral("stale");  // must be reset
    GetFileInfo_FFmpeg(file, Ffmpeg(), mediaInfo, info, timeoutMs);
    return info;
}

}  // namespace

TEST(FullAnalysis, H264AacWithAndWithoutMediaInfo)
{
    const QString file = TestMedia::H264Aac();
    ASSERT_FALSE(file.isEmpty());

    // Without the library: only what the summary lines give.
    const TVideoFileInfo p = Analyse(file, QStringLiteral("/nonexistent/libmediainfo.so.0"));
    EXPECT_EQ(p.FileName, file);
    EXPECT_EQ(p.FileSize, QFileInfo(file).size());
    // Format and OverallBitrate come only from the library, so an unloadable library leaves them
    // empty and 0. The counts, sizes and rates below come from ffmpeg's summary lines.
    EXPECT_TRUE(p.Format.isEmpty());
    EXPECT_EQ(p.OverallBitrate, 0);
    // Seconds is whole seconds and Duration is milliseconds, so the 2 s clip gives 2 and about
    // 2000.
    EXPECT_EQ(p.Seconds, 2u);
    EXPECT_NEAR(p.Duration, 2000.0, 50.0);
    EXPECT_EQ(p.NumberOfVideoStreams, 1);
    EXPECT_EQ(p.NumberOfAudioStreams, 1);
    EXPECT_EQ(p.VideoStreams[0].Width, 320);
    EXPECT_EQ(p.VideoStreams[0].Height, 240);
    EXPECT_DOUBLE_EQ(p.VideoStreams[0].FPS, 25.0);
    EXPECT_GT(p.VideoStreams[0].Bitrate, 0);
    EXPECT_EQ(p.AudioStreams[0].CodecFF, QStringLiteral("aac"));
    EXPECT_EQ(p.AudioStreams[0].Channels, 2);
    // The summary parser leaves SamplingRate at 0. It becomes 48000 only when the library is used,
    // as checked below.
    EXPECT_EQ(p.AudioStreams[0].SamplingRate, 0);
    // Str1 keeps ffmpeg's stream line as printed.
    EXPECT_TRUE(p.StreamsStr[0].Str1.startsWith(QStringLiteral("Stream #0:0")));

    // With it: the library's values on top, the parser's own values kept.
    const TVideoFileInfo m = Analyse(file, MediaFixtures::MediaInfoLibrary());
    EXPECT_EQ(m.Format, QStringLiteral("Matroska"));
    EXPECT_GT(m.OverallBitrate, 0);
    // In these fixtures the data-stream count equals video plus audio streams: 1 + 1 = 2 here, and
    // 1 for the audio-only MP3 below.
    EXPECT_EQ(m.NumberOfDataStreams, 2);
    EXPECT_EQ(m.AudioStreams[0].SamplingRate, 48000);
    EXPECT_EQ(m.AudioStreams[0].CodecFF, QStringLiteral("aac"));
    EXPECT_EQ(m.VideoStreams[0].PixelFormat, p.VideoStreams[0].PixelFormat);
    // CodecFF keeps ffmpeg's name ("aac") while Codec takes the library's name ("AVC"), so one
    // stream carries both spellings.
    EXPECT_EQ(m.VideoStreams[0].Codec, QStringLiteral("AVC"));
    EXPECT_EQ(m.Seconds, 2u);
    // 2 s at 25 fps gives 50 frames.
    EXPECT_EQ(m.VideoStreams[0].Frames, 50u);
    // (The generated Matroska file carries no stream sizes, so the derived
    // video stream size is tested on summary records in FFmpegSummaryTest.)
}

TEST(FullAnalysis, SurroundAndSecondTrack)
{
    const TVideoFileInfo i = Analyse(MediaFixtures::Ac3SurroundTwoLanguages(), MediaFixtures::MediaInfoLibrary());
    ASSERT_EQ(i.NumberOfAudioStreams, 2);
    // StreamIndex counts all container streams, so the first audio stream is 1 after video stream
    // 0, not 0.
    EXPECT_EQ(i.AudioStreams[0].StreamIndex, 1);
    EXPECT_EQ(i.AudioStreams[0].CodecFF, QStringLiteral("ac3"));
    EXPECT_EQ(i.AudioStreams[0].Channels, 6);
    EXPECT_EQ(i.AudioStreams[0].Bitrate, 384);
    // The language is the library's full name; ffprobe's tag for the same stream is "ger"/"eng"
    // (see ProbeReadsEverything).
    EXPECT_EQ(i.AudioStreams[0].Language, QStringLiteral("English"));
    EXPECT_EQ(i.AudioStreams[1].StreamIndex, 2);
    EXPECT_EQ(i.AudioStreams[1].CodecFF, QStringLiteral("aac"));
    EXPECT_EQ(i.AudioStreams[1].Language, QStringLiteral("German"));
}

TEST(FullAnalysis, OddSizeInterlacedAudioOnlyManyStreams)
{
    const QString lib = MediaFixtures::MediaInfoLibrary();
    const TVideoFileInfo odd = Analyse(MediaFixtures::OddFrameSize(), lib);
    // Odd sizes are kept as they are, not rounded to even.
    EXPECT_EQ(odd.VideoStreams[0].Width, 321);
    EXPECT_EQ(odd.VideoStreams[0].Height, 241);
    // 29.97 within 0.001 also accepts 30000/1001 ≈ 29.97003.
    EXPECT_NEAR(odd.VideoStreams[0].FPS, 29.97, 0.001);
    EXPECT_EQ(odd.NumberOfAudioStreams, 0);

    const TVideoFileInfo tff = Analyse(MediaFixtures::Interlaced(), lib);
    // ScanType is only filled from the library.
    EXPECT_EQ(tff.VideoStreams[0].ScanType, QStringLiteral("Interlaced"));
    EXPECT_EQ(tff.VideoStreams[0].Width, 720);

    const TVideoFileInfo mp3 = Analyse(MediaFixtures::AudioOnlyMp3(), lib);
    EXPECT_EQ(mp3.NumberOfVideoStreams, 0);
    ASSERT_EQ(mp3.NumberOfAudioStreams, 1);
    EXPECT_EQ(mp3.NumberOfDataStreams, 1);
    EXPECT_EQ(mp3.AudioStreams[0].CodecFF, QStringLiteral("mp3"));
    // A single audio stream reports the overall rate when that is larger.
    EXPECT_EQ(mp3.AudioStreams[0].Bitrate, qMax(128, mp3.OverallBitrate));

    const TVideoFileInfo many = Analyse(MediaFixtures::TwelveVideoStreams(), lib);
    // The count keeps all 12 video streams, but only 10 are stored. Audio then has index 12, after
    // video indices 0 to 11.
    EXPECT_EQ(many.NumberOfVideoStreams, 12);
    EXPECT_EQ(StoredVideoStreams(many), 10);
    EXPECT_EQ(many.AudioStreams[0].StreamIndex, 12);
}

TEST(FullAnalysis, BadInputGivesAnEmptyOrPartialRecord)
{
    const QString lib = MediaFixtures::MediaInfoLibrary();

    // Missing file or tool: only name and size.
    TVideoFileInfo missing;
    // With a missing file even FileSize stays 0 and the stale Format is cleared, so the record
    // equals a default one apart from its name.
    missing.Format = QStringLiteral("stale");
    GetFileInfo_FFmpeg(QStringLiteral("/nonexistent/a.mkv"), Ffmpeg(), lib, missing);
    TVideoFileInfo expected;
    expected.FileName = QStringLiteral("/nonexistent/a.mkv");
    EXPECT_EQ(missing, expected);

    const QString good = TestMedia::H264Aac();
    // With the tool missing, only name and size are filled: the size comes from the file system,
    // not from the tool.
    TVideoFileInfo noTool;
    GetFileInfo_FFmpeg(good, QStringLiteral("/nonexistent/ffmpeg"), lib, noTool);
    expected.FileName = good;
    expected.FileSize = QFileInfo(good).size();
    EXPECT_EQ(noTool, expected);

    // Broken media: the tool complains, nothing is invented.
    for (const QString& f : {MediaFixtures::TextFileNamedMkv(), MediaFixtures::EmptyMkv()}) {
        SCOPED_TRACE(f.toStdString());
        // Both files make ffmpeg fail. The record keeps its name, counts no streams, has a zero
        // duration and stores no stream line.
        const TVideoFileInfo i = Analyse(f, lib);
        EXPECT_EQ(i.FileName, f);
        EXPECT_EQ(i.NumberOfVideoStreams, 0);
        EXPECT_EQ(i.NumberOfAudioStreams, 0);
        EXPECT_EQ(i.Duration, 0.0);
        EXPECT_FALSE(i.StreamsStr[0].StreamExists);
    }
    const TVideoFileInfo cut = Analyse(MediaFixtures::TruncatedMkv(), lib);
    // FileSize is the exact size of the cut fixture. At most one stream of each kind may still be
    // read from what remains.
    EXPECT_EQ(cut.FileSize, 2048);
    EXPECT_LE(StoredVideoStreams(cut), 1);
    EXPECT_LE(StoredAudioStreams(cut), 1);
}

// The program route (the fallback of the in-process reading) with tools
// that hang or print rubbish.
TEST(FullAnalysis, BrokenToolsAreBoundedInTime)
{
    const QString media = TestMedia::H264Aac();
    const QString none = QStringLiteral("/nonexistent/libmediainfo.so.0");

    QElapsedTimer t;
    t.start();
    TVideoFileInfo hang;
    // The hanging tool is given 1500 ms. After it is stopped, the record has its name and no
    // streams.
    GetFileInfo_FFmpegProcess(media, MediaFixtures::ToolThatHangs(), none, hang, 1500);
    EXPECT_LT(t.elapsed(), 15000);  // generous: only shows that the limit applies
    EXPECT_EQ(hang.FileName, media);
    EXPECT_EQ(hang.NumberOfVideoStreams, 0);

    TVideoFileInfo garbage;
    // A duration that is no valid time is kept verbatim in DurationStr. A stream line is counted
    // even when its width cannot be read, and the width stays 0.
    GetFileInfo_FFmpegProcess(media, MediaFixtures::ToolThatPrintsGarbage(), none, garbage, 10000);
    EXPECT_EQ(garbage.FileName, media);
    EXPECT_EQ(garbage.DurationStr, QStringLiteral("99:99"));
    EXPECT_EQ(garbage.NumberOfVideoStreams, 1);
    EXPECT_EQ(garbage.VideoStreams[0].Width, 0);
    EXPECT_EQ(garbage.NumberOfAudioStreams, 1);

    // The output is capped at 1 << 20 = 1048576 bytes and 20000 ms. Whichever limit the flooding
    // tool hits first, the lines read before it are kept.
    const TToolOutput flood = RunAnalysisTool(MediaFixtures::ToolThatFloods(), {}, 20000, 1 << 20);
    EXPECT_TRUE(flood.Started);
    EXPECT_TRUE(flood.Truncated || flood.TimedOut);
    EXPECT_FALSE(flood.Lines.isEmpty());

    TVideoFileInfo chapters;
    // The same record is reused for both calls. A hang stopped at 1000 ms and unparsable output
    // both leave ChapterCount at 0.
    GetChapters_FFprobe(media, MediaFixtures::ToolThatHangs(), chapters, 1000);
    EXPECT_EQ(chapters.ChapterCount, 0);
    GetChapters_FFprobe(media, MediaFixtures::ToolThatPrintsGarbage(), chapters, 10000);
    EXPECT_EQ(chapters.ChapterCount, 0);  // "start_time=abc" is no time
}

TEST(AnalysisRun, LineCutting)
{
    // A lone "\r", "\r\n" and "\n" all end a line. An empty line inside is kept, a final line
    // break adds no empty element, and empty input gives an empty list rather than one empty
    // string.
    EXPECT_EQ(SplitToolOutput("a\nb\r\nc\rd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(SplitToolOutput("a\n\nb\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitToolOutput(""), QStringList());
    // An unstartable tool reports Started false and no lines instead of failing later.
    const TToolOutput missing = RunAnalysisTool(QStringLiteral("/nonexistent/tool"), {}, 1000);
    EXPECT_FALSE(missing.Started);
    EXPECT_TRUE(missing.Lines.isEmpty());
}

TEST(ChapterReading, FfmpegAndMkvmergeChapters)
{
    TVideoFileInfo mixed;
    // Escaped ":", "=", "#" and "\\" in the first title are undone. The second chapter's empty
    // title becomes "Chapter 2", and the third chapter without tags keeps an empty title.
    GetChapters_FFprobe(MediaFixtures::ChaptersMixedTitles(), Ffprobe(), mixed);
    ASSERT_EQ(mixed.ChapterCount, 3);
    EXPECT_EQ(mixed.Chapters[0].Title, QStringLiteral("Intro: a=b #1 \\ end"));
    EXPECT_EQ(mixed.Chapters[1].Title, QStringLiteral("Chapter 2"));
    EXPECT_TRUE(mixed.Chapters[2].Title.isEmpty());
    EXPECT_EQ(mixed.Chapters[2].StartTimeMs, 2000);
    EXPECT_EQ(mixed.Chapters[2].EndTimeMs, 3000);

    TVideoFileInfo mkv;
    GetChapters_FFprobe(MediaFixtures::ChaptersByMkvmerge(), Ffprobe(), mkv);
    ASSERT_EQ(mkv.ChapterCount, 3);
    EXPECT_EQ(mkv.Chapters[0].Title, QStringLiteral("Opening"));
    EXPECT_EQ(mkv.Chapters[1].Title, QStringLiteral("Middle"));
    EXPECT_EQ(mkv.Chapters[1].StartTimeMs, 1000);
    EXPECT_EQ(mkv.Chapters[2].Title, QStringLiteral("Ending"));
    EXPECT_EQ(mkv.Chapters[2].EndTimeMs, 3000);  // the last chapter ends with the file

    // Missing tool or file: the record is left as it was.
    TVideoFileInfo untouched;
    // Neither a missing tool nor a missing file writes anything, not even FileName, so the record
    // still equals a default one.
    GetChapters_FFprobe(MediaFixtures::ChaptersByMkvmerge(), QStringLiteral("/nonexistent/ffprobe"), untouched);
    GetChapters_FFprobe(QStringLiteral("/nonexistent/x.mkv"), Ffprobe(), untouched);
    EXPECT_EQ(untouched, TVideoFileInfo{});
}

// Titles reach the record as the tool printed them: quotes kept, a
// backslash before an "n" is no line break.
TEST(ChapterReading, QuotedTitlesKeptFromAFile)
{
    TVideoFileInfo info;
    GetChapters_FFprobe(MediaFixtures::ChaptersQuotedTitles(), Ffprobe(), info);
    ASSERT_EQ(info.ChapterCount, 2);
    EXPECT_EQ(info.Chapters[0].Title, QStringLiteral("\"Intro\""));
    EXPECT_EQ(info.Chapters[1].Title, QStringLiteral("C:\\new"));
}

TEST(ChapterReading, ThreeHundredChaptersFromAFile)
{
    const QString file = MediaFixtures::ManyChapters(300);
    ASSERT_FALSE(file.isEmpty());
    TVideoFileInfo info;
    GetChapters_FFprobe(file, Ffprobe(), info);
    // The record holds 256 chapters, the last being "Scene 256". TFFProbe's own list below stops
    // at 201, a separate limit.
    EXPECT_EQ(info.ChapterCount, 256);
    EXPECT_EQ(info.Chapters[255].Title, QStringLiteral("Scene 256"));

    TFFProbe probe;
    // With format and stream reading off, only chapters are read. AsText still prints the STREAMS
    // header with a count of 0.
    probe.ReadFormatInfo = false;
    probe.ReadStreamsInfo = false;
    ASSERT_TRUE(probe.ReadFile(Ffprobe(), file));
    EXPECT_EQ(probe.Chapters.Items.size(), 201);
    EXPECT_TRUE(probe.Streams.Items.isEmpty());
    EXPECT_TRUE(probe.AsText(QStringLiteral("  ")).contains(QStringLiteral("STREAMS (0) \r\n")));
}

TEST(ChapterReading, ProbeReadsEverything)
{
    TFFProbe probe;
    const QString file = MediaFixtures::Ac3SurroundTwoLanguages();
    ASSERT_TRUE(probe.ReadFile(Ffprobe(), file));
    EXPECT_EQ(probe.FileName, file);
    EXPECT_EQ(probe.Streams.Items.size(), 3);
    EXPECT_FALSE(probe.Format.FormatInfo.isEmpty());
    EXPECT_TRUE(probe.Chapters.Items.isEmpty());
    const QString text = probe.AsText(QStringLiteral("  "));
    // AsText entries use four indent units: "  " gives eight spaces before "language=ger".
    EXPECT_TRUE(text.startsWith(QStringLiteral("FORMAT\r\n  FORMAT INFO\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("STREAMS (3) \r\n  STREAM 1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("        language=ger\r\n")));
    // Unlike STREAMS, the CHAPTERS header is left out when no chapter was read.
    EXPECT_FALSE(text.contains(QStringLiteral("CHAPTERS")));

    // A failed read returns false and empties Streams, but FileName is still set to the file asked
    // for.
    EXPECT_FALSE(probe.ReadFile(QStringLiteral("/nonexistent/ffprobe"), file));
    EXPECT_TRUE(probe.Streams.Items.isEmpty());
    EXPECT_EQ(probe.FileName, file);
}
