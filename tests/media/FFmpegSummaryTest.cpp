// The ffmpeg summary parser over lines captured from this system's ffmpeg 5.1
// and over hand-written lines for the cases real files rarely show.
#include "media/AnalysisRun.h"
#include "media/FFmpegInfo.h"

#include <QFile>
#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList Fixture(const char* name)
{
    QFile f(QStringLiteral(VEXLOR_SOURCE_DIR "/tests/media/data/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return SplitToolOutput(f.readAll());
}

TVideoFileInfo Parse(const QStringList& lines)
{
    TVideoFileInfo info;
    ParseFFmpegSummary(lines, info);
    return info;
}

}  // namespace

TEST(DurationTextToSeconds, Forms)
{
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {
        {"00:23:40.02", 1420.02},
        {"01:00:00", 3600.0},
        {" 00 : 01 : 02,5 ", 62.5},  // blanks removed, comma as the mark
        {"10:30", 36000.0},          // one colon: hours only
        {"12345", 0.0},              // no colon at all
        {"", 0.0},
        {"N/A", 0.0},
        {"xx:02:03.5", 123.5},       // hours not a number -> 0
        {"01:yy:03.5", 3603.5},
        {"00:00:zz", 0.0},
        {"100:00:00.00", 360000.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DurationTextToSeconds(QString::fromLatin1(c.text)), c.seconds, 1e-9) << c.text;
}

TEST(FFmpegSummary, ExampleLines)
{
    const TVideoFileInfo i = Parse({
        QStringLiteral("  Duration: 00:23:40.02, start: 0.000000, bitrate: 2570 kb/s"),
        QStringLiteral("    Stream #0:0(eng): Video: h264 (High), yuv420p, 1920x1080 [SAR 1:1 DAR 16:9], 23.98 fps, "
                       "23.98 tbr, 1k tbn, 47.95 tbc (default)"),
        QStringLiteral("    Stream #0:1(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 448 kb/s (default)"),
    });
    EXPECT_EQ(i.DurationStr, QStringLiteral("00:23:40.02"));
    EXPECT_NEAR(i.Duration, 1420020.0, 1e-6);
    EXPECT_EQ(i.Start, 0u);
    EXPECT_EQ(i.Seconds, 1420u);
    ASSERT_EQ(i.NumberOfVideoStreams, 1);
    ASSERT_EQ(i.NumberOfAudioStreams, 1);
    const TVideoStreamInfo& v = i.VideoStreams[0];
    EXPECT_EQ(v.Bitrate, 2510);  // the summary estimate (2570 - 60)
    EXPECT_EQ(v.StreamIndex, 0);
    EXPECT_EQ(v.Codec, QStringLiteral("h264 (High)"));
    EXPECT_EQ(v.PixelFormat, QStringLiteral("yuv420p"));
    EXPECT_EQ(v.Width, 1920);
    EXPECT_EQ(v.Height, 1080);
    EXPECT_DOUBLE_EQ(v.FPS, 23.98);
    EXPECT_TRUE(v.Exists);
    EXPECT_EQ(v.Frames, 34052u);  // round(1420 * 23.98)
    EXPECT_NEAR(v.BitsPerPixel, 2510.0 * 1000 / (23.98 * 1920 * 1080), 1e-12);
    const TAudioStreamInfo& a = i.AudioStreams[0];
    EXPECT_EQ(a.StreamIndex, 1);
    EXPECT_EQ(a.Codec, QStringLiteral("ac3"));
    EXPECT_EQ(a.CodecFF, QStringLiteral("ac3"));
    EXPECT_EQ(a.Bitrate, 448);
    EXPECT_EQ(a.Channels, 0);  // "5.1(side)" is neither stereo nor mono
    EXPECT_EQ(i.StreamsStr[0].Str1.left(14), QStringLiteral("Stream #0:0(en"));
    EXPECT_TRUE(i.StreamsStr[1].StreamExists);
    EXPECT_FALSE(i.StreamsStr[2].StreamExists);
}

// Real output of `ffmpeg -i` on files made here (the first one with banner).
TEST(FFmpegSummary, CapturedOutputs)
{
    struct Case {
        const char* file;
        const char* durationStr;
        quint32 start, seconds;
        int videos, audios;
        const char* vcodec;
        int width, height, vbitrate;
        double fps;
        const char* acodecFF;
        int abitrate, channels;
    } cases[] = {
        // A stream line with "yuv420p(tv, progressive)": the commas inside the
        // parentheses must not shift the size and rate items.
        {"ffmpeg_h264_aac_mkv.txt", "00:00:02.02", 0, 2, 1, 1, "h264 (Constrained Baseline)", 320, 240, 211, 25,
         "aac", 0, 2},
        {"ffmpeg_h264_aac_mp4.txt", "00:00:02.00", 0, 2, 1, 1, "h264 (High 4:4:4 Predictive) (avc1 / 0x31637661)",
         320, 240, 170, 25, "aac", 122, 1},
        {"ffmpeg_ac3_two_languages.txt", "00:00:02.03", 0, 2, 1, 2, "h264 (High 4:4:4 Predictive)", 320, 240, 625,
         25, "ac3", 384, 0},
        {"ffmpeg_interlaced.txt", "00:00:02.00", 0, 2, 1, 0, "h264 (High 4:4:4 Predictive)", 720, 576, 470, 25,
         "", 0, 0},
        // mpeg1video reports 104857 kb/s: the summary's estimate stays.
        {"ffmpeg_mpeg1.txt", "00:00:02.01", 1, 1, 1, 1, "mpeg1video", 320, 240, 697, 25, "mp2", 384, 1},
        {"ffmpeg_mpegts.txt", "00:00:02.01", 1, 1, 1, 1, "mpeg2video (Main) ([2][0][0][0] / 0x0002)", 320, 240,
         486, 25, "ac3", 96, 1},
        {"ffmpeg_audio_mp3.txt", "00:00:02.04", 0, 2, 0, 1, "", 0, 0, 69, 0, "mp3", 128, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TVideoFileInfo i = Parse(Fixture(c.file));
        EXPECT_EQ(i.DurationStr, QLatin1String(c.durationStr));
        EXPECT_EQ(i.Start, c.start);
        EXPECT_EQ(i.Seconds, c.seconds);
        EXPECT_EQ(i.NumberOfVideoStreams, c.videos);
        EXPECT_EQ(i.NumberOfAudioStreams, c.audios);
        const TVideoStreamInfo& v = i.VideoStreams[0];
        EXPECT_EQ(v.Codec, QLatin1String(c.vcodec));
        EXPECT_EQ(v.Width, c.width);
        EXPECT_EQ(v.Height, c.height);
        EXPECT_EQ(v.Bitrate, c.vbitrate);
        EXPECT_DOUBLE_EQ(v.FPS, c.fps);
        const TAudioStreamInfo& a = i.AudioStreams[0];
        EXPECT_EQ(a.CodecFF, QLatin1String(c.acodecFF));
        EXPECT_EQ(a.Bitrate, c.abitrate);
        EXPECT_EQ(a.Channels, c.channels);
        // Nothing from the MediaInfo side is invented by the parser.
        EXPECT_EQ(a.SamplingRate, 0);
        EXPECT_TRUE(i.Format.isEmpty());
        EXPECT_EQ(i.OverallBitrate, 0);
    }
}

TEST(FFmpegSummary, SecondAudioTrackAndIndexes)
{
    const TVideoFileInfo i = Parse(Fixture("ffmpeg_ac3_two_languages.txt"));
    EXPECT_EQ(i.AudioStreams[0].StreamIndex, 1);
    EXPECT_EQ(i.AudioStreams[1].StreamIndex, 2);
    EXPECT_EQ(i.AudioStreams[1].Codec, QStringLiteral("aac (LC)"));
    EXPECT_EQ(i.AudioStreams[1].Channels, 2);
    EXPECT_EQ(i.VideoStreams[0].PixelFormat, QStringLiteral("yuv444p(tv, progressive)"));
}

// Cover art is listed by ffmpeg as a video stream; converted as the video it
// makes the MP4 muxer fail, so it must not count as one.
TEST(FFmpegSummary, CoverArtIsNoVideoStream)
{
    const TVideoFileInfo mp3 = Parse({
        QStringLiteral("  Duration: 00:00:06.03, start: 0.025056, bitrate: 142 kb/s"),
        QStringLiteral("  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 128 kb/s"),
        QStringLiteral("  Stream #0:1: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), 300x300 "
                       "[SAR 1:1 DAR 1:1], 90k tbr, 90k tbn (attached pic)"),
    });
    EXPECT_EQ(mp3.NumberOfVideoStreams, 0);
    EXPECT_FALSE(mp3.VideoStreams[0].Exists);
    EXPECT_EQ(mp3.NumberOfAudioStreams, 1);
    EXPECT_TRUE(mp3.StreamsStr[1].StreamExists);  // still listed as a stream line

    // A Matroska image attachment after the real video leaves that video first.
    const TVideoFileInfo mkv = Parse({
        QStringLiteral("  Stream #0:0: Video: mpeg2video (Main), yuv420p(tv, progressive), 720x576 [SAR 16:15 DAR "
                       "4:3], 25 fps, 25 tbr, 1k tbn"),
        QStringLiteral("  Stream #0:1(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 448 kb/s (default)"),
        QStringLiteral("  Stream #0:2: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), 300x300 "
                       "[SAR 1:1 DAR 1:1], 90k tbr, 90k tbn (attached pic)"),
    });
    EXPECT_EQ(mkv.NumberOfVideoStreams, 1);
    EXPECT_EQ(mkv.VideoStreams[0].Codec, QStringLiteral("mpeg2video (Main)"));
    EXPECT_FALSE(mkv.VideoStreams[1].Exists);
}

TEST(FFmpegSummary, TwelveVideoStreamsFillTenSlots)
{
    const TVideoFileInfo i = Parse(Fixture("ffmpeg_12_video_streams.txt"));
    EXPECT_EQ(i.NumberOfVideoStreams, 12);
    EXPECT_EQ(StoredVideoStreams(i), 10);
    EXPECT_EQ(i.VideoStreams[9].StreamIndex, 9);
    EXPECT_EQ(i.VideoStreams[9].Width, 64);
    EXPECT_EQ(i.NumberOfAudioStreams, 1);
    EXPECT_EQ(i.AudioStreams[0].StreamIndex, 12);
    EXPECT_TRUE(i.StreamsStr[12].StreamExists);
}

TEST(FFmpegSummary, StreamIndexIsTheWholeNumber)
{
    const TVideoFileInfo i = Parse({
        QStringLiteral("  Stream #0:13(eng): Video: hevc (Main 10), yuv420p10le(tv, bt2020nc/bt2020/smpte2084), "
                       "3840x2160 [SAR 1:1 DAR 16:9], 23.98 fps, 23.98 tbr, 1k tbn (default)"),
        QStringLiteral("  Stream #0:104[0x1100]: Audio: truehd, 48000 Hz, 7.1, s32 (24 bit)"),
    });
    EXPECT_EQ(i.VideoStreams[0].StreamIndex, 13);
    EXPECT_EQ(i.VideoStreams[0].Width, 3840);
    EXPECT_EQ(i.VideoStreams[0].Height, 2160);
    EXPECT_DOUBLE_EQ(i.VideoStreams[0].FPS, 23.98);
    EXPECT_EQ(i.AudioStreams[0].StreamIndex, 104);
    EXPECT_EQ(i.AudioStreams[0].BitsPerSample, 32);  // "s32 (24 bit)"
}

TEST(FFmpegSummary, StartOffsetAndDurationEdges)
{
    struct Case {
        const char* line;
        double durationMs;
        quint32 seconds, start;
        int vbitrate;
    } cases[] = {
        // A start beyond the duration leaves no playing time.
        {"  Duration: 00:00:10.00, start: 25.000000, bitrate: 90 kb/s", 10000, 0, 25, 90},
        {"  Duration: 00:00:10.00, start: 2.600000, bitrate: 160 kb/s", 10000, 7, 3, 100},
        // Without a comma after the start value neither start nor bitrate is read.
        {"  Duration: 00:00:10.00, start: 2.600000", 10000, 10, 0, 0},
        {"  Duration: N/A, start: 0.000000, bitrate: N/A", 0, 0, 0, 0},
        {"  Duration: 01:00:00.00, bitrate: 30 kb/s", 3600000, 3600, 0, 30},
        {"  Duration: 00:00:05.50, start: -1.500000, bitrate: 200 kb/s", 5500, 7, 0, 140},
        // No comma after the duration: the line sets nothing.
        {"  Duration: 00:00:05.00", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TVideoFileInfo i = Parse({QString::fromLatin1(c.line)});
        EXPECT_NEAR(i.Duration, c.durationMs, 1e-6);
        EXPECT_EQ(i.Seconds, c.seconds);
        EXPECT_EQ(i.Start, c.start);
        EXPECT_EQ(i.VideoStreams[0].Bitrate, c.vbitrate);
    }
}

TEST(FFmpegSummary, OnlyTheToolsOwnLinesCount)
{
    const TVideoFileInfo i = Parse({
        // A file name holding the markers must not be taken for summary lines.
        QStringLiteral("Input #0, matroska,webm, from '/v/Duration: 09:00:00.00, Stream #0:5: Video: x, y, 9x9.mkv':"),
        QStringLiteral("    title           : Stream #7: Audio: fake, 1 Hz, stereo"),
        QStringLiteral("Guessed Channel Layout for Input Stream #0.1 : mono"),
        QStringLiteral("  Duration: 00:00:01.00, start: 0.000000, bitrate: 50 kb/s"),
        QStringLiteral("  Stream #0:0: Audio: pcm_s16le, 8000 Hz, mono, s16, 128 kb/s"),
    });
    EXPECT_NEAR(i.Duration, 1000.0, 1e-6);
    EXPECT_EQ(i.NumberOfVideoStreams, 0);
    EXPECT_EQ(i.NumberOfAudioStreams, 1);
    EXPECT_EQ(i.AudioStreams[0].Codec, QStringLiteral("pcm_s16le"));
    EXPECT_EQ(i.AudioStreams[0].BitsPerSample, 16);
    EXPECT_EQ(i.AudioStreams[0].Channels, 1);
    EXPECT_FALSE(i.StreamsStr[1].StreamExists);
}

// A kept reading holds only the lines the parser reads: they give the same
// record as the whole output, also where a block under a stream line ends
// on a line that is left out.
TEST(FFmpegSummary, ParsedLinesGiveTheSameRecord)
{
    QList<QStringList> outputs;
    for (const char* f : {"ffmpeg_12_video_streams.txt", "ffmpeg_ac3_two_languages.txt", "ffmpeg_audio_mp3.txt",
                          "ffmpeg_h264_aac_mkv.txt", "ffmpeg_h264_aac_mp4.txt", "ffmpeg_interlaced.txt",
                          "ffmpeg_mpeg1.txt", "ffmpeg_mpegts.txt"})
        outputs << Fixture(f);
    outputs << QStringList{
        QStringLiteral("ffmpeg version 5.1.6 Copyright (c) 2000-2024 the FFmpeg developers"),
        QStringLiteral("Input #0, matroska,webm, from 'x.mkv':"),
        QStringLiteral("  Stream #0:0: Video: h264, yuv420p, 320x240, 25 fps"),
        QStringLiteral("    Side data:"),
        QStringLiteral("      Content Light Level Metadata, MaxCLL=1000, MaxFALL=400"),
        QStringLiteral("  Program 1"),
        // After the block's end: neither side data nor a title of stream 0.
        QStringLiteral("      Duration: 00:00:05.00, start: 0.000000, bitrate: 1 kb/s"),
        QStringLiteral("      title           : not the stream's"),
        QStringLiteral("  Stream #0:1: Audio: aac, 48000 Hz, stereo, fltp"),
        QStringLiteral("    Metadata:"),
        QStringLiteral("      title           : Commentary"),
        QStringLiteral("  Chapters:"),
        QStringLiteral("    Chapter #0:0: start 0.000000, end 5.000000"),
    };
    for (const QStringList& lines : std::as_const(outputs)) {
        SCOPED_TRACE(lines.value(2).toStdString());
        const QStringList kept = ParsedSummaryLines(lines);
        EXPECT_LT(kept.size(), lines.size());
        auto whole = std::make_unique<TVideoFileInfo>();
        ParseFFmpegSummary(lines, *whole);
        auto fromKept = std::make_unique<TVideoFileInfo>();
        ParseFFmpegSummary(kept, *fromKept);
        EXPECT_EQ(*fromKept, *whole);
    }
    const TVideoFileInfo odd = Parse(ParsedSummaryLines(outputs.last()));
    EXPECT_EQ(odd.StreamsStr[0].SideData, QStringList{"Content Light Level Metadata, MaxCLL=1000, MaxFALL=400"});
    EXPECT_TRUE(odd.StreamsStr[0].Title.isEmpty());
    EXPECT_EQ(odd.StreamsStr[1].Title, QStringLiteral("Commentary"));
}

TEST(FFmpegSummary, StreamLinesAreCapped)
{
    QStringList lines;
    for (int k = 0; k < 300; ++k)
        lines << QStringLiteral("  Stream #0:%1: Audio: aac (LC), 48000 Hz, stereo, fltp, %2 kb/s").arg(k).arg(k + 1);
    const TVideoFileInfo i = Parse(lines);
    EXPECT_TRUE(i.StreamsStr[MaxStreamLines - 1].StreamExists);
    EXPECT_FALSE(i.StreamsStr[MaxStreamLines].StreamExists);  // the 256th slot stays empty
    EXPECT_EQ(i.NumberOfAudioStreams, 255);                    // counted as far as the field goes
    EXPECT_EQ(StoredAudioStreams(i), MaxAudioStreams);
    EXPECT_EQ(i.AudioStreams[97].Bitrate, 98);
    EXPECT_EQ(i.AudioStreams[97].StreamIndex, 97);
}

TEST(FFmpegSummary, MalformedItemsLeaveFieldsAlone)
{
    const TVideoFileInfo i = Parse({
        QStringLiteral("  Stream #0:x: Video: "),
        QStringLiteral("  Stream #0:1: Video: rawvideo, , axb, kb/s, fps, tbr"),
        QStringLiteral("  Stream #"),
        QStringLiteral("  Stream #0:3: Audio: , , , s, kb/s"),
    });
    EXPECT_EQ(i.NumberOfVideoStreams, 2);
    EXPECT_EQ(i.VideoStreams[0].StreamIndex, 0);
    EXPECT_EQ(i.VideoStreams[1].Codec, QStringLiteral("rawvideo"));
    EXPECT_EQ(i.VideoStreams[1].Width, 0);
    EXPECT_EQ(i.VideoStreams[1].FPS, 0.0);
    EXPECT_EQ(i.VideoStreams[1].Frames, 0u);
    EXPECT_EQ(i.NumberOfAudioStreams, 1);
    EXPECT_EQ(i.AudioStreams[0].Bitrate, 0);
}

TEST(FFmpegSummary, DerivedValues)
{
    // The video size from the audio sizes.
    TVideoFileInfo i;
    i.FileSize = 10000;
    i.NumberOfVideoStreams = 1;
    i.NumberOfAudioStreams = 2;
    i.AudioStreams[0].StreamSize = 1000;
    i.AudioStreams[1].StreamSize = 1500;
    DeriveFileInfoValues(i);
    EXPECT_EQ(i.VideoStreams[0].StreamSize, 7500);
    EXPECT_EQ(i.VideoStreams[0].StreamSizeStr, QStringLiteral("7.32 KB"));
    EXPECT_EQ(i.VideoStreams[0].StreamSizeInPercent, 75);

    // Audio sizes beyond the file size say nothing about the video.
    TVideoFileInfo j = i;
    j.VideoStreams[0] = TVideoStreamInfo{};
    j.AudioStreams[1].StreamSize = 50000;
    DeriveFileInfoValues(j);
    EXPECT_EQ(j.VideoStreams[0].StreamSize, 0);

    // A single audio stream takes the overall bitrate when that is larger.
    TVideoFileInfo a;
    a.NumberOfAudioStreams = 1;
    a.NumberOfDataStreams = 1;
    a.OverallBitrate = 129;
    a.AudioStreams[0].Bitrate = 128;
    DeriveFileInfoValues(a);
    EXPECT_EQ(a.AudioStreams[0].Bitrate, 129);
    a.OverallBitrate = 100;
    DeriveFileInfoValues(a);
    EXPECT_EQ(a.AudioStreams[0].Bitrate, 129);
    a.NumberOfDataStreams = 2;  // not the only stream
    a.OverallBitrate = 300;
    DeriveFileInfoValues(a);
    EXPECT_EQ(a.AudioStreams[0].Bitrate, 129);
}
