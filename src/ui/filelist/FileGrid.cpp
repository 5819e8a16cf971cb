/*
 * Wraps a table view over a TFileListModel owned elsewhere, with a footer of totals and a hidden
 * analysis bar stacked below it. The grid owns an image list (m_images) and a key-to-index map,
 * and installs a provider into the model's icon cache so each file type is looked up once. The
 * constructor's order matters: CreateActions fills m_actions before CreateColumnsMenu puts them in
 * the context menu, and SetLang needs the menus and the analysis bar to exist. List commands
 * change the model and then call AfterListCommand. Model signals reach the footer and the analysis
 * bar through throttled calls. ApplySettings and CollectSettings move layout and options to and
 * from TMainWindowSettings.
 */
#include "ui/filelist/FileGrid.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/SettingsFile.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "ui/controls/GridFooter.h"
#include "ui/controls/ThrottledCall.h"
#include "ui/filelist/FileGridDelegate.h"
#include "ui/filelist/FileGridView.h"
#include "ui/style/StyleColors.h"

using namespace FileList;

namespace {

// A small picture for chapter rows: a page with a bookmark ribbon.
QIcon MakeChapterIcon()
{
    // The pixmap is 16 by 16 and starts transparent, so only the drawn page and ribbon show. The
    // half-pixel coordinates put the 1-pixel pen lines on pixel centres, which keeps them sharp
    // under antialiasing.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QColor(150, 150, 150));
    // Draws the four text lines at y = 5, 7, 9 and 11.
    for (int y = 5; y <= 12; y += 2)
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(9.5, y + 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 60, 40));
    // The point at (12.0, 6.5) lies above the two bottom corners and cuts a V notch into the
    // ribbon's lower end.
    const QPointF ribbon[] = {{10.5, 1.5}, {13.5, 1.5}, {13.5, 8.0}, {12.0, 6.5}, {10.5, 8.0}};
    p.drawPolygon(ribbon, 5);
    return QIcon(pm);
}

// The icon of a file type: the desktop's icon for the file, else the theme's
// icon of its MIME type.
QIcon FileTypeIcon(const QString& filePath, const QString& key)
{
    // The icon falls back in three steps: the platform icon for an existing file, then a theme
    // icon by MIME type, then the style's generic file icon.
    const QFileInfo fi(filePath);
    QIcon icon;
    if (fi.exists()) {
        // The provider is a function-local static, built on first use and shared by every later
        // call.
        static QFileIconProvider provider;
        icon = provider.icon(fi);
    }
    if (icon.isNull()) {
        static QMimeDatabase db;
        // A missing file is matched by extension alone, using a made-up name that joins "x" and
        // the lowercased key. For example, a key ".mkv" gives "x.mkv".
        const QMimeType mime = fi.exists()
            ? db.mimeTypeForFile(fi)
            : db.mimeTypeForFile(QStringLiteral("x") + key.toLower(), QMimeDatabase::MatchExtension);
        if (mime.isValid())
            icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    }
    // The result can still be null when no application style exists; callers treat a null icon as
    // no icon.
    if (icon.isNull() && QApplication::style())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

}  // namespace

// ---- The grid --------------------------------------------------------------------------------------------

TFileGrid::TFileGrid(TFileListModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("ng"));
    m_view = new TFileGridView(this);
    m_view->setObjectName(QStringLiteral("ngView"));
    m_view->setModel(&m_model);
    m_delegate = new TFileGridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    // Clicks select whole rows, and Shift and Ctrl extend the selection. SelectedRows depends on
    // whole rows being selected.
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the grid for the next control (the arrow keys walk the cells).
    m_view->setTabKeyNavigation(false);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setTextElideMode(Qt::ElideRight);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setVisible(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Sets a fixed default height of 20 pixels, which ApplyListOptions later raises to fit the
    // list font.
    m_view->verticalHeader()->setDefaultSectionSize(20);
    m_view->verticalHeader()->setMinimumSectionSize(12);

    QHeaderView* header = m_view->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // The check marks are refreshed before the menu pops up, because SetColumnVisible and
    // ApplyColumns also change which columns show.
    connect(header, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& pos) {
        InitColVisibleActions();
        m_columnsMenu->popup(m_view->horizontalHeader()->mapToGlobal(pos));
    });
    // Sorting is done by OnHeaderClicked through the model, not by the view. For this reason the
    // indicator stays hidden until the first click.
    connect(header, &QHeaderView::sectionClicked, this, &TFileGrid::OnHeaderClicked);

    // The footer draws the FooterRole data of the view's columns. The numeric columns listed here
    // get the separate FooterNumericBackground colour passed in SetColors.
    m_footer = new TGridFooter(m_view, TFileListModel::FooterRole, this);
    m_footer->setObjectName(QStringLiteral("ngFooter"));
    m_footer->SetNumericColumns({colNo, colActive, colSize, colDuration, colVideoBitrate, colVideoFPS, colVideoBpp,
        colVideoStreamSize, colAudioBitrate, colAudioStreamSize});
    // The footer stays hidden until SetFooterVisible or ApplyListOptions turns it on.
    m_footer->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor of 1 gives all spare height to the table, so the footer and the analysis
    // bar keep their natural heights.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);
    // m_analysisBar is nullptr until CreateAnalysisBar runs, so that call must come before the bar
    // is added to the layout.
    CreateAnalysisBar();
    layout->addWidget(m_analysisBar);

    InstallIconProvider();
    ApplyDefaultColumns();
    CreateActions();
    CreateColumnsMenu();

    connect(m_view, &QAbstractItemView::clicked, this, &TFileGrid::OnClicked);
    connect(
        m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { emit SelectionChanged(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { emit CurrentRowChanged(current.isValid() ? current.row() : -1); });

    // The footer follows every change of the rows and their check marks.
    // Its totals follow each change in the model at once; the row is redrawn
    // at most a few times a second while rows are added or analysed in bulk.
    m_footerRefresh = new TThrottledCall([this] { RecalcFooter(); }, kRefreshIntervalMs, kRefreshBurst, this);
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &TFileGrid::ScheduleFooter);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &TFileGrid::ScheduleFooter);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TFileGrid::ScheduleFooter);
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
            // An empty roles list means every role changed. Only check marks, edits or such full
            // changes affect the totals, so other role updates skip the footer.
            if (roles.isEmpty() || roles.contains(TFileListModel::RowCheckedRole) || roles.contains(Qt::EditRole))
                ScheduleFooter();
        });
    // Only a repaint is needed here; the model has already worked out the new totals.
    connect(&m_model, &TFileListModel::footerChanged, m_footer, qOverload<>(&QWidget::update));

    SetLang();
    // Re-applies the colours already held in m_colors, which passes the footer colours to the
    // footer widget.
    SetColors(m_colors);
    m_model.CalcFooter();
}

TFileGrid::~TFileGrid()
{
    // The model outlives the grid: it must not call into a destroyed image list.
    m_model.Icons().SetProvider({});
}

QTableView* TFileGrid::View() const
{
    return m_view;
}

// ---- Icons ---------------------------------------------------------------------------------------------------

void TFileGrid::InstallIconProvider()
{
    // The model's icon cache calls this with a key and a file path. It returns an index into
    // m_images, or -1 when no icon exists, and records the key so IconForRow finds it without
    // another lookup.
    m_model.Icons().SetProvider([this](const QString& key, const QString& filePath) {
        const QIcon icon = FileTypeIcon(filePath, key);
        if (icon.isNull())
            return -1;
        const int index = AddImage(icon);
        m_keyImage.insert(key, index);
        return index;
    });
    const QIcon chapter = MakeChapterIcon();
    m_chapterIcon = m_model.Icons().AddIcon(ChapterIconKey, [this, chapter] { return AddImage(chapter); });
    // An index registered before this grid existed points into no list of ours.
    if (m_chapterIcon < 0 || m_chapterIcon >= m_images.size()
        || m_images.at(m_chapterIcon).cacheKey() != chapter.cacheKey())
        m_chapterIcon = AddImage(chapter);
    // Maps the chapter key so IconForRow resolves chapter rows directly.
    m_keyImage.insert(ChapterIconKey, m_chapterIcon);
}

int TFileGrid::AddImage(const QIcon& icon)
{
    // Images are only appended and never removed, so an index, once returned, stays valid for the
    // grid's lifetime.
    m_images.append(icon);
    return static_cast<int>(m_images.size()) - 1;
}

QIcon TFileGrid::IconAt(int index) const
{
    // -1 and other out-of-range indices give a null icon, so a failed lookup draws nothing.
    if (index < 0 || index >= m_images.size())
        return {};
    return m_images.at(index);
}

QIcon TFileGrid::IconForRow(const QModelIndex& index) const
{
    // A row with no icon key gets no icon.
    const QString key = index.data(TFileListModel::IconKeyRole).toString();
    if (key.isEmpty())
        return {};
    auto it = m_keyImage.constFind(key);
    if (it != m_keyImage.constEnd())
        return IconAt(it.value());
    // Rows added before the grid existed: the icon of the type, asked once.
    const int row = index.row();
    const QIcon icon = FileTypeIcon(m_model.RowFilePath(row), key);
    // The cache is filled lazily inside a const method, so the const_cast is needed to change it.
    const int image = icon.isNull() ? -1 : const_cast<TFileGrid*>(this)->AddImage(icon);
    // -1 is stored too, so a type without an icon is not searched for again; IconAt(-1) then
    // returns a null icon.
    const_cast<TFileGrid*>(this)->m_keyImage.insert(key, image);
    return IconAt(image);
}

// ---- Columns ---------------------------------------------------------------------------------------------------

void TFileGrid::ApplyDefaultColumns()
{
    for (int col = 0; col < ColumnCount; ++col) {
        const TFileListColumnInfo& info = ColumnInfo(col);
        // A DefaultWidth of 0 or less leaves the view's own width in place.
        if (info.DefaultWidth > 0)
            m_view->setColumnWidth(col, info.DefaultWidth);
        m_view->setColumnHidden(col, !info.Visible);
    }
    // The layout of a first start: what a conversion needs to be watched
    // (status, duration, video, audio) fits beside the settings panel at the
    // window's first size; size and folder follow. A stored layout replaces it.
    const struct {
        int Column;
        int Width;
    } first[] = {{colNo, 34}, {colActive, 24}, {colIcon, 24}, {colFileName, 140}, {colStatus, 86}, {colDuration, 90},
        {colVideo, 104}, {colAudio, 96}, {colSize, 74}, {colDirectory, 200}};
    QHeaderView* header = m_view->horizontalHeader();
    // The ten listed columns are placed left to right. Each one sits at a visual index of at least
    // i, because the columns already placed are at 0 to i-1. As a result, the ten end up at
    // positions 0 to 9 in the order listed, and their widths replace DefaultWidth.
    for (int i = 0; i < int(std::size(first)); ++i) {
        m_view->setColumnWidth(first[i].Column, first[i].Width);
        header->moveSection(header->visualIndex(first[i].Column), i);
    }
}

void TFileGrid::CreateColumnsMenu()
{
    m_columnsMenu = new QMenu(this);
    m_columnsMenu->setObjectName(QStringLiteral("popColumns"));
    // The list has one slot per column, with nullptr where a column has no action; ColumnAction
    // and InitColVisibleActions skip those slots.
    m_columnActions = QList<QAction*>(ColumnCount, nullptr);
    for (int col : ColumnMenuOrder()) {
        // A negative entry in ColumnMenuOrder stands for a separator.
        if (col < 0) {
            m_columnsMenu->addSeparator();
            continue;
        }
        const TFileListColumnInfo& info = ColumnInfo(col);
        // A column with no ActionName never appears in the menu, so the user cannot switch it from
        // there.
        if (!info.ActionName)
            continue;
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(info.ActionName));
        a->setCheckable(true);
        a->setChecked(IsColumnVisible(col));
        // The lambda captures col by value, so each action keeps its own column after the loop
        // moves on.
        connect(a, &QAction::triggered, this, [this, col](bool checked) { SetColumnVisible(col, checked); });
        m_columnActions[col] = a;
        m_columnsMenu->addAction(a);
    }
    connect(m_columnsMenu, &QMenu::aboutToShow, this, &TFileGrid::InitColVisibleActions);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("popList"));
    // Reads m_actions, so CreateActions must have run first. Move up and move down are not in the
    // menu; they reach the user only through the shortcuts registered in CreateActions.
    for (TListCommand c : {lcCheckAll, lcUncheckAll, lcInvertSelection, lcCheckSelected, lcUncheckSelected})
        m_contextMenu->addAction(m_actions[c]);
    m_contextMenu->addSeparator();
    m_contextMenu->addAction(m_actions[lcRemoveSelected]);
    m_contextMenu->addAction(m_actions[lcRemoveChecked]);
    m_contextMenu->addAction(m_actions[lcClearFileList]);
    m_contextMenu->addAction(m_actions[lcUndoRemove]);
    m_contextMenu->addSeparator();
    m_contextMenu->addMenu(m_columnsMenu);
}

QAction* TFileGrid::ColumnAction(int column) const
{
    if (column < 0 || column >= m_columnActions.size())
        return nullptr;
    return m_columnActions.at(column);
}

bool TFileGrid::IsColumnVisible(int column) const
{
    if (column < 0 || column >= ColumnCount)
        return false;
    return !m_view->isColumnHidden(column);
}

void TFileGrid::SetColumnVisible(int column, bool visible)
{
    // Out-of-range columns and columns not marked Hideable are ignored.
    if (column < 0 || column >= ColumnCount || !ColumnInfo(column).Hideable)
        return;
    // Returns early when nothing changes. Without this, hiding a column that is already hidden
    // would store its width of 0 over the remembered one.
    if (visible == IsColumnVisible(column))
        return;
    if (!visible)
        m_hiddenWidths.insert(column, m_view->columnWidth(column));
    m_view->setColumnHidden(column, !visible);
    if (visible) {
        // The width falls back in order: the remembered width, then DefaultWidth, then 80 pixels.
        // It is applied only when the view brings the section back at a width of 0.
        int w = m_hiddenWidths.value(column, ColumnInfo(column).DefaultWidth);
        if (m_view->columnWidth(column) <= 0)
            m_view->setColumnWidth(column, w > 0 ? w : 80);
    }
    if (QAction* a = ColumnAction(column))
        a->setChecked(visible);
    // The footer cells follow the columns, so the footer is redrawn.
    m_footer->update();
}

void TFileGrid::InitColVisibleActions()
{
    for (int col = 0; col < m_columnActions.size(); ++col)
        if (QAction* a = m_columnActions.at(col))
            a->setChecked(IsColumnVisible(col));
}

void TFileGrid::OnHeaderClicked(int section)
{
    // With fewer than two rows there is nothing to sort, so no indicator appears either.
    if (section < 0 || section >= ColumnCount || m_model.RowCount() < 2)
        return;
    // Clicking the same column again flips the order, and a new column starts ascending. For
    // example, Size, then Size, then File name gives ascending, then descending, then ascending.
    if (section == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = section;
    QHeaderView* header = m_view->horizontalHeader();
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, m_sortOrder);
    m_model.sort(section, m_sortOrder);
    emit ListChanged();
}

// ---- Rows and selection ---------------------------------------------------------------------------------------

QList<int> TFileGrid::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& i : m_view->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows returns rows in the order they were selected. Sorting lets RemoveSelected and
    // MoveSelectedBy use first() as the lowest row and last() as the highest.
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TFileGrid::CurrentRow() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void TFileGrid::SelectRows(const QList<int>& rows)
{
    QItemSelection sel;
    for (int r : rows)
        if (m_model.IsValidRowIndex(r))
            sel.select(m_model.index(r, 0), m_model.index(r, ColumnCount - 1));
    QItemSelectionModel* sm = m_view->selectionModel();
    // ClearAndSelect replaces the whole selection. An empty or all-invalid list therefore leaves
    // nothing selected.
    sm->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!rows.isEmpty() && m_model.IsValidRowIndex(rows.first()))
        sm->setCurrentIndex(m_model.index(rows.first(), colFileName), QItemSelectionModel::NoUpdate);
}

TGridInfo TFileGrid::GridInfo() const
{
    return m_model.GridInfo(SelectedRows());
}

TGridCellLook TFileGrid::CellLook(int row, int column) const
{
    TGridCellLook look;
    if (!m_model.IsValidRowIndex(row) || column < 0 || column >= ColumnCount)
        return look;
    // Asks the delegate for the same option it paints with, so the returned look matches what is
    // drawn.
    const QStyleOptionViewItem opt = m_delegate->OptionFor(m_model.index(row, column), m_view->viewport());
    look.Text = opt.text;
    look.Bold = opt.font.bold();
    // Background stays at its default unless the delegate set a brush.
    if (opt.backgroundBrush.style() != Qt::NoBrush)
        look.Background = opt.backgroundBrush.color();
    look.TextColor = opt.palette.color(QPalette::Text);
    // HasIcon requires both the decoration feature and a non-null icon.
    look.HasIcon = (opt.features & QStyleOptionViewItem::HasDecoration) && !opt.icon.isNull();
    look.Icon = opt.icon;
    return look;
}

void TFileGrid::ScrollToLastRow()
{
    if (m_model.RowCount() == 0)
        return;
    // Rows just added are laid out later; the scroll range must know them now.
    m_view->doItemsLayout();
    // Scrolls to the file-name cell of the last row.
    m_view->scrollTo(m_model.index(m_model.RowCount() - 1, colFileName));
}

// ---- List commands ---------------------------------------------------------------------------------------------

void TFileGrid::CreateActions()
{
    // Each entry pairs a command with the action's object name, an optional shortcut and the slot
    // that triggered calls.
    struct TDef {
        TListCommand Command;
        const char* Name;
        QKeySequence Key;
        void (TFileGrid::*Slot)();
    };
    const TDef defs[] = {
        {lcCheckAll, "actCheckAll", QKeySequence(Qt::CTRL | Qt::Key_A), &TFileGrid::CheckAll},
        {lcUncheckAll, "actUncheckAll", {}, &TFileGrid::UncheckAll},
        {lcInvertSelection, "actInvertSelection", QKeySequence(Qt::CTRL | Qt::Key_I), &TFileGrid::InvertChecks},
        {lcCheckSelected, "actCheckSelected", {}, &TFileGrid::CheckSelected},
        {lcUncheckSelected, "actUncheckSelected", {}, &TFileGrid::UncheckSelected},
        {lcRemoveChecked, "actRemoveChecked", {}, &TFileGrid::RemoveChecked},
        {lcRemoveSelected, "actRemoveSelected", QKeySequence(Qt::Key_Delete), &TFileGrid::RemoveSelected},
        {lcClearFileList, "actClearFileList", {}, &TFileGrid::ClearList},
        {lcUndoRemove, "actUndoRemove", QKeySequence(Qt::CTRL | Qt::Key_Z), &TFileGrid::UndoRemove},
        {lcMoveUp, "actMoveUp", QKeySequence(Qt::CTRL | Qt::Key_Up), &TFileGrid::MoveSelectedUp},
        {lcMoveDown, "actMoveDown", QKeySequence(Qt::CTRL | Qt::Key_Down), &TFileGrid::MoveSelectedDown},
    };
    for (const TDef& d : defs) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(d.Name));
        if (!d.Key.isEmpty())
            a->setShortcut(d.Key);
        connect(a, &QAction::triggered, this, d.Slot);
        m_actions[d.Command] = a;
        // The action is added to the grid widget so that its shortcut can fire; the context menu
        // adds the same QAction objects again.
        addAction(a);
    }
    // The move and delete shortcuts act on the grid only (elsewhere Ctrl+Up
    // and Delete belong to other controls). Ctrl+Z acts in the whole window:
    // a focused text field takes its own undo first.
    for (TListCommand c : {lcMoveUp, lcMoveDown, lcRemoveSelected})
        m_actions[c]->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

void TFileGrid::AfterListCommand()
{
    // Recalculates the totals at once instead of through the throttled footer call, then repaints
    // the cells so check marks and rows show their new state.
    m_model.CalcFooter();
    m_view->viewport()->update();
    emit ListChanged();
}

void TFileGrid::CheckAll()
{
    m_model.CheckAll();
    AfterListCommand();
}

void TFileGrid::UncheckAll()
{
    m_model.UncheckAll();
    AfterListCommand();
}

void TFileGrid::InvertChecks()
{
    m_model.InvertChecks();
    AfterListCommand();
}

void TFileGrid::CheckSelected()
{
    m_model.CheckRows(SelectedRows(), true);
    AfterListCommand();
}

void TFileGrid::UncheckSelected()
{
    m_model.CheckRows(SelectedRows(), false);
    AfterListCommand();
}

void TFileGrid::RemoveChecked()
{
    m_model.RemoveChecked();
    AfterListCommand();
}

void TFileGrid::RemoveSelected()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    m_model.RemoveRowsAt(rows);
    // The row that took the first removed row's place becomes current, so
    // that Delete pressed again goes on down the list.
    const int next = qMin(rows.first(), m_model.RowCount() - 1);
    if (next >= 0)
        SelectRows({next});
    AfterListCommand();
}

void TFileGrid::ClearList()
{
    m_model.Clear();
    AfterListCommand();
}

void TFileGrid::UndoRemove()
{
    // An empty result means there was nothing to restore; in that case the selection stays and no
    // ListChanged is sent.
    const QList<int> rows = m_model.UndoRemove();
    if (rows.isEmpty())
        return;
    SelectRows(rows);
    m_view->scrollTo(m_model.index(rows.first(), colFileName));
    AfterListCommand();
}

void TFileGrid::MoveSelectedUp()
{
    MoveSelectedBy(-1);
}

void TFileGrid::MoveSelectedDown()
{
    MoveSelectedBy(1);
}

void TFileGrid::MoveSelectedBy(int delta)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // dest is a row index from before the move. For example, with rows {2, 3} of 6 moving down,
    // dest = 5 and first = 3, so rows 3 and 4 are selected. Moving up gives dest = 1, first = 1,
    // so rows 1 and 2. A split selection such as {1, 3} moving down also becomes the block {3, 4}.
    const int count = static_cast<int>(rows.size());
    int dest;
    if (delta < 0) {
        if (rows.first() == 0)
            return;
        dest = rows.first() - 1;
    } else {
        if (rows.last() >= m_model.RowCount() - 1)
            return;
        // In front of the row that follows the row after the last selected one.
        dest = rows.last() + 2;
    }
    // Where the block starts after the move.
    const int first = delta < 0 ? dest : dest - count;
    // If the model refuses the move, the selection is left as it was and no ListChanged is sent.
    if (!m_model.MoveRowsTo(rows, dest))
        return;
    QList<int> moved;
    for (int i = 0; i < count; ++i)
        moved << first + i;
    SelectRows(moved);
    // Scrolls to the leading edge of the block in the direction it moved.
    m_view->scrollTo(m_model.index(delta < 0 ? moved.first() : moved.last(), colFileName));
    emit ListChanged();
}

void TFileGrid::HandleInternalMove(int destinationRow)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // Counts the selected rows above the drop row, because taking them out shifts the destination
    // up by that many. For example, with rows {1, 2, 7} dropped at 5, before = 2 and first = 3, so
    // rows 3, 4 and 5 are selected.
    const int before
        = static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](int r) { return r < destinationRow; }));
    if (!m_model.MoveRowsTo(rows, destinationRow))
        return;
    const int first = destinationRow - before;
    QList<int> moved;
    for (int i = 0; i < rows.size(); ++i)
        moved << first + i;
    SelectRows(moved);
    emit ListChanged();
}

void TFileGrid::HandleDrop(const QStringList& paths)
{
    // An empty drop sends no signal.
    if (!paths.isEmpty())
        emit FilesDropped(paths);
}

void TFileGrid::ScheduleFooter()
{
    // Calls made in quick succession are merged by the throttle into at most a few recalculations
    // a second.
    m_footerRefresh->Request();
}

void TFileGrid::RecalcFooter()
{
    m_model.CalcFooter();
}

// ---- Clicks ------------------------------------------------------------------------------------------------------

void TFileGrid::OnClicked(const QModelIndex& index)
{
    if (!index.isValid() || !m_model.IsValidRowIndex(index.row()))
        return;
    // Only a click on the icon column opens the file, and only while m_openFileAfterIconClick is
    // set.
    if (index.column() != colIcon || !m_openFileAfterIconClick)
        return;
    const QString path = m_model.RowFilePath(index.row());
    // Only existing regular files are opened; directories and missing paths are ignored.
    if (!QFileInfo(path).isFile())
        return;
    // Uses the installed opener if there is one, otherwise the desktop's default application.
    // FileOpened is sent only when opening succeeds.
    const bool opened = m_opener ? m_opener(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (opened)
        emit FileOpened(path);
}

// ---- Options -------------------------------------------------------------------------------------------------------

void TFileGrid::SetFooterVisible(bool visible)
{
    m_footer->setVisible(visible);
}

bool TFileGrid::FooterVisible() const
{
    // isHidden reports the footer's own flag, so the answer is correct even while the window is
    // not shown. isVisible would return false in that case.
    return !m_footer->isHidden();
}

void TFileGrid::SetAllowRowMoving(bool allow)
{
    // The flag is kept for CollectSettings; the view's drag setting is what allows rows to be
    // dragged.
    m_allowRowMoving = allow;
    m_view->setDragEnabled(allow);
}

void TFileGrid::SetAllowColumnMoving(bool allow)
{
    m_view->horizontalHeader()->setSectionsMovable(allow);
}

void TFileGrid::SetGridLines(bool on)
{
    m_view->setShowGrid(on);
}

void TFileGrid::SetRowIndicator(bool on)
{
    m_view->verticalHeader()->setVisible(on);
}

void TFileGrid::SetRowHeight(int pixels)
{
    // A height of zero or less is ignored.
    if (pixels > 0)
        m_view->verticalHeader()->setDefaultSectionSize(pixels);
}

void TFileGrid::ApplySettings(const TMainWindowSettings& s)
{
    // List options are applied before columns, so the font and row height are set before column
    // widths and order.
    ApplyListOptions(s);
    ApplyColumns(s);
}

void TFileGrid::ApplyListOptions(const TMainWindowSettings& s)
{
    SetGridLines(s.GridLines);
    SetRowIndicator(s.RowIndicator);
    SetFooterVisible(s.GridFooter);
    SetAllowRowMoving(s.AllowRowMoving);
    SetAllowColumnMoving(s.AllowColumnMoving);
    // The view font changes only when a font name or a positive size is given. The footer gets the
    // same font so its totals line up.
    if (!s.ListFontName.trimmed().isEmpty() || s.ListFontSize > 0) {
        QFont f = m_view->font();
        if (!s.ListFontName.trimmed().isEmpty())
            f.setFamily(s.ListFontName.trimmed());
        if (s.ListFontSize > 0)
            f.setPointSize(s.ListFontSize);
        m_view->setFont(f);
        m_footer->setFont(f);
    }
    // The row height is kept at least two pixels taller than the font. For example, a stored
    // height of 14 with a font height of 15 gives 17.
    SetRowHeight(qMax(s.RowHeight, m_view->fontMetrics().height() + 2));
    if (s.HeaderHeight > 0)
        m_view->horizontalHeader()->setFixedHeight(s.HeaderHeight);
}

void TFileGrid::ApplyColumns(const TMainWindowSettings& s)
{
    // Columns: a width of 0 means the file said nothing about the column,
    // which keeps its defaults.
    const QStringList& names = SettingsColumnNames();
    QList<QPair<int, int>> positions;  // (position, column)
    for (int i = 0; i < kSettingsColumnCount && i < names.size(); ++i) {
        const int col = ColumnFromName(names.at(i));
        const TGridColumnSettings& c = s.Columns[static_cast<size_t>(i)];
        // Skips names that match no column, and entries whose width is 0 or less.
        if (col < 0 || c.Width <= 0)
            continue;
        m_view->setColumnWidth(col, c.Width);
        // The width is remembered even for columns that end up hidden, so showing them later
        // restores it.
        m_hiddenWidths.insert(col, c.Width);
        if (ColumnInfo(col).Hideable) {
            // The column is first forced visible at the stored width. Hiding it through
            // SetColumnVisible then saves that width, and showing it returns early.
            m_view->setColumnHidden(col, false);
            m_view->setColumnWidth(col, c.Width);
            SetColumnVisible(col, c.Visible);
        }
        positions.append({c.Position, col});
    }
    // Sorting by stored position and moving in ascending order lets each later move leave the
    // earlier placements in place; stable_sort keeps file order when positions are equal.
    std::stable_sort(
        positions.begin(), positions.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QHeaderView* header = m_view->horizontalHeader();
    for (const auto& [pos, col] : positions) {
        // Clamps positions that lie beyond the header. For example, with 20 sections, a stored
        // position of 25 becomes 19.
        const int target = qBound(0, pos, header->count() - 1);
        const int from = header->visualIndex(col);
        if (from >= 0 && from != target)
            header->moveSection(from, target);
    }
    // Resyncs the menu check marks with the visibility that was just applied.
    InitColVisibleActions();
    m_footer->update();
}

void TFileGrid::CollectSettings(TMainWindowSettings& s) const
{
    s.GridLines = m_view->showGrid();
    s.RowIndicator = !m_view->verticalHeader()->isHidden();
    s.GridFooter = FooterVisible();
    s.AllowRowMoving = m_allowRowMoving;
    s.AllowColumnMoving = m_view->horizontalHeader()->sectionsMovable();
    s.RowHeight = m_view->verticalHeader()->defaultSectionSize();
    s.ListFontName = m_view->font().family();
    // QFont returns -1 here when its size was set in pixels. ApplyListOptions ignores sizes of
    // zero or less, so such a value keeps the font's size.
    s.ListFontSize = m_view->font().pointSize();
    const QStringList& names = SettingsColumnNames();
    QHeaderView* header = m_view->horizontalHeader();
    for (int i = 0; i < kSettingsColumnCount && i < names.size(); ++i) {
        const int col = ColumnFromName(names.at(i));
        if (col < 0)
            continue;
        TGridColumnSettings& c = s.Columns[static_cast<size_t>(i)];
        const bool visible = !m_view->isColumnHidden(col);
        c.Visible = visible;
        // A hidden column reports a width of 0, so its remembered width, or else DefaultWidth, is
        // stored instead.
        c.Width = visible ? m_view->columnWidth(col) : m_hiddenWidths.value(col, ColumnInfo(col).DefaultWidth);
        c.Position = header->visualIndex(col);
    }
}

// ---- Texts and colours ----------------------------------------------------------------------------------------------

void TFileGrid::SetLang()
{
    const TAppStrings& lang = Lang();
    const TMainModuleStrings& m = lang.Main;
    m_actions[lcCheckAll]->setText(m.actCheckAll);
    m_actions[lcUncheckAll]->setText(m.actUncheckAll);
    m_actions[lcInvertSelection]->setText(m.actInvertSelection);
    m_actions[lcCheckSelected]->setText(m.actCheckSelected);
    m_actions[lcUncheckSelected]->setText(m.actUncheckSelected);
    m_actions[lcRemoveChecked]->setText(m.actRemoveChecked);
    m_actions[lcRemoveSelected]->setText(m.actRemoveSelected);
    m_actions[lcClearFileList]->setText(m.actClearFileList);
    m_actions[lcUndoRemove]->setText(m.actUndoRemove);
    m_columnsMenu->setTitle(m.mnuColumns);
    m_emptyHint = m.EmptyListHint;
    m_analysisStop->setText(m.StopAnalysis);
    m_analysisLabel->setText(AnalysisText());
    for (int col = 0; col < m_columnActions.size(); ++col)
        if (QAction* a = m_columnActions.at(col))
            a->setText(ColumnActionText(col, lang));
    // Headers, drawn texts ("Yes", "AVG") and the footer follow the table.
    emit m_model.headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    m_model.CalcFooter();
    m_view->viewport()->update();
}

// ---- Analyses ----------------------------------------------------------------------

void TFileGrid::CreateAnalysisBar()
{
    m_analysisBar = new QWidget(this);
    m_analysisBar->setObjectName(QStringLiteral("pnAnalysis"));
    m_analysisLabel = new QLabel(m_analysisBar);
    m_analysisLabel->setObjectName(QStringLiteral("lblAnalysing"));
    m_analysisStop = new QPushButton(m_analysisBar);
    m_analysisStop->setObjectName(QStringLiteral("btnStopAnalysis"));
    auto* row = new QHBoxLayout(m_analysisBar);
    row->setContentsMargins(6, 2, 6, 2);
    row->addWidget(m_analysisLabel, 1);
    row->addWidget(m_analysisStop);
    m_analysisStop->setText(Lang().Main.StopAnalysis);
    // The bar is hidden until analysis progress is reported.
    m_analysisBar->setVisible(false);
    connect(m_analysisStop, &QPushButton::clicked, this, [this] { m_model.StopAnalysis(); });
    // Progress updates are throttled like the footer, so a burst of analysed files only updates
    // the label a few times a second.
    m_analysisRefresh = new TThrottledCall([this] { ShowAnalysisBar(); }, kRefreshIntervalMs, kRefreshBurst, this);
    connect(&m_model, &TFileListModel::analysisProgress, this, &TFileGrid::ShowAnalysisProgress);
    // When analysis finishes, the bar is hidden at once, bypassing the throttle, and the totals
    // are rescheduled.
    connect(&m_model, &TFileListModel::analysisFinished, this, [this] {
        m_analysisBar->setVisible(false);
        ScheduleFooter();
        emit ListChanged();
    });
}

void TFileGrid::ShowAnalysisProgress(int done, int total)
{
    // Only the counts are stored here. The throttled ShowAnalysisBar reads them later, so the
    // latest counts are the ones shown.
    m_analysisDone = done;
    m_analysisTotal = total;
    m_analysisRefresh->Request();
}

void TFileGrid::ShowAnalysisBar()
{
    m_analysisLabel->setText(AnalysisText());
    // The bar is shown only while the model reports an analysis in progress. A throttled call that
    // arrives after the finish therefore cannot bring it back.
    m_analysisBar->setVisible(m_model.IsAnalysing());
}

QString TFileGrid::AnalysisText() const
{
    // Fills the language text's two placeholders with the done count and the total count.
    return ExpandLangText(Lang().Main.AnalysingFiles, QString::number(m_analysisDone),
                          QString::number(m_analysisTotal));
}

void TFileGrid::SetStyleColors(const QString& styleName)
{
    SetColors(GridColorsForStyle(styleName));
}

void TFileGrid::SetColors(const TFileGridColors& colors)
{
    // Stores the colours, passes the footer's four colours to the footer widget, and repaints the
    // cells.
    m_colors = colors;
    m_footer->SetColors(colors.FooterBackground, colors.FooterNumericBackground, colors.FooterBorder, colors.FooterText);
    m_view->viewport()->update();
}
