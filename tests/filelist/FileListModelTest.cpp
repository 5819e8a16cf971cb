// The row routines, roles and list commands of the file-list model.
#include <gtest/gtest.h>

#include <QPersistentModelIndex>

#include <functional>

#include "filelist/ChapterRows.h"
#include "filelist/FileListModel.h"
#include "filelist/RowStatus.h"
#include "lang/AppStrings.h"

using namespace FileList;

namespace {

TFileListRow FileRow(const QString& dir, const QString& name, qint64 size = 100, bool active = true)
{
    // The full path is built as dir + "/" + name, so the rows match paths such as "/v/a.mkv" in
    // the lookups.
    TFileListRow r;
    r.Directory = dir;
    r.FileName = name;
    r.FullFileName = dir + "/" + name;
    r.Size = size;
    r.Active = active;
    r.IconKey = ".MKV";
    return r;
}

TFileListRow ChapterRow(const TFileListRow& file, int no, int start, int end)
{
    // Mirrors the chapter rows the adding code makes: FileType 1, an eight-blank indent on both
    // names, and times in ms.
    TFileListRow r;
    r.FileType = 1;
    r.Directory = file.Directory;
    r.FileName = QString(8, ' ') + file.FileName;
    r.FullFileName = QString(8, ' ') + file.FullFileName;
    r.ChapterNo = no;
    r.ChapterTitle = QStringLiteral("Chapter %1").arg(no);
    r.ChapterStart = start;
    r.ChapterEnd = end;
    r.Active = true;
    r.IconKey = ".CHAPTER";
    return r;
}

// Names of the rows in order, chapter rows as "name#n".
QStringList RowNames(const TFileListModel& m)
{
    QStringList out;
    for (const TFileListRow& r : m.Rows())
        out << (r.FileType == 1 ? r.FileName.trimmed() + "#" + QString::number(r.ChapterNo) : r.FileName);
    return out;
}

// Counts of model signals, plus the range of the last dataChanged signal.
struct TSignalCounts {
    int DataChanged = 0;
    int RowsRemoved = 0;
    int Reset = 0;
    int Layout = 0;
    QModelIndex LastTopLeft, LastBottomRight;
};

void Watch(TFileListModel& m, TSignalCounts& c)
{
    // The lambdas hold c by reference, so c must outlive the model's connections; nothing
    // disconnects them, so the counts keep growing while the model lives.
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&c](const QModelIndex& tl, const QModelIndex& br) {
        ++c.DataChanged;
        c.LastTopLeft = tl;
        c.LastBottomRight = br;
    });
    QObject::connect(&m, &QAbstractItemModel::rowsRemoved, [&c] { ++c.RowsRemoved; });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&c] { ++c.Reset; });
    QObject::connect(&m, &QAbstractItemModel::layoutChanged, [&c] { ++c.Layout; });
}

class TFileListModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.SetStrings(&lang);
        const TFileListRow a = FileRow("/v", "a.mkv", 300);
        const TFileListRow b = FileRow("/v/sub", "B.mkv", 2000, false);
        // Four rows: a (300 bytes, checked), B (2000 bytes, unchecked), and B's chapters at 0–1000
        // and 1000–2500 ms.
        model.AppendRows({a, b, ChapterRow(b, 1, 0, 1000), ChapterRow(b, 2, 1000, 2500)});
        // AppendRows does not number rows, so RenumNg sets No from 1 to 4.
        model.RenumNg();
    }

    TAppStrings lang;
    TFileListModel model;
};

}  // namespace

TEST_F(TFileListModelTest, RowRoutinesRejectInvalidIndexes)
{
    // -1 and RowCount lie just outside the valid range at each end.
    for (int bad : {-1, model.RowCount()}) {
        EXPECT_FALSE(model.IsValidRowIndex(bad));
        EXPECT_FALSE(model.IsChapterRow(bad));
        EXPECT_FALSE(model.IsChecked(bad));
        EXPECT_TRUE(model.RowFilePath(bad).isEmpty());
        EXPECT_TRUE(model.RowFileNameCell(bad).isEmpty());
        EXPECT_TRUE(model.RowDirectory(bad).isEmpty());
        EXPECT_FALSE(model.Value(bad, colSize).isValid());
        EXPECT_TRUE(model.DisplayText(bad, colSize).isEmpty());
        EXPECT_FALSE(model.data(model.index(bad, colSize)).isValid());
        EXPECT_FALSE(model.SetValue(bad, colStatus, "x"));
        EXPECT_EQ(GetRowChapter(model, bad).IsChapter, false);
        model.SetStatus(bad, "x");  // ignored, no crash
        // Writes to an invalid row must be ignored without a crash.
        model.SetChecked(bad, true);
    }
    EXPECT_TRUE(model.IsValidRowIndex(0));
    EXPECT_TRUE(model.IsValidRowIndex(model.RowCount() - 1));
}

TEST_F(TFileListModelTest, PathsOfFileAndChapterRows)
{
    EXPECT_EQ(model.RowFilePath(0), "/v/a.mkv");
    EXPECT_EQ(model.RowFilePath(2), "/v/sub/B.mkv");  // a chapter row names its file
    EXPECT_EQ(model.RowFileNameCell(2), "        B.mkv");  // stored, untrimmed
    EXPECT_EQ(model.RowDirectory(3), "/v/sub");
    EXPECT_FALSE(model.IsChapterRow(1));
    EXPECT_TRUE(model.IsChapterRow(2));

    // A name that really begins with a blank keeps it, on file and chapter rows.
    const TFileListRow blank = FileRow("/v", " lead.mkv");
    model.AppendRows({blank, ChapterRow(blank, 1, 0, 10)});
    EXPECT_EQ(model.RowFilePath(4), "/v/ lead.mkv");
    EXPECT_EQ(model.RowFilePath(5), "/v/ lead.mkv");
    // The lookup uses the exact path, so the leading blank counts.
    EXPECT_TRUE(model.IsFileOnList("/v/ lead.mkv"));
    EXPECT_FALSE(model.IsFileOnList("/v/lead.mkv"));
}

// Windows file systems ignore letter case; elsewhere two names that differ
// only in case are two files.
TEST_F(TFileListModelTest, IsFileOnListFollowsTheFileSystemsLetterCase)
{
#ifdef Q_OS_WIN
    const bool folds = true;
#else
    const bool folds = false;
#endif
    EXPECT_TRUE(model.IsFileOnList("/v/a.mkv"));
    EXPECT_EQ(model.IsFileOnList("/V/A.MKV"), folds);
    EXPECT_TRUE(model.IsFileOnList("/v/sub/B.mkv"));
    EXPECT_EQ(model.IsFileOnList("/v/sub/b.mkv"), folds);
    EXPECT_FALSE(model.IsFileOnList("/v/c.mkv"));
    EXPECT_FALSE(model.IsFileOnList(""));
    // Non-Latin letters follow the same rule.
    model.AppendRows({FileRow("/v", "Фильм.mkv")});
    EXPECT_TRUE(model.IsFileOnList("/v/Фильм.mkv"));
    EXPECT_EQ(model.IsFileOnList("/v/ФИЛЬМ.MKV"), folds);
    // The lookup follows edits and removals.
    ASSERT_TRUE(model.SetValue(0, colFileName, "renamed.mkv"));
    EXPECT_FALSE(model.IsFileOnList("/v/a.mkv"));
    EXPECT_TRUE(model.IsFileOnList("/v/renamed.mkv"));
    model.removeRows(0, 1);
    EXPECT_FALSE(model.IsFileOnList("/v/renamed.mkv"));
    model.Clear();
    EXPECT_FALSE(model.IsFileOnList("/v/sub/B.mkv"));
}

TEST_F(TFileListModelTest, GridInfoCountsSelection)
{
    // Rows: a checked, B unchecked, two checked chapters.
    TGridInfo expected;
    expected.RowCount = 4;
    expected.CheckedCount = 3;
    expected.UncheckedCount = 1;
    expected.SelectedCount = 2;
    expected.SelectedCheckedCount = 1;
    expected.SelectedUncheckedCount = 1;
    TGridInfo info;
    // Rows 1 and 3 are selected: B is unchecked and chapter 2 is checked, giving one of each; the
    // three checked rows are a and both chapters.
    model.GetGridInfo(info, {1, 3});
    EXPECT_EQ(info, expected);
    EXPECT_EQ(model.CheckedRowCount(), 3);
    // Without a selection, GridInfo counts no selected rows.
    EXPECT_EQ(model.GridInfo().SelectedCount, 0);
}

TEST_F(TFileListModelTest, RolesForTheView)
{
    auto at = [&](int row, int col, int role) { return model.data(model.index(row, col), role); };
    EXPECT_EQ(at(0, colActive, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(at(1, colActive, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(at(0, colSize, Qt::CheckStateRole).isValid());
    EXPECT_EQ(at(1, colStatus, TFileListModel::RowCheckedRole).toBool(), false);
    EXPECT_TRUE(at(0, colFileName, TFileListModel::BoldRole).toBool());
    // A chapter row and the Directory column are not bold.
    EXPECT_FALSE(at(2, colFileName, TFileListModel::BoldRole).toBool());  // chapter row
    EXPECT_FALSE(at(0, colDirectory, TFileListModel::BoldRole).toBool());
    EXPECT_EQ(at(2, colIcon, TFileListModel::IconKeyRole).toString(), ".CHAPTER");
    // The display shows the size with its unit, while RawValueRole gives the plain number.
    EXPECT_EQ(at(0, colSize, Qt::DisplayRole).toString(), "300 bytes");
    EXPECT_EQ(at(0, colSize, TFileListModel::RawValueRole).toLongLong(), 300);
    EXPECT_EQ(at(0, colNo, Qt::DisplayRole).toString(), "1");
    const auto align = Qt::Alignment(at(0, colFileName, Qt::TextAlignmentRole).toInt());
    EXPECT_TRUE(align & Qt::AlignLeft);
    EXPECT_TRUE(Qt::Alignment(at(0, colSize, Qt::TextAlignmentRole).toInt()) & Qt::AlignHCenter);
    EXPECT_TRUE(model.flags(model.index(0, colActive)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, colSize)) & Qt::ItemIsUserCheckable);
    // ColumnNameRole gives the column's identifier, not its translated title.
    EXPECT_EQ(model.headerData(colSize, Qt::Horizontal, TFileListModel::ColumnNameRole).toString(), "colSize");
    // The header adds the unit to the translated title.
    EXPECT_EQ(model.headerData(colVideoBitrate, Qt::Horizontal).toString(),
              lang.Main.colVideoBitrate + " [kbit/s]");

    // Check box through the view's role; a value of the wrong kind is refused.
    EXPECT_TRUE(model.setData(model.index(1, colActive), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.IsChecked(1));
    // "lots" is not a number, so it is refused and the value stays 300.
    EXPECT_FALSE(model.setData(model.index(0, colSize), "lots", Qt::EditRole));
    EXPECT_EQ(model.Value(0, colSize).toLongLong(), 300);
    // Number text is accepted and converted: 4096 / 1024 is shown as 4.00 KB.
    EXPECT_TRUE(model.setData(model.index(0, colSize), "4096", Qt::EditRole));
    EXPECT_EQ(model.DisplayText(0, colSize), "4.00 KB");
}

// What a run did with a row: the Status cell's tool tip holds the whole
// status and its reason, every cell the outcome that picks colour and mark.
TEST_F(TFileListModelTest, StatusCellsTellTheOutcomeAndTheWholeStatus)
{
    struct TCase {
        TRowStatus Code;
        const char* Status;
        const char* Reason;
        const char* ToolTip;
        TRowOutcome Outcome;
    } const cases[] = {
        {TRowStatus::Done, "Done", "", "Done", TRowOutcome::Done},
        {TRowStatus::Overwritten, "OK - Overwritten", "", "OK - Overwritten", TRowOutcome::Done},
        {TRowStatus::CheckFailed, "Error - output check failed", "expected 1 audio stream, found none",
            "Error - output check failed\nReason: expected 1 audio stream, found none", TRowOutcome::Error},
        {TRowStatus::Failed, "Error (1)", "Unknown encoder 'libfoo'", "Error (1)\nReason: Unknown encoder 'libfoo'",
            TRowOutcome::Error},
        {TRowStatus::Skipped, "Skipped", "", "Skipped", TRowOutcome::Skipped},
        {TRowStatus::DoneWithWarnings, "Done with 3 decoding errors", "", "Done with 3 decoding errors",
            TRowOutcome::Warning},
        {TRowStatus::Aborted, "Aborted", "", "Aborted", TRowOutcome::Warning},
        {TRowStatus::Converting, "Converting", "", "Converting", TRowOutcome::None},
        {TRowStatus(42), "Ready", "", "Ready", TRowOutcome::None},  // a code this build does not know
    };
    TSignalCounts changes;
    Watch(model, changes);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Status);
        // Text, code and reason are set separately; the tool tip joins the text and, only when the
        // reason is not empty, "\nReason: " plus the reason.
        model.SetStatus(0, QString::fromUtf8(c.Status));
        model.SetStatusInt(0, int(c.Code));
        model.SetStatusReason(0, QString::fromUtf8(c.Reason));
        EXPECT_EQ(model.data(model.index(0, colStatus), Qt::ToolTipRole).toString(), QString::fromUtf8(c.ToolTip));
        for (int col : {int(colStatus), int(colFileName)})
            EXPECT_EQ(model.data(model.index(0, col), TFileListModel::StatusOutcomeRole).toInt(), int(c.Outcome));
    }
    // The other cells have no plan here, hence no tool tip; the status code
    // repaints the Status cell (its colour and mark follow it).
    EXPECT_FALSE(model.data(model.index(0, colFileName), Qt::ToolTipRole).isValid());
    model.SetStatusInt(0, int(TRowStatus::Done));
    // The change the status code causes starts at the Status cell.
    EXPECT_EQ(changes.LastTopLeft, model.index(0, colStatus));
}

TEST_F(TFileListModelTest, CheckCommandsSendOneChangeForTheWholeRange)
{
    TSignalCounts sig;
    Watch(model, sig);
    // One dataChanged signal spans all four rows and every column.
    model.CheckAll();
    EXPECT_EQ(model.CheckedRowCount(), 4);
    EXPECT_EQ(sig.DataChanged, 1);
    EXPECT_EQ(sig.LastTopLeft, model.index(0, 0));
    EXPECT_EQ(sig.LastBottomRight, model.index(3, ColumnCount - 1));

    model.UncheckAll();
    EXPECT_EQ(model.CheckedRowCount(), 0);
    // Rows 3 and 1 are valid and 99 and -1 are ignored; the single signal runs from the lowest to
    // the highest changed row.
    model.CheckRows({3, 1, 99, -1}, true);  // invalid entries ignored
    // CheckAll, UncheckAll and this CheckRows each sent one signal.
    EXPECT_EQ(sig.DataChanged, 3);
    EXPECT_EQ(sig.LastTopLeft.row(), 1);
    EXPECT_EQ(sig.LastBottomRight.row(), 3);
    // Rows 1 and 3 were checked, so inverting leaves rows 0 and 2 checked.
    model.InvertChecks();
    QList<bool> checks;
    for (int i = 0; i < model.RowCount(); ++i)
        checks << model.IsChecked(i);
    EXPECT_EQ(checks, (QList<bool>{true, false, true, false}));
    model.CheckRows({0, 2}, false);
    EXPECT_EQ(model.CheckedRowCount(), 0);
    // Nothing to change: no signal.
    const int before = sig.DataChanged;
    model.CheckRows({0}, false);
    EXPECT_EQ(sig.DataChanged, before);
}

TEST_F(TFileListModelTest, RemoveCheckedKeepsChapterRowsOfARemovedFileAndRenumbers)
{
    model.UncheckAll();
    model.CheckRows({1}, true);  // the file row of B, its chapters unchecked
    model.RemoveChecked();
    // The chapter rows stay when their file row is removed, and the rows are numbered again from
    // 1.
    EXPECT_EQ(RowNames(model), (QStringList{"a.mkv", "B.mkv#1", "B.mkv#2"}));
    EXPECT_EQ(model.Value(2, colNo).toInt(), 3);

    model.CheckAll();
    TSignalCounts sig;
    Watch(model, sig);
    model.RemoveChecked();  // all checked: the list is cleared
    EXPECT_EQ(model.RowCount(), 0);
    // Removing on an empty list, then clearing it, must not fail.
    model.RemoveChecked();  // on an empty list: nothing
    model.Clear();
    EXPECT_EQ(model.RowCount(), 0);
}

TEST(FileListModel, RemoveCheckedManySeparateRuns)
{
    // Every other row checked: many runs, removed in one pass.
    TFileListModel model;
    QList<TFileListRow> rows;
    // The 51 even rows are checked, so 51 separate runs are removed and 50 rows are left.
    for (int i = 0; i < 101; ++i)
        rows << FileRow("/v", QStringLiteral("f%1.mkv").arg(i), i, i % 2 == 0);
    model.AppendRows(rows);
    QPersistentModelIndex kept(model.index(1, colFileName));
    model.RemoveChecked();
    ASSERT_EQ(model.RowCount(), 50);
    for (int i = 0; i < 50; ++i) {
        // The odd rows remain, so row i holds f(2i+1) and gets No i + 1.
        EXPECT_EQ(model.RowFileNameCell(i), QStringLiteral("f%1.mkv").arg(2 * i + 1));
        EXPECT_EQ(model.Value(i, colNo).toInt(), i + 1);
    }
    EXPECT_TRUE(model.IsFileOnList("/v/f3.mkv"));
    EXPECT_FALSE(model.IsFileOnList("/v/f2.mkv"));
}

// Seven rows, every one checked but f3 and f5, with a status of its own;
// each removal and its undo give back the same list, row for row.
TEST(FileListModel, RemovalsAndTheirUndoKeepOrderChecksAndStatus)
{
    // Builds seven rows, each with its own status, and numbers them 1 to 7.
    auto seven = [](TFileListModel& model) {
        QList<TFileListRow> rows;
        for (int i = 0; i < 7; ++i) {
            TFileListRow r = FileRow("/v", QStringLiteral("f%1.mkv").arg(i), i, i != 3 && i != 5);
            r.Status = QStringLiteral("status %1").arg(i);
            rows << r;
        }
        model.AppendRows(rows);
        model.RenumNg();
    };
    // The snapshot records No, name, check and status, so an undo must restore each of them.
    auto snapshot = [](const TFileListModel& model) {
        QStringList out;
        for (const TFileListRow& r : model.Rows())
            out << QStringLiteral("%1 %2 %3 %4").arg(r.No).arg(r.FileName).arg(r.Active).arg(r.Status);
        return out;
    };
    const struct {
        const char* Name;
        std::function<void(TFileListModel&)> Remove;
        QStringList Left;
    } cases[] = {
        {"one selected row", [](TFileListModel& m) { EXPECT_EQ(m.RemoveRowsAt({2}), 1); },
            {"f0.mkv", "f1.mkv", "f3.mkv", "f4.mkv", "f5.mkv", "f6.mkv"}},
        {"scattered selection, repeated and invalid indexes",
            [](TFileListModel& m) {
                // 6, 0 and 3 are removed; the repeated 3 counts once, and -1 and 7 (7 is the row
                // count) are ignored, so the result is 3.
                EXPECT_EQ(m.RemoveRowsAt({6, 0, 3, 3, -1, 7}), 3);
            },
            {"f1.mkv", "f2.mkv", "f4.mkv", "f5.mkv"}},
        {"checked rows", [](TFileListModel& m) { m.RemoveChecked(); }, {"f3.mkv", "f5.mkv"}},
        {"clear", [](TFileListModel& m) { m.Clear(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFileListModel model;
        seven(model);
        const QStringList before = snapshot(model);
        // A new model has no removal to undo.
        EXPECT_FALSE(model.CanUndoRemove());
        c.Remove(model);
        QStringList left;
        for (const TFileListRow& r : model.Rows())
            left << r.FileName;
        EXPECT_EQ(left, c.Left);
        // The rows left are numbered 1, 2, ... again.
        for (int i = 0; i < model.RowCount(); ++i)
            EXPECT_EQ(model.Value(i, colNo).toInt(), i + 1);
        for (int i = 0; i < 7; ++i) {
            const QString name = QStringLiteral("f%1.mkv").arg(i);
            EXPECT_EQ(model.IsFileOnList("/v/" + name), left.contains(name)) << name.toStdString();
        }
        ASSERT_TRUE(model.CanUndoRemove());

        const QList<int> back = model.UndoRemove();
        // UndoRemove returns one index for each row it puts back.
        EXPECT_EQ(back.size(), 7 - c.Left.size());
        EXPECT_EQ(snapshot(model), before);
        EXPECT_TRUE(model.IsFileOnList("/v/f6.mkv"));
        // Undone once: a second undo has nothing to give.
        EXPECT_FALSE(model.CanUndoRemove());
        EXPECT_TRUE(model.UndoRemove().isEmpty());
        EXPECT_EQ(snapshot(model), before);
    }
}

TEST_F(TFileListModelTest, UndoRemoveReplacesTheLastRemovalAndSkipsFilesListedAgain)
{
    // a.mkv, B.mkv, B#1, B#2: remove a chapter row, then the file a.mkv;
    // only the last removal comes back.
    EXPECT_EQ(model.RemoveRowsAt({3}), 1);
    EXPECT_EQ(model.RemoveRowsAt({0}), 1);
    EXPECT_EQ(model.RemoveRowsAt({}), 0);  // nothing taken: the last removal stays
    EXPECT_EQ(RowNames(model), (QStringList {"B.mkv", "B.mkv#1"}));
    // a.mkv comes back at its old index 0.
    EXPECT_EQ(model.UndoRemove(), QList<int> {0});
    EXPECT_EQ(RowNames(model), (QStringList {"a.mkv", "B.mkv", "B.mkv#1"}));

    // Removed, listed again, then the undo: the file is not listed twice,
    // the chapter row goes back to its old place (here the end).
    model.RemoveRowsAt({0, 2});
    model.AppendRows({FileRow("/v", "a.mkv", 300)});
    EXPECT_EQ(RowNames(model), (QStringList {"B.mkv", "a.mkv"}));
    // Only the chapter row's index is returned, because a.mkv is already on the list.
    EXPECT_EQ(model.UndoRemove(), QList<int> {2});
    EXPECT_EQ(RowNames(model), (QStringList {"B.mkv", "a.mkv", "B.mkv#1"}));
    // The restored row is numbered with the rest.
    EXPECT_EQ(model.Value(2, colNo).toInt(), 3);
}

TEST_F(TFileListModelTest, SortReordersRowsAndKeepsPersistentIndexes)
{
    model.AppendRows({FileRow("/v", "c.mkv", 10), FileRow("/v", "D.mkv", 9)});
    // c.mkv starts at row 4; the persistent index must follow it through the sort.
    QPersistentModelIndex c(model.index(4, colFileName));
    model.sort(colSize, Qt::AscendingOrder);
    // Numbers compare as numbers (9 < 10 < 300 < 2000); equal values keep their order.
    EXPECT_EQ(RowNames(model), (QStringList{"B.mkv#1", "B.mkv#2", "D.mkv", "c.mkv", "a.mkv", "B.mkv"}));
    // After the sort the index points to row 3 and still reads c.mkv.
    EXPECT_EQ(c.row(), 3);
    EXPECT_EQ(c.data().toString(), "c.mkv");

    model.sort(colFileName, Qt::DescendingOrder);  // texts without regard to case
    EXPECT_EQ(model.RowFileNameCell(0), "D.mkv");
    EXPECT_EQ(model.RowFileNameCell(1), "c.mkv");
    EXPECT_EQ(model.RowFileNameCell(2), "B.mkv");

    // In ascending order the unchecked rows come first.
    model.sort(colActive, Qt::AscendingOrder);
    EXPECT_FALSE(model.IsChecked(0));
    EXPECT_TRUE(model.IsChecked(model.RowCount() - 1));
    // Row numbers are not rewritten by sorting.
    QList<int> numbers;
    for (int i = 0; i < model.RowCount(); ++i)
        numbers << model.Value(i, colNo).toInt();
    std::sort(numbers.begin(), numbers.end());
    // AppendRows left c and D at No 0, and sorting does not renumber, so the two zeros remain.
    EXPECT_EQ(numbers, (QList<int>{0, 0, 1, 2, 3, 4}));
}

TEST_F(TFileListModelTest, MovingRows)
{
    // The two chapter rows in front of everything.
    ASSERT_TRUE(model.MoveRowsTo({3, 2}, 0));
    EXPECT_EQ(RowNames(model), (QStringList{"B.mkv#1", "B.mkv#2", "a.mkv", "B.mkv"}));
    // A scattered selection to the end.
    ASSERT_TRUE(model.MoveRowsTo({0, 2}, model.RowCount()));
    EXPECT_EQ(RowNames(model), (QStringList{"B.mkv#2", "B.mkv", "B.mkv#1", "a.mkv"}));
    // A destination past the end, or indexes outside the rows, are refused.
    EXPECT_FALSE(model.MoveRowsTo({0}, model.RowCount() + 1));
    EXPECT_FALSE(model.MoveRowsTo({-1, 7}, 0));

    // The Qt interface: row 3 in front of row 0, then row 0 behind the last.
    ASSERT_TRUE(model.moveRows({}, 3, 1, {}, 0));
    EXPECT_EQ(RowNames(model), (QStringList{"a.mkv", "B.mkv#2", "B.mkv", "B.mkv#1"}));
    ASSERT_TRUE(model.moveRows({}, 0, 1, {}, 4));
    EXPECT_EQ(RowNames(model), (QStringList{"B.mkv#2", "B.mkv", "B.mkv#1", "a.mkv"}));
    // Rows 2 to 6 do not all exist, so the move is refused.
    EXPECT_FALSE(model.moveRows({}, 2, 5, {}, 0));
    // Moves do not renumber; RenumNg sets No again from the new order.
    model.RenumNg();
    EXPECT_EQ(model.Value(3, colNo).toInt(), 4);
}

TEST_F(TFileListModelTest, FooterFollowsTheRows)
{
    int changes = 0;
    QObject::connect(&model, &TFileListModel::footerChanged, [&] { ++changes; });
    model.CalcFooter();
    EXPECT_EQ(model.FooterText(colNo), "4");
    // The Active footer shows the checked count: a and both chapters.
    EXPECT_EQ(model.FooterText(colActive), "3");
    EXPECT_EQ(model.headerData(colActive, Qt::Horizontal, TFileListModel::FooterRole).toString(), "3");
    model.Clear();
    model.CalcFooter();
    // An empty list shows empty footers, not zeros.
    EXPECT_TRUE(model.FooterText(colNo).isEmpty());
    EXPECT_TRUE(model.FooterText(colActive).isEmpty());
    // Two footerChanged signals were sent in all.
    EXPECT_EQ(changes, 2);
}

TEST_F(TFileListModelTest, RowChapterForTheEncoder)
{
    const TRowChapter file = GetRowChapter(model, 1);
    EXPECT_FALSE(file.IsChapter);
    // A file row reports no chapter, with -1 for its start and number.
    EXPECT_EQ(file.StartMs, -1);
    EXPECT_EQ(file.ChapterNo, -1);
    const TRowChapter ch = GetRowChapter(model, 3);
    EXPECT_TRUE(ch.IsChapter);
    EXPECT_EQ(ch.ChapterNo, 2);
    EXPECT_EQ(ch.Title, "Chapter 2");
    EXPECT_EQ(ch.StartMs, 1000);
    // The chapter row gives its number, title and times in ms, as stored.
    EXPECT_EQ(ch.EndMs, 2500);
}
