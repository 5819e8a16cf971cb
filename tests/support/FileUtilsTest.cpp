/*
 * Tests the file helpers against real files in temporary folders. It covers path trimming,
 * standard folders, file size, forced deletion, text saving with encodings and CRLF line ends,
 * file-time round trips and the recursive FindFiles search. Small helpers write and read whole
 * files and turn found paths into paths relative to the search root, so results compare as short
 * lists. FindFilesTest builds a fixed tree under root, plus a folder beside it that only links
 * reach; sorted comparisons are used wherever the test does not fix the listing order. The
 * Unix-only cases rely on symlinks, FIFOs and permission bits.
 */
#include "support/FileUtils.h"

#include <gtest/gtest.h>

#include "common/SupportPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Returns false if the file cannot be opened or not every byte was written, so ASSERT_TRUE stops a
// test whose setup failed.
bool WriteFile(const QString& path, const QByteArray& data = "x")
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields a marker that matches no expected content, so a read failure shows
    // up as a mismatch rather than looking like an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Paths relative to base, for comparing search results.
QStringList Relative(const QString& base, const QStringList& paths)
{
    QStringList out;
    for (const QString& p : paths)
        out.append(QDir(base).relativeFilePath(p));
    return out;
}

}  // namespace

TEST(FileUtils, DropTrailingDotAndSeparator)
{
    // Only one trailing "." or separator is removed: "a/./" keeps "a/.", "/a/.." is left alone,
    // and a root stays a root, so "/." becomes "/".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/a/b/.", "/a/b"}, {"/a/b/", "/a/b"}, {"/a/b", "/a/b"}, {"/", "/"},   {"/.", "/"},
        {"", ""},           {"a/", "a"},       {"a/./", "a/."},  {"/a/..", "/a/.."},
#ifdef Q_OS_WIN
        {"C:\\.", "C:"},    {"C:\\", "C:"},    {"C:\\x\\.", "C:\\x"}, {"C:\\x\\", "C:\\x"},
#else
        {"/a/name.", "/a/name."},  // a dot ending a name is part of it here
        {"/a\\", "/a\\"},          // a backslash is an ordinary character here
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(DropTrailingDotAndSeparator(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(FileUtils, StandardFolders)
{
    EXPECT_EQ(ExeDir(), QCoreApplication::applicationDirPath());
    EXPECT_TRUE(DirExists(ExeDir()));
    EXPECT_FALSE(ExeDir().endsWith('/'));

    // Unlike ExeDir, TempDir is expected to end with a separator. Canonical paths are compared so
    // that two spellings of the same temp folder still count as equal.
    const QString temp = TempDir("fallback");
    EXPECT_TRUE(temp.endsWith('/')) << temp.toStdString();
    EXPECT_TRUE(DirExists(temp));
    EXPECT_EQ(QDir(temp).canonicalPath(), QDir(QDir::tempPath()).canonicalPath());

    EXPECT_EQ(SpecialFolder(TSpecialFolder::Movies, "x"),
              QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    EXPECT_EQ(SpecialFolder(TSpecialFolder::Documents, "x"),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(DesktopDir(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

TEST(FileUtils, DirExistsAndLongPathPrefix)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("f.txt");
    ASSERT_TRUE(WriteFile(file));
    EXPECT_TRUE(DirExists(tmp.path()));
    EXPECT_FALSE(DirExists(file));
    EXPECT_FALSE(DirExists(tmp.filePath("missing")));
    EXPECT_FALSE(DirExists(""));

#ifdef Q_OS_WIN
    // On Windows a drive path gets the long-path prefix, a UNC path is left as it is, and removal
    // strips the prefix again; elsewhere both calls return the path unchanged.
    EXPECT_EQ(AddLongPathPrefix("C:\\x"), "\\\\?\\C:\\x");
    EXPECT_EQ(AddLongPathPrefix("\\\\server\\share"), "\\\\server\\share");
    EXPECT_EQ(RemoveLongPathPrefix("\\\\?\\C:\\x"), "C:\\x");
#else
    EXPECT_EQ(AddLongPathPrefix("/a/b"), "/a/b");
    EXPECT_EQ(RemoveLongPathPrefix("/a/b"), "/a/b");
#endif
}

TEST(FileUtils, GetFileSize64)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("data.bin");
    ASSERT_TRUE(WriteFile(file, QByteArray(1234, 'z')));
    EXPECT_EQ(GetFileSize64(file), 1234);
    // A missing or empty name gives 0 but a folder gives -1, so callers can tell the two apart.
    // The unreadable case below shows the size must not depend on opening the file.
    EXPECT_EQ(GetFileSize64(tmp.filePath("missing.bin")), 0);
    EXPECT_EQ(GetFileSize64(""), 0);
    EXPECT_EQ(GetFileSize64(tmp.path()), -1);

    // A file we may not open still has a size.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));
    EXPECT_EQ(GetFileSize64(file), 1234);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    ASSERT_TRUE(WriteFile(tmp.filePath("empty.bin"), QByteArray()));
    EXPECT_EQ(GetFileSize64(tmp.filePath("empty.bin")), 0);
}

TEST(FileUtils, ForceDeleteFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());

    const QString readOnly = tmp.filePath("ro.txt");
    ASSERT_TRUE(WriteFile(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser));
    // A read-only file is still deleted, and a name that does not exist counts as success, so the
    // result means the file is gone, not that this call removed it.
    EXPECT_TRUE(ForceDeleteFile(readOnly));
    EXPECT_FALSE(QFileInfo::exists(readOnly));

    EXPECT_TRUE(ForceDeleteFile(tmp.filePath("never-there.txt")));

    const QString sub = tmp.filePath("sub");
    ASSERT_TRUE(QDir().mkdir(sub));
    EXPECT_FALSE(ForceDeleteFile(sub));  // folders are not files
    EXPECT_TRUE(DirExists(sub));

#ifdef Q_OS_UNIX
    // A dangling link is still an entry that needs deleting.
    const QString dangling = tmp.filePath("dangling");
    ASSERT_TRUE(QFile::link(tmp.filePath("nowhere"), dangling));
    EXPECT_TRUE(ForceDeleteFile(dangling));
    EXPECT_FALSE(QFileInfo(dangling).isSymLink());

    // Deleting a link to a read-only file removes the link and leaves the
    // file and its permissions alone.
    const QString target = tmp.filePath("target.txt");
    const QString link = tmp.filePath("link.txt");
    ASSERT_TRUE(WriteFile(target));
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_TRUE(ForceDeleteFile(link));
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(QFile::permissions(target) & QFileDevice::WriteOwner, QFileDevice::Permissions());
#endif
}

TEST(FileUtils, SaveTextToFileEncodingsAndLineEnds)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("out.txt");
    // The text mixes \n, \r\n and a lone \r and has no final line end. Each kind becomes \r\n and
    // one is added after "d", giving four CRLF pairs.
    const QString text = QStringLiteral("Ä1\nb2\r\nc3\rd");

    ASSERT_TRUE(SaveTextToFile(file, text, TTextEncoding::Utf8));
    EXPECT_EQ(ReadFile(file), QByteArray("\xC3\x84" "1\r\nb2\r\nc3\r\nd\r\n"));

    ASSERT_TRUE(SaveTextToFile(file, text, TTextEncoding::Utf8Bom));
    // Utf8Bom writes the UTF-8 byte order mark before exactly the bytes of the plain UTF-8 case.
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF\xC3\x84" "1\r\nb2\r\nc3\r\nd\r\n"));

    // In UTF-16LE each line end takes two code units and the character outside the Basic
    // Multilingual Plane takes a surrogate pair: 2 bytes of mark, 2 for Ä, 4 for \r\n, 4 for the
    // pair and 4 for the final \r\n make 16.
    ASSERT_TRUE(SaveTextToFile(file, QStringLiteral("Ä\n\U0001F600"), TTextEncoding::Utf16LEBom));
    // The length is passed because the literal holds zero bytes, and QByteArray would otherwise
    // stop at the first one.
    EXPECT_EQ(ReadFile(file),
              QByteArray("\xFF\xFE\xC4\x00\r\x00\n\x00\x3D\xD8\x00\xDE\r\x00\n\x00", 16));

    // A text that already ends its last line gets no extra empty line; blank
    // lines inside stay.
    ASSERT_TRUE(SaveTextToFile(file, "a\r\n\r\nb\r\n", TTextEncoding::Utf8));
    EXPECT_EQ(ReadFile(file), QByteArray("a\r\n\r\nb\r\n"));

    ASSERT_TRUE(SaveTextToFile(file, "", TTextEncoding::Utf8Bom));
    // An empty text writes only the mark: with no line there is no line end to add.
    EXPECT_EQ(ReadFile(file), QByteArray("\xEF\xBB\xBF"));

    EXPECT_FALSE(SaveTextToFile(tmp.filePath("missing/out.txt"), "x", TTextEncoding::Utf8));
    EXPECT_FALSE(SaveTextToFile(tmp.path(), "x", TTextEncoding::Utf8));  // a folder
}

TEST(FileUtils, FileTimesRoundTrip)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString source = tmp.filePath("source.mkv");
    const QString target = tmp.filePath("target.mp4");
    ASSERT_TRUE(WriteFile(source));
    ASSERT_TRUE(WriteFile(target));

    TFileTimes set;
    // Both times carry milliseconds, so the round trip is checked below whole seconds.
    set.LastAccess = QDateTime(QDate(2011, 3, 4), QTime(5, 6, 7, 890));
    set.LastWrite = QDateTime(QDate(2009, 12, 31), QTime(23, 59, 58, 120));
    ASSERT_TRUE(SetFileTimes(source, set));

    TFileTimes read;
    ASSERT_TRUE(GetFileTimes(source, read));
    EXPECT_EQ(read.LastAccess, set.LastAccess);
    EXPECT_EQ(read.LastWrite, set.LastWrite);

    // Copying the dates of one file to another, as a conversion does.
    ASSERT_TRUE(SetFileTimes(target, read));
    TFileTimes copied;
    ASSERT_TRUE(GetFileTimes(target, copied));
    EXPECT_EQ(copied.LastAccess, set.LastAccess);
    EXPECT_EQ(copied.LastWrite, set.LastWrite);

    TFileTimes untouched;
    EXPECT_FALSE(GetFileTimes(tmp.filePath("missing"), untouched));
    EXPECT_FALSE(SetFileTimes(tmp.filePath("missing"), set));
    // A default TFileTimes holds null dates, and SetFileTimes is expected to refuse it rather than
    // write them.
    EXPECT_FALSE(SetFileTimes(target, TFileTimes{}));
}

// ---- FindFiles ------------------------------------------------------------------

class FindFilesTest : public testing::Test {
protected:
    // root holds two .mkv files that differ in case, a file with no extension, a dot-file, sub1
    // with a deeper folder, and Sub2 with only a .txt. "outside" sits beside root, so only a link
    // can bring its file into a search of root.
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        root = m_tmp.filePath("root");
        outside = m_tmp.filePath("outside");
        for (const char* d : {"root", "root/sub1", "root/sub1/deep", "root/Sub2", "outside"})
            ASSERT_TRUE(QDir().mkpath(m_tmp.filePath(d)));
        for (const char* f : {"root/a.mkv", "root/B.MKV", "root/noext", "root/.hidden.mkv",
                              "root/sub1/c.mkv", "root/sub1/deep/d.mkv", "root/Sub2/e.txt",
                              "outside/o.mkv"})
            ASSERT_TRUE(WriteFile(m_tmp.filePath(f)));
    }

    // Searches root unless another folder is given, and returns the paths relative to root; depth
    // 0 means root alone.
    QStringList Find(const QString& mask, int depth, bool linkedFiles = true, bool linkedDirs = true,
                     const QString& dir = QString())
    {
        QStringList list;
        FindFiles(mask, dir.isEmpty() ? root : dir, list, depth, linkedFiles, linkedDirs);
        return Relative(root, list);
    }

    static QStringList Sorted(QStringList l)
    {
        l.sort();
        return l;
    }

    QTemporaryDir m_tmp;
    QString root, outside;
};

TEST_F(FindFilesTest, DepthLimitsTheLevelsSearched)
{
    // Depth counts folder levels below the start: 0 lists root, 1 adds sub1 and 2 adds sub1/deep.
    // A negative depth acts like 0, and the dot-file is listed at every depth.
    EXPECT_EQ(Sorted(Find("*.mkv", 0)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv"}));
    EXPECT_EQ(Sorted(Find("*.mkv", 1)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "sub1/c.mkv"}));
    EXPECT_EQ(Sorted(Find("*.mkv", 2)),
              (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "sub1/c.mkv", "sub1/deep/d.mkv"}));
    EXPECT_EQ(Find("*.mkv", -3), Find("*.mkv", 0));
}

TEST_F(FindFilesTest, MasksMatchWithoutRegardToCase)
{
    // "*.*" also matches "noext", so it means any name, not only names with a dot. "?.MKV" finds
    // both a.mkv and B.MKV because case is ignored.
    EXPECT_EQ(Sorted(Find("*.*", 0)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "noext"}));
    EXPECT_EQ(Sorted(Find("?.MKV", 0)), (QStringList{"B.MKV", "a.mkv"}));
    EXPECT_EQ(Find("noext", 0), QStringList{"noext"});
    EXPECT_EQ(Find("*.txt", 0), QStringList{});
    EXPECT_EQ(Find("[ab].mkv", 0), QStringList{});  // brackets are not wildcards
    EXPECT_EQ(Sorted(Find("*", 0)), Sorted(Find("*.*", 0)));
}

TEST_F(FindFilesTest, FoldersComeInCaseInsensitiveOrderAndResultsAppend)
{
    ASSERT_TRUE(WriteFile(m_tmp.filePath("root/sub1/z.txt")));
    QStringList list{"earlier"};
    // In plain code-point order "Sub2" would come before "sub1", so z.txt arriving first shows the
    // subfolders are visited in case-insensitive order.
    FindFiles("*.txt", root + "/", list, 1, true, true);  // trailing separator tolerated
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], "earlier");
    EXPECT_EQ(list[1], root + "/sub1/z.txt");  // "sub1" before "Sub2" without regard to case
    EXPECT_EQ(list[2], root + "/Sub2/e.txt");

    list.clear();
    // A start folder that does not exist leaves the list empty instead of failing.
    FindFiles("*.*", m_tmp.filePath("missing"), list, 5, true, true);
    EXPECT_TRUE(list.isEmpty());
}

#ifdef Q_OS_UNIX
TEST_F(FindFilesTest, LinksAreFollowedOnlyWhenAskedAndLoopsEnd)
{
    // The links are a file link, a link to the outside folder, an absolute and a relative link
    // back up the tree, and a link to nothing.
    ASSERT_TRUE(QFile::link(root + "/a.mkv", root + "/linked.mkv"));
    ASSERT_TRUE(QFile::link(outside, root + "/sub1/out"));
    ASSERT_TRUE(QFile::link(root, root + "/sub1/deep/loop"));   // back to the top
    ASSERT_TRUE(QFile::link("..", root + "/Sub2/up"));          // relative loop
    ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/dangling.mkv"));

    // Without linked files linked.mkv is skipped. The dangling link is not listed even when linked
    // files are allowed, because it leads to no file.
    EXPECT_EQ(Sorted(Find("*.mkv", 0, false, false)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv"}));
    EXPECT_EQ(Sorted(Find("*.mkv", 0, true, false)),
              (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "linked.mkv"}));

    // Depth 20 is far deeper than the tree, so only loop detection can end the walks through
    // "loop" and "up"; none of root's files shows up again under sub1/deep/loop.
    EXPECT_EQ(Sorted(Find("*.mkv", 20, false, false)),
              (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "sub1/c.mkv", "sub1/deep/d.mkv"}));
    // With linked folders the walk still ends, and every real folder is
    // searched once.
    EXPECT_EQ(Sorted(Find("*.mkv", 20, false, true)),
              (QStringList{".hidden.mkv", "B.MKV", "a.mkv", "sub1/c.mkv", "sub1/deep/d.mkv",
                           "sub1/out/o.mkv"}));
}

TEST_F(FindFilesTest, SpecialFilesAreNotListed)
{
    // A FIFO named like a video must stay out of the list next to the regular files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/pipe.mkv").constData(), 0600), 0);
    EXPECT_EQ(Sorted(Find("*.mkv", 0)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv"}));
}

TEST_F(FindFilesTest, UnreadableFolderKeepsWhatWasFound)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: folder permissions do not block reading";
    const QString sub = root + "/sub1";
    ASSERT_TRUE(QFile::setPermissions(sub, QFileDevice::Permissions()));
    // sub1 cannot be read, so c.mkv and everything under deep are lost, while the files already
    // found at the top remain.
    const QStringList found = Sorted(Find("*.mkv", 3));
    // Permissions are put back before any check, so cleanup can remove sub1 whatever the result.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(found, (QStringList{".hidden.mkv", "B.MKV", "a.mkv"}));
}
#endif

TEST_F(FindFilesTest, CallbacksReportProgressAndCanStop)
{
    QStringList list;
    QList<int> scans;
    QStringList dirs;
    QList<QList<int>> fileCalls;
    // OnFile receives the folder total, the running file count and the index of the file's folder;
    // OnDir receives the folder count including the new folder; OnScan receives a running count of
    // entries examined. Every OnFile call sees 3 folders, so all folders are found before any file
    // is listed. Root's three .mkv files give counts 1 to 3 at index 0, and c.mkv gives count 4 at
    // index 1.
    FindFiles(
        "*.mkv", root, list, 1, true, true,
        [&](int folderCount, int fileCount, int folderIndex, const QString& path) {
            fileCalls.append({folderCount, fileCount, folderIndex});
            // The path equals the last list entry, so each file is appended before OnFile runs.
            EXPECT_EQ(path, list.last());
            return true;
        },
        [&](int folderCount, const QString& path) {
            dirs.append(QString::number(folderCount) + ":" + QDir(root).relativeFilePath(path));
            return true;
        },
        [&](int n) {
            scans.append(n);
            return true;
        });
    // The top folder holds 6 entries: 4 files and 2 folders.
    EXPECT_EQ(scans, (QList<int>{1, 2, 3, 4, 5, 6}));
    // Folders are reported as they are found, counting the top folder.
    ASSERT_EQ(dirs.size(), 2);
    EXPECT_TRUE(dirs[0].startsWith("2:") && dirs[1].startsWith("3:")) << dirs.join(' ').toStdString();
    // Counts 2 and 3 include root as folder 1; the test does not fix which subfolder is reported
    // first, hence the sorted comparison.
    EXPECT_EQ(Sorted({dirs[0].mid(2), dirs[1].mid(2)}), (QStringList{"Sub2", "sub1"}));
    ASSERT_EQ(fileCalls.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fileCalls[i], (QList<int>{3, i + 1, 0}));  // the top folder sorts first
    EXPECT_EQ(fileCalls[3], (QList<int>{3, 4, 1}));          // then sub1 (Sub2 has no .mkv)

    // A false OnScan stops looking for folders but still lists the files of
    // the folders found.
    list.clear();
    // OnScan returns false at once, so no subfolder is found and only root's files are listed,
    // even at depth 5.
    FindFiles("*.mkv", root, list, 5, true, true, {}, {}, [](int) { return false; });
    EXPECT_EQ(Sorted(Relative(root, list)), (QStringList{".hidden.mkv", "B.MKV", "a.mkv"}));

    // A false OnFile ends the search after that file.
    list.clear();
    // "fileCount < 2" is true for the first file and false for the second, so two files are kept:
    // the one for which OnFile returned false stays in the list.
    FindFiles("*.*", root, list, 5, true, true,
              [](int, int fileCount, int, const QString&) { return fileCount < 2; });
    EXPECT_EQ(list.size(), 2);

    // A false OnDir ends the whole search.
    list.clear();
    int dirCalls = 0;
    // OnDir refuses on its first call, before any file is listed, so the list stays empty.
    FindFiles("*.*", root, list, 5, true, true, {}, [&](int, const QString&) {
        ++dirCalls;
        return false;
    });
    EXPECT_EQ(dirCalls, 1);
    EXPECT_TRUE(list.isEmpty());
}
