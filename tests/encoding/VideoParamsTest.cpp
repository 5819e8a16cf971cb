// The video piece: automatic bitrate, frame rate, threads, presets and the
// options of each encoder.
#include "common/EncodingFixtures.h"

#include "encoding/ControlLists.h"
#include "encoding/EncodingParams.h"
#include "encoding/VideoParams.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// Restores the default locale when a test changed it.
struct LocaleGuard {
    QLocale saved;
    // A default-constructed QLocale captures the current default, so the destructor puts it back
    // and a de_DE setting cannot leak into later tests.
    ~LocaleGuard() { QLocale::setDefault(saved); }
};

}  // namespace

TEST(VideoParams, AutomaticBitrate)
{
    struct Case {
        const char* name;
        // Codec box indices here are 0 for H.264 and 1 for H.265, matching the libx264 and libx265
        // cases below.
        int video;           // codec box index
        int resolution;      // 0 auto, 1 custom
        int newWidth, newHeight;
        int width, height;
        double fps;
        int sourceKbps;
        double bpp;
        int expected;
    } cases[] = {
        {"keeps a modest source", 0, 0, 0, 0, 1920, 1080, 25, 8000, 0.154, 8000},
        {"lowers to 0.4 bpp", 0, 0, 0, 0, 1920, 1080, 25, 30000, 0.579, 20736},
        {"scaled at source bpp", 0, 1, 1280, 720, 1920, 1080, 25, 8000, 0.154, 3548},
        {"scaled, width derived", 0, 1, -2, 720, 1920, 1080, 25, 8000, 0.154, 3548},
        {"H.265 three quarters", 1, 0, 0, 0, 1920, 1080, 25, 8000, 0.154, 6000},
        {"H.265 of the lowered", 1, 0, 0, 0, 1920, 1080, 25, 30000, 0.579, 15552},
        {"H.265 of the scaled", 1, 1, 1280, 720, 1920, 1080, 25, 8000, 0.154, 2661},
        {"unknown source", 0, 0, 0, 0, 1920, 1080, 25, 0, 0, 1500},
        {"unknown source H.265", 1, 0, 0, 0, 1920, 1080, 25, 0, 0, 1125},
        {"scaled, bpp unknown", 0, 1, 1280, 720, 1920, 1080, 25, 900, 0, 900},
        {"scaled, all unknown", 0, 1, 1280, 720, 1920, 1080, 25, 0, 0, 150},
        {"scaled, all unknown H.265", 1, 1, 1280, 720, 1920, 1080, 25, 0, 0, 112},
        {"tiny result raised", 0, 1, 64, 48, 1920, 1080, 25, 8000, 0.154, 150},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        Select(c.cbResolution, k.resolution);
        c.udResWidth = k.newWidth;
        c.udResHeight = k.newHeight;
        const TEncodingParams ep = Encode(c, Source(k.width, k.height, k.fps, k.sourceKbps, k.bpp));
        EXPECT_EQ(ep.VideoBitrate, k.expected);
        // The bitrate must also appear in the video piece as " -b:v Nk " with spaces on both
        // sides.
        EXPECT_TRUE(ep.ParamsVideo.contains(QStringLiteral(" -b:v %1k ").arg(k.expected)))
            << ep.ParamsVideo.toStdString();
    }
}

TEST(VideoParams, TypedBitrateIsWrittenUnchanged)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, 1);
    // The typed text is trimmed, and it is used even for H.265 without the three-quarter reduction
    // applied to automatic values.
    Type(c.cbVideoBitrate, " 800 ");
    const TEncodingParams ep = Encode(c, Source(1920, 1080, 25, 8000, 0.154));
    EXPECT_EQ(ep.VideoBitrate, 800);
    EXPECT_TRUE(ep.ParamsVideo.contains(" -b:v 800k "));
}

TEST(VideoParams, FrameRateAcceptsCommaOrPointInAnyLocale)
{
    LocaleGuard guard;
    for (const char* locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Under both en_US and de_DE, a comma, a point and surrounding spaces must all give
        // "29.97" written with a point.
        for (const char* typed : {"29,97", "29.97", " 29.97 "}) {
            TEncoderControls c = DefaultControls();
            Type(c.cbVideoFPS, typed);
            const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
            EXPECT_EQ(ep.VideoFPS, "29.97") << typed;
            EXPECT_TRUE(ep.ParamsVideo.startsWith("-c:v libx264 -r 29.97 -b:v ")) << ep.ParamsVideo.toStdString();
        }
    }
}

TEST(VideoParams, AutomaticFrameRateHasThreeDecimals)
{
    const struct {
        double fps;
        const char* expected;
    } cases[] = {{25, "25.000"}, {23.976, "23.976"}, {29.97002997, "29.970"}};
    for (const auto& k : cases) {
        const TEncodingParams ep = Encode(DefaultControls(), Source(640, 480, k.fps, 1000, 0.1));
        EXPECT_EQ(ep.VideoFPS, k.expected);
    }
    // An unknown source rate writes no rate option rather than "-r 0.000".
    const TEncodingParams ep = Encode(DefaultControls(), Source(640, 480, 0, 1000, 0.1));
    EXPECT_EQ(ep.VideoFPS, "");
    EXPECT_FALSE(ep.ParamsVideo.contains("-r ")) << ep.ParamsVideo.toStdString();
}

TEST(VideoParams, EncoderSpecificOptions)
{
    struct Case {
        const char* name;
        int video;
        // A non-numeric typed count ("many") produces no -threads option at all, as the third case
        // expects.
        const char* threads;  // nullptr: Auto
        int preset, profile, level, tune;
        bool twoPass;
        const char* expected;
    } cases[] = {
        {"H.264 defaults", 0, nullptr, 0, 0, 0, 0, false,
         "-c:v libx264 -r 25.000 -b:v 1000k -threads 1 -preset:v faster -sn -map 0:0"},
        {"H.264 everything chosen", 0, "6", 10, 6, 17, 8, false,
         "-c:v libx264 -r 25.000 -b:v 1000k -threads 6 -preset:v placebo -profile:v high444 -level:v 5.2 "
         "-tune:v zerolatency -sn -map 0:0"},
        {"H.264 typed threads not a number", 0, "many", 1, 1, 3, 2, false,
         "-c:v libx264 -r 25.000 -b:v 1000k -preset:v ultrafast -profile:v baseline -level:v 1.1 "
         "-tune:v animation -sn -map 0:0"},
        {"H.265 threads as pools", 1, "16", 6, 2, 3, 1, false,
         "-c:v libx265 -r 25.000 -b:v 750k -x265-params pools=16 -preset:v medium -tune:v psnr -sn -map 0:0"},
        {"H.265 auto threads", 1, nullptr, 0, 0, 0, 0, false,
         "-c:v libx265 -r 25.000 -b:v 750k -x265-params pools=1 -preset:v faster -sn -map 0:0"},
        {"Xvid two-pass (no fixed quantiser)", 2, nullptr, 5, 3, 3, 3, true,
         "-c:v libxvid -r 25.000 -b:v 1000k -sn -map 0:0"},
        {"Xvid one pass", 2, nullptr, 5, 3, 3, 3, false, "-c:v libxvid -r 25.000 -b:v 1000k -sn -map 0:0"},
        {"copy", 3, nullptr, 5, 3, 3, 3, true, "-c:v copy -sn -map 0:0"},
        {"no video", 4, nullptr, 5, 3, 3, 3, true, "-vn -sn"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        if (k.threads)
            Type(c.cbVideoThreads, k.threads);
        Select(c.cbVideoPreset, k.preset);
        Select(c.cbx264Profile, k.profile);
        // The same indices drive both encoders' boxes, and only the selected codec's options
        // appear; the H.265 level and tune indices are capped at 14 and 5.
        Select(c.cbx265Profile, k.profile);
        Select(c.cbx264Level, k.level);
        Select(c.cbx265Level, qMin(k.level, 14));
        Select(c.cbx264Tune, k.tune);
        Select(c.cbx265Tune, qMin(k.tune, 5));
        c.chVideo2Pass = k.twoPass;
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.ParamsVideo.toStdString(), k.expected);
        // Two passes are reported only when asked for and the codec index is 0 to 2, so copied or
        // dropped video never runs two passes.
        EXPECT_EQ(ep.bVideo2Pass, k.twoPass && k.video <= 2);
    }
}

// A quality item of the bitrate box writes "-crf N" where the bitrate stood
// for H.264 and H.265 and never two passes, whatever the two-pass box says;
// Xvid ignores it (automatic bitrate, two passes kept), copied or dropped
// video has neither.
TEST(VideoParams, QualityItemWritesCrfInsteadOfABitrate)
{
    struct Case {
        int video;
        const char* box;  // the bitrate box text
        const char* expected;
        bool twoPass;
    } cases[] = {
        {vciH264, "Quality 18", "-c:v libx264 -r 25.000 -crf 18 -threads 1 -preset:v faster -sn -map 0:0", false},
        {vciH264, "Quality 22", "-c:v libx264 -r 25.000 -crf 22 -threads 1 -preset:v faster -sn -map 0:0", false},
        {vciH264, " quality 35 ", "-c:v libx264 -r 25.000 -crf 35 -threads 1 -preset:v faster -sn -map 0:0", false},
        {vciH265, "Quality 28", "-c:v libx265 -r 25.000 -crf 28 -x265-params pools=1 -preset:v faster -sn -map 0:0",
         false},
        {vciXvid, "Quality 22", "-c:v libxvid -r 25.000 -b:v 1000k -sn -map 0:0", true},
        {vciCopy, "Quality 22", "-c:v copy -sn -map 0:0", false},
        {vciDontCopy, "Quality 22", "-vn -sn", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.box) + " codec " + std::to_string(k.video));
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.video);
        // An existing box item is selected by index; otherwise the text is typed, as in " quality
        // 35 " with lowercase letters and spaces.
        const int item = c.cbVideoBitrate.Items.indexOf(QString::fromLatin1(k.box));
        if (item >= 0)
            Select(c.cbVideoBitrate, item);
        else
            Type(c.cbVideoBitrate, QString::fromLatin1(k.box));
        // Two passes are requested in every case, so a false expectation shows that a quality item
        // cancels them.
        c.chVideo2Pass = true;
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_TRUE(ep.Errors.isEmpty()) << ep.Errors.join(u'\n').toStdString();
        EXPECT_EQ(ep.ParamsVideo.toStdString(), k.expected);
        EXPECT_EQ(ep.bVideo2Pass, k.twoPass);
        const bool crf = ep.ParamsVideo.contains(QStringLiteral(" -crf "));
        EXPECT_EQ(ep.VideoQuality > 0, crf);
        EXPECT_EQ(ep.Args_OnePass.contains(QStringLiteral("-crf")), crf);
        if (crf) {
            EXPECT_FALSE(ep.Params_OnePass.contains(QStringLiteral("-b:v"))) << ep.Params_OnePass.toStdString();
            EXPECT_FALSE(ep.Args_OnePass.contains(QStringLiteral("-b:v")));
            EXPECT_FALSE(ep.Args_OnePass.contains(QStringLiteral("-pass")));
            // With a quality in place the bitrate is reported as -1, and no -b:v or -pass appears
            // in either the text or the argument list.
            EXPECT_EQ(ep.VideoBitrate, -1);
        }
    }
    // Beyond the encoders' scale a typed "quality" is no number at all.
    TEncoderControls c = DefaultControls();
    Type(c.cbVideoBitrate, QStringLiteral("Quality 52"));
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
    // The video piece becomes the error text, and exactly one error is recorded.
    EXPECT_EQ(ep.ParamsVideo, ParamsErrorText);
    EXPECT_EQ(ep.Errors.size(), 1);
}

TEST(VideoParams, H265ProfileAndLevelAreOnlyRecorded)
{
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, 1);
    Select(c.cbx265Profile, 2);
    Select(c.cbx265Level, 5);
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
    // x265 level index 5 is recorded as "3.1", but neither profile nor level is written into the
    // video piece.
    EXPECT_EQ(ep.x265Profile, 2);
    EXPECT_EQ(ep.x265Level, "3.1");
    EXPECT_FALSE(ep.ParamsVideo.contains("profile"));
    EXPECT_FALSE(ep.ParamsVideo.contains("level"));
}

TEST(VideoParams, ThreadCountLimits)
{
    EXPECT_EQ(ThreadCount(1), 1);
    EXPECT_EQ(ThreadCount(8), 8);
    EXPECT_EQ(ThreadCount(32), 32);
    // Counts from 1 to 32 pass through unchanged, while 33 gives 4; half of 1 is 0, not rounded
    // up.
    EXPECT_EQ(ThreadCount(33), 4);
    EXPECT_EQ(HalfThreadCount(8), 4);
    EXPECT_EQ(HalfThreadCount(1), 0);
    // With no argument, the result is at least one thread.
    EXPECT_GE(ThreadCount(), 1);
}

TEST(VideoParams, VideoMapNeedsAVideoStream)
{
    TVideoFileInfo audioOnly = Source(0, 0, 0, 0, 0, 128, 0, 0);
    audioOnly.NumberOfVideoStreams = 0;
    TEncoderControls c = DefaultControls();
    Select(c.cbVideoCodec, 3);
    // Without a video stream no -map is written, and the trailing space after -sn remains.
    EXPECT_EQ(Encode(c, audioOnly).ParamsVideo, "-c:v copy -sn ");
    // With a video stream, the stream index given to Source (7 here) appears in the map as 0:7.
    EXPECT_EQ(Encode(c, Source(640, 480, 25, 1000, 0.1, 128, 7, 1)).ParamsVideo, "-c:v copy -sn -map 0:7");
}
