#pragma once
// What the file information window shows, without any widget: the value texts
// of its labels, the split of the ffmpeg stream lines into the data-streams
// grid, the tree of the ffprobe output and the plain-text report that Save
// and Copy hand out (also printed by the --info switch).
//
// Stream numbers are 1-based as the window's selectors show them; a number
// beyond the stored streams gives empty values (the panel stays empty).
#include "media/VideoFileInfo.h"

#include <QList>
#include <QString>

class TFFProbe;

// The general labels of the window (the value texts only).
struct TFileInfoGeneral {
    QString FileName;              // name part of the path
    QString Directory;             // folder part (native separators)
    QString FileSize;              // SizeToText
    QString Duration;              // DurationStr
    QString OverallBitrate;        // "1 234 kbit/s"
    QString Format;                // "Format (FormatInfo)" or "Format"
    QString EncodedApplication;
    QString NumberOfDataStreams;   // decimal
    QString NumberOfVideoStreams;
    QString NumberOfAudioStreams;
};

// The labels of one video stream.
struct TFileInfoVideo {
    QString Codec;                 // label: Codec + " (ID: " + CodecID + ")" when there is an ID
    QString CodecOnly;             // the report's codec line: Codec alone
    QString Profile;
    QString Bitrate;               // "1 234 kbit/s", empty below 1
    QString Resolution;            // "1 920 x 1 080"
    QString DisplayAspect;
    QString FPS;                   // two decimals
    QString ScanType;              // the interface text for interlaced / progressive
    QString PixelFormat;
    QString BitsPerPixel;          // three decimals, empty for 0
    QString Frames;                // "~ 1 234"
    QString StreamSize;            // "12.00 MB (85%)", empty for size 0
    QString EncodedLibrary;
    QString StreamIndex;
};

// The labels of one audio stream.
struct TFileInfoAudio {
    QString Codec;                 // as for video (with the ID)
    QString Profile;
    QString Bitrate;               // "192 kbit/s  CBR", empty when the grouped bitrate is "0"
    QString Channels;
    QString SamplingRate;          // "48 000 Hz", empty for 0
    QString BitsPerSample;         // empty for 0
    QString Frames;                // "~ 1 234" (samples)
    QString VideoDelay;            // "0 ms"
    QString Language;
    QString StreamSize;            // empty when the size text is empty or "0"
    QString EncodedLibrary;
    QString StreamIndex;
};

// One row of the data-streams grid.
struct TStreamLineParts {
    QString StreamNo;              // "Stream #0:1(eng)"; empty when the line has fewer than two ":"
    QString Details;               // "Audio: ac3, 48000 Hz, ..."; the whole line when not split

    bool operator==(const TStreamLineParts&) const = default;
};

// One node of the ffprobe tree.
struct TInfoTreeNode {
    QString Text;
    QList<TInfoTreeNode> Children;
};

TFileInfoGeneral FileInfoGeneral(const TVideoFileInfo& vfi);
TFileInfoVideo FileInfoVideo(const TVideoFileInfo& vfi, int VideoStreamNo);
TFileInfoAudio FileInfoAudio(const TVideoFileInfo& vfi, int AudioStreamNo);

// Splits a stream line at its second ":" (the text before it, trimmed, is
// the stream number; the rest, trimmed, the details).
TStreamLineParts SplitStreamLine(const QString& Line);
// The grid rows: every stored stream line, split.
QList<TStreamLineParts> DataStreamRows(const TVideoFileInfo& vfi);

// The tree of the ffprobe output: "FORMAT[ - name]" with "Info" and "Tags";
// "STREAMS (n)" with "Stream k[ - type[ - codec]]" and its "Info",
// "Disposition", "Tags"; "CHAPTERS n" (only when there are chapters) with
// "Chapter k" and its "Info", "Tags". Empty groups are left out; an entry
// shows "key: value".
QList<TInfoTreeNode> FFProbeTree(const TFFProbe& ffp);

// Line of 71 "-" that separates the report's sections.
QString ReportDivider();

// The report's inputs besides the fresh analysis of the file.
struct TFileInfoReportInput {
    QString ProgramTitle;          // as in the main window caption
    QString HomePage;              // address line under the title
    QString FilePath;              // full path of the file
    TFileInfoGeneral General;      // the general labels as the window shows them
    QString MediaInfoText;         // the MediaInfo page (may be empty)
    QString FFprobeText;           // the ffprobe text (may be empty)
};

// The plain-text report: title, home page, file, general info, every stored
// video and audio stream of vfi, the data streams, the MediaInfo text and the
// ffprobe text, each line ended by CR LF. Captions come from Lang().FileInfo.
QString GetInfoAsText(const TFileInfoReportInput& Input, const TVideoFileInfo& vfi);

// The home page named in the report.
QString FileInfoHomePage();

// The four highlighted labels: video codec, audio codec, audio language,
// bits per pixel. Dark styles (first word of the name AURIC, CARBON,
// CHARCOAL or TABLETDARK, any case) get the lighter variants.
// Colours are 32-bit values with red in the lowest byte (RgbColor).
struct TFileInfoHighlight {
    quint32 VideoCodec = 0;
    quint32 AudioCodec = 0;
    quint32 AudioLanguage = 0;
    quint32 BitsPerPixel = 0;
};
TFileInfoHighlight FileInfoHighlightColors(const QString& StyleName);

// The name the Save dialog proposes: the full path + "_info.txt".
QString FileInfoReportFileName(const QString& FilePath);

// Everything the window shows of one file, analysed afresh: the ffmpeg
// summary completed by MediaInfo, and the ffprobe reading (its per-run time
// limit bounds every tool run; with more than 20 streams the tool is stopped
// after its limit as the window's reading asks).
struct TFileInfoAnalysis {
    TVideoFileInfo Info;
    QList<TInfoTreeNode> Tree;     // FFProbeTree, empty when ffprobe could not read
    QString FFprobeText;           // the ffprobe reading as text (two-blank indents)
};
// FFmpegExe, FFprobeExe and MediaInfoDll as the application parameters name
// them; a missing tool leaves its part empty.
TFileInfoAnalysis AnalyseFileForInfo(const QString& FilePath, const QString& FFmpegExe, const QString& FFprobeExe,
                                     const QString& MediaInfoDll);

// True when the analysis found neither a stream line nor a video or audio
// stream: the file is not a media file ffmpeg can read (or it is damaged).
bool FileInfoHasNoStreams(const TVideoFileInfo& vfi);
