// The file list grid over the real file list model: drawn texts, footer,
// check marks, column menu, list commands, drops, icon clicks and settings.
#include "common/FileListFixtures.h"
#include "common/TestMedia.h"

#include "app/SettingsFile.h"
#include "filelist/FileListModel.h"
#include "filelist/RowStatus.h"
#include "lang/AppStrings.h"
#include "ui/controls/GridFooter.h"
#include "ui/filelist/FileGrid.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

// Delivers a key press the way the window system does, so shortcuts fire.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

using namespace FileList;

namespace {

void ProcessEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// A press and release of the left button in the middle of a cell.
void ClickCell(QTableView* view, int row, int col)
{
    const QRect r = view->visualRect(view->model()->index(row, col));
    ASSERT_TRUE(r.isValid()) << "cell " << row << "," << col << " not on screen";
    const QPointF p = r.center();
    const QPointF g = view->viewport()->mapToGlobal(p.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    ProcessEvents();
}

void PressShortcut(QWidget* w, int key, Qt::KeyboardModifiers mods)
{
    QWindow* window = w->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, mods, QString(), false, 1);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, mods, QString(), false, 1);
    ProcessEvents();
}

TFileListRow PlainRow(const QString& dir, const QString& name, qint64 size, double durationMs, bool active)
{
    TFileListRow r;
    r.Directory = dir;
    r.FileName = name;
    r.FullFileName = dir + QLatin1Char('/') + name;
    r.Size = size;
    r.Duration = durationMs;
    r.Active = active;
    r.Status = QStringLiteral("Ready");
    r.IconKey = QStringLiteral(".MKV");
    return r;
}

// Three rows with sizes 300, 100, 200 and durations 3, 1, 2 s, all checked.
void FillThree(TFileListModel& model)
{
    model.AppendRows({PlainRow(QStringLiteral("/m"), QStringLiteral("c.mkv"), 300, 3000, true),
                      PlainRow(QStringLiteral("/m"), QStringLiteral("a.mkv"), 100, 1000, true),
                      PlainRow(QStringLiteral("/m"), QStringLiteral("b.mkv"), 200, 2000, true)});
    model.RenumNg();
}

// The colours of a 16-pixel picture of an icon that are fully opaque.
QSet<QRgb> OpaqueColours(const QIcon& icon)
{
    QSet<QRgb> colours;
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                colours.insert(image.pixel(x, y));
    return colours;
}

QStringList Names(const TFileListModel& model)
{
    QStringList names;
    for (int r = 0; r < model.RowCount(); ++r)
        names << model.RowFileNameCell(r).trimmed();
    return names;
}

}  // namespace

class GridTest : public ::testing::Test {
protected:
    void SetUp() override { Lang().SetEN(); }
    void TearDown() override { Lang().SetEN(); }
};

// Generated media added through the model show up in the grid with their
// drawn texts, bold names on file rows, plain chapter rows, the colours of
// unchecked rows, icons and the footer; check boxes clicked in the grid and
// the check shortcuts change the model and the footer.
TEST_F(GridTest, GeneratedFilesShowTextsFooterAndFollowChecks)
{
    if (TestMedia::Tool(QStringLiteral("ffmpeg")).isEmpty() || TestMedia::Tool(QStringLiteral("ffprobe")).isEmpty())
        GTEST_SKIP() << "ffmpeg/ffprobe not installed";
    const QString plain = TestMedia::H264Aac(2.0);
    const QString chapters = TestMedia::WithChapters(3);
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(chapters.isEmpty());

    TFileListModel model;
    model.SetAddParams(FileListFixtures::RealToolParams(faFull));
    model.SetAnalyzer(DefaultFileAnalyzer());
    TFileGrid grid(model);
    grid.SetFooterVisible(true);
    grid.resize(1100, 400);
    grid.show();
    ProcessEvents();

    ASSERT_EQ(model.AddFiles({plain, chapters}), 5);
    ProcessEvents();
    ASSERT_EQ(grid.View()->model()->rowCount(), 5);

    // Row 0: the plain file; row 1: the file with chapters (unchecked);
    // rows 2..4: its chapters (checked).
    const TGridCellLook name0 = grid.CellLook(0, colFileName);
    EXPECT_EQ(name0.Text, QFileInfo(plain).fileName());
    EXPECT_TRUE(name0.Bold);
    EXPECT_EQ(grid.CellLook(0, colDuration).Text, QStringLiteral("00:00:02"));
    EXPECT_EQ(grid.CellLook(0, colStatus).Text, QStringLiteral("Ready"));
    EXPECT_EQ(grid.CellLook(0, colNo).Text, QStringLiteral("1"));
    EXPECT_FALSE(grid.CellLook(0, colSize).Text.isEmpty());
    EXPECT_TRUE(grid.CellLook(0, colVideo).Text.contains(QStringLiteral("320 x 240")))
        << grid.CellLook(0, colVideo).Text.toStdString();
    EXPECT_TRUE(grid.CellLook(0, colIcon).HasIcon);
    EXPECT_TRUE(grid.CellLook(0, colIcon).Text.isEmpty());
    EXPECT_FALSE(grid.CellLook(0, colDirectory).Bold);

    const TGridCellLook chapterName = grid.CellLook(2, colFileName);
    EXPECT_TRUE(chapterName.Text.startsWith(QStringLiteral("        ")));
    EXPECT_FALSE(chapterName.Bold);
    EXPECT_EQ(grid.CellLook(2, colDuration).Text, QStringLiteral("00:00:01"));
    EXPECT_TRUE(grid.CellLook(2, colIcon).HasIcon);

    // Unchecked rows get their own background and text colour; checked rows keep the normal one.
    const TGridCellLook unchecked = grid.CellLook(1, colDirectory);
    EXPECT_EQ(unchecked.Background, grid.Colors().UncheckedBackground);
    const TGridCellLook checked = grid.CellLook(0, colDirectory);
    EXPECT_FALSE(checked.Background.isValid());
    EXPECT_NE(unchecked.TextColor, checked.TextColor);

    TGridFooter* footer = grid.Footer();
    EXPECT_EQ(footer->CaptionAt(colNo), QStringLiteral("5"));
    EXPECT_EQ(footer->CaptionAt(colActive), QStringLiteral("4"));
    EXPECT_EQ(footer->CaptionAt(colDuration), QStringLiteral("00:00:05"));  // 2 s + three 1 s chapters
    EXPECT_FALSE(footer->CaptionAt(colSize).isEmpty());

    // A click on the check box of row 0 unchecks it; the footer follows.
    ClickCell(grid.View(), 0, colActive);
    EXPECT_FALSE(model.IsChecked(0));
    EXPECT_EQ(footer->CaptionAt(colActive), QStringLiteral("3"));
    EXPECT_EQ(footer->CaptionAt(colDuration), QStringLiteral("00:00:03"));
    EXPECT_EQ(grid.CellLook(0, colDirectory).Background, grid.Colors().UncheckedBackground);
    ClickCell(grid.View(), 0, colActive);
    EXPECT_TRUE(model.IsChecked(0));

    // Ctrl+A checks every row, Ctrl+I inverts all check marks.
    grid.activateWindow();
    grid.View()->setFocus();
    ProcessEvents();
    PressShortcut(grid.View(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model.CheckedRowCount(), 5);
    EXPECT_EQ(footer->CaptionAt(colActive), QStringLiteral("5"));
    PressShortcut(grid.View(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(model.CheckedRowCount(), 0);
    EXPECT_EQ(footer->CaptionAt(colActive), QStringLiteral("0"));
    EXPECT_EQ(footer->CaptionAt(colNo), QStringLiteral("5"));
    EXPECT_TRUE(footer->CaptionAt(colDuration).isEmpty());
}

// Rows a run has handled: the Status cell shows its outcome in the style's
// colour with a mark of its own, and its tool tip the whole status with the
// reason; rows not yet handled stay plain.
TEST_F(GridTest, HandledRowsShowTheirOutcomeInColourWithAMark)
{
    TFileListModel model;
    FillThree(model);
    TFileGrid grid(model);
    grid.SetStyleColors(QStringLiteral("Carbon"));
    grid.resize(900, 300);
    grid.show();
    ProcessEvents();
    const TGridCellLook ready = grid.CellLook(0, colStatus);
    EXPECT_FALSE(ready.HasIcon);
    EXPECT_EQ(ready.TextColor, grid.CellLook(0, colDuration).TextColor);

    model.SetStatus(0, Lang().Main.Done);
    model.SetStatusInt(0, int(TRowStatus::Done));
    model.SetStatus(1, Lang().Main.OutputCheckFailed);
    model.SetStatusInt(1, int(TRowStatus::CheckFailed));
    model.SetStatusReason(1, QStringLiteral("expected 1 audio stream, found none"));
    model.SetStatus(2, Lang().Main.Skipped);
    model.SetStatusInt(2, int(TRowStatus::Skipped));
    const TFileGridColors& c = grid.Colors();
    const QColor expected[] = {c.StatusDone, c.StatusError, c.StatusSkipped};
    QList<QImage> marks;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const TGridCellLook look = grid.CellLook(row, colStatus);
        EXPECT_EQ(look.TextColor, expected[row]);
        ASSERT_TRUE(look.HasIcon);
        EXPECT_TRUE(OpaqueColours(look.Icon).contains(expected[row].rgb()));
        marks << look.Icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_Alpha8);  // the shape
    }
    // Three colours and three shapes.
    EXPECT_NE(c.StatusDone, c.StatusError);
    EXPECT_NE(c.StatusError, c.StatusSkipped);
    EXPECT_NE(marks[0], marks[1]);
    EXPECT_NE(marks[1], marks[2]);
    EXPECT_EQ(grid.View()->model()->index(1, colStatus).data(Qt::ToolTipRole).toString(),
        QStringLiteral("Error - output check failed\nReason: expected 1 audio stream, found none"));

    // Unchecked, the row keeps its dimmed text and its mark.
    model.SetChecked(1, false);
    const TGridCellLook unchecked = grid.CellLook(1, colStatus);
    EXPECT_EQ(unchecked.TextColor, c.UncheckedText);
    EXPECT_TRUE(unchecked.HasIcon);
}

// The commands on selected rows act on exactly those rows; remove and clear
// leave the footer right; the move commands keep the moved rows selected.
TEST_F(GridTest, ListCommandsOnSelectedAndCheckedRows)
{
    TFileListModel model;
    TFileGrid grid(model);
    FillThree(model);
    ProcessEvents();

    grid.SelectRows({0, 2});
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{0, 2}));
    grid.Action(TFileGrid::lcUncheckSelected)->trigger();
    EXPECT_FALSE(model.IsChecked(0));
    EXPECT_TRUE(model.IsChecked(1));
    EXPECT_FALSE(model.IsChecked(2));
    const TGridInfo info = grid.GridInfo();
    EXPECT_EQ(info.SelectedCount, 2);
    EXPECT_EQ(info.SelectedUncheckedCount, 2);
    EXPECT_EQ(info.CheckedCount, 1);
    EXPECT_EQ(grid.Footer()->CaptionAt(colActive), QStringLiteral("1"));

    grid.SelectRows({2});
    grid.Action(TFileGrid::lcCheckSelected)->trigger();
    EXPECT_TRUE(model.IsChecked(2));

    // Row 2 (b.mkv) one up, then the first row down: the moved row stays selected.
    grid.Action(TFileGrid::lcMoveUp)->trigger();
    EXPECT_EQ(Names(model), (QStringList{"c.mkv", "b.mkv", "a.mkv"}));
    EXPECT_EQ(grid.SelectedRows(), QList<int>{1});
    grid.SelectRows({0, 1});
    grid.Action(TFileGrid::lcMoveDown)->trigger();
    EXPECT_EQ(Names(model), (QStringList{"a.mkv", "c.mkv", "b.mkv"}));
    EXPECT_EQ(grid.SelectedRows(), (QList<int>{1, 2}));
    grid.Action(TFileGrid::lcMoveDown)->trigger();  // already at the end: nothing moves
    EXPECT_EQ(Names(model), (QStringList{"a.mkv", "c.mkv", "b.mkv"}));

    // Checked: a (yes), c (no), b (yes). Removing them leaves c, renumbered.
    grid.Action(TFileGrid::lcRemoveChecked)->trigger();
    EXPECT_EQ(Names(model), QStringList{"c.mkv"});
    EXPECT_EQ(grid.CellLook(0, colNo).Text, QStringLiteral("1"));
    EXPECT_EQ(grid.Footer()->CaptionAt(colNo), QStringLiteral("1"));
    EXPECT_EQ(grid.Footer()->CaptionAt(colActive), QStringLiteral("0"));

    grid.Action(TFileGrid::lcClearFileList)->trigger();
    EXPECT_EQ(model.RowCount(), 0);
    for (int col = 0; col < ColumnCount; ++col)
        EXPECT_TRUE(model.FooterText(col).isEmpty()) << "column " << col;

    // The command texts come from the string table.
    EXPECT_EQ(grid.Action(TFileGrid::lcRemoveChecked)->text(), QStringLiteral("Remove c&hecked files from list"));
    EXPECT_EQ(grid.Action(TFileGrid::lcCheckAll)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(grid.Action(TFileGrid::lcInvertSelection)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
}

// The column menu hides and shows columns (the footer follows), carries check
// marks for the visible columns and takes its texts from the string table.
TEST_F(GridTest, ColumnMenuHidesAndShowsColumns)
{
    TFileListModel model;
    TFileGrid grid(model);
    grid.SetFooterVisible(true);
    FillThree(model);
    ProcessEvents();

    // Menu items in menu order, with the separators, and none for the check column.
    QStringList names;
    for (QAction* a : grid.ColumnsMenu()->actions())
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(names.mid(0, 8), (QStringList{"actColNoVisible", "actColIconVisible", "actColFullFileNameVisible",
                                            "actColFileNameVisible", "actColDirectoryVisible", "actColSizeVisible",
                                            "actColDurationVisible", "-"}));
    EXPECT_EQ(names.last(), QStringLiteral("actColStatusVisible"));
    EXPECT_EQ(grid.ColumnAction(colActive), nullptr);
    EXPECT_EQ(grid.ColumnAction(colFileType), nullptr);

    emit grid.ColumnsMenu()->aboutToShow();
    EXPECT_TRUE(grid.ColumnAction(colFileName)->isChecked());
    EXPECT_FALSE(grid.ColumnAction(colVideoCodec)->isChecked());
    EXPECT_EQ(grid.ColumnAction(colFileName)->text(), QStringLiteral("File name"));

    EXPECT_EQ(grid.Footer()->CaptionAt(colSize), QStringLiteral("600 bytes"));
    const int sizeWidth = grid.View()->columnWidth(colSize);
    grid.ColumnAction(colSize)->trigger();
    EXPECT_TRUE(grid.View()->isColumnHidden(colSize));
    EXPECT_FALSE(grid.ColumnAction(colSize)->isChecked());
    EXPECT_TRUE(grid.Footer()->CaptionAt(colSize).isEmpty());
    grid.ColumnAction(colSize)->trigger();
    EXPECT_FALSE(grid.View()->isColumnHidden(colSize));
    EXPECT_EQ(grid.View()->columnWidth(colSize), sizeWidth);
    EXPECT_EQ(grid.Footer()->CaptionAt(colSize), QStringLiteral("600 bytes"));

    grid.ColumnAction(colVideoCodec)->trigger();
    EXPECT_TRUE(grid.IsColumnVisible(colVideoCodec));
    EXPECT_GT(grid.View()->columnWidth(colVideoCodec), 0);

    // A language change reaches the menu, its items and the headers.
    Lang().Main.mnuColumns = QStringLiteral("Spalten");
    Lang().Main.colSize = QStringLiteral("Groesse");
    grid.SetLang();
    EXPECT_EQ(grid.ColumnsMenu()->title(), QStringLiteral("Spalten"));
    EXPECT_EQ(grid.ColumnAction(colSize)->text(), QStringLiteral("Groesse"));
    EXPECT_EQ(grid.View()->model()->headerData(colSize, Qt::Horizontal).toString(), QStringLiteral("Groesse"));
}

// Every column a user can show has its keys in the settings file.
TEST_F(GridTest, EveryShowableColumnHasSettingsKeys)
{
    EXPECT_EQ(kGridColumnCount, int(ColumnCount));
    for (int col = 0; col < ColumnCount; ++col) {
        if (ColumnInfo(col).Hideable) {
            EXPECT_GE(SettingsColumnIndex(QLatin1String(ColumnInfo(col).Name)), 0) << ColumnInfo(col).Name;
        }
    }
}

// Column widths, order and visibility survive a round trip through the
// settings record; a record that says nothing about the columns (width 0)
// keeps the defaults instead of showing every column.
TEST_F(GridTest, ColumnSettingsRoundTrip)
{
    TFileListModel model;
    TMainWindowSettings saved;
    {
        TFileGrid grid(model);
        grid.SetColumnVisible(colVideo, false);
        grid.SetColumnVisible(colVideoCodec, true);
        grid.SetColumnVisible(colPlan, true);
        grid.View()->setColumnWidth(colDirectory, 333);
        QHeaderView* h = grid.View()->horizontalHeader();
        h->moveSection(h->visualIndex(colStatus), 3);
        grid.SetFooterVisible(true);
        grid.SetAllowRowMoving(true);
        grid.CollectSettings(saved);
    }
    TFileGrid grid(model);
    grid.ApplySettings(saved);
    EXPECT_FALSE(grid.IsColumnVisible(colVideo));
    EXPECT_TRUE(grid.IsColumnVisible(colVideoCodec));
    EXPECT_TRUE(grid.IsColumnVisible(colPlan));
    EXPECT_EQ(grid.View()->columnWidth(colDirectory), 333);
    EXPECT_EQ(grid.View()->horizontalHeader()->visualIndex(colStatus), 3);
    EXPECT_TRUE(grid.FooterVisible());
    EXPECT_TRUE(grid.AllowRowMoving());
    EXPECT_TRUE(grid.ColumnAction(colVideoCodec)->isChecked());
    // A hidden column keeps the width it had for the next time it is shown.
    TMainWindowSettings again;
    grid.CollectSettings(again);
    const int videoIndex = SettingsColumnIndex(QStringLiteral("colVideo"));
    EXPECT_FALSE(again.Columns[size_t(videoIndex)].Visible);
    EXPECT_GT(again.Columns[size_t(videoIndex)].Width, 0);

    TFileGrid fresh(model);
    fresh.ApplySettings(TMainWindowSettings());
    EXPECT_FALSE(fresh.IsColumnVisible(colVideoCodec));
    EXPECT_FALSE(fresh.IsColumnVisible(colPlan));
    EXPECT_TRUE(fresh.IsColumnVisible(colFileName));
    EXPECT_FALSE(fresh.IsColumnVisible(colFileType));
}

// Files and folders dropped from the file manager come out as local paths;
// other drops are refused.
TEST_F(GridTest, DroppedFilesAndFoldersAreHandedOn)
{
    TFileListModel model;
    TFileGrid grid(model);
    grid.resize(600, 300);
    grid.show();
    ProcessEvents();
    QStringList got;
    QObject::connect(&grid, &TFileGrid::FilesDropped, [&](const QStringList& paths) { got = paths; });

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("x.mkv"));
    const QString folder = dir.filePath(QStringLiteral("sub"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(folder)});
    QWidget* target = grid.View()->viewport();
    const QPointF at(20, 20);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(got, (QStringList{file, folder}));

    got.clear();
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/a.mkv"))});
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent webDrop(at, Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &webDrop);
    EXPECT_TRUE(got.isEmpty());
}

// A click on the icon cell opens the file only when the option is on and the
// file exists; clicks elsewhere open nothing.
TEST_F(GridTest, IconClickOpensTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("real.mkv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    TFileListModel model;
    model.AppendRows({PlainRow(dir.path(), QStringLiteral("real.mkv"), 1, 0, true),
                      PlainRow(dir.path(), QStringLiteral("gone.mkv"), 1, 0, true)});
    TFileGrid grid(model);
    grid.resize(800, 300);
    grid.show();
    ProcessEvents();
    QStringList opened;
    grid.SetFileOpener([&](const QString& path) {
        opened << path;
        return true;
    });

    ClickCell(grid.View(), 0, colIcon);
    EXPECT_TRUE(opened.isEmpty());  // option off

    grid.SetOpenFileAfterIconClick(true);
    ClickCell(grid.View(), 0, colFileName);
    ClickCell(grid.View(), 1, colIcon);  // missing file
    EXPECT_TRUE(opened.isEmpty());
    ClickCell(grid.View(), 0, colIcon);
    EXPECT_EQ(opened, QStringList{model.RowFilePath(0)});
}

// A click on a column header sorts the rows (numbers as numbers), a second
// click reverses the order.
TEST_F(GridTest, HeaderClickSorts)
{
    TFileListModel model;
    model.AppendRows({PlainRow(QStringLiteral("/m"), QStringLiteral("big.mkv"), 1000, 0, true),
                      PlainRow(QStringLiteral("/m"), QStringLiteral("small.mkv"), 9, 0, true),
                      PlainRow(QStringLiteral("/m"), QStringLiteral("mid.mkv"), 100, 0, true)});
    TFileGrid grid(model);
    grid.resize(900, 300);
    grid.show();
    ProcessEvents();
    int changes = 0;
    QObject::connect(&grid, &TFileGrid::ListChanged, [&] { ++changes; });

    QHeaderView* header = grid.View()->horizontalHeader();
    auto clickHeader = [&](int col) {
        const QPoint p(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
        const QPoint g = header->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(p), QPointF(g), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(p), QPointF(g), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(header->viewport(), &release);
        ProcessEvents();
    };
    clickHeader(colSize);
    EXPECT_EQ(Names(model), (QStringList{"small.mkv", "mid.mkv", "big.mkv"}));
    clickHeader(colSize);
    EXPECT_EQ(Names(model), (QStringList{"big.mkv", "mid.mkv", "small.mkv"}));
    EXPECT_EQ(changes, 2);
}
