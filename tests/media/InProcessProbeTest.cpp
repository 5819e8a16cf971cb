// The in-process reading against the programs it replaces: on a table of
// generated files the whole analysis record equals the one built from the
// `ffmpeg -i` process, the chapters equal ffprobe's, bad input fails with a
// clear text (the callers then use the programs), oversized files stay
// bounded, and a list analysis plus a conversion start no analysis process.
#include "common/ConversionFixtures.h"
#include "common/MediaFixtures.h"
#include "common/SupportPrinters.h"
#include "common/TestMedia.h"
#include "filelist/FileAnalyzer.h"
#include "media/AnalysisCache.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/InProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString Ffmpeg()
{
    return TestMedia::Tool(QStringLiteral("ffmpeg"));
}

QString Ffprobe()
{
    return TestMedia::Tool(QStringLiteral("ffprobe"));
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

// Matroska: H.264, an English AC-3 track that is not the default and a
// Polish AAC track that is, and three chapters titled outside ASCII.
QString ChaptersTwoLanguages()
{
    const QString meta = WriteFile(TestMedia::Dir() + QStringLiteral("/probe_chapters_utf8.txt"),
                                   QStringLiteral(";FFMETADATA1\n"
                                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=700\ntitle=Début «ouverture»\n"
                                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=700\nEND=1400\ntitle=Глава 2\n"
                                                  "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1400\nEND=2000\ntitle=第三章 ∑\n")
                                       .toUtf8());
    if (meta.isEmpty())
        return {};
    return TestMedia::Generate(
        QStringLiteral("probe_chapters_two_languages.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=660:sample_rate=44100:duration=2", "-i", meta, "-map", "0", "-map", "1", "-map", "2",
         "-map_chapters", "3", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a:0", "ac3",
         "-c:a:1", "aac", "-metadata:s:a:0", "language=eng", "-metadata:s:a:0", "title=Main mix",
         "-metadata:s:a:1", "language=pol", "-metadata:s:a:1", "title=Lektor", "-disposition:a:0", "0",
         "-disposition:a:1", "default", "-shortest"});
}

QString Mp4()
{
    return TestMedia::Generate(QStringLiteral("probe_h264_aac.mp4"),
                               {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=30000/1001:duration=2", "-f",
                                "lavfi", "-i", "sine=frequency=440:duration=2", "-c:v", "libx264", "-preset",
                                "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

// An MPEG transport stream whose timestamps start at 10 s.
QString TransportStreamWithOffset()
{
    return TestMedia::Generate(QStringLiteral("probe_offset.ts"),
                               {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
                                "sine=frequency=440:duration=2", "-c:v", "mpeg2video", "-c:a", "mp2",
                                "-output_ts_offset", "10", "-metadata:s:a:0", "language=deu"});
}

// 6-channel PCM in Matroska: the container states the channel count only,
// so the layout shown is the one ffmpeg guesses.
QString PcmSixChannels()
{
    return TestMedia::Generate(QStringLiteral("probe_pcm_6ch.mkv"),
                               {"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-ac", "6", "-c:a",
                                "pcm_s16le"});
}

struct TFileCase {
    const char* Name;
    QString File;
    bool bOpensInProcess;
    const char* SkipReason;  // when File is empty on purpose
};

QList<TFileCase> FileTable()
{
    const bool x265 = !MediaFixtures::Hevc10Bit().isEmpty();
    return {
        {"Matroska, UTF-8 chapters, two languages", ChaptersTwoLanguages(), true, nullptr},
        {"MP4", Mp4(), true, nullptr},
        {"MPEG-TS starting at 10 s", TransportStreamWithOffset(), true, nullptr},
        {"interlaced MPEG-2", MediaFixtures::Interlaced(), true, nullptr},
        {"HEVC 10-bit", MediaFixtures::Hevc10Bit(), true, x265 ? nullptr : "this ffmpeg cannot encode with libx265"},
        {"audio only (MP3)", MediaFixtures::AudioOnlyMp3(), true, nullptr},
        {"PCM, layout guessed", PcmSixChannels(), true, nullptr},
        {"damaged: cut after 2 KB", MediaFixtures::TruncatedMkv(), true, nullptr},
        {"damaged: text named .mkv", MediaFixtures::TextFileNamedMkv(), false, nullptr},
        {"damaged: empty", MediaFixtures::EmptyMkv(), false, nullptr},
    };
}

// A stand-in for a tool: logs its arguments (one line per run) into log,
// then runs the real tool with them.
QString LoggingTool(const QString& dir, const QString& name, const QString& real, const QString& log)
{
    const QString path = dir + QLatin1Char('/') + name;
    const QString body = QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\nexec '%2' \"$@\"\n").arg(log, real);
    if (WriteFile(path, body.toUtf8()).isEmpty())
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList LogLines(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// ---- a Matroska file written by hand: as many tracks and chapters as asked

QByteArray Ebml(quint32 id, const QByteArray& payload)
{
    QByteArray e;
    for (int shift = 24; shift >= 0; shift -= 8)
        if ((id >> shift) != 0)
            e.append(char((id >> shift) & 0xFF));
    e.append(char(0x01));  // an 8-byte size
    for (int shift = 48; shift >= 0; shift -= 8)
        e.append(char((quint64(payload.size()) >> shift) & 0xFF));
    return e + payload;
}

QByteArray EbmlUInt(quint32 id, quint64 value)
{
    QByteArray v;
    for (int shift = 56; shift >= 0; shift -= 8)
        v.append(char((value >> shift) & 0xFF));
    return Ebml(id, v);
}

QByteArray EbmlFloat(quint32 id, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return EbmlUInt(id, bits);
}

// Tracks of mono PCM and chapters of 1 s each, one frame; chapter ids
// count down (the slow order for the chapter reading of the libraries).
QString HandMadeMatroska(const QString& name, int tracks, int chapters)
{
    const QString path = TestMedia::Dir() + QLatin1Char('/') + name;
    if (QFileInfo(path).size() > 0)
        return path;
    const QByteArray header = Ebml(0x1A45DFA3, EbmlUInt(0x4286, 1) + EbmlUInt(0x42F7, 1) + EbmlUInt(0x42F2, 4) +
                                                   EbmlUInt(0x42F3, 8) + Ebml(0x4282, "matroska") +
                                                   EbmlUInt(0x4287, 4) + EbmlUInt(0x4285, 2));
    const QByteArray info = Ebml(0x1549A966, EbmlUInt(0x2AD7B1, 1000000) + EbmlFloat(0x4489, 1000.0));
    QByteArray trackEntries;
    for (int t = 1; t <= tracks; ++t) {
        const QByteArray audio = EbmlFloat(0xB5, 8000.0) + EbmlUInt(0x9F, 1) + EbmlUInt(0x6264, 16);
        trackEntries += Ebml(0xAE, EbmlUInt(0xD7, quint64(t)) + EbmlUInt(0x73C5, quint64(t)) + EbmlUInt(0x83, 2) +
                                       Ebml(0x86, "A_PCM/INT/LIT") + Ebml(0xE1, audio));
    }
    QByteArray atoms;
    for (int c = 0; c < chapters; ++c) {
        const QByteArray display = Ebml(0x85, "Scene " + QByteArray::number(c + 1));
        atoms += Ebml(0xB6, EbmlUInt(0x73C4, quint64(chapters - c)) + EbmlUInt(0x91, quint64(c) * 1000000) +
                                EbmlUInt(0x92, quint64(c + 1) * 1000000) + Ebml(0x80, display));
    }
    // One cluster with one frame of track 1: the reading of the header ends at a cluster.
    const QByteArray frame = QByteArray::fromHex("8100008000000000");
    const QByteArray cluster = Ebml(0x1F43B675, EbmlUInt(0xE7, 0) + Ebml(0xA3, frame));
    const QByteArray segment =
        Ebml(0x18538067, info + Ebml(0x1654AE6B, trackEntries) + Ebml(0x1043A770, Ebml(0x45B9, atoms)) + cluster);
    return WriteFile(path, header + segment);
}

// The names of the record's fields that differ, for a readable failure.
QStringList Differences(const TVideoFileInfo& a, const TVideoFileInfo& b)
{
    QStringList d;
    auto check = [&d](bool same, const QString& name) {
        if (!same)
            d << name;
    };
    check(a.FileName == b.FileName && a.FileSize == b.FileSize, "FileName/FileSize");
    check(a.Seconds == b.Seconds && a.Duration == b.Duration && a.DurationStr == b.DurationStr, "Duration");
    check(a.Start == b.Start, "Start");
    check(a.Format == b.Format && a.FormatInfo == b.FormatInfo && a.OverallBitrate == b.OverallBitrate, "Format");
    check(a.NumberOfVideoStreams == b.NumberOfVideoStreams && a.NumberOfAudioStreams == b.NumberOfAudioStreams
              && a.NumberOfDataStreams == b.NumberOfDataStreams,
          "stream counts");
    for (int i = 0; i < StreamLineSlots; ++i)
        check(a.StreamsStr[i] == b.StreamsStr[i],
              QStringLiteral("StreamsStr[%1]: '%2' / '%3'").arg(i).arg(a.StreamsStr[i].Str1, b.StreamsStr[i].Str1));
    for (int i = 0; i < MaxVideoStreams; ++i)
        check(a.VideoStreams[i] == b.VideoStreams[i], QStringLiteral("VideoStreams[%1]").arg(i));
    for (int i = 0; i < MaxAudioStreams; ++i)
        check(a.AudioStreams[i] == b.AudioStreams[i], QStringLiteral("AudioStreams[%1]").arg(i));
    check(a.Chapters == b.Chapters && a.ChapterCount == b.ChapterCount, "Chapters");
    check(a.EncodedApplication == b.EncodedApplication && a.MenuExists == b.MenuExists
              && a.MediaInfoFull == b.MediaInfoFull,
          "MediaInfo values");
    return d;
}

}  // namespace

// Every field of the record, with the MediaInfo library on top as a run has
// it, is the same whichever way the summary was read. No field is left out:
// the in-process reading prints the very summary the program prints (the
// same library call over a file opened with the program's options), and
// the values only one way could know (chapters, each stream's start and
// length) are not part of this record: they are compared with ffprobe below
// and in the output check's tests.
TEST(InProcessProbe, RecordEqualsTheFFmpegProcessReading)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    const QString lib = MediaFixtures::MediaInfoLibrary();
    for (const TFileCase& c : FileTable()) {
        SCOPED_TRACE(c.Name);
        if (c.SkipReason) {
            std::printf("[  SKIP ROW ] %s: %s\n", c.Name, c.SkipReason);
            continue;
        }
        ASSERT_FALSE(c.File.isEmpty());
        const TProbeReading reading = ProbeMediaFile(c.File, DefaultAnalysisTimeoutMs);
        EXPECT_EQ(reading.bOpened, c.bOpensInProcess) << reading.ErrorText.toStdString();

        auto process = std::make_unique<TVideoFileInfo>();
        GetFileInfo_FFmpegProcess(c.File, Ffmpeg(), lib, *process);
        auto inProcess = std::make_unique<TVideoFileInfo>();
        GetFileInfo_FFmpeg(c.File, Ffmpeg(), lib, *inProcess);
        EXPECT_EQ(Differences(*inProcess, *process).join(QLatin1Char('\n')).toStdString(), "");
        EXPECT_TRUE(*inProcess == *process);
        if (c.bOpensInProcess && QFileInfo(c.File).size() > 4096) {
            EXPECT_GT(inProcess->NumberOfVideoStreams + inProcess->NumberOfAudioStreams, 0);
        }
    }
}

// What the table's rows must show, so that equal records cannot mean two
// equally empty readings.
TEST(InProcessProbe, TableRowsHoldWhatWasWritten)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    auto info = std::make_unique<TVideoFileInfo>();
    GetFileInfo_FFmpeg(ChaptersTwoLanguages(), Ffmpeg(), QString(), *info);
    ASSERT_EQ(info->NumberOfAudioStreams, 2);
    EXPECT_EQ(info->AudioStreams[0].LanguageCode, QStringLiteral("eng"));
    EXPECT_EQ(info->AudioStreams[0].Title, QStringLiteral("Main mix"));
    EXPECT_FALSE(info->AudioStreams[0].bDefault);
    EXPECT_EQ(info->AudioStreams[1].LanguageCode, QStringLiteral("pol"));
    EXPECT_TRUE(info->AudioStreams[1].bDefault);

    GetFileInfo_FFmpeg(TransportStreamWithOffset(), Ffmpeg(), QString(), *info);
    EXPECT_EQ(info->Start, 11u);  // the offset plus the muxer's own delay of 1.4 s
    EXPECT_NEAR(info->Duration, 2000.0, 100.0);
    EXPECT_EQ(info->AudioStreams[0].LanguageCode, QStringLiteral("deu"));

    GetFileInfo_FFmpeg(MediaFixtures::Interlaced(), Ffmpeg(), QString(), *info);
    EXPECT_TRUE(info->VideoStreams[0].PixelFormat.contains(QStringLiteral("top first")))
        << info->VideoStreams[0].PixelFormat.toStdString();

    GetFileInfo_FFmpeg(PcmSixChannels(), Ffmpeg(), QString(), *info);
    EXPECT_EQ(info->AudioStreams[0].ChannelLayout, QStringLiteral("5.1"));
}

// The reading an output check makes: from an MP4's header alone (B-frames,
// and audio that starts 0.5 s after the video) and, for
// every other file of the table, from the full reading: the streams' kinds,
// starts and lengths and the file's length are the same either way.
TEST(InProcessProbe, TimesFromTheHeaderEqualTheFullReading)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    const QString late = TestMedia::Generate(
        QStringLiteral("probe_bframes_late_audio.mp4"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3", "-itsoffset", "0.5", "-f", "lavfi", "-i",
         "sine=frequency=440:duration=2", "-map", "0", "-map", "1", "-c:v", "libx264", "-preset", "veryfast", "-bf",
         "2", "-pix_fmt", "yuv420p", "-c:a", "aac"});
    QStringList files{late};
    for (const TFileCase& c : FileTable())
        if (!c.SkipReason)
            files << c.File;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        const TProbeReading full = ProbeMediaFile(file, DefaultAnalysisTimeoutMs);
        const TProbeReading times = ProbeMediaTimes(file, DefaultAnalysisTimeoutMs);
        EXPECT_EQ(times.bOpened, full.bOpened);
        EXPECT_EQ(times.DurationMs, full.DurationMs);
        EXPECT_EQ(times.StreamCount, full.StreamCount);
        EXPECT_TRUE(times.Streams == full.Streams);
    }
    const TProbeReading times = ProbeMediaTimes(late, DefaultAnalysisTimeoutMs);
    ASSERT_EQ(times.Streams.size(), 2);
    EXPECT_GT(times.Streams[1].StartMs, 400);  // 0.5 s less the encoder's priming
    EXPECT_TRUE(times.Lines.isEmpty());  // from the header: nothing decoded, no summary printed
    // A Matroska header states no stream lengths: read in full.
    EXPECT_FALSE(ProbeMediaTimes(ChaptersTwoLanguages(), DefaultAnalysisTimeoutMs).Lines.isEmpty());
}

// The chapter table filled in process equals the one ffprobe's output gives,
// titles outside ASCII, escapes, quotes, a missing title and more chapters
// than the table holds included.
TEST(InProcessProbe, ChaptersEqualFFprobes)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    for (const QString& file :
         {ChaptersTwoLanguages(), MediaFixtures::ChaptersMixedTitles(), MediaFixtures::ChaptersQuotedTitles(),
          MediaFixtures::ChaptersByMkvmerge(), MediaFixtures::ChaptersEmptyAndBeyondTheEnd(),
          MediaFixtures::ManyChapters(300), TestMedia::H264Aac()}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_FALSE(file.isEmpty());
        auto byTool = std::make_unique<TVideoFileInfo>();
        GetChapters_FFprobe(file, Ffprobe(), *byTool);
        const TProbeReading reading = ProbeMediaFile(file, DefaultAnalysisTimeoutMs);
        ASSERT_TRUE(reading.bOpened);
        auto inProcess = std::make_unique<TVideoFileInfo>();
        ApplyChapterList(reading.Chapters, *inProcess);
        EXPECT_EQ(inProcess->ChapterCount, byTool->ChapterCount);
        for (int i = 0; i < MaxChapters; ++i) {
            const TMediaChapter& a = inProcess->Chapters[i];
            const TMediaChapter& b = byTool->Chapters[i];
            EXPECT_EQ(a, b) << i << ": '" << a.Title.toStdString() << "' " << a.StartTimeStr.toStdString() << "-"
                            << a.EndTimeStr.toStdString() << " / '" << b.Title.toStdString() << "' "
                            << b.StartTimeStr.toStdString() << "-" << b.EndTimeStr.toStdString();
            if (!(a == b))
                break;
        }
    }
    auto info = std::make_unique<TVideoFileInfo>();
    GetChapters(ChaptersTwoLanguages(), Ffprobe(), *info);
    ASSERT_EQ(info->ChapterCount, 3);
    EXPECT_EQ(info->Chapters[0].Title, QStringLiteral("Début «ouverture»"));
    EXPECT_EQ(info->Chapters[1].Title, QStringLiteral("Глава 2"));
    EXPECT_EQ(info->Chapters[2].Title, QStringLiteral("第三章 ∑"));
    EXPECT_EQ(info->Chapters[1].StartTimeMs, 700);
    EXPECT_EQ(info->Chapters[2].EndTimeMs, 2000);
    const TProbeReading many = ProbeMediaFile(MediaFixtures::ManyChapters(300), DefaultAnalysisTimeoutMs);
    EXPECT_EQ(many.ChapterCount, 300);
    EXPECT_EQ(many.Chapters.size(), kMaxProbeChapters);
}

// A file that does not open says why; bytes in memory open like the file.
TEST(InProcessProbe, ErrorsAndMemoryInput)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    struct Case {
        QString File;
        const char* Error;
    };
    for (const Case& c : {Case{QStringLiteral("/nonexistent/a.mkv"), "No such file or directory"},
                          Case{MediaFixtures::TextFileNamedMkv(), "Invalid data found when processing input"},
                          Case{MediaFixtures::EmptyMkv(), "Invalid data found when processing input"},
                          Case{QString(), "no file name"}}) {
        SCOPED_TRACE(c.File.toStdString());
        const TProbeReading r = ProbeMediaFile(c.File, DefaultAnalysisTimeoutMs);
        EXPECT_FALSE(r.bOpened);
        EXPECT_FALSE(r.bTimedOut);
        EXPECT_TRUE(r.ErrorText.contains(QLatin1String(c.Error))) << r.ErrorText.toStdString();
        EXPECT_TRUE(r.Streams.isEmpty());
    }

    // At the time limit the reading stops and says so; the callers then do
    // not start the program (it would take as long again).
    const TProbeReading late = ProbeMediaFile(ChaptersTwoLanguages(), 0);
    EXPECT_FALSE(late.bOpened);
    EXPECT_TRUE(late.bTimedOut) << late.ErrorText.toStdString();
    TAnalysisCache cache;
    auto info = std::make_unique<TVideoFileInfo>();
    cache.FFmpegInfo(ChaptersTwoLanguages(), Ffmpeg(), QString(), *info, 0);
    EXPECT_EQ(cache.SummaryReads(), 1);
    EXPECT_EQ(cache.FFmpegRuns(), 0);
    EXPECT_EQ(info->NumberOfAudioStreams, 0);

    QFile f(ChaptersTwoLanguages());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const TProbeReading fromFile = ProbeMediaFile(f.fileName(), DefaultAnalysisTimeoutMs);
    const TProbeReading fromBytes = ProbeMediaBytes(bytes, DefaultAnalysisTimeoutMs);
    ASSERT_TRUE(fromBytes.bOpened) << fromBytes.ErrorText.toStdString();
    EXPECT_EQ(fromBytes.Streams, fromFile.Streams);
    EXPECT_EQ(fromBytes.Chapters, fromFile.Chapters);
    EXPECT_EQ(fromBytes.DurationMs, fromFile.DurationMs);
    TVideoFileInfo a;
    TVideoFileInfo b;
    ParseFFmpegSummary(fromBytes.Lines, a);
    ParseFFmpegSummary(fromFile.Lines, b);
    EXPECT_EQ(a.StreamsStr, b.StreamsStr);
    EXPECT_EQ(fromBytes.Streams.size(), 3);

    // Half the bytes, and a playlist naming another file: no crash, and a
    // buffer never opens anything beside itself.
    (void)ProbeMediaBytes(bytes.left(bytes.size() / 2), DefaultAnalysisTimeoutMs);
    const QByteArray playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" + f.fileName().toUtf8() +
                                "\n#EXT-X-ENDLIST\n";
    const TProbeReading nested = ProbeMediaBytes(playlist, DefaultAnalysisTimeoutMs);
    EXPECT_TRUE(nested.Streams.isEmpty());
}

// More streams or chapters than anything keeps: the reading ends, keeps its
// bounds, and the record built from it keeps its own.
TEST(InProcessProbe, HugeStreamAndChapterCountsStayBounded)
{
    if (!InProcessProbeAvailable())
        GTEST_SKIP() << "built without libavformat";
    // More streams than the libraries accept (1000): no reading, a clear text.
    const TProbeReading tooMany =
        ProbeMediaFile(HandMadeMatroska(QStringLiteral("probe_10000_tracks.mkv"), 10000, 10), DefaultAnalysisTimeoutMs);
    EXPECT_FALSE(tooMany.bOpened);
    EXPECT_TRUE(tooMany.ErrorText.contains(QStringLiteral("max_streams"))) << tooMany.ErrorText.toStdString();
    EXPECT_LE(tooMany.Streams.size(), kMaxProbeStreams);

    // 900 streams and 20,000 chapters open; what is kept is capped.
    const QString big = HandMadeMatroska(QStringLiteral("probe_900_tracks_20000_chapters.mkv"), 900, 20000);
    ASSERT_FALSE(big.isEmpty());
    const TProbeReading r = ProbeMediaFile(big, DefaultAnalysisTimeoutMs);
    ASSERT_TRUE(r.bOpened) << r.ErrorText.toStdString();
    EXPECT_EQ(r.StreamCount, 900);
    EXPECT_EQ(r.Streams.size(), 900);
    EXPECT_EQ(r.ChapterCount, 20000);
    EXPECT_EQ(r.Chapters.size(), kMaxProbeChapters);
    EXPECT_EQ(r.Chapters.last().Title, QStringLiteral("Scene 256"));
    EXPECT_FALSE(r.bLinesTruncated);
    // The summary lists the first chapters only, then every stream.
    EXPECT_EQ(r.Lines.filter(QStringLiteral("Chapter #0:")).size(), kMaxProbeChapters);
    EXPECT_EQ(r.Lines.filter(QStringLiteral("Stream #0:")).size(), 900);

    auto info = std::make_unique<TVideoFileInfo>();
    GetFileInfo_FFmpeg(big, Ffmpeg(), QString(), *info);
    EXPECT_EQ(info->NumberOfAudioStreams, 255);
    EXPECT_EQ(StoredAudioStreams(*info), MaxAudioStreams);
    EXPECT_EQ(info->AudioStreams[MaxAudioStreams - 1].StreamIndex, MaxAudioStreams - 1);
    EXPECT_TRUE(info->StreamsStr[MaxStreamLines - 1].StreamExists);
    EXPECT_FALSE(info->StreamsStr[MaxStreamLines].StreamExists);
    GetChapters(big, Ffprobe(), *info);
    EXPECT_EQ(info->ChapterCount, MaxChapters);
}

// Adding a file with chapters to the list (analysis, chapter rows) and
// converting its chapters starts ffmpeg only to convert and ffprobe never:
// the file is opened once in process, and each output is checked in process.
TEST(InProcessProbe, ListAnalysisAndConversionStartNoAnalysisProcess)
{
    if (!InProcessProbeAvailable() || Ffmpeg().isEmpty() || Ffprobe().isEmpty())
        GTEST_SKIP() << "built without libavformat, or no ffmpeg/ffprobe";
    ConversionFixtures::TJobRig rig;
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString ffmpegLog = tools.filePath(QStringLiteral("ffmpeg.log"));
    const QString ffprobeLog = tools.filePath(QStringLiteral("ffprobe.log"));
    const QString ffmpeg = LoggingTool(tools.path(), QStringLiteral("ffmpeg"), Ffmpeg(), ffmpegLog);
    const QString ffprobe = LoggingTool(tools.path(), QStringLiteral("ffprobe"), Ffprobe(), ffprobeLog);
    ASSERT_FALSE(ffmpeg.isEmpty() || ffprobe.isEmpty());
    TFileListAddParams add = rig.Model.AddParams();
    add.ffmpeg = ffmpeg;
    add.ffprobe = ffprobe;
    rig.Model.SetAddParams(add);
    rig.Params.ffmpeg = ffmpeg;
    rig.Params.ffprobe = ffprobe;

    const QString in = rig.CopyIn(ChaptersTwoLanguages(), QStringLiteral("film.mkv"));
    ASSERT_EQ(rig.AddAnalysed(in), 4);  // the file row and its three chapters
    rig.SetRemux();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(rig.Reporter.Summary.Converted, 3) << rig.Reporter.Errors.join("\n").toStdString();
    EXPECT_EQ(rig.Reporter.Summary.CheckFailed, 0);

    const TAnalysisCache& cache = rig.Model.AnalysisCache();
    EXPECT_EQ(cache.FFmpegRuns(), 0);
    EXPECT_EQ(cache.FFprobeRuns(), 0);
    EXPECT_EQ(cache.ProbeOpens(), 1);
    EXPECT_TRUE(LogLines(ffprobeLog).isEmpty()) << LogLines(ffprobeLog).join('\n').toStdString();
    // ffmpeg ran for the three outputs (and at most once for its encoder
    // list, the first time this binary is seen), never to read a file.
    const QStringList runs = LogLines(ffmpegLog);
    EXPECT_EQ(runs.filter(QStringLiteral("film - 0")).size(), 3) << runs.join('\n').toStdString();
    EXPECT_LE(runs.filter(QStringLiteral("-encoders")).size(), 1);
    EXPECT_EQ(runs.size(), 3 + runs.filter(QStringLiteral("-encoders")).size()) << runs.join('\n').toStdString();
}
