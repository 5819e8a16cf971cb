/*
 * Tests how the start-up settings record is filled. InitAppParams derives every path from the
 * program folder and chooses one of three layouts: portable, installed with a share folder, or
 * user folders when the program folder cannot be written. The StartUp functions are then checked
 * on shipped folders, the ini file, temporary names, tools on PATH, the profiles folder and the
 * monospace font choice. Tests that change XDG variables or the QStandardPaths test mode set them
 * back at their end. WriteText creates parent folders, so a file can be put where a folder is
 * expected.
 */
#include "config/AppParams.h"
#include "config/StartUp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// An ASSERT inside this void helper returns only from the helper, and the calling test carries on.
// mkpath runs first so files inside folders that do not yet exist can be written.
void WriteText(const QString& path, const QByteArray& text)
{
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
    p.ArrListOutputDirectories.append({true, "/x"});
    p.RunParams.bAutoConvert = true;

    // InitAppParams must reset the whole record, not only fill the path fields; the stale list
    // entry and bAutoConvert check this.
    InitAppParams(p, app);

    EXPECT_EQ(p.AppDir, app);
    EXPECT_EQ(p.ToolsDir, app + "/tools");
    EXPECT_EQ(p.LangDir, app + "/lang");
    EXPECT_EQ(p.DataDir, app + "/data");
    EXPECT_EQ(p.StylesDir, app + "/styles");
    EXPECT_EQ(p.ProfilesDir, app + "/profiles");
    EXPECT_EQ(p.LastProfileFile, app + "/profiles/__Last.ini");
    EXPECT_EQ(p.IniName, app + "/Vexlor.ini");
    EXPECT_EQ(p.DirListFile, app + "/directories.txt");
    EXPECT_EQ(p.LastDir, app);
    EXPECT_EQ(p.ListFile_Directories, app + "/data/directories.ini");
    EXPECT_EQ(p.AudioBitratesHtml, app + "/data/audio_bitrates.html");
    EXPECT_EQ(p.AudioBitratesTxt, app + "/data/audio_bitrates.txt");
    EXPECT_EQ(p.ResolutionTxt, app + "/data/resolutions.txt");
    EXPECT_EQ(p.RotateTxt, app + "/data/rotate.txt");
    // At this stage the tool paths point into tools/FFmpeg under the program folder.
    // PrepareAppParams, tested below, replaces them with what PATH holds.
    EXPECT_EQ(p.ffmpeg, app + "/tools/FFmpeg/ffmpeg");
    EXPECT_EQ(p.ffplay, app + "/tools/FFmpeg/ffplay");
    EXPECT_EQ(p.ffprobe, app + "/tools/FFmpeg/ffprobe");
    EXPECT_EQ(p.MediaInfoDll, app + "/tools/MediaInfo/libmediainfo.so.0");
    EXPECT_EQ(p.BatPreview, GetPreviewBatName());
    EXPECT_TRUE(p.LanguageIni.isEmpty());
    EXPECT_TRUE(p.LnkShortName.isEmpty());
    EXPECT_TRUE(p.ArrListOutputDirectories.isEmpty());

    // Colours: red in the lowest byte.
    EXPECT_EQ(p.ColorProgressDark, 0x00683F2Du);
    // With red in the lowest byte, 0x00FF0000 is full blue and 0x000000FF full red.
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
    // Test mode makes writableLocation return folders under a test location instead of the user's
    // real folders.
    QStandardPaths::setTestModeEnabled(true);
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // A folder that does not exist cannot be written; the same holds for a
    // read-only install, which a test run as root cannot imitate.
    const QString app = "/nonexistent-vexlor-dir/tools";
    // WritableDataDir falls back to the AppDataLocation folder for a program folder that cannot be
    // written.
    EXPECT_EQ(WritableDataDir(app), userDir);

    TAppParams p;
    InitAppParams(p, app);
    // The ini goes to the config location, while profiles and the directory list go to the data
    // location.
    EXPECT_EQ(p.IniName, configDir + "/Vexlor.ini");
    EXPECT_EQ(p.ProfilesDir, userDir + "/profiles");
    EXPECT_EQ(p.LastProfileFile, userDir + "/profiles/__Last.ini");
    EXPECT_EQ(p.ListFile_Directories, userDir + "/data/directories.ini");
    // Shipped folders stay beside the program.
    EXPECT_EQ(p.ShareDir, app);
    EXPECT_EQ(p.LangDir, app + "/lang");
    EXPECT_EQ(p.DataDir, app + "/data");
    EXPECT_EQ(p.ShippedProfilesDir, app + "/profiles");
    EXPECT_EQ(p.ToolsDir, app + "/tools");
    QStandardPaths::setTestModeEnabled(false);
}

TEST(AppParams, InstalledProgramReadsShareAndWritesToTheXdgFolders)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString prefix = tmp.path() + "/usr";
    const QString bin = prefix + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(prefix + "/share/vexlor/lang"));
    // The old values are kept so they can be restored at the end. Both XDG homes are redirected
    // into the temporary folder, so expected paths can be built from tmp.
    const QByteArray config = qgetenv("XDG_CONFIG_HOME"), data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (tmp.path() + "/home/cfg").toUtf8());
    qputenv("XDG_DATA_HOME", (tmp.path() + "/home/dat").toUtf8());

    // The bin folder is writable here (as it is for an administrator): an
    // installed program still never writes beside itself.
    TAppParams p;
    // A bin folder inside a prefix that has share/vexlor counts as installed. Read-only data comes
    // from share/vexlor, written files go to the XDG folders under the application name, and tools
    // still come from bin/tools.
    InitAppParams(p, bin);
    EXPECT_EQ(p.AppDir, bin);
    EXPECT_EQ(p.ShareDir, prefix + "/share/vexlor");
    EXPECT_EQ(p.LangDir, prefix + "/share/vexlor/lang");
    // StylesDir and DataDir are derived from the share folder even though only lang was created
    // there.
    EXPECT_EQ(p.StylesDir, prefix + "/share/vexlor/styles");
    EXPECT_EQ(p.DataDir, prefix + "/share/vexlor/data");
    EXPECT_EQ(p.ResolutionTxt, prefix + "/share/vexlor/data/resolutions.txt");
    EXPECT_EQ(p.ShippedProfilesDir, prefix + "/share/vexlor/profiles");
    EXPECT_EQ(p.ToolsDir, bin + "/tools");
    const QString app = QCoreApplication::applicationName();
    EXPECT_EQ(p.IniName, tmp.path() + "/home/cfg/" + app + "/Vexlor.ini");
    EXPECT_EQ(p.ProfilesDir, tmp.path() + "/home/dat/" + app + "/profiles");
    EXPECT_EQ(p.LastProfileFile, p.ProfilesDir + "/__Last.ini");
    EXPECT_EQ(p.ListFile_Directories, tmp.path() + "/home/dat/" + app + "/data/directories.ini");

    // A copy that carries its data beside itself (a build tree, a portable
    // copy) keeps everything there, also when its folder is named bin.
    ASSERT_TRUE(QDir().mkpath(bin + "/profiles"));
    // The same bin folder now has a profiles folder beside the program, and this switches it to
    // the portable layout.
    InitAppParams(p, bin);
    EXPECT_EQ(p.ShareDir, bin);
    EXPECT_EQ(p.LangDir, bin + "/lang");
    EXPECT_EQ(p.IniName, bin + "/Vexlor.ini");
    EXPECT_EQ(p.ProfilesDir, bin + "/profiles");
    EXPECT_EQ(p.ShippedProfilesDir, bin + "/profiles");
    // Any other folder name: beside the program as well.
    EXPECT_EQ(ShippedDataDir(tmp.path() + "/opt/vexlor"), tmp.path() + "/opt/vexlor");

    qputenv("XDG_CONFIG_HOME", config);
    qputenv("XDG_DATA_HOME", data);
}

TEST(StartUp, UnreadableShippedFoldersAreNamed)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString prefix = tmp.path() + "/usr";
    const QString share = prefix + "/share/vexlor";
    ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
    TAppParams p;

    // Installed, share folder missing: that folder alone is named.
    InitAppParams(p, prefix + "/bin");
    // With no share folder, only the share folder itself is reported, not each of its subfolders.
    EXPECT_EQ(UnreadableShippedFolders(p), QStringList{share});

    // Partly there: each missing or unlistable folder.
    ASSERT_TRUE(QDir().mkpath(share + "/lang"));
    ASSERT_TRUE(QDir().mkpath(share + "/profiles"));
    // A plain file named styles is reported like the missing data folder. The expected lists keep
    // the order lang, styles, data.
    WriteText(share + "/styles", "not a folder");
    InitAppParams(p, prefix + "/bin");
    EXPECT_EQ(UnreadableShippedFolders(p), (QStringList{share + "/styles", share + "/data"}));
    ASSERT_TRUE(QDir().mkpath(share + "/data"));
    if (getuid() != 0) {  // root reads every folder whatever its mode
        // Write permission alone leaves the folder unlistable, so it is reported. Afterwards read,
        // write and search rights for the owner are restored.
        ASSERT_TRUE(QFile::setPermissions(share + "/lang", QFile::WriteOwner));
        EXPECT_EQ(UnreadableShippedFolders(p), (QStringList{share + "/lang", share + "/styles"}));
        QFile::setPermissions(share + "/lang", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Once styles is a folder, every shipped folder is present and the list is empty.
    QFile::remove(share + "/styles");
    ASSERT_TRUE(QDir().mkpath(share + "/styles"));
    EXPECT_TRUE(UnreadableShippedFolders(p).isEmpty());

    // Data beside the program: a missing folder is no fault, a file in the
    // place of one is.
    const QString app = tmp.path() + "/portable";
    WriteText(app + "/lang", "x");
    ASSERT_TRUE(QDir().mkpath(app + "/profiles"));
    InitAppParams(p, app);
    // In the portable layout only lang, which is a file, is reported; the missing styles and data
    // folders are not.
    EXPECT_EQ(UnreadableShippedFolders(p), QStringList{app + "/lang"});
    EXPECT_EQ(UnreadableFolderMessage("/x/lang"),
              "Vexlor: cannot read the folder /x/lang; built-in defaults are used instead");
}

TEST(AppParams, ProcessWideRecordIsInitialisedFromTheProgramFolder)
{
    // AppParams() returns one record for the process, with the same address on each call,
    // initialised from ProgramDir().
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
    EXPECT_TRUE(CheckIniFile(ini));  // no file: first run

    // Among these cases only a [MAIN] section with Left=0 counts as a later run. Lower-case names,
    // another value, a missing Left, a non-number or another section all give true.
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
        // The content is streamed into the failure message so a failing case can be identified.
        EXPECT_EQ(CheckIniFile(ini), c.firstRun) << c.content;
    }
}

TEST(StartUp, TemporaryNamesLiveInTheTempFolder)
{
    // cleanPath normalises separators and drops a trailing slash, so the comparison with
    // absolutePath matches.
    const QString temp = QDir::cleanPath(QDir::tempPath());
    const QString log = GetLogDirName();
    // The name is checked against this form: Vexlor_, a date, @, a time with underscores, and
    // three digits of milliseconds.
    const QRegularExpression form("^Vexlor_\\d{4}-\\d\\d-\\d\\d@\\d\\d_\\d\\d_\\d\\d\\.\\d{3}$");
    EXPECT_EQ(QFileInfo(log).absolutePath(), temp);
    EXPECT_TRUE(form.match(QFileInfo(log).fileName()).hasMatch()) << log.toStdString();
    // GetLogDirName only makes a name; the folder does not exist afterwards.
    EXPECT_FALSE(QFileInfo::exists(log));

    EXPECT_EQ(GetPreviewBatName(), temp + "/vexlor_preview.sh");
}

TEST(StartUp, PrepareFindsToolsAndSetsStartValues)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TAppParams p;
    // With no tools folder under app, ffmpeg, ffplay and ffprobe come from PATH, so each equals
    // findExecutable's result, which is empty when the tool is absent.
    PrepareAppParams(p, tmp.path() + "/app");
    EXPECT_EQ(p.ffmpeg, QStandardPaths::findExecutable("ffmpeg"));
    EXPECT_EQ(p.ffplay, QStandardPaths::findExecutable("ffplay"));
    EXPECT_EQ(p.ffprobe, QStandardPaths::findExecutable("ffprobe"));
    // MediaInfoDll is expected to be non-empty even without a tools folder.
    EXPECT_FALSE(p.MediaInfoDll.isEmpty());
    EXPECT_TRUE(p.ScrollProgressToBottom);
    EXPECT_EQ(p.StyleName, "Windows");
    EXPECT_EQ(p.BatPreview, GetPreviewBatName());
}

TEST(StartUp, ProfilesFolderIsCreatedWithoutCopies)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TAppParams p;
    InitAppParams(p, tmp.path() + "/app");
    // A shipped profile is placed beside the program. PrepareProfilesDir must leave ProfilesDir as
    // an existing folder.
    WriteText(p.AppDir + "/profiles/HQ.ini", "[MAIN]\n");

    PrepareProfilesDir(p);
    EXPECT_TRUE(QFileInfo(p.ProfilesDir).isDir());

    // Profiles in a user folder: the shipped ones are listed from where
    // they were installed, never copied (a later update of the program
    // would not reach a copy).
    p.ProfilesDir = tmp.path() + "/user/profiles";
    PrepareProfilesDir(p);
    EXPECT_TRUE(QFileInfo(p.ProfilesDir).isDir());
    // An empty user folder shows that HQ.ini was not copied into it.
    EXPECT_TRUE(QDir(p.ProfilesDir).isEmpty());
}

TEST(StartUp, MonospaceFontChoice)
{
    // Each case gives the installed families, the system fixed font, and the expected name and
    // size. Fira Mono wins over the others and is matched regardless of case. Consolas comes next,
    // at size 10. Courier New wins over DejaVu Sans Mono, and DejaVu Sans Mono is used when it is
    // the system font and the only family. With no families, Courier New at 9 is still returned.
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
        const TFontParams f = ChooseMonospaceFont(c.families, c.systemFixed);
        EXPECT_EQ(f.Name, c.name);
        EXPECT_EQ(f.Size, c.size) << c.name.toStdString();
    }
}

}  // namespace
