// The directory list editor's rows: loading with the current folder,
// adding folders, saving, commands by selection, sorting and moving, and
// the round trip through a directory list file.
#include "common/SupportPrinters.h"
#include "filelist/ListFiles.h"
#include "dialogs/DirectoryListEdit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Builds records from (active, UTF-8 value) pairs, keeping their order.
QList<TListFileRec> Recs(std::initializer_list<std::pair<bool, const char*>> items)
{
    QList<TListFileRec> arr;
    for (const auto& [active, value] : items)
        arr.append(TListFileRec{active, QString::fromUtf8(value)});
    return arr;
}

// The value cell of each row, in the editor's current row order.
QStringList Values(const TDirectoryListEdit& e)
{
    QStringList v;
    for (const auto& r : e.Rows())
        v.append(r.Value);
    return v;
}

// "1:/a|0:/b" for a list of records.
QString Text(const QList<TListFileRec>& arr)
{
    QStringList parts;
    for (const TListFileRec& r : arr)
        parts.append((r.Active ? QStringLiteral("1:") : QStringLiteral("0:")) + r.ItemValue);
    return parts.join(QLatin1Char('|'));
}

}  // namespace

// The current folder joins the list (active, numbered, with a separator at
// the end) unless a row names it; the comparison is exact.
TEST(DirectoryListEditTest, LoadAddsTheCurrentFolder)
{
    TDirectoryListEdit e;
    // /v/c is not among the rows, so it is appended as row 3: numbered, active, with a trailing
    // separator added.
    e.LoadGridData(Recs({{true, "/v/a"}, {false, "/v/b/"}}), QStringLiteral("/v/c"));
    ASSERT_EQ(e.Rows().size(), 3);
    EXPECT_EQ(e.Rows()[2].No, 3);
    EXPECT_TRUE(e.Rows()[2].Active);
    EXPECT_EQ(e.Rows()[2].Value, QStringLiteral("/v/c/"));
    EXPECT_FALSE(e.Rows()[1].Active);
    EXPECT_EQ(e.Rows()[1].No, 2);

    // The current folder is left out when it equals a row with or without a trailing separator
    // ("/v/a" or "/v/a/", "/v/b" or "/v/b/"), and also when it is empty.
    for (const char* current : {"/v/a", "/v/a/", "/v/b", ""}) {
        e.LoadGridData(Recs({{true, "/v/a"}, {false, "/v/b/"}}), QString::fromUtf8(current));
        EXPECT_EQ(e.Rows().size(), 2) << current;
    }
    // Exact: another letter case is another row.
    e.LoadGridData(Recs({{true, "/v/a"}}), QStringLiteral("/V/A"));
    EXPECT_EQ(Values(e), (QStringList{QStringLiteral("/v/a"), QStringLiteral("/V/A/")}));
}

TEST(DirectoryListEditTest, AddDirectoryRules)
{
    struct Case {
        const char* listed;
        const char* added;
        Qt::CaseSensitivity cs;
        bool added_;
    };
    // A trailing separator and a trailing "/." do not make another folder. Letter case counts only
    // under Qt::CaseSensitive. An empty folder is never added.
    const Case cases[] = {
        {"/video/", "/video", Qt::CaseSensitive, false},
        {"/video", "/video/.", Qt::CaseSensitive, false},
        {"/video/.", "/video/", Qt::CaseSensitive, false},
        {"/video", "/videos", Qt::CaseSensitive, true},
        {"/Video/", "/video", Qt::CaseSensitive, true},    // Linux: two folders
        {"/Video/", "/video", Qt::CaseInsensitive, false}, // Windows rule
        {"/video", "/VIDEOS", Qt::CaseInsensitive, true},
        {"/video", "", Qt::CaseSensitive, false},
    };
    for (const Case& c : cases) {
        TDirectoryListEdit e;
        e.SetCaseSensitivity(c.cs);
        e.LoadGridData(Recs({{false, c.listed}}), QString());
        EXPECT_EQ(e.AddDirectoryToList(QString::fromUtf8(c.added)), c.added_) << c.listed << " + " << c.added;
        EXPECT_EQ(e.Rows().size(), c.added_ ? 2 : 1);
        if (c.added_) {
            EXPECT_EQ(e.Rows()[1].No, 2);
            EXPECT_TRUE(e.Rows()[1].Active);
            // The stored value is DirListFolderKey of the input, e.g. "/videos" stays "/videos",
            // and it never keeps a trailing separator.
            EXPECT_EQ(e.Rows()[1].Value, DirListFolderKey(QString::fromUtf8(c.added)));
            EXPECT_FALSE(e.Rows()[1].Value.endsWith(QLatin1Char('/')));
        }
    }
    EXPECT_EQ(TDirectoryListEdit::PlatformCaseSensitivity(),
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
              Qt::CaseInsensitive
#else
              Qt::CaseSensitive
#endif
    );
}

// Empty rows vanish on saving; values stay as typed; the edit flow's
// de-duplication keeps the later of two spellings.
TEST(DirectoryListEditTest, SaveDropsEmptyRowsAndKeepsValues)
{
    TDirectoryListEdit e;
    e.LoadGridData(Recs({{true, "/A"}, {false, " /b "}}), QString());
    // A new row is active but has number 0, and its number cell returns no data at all.
    const int row = e.AddNewRow();
    EXPECT_EQ(e.Rows()[row].No, 0);
    EXPECT_TRUE(e.Rows()[row].Active);
    EXPECT_FALSE(e.index(row, TDirectoryListEdit::colNo).data().isValid());
    const int typed = e.AddNewRow();
    // Value and check state can be edited. The number column cannot, so setData on it returns
    // false.
    EXPECT_TRUE(e.setData(e.index(typed, TDirectoryListEdit::colItemValue), QStringLiteral("/A/"), Qt::EditRole));
    EXPECT_TRUE(e.setData(e.index(typed, TDirectoryListEdit::colActive), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(e.setData(e.index(typed, TDirectoryListEdit::colNo), 5, Qt::EditRole));

    // The first new row is still empty and is dropped on saving. " /b " keeps its spaces.
    QList<TListFileRec> saved = e.SaveGridData();
    EXPECT_EQ(Text(saved), QStringLiteral("1:/A|0: /b |0:/A/"));
    // With false, "/A" and "/A/" count as one folder, and the later record survives. So 1:/A is
    // dropped, and 0:/A/ stays in its own place.
    RemoveDuplicateDirs(saved, false);
    EXPECT_EQ(Text(saved), QStringLiteral("0: /b |0:/A/"));
}

TEST(DirectoryListEditTest, CommandStatesBySelection)
{
    struct Case {
        int rows, selected;
        bool remove, selectAll, unselectAll;
    };
    // Remove needs a selected row, Select all needs a row that is not selected, and Unselect all
    // needs a selected row. With 0 rows all three are off.
    const Case cases[] = {
        {0, 0, false, false, false},
        {3, 0, false, true, false},
        {3, 1, true, true, true},
        {3, 3, true, false, true},
    };
    for (const Case& c : cases) {
        const auto s = TDirectoryListEdit::CommandStates(c.rows, c.selected);
        EXPECT_EQ(s.RemoveSelected, c.remove) << c.rows << "/" << c.selected;
        EXPECT_EQ(s.SelectAll, c.selectAll) << c.rows << "/" << c.selected;
        EXPECT_EQ(s.UnselectAll, c.unselectAll) << c.rows << "/" << c.selected;
    }
}

TEST(DirectoryListEditTest, RemoveSortAndMoveRows)
{
    TDirectoryListEdit e;
    e.LoadGridData(Recs({{true, "/c"}, {false, "/a"}, {true, "/b"}, {true, "/d"}}), QString());
    // Duplicate and out-of-range indexes are ignored, so only rows 0 (/c) and 3 (/d) go, leaving
    // /a and /b.
    e.RemoveRowsAt({3, 0, 3, 17, -1});
    EXPECT_EQ(Values(e), (QStringList{QStringLiteral("/a"), QStringLiteral("/b")}));
    EXPECT_EQ(e.Rows()[0].No, 2);  // numbers are not renumbered

    e.LoadGridData(Recs({{true, "/c"}, {false, "/a"}, {true, "/b"}}), QString());
    e.AddNewRow();
    // A persistent index on row 0 (/c) follows that row through the sort to its new place, row 3.
    const QPersistentModelIndex tracked = e.index(0, TDirectoryListEdit::colItemValue);
    // The empty value of the new row sorts before every folder.
    e.sort(TDirectoryListEdit::colItemValue, Qt::AscendingOrder);
    EXPECT_EQ(Values(e), (QStringList{QString(), QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}));
    EXPECT_EQ(tracked.row(), 3);
    // The unnumbered row sorts as if its 0 were larger than every number. Descending gives new, /b
    // (3), /a (2), /c (1), and ascending puts the new row last.
    e.sort(TDirectoryListEdit::colNo, Qt::DescendingOrder);
    EXPECT_EQ(Values(e), (QStringList{QString(), QStringLiteral("/b"), QStringLiteral("/a"), QStringLiteral("/c")}));
    e.sort(TDirectoryListEdit::colNo, Qt::AscendingOrder);
    EXPECT_EQ(Values(e), (QStringList{QStringLiteral("/c"), QStringLiteral("/a"), QStringLiteral("/b"), QString()}));

    // Moving the first row to the end and back.
    EXPECT_TRUE(e.moveRows({}, 0, 1, {}, 4));
    EXPECT_EQ(Values(e), (QStringList{QStringLiteral("/a"), QStringLiteral("/b"), QString(), QStringLiteral("/c")}));
    EXPECT_TRUE(e.moveRows({}, 3, 1, {}, 0));
    EXPECT_EQ(Values(e), (QStringList{QStringLiteral("/c"), QStringLiteral("/a"), QStringLiteral("/b"), QString()}));
    // Rows 2 to 6 do not exist among four rows, and destination 9 is past the end, so both moves
    // are refused and nothing changes.
    EXPECT_FALSE(e.moveRows({}, 2, 5, {}, 0));
    EXPECT_FALSE(e.moveRows({}, 0, 1, {}, 9));
}

// Dragged rows stand together, in their order, where the drop row stood.
TEST(DirectoryListEditTest, DraggedRowsLandTogether)
{
    struct Case {
        QList<int> rows;
        int target;
        const char* expected;
    };
    // The dragged rows land before the row that stood at the target. E.g. {0, 3} with target 2
    // lifts a and d and puts them before c: "badc". Duplicate and out-of-range rows are ignored
    // ({2, 2, 9, -1} moves only c). An empty list, or a drop onto one of the dragged rows, keeps
    // the order.
    const QList<Case> cases = {
        {{0}, 3, "bcad"},       {{3}, 0, "dabc"},      {{0, 2}, 4, "bdac"},   {{1, 3}, 0, "bdac"},
        {{0, 3}, 2, "badc"},    {{1, 2}, 1, "abcd"},   {{2, 2, 9, -1}, 0, "cabd"}, {{}, 1, "abcd"},
        {{0, 1, 2, 3}, 2, "abcd"},
    };
    for (const Case& c : cases) {
        TDirectoryListEdit e;
        e.LoadGridData(Recs({{true, "a"}, {true, "b"}, {true, "c"}, {true, "d"}}), QString());
        e.MoveRowsTo(c.rows, c.target);
        EXPECT_EQ(Values(e).join(QString()), QLatin1String(c.expected)) << "target " << c.target;
    }
}

// Saved as a directory list and loaded again: the same rows (a trailing
// separator is dropped on writing); a file of random bytes loads without
// harm and gives only non-empty values.
TEST(DirectoryListEditTest, ListFileRoundTripAndRandomBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("dirs.dirlist"));
    TDirectoryListEdit e;
    // The values include a space, an '=', non-ASCII letters and a trailing separator. The current
    // folder /tmp/out becomes row 4.
    e.LoadGridData(Recs({{true, "/media/Filmy"}, {false, "/srv/a b=c"}, {true, "/home/żółw/"}}),
                   QStringLiteral("/tmp/out"));
    // The trailing separator is dropped on adding, so the row holds "/mnt/[x]".
    e.AddDirectoryToList(QStringLiteral("/mnt/[x]/"));
    ASSERT_TRUE(SaveListFileRecs(file, e.SaveGridData(), true, true, QString()));

    QList<TListFileRec> back;
    LoadListFileRecs(file, back, true);
    TDirectoryListEdit loaded;
    loaded.LoadGridData(back, QString());
    EXPECT_EQ(Values(loaded), (QStringList{QStringLiteral("/media/Filmy"), QStringLiteral("/srv/a b=c"),
                                           QString::fromUtf8("/home/żółw"), QStringLiteral("/tmp/out"),
                                           QStringLiteral("/mnt/[x]")}));
    // The inactive flag and the row numbers survive the file, e.g. the fifth row is numbered 5.
    EXPECT_FALSE(loaded.Rows()[1].Active);
    EXPECT_EQ(loaded.Rows()[4].No, 5);

    // The fixed seed makes every run write the same 50 files.
    QRandomGenerator gen(4242);
    for (int i = 0; i < 50; ++i) {
        QByteArray junk(int(gen.bounded(0, 4000)), Qt::Uninitialized);
        for (char& c : junk)
            c = char(gen.bounded(256));
        // Every third file begins like a real item whose value has an opened bracket, followed by
        // random bytes.
        if (i % 3 == 0)
            junk.prepend("[Item_01]\r\nActive=1\r\nValue=[");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
        f.close();
        QList<TListFileRec> arr;
        LoadListFileRecs(file, arr, true);
        loaded.LoadGridData(arr, QString());
        for (const auto& r : loaded.Rows())
            EXPECT_FALSE(r.Value.isEmpty());
        // SaveGridData drops empty rows, so equal sizes show that no loaded record came back
        // empty.
        EXPECT_EQ(loaded.SaveGridData().size(), arr.size());
    }
}
