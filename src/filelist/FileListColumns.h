#pragma once
// The columns of the file list: their order, kinds, captions, default widths,
// visibility and alignment, and the order of the column menu.
#include <QList>
#include <QString>

class TAppStrings;

namespace FileList {

// The columns of the list, in their order. Every row holds a raw value in
// each of them (TFileListRow); the drawn text is derived from it.
enum TFileListColumn : int {
    colNo,
    colActive,
    colIcon,
    colFullFileName,
    colFileName,
    colDirectory,
    colSize,
    colDuration,
    colVideo,
    colVideoCodec,
    colVideoCodecID,
    colVideoProfile,
    colVideoBitrate,
    colVideoWidth,
    colVideoHeight,
    colVideoResolution,
    colVideoDisplayAspect,
    colVideoFPS,
    colVideoBpp,
    colVideoScanType,
    colVideoStreamSize,
    colAudio,
    colAudioCodec,
    colAudioCodecID,
    colAudioProfile,
    colAudioBitrate,
    colAudioChannels,
    colAudioSampling,
    colAudioStreamSize,
    colMenu,
    colChapterCount,
    colChapterNo,
    colChapterTitle,
    colChapterStart,
    colChapterEnd,
    colStatus,
    colFileType,
    colStatusInt,
    colPlan,  // the stream plan summary (made by the model, not stored in the row)
    ColumnCount
};

enum class TColumnKind { Text, Number, Check, Image };

struct TFileListColumnInfo {
    int Column;                  // TFileListColumn
    const char* Name;            // "colSize": also the stem of its settings keys
    TColumnKind Kind;
    bool IsReal;                 // number column holding a real (duration, FPS, bits/pixel)
    const char* LangKey;         // field of the Main strings with the header text; nullptr: none
    const char* EnglishCaption;  // header text in English (empty: none)
    const char* ActionName;      // "actColSizeVisible"; nullptr: no column action
    const char* ActionCaption;   // English caption of the column action
    bool Visible;                // shown by default
    bool Hideable;               // false for colFileType and colStatusInt (never shown)
    int DefaultWidth;            // pixels
    bool LeftAligned;            // otherwise centred
    bool Bold;                   // drawn in bold (colFileName; chapter rows excepted)
};

// The description of one column; col must be 0 <= col < ColumnCount.
const TFileListColumnInfo& ColumnInfo(int col);

// The column whose Name is name (compared without regard to case); -1 when none.
int ColumnFromName(const QString& name);

// The column menu in its order; -1 marks a separator.
const QList<int>& ColumnMenuOrder();

// The 36 columns whose width, position and visibility the settings file keeps,
// in the order of its keys.
const QList<int>& SettingsColumnOrder();

// Header text of a column from the string table: one blank before the file
// name and directory texts, " [kbit/s]" after the bitrate texts, " [Hz]"
// after the sampling text. Empty for columns without a text.
QString ColumnHeaderText(int col, const TAppStrings& lang);

// Caption of the command that shows or hides the column: the plain text.
QString ColumnActionText(int col, const TAppStrings& lang);

}  // namespace FileList
