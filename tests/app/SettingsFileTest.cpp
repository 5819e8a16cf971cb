/*
 * Tests how settings are saved to and loaded from the INI file: round trips, key order, validation
 * and clamping of loaded values, which tool and folder paths are accepted, and what happens with
 * missing, random, unwritable, read-only or nested files. Each test gets a fresh temporary folder
 * with the settings file at "<tmp>/Vexlor.ini". Its application parameters are initialised under
 * "<tmp>/app", which is where the folder fallbacks point. Loads go through LoadSettingsFromIni
 * with a fixed screen size, and the progress window settings go through LoadProgressSettings.
 */
#include "config/AppParams.h"
#include "app/SettingsFile.h"
#include "support/IniFile.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// Screen size given to every load. Per the clamping cases, Left is kept within ±1920 and Top
// within 0..1080, and a value outside is replaced by 0. Width and Height are not limited by it.
const QSize kScreen(1920, 1080);

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // The "<tmp>/app" base is why StylesDir and ToolsDir fall back to paths ending in
        // "/app/styles" and "/app/tools" when the file names a folder that does not exist.
        InitAppParams(m_params, m_tmp.path() + "/app");
        m_ini = m_tmp.path() + "/Vexlor.ini";
    }

    // Opening with WriteOnly truncates, so each call replaces the whole file. A failed ASSERT here
    // only returns from this helper, not from the test.
    void WriteIni(const QByteArray& bytes)
    {
        QFile f(m_ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Declared before the members whose set-up reads its path. QTemporaryDir removes the folder
    // when the fixture is destroyed.
    QTemporaryDir m_tmp;
    TAppParams m_params;
    QString m_ini;
};

// Settings whose values a round trip must reproduce. Column positions run in reverse (column 0
// gets kSettingsColumnCount-1), and every third column starting at 0 is hidden.
TSettingsFile SampleSettings()
{
    TSettingsFile s;
    TMainWindowSettings& m = s.Main;
    m.fpOutputExpanded = false;
    m.fpAudioExpanded = false;
    m.Left = -100;
    m.Top = 40;
    m.Width = 1200;
    m.Height = 800;
    m.RightPanelCollapsed = true;
    m.cbOutputExists = 2;
    m.cbAfterConversion = 1;
    m.OutDirMode = odmMyDocuments;
    m.OutDir = "/media/out dir";
    m.KeepFileDates = true;
    m.FastStart = false;
    m.SaveHtml = true;
    m.OutputExt = ".m4v";
    m.GridLines = false;
    m.RowIndicator = true;
    m.GridFooter = true;
    m.AllowRowMoving = true;
    m.AllowColumnMoving = true;
    m.RowHeight = 30;
    m.ListFontName = "DejaVu Sans";
    m.ListFontSize = 14;
    // An existing folder is used because the loader keeps the current LastDir when the file names
    // a folder that does not exist.
    m.LastDir = QDir::tempPath();
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        m.Columns[i].Width = 40 + i;
        m.Columns[i].Position = kSettingsColumnCount - 1 - i;
        m.Columns[i].Visible = i % 3 != 0;
    }
    // colFileName is forced visible so the round trip compares equal; when both file-name columns
    // are hidden, the loader shows colFileName again.
    m.Columns[SettingsColumnIndex("colFileName")].Visible = true;
    // Fields in order: DontShowEncoderOutput, CloseAfterConversion, Left, Top, Width, Height. Left
    // and Top are written but not loaded back.
    s.Progress = {true, true, 11, 12, 640, 480};
    return s;
}

TEST_F(SettingsFileTest, RoundTripKeepsValuesAndUnknownKeys)
{
    // The pre-existing file has a leading comment, a key the save does not write, an extra section
    // and an ffmpeg path to no file. The save must keep all of these. EscExit=1 is not among the
    // written keys, so it survives and loads as true.
    WriteIni("; hand-written\n[MAIN]\nffmpeg=/nowhere/ffmpeg\nEscExit=1\nMyOwnKey=keep me\n"
             "[Extra]\nx=1\n");
    const TSettingsFile saved = SampleSettings();
    m_params.LanguageIni = "Polish.ini";
    m_params.FileAnalysis = faQuick;
    m_params.SplitChapters = false;
    m_params.OpenFileAfterIconClick = false;
    m_params.DragAcceptDirectories = false;
    m_params.StyleName = "Carbon";
    m_params.ScrollProgressToBottom = false;
    m_params.RunEndNotification = false;
    m_params.NoProgressTimeoutSec = 30;
    // StylesDir is only taken on load if the folder exists, so it is created before the save.
    const QString stylesDir = m_tmp.path() + "/styles";
    QDir().mkpath(stylesDir);
    m_params.StylesDir = stylesDir;
    ASSERT_TRUE(SaveSettingsToIni(m_ini, saved, m_params));

    const TIniFile file(m_ini);
    EXPECT_EQ(file.ReadString("MAIN", "MyOwnKey"), "keep me");
    EXPECT_EQ(file.ReadString("MAIN", "ffmpeg"), "/nowhere/ffmpeg");
    EXPECT_EQ(file.ReadString("Extra", "x"), "1");
    // The hand-written comment is still the first text of the file.
    EXPECT_TRUE(file.ToText().startsWith("; hand-written"));
    // Enumerations are written as names, not numbers; booleans are written as 0 or 1.
    EXPECT_EQ(file.ReadString("MAIN", "OutDirMode"), "MYDOCUMENTS");
    EXPECT_EQ(file.ReadString("MAIN", "FileAnalysis"), "Quick");
    EXPECT_EQ(file.ReadString("MAIN", "OutputExt"), ".m4v");
    // Visibility of colActive is never written.
    EXPECT_FALSE(file.ValueExists("MAIN", "colActive_Visible"));
    EXPECT_EQ(file.ReadString("PROGRESS", "Left"), "11");
    EXPECT_EQ(file.ReadString("MAIN", "RunEndNotification"), "0");

    // Fresh parameters, so every checked value must come from the file and not from m_params.
    TAppParams p;
    InitAppParams(p, m_tmp.path() + "/app");
    TMainWindowSettings m;
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, p, kScreen));
    TProgressSettings progress;
    ASSERT_TRUE(LoadProgressSettings(m_ini, progress, p));

    const TMainWindowSettings& e = saved.Main;
    EXPECT_TRUE(m.EscExit);
    EXPECT_EQ(m.fpOutputExpanded, e.fpOutputExpanded);
    // fpProfileExpanded is not set by SampleSettings; its default must survive the round trip too.
    EXPECT_EQ(m.fpProfileExpanded, e.fpProfileExpanded);
    EXPECT_EQ(m.fpAudioExpanded, e.fpAudioExpanded);
    EXPECT_EQ(m.Left, e.Left);
    EXPECT_EQ(m.Top, e.Top);
    EXPECT_EQ(m.Width, e.Width);
    EXPECT_EQ(m.Height, e.Height);
    EXPECT_FALSE(m.Maximized);
    EXPECT_TRUE(m.RightPanelCollapsed);
    EXPECT_EQ(m.cbOutputExists, 2);
    EXPECT_EQ(m.cbAfterConversion, 1);
    EXPECT_EQ(m.OutDirMode, odmMyDocuments);
    EXPECT_EQ(m.OutDir, e.OutDir);
    EXPECT_TRUE(m.KeepFileDates);
    EXPECT_FALSE(m.FastStart);
    EXPECT_EQ(p.NoProgressTimeoutSec, 30);
    EXPECT_TRUE(m.SaveHtml);
    // ".m4v" is entry 1 of the extension list; entry 0 is ".mp4", which an unknown extension falls
    // back to.
    EXPECT_EQ(m.OutputExtIndex, 1);
    EXPECT_FALSE(m.GridLines);
    EXPECT_TRUE(m.RowIndicator);
    EXPECT_TRUE(m.GridFooter);
    EXPECT_TRUE(m.AllowRowMoving);
    EXPECT_TRUE(m.AllowColumnMoving);
    EXPECT_EQ(m.RowHeight, 30);
    EXPECT_EQ(m.ListFontName, "DejaVu Sans");
    EXPECT_EQ(m.ListFontSize, 14);
    // HeaderHeight is not saved; it is derived from ListFontSize. Sizes from 14 up give 34 and
    // smaller sizes give 22.
    EXPECT_EQ(m.HeaderHeight, 34);
    EXPECT_EQ(m.LastDir, e.LastDir);
    for (int i = 0; i < kSettingsColumnCount; ++i) {
        EXPECT_EQ(m.Columns[i].Width, e.Columns[i].Width) << i;
        EXPECT_EQ(m.Columns[i].Position, e.Columns[i].Position) << i;
        // colActive is skipped because its visibility is not saved, and the loader keeps that
        // column visible.
        if (i != SettingsColumnIndex("colActive")) {
            EXPECT_EQ(m.Columns[i].Visible, e.Columns[i].Visible) << i;
        }
    }
    EXPECT_EQ(p.LanguageIni, "Polish.ini");
    EXPECT_EQ(p.FileAnalysis, faQuick);
    EXPECT_FALSE(p.SplitChapters);
    EXPECT_FALSE(p.OpenFileAfterIconClick);
    EXPECT_FALSE(p.DragAcceptDirectories);
    EXPECT_EQ(p.StyleName, "Carbon");
    EXPECT_EQ(p.StylesDir, stylesDir);
    EXPECT_FALSE(p.RunEndNotification);
    // The hand-written ffmpeg path names no file: the search replaced it.
    EXPECT_EQ(p.ffmpeg, QStandardPaths::findExecutable("ffmpeg"));

    EXPECT_TRUE(progress.DontShowEncoderOutput);
    EXPECT_TRUE(progress.CloseAfterConversion);
    EXPECT_EQ(progress.Width, 640);
    EXPECT_EQ(progress.Height, 480);
    EXPECT_EQ(progress.Left, 0);  // the position is written, not read
    EXPECT_EQ(progress.Top, 0);
    EXPECT_FALSE(p.ScrollProgressToBottom);
}

TEST_F(SettingsFileTest, NewFileHasTheKeysInWritingOrder)
{
    TSettingsFile s = SampleSettings();
    // Without the style manager, StyleName is left out of the key list below while StylesDir
    // stays.
    s.bStyleManagerExists = false;
    ASSERT_TRUE(SaveSettingsToIni(m_ini, s, m_params));
    const TIniFile file(m_ini);
    // In a new file the keys appear in the order the save writes them. EscExit is absent because
    // it is never written.
    QStringList expected{"LanguageIni", "Maximized", "Left", "Top", "Width", "Height",
                         "RightPanelCollapsed", "cbOutputExists", "cbAfterConversion", "OutDirMode",
                         "OutDir", "KeepFileDates", "FastStart", "NoProgressTimeout", "Jobs", "SaveHtml", "OutputExt", "GridLines", "RowIndicator",
                         "GridFooter", "RowHeight", "AllowRowMoving", "AllowColumnMoving", "ListFontName",
                         "ListFontSize", "FileAnalysis", "OpenFileAfterIconClick", "LastDir",
                         "DragAcceptDirectories", "StylesDir", "fpOutputExpanded", "fpProfileExpanded",
                         "fpVideoExpanded", "fpAudioExpanded", "fpAdditionalExpanded", "SplitChapters"};
    // Column keys are grouped by suffix. Each group runs over all columns in SettingsColumnNames
    // order, and colActive_Visible is left out.
    for (const char* suffix : {"_Width", "_Position", "_Visible"})
        for (const QString& col : SettingsColumnNames())
            if (!(col == "colActive" && QString(suffix) == "_Visible"))
                expected << col + suffix;
    // RunEndNotification comes after all the column keys.
    expected << "RunEndNotification";
    EXPECT_EQ(file.Keys("MAIN"), expected);
    EXPECT_EQ(file.Keys("PROGRESS"), (QStringList{"DontShowEncoderOutput", "CloseAfterConversion", "Left",
                                                  "Top", "Width", "Height", "AutoScrollMemoToBottom"}));

    // Without the progress window there is no [PROGRESS] to write.
    QFile::remove(m_ini);
    // The file is removed first, because a save keeps sections already in the file and an old
    // [PROGRESS] would remain.
    s.bProgressWindowExists = false;
    ASSERT_TRUE(SaveSettingsToIni(m_ini, s, m_params));
    EXPECT_FALSE(TIniFile(m_ini).SectionExists("PROGRESS"));
}

TEST_F(SettingsFileTest, MaximizedWindowKeepsThePositionOfAnEarlierSave)
{
    TSettingsFile s = SampleSettings();
    // The first save stores the geometry -100, 40, 1200, 800.
    ASSERT_TRUE(SaveSettingsToIni(m_ini, s, m_params));
    s.Main.Maximized = true;
    s.Main.Left = 1;
    s.Main.Top = 2;
    s.Main.Width = 3;
    s.Main.Height = 4;
    // A maximized save leaves the stored position and size alone, so the numbers 1 to 4 never
    // reach the file.
    ASSERT_TRUE(SaveSettingsToIni(m_ini, s, m_params));

    TMainWindowSettings m;
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    EXPECT_TRUE(m.Maximized);
    EXPECT_EQ(m.Left, -100);
    EXPECT_EQ(m.Top, 40);
    EXPECT_EQ(m.Width, 1200);
    EXPECT_EQ(m.Height, 800);
}

TEST_F(SettingsFileTest, ValuesAreCheckedAndClamped)
{
    using Check = std::function<void(const TMainWindowSettings&, const TAppParams&)>;
    const struct {
        const char* lines;
        Check check;
    } cases[] = {
        {"Left=5000", [](auto& m, auto&) { EXPECT_EQ(m.Left, 0); }},
        {"Left=-100", [](auto& m, auto&) { EXPECT_EQ(m.Left, -100); }},
        {"Left=-1921", [](auto& m, auto&) { EXPECT_EQ(m.Left, 0); }},
        {"Left=1920", [](auto& m, auto&) { EXPECT_EQ(m.Left, 1920); }},
        {"Top=-1", [](auto& m, auto&) { EXPECT_EQ(m.Top, 0); }},
        {"Top=1081", [](auto& m, auto&) { EXPECT_EQ(m.Top, 0); }},
        {"Top=1080", [](auto& m, auto&) { EXPECT_EQ(m.Top, 1080); }},
        {"Width=99999\nHeight=-5", [](auto& m, auto&) { EXPECT_EQ(m.Width, 99999); EXPECT_EQ(m.Height, -5); }},
        {"RowHeight=5", [](auto& m, auto&) { EXPECT_EQ(m.RowHeight, 12); }},
        {"RowHeight=51", [](auto& m, auto&) { EXPECT_EQ(m.RowHeight, 50); }},
        {"ListFontSize=30", [](auto& m, auto&) { EXPECT_EQ(m.ListFontSize, 20); EXPECT_EQ(m.HeaderHeight, 34); }},
        {"ListFontSize=13", [](auto& m, auto&) { EXPECT_EQ(m.HeaderHeight, 22); }},
        {"ListFontSize=14", [](auto& m, auto&) { EXPECT_EQ(m.HeaderHeight, 34); }},
        {"ListFontSize=1", [](auto& m, auto&) { EXPECT_EQ(m.ListFontSize, 6); EXPECT_EQ(m.HeaderHeight, 22); }},
        {"OutDirMode=mydocuments", [](auto& m, auto&) { EXPECT_EQ(m.OutDirMode, odmMyDocuments); }},
        {"OutDirMode=  Custom ", [](auto& m, auto&) { EXPECT_EQ(m.OutDirMode, odmCustom); }},
        {"OutDirMode=somewhere", [](auto& m, auto&) { EXPECT_EQ(m.OutDirMode, odmTheSame); }},
        {"", [](auto& m, auto&) { EXPECT_EQ(m.OutDirMode, odmTheSame); }},  // current was Custom
        {"FileAnalysis=quick", [](auto&, auto& p) { EXPECT_EQ(p.FileAnalysis, faQuick); }},
        {"FileAnalysis=NONE", [](auto&, auto& p) { EXPECT_EQ(p.FileAnalysis, faNone); }},
        {"FileAnalysis=deep", [](auto&, auto& p) { EXPECT_EQ(p.FileAnalysis, faFull); }},
        {"", [](auto&, auto& p) { EXPECT_EQ(p.FileAnalysis, faFull); }},  // current was None
        {"OutputExt= .M4v ", [](auto& m, auto&) { EXPECT_EQ(m.OutputExtIndex, 1); EXPECT_EQ(m.OutputExt, ".m4v"); }},
        {"OutputExt=.mkv", [](auto& m, auto&) { EXPECT_EQ(m.OutputExtIndex, 0); EXPECT_EQ(m.OutputExt, ".mp4"); }},
        {"colNo_Position=99\ncolIcon_Position=-3",
         [](auto& m, auto&) {
             // These checks read colNo from Columns[0] and colIcon from Columns[2]. Positions are
             // limited to 0..kGridColumnCount-2, so 99 becomes kGridColumnCount-2 and -3 becomes
             // 0.
             EXPECT_EQ(m.Columns[0].Position, kGridColumnCount - 2);
             EXPECT_EQ(m.Columns[2].Position, 0);
         }},
        {"colFileName_Visible=0\ncolFullFileName_Visible=0",
         [](auto& m, auto&) {
             // With colFullFileName hidden, colFileName cannot be hidden as well. The next case
             // shows it can be hidden while the full name is shown.
             EXPECT_TRUE(m.Columns[SettingsColumnIndex("colFileName")].Visible);
             EXPECT_FALSE(m.Columns[SettingsColumnIndex("colFullFileName")].Visible);
         }},
        {"colFileName_Visible=0\ncolFullFileName_Visible=1",
         [](auto& m, auto&) { EXPECT_FALSE(m.Columns[SettingsColumnIndex("colFileName")].Visible); }},
        {"colActive_Visible=0", [](auto& m, auto&) { EXPECT_TRUE(m.Columns[1].Visible); }},
        {"cbOutputExists=7\ncbAfterConversion=-1",
         [](auto& m, auto&) { EXPECT_EQ(m.cbOutputExists, 7); EXPECT_EQ(m.cbAfterConversion, -1); }},
        {"Width=abc\nRowHeight=\nLeft=12px", [](auto& m, auto&) {
             EXPECT_EQ(m.Width, 777);  // unreadable numbers keep the current value
             EXPECT_EQ(m.RowHeight, 25);
             EXPECT_EQ(m.Left, 33);
         }},
        {"", [](auto& m, auto&) {  // keys with their own defaults
             // A missing key does not always keep the current value. GridLines,
             // RightPanelCollapsed and EscExit take fixed defaults, while Width keeps its current
             // 777.
             EXPECT_TRUE(m.GridLines);
             EXPECT_FALSE(m.RightPanelCollapsed);
             EXPECT_FALSE(m.EscExit);
             EXPECT_EQ(m.Width, 777);
             EXPECT_TRUE(m.KeepFileDates);
         }},
        {"LastDir=/no/such/folder", [](auto& m, auto&) { EXPECT_EQ(m.LastDir, "/start"); }},
        {"StylesDir=/no/such/folder\nToolsDir=/no/such/folder", [](auto&, auto& p) {
             // Folders that do not exist fall back to the application folders, not to the current
             // values.
             EXPECT_TRUE(p.StylesDir.endsWith("/app/styles"));
             EXPECT_TRUE(p.ToolsDir.endsWith("/app/tools"));
         }},
        {"Jobs=3", [](auto&, auto& p) { EXPECT_EQ(p.Jobs, 3); }},
        {"Jobs=auto", [](auto&, auto& p) { EXPECT_EQ(p.Jobs, 0); }},
        {"Jobs=9", [](auto&, auto& p) { EXPECT_EQ(p.Jobs, 0); }},     // out of range: Auto
        {"Jobs=two", [](auto&, auto& p) { EXPECT_EQ(p.Jobs, 0); }},
        {"StyleName=Glow\nLanguageIni=German.ini", [](auto&, auto& p) {
             // Both values are taken as written, with no check that a style or language file
             // exists.
             EXPECT_EQ(p.StyleName, "Glow");
             EXPECT_EQ(p.LanguageIni, "German.ini");
         }},
    };
    // SCOPED_TRACE labels any failure with the case's file lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        WriteIni(QByteArray("[MAIN]\n") + c.lines + "\n");
        TMainWindowSettings m;
        // Current values differ from what the loader would choose, so a check can tell a kept
        // value from a default. For example, OutDirMode starts as Custom and must become TheSame
        // when the key is missing.
        m.OutDirMode = odmCustom;
        m.Width = 777;
        m.RowHeight = 25;
        m.Left = 33;
        m.GridLines = false;
        m.RightPanelCollapsed = true;
        m.EscExit = true;
        m.KeepFileDates = true;
        m.LastDir = "/start";
        // Each case starts from a copy, so parameters loaded in one case do not leak into the
        // next.
        TAppParams p = m_params;
        p.FileAnalysis = faNone;
        p.Jobs = 5;
        ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, p, kScreen));
        c.check(m, p);
    }
}

TEST_F(SettingsFileTest, ToolAndFolderKeysTakeOnlyWhatExists)
{
    const QString tools = m_tmp.path() + "/mytools";
    const QString tool = tools + "/ffprobe-custom";
    QDir().mkpath(tools);
    // The tool is an empty file; the test only checks that a path to an existing file is accepted.
    QFile f(tool);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // "tools/." must load as the clean folder path, and the MediaInfo library path to no file must
    // be refused, leaving the initialised value, which is not empty.
    WriteIni(("[MAIN]\nffprobe=" + tool + "\nToolsDir=" + tools + "/.\nMediaInfoDll=/no/lib.so\n").toUtf8());
    TMainWindowSettings m;
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    EXPECT_EQ(m_params.ffprobe, tool);
    EXPECT_EQ(m_params.ToolsDir, tools);
    EXPECT_FALSE(m_params.MediaInfoDll.isEmpty());
    EXPECT_NE(m_params.MediaInfoDll, "/no/lib.so");
}

TEST_F(SettingsFileTest, MissingFileChangesNothing)
{
    TMainWindowSettings m;
    m.Left = 55;
    const TAppParams before = m_params;
    // Both loaders return false for a missing file and leave their targets untouched.
    EXPECT_FALSE(LoadSettingsFromIni(m_tmp.path() + "/none.ini", m, m_params, kScreen));
    TProgressSettings progress;
    EXPECT_FALSE(LoadProgressSettings(m_tmp.path() + "/none.ini", progress, m_params));
    EXPECT_EQ(m.Left, 55);
    EXPECT_EQ(m_params.FileAnalysis, before.FileAnalysis);
    EXPECT_EQ(m_params.ffmpeg, before.ffmpeg);
}

TEST_F(SettingsFileTest, RandomBytesLoadWithinLimitsAndCanBeOverwritten)
{
    // A fixed seed makes the random files the same on every run.
    QRandomGenerator rng(20240506);
    for (int round = 0; round < 50; ++round) {
        // Lengths run from 1 to 4095 bytes, and each byte takes any value from 0 to 255.
        QByteArray bytes(static_cast<int>(rng.bounded(1, 4096)), '\0');
        for (char& b : bytes)
            b = static_cast<char>(rng.bounded(256));
        if (round % 2)  // give half of them a section the loader reads
            bytes.prepend("[MAIN]\nRowHeight=");
        WriteIni(bytes);

        TMainWindowSettings m;
        TAppParams p = m_params;
        // Loading garbage still succeeds, and every clamped field stays within its limits.
        ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, p, kScreen));
        EXPECT_GE(m.RowHeight, 12);
        EXPECT_LE(m.RowHeight, 50);
        EXPECT_GE(m.ListFontSize, 6);
        EXPECT_LE(m.ListFontSize, 20);
        EXPECT_GE(m.Top, 0);
        EXPECT_LE(m.Top, kScreen.height());
        EXPECT_LE(qAbs(m.Left), kScreen.width());
        EXPECT_GE(m.OutDirMode, 0);
        EXPECT_LT(m.OutDirMode, kOutDirModeCount);
        for (const TGridColumnSettings& c : m.Columns) {
            EXPECT_GE(c.Position, 0);
            EXPECT_LE(c.Position, kGridColumnCount - 2);
        }
    }
    TSettingsFile s = SampleSettings();
    // A normal save must replace the garbage file and read back correctly.
    ASSERT_TRUE(SaveSettingsToIni(m_ini, s, m_params));
    TMainWindowSettings m;
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    EXPECT_EQ(m.Width, 1200);
    EXPECT_EQ(m.OutDir, "/media/out dir");
}

TEST_F(SettingsFileTest, UnreadableFileIsNotReplaced)
{
    const QString dirAsFile = m_tmp.path() + "/folder.ini";
    QDir().mkpath(dirAsFile);
    // A folder in place of the file makes the save fail and leaves the folder there. An empty path
    // fails as well.
    EXPECT_FALSE(SaveSettingsToIni(dirAsFile, SampleSettings(), m_params));
    EXPECT_TRUE(QFileInfo(dirAsFile).isDir());
    EXPECT_FALSE(SaveSettingsToIni(QString(), SampleSettings(), m_params));
}

// A settings file the user made read-only is never replaced (a rename over
// it would succeed, the folder being writable): the save leaves it, says so
// once on standard error, and is no failure.
TEST_F(SettingsFileTest, ReadOnlyFileIsKeptAndSaidOnce)
{
    const QByteArray before("[MAIN]\nWidth=640\nMine=kept\n");
    WriteIni(before);
    // Owner and group may only read, which is what IsReadOnlySettingsFile must detect.
    ASSERT_TRUE(QFile::setPermissions(m_ini, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    ASSERT_TRUE(IsReadOnlySettingsFile(m_ini));
    for (int save = 0; save < 2; ++save) {
        // stderr is captured per save. The first save reports the read-only file; the second in
        // the same process stays silent.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(SaveSettingsToIni(m_ini, SampleSettings(), m_params));
        const std::string err = testing::internal::GetCapturedStderr();
        if (save == 0)
            EXPECT_NE(err.find("is read-only: settings are not saved"), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
    QFile f(m_ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // The save neither adds write permission nor leaves its hidden temporary file
    // ".Vexlor.ini.tmp-*" beside the settings.
    EXPECT_EQ(QFileInfo(m_ini).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(QDir(m_tmp.path()).entryList({".Vexlor.ini.tmp-*"}, QDir::Files | QDir::Hidden), QStringList());

    // Once write permission is back, saves replace the file again.
    ASSERT_TRUE(QFile::setPermissions(m_ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(IsReadOnlySettingsFile(m_ini));
    EXPECT_TRUE(SaveSettingsToIni(m_ini, SampleSettings(), m_params));
    TMainWindowSettings m;
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    EXPECT_EQ(m.Width, 1200);
}

// Loading removes the temporary files an interrupted save left, but not one
// young enough to belong to a save in progress, nor other hidden files.
TEST_F(SettingsFileTest, StaleTemporaryFilesAreRemovedAtLoad)
{
    const QString dir = m_tmp.path() + QLatin1Char('/');
    // Writes a partial INI and backdates its modification time by ageSeconds, so it looks like an
    // abandoned temporary file.
    const auto make = [](const QString& path, int ageSeconds) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[MAIN]\nWidth=");
        ASSERT_TRUE(f.flush());
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    };
    // Removed: Vexlor temporary files one hour and three days old. Kept: the one 5 seconds old,
    // another file's temporary file, and a hidden file without the ".tmp-" part.
    make(dir + ".Vexlor.ini.tmp-old1", 3600);
    make(dir + ".Vexlor.ini.tmp-old2", 86400 * 3);
    make(dir + ".Vexlor.ini.tmp-fresh", 5);
    make(dir + ".Other.ini.tmp-old", 3600);
    make(dir + ".Vexlor.ini.keep", 3600);
    TMainWindowSettings m;
    // No settings file yet (the first save was the one interrupted).
    EXPECT_FALSE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    QStringList left = QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, QStringList({".Other.ini.tmp-old", ".Vexlor.ini.keep", ".Vexlor.ini.tmp-fresh"}));
}

// A web address key that holds no http(s) address keeps the built-in one and
// is named once, with its value printable.
TEST_F(SettingsFileTest, WebAddressThatIsNoHttpAddressIsNamed)
{
    TIniFile ini;
    // The values are a file URL, an empty value, a valid https address, and an ftp address with an
    // escape sequence.
    ini.LoadFromText("[MAIN]\nUpdateUrl=file:///etc/passwd\nDownloadUrl=\nHomePageUrl=https://example.org/\n"
                     "FFmpegUrl=ftp://x\x1b[2J\n");
    TWebAddresses web;
    const TWebAddresses defaults;
    QStringList problems;
    ReadWebAddresses(ini, web, &problems);
    EXPECT_EQ(web.UpdateUrl, defaults.UpdateUrl);
    // An empty DownloadUrl falls back to the default without being reported as a problem.
    EXPECT_EQ(web.DownloadUrl, defaults.DownloadUrl);
    EXPECT_EQ(web.FFmpegUrl, defaults.FFmpegUrl);
    EXPECT_EQ(web.HomePageUrl, "https://example.org/");
    EXPECT_EQ(problems, QStringList({
        "UpdateUrl=file:///etc/passwd is not an http or https address; " + defaults.UpdateUrl + " is used",
        "FFmpegUrl=ftp://x\\x1B[2J is not an http or https address; " + defaults.FFmpegUrl + " is used",
    }));

    // Loading the file says it on standard error, one line per key.
    WriteIni("[MAIN]\r\nUpdateUrl=file:///etc/passwd\r\n");
    TMainWindowSettings m;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadSettingsFromIni(m_ini, m, m_params, kScreen));
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    // Each problem goes to stderr as "Vexlor: settings file <path>: <problem>", followed by a
    // newline.
    EXPECT_EQ(err, "Vexlor: settings file " + m_ini + ": UpdateUrl=file:///etc/passwd is not an http or https address; "
                       + defaults.UpdateUrl + " is used\n");
    EXPECT_EQ(m.Web.UpdateUrl, defaults.UpdateUrl);
}

TEST_F(SettingsFileTest, SaveCreatesTheSettingsFolder)
{
    const QString nested = m_tmp.path() + "/user/share/Vexlor.ini";
    // The folders "user/share" do not exist yet; the save creates them.
    ASSERT_TRUE(SaveSettingsToIni(nested, SampleSettings(), m_params));
    EXPECT_TRUE(QFileInfo(nested).isFile());
}

}  // namespace
