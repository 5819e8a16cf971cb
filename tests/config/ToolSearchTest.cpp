/*
 * Tests the search for the external tools (ffmpeg, ffprobe, ffplay and the MediaInfo library)
 * through version files and their fallbacks. The fixture builds a temporary root holding an "app"
 * program folder, and writes version files and stub executables under that root. Searches start
 * from the app folder, so the root is the parent folder that gets searched. The tests cover letter
 * case, the depth limit, which version files are rejected, the order FindFFmpeg tries its sources
 * in, the shared index walk over symbolic links, and the entry bound in big folders. A last group
 * checks the warning shown when ffmpeg is missing.
 */
#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "lang/AppStrings.h"
#include "support/Desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Creates the parent folders, writes the bytes and then adds the owner execute bit, so every file
// written here, version files included, counts as an executable. A failed ASSERT_TRUE returns only
// from this helper, and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

class ToolSearchTest : public ::testing::Test {
protected:
    // The program folder is <root>/app, so the root itself is the parent folder that the searches
    // reach, e.g. a version file written at "." lies directly in it.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        m_root = m_tmp.path();
        m_appDir = m_root + "/app";
        QDir().mkpath(m_appDir);
    }

    // A version file in folder dir (relative to the temporary root).
    void WriteVer(const QString& dir, const QByteArray& body, const QString& name = "ffmpeg.ver")
    {
        WriteFile(m_root + "/" + dir + "/" + name, body);
    }
    // A stub script: only its presence, name and execute bit matter to the search, never its
    // content.
    void WriteExe(const QString& dir, const QString& name = "ffmpeg")
    {
        WriteFile(m_root + "/" + dir + "/" + name, "#!/bin/sh\n");
    }
    // cleanPath lets expectations match the paths the search returns, e.g. Path("ffmpeg") gives
    // <root>/ffmpeg even though the files were written through "<root>/./ffmpeg".
    QString Path(const QString& rel) const { return QDir::cleanPath(m_root + "/" + rel); }

    // Always asks for the 64-bit build and searches from the app folder. path is an out parameter
    // that each call sets.
    bool Find(QString& path, const QString& tool = "ffmpeg", const QString& ver = kFFmpegToolsVersion)
    {
        return FindToolByVerFile(m_appDir, tool, "64", path, ver);
    }

    // The body that every test expects to match. Its tool and ver values differ in letter case
    // from the bodies in the other tests, yet Find accepts it.
    static constexpr const char* kGood = "[MAIN]\ntool=FFmpeg\nbits=64\nver=n-90707-G01170E9DB0\n";

    // Deleted together with its whole tree when the fixture is destroyed.
    QTemporaryDir m_tmp;
    QString m_root;
    QString m_appDir;
};

TEST_F(ToolSearchTest, FindsVersionFileBelowCommonWhateverTheLetterCase)
{
    WriteVer("_common/FFmpeg/5.1", kGood, "FFMPEG.VER");
    WriteExe("_common/FFmpeg/5.1");
    // Preset to a non-empty value so the check shows that a successful search overwrites it rather
    // than leaving it as it was.
    QString path = "stale";
    ASSERT_TRUE(Find(path));
    EXPECT_EQ(path, Path("_common/FFmpeg/5.1/ffmpeg"));
}

TEST_F(ToolSearchTest, SearchesThreeLevelsDeepButNotFour)
{
    // _common/a/b/c/d lies four folder levels below _common, one level too deep, so neither the
    // version file nor the stub beside it is seen.
    WriteVer("_common/a/b/c/d", kGood);
    WriteExe("_common/a/b/c/d");
    QString path;
    EXPECT_FALSE(Find(path));
    // A failed search leaves path empty rather than unchanged.
    EXPECT_TRUE(path.isEmpty());

    WriteVer("_common/a/b/c", kGood);
    WriteExe("_common/a/b/c");
    ASSERT_TRUE(Find(path));
    EXPECT_EQ(path, Path("_common/a/b/c/ffmpeg"));
}

TEST_F(ToolSearchTest, SkipsOtherWidthOtherVersionOtherToolAndFilesWithoutMain)
{
    // Each of folders a to d fails on one point: a has 32 bits, b has another version, c has no
    // [MAIN] section, and d names ffprobe.
    WriteVer("_common/a", "[MAIN]\ntool=ffmpeg\nbits=32\nver=N-90707-g01170e9db0\n");
    WriteVer("_common/b", "[MAIN]\ntool=ffmpeg\nbits=64\nver=N-12345-gdeadbeef\n");
    WriteVer("_common/c", "[OTHER]\ntool=ffmpeg\nbits=64\nver=N-90707-g01170e9db0\n");
    WriteVer("_common/d", "[MAIN]\ntool=ffprobe\nbits=64\nver=N-90707-g01170e9db0\n");
    // Every folder, e included, gets an executable, so only the version files decide. e has no
    // version file until it is written below.
    for (const char* d : {"_common/a", "_common/b", "_common/c", "_common/d", "_common/e"})
        WriteExe(d);
    QString path;
    EXPECT_FALSE(Find(path));

    WriteVer("_common/e", kGood);
    ASSERT_TRUE(Find(path));
    EXPECT_EQ(path, Path("_common/e/ffmpeg"));
}

TEST_F(ToolSearchTest, MatchWithoutToolEndsCommonSearchWhichContinuesInParent)
{
    // Folders are taken in sorted order, so a is reached first. A match there ends the _common
    // search, even though no ffmpeg stands beside it.
    WriteVer("_common/a", kGood);           // matches, but no ffmpeg beside it
    WriteVer("_common/b", kGood);           // never reached
    WriteExe("_common/b");
    QString path;
    EXPECT_FALSE(Find(path));
    EXPECT_TRUE(path.isEmpty());

    // After the _common search ends without a tool, the search goes on in the parent folder, which
    // is the temporary root here.
    WriteVer(".", kGood);                   // directly in the parent folder
    WriteExe(".");
    ASSERT_TRUE(Find(path));
    EXPECT_EQ(path, Path("ffmpeg"));
}

TEST_F(ToolSearchTest, MediaInfoUsesItsOwnVersionFileAndLibraryName)
{
    // MediaInfo has its own version file name and a library instead of an executable. WriteExe
    // only supplies a file with that library name.
    WriteVer("_common/mi", "[MAIN]\ntool=mediainfo\nbits=64\nver=18.05.0.0\n", "MediaInfo.ver");
    WriteExe("_common/mi", "libmediainfo.so.0");
    QString path;
    ASSERT_TRUE(Find(path, "MediaInfo", kMediaInfoVersion));
    EXPECT_EQ(path, Path("_common/mi/libmediainfo.so.0"));
    // A tool with no version file anywhere makes the search fail, and the path left by the
    // previous call is cleared.
    EXPECT_FALSE(Find(path, "mkvmerge", "1"));
    EXPECT_TRUE(path.isEmpty());
}

// The start-up search finds every tool of one tree in one walk; a linked
// folder is searched through its link, a link back up ends there.
TEST_F(ToolSearchTest, AllToolsComeFromOneWalkThatFollowsLinksOnce)
{
    // elsewhere/ff holds ffmpeg and ffprobe with their version files. _common/linked points at
    // elsewhere, and _common/mi/up points back at _common, forming a loop.
    WriteVer("elsewhere/ff", kGood);
    WriteExe("elsewhere/ff");
    WriteExe("elsewhere/ff", "ffprobe");
    WriteVer("elsewhere/ff", "[MAIN]\ntool=ffprobe\nbits=64\nver=N-90707-g01170e9db0\n", "ffprobe.ver");
    WriteVer("_common/mi", "[MAIN]\ntool=mediainfo\nbits=64\nver=18.05.0.0\n", "MediaInfo.ver");
    WriteExe("_common/mi", "libmediainfo.so.0");
    ASSERT_TRUE(QFile::link(m_root + "/elsewhere", m_root + "/_common/linked"));
    ASSERT_TRUE(QFile::link(m_root + "/_common", m_root + "/_common/mi/up"));

    // The index looks for both file names during a single walk.
    TVersionFileIndex index({"ffmpeg.ver", "MediaInfo.ver"});
    // The name is given in another letter case and still matches. The result is the path through
    // the link, not the path under elsewhere.
    EXPECT_EQ(index.Find(m_root + "/_common", "FFMPEG.ver"), QStringList{Path("_common/linked/ff/ffmpeg.ver")});
    // EntriesRead counts the directory entries read under _common. A small count shows that the
    // loop through mi/up was cut off.
    const int read = index.EntriesRead(m_root + "/_common");
    EXPECT_GT(read, 0);
    EXPECT_LT(read, 20);  // the link back up is not walked again
    EXPECT_EQ(index.Find(m_root + "/_common", "mediainfo.ver"), QStringList{Path("_common/mi/MediaInfo.ver")});
    EXPECT_EQ(index.EntriesRead(m_root + "/_common"), read);  // answered from the same walk

    // The fields are cleared after InitAppParams, so FindAllTools cannot simply keep a value set
    // up there.
    TAppParams p;
    InitAppParams(p, m_appDir);
    p.ffmpeg = p.ffprobe = p.ffplay = p.MediaInfoDll = QString();
    FindAllTools(p);
    EXPECT_EQ(p.ffmpeg, Path("_common/linked/ff/ffmpeg"));
    EXPECT_EQ(p.ffprobe, Path("_common/linked/ff/ffprobe"));
    EXPECT_EQ(p.MediaInfoDll, Path("_common/mi/libmediainfo.so.0"));
    // findExecutable returns an empty string when ffplay is not installed, and the comparison
    // holds either way.
    EXPECT_EQ(p.ffplay, QStandardPaths::findExecutable("ffplay"));  // no version file: the system's
}

TEST_F(ToolSearchTest, FindFFmpegTriesFieldThenToolsFolderThenVersionFilesThenPath)
{
    TAppParams p;
    InitAppParams(p, m_appDir);
    const QString onPath = QStandardPaths::findExecutable("ffmpeg");
    // The first and last checks need the system's ffmpeg, so the test stops here without one.
    ASSERT_FALSE(onPath.isEmpty()) << "ffmpeg must be installed for this test";

    // Nothing beside the program: the system's ffmpeg.
    EXPECT_EQ(FindFFmpeg(p), onPath);
    EXPECT_EQ(p.ffmpeg, onPath);

    // A matching version file beats PATH.
    WriteVer("_common/ff", kGood);
    WriteExe("_common/ff");
    // A configured path that does not exist is not kept, so the search falls through to the
    // version files.
    p.ffmpeg = m_root + "/missing/ffmpeg";
    EXPECT_EQ(FindFFmpeg(p), Path("_common/ff/ffmpeg"));

    // The tools folder beats the version files.
    WriteExe("app/tools/FFmpeg");
    p.ffmpeg.clear();
    EXPECT_EQ(FindFFmpeg(p), Path("app/tools/FFmpeg/ffmpeg"));

    // An existing configured path is kept (made absolute).
    WriteExe("own", "my-ffmpeg");
    // A relative configured path resolves against the process's current folder. That folder is
    // shared by the whole process, so it is saved and restored; a failing EXPECT does not stop the
    // test, so the restore still runs.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_root);
    p.ffmpeg = "own/my-ffmpeg";
    EXPECT_EQ(FindFFmpeg(p), Path("own/my-ffmpeg"));
    QDir::setCurrent(saved);
}

TEST_F(ToolSearchTest, InstalledProgramSearchesOnlyCommonNotItsWholeParentTree)
{
    // An installed layout: <root>/bin/vexlor with <root>/share/vexlor.
    QDir().mkpath(m_root + "/bin");
    QDir().mkpath(m_root + "/share/vexlor/profiles");
    TAppParams p;
    // With share/vexlor beside bin, InitAppParams gives a ShareDir that differs from AppDir, which
    // marks the installed layout.
    InitAppParams(p, m_root + "/bin");
    ASSERT_NE(p.ShareDir, p.AppDir);
    WriteVer("lib/x", kGood);  // somewhere in the system tree
    WriteExe("lib/x");
    QString path;
    // Without the last argument, the search reaches lib/x under the parent folder. With false it
    // stays inside _common, and FindFFmpeg behaves like the second call, so it returns the
    // system's ffmpeg.
    EXPECT_TRUE(FindToolByVerFile(p.AppDir, "ffmpeg", "64", path, kFFmpegToolsVersion));
    EXPECT_FALSE(FindToolByVerFile(p.AppDir, "ffmpeg", "64", path, kFFmpegToolsVersion, false));
    EXPECT_EQ(FindFFmpeg(p), QStandardPaths::findExecutable("ffmpeg"));

    // The shared "_common" folder still counts.
    WriteVer("_common/ff", kGood);
    WriteExe("_common/ff");
    p.ffmpeg.clear();
    EXPECT_EQ(FindFFmpeg(p), Path("_common/ff/ffmpeg"));
}

// A program unpacked into a big folder (here 60 folders of 100 files beside
// it) reads a bounded number of entries at start: the version file near the
// top is found, one past the bound is not, and the search does not walk the
// rest of the tree.
TEST_F(ToolSearchTest, VersionFileSearchInABigFolderIsBounded)
{
    // 60 folders, each with 100 files and a deeper/still chain, make far more entries than the
    // bound allows.
    for (int d = 0; d < 60; ++d) {
        // The two-digit, zero-padded numbers make the sorted order folder_00 to folder_59, so
        // folder_59/deeper comes last.
        const QString dir = QStringLiteral("%1/folder_%2").arg(m_root).arg(d, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(dir + "/deeper/still"));
        for (int f = 0; f < 100; ++f) {
            QFile file(QStringLiteral("%1/file_%2.txt").arg(dir).arg(f));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    WriteVer("folder_59/deeper", kGood);  // far beyond the bound
    WriteExe("folder_59/deeper");
    int read = 0;
    // read equals the limit exactly, which shows the walk stopped at the bound rather than running
    // out of entries.
    EXPECT_TRUE(FindVersionFiles(m_root, "ffmpeg.ver", &read).isEmpty());
    EXPECT_EQ(read, kVersionFileEntryLimit);
    QString path;
    EXPECT_FALSE(Find(path));

    // "bin" sorts before every "folder_" name, so its version file is read before the bound is
    // reached.
    WriteVer("bin", kGood);  // one level below the parent: read early
    WriteExe("bin");
    EXPECT_EQ(FindVersionFiles(m_root, "FFMPEG.VER", &read), QStringList{Path("bin/ffmpeg.ver")});
    EXPECT_LE(read, kVersionFileEntryLimit);
    ASSERT_TRUE(Find(path));
    EXPECT_EQ(path, Path("bin/ffmpeg"));

    // In a small tree every file is found, folders in sorted order.
    QTemporaryDir small;
    // c/d/e/f/ffmpeg.ver lies four levels down and is left out. The file directly in the root
    // comes first, and "a" precedes "A", which precedes "b".
    for (const char* rel : {"b/ffmpeg.ver", "A/x/ffmpeg.ver", "a/ffmpeg.ver", "ffmpeg.ver", "c/d/e/f/ffmpeg.ver"})
        WriteFile(small.path() + "/" + rel, kGood);
    EXPECT_EQ(FindVersionFiles(small.path(), "ffmpeg.ver", &read),
              (QStringList{small.path() + "/ffmpeg.ver", small.path() + "/a/ffmpeg.ver",
                           small.path() + "/A/x/ffmpeg.ver", small.path() + "/b/ffmpeg.ver"}));
    EXPECT_LT(read, 20);
}

// Needs ffmpeg, ffprobe, ffplay and the MediaInfo library installed on the system. The program
// folder is never created, so only system locations can supply the tools.
TEST(ToolSearchSystem, FindsTheInstalledToolsWithNoConfiguration)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    TAppParams p;
    InitAppParams(p, tmp.path() + "/app");
    const QString ffmpeg = FindFFmpeg(p);
    const QString ffprobe = FindFFprobe(p);
    const QString ffplay = FindFFplay(p);
    const QString mediaInfo = FindMediaInfo(p);

    for (const QString& tool : {ffmpeg, ffprobe, ffplay}) {
        ASSERT_FALSE(tool.isEmpty());
        EXPECT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
    }
    EXPECT_EQ(QFileInfo(ffmpeg).fileName(), "ffmpeg");
    EXPECT_EQ(QFileInfo(ffprobe).fileName(), "ffprobe");
    EXPECT_EQ(QFileInfo(ffplay).fileName(), "ffplay");
    // Each Find function stores its result in the matching field of p as well as returning it.
    EXPECT_EQ(p.ffprobe, ffprobe);
    EXPECT_EQ(p.MediaInfoDll, mediaInfo);

    ASSERT_FALSE(mediaInfo.isEmpty());
    EXPECT_TRUE(QFileInfo(mediaInfo).isAbsolute());
    // Loading the library and resolving MediaInfo_New shows that the path names the MediaInfo
    // library itself, not just some file with that name.
    QLibrary lib(mediaInfo);
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    EXPECT_NE(lib.resolve("MediaInfo_New"), nullptr);

    // Searching again with the found paths keeps them.
    EXPECT_EQ(FindFFmpeg(p), ffmpeg);
    EXPECT_EQ(FindMediaInfo(p), mediaInfo);
}

}  // namespace

namespace {

// Records each message instead of showing it, and answers Ok to every call.
class TRecordingPresenter : public TMessagePresenter {
public:
    TMessageResult Show(const QString& text, const QString& caption, QObject*, TMessageIcon icon,
                        TMessageButtons) override
    {
        Texts << text;
        Captions << caption;
        Icons << icon;
        return TMessageResult::Ok;
    }
    QStringList Texts, Captions;
    QList<TMessageIcon> Icons;
};

TEST(ToolSearchMessage, MissingFFmpegWarningNamesThePackageAndTheProgram)
{
    // Lang() is shared by the whole process, so the string is replaced for this test and restored
    // afterwards.
    const QString saved = Lang().Main.FFmpegNotExists;
    // The "\\n" pairs are a literal backslash and n. The expected text shows that the message
    // turns each pair into CRLF and fills the two %s with the package name and the program name,
    // in that order.
    Lang().Main.FFmpegNotExists = "Could not find FFmpeg!\\n\\nInstall the package %s. Get %s from the site.";
    TRecordingPresenter presenter;
    SetMessagePresenter(&presenter);
    ShowFFmpegNotFound();
    // Unset before the presenter on the stack goes out of scope.
    SetMessagePresenter(nullptr);
    Lang().Main.FFmpegNotExists = saved;

    ASSERT_EQ(presenter.Texts.size(), 1);
    EXPECT_EQ(presenter.Texts[0].toStdString(),
        "Could not find FFmpeg!\r\n\r\nInstall the package ffmpeg. Get Vexlor from the site.");
    EXPECT_EQ(presenter.Captions[0], "Vexlor");
    EXPECT_EQ(presenter.Icons[0], TMessageIcon::Warning);
}

}  // namespace
