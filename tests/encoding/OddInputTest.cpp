// Whatever is typed into a box that allows typed text, the pieces are either
// well-formed or exactly "ERROR" where a typed value is checked, and the
// argument lists keep their shape.
#include "common/EncodingFixtures.h"

#include "encoding/EncodingAssembly.h"
#include "encoding/FFmpegArguments.h"

#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// The flags tell each test which outcome to expect when this text is typed into a box.
struct OddText {
    const char* text;
    bool isInt;    // a whole number that fits in 32 bits (blanks around allowed)
    bool isReal;   // a finite real with "." or "," as its decimal mark
    bool isAuto;
};

// 2147483648 is one past the 32-bit maximum, so it is a real but not an int. 1e309 overflows a
// double, so it is neither. "1,234.5" has two marks, and NaN and inf are not finite. "10 -y" and
// the shell text must not pass as numbers.
const OddText kOddTexts[] = {
    {"", false, false, false},
    {"   ", false, false, false},
    {"0", true, true, false},
    {"-1", true, true, false},
    {"+5", true, true, false},
    {" 42 ", true, true, false},
    {"2147483647", true, true, false},
    {"2147483648", false, true, false},
    {"99999999999999999999", false, true, false},
    {"1e309", false, false, false},
    {"12,5", false, true, false},
    {"12.5", false, true, false},
    {"1,234.5", false, false, false},
    {"abc", false, false, false},
    {"NaN", false, false, false},
    {"inf", false, false, false},
    {"\"", false, false, false},
    {"10 -y", false, false, false},
    {"$(touch x); rm", false, false, false},
    {"0x10", false, false, false},
    {"auto", false, false, true},
    {" AUTO ", false, false, true},
};

// The argument list has its fixed frame whatever the pieces hold.
void ExpectFrame(const TEncodingParams& ep)
{
    const QStringList& a = ep.Args_OnePass;
    ASSERT_GE(a.size(), 6);
    EXPECT_EQ(a.first(), "-y");
    const int i = a.indexOf("-i");
    // The index is at least 1 because "-y" holds index 0. The count of "-i" checks that no typed
    // text added a second input.
    ASSERT_GE(i, 1);
    EXPECT_EQ(a[i + 1], "file:in.mkv");
    EXPECT_EQ(a.count("-i"), 1);
    EXPECT_EQ(a.mid(a.size() - 3), (QStringList{"-f", "mp4", "file:out.mp4"}));
}

}  // namespace

TEST(OddInput, VideoBitrateAndFrameRate)
{
    for (const OddText& k : kOddTexts) {
        SCOPED_TRACE(testing::Message() << "[" << k.text << "]");
        TEncoderControls c = DefaultControls();
        // A whole number is written as "-b:v Nk" after trimming and reading the sign, so " 42 "
        // gives 42k and "+5" gives 5k. "auto" takes this source's 1000k. Any other text makes the
        // whole video piece exactly "ERROR".
        Type(c.cbVideoBitrate, k.text);
        TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        ExpectFrame(ep);
        if (k.isInt)
            EXPECT_TRUE(ep.ParamsVideo.contains(QStringLiteral(" -b:v %1k ").arg(QString(k.text).trimmed().toInt())))
                << ep.ParamsVideo.toStdString();
        else if (k.isAuto)
            EXPECT_TRUE(ep.ParamsVideo.contains(" -b:v 1000k ")) << ep.ParamsVideo.toStdString();
        else
            EXPECT_EQ(ep.ParamsVideo, "ERROR");

        c = DefaultControls();
        // Any finite real is accepted and its comma turned into a point, so "12,5" is written as
        // -r 12.5. "auto" gives the source's 25 with three decimals.
        Type(c.cbVideoFPS, k.text);
        ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        ExpectFrame(ep);
        if (k.isReal) {
            const QString rate = QString(k.text).trimmed().replace(',', '.').toUpper();
            EXPECT_TRUE(ep.ParamsVideo.startsWith("-c:v libx264 -r " + rate + " -b:v "))
                << ep.ParamsVideo.toStdString();
        } else if (k.isAuto) {
            EXPECT_TRUE(ep.ParamsVideo.startsWith("-c:v libx264 -r 25.000 -b:v ")) << ep.ParamsVideo.toStdString();
        } else {
            EXPECT_EQ(ep.ParamsVideo, "ERROR");
        }

        // The same texts are ignored while video is copied.
        c = DefaultControls();
        // Codec entry 3 copies video, so the typed texts are never parsed and no error is
        // recorded.
        Select(c.cbVideoCodec, 3);
        Type(c.cbVideoBitrate, k.text);
        Type(c.cbVideoFPS, k.text);
        ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        EXPECT_EQ(ep.ParamsVideo, "-c:v copy -sn -map 0:0");
        EXPECT_TRUE(ep.Errors.isEmpty());
    }
}

TEST(OddInput, AudioBitrateAndSampling)
{
    for (const OddText& k : kOddTexts) {
        SCOPED_TRACE(testing::Message() << "[" << k.text << "]");
        // Audio entries 0 and 3 are both tried; entry 3 copies audio.
        for (int audio : {0, 3}) {
            TEncoderControls c = DefaultControls();
            Select(c.cbAudioCodec, audio);
            Type(c.cbAudioBitrate, k.text);
            TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1, 192));
            ExpectFrame(ep);
            // Bad text is expected to give ERROR with either entry. With copy, good text leaves
            // the plain copy piece.
            if (!k.isInt && !k.isAuto)
                EXPECT_EQ(ep.ParamsAudio, "ERROR");
            else if (audio == 3)
                EXPECT_EQ(ep.ParamsAudio, "-c:a copy -map 0:1");
            else {
                // A negative typed bitrate falls back to 128.
                const int typed = QString(k.text).trimmed().toInt();
                // "auto" takes the source's 192 and a negative number such as -1 becomes 128,
                // while 0 is written as 0k.
                const int expected = k.isAuto ? 192 : (typed < 0 ? 128 : typed);
                EXPECT_TRUE(ep.ParamsAudio.contains(QStringLiteral(" -b:a %1k ").arg(expected)))
                    << ep.ParamsAudio.toStdString();
            }

            c = DefaultControls();
            Select(c.cbAudioCodec, audio);
            Type(c.cbAudioSampling, k.text);
            ep = Encode(c, Source(640, 480, 25, 1000, 0.1, 192));
            // Sampling is checked only for giving ERROR or not. The rest of the piece is not
            // looked at here.
            if (!k.isInt && !k.isAuto)
                EXPECT_EQ(ep.ParamsAudio, "ERROR");
            else
                EXPECT_NE(ep.ParamsAudio, "ERROR");
        }
    }
}

TEST(OddInput, BoxesWithoutChecksNeverBreakTheArguments)
{
    for (const OddText& k : kOddTexts) {
        SCOPED_TRACE(testing::Message() << "[" << k.text << "]");
        TEncoderControls c = DefaultControls();
        // These four boxes have no check, so no text may produce ERROR. With rotation on, the
        // chain always has a rotate filter first.
        Type(c.cbVideoAspect, k.text);
        Type(c.cbVideoThreads, k.text);
        Type(c.cbAudioChannels, k.text);
        Type(c.cbRotate, k.text);
        c.chRotate = true;
        const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
        ExpectFrame(ep);
        EXPECT_FALSE(HasErrorPiece(ep));
        // The filter piece is one "-vf" and one chain argument.
        const QStringList filters = SplitArgumentPiece(ep.ParamsFilters);
        ASSERT_EQ(filters.size(), 2) << ep.ParamsFilters.toStdString();
        EXPECT_EQ(filters[0], "-vf");
        EXPECT_TRUE(filters[1].startsWith("rotate="));
        // Blanks and double quotes never reach the aspect value.
        const QString aspect = QString(k.text).remove(' ').remove('"');
        // setdar appears unless the text is auto or nothing is left once blanks and quotes are
        // removed. "" and "   " give none.
        EXPECT_EQ(filters[1].contains("setdar="), !k.isAuto && !aspect.isEmpty());
        EXPECT_FALSE(filters[1].contains(' '));
        // Threads are written only for a whole number.
        EXPECT_EQ(ep.ParamsVideo.contains(" -threads "), k.isInt);
        // Channels: the number before the first blank, when it is above 0.
        const int channels = QString(k.text).trimmed().section(' ', 0, 0).toInt();
        EXPECT_EQ(ep.ParamsAudio.contains(" -ac "), channels > 0);
        EXPECT_FALSE(ep.ParamsVideo.contains('"'));
        EXPECT_FALSE(ep.ParamsAudio.contains('"'));
    }
}

TEST(OddInput, ExtremeNumbersInTheRecord)
{
    // Values a damaged profile could leave in the record.
    TEncoderControls c = DefaultControls();
    // Each value lies far outside the controls' ranges. They include start and end hours of
    // 2000000000, a negative millisecond and width, volume -300 and brightness 1000000.
    c.udCropTop = c.udCropBottom = c.udCropLeft = c.udCropRight = 5000;
    c.chTimeStart = c.chTimeEnd = true;
    c.udTimeStartH = c.udTimeEndH = 2000000000;
    c.udTimeStartMs = -5;
    Select(c.cbResolution, 1);
    c.udResWidth = -7;
    c.udResHeight = 2000000000;
    c.tbAudioVolume = -300;
    c.tbBrightness = 1000000;
    c.chBrightness = true;
    // The source gets the same treatment: rates of 1e300, the largest signed 32-bit values, and
    // 4294967295 seconds, the top of the unsigned 32-bit range.
    TVideoFileInfo source = Source(65535, 65535, 1e300, 2147483647, 1e300, 2147483647, 255, 255);
    source.Seconds = 4294967295u;
    const TEncodingParams ep = Encode(c, source);
    ExpectFrame(ep);
    // The checks ask only that the frame survives, no piece is ERROR, the duration is not negative
    // and the video bitrate stays above 0.
    EXPECT_FALSE(HasErrorPiece(ep));
    EXPECT_GE(ep.DurationMs, 0);
    EXPECT_GT(ep.VideoBitrate, 0);
}
