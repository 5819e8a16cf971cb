/*
 * Checks how ffmpeg's "Stream #0:N(lang): Subtitle: codec" lines become subtitle stream records:
 * the index after "#0:", the codec name without what follows it, the optional language in
 * parentheses, and whether the codec is a text format. The second test runs a whole ffmpeg summary
 * through ParseFFmpegSummary and reads the subtitle streams back from the filled record with
 * SubtitleStreams, in the order the file lists them.
 */
#include "media/FFmpegInfo.h"
#include "media/SubtitleStreams.h"

#include <gtest/gtest.h>

TEST(SubtitleStreams, StreamLines)
{
    struct {
        const char* line;
        bool ok;
        int index;
        const char* codec;
        const char* language;
        bool text;
    } cases[] = {
        {"Stream #0:2(eng): Subtitle: subrip (default)", true, 2, "subrip", "eng", true},
        {"  Stream #0:3: Subtitle: ass", true, 3, "ass", "", true},
        {"Stream #0:12(fre): Subtitle: webvtt", true, 12, "webvtt", "fre", true},
        {"Stream #0:1(eng): Subtitle: mov_text (tx3g / 0x67337874), 0 kb/s (default)", true, 1, "mov_text", "eng",
         true},
        {"Stream #0:4(ger): Subtitle: hdmv_pgs_subtitle, 1920x1080", true, 4, "hdmv_pgs_subtitle", "ger", false},
        {"Stream #0:5[0x1200](spa): Subtitle: hdmv_pgs_subtitle ([144][0][0][0] / 0x0090)", true, 5,
         "hdmv_pgs_subtitle", "spa", false},
        {"Stream #0:6(ita): Subtitle: dvd_subtitle (dvdsub), 720x576", true, 6, "dvd_subtitle", "ita", false},
        {"Stream #0:7: Subtitle: dvb_subtitle ([6][0][0][0] / 0x0006)", true, 7, "dvb_subtitle", "", false},
        {"Stream #0:8(jpn): Subtitle: some_future_codec", true, 8, "some_future_codec", "jpn", false},
        // Not subtitle stream lines.
        {"Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo, fltp (default)", false, -1, "", "", false},
        {"    title           : Stream #0:1: Subtitle: subrip", false, -1, "", "", false},
        {"Stream #0:x: Subtitle: subrip", false, -1, "", "", false},
    };
    // Only subrip, ass, webvtt and mov_text count as text; bitmap codecs and an unknown codec name
    // do not. A bracketed id before the language, as in "[0x1200](spa)", still yields index 5 and
    // "spa".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TSubtitleStreamInfo s;
        ASSERT_EQ(ParseSubtitleStreamLine(QString::fromUtf8(c.line), s), c.ok);
        // For a rejected line only the return value is checked: an audio line, a metadata title
        // quoting a stream line, and a non-numeric index.
        if (!c.ok)
            continue;
        EXPECT_EQ(s.StreamIndex, c.index);
        EXPECT_EQ(s.Codec, QString::fromUtf8(c.codec));
        EXPECT_EQ(s.Language, QString::fromUtf8(c.language));
        EXPECT_EQ(s.bText, c.text);
    }
}

TEST(SubtitleStreams, FromTheSummaryInFileOrder)
{
    const QStringList summary = {
        "Input #0, matroska,webm, from 'a.mkv':",
        "  Duration: 00:00:02.00, start: 0.000000, bitrate: 120 kb/s",
        "  Stream #0:0: Video: h264 (Constrained Baseline), yuv420p(tv, progressive), 320x240, 25 fps, 25 tbr, 1k tbn",
        "  Stream #0:1(eng): Subtitle: subrip (default)",
        "    Metadata:",
        "      title           : Stream #0:9: Subtitle: ass",
        "  Stream #0:2(fre): Subtitle: ass",
        "  Stream #0:3(eng): Audio: aac (LC), 48000 Hz, stereo, fltp",
        "  Stream #0:4(ger): Subtitle: hdmv_pgs_subtitle, 320x240",
    };
    TVideoFileInfo info;
    ParseFFmpegSummary(summary, info);
    const QList<TSubtitleStreamInfo> subs = SubtitleStreams(info);
    // Three subtitle streams: the title line quoting "Stream #0:9" adds none.
    ASSERT_EQ(subs.size(), 3);
    // A title that looks like a stream line is the title of the stream above it.
    EXPECT_EQ(subs[0], (TSubtitleStreamInfo{1, "subrip", "eng", true, "Stream #0:9: Subtitle: ass", true, false}));
    // "ass" is text like subrip, while the PGS stream at index 4 is not.
    EXPECT_EQ(subs[1], (TSubtitleStreamInfo{2, "ass", "fre", true, "", false, false}));
    EXPECT_EQ(subs[2], (TSubtitleStreamInfo{4, "hdmv_pgs_subtitle", "ger", false, "", false, false}));
    // The video and audio analysis is not disturbed by subtitle lines.
    EXPECT_EQ(info.NumberOfVideoStreams, 1);
    EXPECT_EQ(info.NumberOfAudioStreams, 1);
    // The audio stream keeps its own index 3, although subtitle lines come before it.
    EXPECT_EQ(info.AudioStreams[0].StreamIndex, 3);
}
