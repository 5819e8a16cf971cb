#pragma once
// One row of the file list with the raw value of every column.
#include <QString>
#include <QVariant>
#include <QtGlobal>

struct TFileListRow {
    int No = 0;                  // colNo, 1-based
    bool Active = false;         // colActive: the row is converted
    int Icon = -1;               // colIcon: index in the window's image list, -1 none
    QString IconKey;             // extension key of the icon (".MKV", ".CHAPTER")
    QString FullFileName;        // colFullFileName (indented on chapter rows)
    QString FileName;            // colFileName (eight blanks in front on chapter rows)
    QString Directory;           // colDirectory, no trailing separator
    qint64 Size = 0;             // colSize, bytes (estimated share on chapter rows)
    double Duration = 0.0;       // colDuration, ms
    QString Video;
    QString VideoCodec;
    QString VideoCodecID;
    QString VideoProfile;
    int VideoBitrate = 0;        // kbit/s
    int VideoWidth = 0;
    int VideoHeight = 0;
    QString VideoResolution;
    QString VideoDisplayAspect;
    double VideoFPS = 0.0;
    double VideoBpp = 0.0;
    QString VideoScanType;
    qint64 VideoStreamSize = 0;
    QString Audio;
    QString AudioCodec;
    QString AudioCodecID;
    QString AudioProfile;
    int AudioBitrate = 0;        // kbit/s
    int AudioChannels = 0;
    int AudioSampling = 0;       // Hz
    qint64 AudioStreamSize = 0;
    int Menu = 0;                // 1 when the file's chapters are listed
    int ChapterCount = 0;
    int ChapterNo = -1;          // 1-based; -1 on file rows
    QString ChapterTitle;
    int ChapterStart = -1;       // ms; -1 on file rows
    int ChapterEnd = -1;         // ms; -1 on file rows
    QString Status;
    int FileType = 0;            // 0 file row, 1 chapter row
    int StatusInt = 0;           // status code kept by the conversion
    QString StatusReason;        // why the run ended the row so (not a column; not saved)
    quint64 AnalysisTicket = 0;  // non-zero while the row waits for its analysis
};

Q_DECLARE_TYPEINFO(TFileListRow, Q_RELOCATABLE_TYPE);

// The raw value of a column as a variant: int, qint64, double, bool or text.
QVariant RowValue(const TFileListRow& row, int col);

// Stores a value into a column, converted to the column's type. False (and
// the row unchanged) when the column is unknown or the value does not convert.
bool SetRowValue(TFileListRow& row, int col, const QVariant& value);

// The full path of the file a row names: Directory + separator + FileName
// with blanks trimmed; a chapter row gives the path of its file.
QString RowFullFileName(const TFileListRow& row);
// The same from the three fields it is made of.
QString FullFileNameOf(const QString& Directory, const QString& FileName, int FileType);

// A chapter row: FileType 1.
inline bool IsChapterRowRecord(const TFileListRow& row) { return row.FileType == 1; }
