/*
 * Builds the report page as a list of text lines joined with CR LF and writes it beside the
 * converted file. WriteHtmlReport derives the report name, analyses the output, turns that
 * analysis into THtmlReportValues, then renders and saves them; each stage is its own public
 * function, so a page can be rendered from values alone. Names, paths and codecs pass through
 * HtmlEscape, and values placed inside attributes also get their double quotes escaped.
 */
#include "run/HtmlReport.h"

#include "media/FFmpegInfo.h"
#include "media/VideoFileInfo.h"
#include "support/NumberText.h"
#include "support/SafeFileWrite.h"

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace {

// A value placed inside a double-quoted attribute.
QString AttributeEscape(const QString& Text)
{
    // HtmlEscape replaces "&" before this line adds "&quot;", so the new entity is not escaped a
    // second time.
    QString s = HtmlEscape(Text);
    s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return s;
}

// The address of a local file as a file URL, every special character
// percent-encoded (so "#", "?", quotes and angle brackets stay in the name).
QString FileUrl(const QString& Path)
{
    return QUrl::fromLocalFile(Path).toString(QUrl::FullyEncoded);
}

// A file name as a relative URL: everything but letters, digits and "-._~"
// percent-encoded (a ":" can then not be read as a scheme).
QString RelativeUrl(const QString& Name)
{
    // Example: "a b#1.mp4" becomes "a%20b%231.mp4".
    return QString::fromLatin1(QUrl::toPercentEncoding(Name));
}

// The same lines are used twice by HtmlReportText: once as a working element in the page and once
// inside a textarea, where they are shown as code.
QStringList VideoElement(const THtmlReportValues& v)
{
    const QString w = QString::number(v.Width);
    const QString h = QString::number(v.Height);
    return {
        QStringLiteral("<video width=\"%1\" height=\"%2\" controls>").arg(w, h),
        QStringLiteral("  <source src=\"%1\" type=\"video/mp4\">").arg(AttributeEscape(RelativeUrl(v.Name))),
        QStringLiteral("Your browser does not support the video tag."),
        QStringLiteral("</video>"),
    };
}

} // namespace

QString HtmlEscape(const QString& Text)
{
    // Replacing "&" first keeps the "&lt;" and "&gt;" added next from being escaped again: "a<b&c"
    // becomes "a&lt;b&amp;c".
    QString s = Text;
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    return s;
}

THtmlReportValues HtmlReportValues(const QString& OutFile, const TVideoFileInfo& Info)
{
    THtmlReportValues v;
    v.OutFile = OutFile;
    const QFileInfo fi(OutFile);
    v.Name = fi.fileName();
    // When the output is not a file, SizeText stays empty and the page shows "File size: " with
    // nothing after it.
    if (fi.isFile())
        v.SizeText = SizeToText(fi.size());
    // Only the first video stream and the first audio stream are reported.
    const TVideoStreamInfo& video = Info.VideoStreams[0];
    const TAudioStreamInfo& audio = Info.AudioStreams[0];
    v.Width = video.Width;
    v.Height = video.Height;
    v.VCodec = video.Codec;
    v.ACodec = audio.Codec;
    v.VBitrate = GroupThousands(video.Bitrate);
    v.ABitrate = GroupThousands(audio.Bitrate);
    v.OBitrate = GroupThousands(Info.OverallBitrate);
    v.Duration = Info.DurationStr;
    return v;
}

QString HtmlReportText(const THtmlReportValues& v)
{
    const QString name = HtmlEscape(v.Name);
    QStringList l;
    l << QStringLiteral("<html>") << QString() << QStringLiteral("<head>") << QStringLiteral("<meta charset=\"UTF-8\">")
      << QStringLiteral("<title>") + name + QStringLiteral("</title>") << QStringLiteral("</head>") << QString()
      << QStringLiteral("<body style=\"margin-left: 60px; margin-top: 20px;\">") << QString()
      << QStringLiteral("<h1>") + name + QStringLiteral("</h1>") << QString();
    // The visible link text is the plain path escaped as text, while the href is the fully encoded
    // file URL escaped for an attribute.
    l << QStringLiteral("<p>")
      << QStringLiteral("Location: <a href=\"%1\">%2</a>").arg(AttributeEscape(FileUrl(v.OutFile)), HtmlEscape(v.OutFile))
      << QStringLiteral("</p>") << QString();
    l << QStringLiteral("<p>") << QStringLiteral("File size: ") + HtmlEscape(v.SizeText) + QStringLiteral("<br>")
      << QStringLiteral("Duration: ") + HtmlEscape(v.Duration) + QStringLiteral("<br>")
      << QStringLiteral("Overall bitrate: ") + v.OBitrate + QStringLiteral(" kbit/s") << QStringLiteral("</p>") << QString();
    l << QStringLiteral("<p>") << QStringLiteral("Video codec: ") + HtmlEscape(v.VCodec) + QStringLiteral("<br>");
    // A video or audio bitrate whose text is exactly "0" leaves its line out; the overall bitrate
    // line is written in every case.
    if (v.VBitrate != QLatin1String("0"))
        l << QStringLiteral("Video bitrate: ") + v.VBitrate + QStringLiteral(" kbit/s<br>");
    l << QStringLiteral("Resolution: %1 x %2").arg(v.Width).arg(v.Height) << QStringLiteral("</p>") << QString();
    l << QStringLiteral("<p>") << QStringLiteral("Audio codec: ") + HtmlEscape(v.ACodec) + QStringLiteral("<br>");
    if (v.ABitrate != QLatin1String("0"))
        l << QStringLiteral("Audio bitrate: ") + v.ABitrate + QStringLiteral(" kbit/s");
    l << QStringLiteral("</p>") << QString();
    const QStringList video = VideoElement(v);
    l << video << QString();
    l << QStringLiteral("<p>") << QStringLiteral("The HTML5 video tag code:") << QStringLiteral("</p>") << QString();
    l << QStringLiteral("<p>") << QStringLiteral("<textarea rows=\"6\" cols=\"80\">") << video
      << QStringLiteral("</textarea>") << QStringLiteral("</p>") << QString();
    // The home page address is escaped for the attribute in the same way as the file URLs.
    l << QStringLiteral("<p>") << QStringLiteral("<a href=\"%1\">Vexlor</a>").arg(AttributeEscape(HtmlReportHomePage))
      << QStringLiteral("</p>") << QString();
    l << QStringLiteral("</body>") << QStringLiteral("</html>");
    return l.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

QString HtmlReportFileName(const QString& OutFile)
{
    const QString suffix = QFileInfo(OutFile).suffix();
    // Without a suffix ".html" is appended; otherwise only the part after the last dot is
    // replaced: "clip.v1.mp4" gives "clip.v1.html", and "clip" gives "clip.html".
    if (suffix.isEmpty())
        return OutFile + QLatin1String(".html");
    return OutFile.left(OutFile.size() - suffix.size() - 1) + QLatin1String(".html");
}

bool WriteHtmlReportFile(const QString& FileName, const QString& Text)
{
    return SafeWriteFile(FileName, QByteArray("\xEF\xBB\xBF") + Text.toUtf8());
}

bool WriteHtmlReport(const QString& OutFile, const QString& FFmpegExe, const QString& MediaInfoDll)
{
    // For an output that already ends in ".html" this name is the output itself, which the next
    // check refuses.
    const QString reportName = HtmlReportFileName(OutFile);
    // Never write the report over the converted file itself.
    if (QFileInfo(reportName).absoluteFilePath() == QFileInfo(OutFile).absoluteFilePath())
        return false;
    auto info = std::make_unique<TVideoFileInfo>();
    GetFileInfo_FFmpeg(OutFile, FFmpegExe, MediaInfoDll, *info);
    return WriteHtmlReportFile(reportName, HtmlReportText(HtmlReportValues(OutFile, *info)));
}
