/*
 * Reads and writes the [MAIN] and [PROGRESS] sections of the settings file through TIniFile,
 * moving values between the file and the TMainWindowSettings, TProgressSettings and TAppParams
 * records. When a key is missing, reading keeps the field's current value. Out-of-range values are
 * clamped or rejected, and text problems are collected and printed on standard error. Saving first
 * loads the existing file, so keys it does not write survive, then overwrites its own keys and
 * saves; a read-only file is left untouched. Column keys are built from SettingsColumnNames by
 * index, so that list's order must match the Columns array.
 */
#include "app/SettingsFile.h"

#include "config/ToolSearch.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/PrintableText.h"
#include "support/SafeFileWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

// Section names used for every key read and written here.
const QString kMain = QStringLiteral("MAIN");
const QString kProgress = QStringLiteral("PROGRESS");

// colActive keeps no visibility key: the check column is always shown.
constexpr int kActiveColumnIndex = 1;
// Indices of colFullFileName and colFileName in SettingsColumnNames; loading keeps at least one of
// them visible.
constexpr int kFullFileNameColumnIndex = 3;
constexpr int kFileNameColumnIndex = 4;

// Ranges that RowHeight and ListFontSize are clamped to when read.
constexpr int kMinRowHeight = 12;
constexpr int kMaxRowHeight = 50;
constexpr int kMinListFontSize = 6;
constexpr int kMaxListFontSize = 20;

// A temporary file of an interrupted save is this old at least before it is
// taken for one: a save in progress in another instance takes milliseconds.
constexpr qint64 kStaleTempSeconds = 10 * 60;

// Writes the line as UTF-8 straight to stderr and flushes, so each problem appears at once.
void PrintError(const QString& line)
{
    const QByteArray text = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fflush(stderr);
}

bool IsExistingFolder(const QString& path)
{
    // An empty path is rejected before DirExists is asked.
    return !path.isEmpty() && DirExists(path);
}

// A configured tool path: taken as a full path when that file exists,
// otherwise the tool is searched again.
void ReadToolPath(const TIniFile& ini, const QString& key, TAppParams& params, QString& field,
                  QString (*find)(TAppParams&))
{
    // The field's current value is the default, so a missing key keeps the path already found; a
    // relative value is made absolute against the current folder.
    const QString value = ini.ReadString(kMain, key, field).trimmed();
    const QString expanded = value.isEmpty() ? QString() : QFileInfo(value).absoluteFilePath();
    if (!expanded.isEmpty() && QFileInfo(expanded).isFile()) {
        field = expanded;
        return;
    }
    // A value that names no file still replaces the field (empty when the key is blank) before
    // find runs its search over params.
    field = expanded;
    find(params);
}

QString ColumnKey(int index, const char* suffix)
{
    // Example: ColumnKey(6, "_Width") gives "colSize_Width"; index must be below
    // kSettingsColumnCount.
    return SettingsColumnNames().at(index) + QLatin1String(suffix);
}

}  // namespace

const QStringList& SettingsColumnNames()
{
    // Built once on first call; its order is the settings index, so inserting a name shifts the
    // keys of every later column.
    static const QStringList names{
        QStringLiteral("colNo"), QStringLiteral("colActive"), QStringLiteral("colIcon"),
        QStringLiteral("colFullFileName"), QStringLiteral("colFileName"), QStringLiteral("colDirectory"),
        QStringLiteral("colSize"), QStringLiteral("colDuration"), QStringLiteral("colStatus"),
        QStringLiteral("colMenu"), QStringLiteral("colChapterCount"), QStringLiteral("colChapterTitle"),
        QStringLiteral("colChapterStart"), QStringLiteral("colChapterEnd"), QStringLiteral("colChapterNo"),
        QStringLiteral("colVideo"), QStringLiteral("colVideoCodec"), QStringLiteral("colVideoCodecID"),
        QStringLiteral("colVideoProfile"), QStringLiteral("colVideoBitrate"), QStringLiteral("colVideoWidth"),
        QStringLiteral("colVideoHeight"), QStringLiteral("colVideoResolution"),
        QStringLiteral("colVideoDisplayAspect"), QStringLiteral("colVideoFPS"),
        QStringLiteral("colVideoScanType"), QStringLiteral("colVideoBpp"), QStringLiteral("colVideoStreamSize"),
        QStringLiteral("colAudio"), QStringLiteral("colAudioCodec"), QStringLiteral("colAudioCodecID"),
        QStringLiteral("colAudioProfile"), QStringLiteral("colAudioBitrate"), QStringLiteral("colAudioChannels"),
        QStringLiteral("colAudioSampling"), QStringLiteral("colAudioStreamSize"), QStringLiteral("colPlan")};
    return names;
}

int SettingsColumnIndex(const QString& name)
{
    // indexOf gives -1 for a name not in the list; the cast narrows the index to int.
    return static_cast<int>(SettingsColumnNames().indexOf(name));
}

int OutDirModeFromText(const QString& text)
{
    // Case and surrounding spaces are ignored; any other text, including empty, gives odmTheSame.
    const QString u = text.trimmed().toUpper();
    if (u == QStringLiteral("DESKTOP"))
        return odmDesktop;
    if (u == QStringLiteral("MYVIDEOS"))
        return odmMyVideos;
    if (u == QStringLiteral("MYDOCUMENTS"))
        return odmMyDocuments;
    if (u == QStringLiteral("CUSTOM"))
        return odmCustom;
    return odmTheSame;
}

QString OutDirModeToText(int mode)
{
    switch (mode) {
    case odmDesktop: return QStringLiteral("DESKTOP");
    case odmMyVideos: return QStringLiteral("MYVIDEOS");
    case odmMyDocuments: return QStringLiteral("MYDOCUMENTS");
    case odmCustom: return QStringLiteral("CUSTOM");
    // Any mode outside the four named ones is written as THESAME, which reads back as odmTheSame.
    default: return QStringLiteral("THESAME");
    }
}

TFileAnalysis FileAnalysisFromText(const QString& text)
{
    // Not trimmed, unlike OutDirModeFromText: " Quick " gives faFull, as do empty and unknown
    // text.
    const QString u = text.toUpper();
    if (u == QStringLiteral("NONE"))
        return faNone;
    if (u == QStringLiteral("QUICK"))
        return faQuick;
    return faFull;
}

QString FileAnalysisToText(TFileAnalysis analysis)
{
    switch (analysis) {
    case faNone: return QStringLiteral("None");
    case faQuick: return QStringLiteral("Quick");
    default: return QStringLiteral("Full");
    }
}

void ReadMainSettings(const TIniFile& ini, TMainWindowSettings& m, TAppParams& params, const QSize& screen,
                      QStringList* problems)
{
    const auto readBool = [&ini](const QString& key, bool def) { return ini.ReadBool(kMain, key, def); };
    const auto readInt = [&ini](const QString& key, int def) { return ini.ReadInteger(kMain, key, def); };

    m.EscExit = readBool(QStringLiteral("EscExit"), false);
    // Each tool path falls back to its Find function when the configured file does not exist.
    ReadToolPath(ini, QStringLiteral("ffmpeg"), params, params.ffmpeg, FindFFmpeg);
    ReadToolPath(ini, QStringLiteral("ffplay"), params, params.ffplay, FindFFplay);
    ReadToolPath(ini, QStringLiteral("ffprobe"), params, params.ffprobe, FindFFprobe);
    ReadToolPath(ini, QStringLiteral("MediaInfoDll"), params, params.MediaInfoDll, FindMediaInfo);

    const QString toolsDir = ini.ReadString(kMain, QStringLiteral("ToolsDir")).trimmed();
    if (!toolsDir.isEmpty()) {
        // A relative ToolsDir is made absolute and loses a trailing dot or separator; it is taken
        // only if the folder exists, otherwise the previous value stays.
        const QString expanded = DropTrailingDotAndSeparator(QFileInfo(toolsDir).absoluteFilePath());
        if (IsExistingFolder(expanded))
            params.ToolsDir = expanded;
    }
    params.AcceptAllMediaFiles = readBool(QStringLiteral("AcceptAllMediaFiles"), params.AcceptAllMediaFiles);
    // A negative timeout is read as 0.
    params.NoProgressTimeoutSec = qMax(0, readInt(QStringLiteral("NoProgressTimeout"), params.NoProgressTimeoutSec));
    const QString jobs = ini.ReadString(kMain, QStringLiteral("Jobs"));
    // A blank Jobs keeps the current value; text that JobsFromText rejects resets Jobs to 0, which
    // WriteSettings writes back as Auto.
    if (!jobs.trimmed().isEmpty() && !JobsFromText(jobs, params.Jobs)) {
        params.Jobs = 0;
        if (problems)
            *problems << QStringLiteral("Jobs=%1 is not Auto or a number from 1 to %2; Auto is used")
                             .arg(jobs.trimmed())
                             .arg(MaxJobs);
    }
    m.FastStart = readBool(QStringLiteral("FastStart"), m.FastStart);
    // Unlike ToolsDir, StylesDir is not made absolute; it must exist as given.
    const QString stylesDir = DropTrailingDotAndSeparator(ini.ReadString(kMain, QStringLiteral("StylesDir")).trimmed());
    if (IsExistingFolder(stylesDir))
        params.StylesDir = stylesDir;

    m.fpOutputExpanded = readBool(QStringLiteral("fpOutputExpanded"), m.fpOutputExpanded);
    m.fpProfileExpanded = readBool(QStringLiteral("fpProfileExpanded"), m.fpProfileExpanded);
    m.fpVideoExpanded = readBool(QStringLiteral("fpVideoExpanded"), m.fpVideoExpanded);
    m.fpAudioExpanded = readBool(QStringLiteral("fpAudioExpanded"), m.fpAudioExpanded);
    m.fpAdditionalExpanded = readBool(QStringLiteral("fpAdditionalExpanded"), m.fpAdditionalExpanded);

    params.LanguageIni = ini.ReadString(kMain, QStringLiteral("LanguageIni"), params.LanguageIni);

    m.Left = readInt(QStringLiteral("Left"), m.Left);
    // Left may go down to minus the screen width; beyond either bound it resets to 0, and a screen
    // width of 0 skips the check. Example: on a 1920-wide screen, Left=-1900 is kept and Left=2000
    // becomes 0.
    if (screen.width() > 0 && (m.Left > screen.width() || m.Left < -screen.width()))
        m.Left = 0;
    m.Top = readInt(QStringLiteral("Top"), m.Top);
    // A negative Top is always reset, even when the screen height is unknown (0).
    if (m.Top < 0 || (screen.height() > 0 && m.Top > screen.height()))
        m.Top = 0;
    m.Width = readInt(QStringLiteral("Width"), m.Width);
    m.Height = readInt(QStringLiteral("Height"), m.Height);
    m.Maximized = readBool(QStringLiteral("Maximized"), m.Maximized);
    // RightPanelCollapsed, like EscExit and GridLines, defaults to a fixed value rather than the
    // record's current state.
    m.RightPanelCollapsed = readBool(QStringLiteral("RightPanelCollapsed"), false);
    // The selected items of both boxes are taken without a range check.
    m.cbOutputExists = readInt(QStringLiteral("cbOutputExists"), m.cbOutputExists);
    m.cbAfterConversion = readInt(QStringLiteral("cbAfterConversion"), m.cbAfterConversion);
    // The mode word is converted, then clamped to the box's items 0 .. kOutDirModeCount - 1.
    m.OutDirMode = std::clamp(OutDirModeFromText(ini.ReadString(kMain, QStringLiteral("OutDirMode"))), 0,
                              kOutDirModeCount - 1);
    m.OutDir = ini.ReadString(kMain, QStringLiteral("OutDir"), m.OutDir);
    m.KeepFileDates = readBool(QStringLiteral("KeepFileDates"), m.KeepFileDates);
    m.SaveHtml = readBool(QStringLiteral("SaveHtml"), m.SaveHtml);
    // Only ".M4V", in any letter case, selects index 1; anything else falls back to ".mp4", and
    // the text is rewritten in lower case.
    const QString ext = ini.ReadString(kMain, QStringLiteral("OutputExt"), m.OutputExt).trimmed().toUpper();
    m.OutputExtIndex = ext == QStringLiteral(".M4V") ? 1 : 0;
    m.OutputExt = m.OutputExtIndex == 1 ? QStringLiteral(".m4v") : QStringLiteral(".mp4");
    // The default text FULL makes a missing key give faFull.
    params.FileAnalysis = FileAnalysisFromText(ini.ReadString(kMain, QStringLiteral("FileAnalysis"),
                                                              QStringLiteral("FULL")));
    params.SplitChapters = readBool(QStringLiteral("SplitChapters"), params.SplitChapters);
    params.RunEndNotification = readBool(QStringLiteral("RunEndNotification"), params.RunEndNotification);
    params.RestoreLastList = readBool(QStringLiteral("RestoreLastList"), params.RestoreLastList);

    for (int i = 0; i < kSettingsColumnCount; ++i)
        m.Columns[i].Width = readInt(ColumnKey(i, "_Width"), m.Columns[i].Width);
    for (int i = 0; i < kSettingsColumnCount; ++i)
        m.Columns[i].Position =
            std::clamp(readInt(ColumnKey(i, "_Position"), m.Columns[i].Position), 0, kGridColumnCount - 2);
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        // colActive's visibility is never read, so no key in the file can hide the check column.
        if (i != kActiveColumnIndex)
            m.Columns[i].Visible = readBool(ColumnKey(i, "_Visible"), m.Columns[i].Visible);
    }
    // If both file name columns are hidden, the short one is shown again, so at least one file
    // name column is visible.
    if (!m.Columns[kFileNameColumnIndex].Visible && !m.Columns[kFullFileNameColumnIndex].Visible)
        m.Columns[kFileNameColumnIndex].Visible = true;

    m.RowHeight = std::clamp(readInt(QStringLiteral("RowHeight"), m.RowHeight), kMinRowHeight, kMaxRowHeight);
    m.ListFontName = ini.ReadString(kMain, QStringLiteral("ListFontName"), m.ListFontName);
    m.ListFontSize =
        std::clamp(readInt(QStringLiteral("ListFontSize"), m.ListFontSize), kMinListFontSize, kMaxListFontSize);
    // The header height follows the font size: 22 up to size 13, 34 above; for example, size 14
    // gives 34.
    m.HeaderHeight = m.ListFontSize <= 13 ? 22 : 34;
    m.GridLines = readBool(QStringLiteral("GridLines"), true);
    m.RowIndicator = readBool(QStringLiteral("RowIndicator"), m.RowIndicator);
    m.GridFooter = readBool(QStringLiteral("GridFooter"), m.GridFooter);
    m.AllowRowMoving = readBool(QStringLiteral("AllowRowMoving"), m.AllowRowMoving);
    m.AllowColumnMoving = readBool(QStringLiteral("AllowColumnMoving"), m.AllowColumnMoving);
    params.OpenFileAfterIconClick = readBool(QStringLiteral("OpenFileAfterIconClick"), params.OpenFileAfterIconClick);
    const QString lastDir = ini.ReadString(kMain, QStringLiteral("LastDir"), m.LastDir);
    // LastDir is taken only if that folder still exists.
    if (IsExistingFolder(lastDir))
        m.LastDir = lastDir;
    params.DragAcceptDirectories = readBool(QStringLiteral("DragAcceptDirectories"), params.DragAcceptDirectories);
    params.StyleName = ini.ReadString(kMain, QStringLiteral("StyleName"), params.StyleName);
    // The web addresses report into the same problems list.
    ReadWebAddresses(ini, m.Web, problems);
}

void ReadWebAddresses(const TIniFile& ini, TWebAddresses& web, QStringList* problems)
{
    // Each address is read with an empty default and trimmed; only a value IsWebAddress accepts
    // replaces the field, and a rejected non-empty value is reported together with the value kept.
    const auto read = [&ini, problems](const char* key, QString& field) {
        const QString value = ini.ReadString(kMain, QLatin1String(key)).trimmed();
        if (IsWebAddress(value))
            field = value;
        else if (!value.isEmpty() && problems)
            *problems << QStringLiteral("%1=%2 is not an http or https address; %3 is used")
                             .arg(QLatin1String(key), PrintableText(value), field);
    };
    read("HomePageUrl", web.HomePageUrl);
    read("UpdateUrl", web.UpdateUrl);
    read("DownloadUrl", web.DownloadUrl);
    read("DonationUrl", web.DonationUrl);
    read("FacebookUrl", web.FacebookUrl);
    read("TwitterUrl", web.TwitterUrl);
    read("FFmpegUrl", web.FFmpegUrl);
    read("MediaInfoUrl", web.MediaInfoUrl);
}

bool LoadSettingsFromIni(const QString& iniName, TMainWindowSettings& main, TAppParams& params,
                         const QSize& screen)
{
    // An empty name fails first; stale temporaries are then removed even when the settings file
    // itself is missing, and a missing or unloadable file returns false with the records
    // unchanged.
    if (iniName.isEmpty())
        return false;
    RemoveStaleSettingsTemps(iniName);
    if (!QFileInfo(iniName).isFile())
        return false;
    TIniFile ini;
    if (!ini.Load(iniName))
        return false;
    QStringList problems;
    ReadMainSettings(ini, main, params, screen, &problems);
    // Problems are printed only after all reading, each prefixed with the file's native path.
    for (const QString& problem : problems)
        PrintError(QStringLiteral("Vexlor: settings file %1: %2")
                       .arg(PrintableText(QDir::toNativeSeparators(iniName)), problem));
    return true;
}

int RemoveStaleSettingsTemps(const QString& iniName)
{
    const QFileInfo fi(iniName);
    const QDir dir = fi.absoluteDir();
    // The cutoff is now minus ten minutes in UTC; temporaries modified earlier are removed.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-kStaleTempSeconds);
    int removed = 0;
    // The pattern is "." plus the file name plus ".tmp-*", so for Vexlor.ini it matches
    // .Vexlor.ini.tmp-123; Hidden is needed because dot-named files count as hidden on Unix.
    const QFileInfoList temps = dir.entryInfoList({QLatin1Char('.') + fi.fileName() + QStringLiteral(".tmp-*")},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& temp : temps) {
        // Only successful removals are counted; a file that cannot be removed is skipped without a
        // message.
        if (temp.lastModified().toUTC() < before && QFile::remove(temp.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool IsReadOnlySettingsFile(const QString& iniName)
{
    const QFileInfo fi(iniName);
    // A missing file is not read-only, so saving may create it.
    if (!fi.isFile())
        return false;
    // The owner's write bit counts as well, so that a file made read-only
    // is respected by a program running as root too.
    return !fi.isWritable() || !(fi.permissions() & QFileDevice::WriteOwner);
}

void ReadProgressSettings(const TIniFile& ini, TProgressSettings& p, TAppParams& params)
{
    // Every [PROGRESS] key defaults to the record's current value; Left and Top are not read.
    p.DontShowEncoderOutput = ini.ReadBool(kProgress, QStringLiteral("DontShowEncoderOutput"), p.DontShowEncoderOutput);
    p.CloseAfterConversion = ini.ReadBool(kProgress, QStringLiteral("CloseAfterConversion"), p.CloseAfterConversion);
    p.Width = ini.ReadInteger(kProgress, QStringLiteral("Width"), p.Width);
    p.Height = ini.ReadInteger(kProgress, QStringLiteral("Height"), p.Height);
    params.ScrollProgressToBottom =
        ini.ReadBool(kProgress, QStringLiteral("AutoScrollMemoToBottom"), params.ScrollProgressToBottom);
}

bool LoadProgressSettings(const QString& iniName, TProgressSettings& progress, TAppParams& params)
{
    // Unlike LoadSettingsFromIni, no stale temporaries are removed here.
    if (iniName.isEmpty() || !QFileInfo(iniName).isFile())
        return false;
    TIniFile ini;
    if (!ini.Load(iniName))
        return false;
    ReadProgressSettings(ini, progress, params);
    return true;
}

void WriteSettings(TIniFile& ini, const TSettingsFile& s, const TAppParams& params)
{
    const TMainWindowSettings& m = s.Main;
    const auto writeBool = [&ini](const QString& key, bool v) { ini.WriteBool(kMain, key, v); };
    const auto writeInt = [&ini](const QString& key, int v) { ini.WriteInteger(kMain, key, v); };
    const auto writeText = [&ini](const QString& key, const QString& v) { ini.WriteString(kMain, key, v); };

    writeText(QStringLiteral("LanguageIni"), params.LanguageIni);
    writeBool(QStringLiteral("Maximized"), m.Maximized);
    // Geometry is written only when not maximized, so the normal-window geometry already in the
    // file survives a maximized session.
    if (!m.Maximized) {
        writeInt(QStringLiteral("Left"), m.Left);
        writeInt(QStringLiteral("Top"), m.Top);
        writeInt(QStringLiteral("Width"), m.Width);
        writeInt(QStringLiteral("Height"), m.Height);
    }
    writeBool(QStringLiteral("RightPanelCollapsed"), m.RightPanelCollapsed);
    writeInt(QStringLiteral("cbOutputExists"), m.cbOutputExists);
    writeInt(QStringLiteral("cbAfterConversion"), m.cbAfterConversion);
    writeText(QStringLiteral("OutDirMode"), OutDirModeToText(m.OutDirMode));
    writeText(QStringLiteral("OutDir"), m.OutDir);
    writeBool(QStringLiteral("KeepFileDates"), m.KeepFileDates);
    writeBool(QStringLiteral("FastStart"), m.FastStart);
    writeInt(QStringLiteral("NoProgressTimeout"), params.NoProgressTimeoutSec);
    // Jobs of 0 or less is written as the word Auto.
    writeText(QStringLiteral("Jobs"), params.Jobs > 0 ? QString::number(params.Jobs) : QStringLiteral("Auto"));
    writeBool(QStringLiteral("SaveHtml"), m.SaveHtml);
    // Written as held in the record; loading normalizes it to .mp4 or .m4v.
    writeText(QStringLiteral("OutputExt"), m.OutputExt);
    writeBool(QStringLiteral("GridLines"), m.GridLines);
    writeBool(QStringLiteral("RowIndicator"), m.RowIndicator);
    writeBool(QStringLiteral("GridFooter"), m.GridFooter);
    writeInt(QStringLiteral("RowHeight"), m.RowHeight);
    writeBool(QStringLiteral("AllowRowMoving"), m.AllowRowMoving);
    writeBool(QStringLiteral("AllowColumnMoving"), m.AllowColumnMoving);
    writeText(QStringLiteral("ListFontName"), m.ListFontName);
    writeInt(QStringLiteral("ListFontSize"), m.ListFontSize);
    writeText(QStringLiteral("FileAnalysis"), FileAnalysisToText(params.FileAnalysis));
    writeBool(QStringLiteral("OpenFileAfterIconClick"), params.OpenFileAfterIconClick);
    writeText(QStringLiteral("LastDir"), m.LastDir);
    writeBool(QStringLiteral("DragAcceptDirectories"), params.DragAcceptDirectories);
    writeText(QStringLiteral("StylesDir"), params.StylesDir);
    // Without a style manager the stored StyleName key is left as it was.
    if (s.bStyleManagerExists)
        writeText(QStringLiteral("StyleName"), params.StyleName);
    writeBool(QStringLiteral("fpOutputExpanded"), m.fpOutputExpanded);
    writeBool(QStringLiteral("fpProfileExpanded"), m.fpProfileExpanded);
    writeBool(QStringLiteral("fpVideoExpanded"), m.fpVideoExpanded);
    writeBool(QStringLiteral("fpAudioExpanded"), m.fpAudioExpanded);
    writeBool(QStringLiteral("fpAdditionalExpanded"), m.fpAdditionalExpanded);
    writeBool(QStringLiteral("SplitChapters"), params.SplitChapters);
    // Set in the options window; written only when on, so a file that never
    // had it keeps its keys as they were.
    if (params.AcceptAllMediaFiles)
        writeBool(QStringLiteral("AcceptAllMediaFiles"), true);
    else
        ini.DeleteKey(kMain, QStringLiteral("AcceptAllMediaFiles"));
    for (int i = 0; i < kSettingsColumnCount; ++i)
        writeInt(ColumnKey(i, "_Width"), m.Columns[i].Width);
    for (int i = 0; i < kSettingsColumnCount; ++i)
        writeInt(ColumnKey(i, "_Position"), m.Columns[i].Position);
    // colActive gets no _Visible key, matching what ReadMainSettings reads.
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        if (i != kActiveColumnIndex)
            writeBool(ColumnKey(i, "_Visible"), m.Columns[i].Visible);
    }
    writeBool(QStringLiteral("RunEndNotification"), params.RunEndNotification);
    // Written only when on (set by hand in the file), as above.
    if (params.RestoreLastList)
        writeBool(QStringLiteral("RestoreLastList"), true);
    else
        ini.DeleteKey(kMain, QStringLiteral("RestoreLastList"));

    // Left and Top of the progress window are written, although ReadProgressSettings does not read
    // them.
    if (s.bProgressWindowExists) {
        const TProgressSettings& p = s.Progress;
        ini.WriteBool(kProgress, QStringLiteral("DontShowEncoderOutput"), p.DontShowEncoderOutput);
        ini.WriteBool(kProgress, QStringLiteral("CloseAfterConversion"), p.CloseAfterConversion);
        ini.WriteInteger(kProgress, QStringLiteral("Left"), p.Left);
        ini.WriteInteger(kProgress, QStringLiteral("Top"), p.Top);
        ini.WriteInteger(kProgress, QStringLiteral("Width"), p.Width);
        ini.WriteInteger(kProgress, QStringLiteral("Height"), p.Height);
        ini.WriteBool(kProgress, QStringLiteral("AutoScrollMemoToBottom"), params.ScrollProgressToBottom);
    }
}

bool SaveSettingsToIni(const QString& iniName, const TSettingsFile& settings, const TAppParams& params,
                       QString* errorText)
{
    if (iniName.isEmpty())
        return false;
    if (IsReadOnlySettingsFile(iniName)) {
        // Static and atomic, so the read-only notice is printed once per process even if several
        // threads save; later saves return true silently.
        static std::atomic<bool> told {false};
        if (!told.exchange(true))
            PrintError(QStringLiteral("Vexlor: the settings file %1 is read-only: settings are not saved")
                           .arg(PrintableText(QDir::toNativeSeparators(iniName))));
        return true;
    }
    TIniFile ini;
    // Existence is taken before Load, so a missing file starts from an empty ini while an existing
    // unreadable one stops the save.
    const bool exists = QFileInfo::exists(iniName);
    // An existing file that cannot be read is left alone rather than replaced
    // by one that lost its other keys.
    if (!ini.Load(iniName) && exists) {
        if (errorText)
            *errorText = SafeWriteErrorText(iniName, QStringLiteral("the existing file cannot be read"));
        return false;
    }
    // The parent folder is created first, so a first save into a new settings folder can succeed.
    QDir().mkpath(QFileInfo(iniName).absolutePath());
    WriteSettings(ini, settings, params);
    // The result and errorText come from TIniFile::Save.
    return ini.Save(iniName, errorText);
}
