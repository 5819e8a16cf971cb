// The assembly of the three argument lines from the pieces, the seek split,
// the codec mapping and the checks of typed values.
#include "common/EncodingFixtures.h"

#include "encoding/CodecChoice.h"
#include "config/AppParams.h"
#include "encoding/EncodingAssembly.h"
#include "lang/AppStrings.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// Turns the start-time check on and fills its hour, minute, second and millisecond fields. The
// seconds may exceed 59, since the seek table passes 65 seconds whole.
void SetStart(TEncoderControls& c, int h, int m, int s, int ms)
{
    c.chTimeStart = true;
    c.udTimeStartH = h;
    c.udTimeStartM = m;
    c.udTimeStartS = s;
    c.udTimeStartMs = ms;
}

}  // namespace

// A start of 0:01:05.250 is 65250 ms. It is split into a quick seek of 25.250 s before -i and a
// slow seek of 40.000 s after it. The rest of the line is the video piece, the audio piece, the
// empty pieces, then the container and the output.
TEST(CommandAssembly, ExampleLineByteForByte)
{
    TEncoderControls c = DefaultControls();
    SetStart(c, 0, 1, 5, 250);
    const TVideoFileInfo source = Source(1920, 1080, 23.976, 0, 0.0, 192, 0, 1);
    const TEncodingParams ep = Encode(c, source, R"(C:\v\a.mkv)", R"(D:\out\a.mp4)");

    EXPECT_EQ(ep.Params_OnePass.toStdString(),
              R"(-y -ss 25.250 -i "C:\v\a.mkv" -ss 40.000 -c:v libx264 -r 23.976 -b:v 1500k -threads 1 )"
              R"(-preset:v faster -sn -map 0:0 -c:a libfdk_aac -b:a 192k -async 1 -map 0:1   -f mp4 "D:\out\a.mp4")");
    // The first pass is the one-pass line with -pass 1 put before -f mp4, and the second pass has
    // -pass 2 in the same place.
    EXPECT_EQ(ep.Params_1stPass.toStdString(),
              R"(-y -ss 25.250 -i "C:\v\a.mkv" -ss 40.000 -c:v libx264 -r 23.976 -b:v 1500k -threads 1 )"
              R"(-preset:v faster -sn -map 0:0 -c:a libfdk_aac -b:a 192k -async 1 -map 0:1   -pass 1 -f mp4 "D:\out\a.mp4")");
    EXPECT_TRUE(ep.Params_2ndPass.contains("-map 0:1   -pass 2 -f mp4 \"D:\\out\\a.mp4\""));
    // ParamsALL ends in two spaces from the pieces left empty here. Together with the separator
    // before -pass or -f, these make the three spaces in the lines above.
    EXPECT_EQ(ep.ParamsALL, ep.ParamsVideo + " " + ep.ParamsAudio + "  ");
    EXPECT_EQ(ep.StartOffsetMs, 65250);
    EXPECT_EQ(ep.StartOffsetQuickMs, 25250);
    EXPECT_EQ(ep.StartOffsetSlowMs, 40000);
    EXPECT_TRUE(ep.Errors.isEmpty());
}

// Up to 40000 ms the whole start goes after -i as a slow seek, and the quick offset is start minus
// 40000 even when negative (30000 gives -10000). Above that, the slow part stays 40000 and the
// rest moves before -i (40001 gives 0.001). No start gives -1 for both and no -ss, leaving two
// spaces after -y.
TEST(CommandAssembly, SeekSplitAtTheFortySecondMargin)
{
    struct Case {
        int startMs;
        int quick;
        int slow;
        const char* lineStart;
    } cases[] = {
        {0, -1, -1, "-y  -i \"in.mkv\" -c:v "},
        {30000, -10000, 30000, "-y  -i \"in.mkv\" -ss 30.000 -c:v "},
        {40000, 0, 40000, "-y  -i \"in.mkv\" -ss 40.000 -c:v "},
        {40001, 1, 40000, "-y -ss 0.001 -i \"in.mkv\" -ss 40.000 -c:v "},
        {65250, 25250, 40000, "-y -ss 25.250 -i \"in.mkv\" -ss 40.000 -c:v "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.startMs);
        TEncoderControls c = DefaultControls();
        // For example, 65250 ms becomes 65 seconds and 250 milliseconds.
        if (k.startMs > 0)
            SetStart(c, 0, 0, k.startMs / 1000, k.startMs % 1000);
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.StartOffsetQuickMs, k.quick);
        EXPECT_EQ(ep.StartOffsetSlowMs, k.slow);
        EXPECT_TRUE(ep.Params_OnePass.startsWith(k.lineStart)) << ep.Params_OnePass.toStdString();
    }
}

// Each row gives the box indexes with the expected encoder names and flags, and in every row
// exactly one flag of each three is set. An unselected box (-1) acts like index 0. Audio index 0
// follows the video codec: MP3 with Xvid, AAC otherwise.
TEST(CommandAssembly, CodecBoxesMapToEncoders)
{
    struct Case {
        int video;
        int audio;
        const char* videoCodec;
        const char* audioCodec;
        bool videoConvert, videoCopy, videoDontCopy, audioConvert, audioCopy, audioDontCopy;
    } cases[] = {
        {0, 0, "libx264", "libfdk_aac", true, false, false, true, false, false},
        {1, 1, "libx265", "libfdk_aac", true, false, false, true, false, false},
        {2, 0, "libxvid", "libmp3lame", true, false, false, true, false, false},
        {2, 1, "libxvid", "libfdk_aac", true, false, false, true, false, false},
        {3, 2, "copy", "libmp3lame", false, true, false, true, false, false},
        {4, 3, "", "copy", false, false, true, false, true, false},
        {-1, 4, "libx264", "", true, false, false, false, false, true},
        {0, -1, "libx264", "libfdk_aac", true, false, false, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.video << "/" << k.audio);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        Select(c.cbAudioCodec, k.audio);
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.VideoCodec, k.videoCodec);
        EXPECT_EQ(ep.AudioCodec, k.audioCodec);
        EXPECT_EQ(ep.bVideoConvert, k.videoConvert);
        EXPECT_EQ(ep.bVideoCopy, k.videoCopy);
        EXPECT_EQ(ep.bVideoDontCopy, k.videoDontCopy);
        EXPECT_EQ(ep.bAudioConvert, k.audioConvert);
        EXPECT_EQ(ep.bAudioCopy, k.audioCopy);
        EXPECT_EQ(ep.bAudioDontCopy, k.audioDontCopy);
    }
}

// Without libfdk_aac in the encoder list, the plain aac encoder is used, while an unknown list
// keeps libfdk_aac.
TEST(CommandAssembly, AacEncoderFollowsWhatTheFFmpegOffers)
{
    TEncoderControls c = DefaultControls();
    TEncoderList withFdk = EncodersWithoutFdk();
    withFdk.Encoders.insert("libfdk_aac");

    EXPECT_EQ(Encode(c, Source(640, 480, 25, 1000, 0.1), "i", "o", EncodersWithoutFdk()).AudioCodec, "aac");
    EXPECT_EQ(Encode(c, Source(640, 480, 25, 1000, 0.1), "i", "o", withFdk).AudioCodec, "libfdk_aac");
    EXPECT_EQ(Encode(c, Source(640, 480, 25, 1000, 0.1), "i", "o", UnknownEncoders()).AudioCodec, "libfdk_aac");

    // Audio index 1 falls back the same way, and the piece keeps its bitrate of 192k.
    Select(c.cbAudioCodec, 1);
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1), "i", "o", EncodersWithoutFdk());
    EXPECT_TRUE(ep.ParamsAudio.startsWith("-c:a aac -b:a 192k")) << ep.ParamsAudio.toStdString();
    // MP3 is never replaced.
    Select(c.cbAudioCodec, 2);
    EXPECT_EQ(Encode(c, Source(640, 480, 25, 1000, 0.1), "i", "o", EncodersWithoutFdk()).AudioCodec, "libmp3lame");
}

// Dropping video leaves only -vn -sn and no filter piece. The copied audio maps stream 3, the last
// Source argument.
TEST(CommandAssembly, NoVideoAndCopiedAudio)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, 4);
    Select(c.cbAudioCodec, 3);
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1, 192, 0, 3));
    EXPECT_EQ(ep.ParamsVideo, "-vn -sn");
    EXPECT_EQ(ep.ParamsAudio, "-c:a copy -map 0:3");
    EXPECT_EQ(ep.ParamsFilters, "");
}

// Extension index 1 changes only the file name's ending, and -f mp4 stays. GetExt with true
// includes the dot; with false it gives the bare extension.
TEST(CommandAssembly, ExtensionBoxNeverChangesTheContainer)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbOutputExt, 1);
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1), "a.mkv", "a.m4v");
    EXPECT_TRUE(ep.Params_OnePass.endsWith(" -f mp4 \"a.m4v\""));
    EXPECT_EQ(GetExt(c, true), ".m4v");
    EXPECT_EQ(GetExt(c, false), "m4v");
}

// A typed bitrate of 12a is no integer, so the video piece becomes ERROR with a single message.
TEST(CommandAssembly, TypedVideoBitrateIsCheckedOnlyWhenVideoIsEncoded)
{
    TEncoderControls c = DefaultControls();
    Type(c.cbVideoBitrate, "12a");
    TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
    EXPECT_EQ(ep.ParamsVideo, "ERROR");
    EXPECT_TRUE(HasErrorPiece(ep));
    ASSERT_EQ(ep.Errors.size(), 1);
    EXPECT_EQ(ep.Errors[0], "Video bitrate: 12a\r\nBitrate must be an integer value!");
    // The lines are still built, with the ERROR piece in them.
    EXPECT_TRUE(ep.Params_OnePass.contains(" ERROR "));

    // Copying video (index 3) never reads the bitrate, so the same bad text gives no error.
    Select(c.cbVideoCodec, 3);
    ep = Encode(c, Source(640, 480, 25, 1000, 0.1, 192, 0, 1));
    EXPECT_EQ(ep.ParamsVideo, "-c:v copy -sn -map 0:0");
    EXPECT_FALSE(HasErrorPiece(ep));
    EXPECT_TRUE(ep.Errors.isEmpty());
}

// Default interlacing settings on a source marked Interlaced add yadif. The filter piece sits just
// before the two spaces and -f mp4.
TEST(CommandAssembly, DefaultsOnAnInterlacedSourceDeinterlace)
{
    const TEncodingParams ep =
        Encode(DefaultControls(), Source(1920, 1080, 25, 8000, 0.154, 192, 0, 1, "Interlaced"));
    EXPECT_EQ(ep.ParamsFilters, "-vf yadif");
    EXPECT_TRUE(ep.Params_OnePass.contains(" -vf yadif  -f mp4 ")) << ep.Params_OnePass.toStdString();
}

// Without a time range the duration is the source's 83 seconds. An end at 10 s with no start gives
// 10000 ms and -t 10.000.
TEST(CommandAssembly, DurationIsTheWholeFileWithoutARange)
{
    TVideoFileInfo source = Source(640, 480, 25, 1000, 0.1);
    source.Seconds = 83;
    TEncoderControls c = DefaultControls();
    EXPECT_EQ(Encode(c, source).DurationMs, 83000);

    c.chTimeEnd = true;
    c.udTimeEndS = 10;
    const TEncodingParams ep = Encode(c, source);
    EXPECT_EQ(ep.DurationMs, 10000);
    EXPECT_EQ(ep.ParamsAdditional, "-t 10.000");
}

TEST(CommandAssembly, RecordIsReusedWithoutStaleValues)
{
    // A second call on the same record must not keep pieces or errors of the first.
    TEncoderControls c = DefaultControls();
    Type(c.cbVideoFPS, "abc");
    Select(c.cbx264Tune, 1);
    SetStart(c, 0, 1, 0, 0);
    TAppParams app;
    TEncodingParams ep;
    const TVideoFileInfo source = Source(640, 480, 25, 1000, 0.1);
    // The first call leaves in ep an ERROR piece from the FPS text abc, a tune choice and a start
    // offset of 60000 ms.
    GetEncodingParams(ep, -1, c, source, {}, app, UnknownEncoders());
    ASSERT_EQ(ep.ParamsVideo, "ERROR");

    TEncoderControls d = DefaultControls();
    Select(d.cbVideoCodec, 1);
    // The second call, with defaults and H.265, must clear all of these: no errors, an empty tune,
    // offsets back to -1 and no quick seek after -y.
    GetEncodingParams(ep, -1, d, source, {}, app, UnknownEncoders());
    EXPECT_NE(ep.ParamsVideo, "ERROR");
    EXPECT_TRUE(ep.Errors.isEmpty());
    EXPECT_EQ(ep.x264Tune, "");
    EXPECT_EQ(ep.StartOffsetMs, -1);
    EXPECT_EQ(ep.StartOffsetQuickMs, -1);
    EXPECT_TRUE(ep.Params_OnePass.startsWith("-y  -i "));
}

// Afterwards ep.ffmpeg equals app.ffmpeg and differs from the configured path. So the call also
// writes the found path back into the app params.
TEST(CommandAssembly, ToolPathsComeFromTheToolSearch)
{
    TAppParams app;
    app.ffmpeg = "/nonexistent/ffmpeg";
    TEncodingParams ep;
    GetEncodingParams(ep, -1, DefaultControls(), Source(640, 480, 25, 1000, 0.1), {}, app,
                      UnknownEncoders());
    // The configured path does not exist, so the search replaces it.
    EXPECT_NE(ep.ffmpeg, "/nonexistent/ffmpeg");
    EXPECT_EQ(ep.ffmpeg, app.ffmpeg);
}
