// The subtitle choice: drop (the default, " -sn") or keep the text subtitle
// streams as MP4 text.
#include "common/EncodingFixtures.h"

#include "encoding/ControlStates.h"
#include "encoding/SubtitleParams.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// A source with video 0, audio 1 and the given subtitle stream lines.
TVideoFileInfo WithSubtitleLines(const QStringList& lines)
{
    TVideoFileInfo s = Source(320, 240, 25, 1000, 0.1, 192, 0, 1);
    int slot = 0;
    // Skips the slots Source already filled with its video and audio lines, so the subtitle lines
    // are added after them in file order.
    while (slot < StreamLineSlots && s.StreamsStr[slot].StreamExists)
        ++slot;
    for (const QString& l : lines) {
        s.StreamsStr[slot].StreamExists = true;
        s.StreamsStr[slot].Str1 = l;
        ++slot;
    }
    return s;
}

// Two text codecs (subrip at 0:2, ass at 0:3) and one picture codec (hdmv_pgs_subtitle at 0:4), so
// keeping text should map only 0:2 and 0:3 and leave 0:4 out.
const QStringList kMixed = {
    "Stream #0:2(eng): Subtitle: subrip (default)",
    "Stream #0:3(fre): Subtitle: ass",
    "Stream #0:4(ger): Subtitle: hdmv_pgs_subtitle, 320x240",
};

}  // namespace

TEST(SubtitleParams, PiecesByModeAndSource)
{
    // A null videoPiece marks a case whose video is encoded, so the whole video piece is not fixed
    // here; it is only checked for the absence of "-sn".
    struct {
        const char* name;
        int mode;
        QStringList lines;
        bool copyVideo;
        const char* videoPiece;
        const char* subtitlePiece;
    } cases[] = {
        {"drop (default)", smDrop, kMixed, true, "-c:v copy -sn -map 0:0", ""},
        {"keep: the text streams in file order", smKeepText, kMixed, true, "-c:v copy -map 0:0",
         "-map 0:2 -map 0:3 -c:s mov_text"},
        {"keep, only picture subtitles: as dropped", smKeepText,
         {"Stream #0:2(ger): Subtitle: hdmv_pgs_subtitle, 320x240"}, true, "-c:v copy -sn -map 0:0", ""},
        {"keep, no subtitles at all", smKeepText, {}, true, "-c:v copy -sn -map 0:0", ""},
        {"keep with video encoded", smKeepText, {"Stream #0:5: Subtitle: webvtt"}, false, nullptr,
         "-map 0:5 -c:s mov_text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEncoderControls controls = DefaultControls();
        Select(controls.cbSubtitles, c.mode);
        // Copying video makes the video piece short and exact, so the presence or absence of "-sn"
        // can be compared as a whole string.
        if (c.copyVideo)
            Select(controls.cbVideoCodec, vciCopy);
        const TEncodingParams ep = Encode(controls, WithSubtitleLines(c.lines), "in.mkv", "out.mp4");
        if (c.videoPiece)
            EXPECT_EQ(ep.ParamsVideo, c.videoPiece);
        else
            EXPECT_FALSE(ep.ParamsVideo.contains("-sn")) << ep.ParamsVideo.toStdString();
        EXPECT_EQ(ep.ParamsSubtitles, c.subtitlePiece);
        // DisableSubtitles holds exactly when no subtitle piece was produced, whichever mode was
        // chosen.
        EXPECT_EQ(ep.DisableSubtitles, ep.ParamsSubtitles.isEmpty());
        // The piece follows the audio piece in the line and in the argument list.
        const QString sub = QString::fromUtf8(c.subtitlePiece);
        if (!sub.isEmpty()) {
            // Order in the full line is video, then audio, then the subtitle piece, each joined by
            // a single space.
            EXPECT_TRUE(ep.ParamsALL.startsWith(ep.ParamsVideo + " " + ep.ParamsAudio + " " + sub + " "))
                << ep.ParamsALL.toStdString();
            EXPECT_TRUE(ep.Params_OnePass.contains(ep.ParamsAudio + " " + sub + " "));
            EXPECT_TRUE(ep.Params_2ndPass.contains(sub));
            // mov_text must be directly preceded by "-c:s" in the one-pass argument list; the
            // position must be above zero so that a - 1 stays in range.
            const int a = ep.Args_OnePass.indexOf("mov_text");
            ASSERT_GT(a, 0);
            EXPECT_EQ(ep.Args_OnePass[a - 1], "-c:s");
            // lastIndexOf searches backward from the mov_text position, so this requires the
            // nearest "-map" before it to come after "-c:a", which places the subtitle maps behind
            // the audio options.
            EXPECT_GT(ep.Args_OnePass.lastIndexOf("-map", a), ep.Args_OnePass.indexOf("-c:a"));
        } else {
            EXPECT_FALSE(ep.Params_OnePass.contains("mov_text"));
            // Without a subtitle piece the line joins video, audio, filters and additional options
            // with no empty gap where subtitles would stand.
            EXPECT_EQ(ep.ParamsALL, ep.ParamsVideo + " " + ep.ParamsAudio + " " + ep.ParamsFilters + " "
                                        + ep.ParamsAdditional);
        }
    }
}

TEST(SubtitleParams, LeftOutPictureStreamsAndTheirNote)
{
    TEncoderControls c = DefaultControls();
    // Adds a second picture stream, dvd_subtitle at 0:5, which has no language, to the mixed list.
    const TVideoFileInfo source = WithSubtitleLines(kMixed + QStringList{"Stream #0:5: Subtitle: dvd_subtitle"});
    // Dropping everything leaves nothing "out": nothing was asked for.
    EXPECT_TRUE(LeftOutSubtitleStreams(c, source).isEmpty());

    Select(c.cbSubtitles, smKeepText);
    // Keeping text leaves out the two picture streams, 0:4 and then 0:5, in file order.
    const QList<TSubtitleStreamInfo> out = LeftOutSubtitleStreams(c, source);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].StreamIndex, 4);
    EXPECT_EQ(out[1].Codec, "dvd_subtitle");
    // The note gives the file number and the quoted path, then one CRLF-separated line per stream
    // as "#0:N codec (language)"; the language part is absent for a stream without one.
    EXPECT_EQ(LeftOutSubtitlesNote(3, "/v/a.mkv", out),
              "File no 3 \"/v/a.mkv\": picture subtitles cannot be stored as MP4 text and were left out:\r\n"
              "#0:4 hdmv_pgs_subtitle (ger)\r\n#0:5 dvd_subtitle");
    // An empty list yields no note at all rather than a header with no streams.
    EXPECT_TRUE(LeftOutSubtitlesNote(3, "/v/a.mkv", {}).isEmpty());
}

TEST(SubtitleParams, TheBoxIsListedAndAlwaysEnabled)
{
    const TEncoderControls c = DefaultControls();
    EXPECT_EQ(c.cbSubtitles.Items, (QStringList{"Drop subtitles", "Keep text subtitles (MP4 text)"}));
    EXPECT_EQ(c.cbSubtitles.ItemIndex, smDrop);
    TEncoderControls noVideo = c;
    Select(noVideo.cbVideoCodec, vciDontCopy);
    Select(noVideo.cbAudioCodec, aciDontCopy);
    // Neither video nor audio is copied here, and the subtitle box and its label must still be
    // enabled.
    const TControlStates states = InitControls(noVideo, {});
    EXPECT_TRUE(states.IsEnabled("cbSubtitles"));
    EXPECT_TRUE(states.IsEnabled("lblSubtitles"));
}
