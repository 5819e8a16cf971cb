// The filter piece and the scaling list.
#include "common/EncodingFixtures.h"

#include "encoding/EncodingParams.h"
#include "encoding/FilterParams.h"
#include "encoding/ResolutionList.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace EncodingFixtures;

TEST(FilterParams, ChainOrderWithEveryFilterOn)
{
    // Every filter is turned on to fix the order of the chain: deinterlace, crop, scale, hue,
    // colour mixing, flips, negate, rotate, and the aspect last.
    TEncoderControls c = DefaultControls();
    // Interlacing entry 1 adds yadif whatever the source's scan type.
    Select(c.cbInterlacing, 1);
    // Cropping 8 from the top and bottom of 1080 gives crop=1920:1064:0:8. The width is kept and
    // the y offset is 8.
    c.udCropTop = 8;
    c.udCropBottom = 8;
    Select(c.cbResolution, 1);
    c.udResWidth = 1280;
    c.udResHeight = 720;
    // Saturation 15 and brightness 2 are written as tenths, s=1.5 and b=0.2, in one hue filter.
    c.chSaturation = true;
    c.tbSaturation = 15;
    c.chBrightness = true;
    c.tbBrightness = 2;
    c.chConvertColors = true;
    Select(c.cbConvertColors, 1);
    c.chFlipHorizontal = true;
    c.chFlipVertical = true;
    c.chNegative = true;
    c.chRotate = true;
    // Degrees are written as radians with four decimals, so 90 gives 1.5708.
    Type(c.cbRotate, "90");
    // An aspect typed with a colon is written to setdar with a slash, 16/9.
    Type(c.cbVideoAspect, "16:9");
    const TEncodingParams ep = Encode(c, Source(1920, 1080, 25, 8000, 0.154));
    EXPECT_EQ(ep.ParamsFilters.toStdString(),
              "-vf yadif,crop=1920:1064:0:8,scale=1280:720,hue=s=1.5:b=0.2,"
              "colorchannelmixer=.393:.769:.189:0:.349:.686:.168:0:.272:.534:.131,hflip,vflip,negate,"
              "rotate=1.5708,setdar=16/9");
    EXPECT_EQ(ep.FiltersCrop.CropStr, "crop=1920:1064:0:8");
    EXPECT_TRUE(ep.Resolution.Scaling);
}

TEST(FilterParams, SingleFilters)
{
    struct Case {
        const char* name;
        void (*set)(TEncoderControls&);
        int width, height;
        const char* scan;
        const char* expected;
    } cases[] = {
        {"nothing on, progressive", [](TEncoderControls&) {}, 1920, 1080, "Progressive", ""},
        {"auto deinterlace ignores other scan types", [](TEncoderControls&) {}, 1920, 1080, "Mixed", ""},
        {"auto deinterlaces MBAFF", [](TEncoderControls&) {}, 1920, 1080, "MBAFF", "-vf yadif"},
        {"keep original on interlaced", [](TEncoderControls& c) { Select(c.cbInterlacing, 2); }, 1920, 1080,
         "Interlaced", ""},
        {"odd width raised", [](TEncoderControls&) {}, 1279, 720, "", "-vf scale=1280:720"},
        {"odd height raised", [](TEncoderControls&) {}, 1280, 721, "", "-vf scale=1280:722"},
        {"brightness only", [](TEncoderControls& c) { c.chBrightness = true; c.tbBrightness = -5; }, 640, 480, "",
         "-vf hue=b=-0.5"},
        {"saturation only", [](TEncoderControls& c) { c.chSaturation = true; c.tbSaturation = 10; }, 640, 480, "",
         "-vf hue=s=1.0"},
        {"grayscale", [](TEncoderControls& c) { c.chConvertColors = true; }, 640, 480, "",
         "-vf colorchannelmixer=.3:.4:.3:0:.3:.4:.3:0:.3:.4:.3"},
        {"rotation 15", [](TEncoderControls& c) { c.chRotate = true; Type(c.cbRotate, "15"); }, 640, 480, "",
         "-vf rotate=0.2618"},
        {"default rotation 180", [](TEncoderControls& c) { c.chRotate = true; }, 640, 480, "", "-vf rotate=3.1416"},
        {"rotation text no number", [](TEncoderControls& c) { c.chRotate = true; Type(c.cbRotate, "left"); }, 640,
         480, "", "-vf rotate=0.0000"},
        {"aspect with comma", [](TEncoderControls& c) { Type(c.cbVideoAspect, "2,39"); }, 640, 480, "",
         "-vf setdar=2.39"},
        {"aspect with blanks", [](TEncoderControls& c) { Type(c.cbVideoAspect, " 16 : 9 "); }, 640, 480, "",
         "-vf setdar=16/9"},
        {"aspect with a tab", [](TEncoderControls& c) { Type(c.cbVideoAspect, "4\t:3\""); }, 640, 480, "",
         "-vf setdar=4/3"},
        {"aspect typed auto", [](TEncoderControls& c) { Type(c.cbVideoAspect, " auto "); }, 640, 480, "", ""},
        {"scaling entry 50%", [](TEncoderControls& c) { Select(c.cbResolution, c.cbResolution.Items.indexOf("50%")); },
         1920, 1080, "", "-vf scale=960:544"},
        {"scaling entry height", [](TEncoderControls& c) { Select(c.cbResolution, 7); }, 1920, 1080, "",
         "-vf scale=-2:720"},
    };
    // Worked cases follow. Auto deinterlacing reacts to MBAFF but not to Mixed. An odd size is
    // raised to even, 1279 to 1280 and 721 to 722. Brightness -5 gives b=-0.5, 15 degrees gives
    // 0.2618, and rotation text without a number gives 0. A comma in the aspect becomes a point,
    // blanks, tabs and quotes are dropped, and "auto" gives no setdar. The 50% entry on 1920x1080
    // gives 960:544.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TEncoderControls c = DefaultControls();
        k.set(c);
        const TEncodingParams ep = Encode(c, Source(k.width, k.height, 25, 1000, 0.1, 128, 0, 1, k.scan));
        // An empty expectation means no "-vf" at all, not an empty filter.
        EXPECT_EQ(ep.ParamsFilters.toStdString(), k.expected);
    }
}

TEST(FilterParams, NothingWhenVideoIsNotEncoded)
{
    // Codec entries 3 and 4 are the ones this test expects to drop every filter. The odd 1279x721
    // size would otherwise be scaled.
    for (int video : {3, 4}) {
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, video);
        Select(c.cbInterlacing, 1);
        c.udCropTop = 8;
        c.chNegative = true;
        c.chBrightness = true;
        Select(c.cbResolution, 1);
        const TEncodingParams ep = Encode(c, Source(1279, 721, 25, 1000, 0.1));
        EXPECT_EQ(ep.ParamsFilters, "") << video;
        EXPECT_FALSE(ep.Resolution.Scaling);
        EXPECT_FALSE(ep.bFiltersBrightness);
        EXPECT_EQ(ep.FiltersCrop.Top, 8);  // stored anyway
        EXPECT_EQ(ep.FiltersCrop.CropStr, "");
    }
}

TEST(FilterParams, HueUsesAPointInEveryLocale)
{
    // saved takes the current default locale so it can be put back after the German one, which
    // writes a comma as its decimal mark.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TEncoderControls c = DefaultControls();
    c.chSaturation = true;
    c.tbSaturation = 15;
    c.chBrightness = true;
    c.tbBrightness = -2;
    Type(c.cbVideoAspect, "1,85");
    const TEncodingParams ep = Encode(c, Source(640, 480, 25, 1000, 0.1));
    // The locale is restored right after the encoding, before any check, so later tests run with
    // the saved default.
    QLocale::setDefault(saved);
    // Brightness -2 gives b=-0.2 and the typed "1,85" becomes 1.85, both with a point despite the
    // German default.
    EXPECT_EQ(ep.ParamsFilters, "-vf hue=s=1.5:b=-0.2,setdar=1.85");
}

TEST(ResolutionList, DisplayTexts)
{
    const struct {
        const char* entry;
        const char* display;
    } cases[] = {
        {"[scaleH=720]", "| Scale to height: 720"},
        {"[SCALEW=1280]", "- Scale to width: 1280"},
        {" [scale=640:360] ", "+ Scalling: 640:360"},
        {"50%", "50%"},
        {"  ", ""},
        {"// a comment", ""},
        {"1280 x 720 - HD", "1280 x 720 - HD"},
    };
    // Bracketed entries are matched regardless of case and surrounding blanks, and become the
    // three "Scale"/"Scalling" texts. Blank lines and // comments become empty, and other text
    // stays as typed.
    for (const auto& k : cases)
        EXPECT_EQ(ResolutionDisplayText(k.entry), k.display) << k.entry;

    const QStringList builtIn = BuiltInResolutionEntries();
    // The built-in list has 90 entries. It opens with the height-200 entry and ends with the
    // largest size.
    EXPECT_EQ(builtIn.size(), 90);
    EXPECT_EQ(builtIn.first(), "[scaleH=200]");
    EXPECT_EQ(builtIn.last(), "15360 x 8640 - 132.71 Mp - 16:9 (1.78) - QUHD");
}

TEST(ResolutionList, EntrySizes)
{
    const struct {
        const char* text;
        int width, height;
    } cases[] = {
        {"1280 x 720 - 921 600 pixels - 16:9 (1.78) - HD 720", 1280, 720},
        {"1280 x 854 - 1.09 Mp - 3:2 (1.5)", 1280, 856},
        {"854 x 480 - 409 920 pixels - 16:9 (1.78) - WVGA", 856, 480},
        {"1400 x 1050 - 1.47 Mp - 4:3 (1.33) - SXGA+", 1400, 1048},
        {"50%", 960, 544},
        {"200% of original", 3840, 2160},
        {"| Scale to height: 720", -2, 720},
        {"- Scale to width: 1280", 1280, -2},
        {"+ Scalling: 640:360", 640, 360},
        {"+ Scalling: 640:tall", 640, 0},
        {"something else", 0, 0},
        {"abc x def", 0, 0},
        {"99999999999 x 5", 0, 8},
        {"", 0, 0},
    };
    for (const auto& k : cases) {
        // The 1920x1080 source is what the percentage entries apply to. "W x H" and percentage
        // sizes land on a multiple of 8, a tie going up: 854 gives 856, 1050 gives 1048, and 540
        // gives 544. One-sided entries give -2 for the other side, and text without a number gives
        // 0. A width too large for an int gives 0, while its height 5 still becomes 8.
        const QSize s = ResolutionEntrySize(k.text, 1920, 1080);
        EXPECT_EQ(s.width(), k.width) << k.text;
        EXPECT_EQ(s.height(), k.height) << k.text;
    }
}

TEST(ResolutionList, FileOrBuiltIn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("resolutions.txt");

    // No file: the built-in list.
    EXPECT_EQ(LoadResolutionItems(path).size(), 90);
    EXPECT_EQ(LoadResolutionItems(path).first(), "| Scale to height: 200");

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("// only comments\r\n\r\n   // another\n");
    f.close();
    // A file that exists but holds only comments and blank lines gives an empty list, not the
    // built-in one.
    EXPECT_TRUE(LoadResolutionItems(path).isEmpty());

    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A UTF-8 byte order mark, CRLF endings, blanks around lines and a last line without a line
    // end are all handled, and the comment line is left out.
    f.write("\xEF\xBB\xBF[scale=1000:500]\r\n// skip\r\n  720 x 576 - PAL  \r\n[scaleW=100]");
    f.close();
    EXPECT_EQ(LoadResolutionItems(path),
              (QStringList{"+ Scalling: 1000:500", "720 x 576 - PAL", "- Scale to width: 100"}));
}

TEST(ResolutionList, EntryFromAFileScalesTheVideo)
{
    TEncoderControls c = DefaultControls();
    // A list from a file can hold the "+ Scalling:" form, and choosing it scales to exactly
    // 1000:500, with no rounding.
    c.cbResolution.Items = QStringList{"Auto", "Custom", "+ Scalling: 1000:500"};
    Select(c.cbResolution, 2);
    const TEncodingParams ep = Encode(c, Source(1920, 1080, 25, 8000, 0.154));
    EXPECT_EQ(ep.ParamsFilters, "-vf scale=1000:500");
    EXPECT_EQ(ep.Resolution.NewWidth, 1000);
    EXPECT_EQ(ep.Resolution.NewHeight, 500);
}
