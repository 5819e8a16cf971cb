// The stream plan: per-stream decisions from an analysis and the settings,
// the argument line built from it, and its texts.
#include "common/EncodingFixtures.h"

#include "encoding/AudioParams.h"
#include "encoding/StreamPlan.h"
#include "encoding/StreamPlanParams.h"
#include "encoding/StreamPlanText.h"
#include "lang/AppStrings.h"
#include "media/FFmpegInfo.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// A summary as ffmpeg 5.1 prints it for a present-day Matroska file.
const QStringList kRich = {
    "Input #0, matroska,webm, from 'rich.mkv':",
    "  Metadata:",
    "    title           : Mój film",
    "  Duration: 00:00:10.00, start: 0.000000, bitrate: 900 kb/s",
    "  Stream #0:0: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), 300x300, 90k tbr, 90k tbn (attached pic)",
    "    Metadata:",
    "      filename        : cover.jpg",
    "  Stream #0:1: Video: hevc (Main 10), yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive), 1920x1080 "
    "[SAR 1:1 DAR 16:9], 23.98 fps, 23.98 tbr, 1k tbn (default)",
    "    Side data:",
    "      Mastering Display Metadata, has_primaries:1 has_luminance:1 r(0.6800,0.3200) g(0.2650,0.6900) "
    "b(0.1500 0.0600) wp(0.3127, 0.3290) min_luminance=0.005000, max_luminance=1000.000000",
    "      Content Light Level Metadata, MaxCLL=1000, MaxFALL=400",
    "  Stream #0:2(eng): Audio: eac3, 48000 Hz, 5.1(side), fltp, 640 kb/s",
    "    Metadata:",
    "      title           : Surround mix",
    "  Stream #0:3(ger): Audio: flac, 48000 Hz, stereo, s16 (default)",
    "  Stream #0:4(pol): Audio: vorbis, 48000 Hz, stereo, fltp",
    "  Stream #0:5(fre): Audio: dts (DTS), 48000 Hz, 5.1(side), fltp, 1536 kb/s",
    "  Stream #0:6: Audio: pcm_s16le, 48000 Hz, 2 channels, s16, 1536 kb/s",
    "  Stream #0:7: Audio: none, 0 channels",
    "  Stream #0:8: Audio: wondercodec, 48000 Hz, mono, fltp",
    "  Stream #0:9(eng): Subtitle: subrip",
    "  Stream #0:10(ger): Subtitle: ass (forced)",
    "  Stream #0:11(ger): Subtitle: hdmv_pgs_subtitle, 1920x1080 (forced)",
    "  Stream #0:12: Attachment: ttf",
    "    Metadata:",
    "      filename        : font.ttf",
};

// Runs ffmpeg's summary parser over the given lines and returns the filled info, so each plan test
// is built from summary text alone, with no media file and no ffmpeg process.
TVideoFileInfo Parsed(const QStringList& lines)
{
    TVideoFileInfo info;
    ParseFFmpegSummary(lines, info);
    return info;
}

// Settings for a full remux: video and audio copied, text subtitles kept, and every audio track
// taken instead of one. Several tests below reuse it as the base case for kRich and for the
// summary table.
TEncoderControls Remux()
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    Select(c.cbSubtitles, smKeepText);
    c.bAllAudioTracks = true;
    return c;
}

}  // namespace

// Checks that each stream line of kRich fills the fields the plan reads. The cover at #0:0 is
// marked "(attached pic)" and is not counted as video, so the only video stream keeps its source
// index 1, not its position 0.
TEST(FFmpegSummaryStreams, PlanFieldsOfTheStreamLines)
{
    const TVideoFileInfo i = Parsed(kRich);
    ASSERT_EQ(i.NumberOfVideoStreams, 1);  // the cover is no video
    const TVideoStreamInfo& v = i.VideoStreams[0];
    EXPECT_EQ(v.StreamIndex, 1);
    EXPECT_EQ(v.CodecProfile, "Main 10");
    EXPECT_EQ(v.ColorRange, "tv");
    EXPECT_EQ(v.ColorSpace, "bt2020nc");
    EXPECT_EQ(v.ColorPrimaries, "bt2020");
    EXPECT_EQ(v.ColorTransfer, "smpte2084");
    EXPECT_TRUE(v.bDefault);
    // The mastering-display text is kept as printed after its label, and the HEVC x265 parameters
    // are later built from its primaries and luminance.
    EXPECT_TRUE(v.MasteringDisplay.startsWith("has_primaries:1")) << v.MasteringDisplay.toStdString();
    EXPECT_EQ(v.ContentLightLevel, "MaxCLL=1000, MaxFALL=400");
    // kRich has seven audio lines, #0:2 to #0:8. The unreadable "none" stream and the unknown
    // "wondercodec" stream are counted like any other.
    ASSERT_EQ(i.NumberOfAudioStreams, 7);
    const TAudioStreamInfo& a = i.AudioStreams[0];
    EXPECT_EQ(a.LanguageCode, "eng");
    EXPECT_EQ(a.Title, "Surround mix");
    EXPECT_EQ(a.ChannelLayout, "5.1(side)");
    EXPECT_EQ(a.SampleFormat, "fltp");
    EXPECT_FALSE(a.bDefault);
    EXPECT_TRUE(i.AudioStreams[1].bDefault);
    EXPECT_EQ(i.AudioStreams[1].Title, "");  // a title belongs to its own stream only
    EXPECT_EQ(i.AudioStreams[1].SampleFormat, "s16");
    // Single-name colour descriptions stand for all three.
    const TVideoFileInfo sdr =
        Parsed({"  Stream #0:0: Video: h264 (High), yuv420p(tv, bt709, progressive), 320x240, 25 fps, 25 tbr"});
    EXPECT_EQ(sdr.VideoStreams[0].ColorTransfer, "bt709");
    EXPECT_EQ(sdr.VideoStreams[0].ColorPrimaries, "bt709");
    EXPECT_EQ(sdr.VideoStreams[0].CodecProfile, "High");
}

// One decision per source stream, in source order, dropped streams included. OutputIndex counts
// only the kept streams of the same kind. Audio #0:2 to #0:6 get 0 to 4, #0:7 is dropped with -1,
// and #0:8 gets 5. The kept cover is output video 1, after the main video at 0.
TEST(StreamPlan, DecisionsPerStream)
{
    const TStreamPlan plan = MakeStreamPlan(Remux(), Parsed(kRich), EncodersWithoutFdk());
    // One row per kRich stream: the expected kind, action, encoder name ("" when dropped), reason
    // and output index.
    struct Case {
        int index;
        TStreamKind kind;
        TStreamAction action;
        const char* encoder;
        TStreamReason reason;
        int outputIndex;
    } cases[] = {
        {0, TStreamKind::Picture, TStreamAction::Copy, "copy", TStreamReason::CoverArtKept, 1},
        {1, TStreamKind::Video, TStreamAction::Copy, "copy", TStreamReason::Asked, 0},
        {2, TStreamKind::Audio, TStreamAction::Copy, "copy", TStreamReason::Asked, 0},
        {3, TStreamKind::Audio, TStreamAction::Copy, "copy", TStreamReason::FlacCopied, 1},
        {4, TStreamKind::Audio, TStreamAction::Convert, "aac", TStreamReason::AudioNotForMp4, 2},
        {5, TStreamKind::Audio, TStreamAction::Copy, "copy", TStreamReason::DtsCopied, 3},
        {6, TStreamKind::Audio, TStreamAction::Convert, "aac", TStreamReason::AudioNotForMp4, 4},
        {7, TStreamKind::Audio, TStreamAction::Drop, "", TStreamReason::NoCodecParameters, -1},
        {8, TStreamKind::Audio, TStreamAction::Convert, "aac", TStreamReason::UnknownCodec, 5},
        {9, TStreamKind::Subtitle, TStreamAction::Convert, "mov_text", TStreamReason::Asked, 0},
        {10, TStreamKind::Subtitle, TStreamAction::Convert, "mov_text", TStreamReason::Asked, 1},
        {11, TStreamKind::Subtitle, TStreamAction::Drop, "", TStreamReason::PictureSubtitle, -1},
        {12, TStreamKind::Attachment, TStreamAction::Drop, "", TStreamReason::AttachmentStream, -1},
    };
    // Thirteen stream lines in kRich give thirteen decisions, because drops stay in the list.
    ASSERT_EQ(plan.Streams.size(), int(std::size(cases)));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.index);
        // Streams is indexed by the position in the list, and SourceIndex must equal that position
        // for every row.
        const TStreamDecision& d = plan.Streams[k.index];
        EXPECT_EQ(d.SourceIndex, k.index);
        EXPECT_EQ(d.Kind, k.kind);
        EXPECT_EQ(d.Action, k.action);
        EXPECT_EQ(d.Encoder, k.encoder);
        EXPECT_EQ(d.Reason, k.reason);
        EXPECT_EQ(d.OutputIndex, k.outputIndex);
    }
    // Copied HEVC gets the hvc1 tag. The strict-experimental flag is set, and the line test below
    // puts "-strict -2" into the stream piece beside the copied FLAC track. HDR is Copied because
    // the video is copied untouched.
    EXPECT_EQ(plan.Streams[1].Tag, "hvc1");
    EXPECT_TRUE(plan.bStrictExperimental);
    EXPECT_EQ(plan.Hdr, THdrHandling::Copied);
    // Lossless and unknown bitrates: the per-channel figure, never the floor.
    EXPECT_EQ(plan.Streams[4].BitrateKbps, 128);
    // The Vorbis line (#0:4) and the PCM line (#0:6) state no usable rate for AAC, and #0:8 is of
    // an unknown codec. Each is stereo or mono and comes out at 128.
    EXPECT_EQ(plan.Streams[6].BitrateKbps, 128);
    EXPECT_EQ(plan.Streams[8].BitrateKbps, 128);
}

// Covers the video decision for each codec and setting. HEVC is tagged hvc1 both when it is copied
// and when libx265 makes it. VC-1, Theora and MS-MPEG4 cannot be copied into MP4, so with "copy"
// selected they fall back to libx264 with the reason VideoNotForMp4.
TEST(StreamPlan, VideoRulesByCodecAndSetting)
{
    struct Case {
        const char* name;
        const char* line;
        int videoBox;
        const char* encoder;
        const char* tag;
        TStreamReason reason;
    } cases[] = {
        {"HEVC copied", "Stream #0:0: Video: hevc (Main), yuv420p(tv), 320x240, 25 fps", vciCopy, "copy", "hvc1",
         TStreamReason::Asked},
        {"H.264 copied", "Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps", vciCopy, "copy", "",
         TStreamReason::Asked},
        {"encoded with libx265", "Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps", vciH265,
         "libx265", "hvc1", TStreamReason::Asked},
        {"VC-1 cannot be copied", "Stream #0:0: Video: vc1 (Advanced), yuv420p, 320x240, 25 fps", vciCopy,
         "libx264", "", TStreamReason::VideoNotForMp4},
        {"Theora cannot be copied", "Stream #0:0: Video: theora, yuv420p, 320x240, 25 fps", vciCopy, "libx264", "",
         TStreamReason::VideoNotForMp4},
        {"MS-MPEG4 cannot be copied", "Stream #0:0: Video: msmpeg4v3 (DIV3), yuv420p, 320x240, 25 fps", vciCopy,
         "libx264", "", TStreamReason::VideoNotForMp4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.videoBox);
        // The line has no leading spaces, and the parser still reads it as stream #0:0.
        const TVideoFileInfo source = Parsed({QString::fromUtf8(k.line)});
        const TEncodingParams ep = Encode(c, source);
        const TStreamDecision* v = ep.Plan.Video();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Encoder, k.encoder);
        EXPECT_EQ(v->Tag, k.tag);
        EXPECT_EQ(v->Reason, k.reason);
        // The video piece is what the plan says.
        EXPECT_TRUE(ep.ParamsVideo.startsWith(QStringLiteral("-c:v ") + k.encoder)) << ep.ParamsVideo.toStdString();
        // Compares two booleans, so the hvc1 tag option must appear exactly when the plan's tag is
        // hvc1, and must be absent otherwise.
        EXPECT_EQ(ep.ParamsStreams.contains("-tag:v hvc1"), QString(k.tag) == "hvc1");
    }
}

// With one audio track chosen from the track box, only that source stream is mapped. The Vorbis
// line in kRich states no bitrate, so the AAC conversion takes the automatic stereo figure, 128k.
TEST(StreamPlan, OneTrackOfACodecMp4CannotHoldIsConvertedWithTheAutomaticBitrate)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciCopy);
    c.cbAudioTrackNo.Items << "1" << "2" << "3";
    Select(c.cbAudioTrackNo, 3);  // the Vorbis track
    const TEncodingParams ep = Encode(c, Parsed(kRich), "in.mkv", "out.mp4", EncodersWithoutFdk());
    // The map names the source index 0:4, not the track's position among the audio streams.
    EXPECT_EQ(ep.ParamsAudio, "-c:a aac -b:a 128k -async 1 -map 0:4");
    // The FLAC track copied needs the option, in the stream piece.
    Select(c.cbAudioTrackNo, 2);
    const TEncodingParams flac = Encode(c, Parsed(kRich), "in.mkv", "out.mp4", EncodersWithoutFdk());
    // A copied FLAC track has a plain audio piece. Its "-strict -2" appears in the stream piece
    // instead, as the next assertion shows.
    EXPECT_EQ(flac.ParamsAudio, "-c:a copy -map 0:3");
    // (The source's JPEG cover goes along, so the tag names the video alone.)
    EXPECT_EQ(flac.ParamsStreams, "-tag:v:0 hvc1 -strict -2 -map 0:0 -c:v:1 copy -disposition:v:1 attached_pic");
}

// Checks AutoStreamAudioBitrate with the arguments stated rate, size in bytes, duration in ms,
// channels, source codec and encoder. "Size over duration" gives 24000 × 8 / 1000 = 192 kbps. A
// stated 150 goes up to the step 160. Unknown 5.1 gives 384, which is 64 per channel. Mono stays
// at 128. Lossless sources ignore their own rate, 1411, and use the channel figure. 7.1 AAC stops
// at 500, and MP3 stops at 320.
TEST(StreamPlan, AutomaticBitrateOfAConvertedStream)
{
    struct Case {
        const char* name;
        int kbps;
        qint64 size, durationMs;
        int channels;
        const char* codec;
        const char* encoder;
        int expected;
    } cases[] = {
        {"stated bitrate on the ladder", 150, 0, 0, 2, "ac3", "aac", 160},
        {"size over duration", 0, 24000, 1000, 2, "vorbis", "aac", 192},
        {"unknown, stereo", 0, 0, 0, 2, "vorbis", "aac", 128},
        {"unknown, 5.1", 0, 0, 0, 6, "vorbis", "aac", 384},
        {"unknown, mono", 0, 0, 0, 1, "vorbis", "aac", 128},
        {"lossless: per channel, not its rate", 1411, 9000000, 50000, 2, "flac", "aac", 128},
        {"lossless 7.1", 0, 0, 0, 8, "truehd", "aac", 500},
        {"MP3 at most 320", 0, 0, 0, 6, "pcm_s24le", "libmp3lame", 320},
        {"channels unknown", 0, 0, 0, 0, "", "aac", 128},
    };
    // Each failing case reports its name, and the loop goes on to the next case.
    for (const Case& k : cases)
        EXPECT_EQ(AutoStreamAudioBitrate(k.kbps, k.size, k.durationMs, k.channels, k.codec, k.encoder), k.expected)
            << k.name;
}

// The whole one-pass line for the remux of kRich with faststart on. #0:7 (unreadable), #0:11 (PGS)
// and #0:12 (font) are never mapped. Per-track options use output numbers a:0 to a:5, and "-b:a"
// appears only for converted tracks. Only a:0 gets handler_name, because only #0:2 has a title.
// a:1 is the default, because source #0:3 carries the default flag. The cover #0:0 is mapped last,
// as v:1.
TEST(StreamPlan, AllTracksLineFromThePlan)
{
    TEncoderControls c = Remux();
    c.chFastStart = true;
    const TEncodingParams ep = Encode(c, Parsed(kRich), "in.mkv", "out.mp4", EncodersWithoutFdk());
    EXPECT_EQ(ep.Params_OnePass.toStdString(),
              "-y  -i \"in.mkv\" -c:v copy -map 0:1 "
              "-map 0:2 -map 0:3 -map 0:4 -map 0:5 -map 0:6 -map 0:8 "
              "-c:a:0 copy -c:a:1 copy -c:a:2 aac -b:a:2 128k -c:a:3 copy -c:a:4 aac -b:a:4 128k "
              "-c:a:5 aac -b:a:5 128k -async 1 "
              "-map 0:9 -map 0:10 -c:s mov_text "
              "-tag:v:0 hvc1 -strict -2 -metadata:s:a:0 \"handler_name=Surround mix\" "
              "-disposition:a:0 0 -disposition:a:1 default -disposition:a:2 0 -disposition:a:3 0 "
              "-disposition:a:4 0 -disposition:a:5 0 -map 0:0 -c:v:1 copy -disposition:v:1 attached_pic   "
              "-movflags +faststart -f mp4 \"out.mp4\"");
    // The list form: the title is one argument, faststart just before "-f".
    const QStringList& args = ep.Args_OnePass;
    // In the argument list the title with its space is one element, so QProcess passes it whole
    // without quotes.
    EXPECT_TRUE(args.contains("handler_name=Surround mix"));
    // Looks up the position of the format option so the two elements just before it can be
    // checked.
    const int f = int(args.indexOf("-f"));
    ASSERT_GT(f, 2);
    EXPECT_EQ(args[f - 2], "-movflags");
    EXPECT_EQ(args[f - 1], "+faststart");
    // Two tracks of the output stay within reach of the check.
    EXPECT_EQ(ep.Plan.Kept(TStreamKind::Audio).size(), 6);
}

// Faststart adds "-movflags +faststart" just before "-f mp4" and changes nothing else, in the
// one-pass line and in the second pass alike.
TEST(StreamPlan, FastStartOffLeavesTheDescribedLine)
{
    TEncoderControls c = DefaultControls();
    const TVideoFileInfo source = Source(1920, 1080, 23.976, 0, 0.0, 192, 0, 1);
    const TEncodingParams off = Encode(c, source, "a.mkv", "a.mp4");
    c.chFastStart = true;
    const TEncodingParams on = Encode(c, source, "a.mkv", "a.mp4");
    EXPECT_FALSE(off.Params_OnePass.contains("movflags"));
    // The expected line is the off line with only the insertion made, so any other difference
    // fails the equality.
    QString expected = off.Params_OnePass;
    expected.replace(" -f mp4 ", " -movflags +faststart -f mp4 ");
    EXPECT_EQ(on.Params_OnePass, expected);
    EXPECT_TRUE(on.Params_2ndPass.contains(" -pass 2 -movflags +faststart -f mp4 "));
}

// How HDR10 from kRich is handled per encoder. The default encoder is 8-bit H.264, so the picture
// is tone-mapped and tagged BT.709. The filter uses "-filter:v:0" rather than "-vf" because the
// cover travels as a second video stream.
TEST(StreamPlan, HdrByEncoder)
{
    const TVideoFileInfo source = Parsed(kRich);
    TEncoderControls c = DefaultControls();
    // 8-bit H.264: tone-mapped first in the chain, tagged BT.709. (The
    // source's JPEG cover goes along, so the filters name the video alone.)
    TEncodingParams ep = Encode(c, source);
    EXPECT_EQ(ep.Plan.Hdr, THdrHandling::ToneMapped);
    EXPECT_TRUE(ep.ParamsFilters.startsWith("-filter:v:0 " + ToneMapFilterChain())) << ep.ParamsFilters.toStdString();
    EXPECT_TRUE(ep.ParamsStreams.contains("-color_primaries bt709 -color_trc bt709 -colorspace bt709"));
    // With another filter the tone-mapping still comes first.
    c.chNegative = true;
    ep = Encode(c, source);
    EXPECT_TRUE(ep.ParamsFilters.startsWith("-filter:v:0 " + ToneMapFilterChain() + ","))
        << ep.ParamsFilters.toStdString();
    // HEVC keeps HDR with the mastering data of the source.
    c = DefaultControls();
    // x265 gets hdr10 plus mastering data scaled from the side data. Primaries are multiplied by
    // 50000: G 0.2650, 0.6900 becomes 13250, 34500, and WP 0.3127, 0.3290 becomes 15635, 16450.
    // Luminance is multiplied by 10000, so 1000 becomes 10000000 and 0.005 becomes 50. The values
    // are given in G, B, R order, and MaxCLL and MaxFALL become max-cll=1000,400.
    Select(c.cbVideoCodec, vciH265);
    ep = Encode(c, source);
    EXPECT_EQ(ep.Plan.Hdr, THdrHandling::Kept);
    EXPECT_TRUE(ep.ParamsVideo.contains(
        " -x265-params pools=1:hdr10=1:master-display=G(13250,34500)B(7500,3000)R(34000,16000)WP(15635,16450)"
        "L(10000000,50):max-cll=1000,400 "))
        << ep.ParamsVideo.toStdString();
    EXPECT_TRUE(ep.ParamsStreams.contains("-color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc"));
    EXPECT_FALSE(ep.ParamsFilters.contains("tonemap"));
    // Copied: untouched.
    Select(c.cbVideoCodec, vciCopy);
    ep = Encode(c, source);
    EXPECT_EQ(ep.Plan.Hdr, THdrHandling::Copied);
    EXPECT_FALSE(ep.ParamsStreams.contains("-color_"));
}

// Cutting a chapter with copied video puts "-ss" before "-i", so ffmpeg seeks in the input. The
// start 3300 ms is written with three decimals as 3.300, and the plan records it both as
// CutStartMs and in its text lines.
TEST(StreamPlan, CopiedVideoPieceSeeksBeforeTheInput)
{
    TVideoFileInfo source = Parsed({"  Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps, 25 tbr",
                                    "  Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s"});
    TRowChapter chapter{true, 2, "B", 3300, 7700};
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    TEncodingParams ep = Encode(c, source, "in.mkv", "out.mp4", UnknownEncoders(), 1, chapter);
    EXPECT_TRUE(ep.Params_OnePass.startsWith("-y -ss 3.300 -i \"in.mkv\" -c:v copy")) << ep.Params_OnePass.toStdString();
    EXPECT_TRUE(ep.Plan.bSeekBeforeInput);
    EXPECT_EQ(ep.Plan.CutStartMs, 3300);
    EXPECT_TRUE(StreamPlanLines(ep.Plan).join("\n").contains("3.300 s")) << StreamPlanLines(ep.Plan).join("\n").toStdString();
    // Encoded video keeps the exact seek after the input.
    Select(c.cbVideoCodec, vciH264);
    ep = Encode(c, source, "in.mkv", "out.mp4", UnknownEncoders(), 1, chapter);
    EXPECT_TRUE(ep.Params_OnePass.startsWith("-y  -i \"in.mkv\" -ss 3.300 ")) << ep.Params_OnePass.toStdString();
}

// Plan texts for the kRich remux. The summary has one item per audio and subtitle stream and one
// for the video, but none for the cover or the font. The plan lines give one line per source
// stream, 13, then three plan-wide lines, of which HDR and chapters are checked here.
TEST(StreamPlanText, SummaryLinesAndNote)
{
    TEncoderControls c = Remux();
    c.chFastStart = true;
    TVideoFileInfo source = Parsed(kRich);
    // The chapter count is set by hand, because the parsed kRich lines list no chapters, and the
    // chapters line reports this count.
    source.ChapterCount = 2;
    const TStreamPlan plan = MakeStreamPlan(c, source, EncodersWithoutFdk());
    EXPECT_EQ(StreamPlanSummary(plan).toStdString(),
              "V hevc copy→hvc1 · A1 eac3 eng copy · A2 flac ger copy · A3 vorbis pol→aac 128k · "
              "A4 dts fre copy · A5 pcm_s16le→aac 128k · A6 none dropped · A7 wondercodec→aac 128k · "
              "S1 srt eng→mov_text · S2 ass ger→mov_text · S3 pgs ger dropped");
    const QStringList lines = StreamPlanLines(plan);
    ASSERT_EQ(lines.size(), 13 + 3);
    EXPECT_EQ(lines[2].toStdString(), "#0:2 Audio eac3 eng \"Surround mix\" → copy — as the settings ask");
    EXPECT_EQ(lines[11].toStdString(),
              "#0:11 Subtitle hdmv_pgs_subtitle ger forced → dropped — picture subtitles cannot be stored as MP4 text");
    EXPECT_EQ(lines[13].toStdString(), "HDR (smpte2084) copied as it is");
    EXPECT_EQ(lines[14].toStdString(), "Chapters: 2, kept with their titles");
    // The note begins with the file number and path, and its lines are joined by CRLF. It lists
    // only streams whose decision needs a word. FLAC copied, the second cover, the dropped PGS and
    // the unreadable stream are listed. A stream copied as asked and the kept cover are not.
    const QString note = StreamPlanNote(4, "/v/a.mkv", plan);
    EXPECT_TRUE(note.startsWith("File no 4 \"/v/a.mkv\": stream plan:\r\n#0:3 flac (ger): FLAC copied"))
        << note.toStdString();
    EXPECT_FALSE(note.contains("#0:0 ")) << "the cover kept is no note";
    EXPECT_EQ(lines[0].toStdString(), "#0:0 Picture mjpeg → copy — cover art: kept as the MP4's cover picture");
    EXPECT_TRUE(note.contains("\r\n#0:11 hdmv_pgs_subtitle (ger): picture subtitles cannot be stored as MP4 text"));
    EXPECT_TRUE(note.contains("\r\n#0:7 none: ffmpeg cannot read this stream"));
    EXPECT_FALSE(note.contains("#0:2 ")) << "a stream copied as asked is no note";
    // One track, subtitles off: the other tracks are simply not listed.
    const TStreamPlan one = MakeStreamPlan(DefaultControls(), Parsed(kRich), EncodersWithoutFdk());
    EXPECT_EQ(StreamPlanSummary(one).toStdString(), "V hevc→libx264 · A1 eac3 eng→aac 500k");
}

// The one-line summary of the file list: one item per stream the settings
// take or wanted and cannot have, short subtitle names, words from the
// string table.
TEST(StreamPlanText, SummaryTable)
{
    // H.265 video with MP3 audio. The expected summary shows the 448 kb/s 5.1 AC-3 as libmp3lame
    // at 320k on two channels, and the second audio track is not taken.
    TEncoderControls x265Mp3 = DefaultControls();
    Select(x265Mp3.cbVideoCodec, vciH265);
    Select(x265Mp3.cbAudioCodec, aciMP3);
    // The remux settings with subtitles dropped, so a subtitle stream is not listed at all rather
    // than shown as dropped.
    TEncoderControls dropSubtitles = Remux();
    Select(dropSubtitles.cbSubtitles, smDrop);
    struct TCase {
        const char* Name;
        TEncoderControls Controls;
        QStringList Lines;
        const char* Expected;
    };
    // Subtitle codecs get short names: subrip as srt, hdmv_pgs_subtitle as pgs, dvd_subtitle as
    // vobsub, dvb_subtitle as dvb. An unknown name stays as it is. Vorbis stating 160 kb/s keeps
    // 160k as AAC, and an empty input gives an empty summary.
    const TCase cases[] = {
        {"remux of a typical Matroska file", Remux(),
         {"  Stream #0:0: Video: hevc (Main), yuv420p(tv), 1920x1080, 23.98 fps",
          "  Stream #0:1(eng): Audio: eac3, 48000 Hz, 5.1(side), fltp, 640 kb/s",
          "  Stream #0:2(ger): Audio: vorbis, 48000 Hz, stereo, fltp, 160 kb/s",
          "  Stream #0:3(eng): Subtitle: subrip", "  Stream #0:4: Subtitle: hdmv_pgs_subtitle, 1920x1080"},
         "V hevc copy→hvc1 · A1 eac3 eng copy · A2 vorbis ger→aac 160k · S1 srt eng→mov_text · S2 pgs dropped"},
        {"encoded with x265 and MP3, one track",
         x265Mp3,
         {"  Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps",
          "  Stream #0:1: Audio: ac3, 48000 Hz, 5.1(side), fltp, 448 kb/s",
          "  Stream #0:2: Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s"},
         "V h264→libx265→hvc1 · A1 ac3→libmp3lame 320k 2 ch"},
        {"DVD and DVB pictures, an unknown and an unreadable stream", Remux(),
         {"  Stream #0:0: Video: mpeg2video (Main), yuv420p(tv), 720x576, 25 fps",
          "  Stream #0:1: Audio: none, 0 channels", "  Stream #0:2(fre): Subtitle: dvd_subtitle",
          "  Stream #0:3: Subtitle: dvb_subtitle", "  Stream #0:4: Subtitle: wondersub"},
         "V mpeg2video copy · A1 none dropped · S1 vobsub fre dropped · S2 dvb dropped · S3 wondersub dropped"},
        {"subtitles switched off are not listed", dropSubtitles,
         {"  Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps",
          "  Stream #0:1: Subtitle: subrip"},
         "V h264 copy"},
        {"audio only", Remux(), {"  Stream #0:0: Audio: flac, 44100 Hz, stereo, s16"}, "A1 flac copy"},
        {"nothing read", Remux(), {}, ""},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        const TStreamPlan plan = MakeStreamPlan(t.Controls, Parsed(t.Lines), EncodersWithoutFdk());
        EXPECT_EQ(StreamPlanSummary(plan).toStdString(), t.Expected);
    }
    // The words follow the language.
    Lang().Main.PlanCopy = QStringLiteral("kopia");
    Lang().Main.PlanDropped = QStringLiteral("pominięty");
    const TStreamPlan plan = MakeStreamPlan(Remux(), Parsed(cases[2].Lines), EncodersWithoutFdk());
    const QString polish = StreamPlanSummary(plan);
    // English is restored before the assertion, so the words are reset for later tests even when
    // the check fails.
    Lang().SetEN();
    EXPECT_EQ(polish, QStringLiteral("V mpeg2video kopia · A1 none pominięty · S1 vobsub fre pominięty · "
                                     "S2 dvb pominięty · S3 wondersub pominięty"));
}

// "Burn in forced picture subtitles": the first forced picture stream goes
// into a re-encoded picture; copied video leaves it out with a note.
TEST(StreamPlan, ForcedPictureSubtitleBurnInRules)
{
    // Three forced subtitles follow an unforced PGS: a PGS, a DVD picture one and an unreadable
    // "none" stream. The cases show that only the first forced picture stream, #0:4, is burned in.
    // #0:5 keeps the ordinary picture-subtitle reason when #0:4 is burned.
    const TVideoFileInfo source = Parsed({
        "  Stream #0:0: Video: h264 (High), yuv420p(tv, progressive), 1920x1080, 25 fps, 25 tbr",
        "  Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s",
        "  Stream #0:2(eng): Subtitle: subrip",
        "  Stream #0:3(ger): Subtitle: hdmv_pgs_subtitle, 1920x1080",
        "  Stream #0:4(ger): Subtitle: hdmv_pgs_subtitle, 1920x1080 (forced)",
        "  Stream #0:5(fre): Subtitle: dvd_subtitle, 720x576 (forced)",
        "  Stream #0:6: Subtitle: none (forced)",
    });
    struct TCase {
        const char* Name;
        int VideoBox;
        bool bBurn;
        TStreamAction Action4;
        TStreamReason Reason4;
        TStreamReason Reason5;
        int Burned;
    };
    // Each case gives the expected action and reason for #0:4, the reason for #0:5 and the burned
    // index. With copied video both forced picture streams get BurnInNeedsEncoding. With burning
    // off, or with no video in the output, they are ordinary dropped picture subtitles.
    const TCase cases[] = {
        {"re-encoded: the first forced picture stream", vciH264, true, TStreamAction::BurnIn,
         TStreamReason::BurnedIn, TStreamReason::PictureSubtitle, 4},
        {"copied video: left out, with the reason", vciCopy, true, TStreamAction::Drop,
         TStreamReason::BurnInNeedsEncoding, TStreamReason::BurnInNeedsEncoding, -1},
        {"switched off", vciH264, false, TStreamAction::Drop, TStreamReason::PictureSubtitle,
         TStreamReason::PictureSubtitle, -1},
        {"no video", vciDontCopy, true, TStreamAction::Drop, TStreamReason::PictureSubtitle,
         TStreamReason::PictureSubtitle, -1},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, t.VideoBox);
        Select(c.cbSubtitles, smKeepText);
        c.chBurnForcedSubtitles = t.bBurn;
        const TStreamPlan plan = MakeStreamPlan(c, source, EncodersWithoutFdk());
        ASSERT_EQ(plan.Streams.size(), 7);
        // #0:3 is not forced, so it is never a burn-in candidate in any case.
        EXPECT_EQ(plan.Streams[3].Reason, TStreamReason::PictureSubtitle) << "not forced";
        EXPECT_EQ(plan.Streams[4].Action, t.Action4);
        EXPECT_EQ(plan.Streams[4].Reason, t.Reason4);
        EXPECT_EQ(plan.Streams[5].Reason, t.Reason5);
        EXPECT_EQ(plan.Streams[6].Reason, TStreamReason::NoCodecParameters) << "cannot be decoded";
        EXPECT_EQ(plan.BurnInSubtitle, t.Burned);
        // The text subtitle is kept as ever; a burned-in one is no output stream.
        const QList<TStreamDecision> kept = plan.Kept(TStreamKind::Subtitle);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept[0].SourceIndex, 2);
    }
}

// The burned-in subtitle in the argument line: one complex filter, the
// overlay first and the chain after it, its output mapped as the video; the
// filter preview keeps the plain chain.
TEST(StreamPlan, BurnInArgumentLine)
{
    // One forced PGS beside H.264 video, so the default H.264 encoding can burn it in.
    const TVideoFileInfo source = Parsed({
        "  Stream #0:0: Video: h264 (High), yuv420p(tv, progressive), 1920x1080, 25 fps, 25 tbr",
        "  Stream #0:1(eng): Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s",
        "  Stream #0:2(ger): Subtitle: hdmv_pgs_subtitle, 1920x1080 (forced)",
    });
    TEncoderControls c = DefaultControls();
    c.chBurnForcedSubtitles = true;
    Select(c.cbResolution, 1);  // custom 854x480
    TEncodingParams ep = Encode(c, source);
    // The overlay draws the subtitle on the source frame before scaling, both in one complex
    // filter whose output is labelled [v].
    EXPECT_EQ(ep.ParamsFilters.toStdString(), "-filter_complex \"[0:0][0:2]overlay,scale=854:480[v]\"");
    // "-sn" keeps subtitle streams out, and the video comes from the filter label instead of the
    // source stream.
    EXPECT_TRUE(ep.ParamsVideo.endsWith(" -sn -map \"[v]\"")) << ep.ParamsVideo.toStdString();
    // No direct map of the source video, which would add a second, unfiltered video stream.
    EXPECT_FALSE(ep.Params_OnePass.contains("-map 0:0")) << ep.Params_OnePass.toStdString();
    const QStringList& args = ep.Args_OnePass;
    // In the list form the graph is the element after "-filter_complex", without the quotes the
    // text line shows.
    EXPECT_EQ(args.value(int(args.indexOf("-filter_complex")) + 1), "[0:0][0:2]overlay,scale=854:480[v]");
    EXPECT_TRUE(args.contains("[v]"));
    // The ffplay preview keeps the plain scale filter and draws no overlay.
    EXPECT_TRUE(ep.ParamsFFplay.contains(" -vf scale=854:480 ")) << ep.ParamsFFplay.toStdString();
    EXPECT_FALSE(ep.ParamsFFplay.contains("filter_complex"));
    EXPECT_EQ(StreamPlanSummary(ep.Plan).toStdString(), "V h264→libx264 · A1 aac eng→aac 128k · S1 pgs ger burned in");
    EXPECT_TRUE(StreamPlanLines(ep.Plan)[2].endsWith("→ burned in — forced picture subtitle burned into the video"))
        << StreamPlanLines(ep.Plan)[2].toStdString();

    // Without other filters the overlay is the whole graph; two passes both draw it.
    Select(c.cbResolution, 0);
    c.chVideo2Pass = true;
    ep = Encode(c, source);
    EXPECT_EQ(ep.ParamsFilters.toStdString(), "-filter_complex \"[0:0][0:2]overlay[v]\"");
    EXPECT_TRUE(ep.Params_1stPass.contains(" -filter_complex \"[0:0][0:2]overlay[v]\" ")) << ep.Params_1stPass.toStdString();
    EXPECT_TRUE(ep.Params_2ndPass.contains(" -map \"[v]\" ")) << ep.Params_2ndPass.toStdString();
    EXPECT_FALSE(ep.ParamsFFplay.contains("-vf"));

    // Copied video: the line stays as without the setting; the note says why.
    Select(c.cbVideoCodec, vciCopy);
    c.chVideo2Pass = false;
    const TEncodingParams copied = Encode(c, source);
    c.chBurnForcedSubtitles = false;
    const TEncodingParams plain = Encode(c, source);
    EXPECT_EQ(copied.Params_OnePass, plain.Params_OnePass);
    EXPECT_TRUE(StreamPlanNote(1, "a.mkv", copied.Plan).contains("#0:2 hdmv_pgs_subtitle (ger): forced picture subtitle not burned in"));
}

// Attached pictures: the first JPEG or PNG one goes along as the MP4's cover
// (the second video stream, copied, marked attached_pic) beside a kept
// video; the filters then name the video stream alone. Other pictures and
// fonts are left out with their notes.
TEST(StreamPlan, CoverPictureAndFontAttachment)
{
    // A plain file of video and audio, the base that the picture and font streams are added to.
    const QStringList base = {"  Stream #0:0: Video: h264 (High), yuv420p(tv, progressive), 1920x1080, 25 fps",
                              "  Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s"};
    // A JPEG cover, a PNG cover and a font, as #0:2 to #0:4, after the video and audio.
    const QStringList covers = {
        "  Stream #0:2: Video: mjpeg (Baseline), yuvj420p(pc, bt470bg/unknown/unknown), 64x64, 90k tbr, 90k tbn "
        "(attached pic)",
        "  Stream #0:3: Video: png, rgb24(pc), 64x64, 90k tbr, 90k tbn (attached pic)",
        "  Stream #0:4: Attachment: ttf"};
    TEncoderControls c = DefaultControls();
    Select(c.cbResolution, 1);  // custom 854x480: a filter
    // The same settings encoded without and with the pictures, so the pieces can be compared one
    // by one.
    const TEncodingParams plain = Encode(c, Parsed(base));
    const TEncodingParams ep = Encode(c, Parsed(base + covers));
    ASSERT_EQ(ep.Plan.Streams.size(), 5);
    EXPECT_EQ(ep.Plan.Video()->SourceIndex, 0) << "a picture is never the video";
    EXPECT_EQ(ep.Plan.Streams[2].Reason, TStreamReason::CoverArtKept);
    // Only the first JPEG or PNG picture is kept, and the PNG after it is dropped as cover art.
    EXPECT_EQ(ep.Plan.Streams[3].Reason, TStreamReason::CoverArt) << "one cover";
    EXPECT_EQ(ep.Plan.Streams[4].Reason, TStreamReason::AttachmentStream);
    // Only the filter piece and the stream piece differ from the same file
    // without pictures.
    EXPECT_EQ(ep.ParamsVideo, plain.ParamsVideo);
    EXPECT_EQ(ep.ParamsAudio, plain.ParamsAudio);
    EXPECT_EQ(ep.ParamsAdditional, plain.ParamsAdditional);
    EXPECT_EQ(plain.ParamsFilters, "-vf scale=854:480");
    // With the cover as output video 1, the scale filter is addressed to output video 0 only, so
    // the copied cover is not filtered.
    EXPECT_EQ(ep.ParamsFilters, "-filter:v:0 scale=854:480");
    EXPECT_EQ(ep.ParamsStreams, "-map 0:2 -c:v:1 copy -disposition:v:1 attached_pic");
    // The preview still uses "-vf", because it plays only the video.
    EXPECT_TRUE(ep.ParamsFFplay.contains(" -vf scale=854:480 ")) << ep.ParamsFFplay.toStdString();
    const QString note = StreamPlanNote(1, "a.mkv", ep.Plan);
    EXPECT_TRUE(note.contains("#0:3 png: cover art")) << note.toStdString();
    EXPECT_TRUE(note.contains("#0:4 ttf: attachments")) << note.toStdString();
    EXPECT_FALSE(note.contains("#0:2 ")) << note.toStdString();

    // Copied HEVC: the tag names the video alone.
    TEncoderControls copy = DefaultControls();
    Select(copy.cbVideoCodec, vciCopy);
    // Here the cover comes first, at #0:0, and the HEVC video at #0:1 is still output video 0. The
    // tag "-tag:v:0" names that video, and the cover mapped in the stream piece becomes v:1.
    const TEncodingParams hevc = Encode(copy, Parsed({"  Stream #0:0: Video: png, rgb24(pc), 64x64 (attached pic)",
                                                      "  Stream #0:1: Video: hevc (Main), yuv420p(tv), 320x240, 25 fps"}));
    EXPECT_EQ(hevc.ParamsStreams, "-tag:v:0 hvc1 -map 0:0 -c:v:1 copy -disposition:v:1 attached_pic");
    EXPECT_TRUE(hevc.ParamsVideo.endsWith("-map 0:1")) << hevc.ParamsVideo.toStdString();

    // No video in the output, or no video at all: no cover either.
    TEncoderControls noVideo = DefaultControls();
    Select(noVideo.cbVideoCodec, vciDontCopy);
    // Two cases: video set to "don't copy", and a source with audio and pictures but no video
    // stream. Neither maps a cover.
    for (const TEncodingParams& none :
         {Encode(noVideo, Parsed(base + covers)), Encode(c, Parsed(QStringList{base[1]} + covers))}) {
        EXPECT_FALSE(none.ParamsStreams.contains("-map")) << none.ParamsStreams.toStdString();
        EXPECT_TRUE(none.Plan.Kept(TStreamKind::Picture).isEmpty());
    }
    // A picture MP4 cannot keep as its cover.
    const TStreamPlan bmp = MakeStreamPlan(
        c, Parsed({base[0], "  Stream #0:1: Video: bmp, bgr24, 64x64 (attached pic)"}), EncodersWithoutFdk());
    EXPECT_EQ(bmp.Streams[1].Action, TStreamAction::Drop);
}

// With AAC chosen, every track taken and "copy same codec" on, the AC-3 track is converted at its
// stated 384 kb/s. The AAC track is copied with SameCodecCopied. Dispositions follow the source:
// a:1 is the default, because #0:2 carries the flag, and a:0 is set to 0.
TEST(StreamPlan, AacProfileConvertsOnlyWhatIsNotAacYet)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, vciCopy);
    Select(c.cbAudioCodec, aciAAC);
    c.bAllAudioTracks = true;
    c.bCopySameAudioCodec = true;
    const TEncodingParams ep = Encode(c, Parsed({"  Stream #0:0: Video: h264 (High), yuv420p(tv), 320x240, 25 fps",
                                                 "  Stream #0:1(eng): Audio: ac3, 48000 Hz, 5.1(side), fltp, 384 kb/s",
                                                 "  Stream #0:2(ger): Audio: aac (LC), 44100 Hz, stereo, fltp (default)"}),
                                      "in.mkv", "out.mp4", EncodersWithoutFdk());
    EXPECT_EQ(ep.ParamsAudio, "-map 0:1 -map 0:2 -c:a:0 aac -b:a:0 384k -c:a:1 copy -async 1");
    EXPECT_EQ(ep.Plan.Streams[2].Reason, TStreamReason::SameCodecCopied);
    EXPECT_EQ(ep.ParamsStreams, "-disposition:a:0 0 -disposition:a:1 default");
}
