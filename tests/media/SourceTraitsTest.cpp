// What the analysis of real interlaced and 10-bit sources leads to: MBAFF
// H.264 counts as interlaced (file list column, Auto deinterlacing), and a
// source that is not 8-bit 4:2:0 re-encoded to H.264 or Xvid comes out as
// 8-bit 4:2:0 while H.265 keeps its depth.
#include "common/EncodingFixtures.h"
#include "common/MediaFixtures.h"
#include "common/TestMedia.h"
#include "encoding/EncoderControls.h"
#include "filelist/FileListRow.h"
#include "filelist/FileListText.h"
#include "lang/AppStrings.h"
#include "media/FFmpegInfo.h"
#include "media/MediaInfo.h"
#include "media/VideoTraits.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace EncodingFixtures;

namespace {

// Reads the file with both ffmpeg and the media library, so the record carries the summary
// parser's fields, such as PixelFormat, as well as the library's ScanType.
TVideoFileInfo Analyse(const QString& file)
{
    TVideoFileInfo info;
    GetFileInfo_FFmpeg(file, TestMedia::Tool(QStringLiteral("ffmpeg")), MediaFixtures::MediaInfoLibrary(), info);
    return info;
}

// The pix_fmt of the first video stream of file, as ffprobe reports it.
QString ProbedPixelFormat(const QString& file)
{
    // ffprobe prints only the pix_fmt value, without key or section wrappers, and reports only
    // errors; if it does not finish within 60 s, the result is empty.
    QProcess p;
    p.start(TestMedia::Tool(QStringLiteral("ffprobe")),
            {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=pix_fmt", "-of",
             "default=noprint_wrappers=1:nokey=1", file});
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Converts source with the controls' settings through the assembled argument list.
QString Convert(const TEncoderControls& c, const TVideoFileInfo& source, const QString& out)
{
    // Encode assembles the argument list for converting source into out, using the fixture's
    // encoder set.
    const TEncodingParams ep = Encode(c, source, source.FileName, out, EncodersWithoutFdk());
    QProcess p;
    // The channels are merged so that a failure message also carries ffmpeg's error output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // When the parameters name no ffmpeg, the test's own ffmpeg is run.
    p.start(ep.ffmpeg.isEmpty() ? TestMedia::Tool(QStringLiteral("ffmpeg")) : ep.ffmpeg, ep.Args_OnePass);
    // A timeout after 120 s or a non-zero exit counts as a test failure and yields an empty
    // format, which then differs from every expected value.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << p.readAll().toStdString();
        return {};
    }
    return ProbedPixelFormat(out);
}

}  // namespace

TEST(SourceTraits, ScanTypeAndPixelFormatRules)
{
    // Matching ignores surrounding spaces and case, and "MBAFF" counts the same as "Interlaced";
    // "PAFF", "Mixed" and "MBAFF2" are not interlaced.
    for (const char* t : {"Interlaced", " interlaced ", "MBAFF", "mbaff"})
        EXPECT_TRUE(IsInterlacedScanType(QLatin1String(t))) << t;
    for (const char* t : {"", "Progressive", "PAFF", "Mixed", "MBAFF2"})
        EXPECT_FALSE(IsInterlacedScanType(QLatin1String(t))) << t;

    // The text in parentheses after the format name is ignored, and "nv12" counts as 8-bit 4:2:0
    // like yuv420p and yuvj420p.
    for (const char* f : {"yuv420p", "yuv420p(tv, progressive)", "yuvj420p(pc)", "nv12"})
        EXPECT_FALSE(IsKnownNonEightBit420(QLatin1String(f))) << f;
    for (const char* f : {"yuv420p10le(tv)", "yuv444p", "yuv422p(tv, top first)", "gray", "p010le"})
        EXPECT_TRUE(IsKnownNonEightBit420(QLatin1String(f))) << f;
    EXPECT_FALSE(IsKnownNonEightBit420(QString()));  // unknown: nothing to convert
    // A format with an empty name before the parentheses is unknown, so it is also false.
    EXPECT_FALSE(IsKnownNonEightBit420(QStringLiteral(" (tv)")));
}

TEST(SourceTraits, MbaffH264IsInterlaced)
{
    const QString file = MediaFixtures::InterlacedH264Mbaff();
    ASSERT_FALSE(file.isEmpty());
    const TVideoFileInfo info = Analyse(file);
    ASSERT_EQ(info.NumberOfVideoStreams, 1);
    EXPECT_EQ(info.VideoStreams[0].ScanType, QStringLiteral("MBAFF"));  // what libmediainfo reports

    TFileListRow row;
    FillRowFromFileInfo(row, info, Lang());
    // The file list shows MBAFF as the localized interlaced text, not as the raw "MBAFF".
    EXPECT_EQ(row.VideoScanType, Lang().FileInfo.ScanType_Interlaced);

    // Auto deinterlaces it; "Keep original" does not.
    TEncoderControls c = DefaultControls();
    // With the default controls, the Auto setting adds the yadif filter.
    EXPECT_TRUE(Encode(c, info).ParamsFilters.contains(QStringLiteral("yadif")));
    Select(c.cbInterlacing, 2);
    EXPECT_FALSE(Encode(c, info).ParamsFilters.contains(QStringLiteral("yadif")));

    // A progressive source stays without the filter.
    const TVideoFileInfo progressive = Analyse(TestMedia::H264Aac());
    EXPECT_FALSE(IsInterlacedScanType(progressive.VideoStreams[0].ScanType));
    EXPECT_FALSE(Encode(DefaultControls(), progressive).ParamsFilters.contains(QStringLiteral("yadif")));
}

TEST(SourceTraits, TenBitSourceReencodedToH264Is8Bit420)
{
    const QString file = MediaFixtures::Hevc10Bit();
    ASSERT_FALSE(file.isEmpty());
    const TVideoFileInfo info = Analyse(file);
    // The 10-bit source must be analysed as yuv420p10le, or the cases below would test nothing; on
    // failure the actual format is printed.
    ASSERT_TRUE(info.VideoStreams[0].PixelFormat.startsWith(QStringLiteral("yuv420p10le")))
        << info.VideoStreams[0].PixelFormat.toStdString();
    QTemporaryDir out;

    struct TCase {
        const char* name;
        int codec;
        int x264Profile;
        const char* pixFmt;
    } cases[] = {
        {"H.264, Auto profile", vciH264, 0, "yuv420p"},
        {"H.264, high", vciH264, 3, "yuv420p"},
        {"H.264, high10 asks for 10 bits", vciH264, 4, "yuv420p10le"},
        {"Xvid", vciXvid, 0, "yuv420p"},
        {"H.265 keeps the depth", vciH265, 0, "yuv420p10le"},
    };
    for (const TCase& k : cases) {
        SCOPED_TRACE(k.name);
        TEncoderControls c = DefaultControls();
        Select(c.cbVideoCodec, k.codec);
        Select(c.cbx264Profile, k.x264Profile);
        Select(c.cbAudioCodec, aciDontCopy);
        const TEncodingParams ep = Encode(c, info);
        // Only the H.264 and Xvid cases that expect yuv420p must end their video parameters with "
        // -pix_fmt yuv420p"; high10 and H.265 must not ask for it, and they come out 10-bit.
        EXPECT_EQ(ep.ParamsVideo.endsWith(QStringLiteral(" -pix_fmt yuv420p")), QLatin1String(k.pixFmt) == "yuv420p" && k.codec != vciH265);
        // The output name combines the codec and profile numbers, so each case writes its own
        // file.
        const QString target = out.filePath(QStringLiteral("%1_%2.mp4").arg(k.codec).arg(k.x264Profile));
        // The real conversion is probed, so the pixel format is checked in the output file and not
        // only in the arguments.
        EXPECT_EQ(Convert(c, info, target), QLatin1String(k.pixFmt));
    }

    // An 8-bit 4:2:0 source gets no conversion; a copied stream neither.
    TEncoderControls c = DefaultControls();
    EXPECT_FALSE(Encode(c, Analyse(TestMedia::H264Aac())).ParamsVideo.contains(QStringLiteral("-pix_fmt")));
    Select(c.cbVideoCodec, vciCopy);
    // With the video copied, no pix_fmt is added, even for the 10-bit source.
    EXPECT_FALSE(Encode(c, info).ParamsVideo.contains(QStringLiteral("-pix_fmt")));
}
