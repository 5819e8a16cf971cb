/*
 * Checks the HTML report for an output video: HtmlEscape, the fixed line layout HtmlReportText
 * builds from THtmlReportValues, the report name derived from the output path, and WriteHtmlReport
 * on a real clip. Lines are joined by CR LF, so the tests split on that and check lines by their
 * index. Zero bitrates drop their lines, which shortens the report from 56 to 54 lines.
 */
#include "media/VideoFileInfo.h"
#include "run/HtmlReport.h"

#include "common/TestMedia.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace {

// The text ends with CR LF, so the split leaves one empty last element; removing it keeps the list
// to the report's real lines.
QStringList ReportLines(const THtmlReportValues& v)
{
    const QString text = HtmlReportText(v);
    EXPECT_TRUE(text.endsWith(QLatin1String("</html>\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    lines.removeLast();  // after the final CR LF
    return lines;
}

} // namespace

TEST(HtmlReport, EscapesText)
{
    // Only &, < and > are replaced; double quotes pass unchanged.
    EXPECT_EQ(HtmlEscape(QStringLiteral("a&b <1>.mp4")), "a&amp;b &lt;1&gt;.mp4");
    // Input is treated as literal text, so an existing entity is escaped once more.
    EXPECT_EQ(HtmlEscape(QStringLiteral("&lt; \"q\"")), "&amp;lt; \"q\"");
}

TEST(HtmlReport, HostileFileNameCannotBreakOutOfTheMarkup)
{
    THtmlReportValues v;
    // The name mixes &, <, >, both quote kinds, spaces and # to test escaping in text, in
    // attributes and in addresses.
    v.OutFile = QStringLiteral("/out/a&b <1>\"x\" onload='y' #2.mp4");
    v.Name = QStringLiteral("a&b <1>\"x\" onload='y' #2.mp4");
    v.SizeText = QStringLiteral("1.50 MB");
    v.Duration = QStringLiteral("00:00:02.00");
    v.OBitrate = QStringLiteral("1 234");
    v.VBitrate = QStringLiteral("1 100");
    v.ABitrate = QStringLiteral("128");
    v.VCodec = QStringLiteral("h264 (High) (avc1 / 0x31637661)");
    v.ACodec = QStringLiteral("aac (LC)");
    v.Width = 320;
    v.Height = 240;
    const QStringList l = ReportLines(v);
    ASSERT_EQ(l.size(), 56);
    EXPECT_EQ(l[4], "<title>a&amp;b &lt;1&gt;\"x\" onload='y' #2.mp4</title>");
    EXPECT_EQ(l[9], "<h1>a&amp;b &lt;1&gt;\"x\" onload='y' #2.mp4</h1>");
    // The address sits in one attribute with every special character encoded.
    EXPECT_EQ(l[12], "Location: <a href=\"file:///out/a&amp;b%20%3C1%3E%22x%22%20onload='y'%20%232.mp4\">"
                     "/out/a&amp;b &lt;1&gt;\"x\" onload='y' #2.mp4</a>");
    EXPECT_EQ(l[32], "<video width=\"320\" height=\"240\" controls>");
    // The source is the bare file name, percent-encoded in full, including &, = and the
    // apostrophes.
    EXPECT_EQ(l[33], "  <source src=\"a%26b%20%3C1%3E%22x%22%20onload%3D%27y%27%20%232.mp4\" type=\"video/mp4\">");
    EXPECT_EQ(l.mid(43, 4), l.mid(32, 4)) << "the code shown is the element itself";
    EXPECT_EQ(l[16], "File size: 1.50 MB<br>");
    EXPECT_EQ(l[18], "Overall bitrate: 1 234 kbit/s");
    EXPECT_EQ(l[23], "Video bitrate: 1 100 kbit/s<br>");
    EXPECT_EQ(l[24], "Resolution: 320 x 240");
    EXPECT_EQ(l[29], "Audio bitrate: 128 kbit/s");
    // No unescaped "<1>" may survive anywhere in the report.
    for (const QString& line : l)
        EXPECT_FALSE(line.contains(QLatin1String("<1>"))) << line.toStdString();
}

TEST(HtmlReport, LeavesOutZeroBitratesAndNamesTheReportAfterTheOutput)
{
    THtmlReportValues v;
    v.OutFile = QStringLiteral("/out/movie.mp4");
    v.Name = QStringLiteral("movie.mp4");
    v.VBitrate = v.ABitrate = v.OBitrate = QStringLiteral("0");
    const QStringList l = ReportLines(v);
    // Both bitrate lines are dropped, so the report is two lines shorter and the resolution moves
    // up one index.
    ASSERT_EQ(l.size(), 54);
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QLatin1String("Audio bitrate")));
    EXPECT_FALSE(l.join(QLatin1Char('\n')).contains(QLatin1String("Video bitrate")));
    EXPECT_EQ(l[23], "Resolution: 0 x 0");

    // Only the extension after the last dot in the file name is replaced, dots in directory names
    // are ignored, and a name without an extension gets ".html" appended.
    EXPECT_EQ(HtmlReportFileName(QStringLiteral("/out/movie.mp4")), "/out/movie.html");
    EXPECT_EQ(HtmlReportFileName(QStringLiteral("/out/a.b/movie.part1.m4v")), "/out/a.b/movie.part1.html");
    EXPECT_EQ(HtmlReportFileName(QStringLiteral("/out/noext")), "/out/noext.html");
}

TEST(HtmlReport, WritesTheReportOfARealFileBesideIt)
{
    const QString ffmpeg = TestMedia::Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg not found";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("clip <1>.mp4"));
    const QString src = TestMedia::H264Aac(1.0);
    ASSERT_FALSE(src.isEmpty());
    ASSERT_TRUE(QFile::copy(src, out));
    const QString report = dir.filePath(QStringLiteral("clip <1>.html"));
    {
        // The existing report holds other content and must be replaced, not appended to.
        QFile old(report);  // an older report is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(WriteHtmlReport(out, ffmpeg, QString()));  // ffmpeg's reading alone
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The file starts with a UTF-8 byte order mark, which mid(3) skips before decoding.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF<html>\r\n"));
    const QString text = QString::fromUtf8(bytes.mid(3));
    EXPECT_TRUE(text.contains(QLatin1String("<h1>clip &lt;1&gt;.mp4</h1>")));
    // These values are read from the copied media file itself, not supplied by the test.
    EXPECT_TRUE(text.contains(QLatin1String("Resolution: 320 x 240")));
    EXPECT_TRUE(text.contains(QLatin1String("<video width=\"320\" height=\"240\" controls>")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Video codec: h264[^\r\n]*<br>"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Audio codec: aac[^\r\n]*<br>"))));
    EXPECT_FALSE(text.contains(QLatin1Char('\n') + QString(QLatin1Char('\n')))) << "lines end in CR LF";
}
