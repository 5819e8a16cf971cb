#pragma once
// The HTML page written beside a converted file: name, link, size, duration,
// bitrates, codecs and resolution, an HTML5 video element and its code.
#include <QString>

struct TVideoFileInfo;

// The product's web page linked at the foot of the report.
inline const QString HtmlReportHomePage = QStringLiteral("https://vexlor.org/");

// "&" -> "&amp;", then "<" -> "&lt;", then ">" -> "&gt;". Quotes are kept.
QString HtmlEscape(const QString& Text);

// The values shown in the report.
struct THtmlReportValues {
    QString OutFile;      // full path of the converted file
    QString Name;         // its file name
    QString SizeText;     // SizeToText of its size, empty when unknown
    QString Duration;
    QString OBitrate;     // GroupThousands texts, kbit/s
    QString VBitrate;
    QString ABitrate;
    QString VCodec;
    QString ACodec;
    int Width = 0;
    int Height = 0;
};

// The values from the analysis of the converted file (Info) and its size.
THtmlReportValues HtmlReportValues(const QString& OutFile, const TVideoFileInfo& Info);
// The page text: lines ended by CR LF, the last one too (no byte-order mark).
QString HtmlReportText(const THtmlReportValues& Values);
// OutFile with its extension replaced by ".html".
QString HtmlReportFileName(const QString& OutFile);
// Writes Text as UTF-8 with a byte-order mark to FileName. False on failure.
bool WriteHtmlReportFile(const QString& FileName, const QString& Text);
// Analyses OutFile with FFmpegExe (and the MediaInfo library at MediaInfoDll,
// empty: none) and writes its report beside it; a report
// that cannot be written is skipped silently (returns false).
bool WriteHtmlReport(const QString& OutFile, const QString& FFmpegExe, const QString& MediaInfoDll);
