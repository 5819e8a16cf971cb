/*
 * Checks how the parameter record is filled at start-up. InitAppParams sets folders, files and
 * defaults from a program folder, and PrepareAppParams then finds the tools. The tests also cover
 * where written files go when the program folder cannot be written, the first-run check on the
 * settings file, temporary names, seeding of the profiles folder and the choice of monospace font.
 * Most tests work on a local record in a temporary folder; one reads the process-wide record.
 */
#include "app/AppParams.h"
#include "app/StartUp.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

void WriteText(const QString& path, const QByteArray& text)
{
    // The parent folders are created first, so nested paths such as profiles/HQ.ini can be written
    // into an empty temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(AppParams, InitSetsEveryDefaultFromTheProgramFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString app = tmp.path();
    TAppParams p;
    // Leftovers of an earlier state must not survive.
    p.LogDir = "old";
    p.ArrListOutputDirectories.append({true, "/x"});
    p.RunParams.bAutoConvert = true;
    p.KeepFileDates = true;

    InitAppParams(p, app);

    EXPECT_EQ(p.AppDir, app);
    EXPECT_EQ(p.ToolsDir, app + "/tools");
    EXPECT_EQ(p.LangDir, app + "/lang");
    EXPECT_EQ(p.DataDir, app + "/data");
    EXPECT_EQ(p.StylesDir, app + "/styles");
    EXPECT_EQ(p.ProfilesDir, app + "/profiles");
    EXPECT_EQ(p.LastProfileFile, app + "/profiles/__Last.ini");
    EXPECT_EQ(p.IniName, app + "/Vexlor.ini");
    // Unlike the other list files, DirListFile sits directly in the program folder, not under
    // data.
    EXPECT_EQ(p.DirListFile, app + "/directories.txt");
    EXPECT_EQ(p.LastDir, app);
    EXPECT_EQ(p.ListFile_Directories, app + "/data/directories.ini");
    EXPECT_EQ(p.AudioBitratesHtml, app + "/data/audio_bitrates.html");
    EXPECT_EQ(p.AudioBitratesTxt, app + "/data/audio_bitrates.txt");
    EXPECT_EQ(p.ResolutionTxt, app + "/data/resolutions.txt");
    EXPECT_EQ(p.RotateTxt, app + "/data/rotate.txt");
    EXPECT_EQ(p.ffmpeg, app + "/tools/FFmpeg/ffmpeg");
    EXPECT_EQ(p.ffplay, app + "/tools/FFmpeg/ffplay");
    EXPECT_EQ(p.ffprobe, app + "/tools/FFmpeg/ffprobe");
    EXPECT_EQ(p.MediaInfoDll, app + "/tools/MediaInfo/libmediainfo.so.0");
    EXPECT_EQ(p.BatPreview, GetPreviewBatName());
    EXPECT_TRUE(p.LogDir.isEmpty());
    EXPECT_TRUE(p.LanguageIni.isEmpty());
    EXPECT_TRUE(p.LnkShortName.isEmpty());
    EXPECT_TRUE(p.ArrListOutputDirectories.isEmpty());

    // Colours: red in the lowest byte.
    EXPECT_EQ(p.ColorProgressDark, 0x00683F2Du);
    EXPECT_EQ(p.ColorProgressLight, 0x00FF0000u);
    EXPECT_EQ(p.ColorOK, 0x00FF0000u);
    EXPECT_EQ(p.ColorError, 0x000000FFu);
    EXPECT_EQ(p.PanelProfile.ColorFont, 0u);

    EXPECT_FALSE(p.DeleteIncomplete);
    EXPECT_TRUE(p.DragAcceptDirectories);
    EXPECT_FALSE(p.AcceptAllMediaFiles);
    EXPECT_EQ(p.ProgressPercentRounding, 2);
    EXPECT_TRUE(p.OpenFileAfterIconClick);
    EXPECT_EQ(p.FileAnalysis, faFull);
    EXPECT_EQ(p.StyleName, "Windows");
    EXPECT_TRUE(p.SplitChapters);
    EXPECT_TRUE(p.ScrollProgressToBottom);
    EXPECT_FALSE(p.KeepFileDates);

    // By default a run neither converts nor closes on its own, and an existing output file is
    // renamed.
    const TRunParams& r = p.RunParams;
    EXPECT_FALSE(r.bAutoConvert);
    EXPECT_FALSE(r.bAutoClose);
    EXPECT_EQ(r.Overwrite, opRename);
    EXPECT_FALSE(r.bOverwriteParams);
    EXPECT_TRUE(r.OutFile.isEmpty());
    EXPECT_TRUE(r.OutDir.isEmpty());
    EXPECT_EQ(r.Silent, 0);
    EXPECT_TRUE(r.bSaveHtml);
    EXPECT_TRUE(r.SaveBatFile.isEmpty());
}

TEST(AppParams, WrittenFilesMoveToTheUserFolderWhenTheProgramFolderCannotBeWritten)
{
    // In test mode QStandardPaths points to a separate test location, so the user's real
    // application data is never touched. Only EXPECT checks follow, so the reset at the end is
    // always reached.
    QStandardPaths::setTestModeEnabled(true);
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A folder that does not exist cannot be written; the same holds for a
    // read-only install, which a test run as root cannot imitate.
    const QString app = "/nonexistent-vexlor-dir/bin";
    EXPECT_EQ(WritableDataDir(app), userDir);

    TAppParams p;
    InitAppParams(p, app);
    // Only the files the program writes move to the user folder; shipped folders are checked next.
    EXPECT_EQ(p.IniName, userDir + "/Vexlor.ini");
    EXPECT_EQ(p.ProfilesDir, userDir + "/profiles");
    EXPECT_EQ(p.LastProfileFile, userDir + "/profiles/__Last.ini");
    EXPECT_EQ(p.ListFile_Directories, userDir + "/data/directories.ini");
    // Shipped folders stay beside the program.
    EXPECT_EQ(p.LangDir, app + "/lang");
    EXPECT_EQ(p.DataDir, app + "/data");
    EXPECT_EQ(p.ToolsDir, app + "/tools");
    QStandardPaths::setTestModeEnabled(false);
}

TEST(AppParams, ProcessWideRecordIsInitialisedFromTheProgramFolder)
{
    // AppParams returns the same record on every call, set up from the folder of the running test
    // binary.
    TAppParams& p = AppParams();
    EXPECT_EQ(&p, &AppParams());
    EXPECT_EQ(p.AppDir, ProgramDir());
    EXPECT_EQ(p.LangDir, ProgramDir() + "/lang");
    EXPECT_EQ(p.StyleName, "Windows");
}

TEST(StartUp, CheckIniFileReadsTheStoredLeftEdge)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString ini = tmp.path() + "/Vexlor.ini";
    // A missing settings file counts as a first run, so CheckIniFile returns true.
    EXPECT_TRUE(CheckIniFile(ini));  // no file: first run

    const struct {
        const char* content;
        bool firstRun;
    } cases[] = {
        {"[MAIN]\nLeft=0\n", false},
        {"[main]\nleft=120\n", true},
        {"[MAIN]\nLeft=-5\n", true},
        {"[MAIN]\nTop=0\n", true},
        {"[MAIN]\nLeft=abc\n", true},
        {"[OTHER]\nLeft=0\n", true},
    };
    for (const auto& c : cases) {
        WriteText(ini, c.content);
        // Of these inputs only an upper-case [MAIN] section with Left=0 counts as an earlier run.
        // The lower-case case also uses another value, so it does not show which of the two makes
        // it a first run.
        EXPECT_EQ(CheckIniFile(ini), c.firstRun) << c.content;
    }
}

TEST(StartUp, TemporaryNamesLiveInTheTempFolder)
{
    // Cleaned so that it can be compared with absolutePath, which has no trailing separator.
    const QString temp = QDir::cleanPath(QDir::tempPath());
    const QString log = GetLogDirName();
    const QRegularExpression form("^Vexlor_\\d{4}-\\d\\d-\\d\\d@\\d\\d_\\d\\d_\\d\\d\\.\\d{3}$");
    EXPECT_EQ(QFileInfo(log).absolutePath(), temp);
    EXPECT_TRUE(form.match(QFileInfo(log).fileName()).hasMatch()) << log.toStdString();
    // GetLogDirName only makes a name; it does not create the folder.
    EXPECT_FALSE(QFileInfo::exists(log));

    EXPECT_EQ(GetPreviewBatName(), temp + "/vexlor_preview.sh");
}

TEST(StartUp, PrepareFindsToolsAndSetsStartValues)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TAppParams p;
    // The folder has no tools in it, so each tool path must equal the PATH search result, which is
    // empty for a tool that is not installed.
    PrepareAppParams(p, tmp.path() + "/app");
    EXPECT_EQ(p.ffmpeg, QStandardPaths::findExecutable("ffmpeg"));
    EXPECT_EQ(p.ffplay, QStandardPaths::findExecutable("ffplay"));
    EXPECT_EQ(p.ffprobe, QStandardPaths::findExecutable("ffprobe"));
    EXPECT_FALSE(p.MediaInfoDll.isEmpty());
    EXPECT_TRUE(p.ScrollProgressToBottom);
    EXPECT_EQ(p.StyleName, "Windows");
    EXPECT_EQ(p.BatPreview, GetPreviewBatName());
}

TEST(StartUp, ProfilesFolderIsCreatedAndSeededFromTheShippedOne)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TAppParams p;
    InitAppParams(p, tmp.path() + "/app");
    WriteText(p.AppDir + "/profiles/HQ.ini", "[MAIN]\n");
    WriteText(p.AppDir + "/profiles/__Last.ini", "[MAIN]\n");

    // Profiles beside the program: only created, nothing to copy.
    PrepareProfilesDir(p);
    EXPECT_TRUE(QFileInfo(p.ProfilesDir).isDir());

    // Profiles in a user folder: the shipped ones come along, the previous
    // run's settings do not.
    p.ProfilesDir = tmp.path() + "/user/profiles";
    PrepareProfilesDir(p);
    EXPECT_TRUE(QFileInfo::exists(p.ProfilesDir + "/HQ.ini"));
    // __Last.ini holds the previous run's settings and is not copied to the user folder.
    EXPECT_FALSE(QFileInfo::exists(p.ProfilesDir + "/__Last.ini"));

    // An existing folder is left as it is.
    QFile::remove(p.ProfilesDir + "/HQ.ini");
    PrepareProfilesDir(p);
    // A folder that already exists is not seeded again, so the removed HQ.ini stays gone.
    EXPECT_FALSE(QFileInfo::exists(p.ProfilesDir + "/HQ.ini"));
}

TEST(StartUp, MonospaceFontChoice)
{
    const struct {
        QStringList families;
        QString systemFixed;
        QString name;
        int size;
    } cases[] = {
        {{"DejaVu Sans Mono", "Consolas", "fira mono"}, "DejaVu Sans Mono", "Fira Mono", 9},
        {{"Consolas", "Courier New"}, "", "Consolas", 10},
        {{"Courier New", "DejaVu Sans Mono"}, "DejaVu Sans Mono", "Courier New", 9},
        {{"DejaVu Sans Mono"}, "DejaVu Sans Mono", "DejaVu Sans Mono", 9},
        {{}, "", "Courier New", 9},
    };
    for (const auto& c : cases) {
        // Fira Mono is preferred and comes back in its own capitalisation even when listed in
        // lower case. Courier New wins over a system fixed DejaVu Sans Mono. Consolas gets size 10
        // and every other result size 9, and Courier New is returned even when no family is
        // listed.
        const TFontParams f = ChooseMonospaceFont(c.families, c.systemFixed);
        EXPECT_EQ(f.Name, c.name);
        EXPECT_EQ(f.Size, c.size) << c.name.toStdString();
    }
}

}  // namespace
