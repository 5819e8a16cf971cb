// Adding files, folders and dropped names to the list, with the analysis
// stand-in and, in the integration cases, with the real tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/FileListFixtures.h"
#include "common/TestMedia.h"
#include "encoding/EncoderControls.h"
#include "filelist/FileListModel.h"
#include "media/AnalysisCache.h"
#include "media/EncoderProbe.h"
#include "lang/AppStrings.h"
#include "media/MediaInfo.h"
#include "media/VideoFileInfo.h"

using namespace FileList;
using namespace FileListFixtures;

namespace {

class TFileListAddTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary tree cannot be created, the ASSERT in SetUp stops the test before its
        // body runs, so no test works on a missing folder.
        ASSERT_TRUE(tree.IsValid());
        model.SetStrings(&lang);
        params.AcceptAllMediaFiles = true;
        params.SplitChapters = true;
        params.DragAcceptDirectories = true;
        params.FileAnalysis = faNone;
        // The model gets its own copy of params only through SetAddParams, so every later change
        // to params needs another SetAddParams call, as SetMode and the loops below do.
        model.SetAddParams(params);
        // Every test starts with the default fake analyzer, so none reaches the real tools unless
        // it installs them itself.
        UseFake(TFakeMedia{});
    }

    void UseFake(const TFakeMedia& media)
    {
        // A new counter object is made for each analyzer, so the counts start at zero after every
        // UseFake; the old counters keep only what the previous analyzer recorded.
        calls = std::make_shared<TAnalyzerCalls>();
        model.SetAnalyzer(FakeAnalyzer(media, calls));
    }

    void SetMode(TFileAnalysis mode)
    {
        params.FileAnalysis = mode;
        model.SetAddParams(params);
    }

    // File names in model order; chapter rows give their stored name, including the leading
    // blanks.
    QStringList FileNames() const
    {
        QStringList out;
        for (const TFileListRow& r : model.Rows())
            out << r.FileName;
        return out;
    }

    TTempTree tree;
    TAppStrings lang;
    TFileListModel model;
    TFileListAddParams params;
    // Shared with the fake analyzer; the tests read its MediaInfo, FFmpeg and Chapters counts to
    // see which analysis paths ran.
    std::shared_ptr<TAnalyzerCalls> calls;
};

}  // namespace

TEST_F(TFileListAddTest, NoAnalysisFillsOnlyNameFolderSizeIconAndStatus)
{
    // Counts how often the icon provider is asked, to show that an icon is looked up once for each
    // key.
    int providerCalls = 0;
    model.Icons().SetProvider([&](const QString& key, const QString&) {
        ++providerCalls;
        // Only the upper-case extension key gets an icon, and the value 7 makes it easy to spot in
        // the row.
        return key == ".MKV" ? 7 : -1;
    });
    const QString f = tree.File("v/clip one.mkv", QByteArray(1234, 'x'));
    // AddToList returns the number of rows it added; a plain file gives one row.
    ASSERT_EQ(model.AddToList(f, true), 1);
    EXPECT_EQ(calls->MediaInfo + calls->FFmpeg + calls->Chapters, 0);

    // The expected row leaves every field at its default except those a folder listing gives, so
    // an analysis column that is filled by mistake fails and names its column.
    TFileListRow expected;
    expected.No = 1;
    expected.Active = true;
    expected.Icon = 7;
    expected.IconKey = ".MKV";
    expected.FullFileName = f;
    expected.FileName = "clip one.mkv";
    expected.Directory = tree.Path("v");
    expected.Size = 1234;
    expected.Status = "Ready";
    const TFileListRow& row = model.Row(0);
    for (int c = 0; c < ColumnCount; ++c)
        EXPECT_EQ(RowValue(row, c), RowValue(expected, c)) << ColumnInfo(c).Name;
    EXPECT_EQ(row.IconKey, expected.IconKey);

    // A second file of the same type (other letter case) reuses the icon entry.
    ASSERT_EQ(model.AddToList(tree.File("v/other.MKV"), false), 1);
    EXPECT_EQ(model.Row(1).Icon, 7);
    // The second argument of false adds the row unchecked.
    EXPECT_FALSE(model.IsChecked(1));
    // A single provider call for two files shows that ".MKV" and ".mkv" map to one cached key.
    EXPECT_EQ(providerCalls, 1);
}

// Without analysis a row is what the folder listing gives: nothing is read
// or queued for it (also with the worker pool on), the cache gets no entry
// and the plan column asks for no reading.
TEST_F(TFileListAddTest, NoAnalysisKeepsNoAnalysisAndRowsShareRepeatedTexts)
{
    model.SetPooledAnalysis(true, 2);
    // Default encoder controls and an empty encoder list give PlanSummary settings to work from,
    // so an empty summary comes from the row and not from missing settings.
    model.SetPlanSettings(TEncoderControls{}, TEncoderList{});
    for (const char* name : {"a.mkv", "b.mkv", "c.mp4"})
        ASSERT_EQ(model.AddToList(tree.File(name, QByteArray(100, 'x')), true), 1);
    ASSERT_EQ(model.RowCount(), 3);
    EXPECT_EQ(model.PendingAnalyses(), 0);
    for (int r = 0; r < 3; ++r) {
        EXPECT_FALSE(model.IsAwaitingAnalysis(r));
        // A ticket of zero is what a row keeps when no analysis was queued for it.
        EXPECT_EQ(model.Row(r).AnalysisTicket, 0u);
        EXPECT_TRUE(model.PlanSummary(r).isEmpty());
    }
    // Both waits drain any background work before the calls are counted, so an analysis that
    // finished late would still make the count non-zero.
    model.WaitForAnalyses();
    model.AnalysisCache().WaitForPrefetches();
    EXPECT_EQ(calls->MediaInfo + calls->FFmpeg + calls->Chapters, 0);
    EXPECT_EQ(model.AnalysisCache().Count(), 0);
    // Rows of one folder share its text.
    EXPECT_TRUE(model.Row(0).Directory.isSharedWith(model.Row(2).Directory));

    // Analysed rows share the texts that repeat from file to file.
    TFileAnalyzer fresh;
    fresh.MediaInfo = [](const QString&, const TFileListAddParams&, TVideoFileInfo& info) {
        info.NumberOfVideoStreams = 1;
        // The codec and profile texts are built from bytes on every call, so each result is a new
        // QString and any sharing between rows must come from the model.
        info.VideoStreams[0].Codec = QString::fromLatin1(QByteArray("AVC"));
        info.VideoStreams[0].Profile = QString::fromLatin1(QByteArray("High@L4"));
    };
    model.SetAnalyzer(fresh);
    SetMode(faQuick);
    for (const char* name : {"d.mkv", "e.mkv"})
        ASSERT_EQ(model.AddToList(tree.File(name), true), 1);
    model.WaitForAnalyses();
    EXPECT_EQ(model.Row(3).VideoCodec, "AVC");
    EXPECT_TRUE(model.Row(3).VideoCodec.isSharedWith(model.Row(4).VideoCodec));
    EXPECT_TRUE(model.Row(3).VideoProfile.isSharedWith(model.Row(4).VideoProfile));
}

TEST_F(TFileListAddTest, AcceptedExtensionsByEveryWayOfAdding)
{
    tree.File("in/a.avi");
    tree.File("in/b.mkv");
    tree.File("in/c.txt");
    tree.File("in/d.MKV");
    // The list file names a.avi, c.txt and b.mkv on CRLF lines; c.txt must be filtered out even
    // though it is listed.
    const QString lst = tree.File("list.lst", (tree.Path("in/a.avi") + "\r\n" + tree.Path("in/c.txt") + "\r\n" +
                                               tree.Path("in/b.mkv") + "\r\n").toUtf8());
    struct TCase {
        bool AcceptAll;
        QStringList Expected;
    };
    // Without AcceptAll only .mkv passes, in either letter case; with it .avi passes too; .txt
    // never passes.
    for (const TCase& c : {TCase{false, {"b.mkv", "d.MKV"}}, TCase{true, {"a.avi", "b.mkv", "d.MKV"}}}) {
        params.AcceptAllMediaFiles = c.AcceptAll;
        model.SetAddParams(params);

        // The list is cleared before each way of adding, so every check starts from an empty list.
        model.Clear();
        for (const char* n : {"in/a.avi", "in/b.mkv", "in/c.txt", "in/d.MKV"})
            model.AddToList(tree.Path(n), true);
        EXPECT_EQ(FileNames(), c.Expected) << "AddToList all=" << c.AcceptAll;

        model.Clear();
        model.AddFolder(tree.Path("in"));
        QStringList names = FileNames();
        // Folder order comes from the file system, so the names are sorted before they are
        // compared.
        names.sort();
        EXPECT_EQ(names, c.Expected) << "AddFolder all=" << c.AcceptAll;

        model.Clear();
        model.AddDroppedPaths({tree.Path("in/c.txt"), tree.Path("in/a.avi")});
        const QStringList dropped = c.AcceptAll ? QStringList{"a.avi"} : QStringList{};
        EXPECT_EQ(FileNames(), dropped) << "drop";

        model.Clear();
        model.LoadFileList(lst);
        // A list file keeps the order of its lines: a.avi comes before b.mkv.
        const QStringList listed = c.AcceptAll ? QStringList{"a.avi", "b.mkv"} : QStringList{"b.mkv"};
        EXPECT_EQ(FileNames(), listed) << "list";
    }
}

TEST_F(TFileListAddTest, SkipsListedMissingAndNonFiles)
{
    const QString f = tree.File("v/Movie.mkv");
    tree.File("v/MOVIE.MKV");  // a second file whose path differs only in letter case
    tree.Dir("v/folder.mkv");
    EXPECT_EQ(model.AddToList(f, true), 1);
    // Adding the same path again returns 0 and adds no row.
    EXPECT_EQ(model.AddToList(f, true), 0);
    EXPECT_EQ(model.AddToList(tree.Path("v/./sub/../Movie.mkv"), true), 0);  // same file, other spelling
    // A missing path, a folder with a media extension and an empty name each add nothing.
    EXPECT_EQ(model.AddToList(tree.Path("v/missing.mkv"), true), 0);
    EXPECT_EQ(model.AddToList(tree.Path("v/folder.mkv"), true), 0);
    EXPECT_EQ(model.AddToList("", true), 0);
    EXPECT_EQ(model.RowCount(), 1);
    // On Windows the two spellings name one file; elsewhere they are two
    // files and both are listed.
#ifdef Q_OS_WIN
    EXPECT_EQ(model.AddToList(tree.Path("v/MOVIE.MKV"), true), 0);
#else
    EXPECT_EQ(model.AddToList(tree.Path("v/MOVIE.MKV"), true), 1);
    EXPECT_EQ(model.RowFileNameCell(1), "MOVIE.MKV");
    // Removing the second spelling keeps row indexes the same on every platform, so rel.mkv lands
    // in row 1 below.
    model.removeRows(1, 1);
#endif

    // A relative name is made absolute against the working folder.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tree.Path("v")));
    tree.File("v/rel.mkv");
    const int added = model.AddToList("rel.mkv", true);
    // The working folder is restored before the ASSERT, so a failure cannot leave later tests in
    // the changed folder.
    QDir::setCurrent(cwd);
    ASSERT_EQ(added, 1);
    // RowFilePath returns the absolute path.
    EXPECT_EQ(model.RowFilePath(1), tree.Path("v/rel.mkv"));
    EXPECT_TRUE(QFileInfo(model.Row(1).FullFileName).isAbsolute());
}

TEST_F(TFileListAddTest, ChapterRowsForTwoOrMoreChapters)
{
    // The chapter rows below carry IconKey ".CHAPTER" and get icon 3 from this entry.
    model.Icons().AddIcon(".chapter", [] { return 3; });
    SetMode(faQuick);
    TFakeMedia media;
    media.Menu = true;
    // With 3000 ms and three chapters, the chapters below start at 0, 1000 and 2000 ms.
    media.DurationMs = 3000;

    media.Chapters = 1;
    UseFake(media);
    model.AddToList(tree.File("one.mkv", QByteArray(1000, 'x')), true);
    ASSERT_EQ(model.RowCount(), 1);
    EXPECT_TRUE(model.IsChecked(0));
    // With a single chapter the chapter reader is asked, but no chapter rows are made and Menu
    // stays 0.
    EXPECT_EQ(model.Value(0, colMenu).toInt(), 0);
    EXPECT_EQ(calls->Chapters, 1);

    media.Chapters = 3;
    UseFake(media);
    const QString three = tree.File("three.mkv", QByteArray(1000, 'x'));
    // The result is 4: the file row plus three chapter rows.
    ASSERT_EQ(model.AddToList(three, true), 4);
    ASSERT_EQ(model.RowCount(), 5);
    const TFileListRow& file = model.Row(1);
    // The file row is unchecked, and each chapter row is checked.
    EXPECT_FALSE(file.Active);
    EXPECT_EQ(file.Menu, 1);
    EXPECT_EQ(file.ChapterCount, 3);
    // A value of -1 marks "no chapter" on the file row.
    EXPECT_EQ(file.ChapterNo, -1);
    EXPECT_EQ(file.ChapterStart, -1);
    for (int i = 0; i < 3; ++i) {
        const int r = 2 + i;
        const TFileListRow& ch = model.Row(r);
        EXPECT_TRUE(model.IsChapterRow(r));
        EXPECT_TRUE(ch.Active);
        // No counts from 1 over all rows, so row 2 has No 3.
        EXPECT_EQ(ch.No, r + 1);
        EXPECT_EQ(ch.ChapterNo, i + 1);
        EXPECT_EQ(ch.ChapterTitle, QStringLiteral("Part %1").arg(i + 1));
        EXPECT_EQ(ch.ChapterStart, i * 1000);
        EXPECT_EQ(ch.ChapterEnd, (i + 1) * 1000);
        EXPECT_EQ(ch.Duration, 1000.0);
        // 1000 bytes shared among three equal chapters gives the integer 333.
        EXPECT_EQ(ch.Size, 333);  // a third of the file
        // Eight blanks indent the name in FileName and FullFileName; RowFilePath removes them and
        // returns the file's real path.
        EXPECT_EQ(ch.FileName, "        three.mkv");
        EXPECT_EQ(ch.FullFileName, "        " + three);
        EXPECT_EQ(ch.IconKey, ".CHAPTER");
        EXPECT_EQ(ch.Icon, 3);
        EXPECT_EQ(ch.Status, "Ready");
        EXPECT_EQ(model.RowFilePath(r), three);
    }
    EXPECT_EQ(model.DisplayText(2, colChapterStart), "00:00:00");
    // The file row's ChapterStart of -1 is shown as an empty cell.
    EXPECT_EQ(model.DisplayText(1, colChapterStart), "");

    // Chapter splitting off, or no menu stream: the chapter reader is not asked.
    for (bool split : {false, true}) {
        params.SplitChapters = split;
        model.SetAddParams(params);
        // With split false the menu is present but splitting is off; with split true splitting is
        // on but there is no menu. In both cases the chapter reader must not be asked.
        media.Menu = !split;  // with splitting on, the file has no menu stream
        UseFake(media);
        model.Clear();
        model.AddToList(three, true);
        EXPECT_EQ(model.RowCount(), 1);
        EXPECT_EQ(calls->Chapters, 0);
    }
}

TEST_F(TFileListAddTest, FullModeAsksFFmpegOnlyForIncompleteResults)
{
    struct TCase {
        const char* What;
        double Duration;
        int Bitrate;
        double Fps;
        bool Video;
        bool FFmpegExpected;
    };
    // In full mode ffmpeg runs only for a video file that lacks a duration, a bitrate or a frame
    // rate; an audio-only file with those values empty does not ask for it.
    const TCase cases[] = {
        {"complete", 3000, 2000, 25.0, true, false},
        {"no duration", 0, 2000, 25.0, true, true},
        {"no video bitrate", 3000, 0, 25.0, true, true},
        {"no frame rate", 3000, 2000, 0.0, true, true},
        {"audio only", 3000, 0, 0.0, false, false},
    };
    int n = 0;
    for (const TCase& c : cases) {
        TFakeMedia media;
        media.DurationMs = c.Duration;
        media.VideoBitrate = c.Bitrate;
        media.FPS = c.Fps;
        media.Video = c.Video;
        for (TFileAnalysis mode : {faQuick, faFull}) {
            UseFake(media);
            SetMode(mode);
            // Each add uses a new file name, so the duplicate check never skips one.
            model.AddToList(tree.File(QStringLiteral("m%1.mkv").arg(n++)), true);
            const bool ffmpeg = mode == faFull && c.FFmpegExpected;
            EXPECT_EQ(calls->MediaInfo, 1) << c.What;
            EXPECT_EQ(calls->FFmpeg, ffmpeg ? 1 : 0) << c.What << " mode " << mode;
            // The ffmpeg result replaces the first one.
            const TFileListRow& r = model.Row(model.RowCount() - 1);
            // 5000 and 999 are the values the fake reports from its ffmpeg path; seeing them shows
            // that the ffmpeg result replaced the MediaInfo values.
            EXPECT_EQ(r.Duration, ffmpeg ? 5000.0 : c.Duration) << c.What;
            if (ffmpeg) {
                EXPECT_EQ(r.VideoBitrate, 999);
            }
        }
    }
    // The analysis columns from the quick mode.
    UseFake(TFakeMedia{});
    SetMode(faQuick);
    model.Clear();
    model.AddToList(tree.File("full.mkv"), true);
    // The fake's default values are formatted with a blank as the thousands separator.
    EXPECT_EQ(model.Row(0).Video, "AVC, 2 510 kbit/s, 1 920 x 1 080");
    EXPECT_EQ(model.Row(0).Audio, "AAC, 192 kbit/s CBR, Channels: 2");
    EXPECT_EQ(model.Row(0).VideoScanType, "progressive");
    // 3000 ms is shown as 00:00:03.
    EXPECT_EQ(model.DisplayText(0, colDuration), "00:00:03");
    EXPECT_EQ(model.DisplayText(0, colVideoFPS), "25.00");
}

TEST_F(TFileListAddTest, FolderTreeInSortedOrderWithOddNames)
{
    tree.File("top/b/2.mkv");
    tree.File("top/A/1.mkv");
    tree.File("top/c/deep/d2/d3/x.mkv");
    tree.File("top/name with  blanks.mkv");
    tree.File("top/it's \"quoted\".mkv");
    tree.File("top/Фильм 日本.mkv");
    tree.File("top/notes.txt");
    // The dot-file is listed like any other media file; notes.txt is not.
    tree.File("top/.hidden.mkv");
    model.AddFolder(tree.Path("top"));
    QStringList dirs;
    for (int i = 0; i < model.RowCount(); ++i)
        dirs << QDir(tree.Root()).relativeFilePath(model.RowFilePath(i));
    // Files of the top folder first (in file-system order), then A, b, c/...
    ASSERT_EQ(dirs.size(), 7);
    QStringList top = dirs.mid(0, 4);
    top.sort();
    EXPECT_EQ(top, (QStringList{"top/.hidden.mkv", "top/it's \"quoted\".mkv", "top/name with  blanks.mkv",
                                "top/Фильм 日本.mkv"}));
    // The subfolders follow in name order without regard to letter case (A, b, c), and a file four
    // levels down is still found.
    EXPECT_EQ(dirs.mid(4), (QStringList{"top/A/1.mkv", "top/b/2.mkv", "top/c/deep/d2/d3/x.mkv"}));
    for (int i = 0; i < model.RowCount(); ++i)
        EXPECT_TRUE(QFileInfo::exists(model.RowFilePath(i))) << model.RowFilePath(i).toStdString();
}

TEST_F(TFileListAddTest, FolderWithALinkLoopEnds)
{
    tree.File("loop/a.mkv");
    tree.File("loop/sub/b.mkv");
    // back points to loop and closes a cycle, self gives a second path to sub, and the dangling
    // link has a media extension but no target.
    ASSERT_TRUE(QFile::link(tree.Path("loop"), tree.Path("loop/sub/back")));
    ASSERT_TRUE(QFile::link(tree.Path("loop/sub"), tree.Path("loop/self")));
    ASSERT_TRUE(QFile::link(tree.Path("nowhere"), tree.Path("loop/dangling.mkv")));
    model.AddFolder(tree.Path("loop"));
    // Each real file once: the search visits every folder once, whichever
    // path reaches it, and a dangling link is no file.
    QStringList names = FileNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.mkv", "b.mkv"}));
}

TEST_F(TFileListAddTest, UnreadableFolderIsSkipped)
{
    tree.File("u/ok.mkv");
    tree.File("u/closed/hidden.mkv");
    // Removes every permission from the folder.
    QFile::setPermissions(tree.Path("u/closed"), QFileDevice::Permissions{});
    // Checks whether the folder can still be read; an account with rights to read any folder makes
    // the check below meaningless.
    const bool readable = !QDir(tree.Path("u/closed")).entryList(QDir::Files).isEmpty();
    model.AddFolder(tree.Path("u"));
    // Permissions are restored before any check or skip, so the temporary tree can be deleted
    // afterwards.
    QFile::setPermissions(tree.Path("u/closed"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (readable)
        GTEST_SKIP() << "running with rights that read any folder";
    EXPECT_EQ(FileNames(), QStringList{"ok.mkv"});
}

TEST_F(TFileListAddTest, FolderHooksAndStopFlag)
{
    // 25 files and 40 folders make 65 entries, so a progress call every 30 entries fires at least
    // twice.
    for (int i = 0; i < 25; ++i)
        tree.File(QStringLiteral("many/f%1.mkv").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < 40; ++i)
        tree.Dir(QStringLiteral("many/d%1").arg(i, 2, 10, QLatin1Char('0')));
    QList<int> batches;
    QList<int> footerRows;
    int scans = 0;
    TFileListAddHooks hooks;
    // Called before each batch with the index of its first file; batches of ten give 0, 10 and 20
    // for 25 files.
    hooks.BeforeFileBatch = [&](int i) {
        batches << i;
        footerRows << model.FooterText(colNo).toInt();
    };
    hooks.ScanProgress = [&](int n) {
        EXPECT_EQ(n % 30, 0);
        ++scans;
    };
    QStringList initial;
    // For AddFolder this receives the chosen folder once.
    hooks.UpdateInitialFolders = [&](const QString& d) { initial << d; };
    EXPECT_EQ(model.AddFolder(tree.Path("many"), hooks), 25);
    EXPECT_EQ(batches, (QList<int>{0, 10, 20}));
    EXPECT_EQ(footerRows, (QList<int>{0, 10, 20}));  // the footer is current at every batch
    EXPECT_GE(scans, 2);  // more than 60 entries examined
    EXPECT_EQ(initial, QStringList{tree.Path("many")});
    EXPECT_EQ(model.FooterText(colNo), "25");

    // The stop flag set during the second batch ends the loop there.
    model.Clear();
    bool stop = false;
    // The hook of the second batch sets the flag, so only the ten files of the first batch are
    // added.
    hooks.BeforeFileBatch = [&](int i) { stop = i >= 10; };
    hooks.Stopped = [&] { return stop; };
    model.AddFolder(tree.Path("many"), hooks);
    EXPECT_EQ(model.RowCount(), 10);
    // Set before the start: nothing is added by any loop.
    model.Clear();
    // stop is still true, and the hooks read it by reference, so AddFiles and AddDroppedPaths both
    // stop before their first file.
    model.AddFiles({tree.Path("many/f00.mkv")}, hooks);
    model.AddDroppedPaths({tree.Path("many/f00.mkv")}, hooks);
    EXPECT_EQ(model.RowCount(), 0);
}

TEST_F(TFileListAddTest, DroppedNamesInAlphabeticalOrder)
{
    tree.File("drop/b_list_target.mkv");
    const QString lst = tree.File("drop/B.lst", (tree.Path("drop/b_list_target.mkv") + "\r\n").toUtf8());
    tree.File("drop/a_dir/inside.mkv");
    const QString c = tree.File("drop/c.mkv");
    QStringList initial;
    TFileListAddHooks hooks;
    hooks.UpdateInitialFolders = [&](const QString& d) { initial << d; };
    // The paths are dropped in the order c, B.lst, a_dir but handled in alphabetical order without
    // regard to case; the list file is replaced by the file it names.
    model.AddDroppedPaths({c, lst, tree.Path("drop/a_dir")}, hooks);
    EXPECT_EQ(FileNames(), (QStringList{"inside.mkv", "b_list_target.mkv", "c.mkv"}));
    // Rows are numbered in the order they were added.
    EXPECT_EQ(model.Value(2, colNo).toInt(), 3);
    EXPECT_EQ(model.FooterText(colNo), "3");
    // The dropped folder is reported first, then drop, the folder that holds the dropped files.
    EXPECT_EQ(initial, (QStringList{tree.Path("drop/a_dir"), tree.Path("drop")}));

    // Folders are ignored when the option is off.
    params.DragAcceptDirectories = false;
    model.SetAddParams(params);
    model.Clear();
    model.AddDroppedPaths({tree.Path("drop/a_dir"), c});
    EXPECT_EQ(FileNames(), QStringList{"c.mkv"});
}

// ---- With the real tools --------------------------------------------------

namespace {

bool ToolsPresent(const TFileListAddParams& p)
{
    // True only when both tool paths are set and the MediaInfo library loads; otherwise the
    // real-tool test skips.
    return !p.ffmpeg.isEmpty() && !p.ffprobe.isEmpty() && LoadMediaInfoLibrary(p.MediaInfoDll);
}

}  // namespace

TEST_F(TFileListAddTest, RealAnalysisOfChaptersAndStreams)
{
    const TFileListAddParams real = RealToolParams(faFull);
    if (!ToolsPresent(real))
        GTEST_SKIP() << "ffmpeg, ffprobe or MediaInfo missing";
    // The test clips have one and three chapters; an empty path means a clip could not be made.
    const QString one = TestMedia::WithChapters(1);
    const QString three = TestMedia::WithChapters(3);
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(three.isEmpty());
    model.SetAddParams(real);
    // The default analyzer runs the real tools in place of the fake.
    model.SetAnalyzer(DefaultFileAnalyzer());

    ASSERT_EQ(model.AddToList(one, true), 1);
    EXPECT_TRUE(model.IsChecked(0));
    EXPECT_GT(model.Row(0).Duration, 0.0);
    // The test clip is 320 x 240.
    EXPECT_TRUE(model.Row(0).Video.contains("320 x 240")) << model.Row(0).Video.toStdString();
    EXPECT_EQ(model.Row(0).AudioChannels, 2);

    ASSERT_EQ(model.AddToList(three, true), 4);
    EXPECT_FALSE(model.IsChecked(1));
    EXPECT_EQ(model.Row(1).ChapterCount, 3);
    EXPECT_EQ(model.DisplayText(1, colMenu), "Yes");
    for (int i = 0; i < 3; ++i) {
        const TFileListRow& ch = model.Row(2 + i);
        EXPECT_EQ(ch.FileType, 1);
        EXPECT_EQ(ch.ChapterTitle, QStringLiteral("Chapter %1").arg(i + 1));
        EXPECT_EQ(ch.ChapterStart, i * 1000);
        EXPECT_EQ(ch.ChapterEnd, (i + 1) * 1000);
        EXPECT_GT(ch.Size, 0);
        // Each chapter row gets a share of the file size, greater than zero and smaller than the
        // whole file.
        EXPECT_LT(ch.Size, model.Row(1).Size);
    }

    // The quick mode fills the analysis columns too; no analysis leaves them empty.
    for (TFileAnalysis mode : {faQuick, faNone}) {
        TFileListAddParams p = real;
        p.FileAnalysis = mode;
        model.SetAddParams(p);
        model.Clear();
        model.AddToList(TestMedia::H264Aac(), true);
        ASSERT_EQ(model.RowCount(), 1);
        // Only an analysing mode reads the width; faNone leaves it at 0.
        EXPECT_EQ(model.Row(0).VideoWidth, mode == faQuick ? 320 : 0);
        EXPECT_EQ(model.Row(0).Video.isEmpty(), mode == faNone);
        EXPECT_EQ(model.Row(0).Audio.isEmpty(), mode == faNone);
    }
}
