/*
 * Describes the columns of the file list through one fixed table indexed by column number.
 * ColumnInfo is therefore a plain array lookup, and the table rows must stay in exactly the order
 * of TFileListColumn; a column inserted in the enum needs its row at the same place. Header and
 * action texts come from the translated Main strings, reached through LangField's member pointers,
 * while the table's English captions only decide whether a header is shown at all. The two order
 * lists set the grouping of the column menu and the key order of the settings file, each
 * independent of the enum order.
 */
#include "filelist/FileListColumns.h"

#include "lang/AppStrings.h"

#include <array>

namespace FileList {

namespace {

using K = TColumnKind;

// clang-format off
const std::array<TFileListColumnInfo, ColumnCount> kColumns{{
    // column                 name                      kind      real   lang key                  header                action                              action caption       vis    hide   width left   bold
    {colNo,                 "colNo",                 K::Number, false, "colNo",                 "No",                 "actColNoVisible",                  "No",                 true,  true,  44,  false, false},
    {colActive,             "colActive",             K::Check,  false, nullptr,                 "",                   nullptr,                            "",                   true,  false, 26,  false, false},
    {colIcon,               "colIcon",               K::Image,  false, "colIcon",               "",                   "actColIconVisible",                "Icon",               true,  true,  26,  false, false},
    {colFullFileName,       "colFullFileName",       K::Text,   false, "colFullFileName",       "Full file name",     "actColFullFileNameVisible",        "Full file name",     false, true,  320, true,  false},
    {colFileName,           "colFileName",           K::Text,   false, "colFile",               "File name",            "actColFileNameVisible",            "File name",          true,  true,  240, true,  true},
    {colDirectory,          "colDirectory",          K::Text,   false, "colDirectory",          "Directory",          "actColDirectoryVisible",           "Directory",          true,  true,  220, true,  false},
    {colSize,               "colSize",               K::Number, false, "colSize",               "Size",               "actColSizeVisible",                "Size",               true,  true,  84,  false, false},
    {colDuration,           "colDuration",           K::Number, true,  "colDuration",           "Duration",           "actColDurationVisible",            "Duration",           true,  true,  72,  false, false},
    {colVideo,              "colVideo",              K::Text,   false, "colVideo",              "Video",              "actColVideoVisible",               "Video",              true,  true,  220, true,  false},
    {colVideoCodec,         "colVideoCodec",         K::Text,   false, "colVideoCodec",         "Video codec",        "actColVideoCodecVisible",          "Video codec",        false, true,  90,  false, false},
    {colVideoCodecID,       "colVideoCodecID",       K::Text,   false, "colVideoCodecID",       "Video codec ID",     "actColVideoCodecIDVisible",        "Video codec ID",     false, true,  90,  false, false},
    {colVideoProfile,       "colVideoProfile",       K::Text,   false, "colVideoProfile",       "Video profile",      "actColVideoProfileVisible",        "Video profile",      false, true,  90,  false, false},
    {colVideoBitrate,       "colVideoBitrate",       K::Number, false, "colVideoBitrate",       "Video bitrate",      "actColVideoBitrateVisible",        "Video bitrate",      false, true,  110, false, false},
    {colVideoWidth,         "colVideoWidth",         K::Number, false, "colVideoWidth",         "Width",              "actColVideoWidthVisible",          "Width",              false, true,  60,  false, false},
    {colVideoHeight,        "colVideoHeight",        K::Number, false, "colVideoHeight",        "Height",             "actColVideoHeightVisible",         "Height",             false, true,  60,  false, false},
    {colVideoResolution,    "colVideoResolution",    K::Text,   false, "colVideoResolution",    "Resolution",         "actColVideoResolutionVisible",     "Resolution",         false, true,  100, false, false},
    {colVideoDisplayAspect, "colVideoDisplayAspect", K::Text,   false, "colVideoDisplayAspect", "Display aspect",     "actColVideoDisplayAspectVisible",  "Display aspect",     false, true,  90,  false, false},
    {colVideoFPS,           "colVideoFPS",           K::Number, true,  "colVideoFPS",           "Frames/sec.",        "actColVideoFPSVisible",            "Frames/sec.",        false, true,  80,  false, false},
    {colVideoBpp,           "colVideoBpp",           K::Number, true,  "colVideoBpp",           "Bits/pixel",         "actColVideoBppVisible",            "Bits/pixel",         false, true,  80,  false, false},
    {colVideoScanType,      "colVideoScanType",      K::Text,   false, "colVideoScanType",      "Scan type",          "actColVideoScanTypeVisible",       "Scan type",          false, true,  90,  false, false},
    {colVideoStreamSize,    "colVideoStreamSize",    K::Number, false, "colVideoStreamSize",    "Video stream size",  "actColVideoStreamSizeVisible",     "Video stream size",  false, true,  100, false, false},
    {colAudio,              "colAudio",              K::Text,   false, "colAudio",              "Audio",              "actColAudioVisible",               "Audio",              true,  true,  220, true,  false},
    {colAudioCodec,         "colAudioCodec",         K::Text,   false, "colAudioCodec",         "Audio codec",        "actColAudioCodecVisible",          "Audio codec",        false, true,  90,  false, false},
    {colAudioCodecID,       "colAudioCodecID",       K::Text,   false, "colAudioCodecID",       "Audio codec ID",     "actColAudioCodecIDVisible",        "Audio codec ID",     false, true,  90,  false, false},
    {colAudioProfile,       "colAudioProfile",       K::Text,   false, "colAudioProfile",       "Audio profile",      "actColAudioProfileVisible",        "Audio profile",      false, true,  90,  false, false},
    {colAudioBitrate,       "colAudioBitrate",       K::Number, false, "colAudioBitrate",       "Audio bitrate",      "actColAudioBitrateVisible",        "Audio bitrate",      false, true,  110, false, false},
    {colAudioChannels,      "colAudioChannels",      K::Number, false, "colAudioChannels",      "Channels",           "actColAudioChannelsVisible",       "Channels",           false, true,  70,  false, false},
    {colAudioSampling,      "colAudioSampling",      K::Number, false, "colAudioSampling",      "Sampling",           "actColAudioSamplingVisible",       "Sampling",           false, true,  90,  false, false},
    {colAudioStreamSize,    "colAudioStreamSize",    K::Number, false, "colAudioStreamSize",    "Audio stream size",  "actColAudioStreamSizeVisible",     "Audio stream size",  false, true,  100, false, false},
    {colMenu,               "colMenu",               K::Number, false, "colMenu",               "Menu",               "actColMenuVisible",                "Menu",               false, true,  50,  false, false},
    {colChapterCount,       "colChapterCount",       K::Number, false, "colChapterCount",       "Chapters",           "actColChapterCountVisible",        "Chapters",           false, true,  70,  false, false},
    {colChapterNo,          "colChapterNo",          K::Number, false, "colChapterNo",          "Chapter No",         "actColChapterNoVisible",           "Chapter No",         false, true,  80,  false, false},
    {colChapterTitle,       "colChapterTitle",       K::Text,   false, "colChapterTitle",       "Chapter title",      "actColChapterTitleVisible",        "Chapter title",      false, true,  160, true,  false},
    {colChapterStart,       "colChapterStart",       K::Number, false, "colChapterStart",       "Chapter start",      "actColChapterStartVisible",        "Chapter start",      false, true,  80,  false, false},
    {colChapterEnd,         "colChapterEnd",         K::Number, false, "colChapterEnd",         "Chapter end",        "actColChapterEndVisible",          "Chapter end",        false, true,  80,  false, false},
    {colStatus,             "colStatus",             K::Text,   false, "colStatus",             "Status",             "actColStatusVisible",              "Status",             true,  true,  110, false, false},
    {colFileType,           "colFileType",           K::Number, false, nullptr,                 "",                   nullptr,                            "",                   false, false, 0,   false, false},
    {colStatusInt,          "colStatusInt",          K::Number, false, nullptr,                 "",                   nullptr,                            "",                   false, false, 0,   false, false},
    {colPlan,               "colPlan",               K::Text,   false, "colPlan",               "Plan",               "actColPlanVisible",                "Plan",               false, true,  360, true,  false},
}};
// clang-format on

// The Main strings field that holds a column's text.
QString TMainModuleStrings::*LangField(int col)
{
    // Maps a column to the member of TMainModuleStrings that holds its translated text, so a
    // caller reads it with lang.Main.*field without a switch of its own. colActive, colFileType
    // and colStatusInt fall to the default and get nullptr, which ColumnActionText turns into an
    // empty text.
    switch (col) {
    case colNo: return &TMainModuleStrings::colNo;
    // colIcon has a text here although its English caption is empty: it gets an action caption and
    // a header tooltip, but no header text.
    case colIcon: return &TMainModuleStrings::colIcon;
    case colFullFileName: return &TMainModuleStrings::colFullFileName;
    // The file-name column's text lives in the member colFile, not colFileName, matching the
    // table's language key for that column.
    case colFileName: return &TMainModuleStrings::colFile;
    case colDirectory: return &TMainModuleStrings::colDirectory;
    case colSize: return &TMainModuleStrings::colSize;
    case colDuration: return &TMainModuleStrings::colDuration;
    case colVideo: return &TMainModuleStrings::colVideo;
    case colVideoCodec: return &TMainModuleStrings::colVideoCodec;
    case colVideoCodecID: return &TMainModuleStrings::colVideoCodecID;
    case colVideoProfile: return &TMainModuleStrings::colVideoProfile;
    case colVideoBitrate: return &TMainModuleStrings::colVideoBitrate;
    case colVideoWidth: return &TMainModuleStrings::colVideoWidth;
    case colVideoHeight: return &TMainModuleStrings::colVideoHeight;
    case colVideoResolution: return &TMainModuleStrings::colVideoResolution;
    case colVideoDisplayAspect: return &TMainModuleStrings::colVideoDisplayAspect;
    case colVideoFPS: return &TMainModuleStrings::colVideoFPS;
    case colVideoBpp: return &TMainModuleStrings::colVideoBpp;
    case colVideoScanType: return &TMainModuleStrings::colVideoScanType;
    case colVideoStreamSize: return &TMainModuleStrings::colVideoStreamSize;
    case colAudio: return &TMainModuleStrings::colAudio;
    case colAudioCodec: return &TMainModuleStrings::colAudioCodec;
    case colAudioCodecID: return &TMainModuleStrings::colAudioCodecID;
    case colAudioProfile: return &TMainModuleStrings::colAudioProfile;
    case colAudioBitrate: return &TMainModuleStrings::colAudioBitrate;
    case colAudioChannels: return &TMainModuleStrings::colAudioChannels;
    case colAudioSampling: return &TMainModuleStrings::colAudioSampling;
    case colAudioStreamSize: return &TMainModuleStrings::colAudioStreamSize;
    case colMenu: return &TMainModuleStrings::colMenu;
    case colChapterCount: return &TMainModuleStrings::colChapterCount;
    case colChapterNo: return &TMainModuleStrings::colChapterNo;
    case colChapterTitle: return &TMainModuleStrings::colChapterTitle;
    case colChapterStart: return &TMainModuleStrings::colChapterStart;
    case colChapterEnd: return &TMainModuleStrings::colChapterEnd;
    case colStatus: return &TMainModuleStrings::colStatus;
    case colPlan: return &TMainModuleStrings::colPlan;
    // A column without a translated text, or a number outside the enum, yields nullptr rather than
    // a member pointer.
    default: return nullptr;
    }
}

}  // namespace

const TFileListColumnInfo& ColumnInfo(int col)
{
    // The assertion only fires in debug builds; in release an out-of-range col indexes past the
    // table.
    Q_ASSERT(col >= 0 && col < ColumnCount);
    // Works because row i of kColumns describes column i; the Column field of each row equals its
    // position.
    return kColumns[static_cast<size_t>(col)];
}

int ColumnFromName(const QString& name)
{
    // A linear scan over the 39 table rows, comparing without regard to case, so "COLSIZE" and
    // "colsize" both give colSize. The names are all distinct, so at most one row can match.
    for (const TFileListColumnInfo& c : kColumns)
        if (name.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0)
            return c.Column;
    // An unknown name, such as one from an older or edited settings file, gives -1, and the caller
    // must check for it before calling ColumnInfo.
    return -1;
}

const QList<int>& ColumnMenuOrder()
{
    // Each column that has an action name in the table appears exactly once; colActive,
    // colFileType and colStatusInt have none and are left out. In the video group colVideoScanType
    // comes before colVideoBpp, the reverse of the enum order.
    static const QList<int> order{
        colNo, colIcon, colFullFileName, colFileName, colDirectory, colSize, colDuration, -1,
        colVideo, colVideoCodec, colVideoCodecID, colVideoProfile, colVideoBitrate, colVideoWidth,
        colVideoHeight, colVideoResolution, colVideoDisplayAspect, colVideoFPS, colVideoScanType,
        colVideoBpp, colVideoStreamSize, -1,
        colAudio, colAudioCodec, colAudioCodecID, colAudioProfile, colAudioBitrate, colAudioChannels,
        colAudioSampling, colAudioStreamSize, -1,
        colMenu, colChapterCount, colChapterNo, colChapterTitle, colChapterStart, colChapterEnd, -1,
        colPlan, colStatus};
    // A function-local static, built on first use and then shared by every caller through the
    // returned reference.
    return order;
}

const QList<int>& SettingsColumnOrder()
{
    // Lists every column except colFileType, colStatusInt and colPlan. The chapter and status
    // columns come before the video block here, unlike in the enum, because this order follows the
    // settings keys rather than the screen.
    static const QList<int> order{
        colNo, colActive, colIcon, colFullFileName, colFileName, colDirectory, colSize, colDuration,
        colStatus, colMenu, colChapterCount, colChapterTitle, colChapterStart, colChapterEnd,
        colChapterNo, colVideo, colVideoCodec, colVideoCodecID, colVideoProfile, colVideoBitrate,
        colVideoWidth, colVideoHeight, colVideoResolution, colVideoDisplayAspect, colVideoFPS,
        colVideoScanType, colVideoBpp, colVideoStreamSize, colAudio, colAudioCodec, colAudioCodecID,
        colAudioProfile, colAudioBitrate, colAudioChannels, colAudioSampling, colAudioStreamSize};
    return order;
}

QString ColumnActionText(int col, const TAppStrings& lang)
{
    // Returns the translated text unchanged; only ColumnHeaderText decorates it.
    const auto field = LangField(col);
    return field ? lang.Main.*field : QString();
}

QString ColumnHeaderText(int col, const TAppStrings& lang)
{
    // A column whose English caption is empty (colActive, colIcon, colFileType, colStatusInt) gets
    // no header text even when a translation exists; the range check comes first so that
    // ColumnInfo is never reached with a bad number.
    if (col < 0 || col >= ColumnCount || QLatin1String(ColumnInfo(col).EnglishCaption).isEmpty())
        return {};
    const QString text = ColumnActionText(col, lang);
    switch (col) {
    case colFileName:
    case colDirectory:
        // The leading blank keeps the left-aligned headers of these two columns off the column
        // border.
        return QLatin1Char(' ') + text;
    case colVideoBitrate:
    case colAudioBitrate:
        // For example, a translated "Video bitrate" becomes "Video bitrate [kbit/s]".
        return text + QStringLiteral(" [kbit/s]");
    case colAudioSampling:
        return text + QStringLiteral(" [Hz]");
    default:
        return text;
    }
}

}  // namespace FileList
