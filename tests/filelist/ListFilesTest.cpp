// File list files (.LST) and keyed list files (the output directory list).
#include <gtest/gtest.h>

#include <QFile>
#include <QStringEncoder>

#include <random>

#include "common/FileListFixtures.h"
#include "filelist/FileListModel.h"
#include "filelist/ListFiles.h"
#include "lang/AppStrings.h"

using namespace FileList;
using namespace FileListFixtures;

namespace {

// Returns empty bytes when the file cannot be opened, so a missing output compares unequal to any
// expected content instead of failing here.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds records from (active, text) pairs, decoding each text as UTF-8 so non-ASCII values can be
// written as literals.
QList<TListFileRec> Recs(std::initializer_list<std::pair<bool, const char*>> items)
{
    QList<TListFileRec> out;
    for (const auto& [active, value] : items)
        out.append(TListFileRec{active, QString::fromUtf8(value)});
    return out;
}

// Two lists match only when sizes agree and each position has the same Active flag and the same
// ItemValue.
bool SameRecs(const QList<TListFileRec>& a, const QList<TListFileRec>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].Active != b[i].Active || a[i].ItemValue != b[i].ItemValue)
            return false;
    return true;
}

std::string Dump(const QList<TListFileRec>& recs)
{
    QString s;
    for (const TListFileRec& r : recs)
        s += QStringLiteral("(%1,%2) ").arg(r.Active).arg(r.ItemValue);
    return s.toStdString();
}

// Each test gets a fresh temporary tree and a model that accepts all media, splits chapters and
// uses quick analysis through a fake analyzer reporting a menu and three chapters, so adding one
// file gives one file row plus three chapter rows.
class TListFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.IsValid());
        model.SetStrings(&lang);
        TFileListAddParams p;
        p.AcceptAllMediaFiles = true;
        p.SplitChapters = true;
        p.FileAnalysis = faQuick;
        model.SetAddParams(p);
        TFakeMedia media;
        media.Menu = true;
        media.Chapters = 3;
        model.SetAnalyzer(FakeAnalyzer(media, std::make_shared<TAnalyzerCalls>()));
    }

    // Chapter rows get a "chapter " prefix so an expected list can tell them apart from file rows
    // with the same path.
    QStringList Paths() const
    {
        QStringList out;
        for (int i = 0; i < model.RowCount(); ++i)
            out << (model.IsChapterRow(i) ? "chapter " : "") + model.RowFilePath(i);
        return out;
    }

    TTempTree tree;
    TAppStrings lang;
    TFileListModel model;
};

}  // namespace

TEST_F(TListFilesTest, ListWithChapterRowsSavedAndLoadedBack)
{
    // The 3000 'x' bytes are never parsed: the fake analyzer supplies the chapters.
    const QString movie = tree.File("v/movie é.mkv", QByteArray(3000, 'x'));
    ASSERT_EQ(model.AddToList(movie, true), 4);
    const QString lst = tree.Path("list.lst");
    ASSERT_TRUE(model.SaveFileList(lst));
    const QByteArray line = movie.toUtf8() + "\r\n";
    // Each chapter row writes its file's path again, so four rows give four identical CRLF lines.
    EXPECT_EQ(ReadAll(lst), line + line + line + line);  // UTF-8, no mark, the path four times

    TFileListModel back;
    back.SetAddParams(model.AddParams());
    back.SetAnalyzer(model.Analyzer());
    ASSERT_TRUE(back.LoadFileList(lst));
    // Four identical lines give four rows here, not sixteen, so a repeated path adds its file only
    // once and splitting rebuilds the three chapter rows.
    EXPECT_EQ(back.RowCount(), 4);  // one file row and its chapters again
    EXPECT_EQ(back.RowFilePath(0), movie);
    EXPECT_EQ(back.FooterText(colNo), "4");

    TFileListAddParams noSplit = model.AddParams();
    noSplit.SplitChapters = false;
    back.SetAddParams(noSplit);
    // With SplitChapters off, the same four lines give a single file row.
    back.Clear();
    ASSERT_TRUE(back.LoadFileList(lst));
    EXPECT_EQ(back.RowCount(), 1);
}

TEST_F(TListFilesTest, ReadingListFilesOfEveryEncodingAndShape)
{
    // No analysis, so rows depend only on the paths read.
    model.SetAddParams([&] {
        TFileListAddParams p = model.AddParams();
        p.FileAnalysis = faNone;
        return p;
    }());
    const QString a = tree.File("v/a b.mkv");
    const QString c = tree.File("v/Фильм.mkv");
    const QString e = tree.File("v/café.mkv");
    // Mixes CRLF, LF, lone CR and blank lines. The missing file is dropped, "./" resolves to c,
    // and "sub/../a b.mkv" resolves to a, which is already listed, so only a and c remain.
    const QString text = "\r\n" + a + "\r\n\r\n" + tree.Path("v/missing.mkv") + "\n" + tree.Path("v/./") +
                         "Фильм.mkv\r" + tree.Path("v/sub/../a b.mkv") + "\n";
    const QStringList expected{a, c};

    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    struct TCase {
        const char* What;
        QByteArray Bytes;
    };
    // Every encoding must decode to the same two rows; the UTF-16 cases carry a byte order mark
    // before the encoded text.
    const TCase cases[] = {
        {"utf-8", text.toUtf8()},
        {"utf-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"utf-16le with mark", "\xFF\xFE" + QByteArray(le(text))},
        {"utf-16be with mark", "\xFE\xFF" + QByteArray(be(text))},
    };
    for (const TCase& tc : cases) {
        // Rewrites the same list file each round and clears the model, so rows never carry over
        // between cases.
        const QString lst = tree.File("in.lst", tc.Bytes);
        model.Clear();
        ASSERT_TRUE(model.LoadFileList(lst)) << tc.What;
        EXPECT_EQ(Paths(), expected) << tc.What;
    }

    // A list written in an 8-bit code page (not valid UTF-8) still names its files.
    model.Clear();
    ASSERT_TRUE(model.LoadFileList(tree.File("latin.lst", e.toLatin1() + "\r\n")));
    EXPECT_EQ(Paths(), QStringList{e});

    // A missing list adds nothing and is no error; one that cannot be read is.
    model.Clear();
    // A missing list loads as success with no rows; a directory given as the list fails and sets a
    // non-empty error.
    EXPECT_TRUE(model.LoadFileList(tree.Path("none.lst")));
    QString error;
    EXPECT_FALSE(model.LoadFileList(tree.Dir("folder.lst"), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(model.RowCount(), 0);
}

TEST(ListFiles, LineToPath)
{
    EXPECT_EQ(ListLineToPath("/v/./a.mkv"), "/v/a.mkv");
    EXPECT_EQ(ListLineToPath("/v//a.mkv"), "/v/a.mkv");
    EXPECT_EQ(ListLineToPath("/a.mkv"), "/a.mkv");
    EXPECT_EQ(ListLineToPath("a.mkv"), "a.mkv");
    EXPECT_EQ(ListLineToPath(""), "");
    // CRLF, CR and LF each end one line, an empty line between breaks is kept, and a last line
    // without a break is still returned.
    EXPECT_EQ(ListFileLinesFromBytes("a\r\nb\rc\n\nd"), (QStringList{"a", "b", "c", "", "d"}));
}

TEST_F(TListFilesTest, KeyedFileRead)
{
    // Expected for a directory list: the empty value in Item_04 and the blank section are skipped,
    // "abc" reads as active, inner spaces are kept, and the differently cased repeat of Item_01
    // adds nothing.
    const QString file = tree.File("dirs.ini",
                                   "\xEF\xBB\xBF;Encoding: UTF-8\n"
                                   "[Item_01]\nActive=1\nValue=[/data/videos/]\n\n"
                                   "[Item_02]\nValue=/no/brackets/.\n"
                                   "[Other name]\nActive=0\nValue=[/x]\n"
                                   "[Item_04]\nActive=1\nValue=[]\n"
                                   "[   ]\nValue=[/blank/section]\n"
                                   "[Item_05]\nActive=abc\nValue=[ /spaces inside ]\n"
                                   "[item_01]\nValue=[/repeated/name]\n");
    // Loading appends, so the existing "/kept" entry stays first.
    QList<TListFileRec> dirs = Recs({{false, "/kept"}});
    LoadListFileRecs(file, dirs, true);
    const auto expectedDirs = Recs({{false, "/kept"},
                                    {true, "/data/videos"},
                                    {true, "/no/brackets"},
                                    {false, "/x"},
                                    {true, " /spaces inside "}});
    EXPECT_TRUE(SameRecs(dirs, expectedDirs)) << Dump(dirs);

    QList<TListFileRec> plain;
    // Not as a directory list: values keep their trailing "/" and "/.", and there are still four
    // entries.
    LoadListFileRecs(file, plain, false);
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain[0].ItemValue, "/data/videos/");
    EXPECT_EQ(plain[1].ItemValue, "/no/brackets/.");

    QList<TListFileRec> none;
    LoadListFileRecs(tree.Path("missing.ini"), none, true);
    // Neither a missing file nor a directory adds anything.
    LoadListFileRecs(tree.Dir("a_folder.ini"), none, true);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(TListFilesTest, KeyedFileWrittenExactly)
{
    const QString file = tree.Path("out.ini");
    // The exact bytes: a UTF-8 mark, the encoding line, the comment framed by ";" lines, CRLF
    // endings, two-digit item numbers and directory values without a trailing separator or "/.".
    ASSERT_TRUE(SaveListFileRecs(file, Recs({{true, "/a/b/"}, {false, "/c/."}}), true, true, DirectoryListComment()));
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF;Encoding: UTF-8\r\n;\r\n;List of directories\r\n;\r\n"
                                        "[Item_01]\r\nActive=1\r\nValue=[/a/b]\r\n\r\n"
                                        "[Item_02]\r\nActive=0\r\nValue=[/c]\r\n\r\n"));

    // Without the encoding line and comment; not a directory list: the value as it is.
    ASSERT_TRUE(SaveListFileRecs(file, Recs({{true, "/a/b/"}}), false, false, QString()));
    // With both flags false there is no encoding line and the value is written as given, but the
    // byte order mark is still written.
    EXPECT_EQ(ReadAll(file), QByteArray("\xEF\xBB\xBF[Item_01]\r\nActive=1\r\nValue=[/a/b/]\r\n\r\n"));

    // A value with a line break cannot add lines to the file.
    ASSERT_TRUE(SaveListFileRecs(file, Recs({{true, "/a\n[Item_09]\nValue=[/evil]"}}), true, true, QString()));
    QList<TListFileRec> back;
    LoadListFileRecs(file, back, true);
    ASSERT_EQ(back.size(), 1);
    // Each line break in the value comes back as a space, so the text stays inside one entry.
    EXPECT_EQ(back[0].ItemValue, "/a [Item_09] Value=[/evil]");

    // A file that cannot be written.
    tree.File("plain");
    // The parent path is a regular file, so the save must report failure.
    EXPECT_FALSE(SaveListFileRecs(tree.Path("plain/sub.ini"), Recs({{true, "/a"}}), true, true, QString()));
}

TEST_F(TListFilesTest, HundredItemsRoundTrip)
{
    QList<TListFileRec> many;
    for (int i = 1; i <= 100; ++i)
        many.append(TListFileRec{i % 3 != 0, QStringLiteral("/d/%1 [x]").arg(i)});
    const QString text = ListFileRecsText(many, true, true, QString());
    // Item numbers are padded to at least two digits, so the hundredth entry is "Item_100".
    EXPECT_TRUE(text.contains("[Item_01]\n"));
    EXPECT_TRUE(text.contains("[Item_99]\n"));
    EXPECT_TRUE(text.contains("[Item_100]\n"));
    const QString file = tree.Path("many.ini");
    ASSERT_TRUE(SaveListFileRecs(file, many, true, true, DirectoryListComment()));
    QList<TListFileRec> back;
    LoadListFileRecs(file, back, true);
    EXPECT_TRUE(SameRecs(back, many)) << Dump(back);
}

TEST(ListFiles, KeyedFileOfRandomBytes)
{
    // A fixed seed makes the 300 rounds of up to 2047 random bytes repeat identically.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes(static_cast<qsizetype>(rng() % 2048), Qt::Uninitialized);
        for (char& b : bytes)
            b = static_cast<char>(rng() & 0xFF);
        // Odd rounds start inside an open Value bracket, so the random bytes are read as a value;
        // loading must never yield an empty one.
        if (round % 2)
            bytes.prepend("[Item_01]\nActive=1\nValue=[");
        QList<TListFileRec> recs;
        LoadListFileRecsFromBytes(bytes, recs, true);
        for (const TListFileRec& r : recs)
            EXPECT_FALSE(r.ItemValue.isEmpty());
        (void)ListFileLinesFromBytes(bytes);
    }
}

TEST(ListFiles, RemoveDuplicateDirs)
{
    struct TCase {
        const char* What;
        QList<TListFileRec> In;
        bool IgnoreCase;
        QList<TListFileRec> Out;
    };
    // Expected for the cases: with IgnoreCase, "/Videos/" matches " /videos" despite case,
    // trailing separator and leading blank, and the later entry survives with its own flag and
    // text; without it, only the trailing separator is ignored.
    const TCase cases[] = {
        {"case and separator, later kept", Recs({{true, "/Videos/"}, {true, "/x"}, {false, " /videos"}}), true,
         Recs({{true, "/x"}, {false, " /videos"}})},
        {"case counts", Recs({{true, "/Videos/"}, {true, "/videos"}}), false,
         Recs({{true, "/Videos/"}, {true, "/videos"}})},
        {"separator only", Recs({{true, "/a"}, {false, "/a/"}, {true, "/b"}}), false,
         Recs({{false, "/a/"}, {true, "/b"}})},
        {"empty", {}, true, {}},
    };
    for (const TCase& c : cases) {
        QList<TListFileRec> arr = c.In;
        RemoveDuplicateDirs(arr, c.IgnoreCase);
        EXPECT_TRUE(SameRecs(arr, c.Out)) << c.What << ": " << Dump(arr);
    }

    QList<TListFileRec> big;
    for (int i = 0; i < 1001; ++i)
        big.append(TListFileRec{true, "/same"});
    QList<TListFileRec> arr = big;
    RemoveDuplicateDirs(arr, true);
    // At 1001 entries the list is left as it is; at 1000 the duplicates collapse to one.
    EXPECT_EQ(arr.size(), 1001);  // over the limit: unchanged
    big.removeLast();
    RemoveDuplicateDirs(big, true);
    EXPECT_EQ(big.size(), 1);
}

TEST(ListFiles, ComboListData)
{
    const auto arr = Recs({{true, "/a"}, {false, "/b"}, {true, "/c"}});
    TComboListData d = LoadComboList(arr, "/typed");
    // Only active entries become items; the typed text is passed through unchanged, empty
    // included.
    EXPECT_EQ(d.Items, (QStringList{"/a", "/c"}));
    EXPECT_EQ(d.Text, "/typed");
    d = LoadComboList(arr, QString());
    EXPECT_TRUE(d.Text.isEmpty());
}

TEST_F(TListFilesTest, OutputDirectoryListAtStartAndClose)
{
    TAppParams params;
    // The folders in this path do not exist yet, so saving must create them.
    params.ListFile_Directories = tree.Path("data/sub/directories.ini");  // folders missing
    params.ArrListOutputDirectories = Recs({{true, "/out/one/"}, {false, "/out/two"}});
    ASSERT_TRUE(SaveListFiles(params));
    EXPECT_TRUE(ReadAll(params.ListFile_Directories).contains(";List of directories\r\n"));

    TAppParams loaded;
    loaded.ListFile_Directories = params.ListFile_Directories;
    loaded.ArrListOutputDirectories = Recs({{true, "/stale"}});
    // Loading replaces the stale entry rather than appending, and directory values lose their
    // trailing separator.
    LoadListFiles(loaded);
    EXPECT_TRUE(SameRecs(loaded.ArrListOutputDirectories, Recs({{true, "/out/one"}, {false, "/out/two"}})))
        << Dump(loaded.ArrListOutputDirectories);

    loaded.ListFile_Directories = tree.Path("nothing.ini");
    LoadListFiles(loaded);
    // A missing list file leaves the output directory list empty.
    EXPECT_TRUE(loaded.ArrListOutputDirectories.isEmpty());
}
