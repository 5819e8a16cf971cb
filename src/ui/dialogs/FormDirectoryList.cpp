/*
 * Builds a modal editor for a list of directories: a TDirectoryListEdit model shown in a
 * TDirListView grid, with seven commands shared by a tool bar and a context menu. Lists come in
 * through LoadGridData and go out through SaveGridData, which first commits any open cell editor.
 * EditOutputDirList wraps that round trip with duplicate removal before and after. Every change of
 * rows or selection runs InitControls, which asks the model which commands to enable. Folders come
 * from the folder command, from drops on the grid or window (both through DropPaths) or from
 * loaded list files, and chooser callbacks can replace the file and folder dialogs.
 */
#include "ui/dialogs/FormDirectoryList.h"

#include "filelist/ListFiles.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "style/StyleName.h"
#include "support/Desktop.h"
#include "support/FileUtils.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The designed client size. FitToCommands never lets the minimum width fall below kClientWidth.
constexpr int kClientWidth = 554;
constexpr int kClientHeight = 310;

// Collects the local file paths among a drag's URLs, keeping their order and skipping non-local
// URLs. Null data, or data without URLs, gives an empty list, which the drag handlers read as
// "nothing to accept".
QStringList LocalPaths(const QMimeData* mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& u : mime->urls()) {
        if (u.isLocalFile())
            paths.append(u.toLocalFile());
    }
    return paths;
}

}  // namespace

// The grid: rows move by dragging inside it; folders dropped from outside go
// to the window.
class TDirListView : public QTableView {
public:
    // m_form is the window that takes drops coming from outside the grid; the constructor passes
    // the owning TFormDirectoryList.
    TDirListView(TFormDirectoryList* form, QWidget* parent) : QTableView(parent), m_form(form) {}

    // Commits and closes an editor that is open.
    void FinishEdit()
    {
        // The editor is committed only when the focused widget lies inside this view. commitData
        // runs before closeEditor so the typed text reaches the model; closing alone would drop
        // it.
        QWidget* w = QApplication::focusWidget();
        if (state() == QAbstractItemView::EditingState && w && isAncestorOf(w)) {
            commitData(w);
            closeEditor(w, QAbstractItemDelegate::NoHint);
        }
    }

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        // Two kinds of drag are accepted: row drags that start in this view, and drags carrying at
        // least one local path. Anything else is refused, so the cursor shows no drop.
        if (e->source() == this || !LocalPaths(e->mimeData()).isEmpty())
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        // The base class places the drop indicator. The proposed action is then accepted whatever
        // the base class decided, so row moves stay possible over every part of the grid.
        QTableView::dragMoveEvent(e);
        e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        // A drop from outside goes to the window's DropPaths and is accepted only if a folder was
        // really added. Reporting CopyAction keeps the source from treating the drop as a move.
        if (e->source() != this) {
            const bool added = m_form->DropPaths(LocalPaths(e->mimeData()));
            e->setDropAction(Qt::CopyAction);
            e->setAccepted(added);
            return;
        }
        // The static_cast holds because the constructor gives the view a TDirectoryListEdit. A
        // drop below the last row hits no index, so the target becomes rowCount(), the end.
        // Example: with rows 0–4, dropping the selected rows 1 and 3 on empty space passes target
        // 5.
        auto* m = static_cast<TDirectoryListEdit*>(model());
        const QModelIndex at = indexAt(e->position().toPoint());
        const int target = at.isValid() ? at.row() : m->rowCount();
        QList<int> rows;
        for (const QModelIndex& i : selectionModel()->selectedRows())
            rows.append(i.row());
        m->MoveRowsTo(rows, target);
        // Copy, not move: the view must not remove the source rows itself.
        e->setDropAction(Qt::CopyAction);
        e->accept();
    }

private:
    TFormDirectoryList* m_form;
};

TFormDirectoryList::TFormDirectoryList(QWidget* parent)
    : TAuxDialog("FormListFileEdit", nullptr, parent, TCloseBy::Own, Qt::WindowMaximizeButtonHint)
{
    // A modal editor: Esc cancels as in any dialog.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    setModal(true);
    setSizeGripEnabled(true);
    resize(kClientWidth, kClientHeight);
    setAcceptDrops(true);

    m_model = new TDirectoryListEdit(this);
    ng = new TDirListView(this, this);
    ng->setObjectName(QStringLiteral("ng"));
    ng->setModel(m_model);
    ng->setSelectionBehavior(QAbstractItemView::SelectRows);
    ng->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts only with a click on an already selected cell or with the platform's edit
    // key. A plain click only selects, so extended selection and row dragging still work.
    ng->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    ng->setDragEnabled(true);
    ng->setAcceptDrops(true);
    // DragDrop together with MoveAction lets rows be dragged inside the grid. The actual
    // reordering is done by TDirListView::dropEvent through the model.
    ng->setDragDropMode(QAbstractItemView::DragDrop);
    ng->setDefaultDropAction(Qt::MoveAction);
    ng->setDropIndicatorShown(true);
    ng->verticalHeader()->setVisible(false);
    // The row height is the font's height plus 8 px of padding.
    ng->verticalHeader()->setDefaultSectionSize(ng->fontMetrics().height() + 8);
    ng->horizontalHeader()->setSectionsMovable(false);
    ng->horizontalHeader()->setSectionsClickable(true);
    ng->horizontalHeader()->setHighlightSections(false);
    // The number column can be resized by the user and the active column is fixed. The last
    // column, the directory, takes the remaining width.
    ng->horizontalHeader()->setSectionResizeMode(TDirectoryListEdit::colNo, QHeaderView::Interactive);
    ng->horizontalHeader()->setSectionResizeMode(TDirectoryListEdit::colActive, QHeaderView::Fixed);
    ng->horizontalHeader()->setStretchLastSection(true);
    ng->setColumnWidth(TDirectoryListEdit::colNo, 44);
    ng->setColumnWidth(TDirectoryListEdit::colActive, 28);
    ng->setContextMenuPolicy(Qt::CustomContextMenu);
    // A second click on the same column while it sorts ascending switches to descending; every
    // other click sorts ascending. m_sortColumn starts at -1, so the first click always sorts
    // ascending. Example: clicking column 2 three times gives ascending, descending, ascending.
    connect(ng->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        m_sortOrder = (section == m_sortColumn && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder
                                                                                   : Qt::AscendingOrder;
        m_sortColumn = section;
        ng->horizontalHeader()->setSortIndicatorShown(true);
        ng->horizontalHeader()->setSortIndicator(section, m_sortOrder);
        m_model->sort(section, m_sortOrder);
    });

    // Each command is a named child QAction, so Command() can find it by its object name.
    actAddNewRow = NewCommand("actAddNewRow");
    actAddNewFolder = NewCommand("actAddNewFolder");
    actRemoveSelected = NewCommand("actRemoveSelected");
    actLoadList = NewCommand("actLoadList");
    actSaveList = NewCommand("actSaveList");
    actSelectAll = NewCommand("actSelectAll");
    actUnselectAll = NewCommand("actUnselectAll");
    QStyle* st = style();
    actAddNewRow->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    actAddNewFolder->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    actRemoveSelected->setIcon(st->standardIcon(QStyle::SP_DialogDiscardButton));
    actLoadList->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    actSaveList->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    connect(actAddNewRow, &QAction::triggered, this, &TFormDirectoryList::actAddNewRowExecute);
    connect(actAddNewFolder, &QAction::triggered, this, &TFormDirectoryList::actAddNewFolderExecute);
    connect(actRemoveSelected, &QAction::triggered, this, &TFormDirectoryList::actRemoveSelectedExecute);
    connect(actLoadList, &QAction::triggered, this, &TFormDirectoryList::actLoadListExecute);
    connect(actSaveList, &QAction::triggered, this, &TFormDirectoryList::actSaveListExecute);
    // An open cell editor is committed before everything is selected, so the typed value is kept.
    connect(actSelectAll, &QAction::triggered, this, [this] {
        ng->FinishEdit();
        ng->selectAll();
        InitControls();
    });
    connect(actUnselectAll, &QAction::triggered, this, [this] {
        ng->clearSelection();
        InitControls();
    });

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setIconSize(QSize(16, 16));
    tbMain->setToolButtonStyle(Qt::ToolButtonIconOnly);
    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    const QList<QAction*> commands{actAddNewRow, actAddNewFolder, actRemoveSelected, actLoadList,
                                   actSaveList,  actSelectAll,    actUnselectAll};
    // Separators follow index 2 (remove) and index 4 (save). This groups the commands into
    // adding/removing, loading/saving and selecting, identically in the tool bar and the menu.
    for (int i = 0; i < commands.size(); ++i) {
        tbMain->addAction(commands[i]);
        pmGrid->addAction(commands[i]);
        if (i == 2 || i == 4) {
            tbMain->addSeparator();
            pmGrid->addSeparator();
        }
    }
    // The request's position is in the viewport's coordinates, so it is mapped from the viewport
    // to screen coordinates.
    connect(ng, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pmGrid->popup(ng->viewport()->mapToGlobal(pos)); });

    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    lblDragInfo = new QLabel(pnBottom);
    lblDragInfo->setObjectName(QStringLiteral("lblDragInfo"));
    btnOk = new QPushButton(pnBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setMinimumWidth(90);
    // Neither button is auto-default, so giving one focus does not make it the dialog's default
    // button for Enter.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(pnBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumWidth(90);
    btnCancel->setAutoDefault(false);
    // OK commits an open cell editor before accepting, so the last typed value is kept.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        ng->FinishEdit();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* row = new QHBoxLayout(pnBottom);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(lblDragInfo, 1);
    row->addWidget(btnOk);
    row->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tbMain);
    layout->addWidget(ng, 1);
    layout->addWidget(pnBottom);

    // The commands follow every change of rows and selection.
    connect(ng->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TFormDirectoryList::InitControls);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TFormDirectoryList::InitControls);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TFormDirectoryList::InitControls);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TFormDirectoryList::InitControls);

    // Texts first, then the frame for the default style (empty name), then the command states,
    // which need the model and selection wired above.
    SetLang();
    SetStyleColors(QString());
    InitControls();
}

QAction* TFormDirectoryList::NewCommand(const char* name)
{
    auto* a = new QAction(this);
    a->setObjectName(QLatin1String(name));
    // Adding the action to the window as well keeps its shortcut working in this window.
    addAction(a);
    return a;
}

QAbstractItemView* TFormDirectoryList::Grid() const
{
    return ng;
}

QAction* TFormDirectoryList::Command(const QString& objectName) const
{
    return findChild<QAction*>(objectName);
}

// selectedRows counts only rows with every column selected. With row selection this matches the
// highlighted rows.
int TFormDirectoryList::SelectedRowCount() const
{
    return int(ng->selectionModel()->selectedRows().size());
}

void TFormDirectoryList::LoadGridData(const QList<TListFileRec>& arr, const QString& currentValue)
{
    m_model->LoadGridData(arr, currentValue);
    InitControls();
}

QList<TListFileRec> TFormDirectoryList::SaveGridData() const
{
    // The method is const, yet it can still close the editor through the ng pointer, so callers
    // always get committed values.
    ng->FinishEdit();
    return m_model->SaveGridData();
}

bool TFormDirectoryList::AddDirectoryToList(const QString& dir)
{
    // The result is whatever the model decided about the folder. The command states are refreshed
    // in either case.
    const bool added = m_model->AddDirectoryToList(dir);
    if (added)
        ng->scrollToBottom();
    InitControls();
    return added;
}

void TFormDirectoryList::InitControls()
{
    // The flag stops a nested call, from a signal raised while the states are being set, from
    // running the update again.
    if (m_bUpdatingControls)
        return;
    m_bUpdatingControls = true;
    // The model decides from the total and selected row counts. Only remove, select all and
    // unselect all change state; the other commands are never disabled here.
    const auto s = TDirectoryListEdit::CommandStates(m_model->rowCount(), SelectedRowCount());
    actRemoveSelected->setEnabled(s.RemoveSelected);
    actSelectAll->setEnabled(s.SelectAll);
    actUnselectAll->setEnabled(s.UnselectAll);
    m_bUpdatingControls = false;
}

bool TFormDirectoryList::DropPaths(const QStringList& paths)
{
    // Only the first path is looked at. If it is a file or does not exist, the drop is refused
    // even when later paths are folders. Example: [a.txt, /music] returns false.
    if (paths.isEmpty() || !QFileInfo(paths.first()).isDir())
        return false;
    return AddDirectoryToList(paths.first());
}

// Handles drops on the window outside the grid: the same local-path test as the grid, and the same
// DropPaths route.
void TFormDirectoryList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormDirectoryList::dropEvent(QDropEvent* event)
{
    if (DropPaths(LocalPaths(event->mimeData())))
        event->acceptProposedAction();
}

// The new row's value cell becomes current and opens for editing at once, so the user can type the
// directory straight away.
void TFormDirectoryList::actAddNewRowExecute()
{
    ng->FinishEdit();
    const int row = m_model->AddNewRow();
    const QModelIndex value = m_model->index(row, TDirectoryListEdit::colItemValue);
    ng->scrollTo(value);
    ng->setCurrentIndex(value);
    ng->edit(value);
    InitControls();
}

void TFormDirectoryList::actAddNewFolderExecute()
{
    QString dir;
    if (m_folderChooser) {
        dir = m_folderChooser();
    } else {
        // The browser starts in the output directory if it exists, otherwise in the folder picked
        // last. The title is the command text with its "..." removed.
        const QString start = DirExists(m_outputDir) ? m_outputDir : m_lastFolder;
        dir = QFileDialog::getExistingDirectory(this, actAddNewFolder->text().remove(QStringLiteral("...")), start,
                                                QFileDialog::ShowDirsOnly);
    }
    if (dir.isEmpty())
        return;
    // The last folder is remembered even if the model then rejects the folder as a list entry.
    m_lastFolder = dir;
    AddDirectoryToList(QDir::toNativeSeparators(dir));
}

void TFormDirectoryList::actRemoveSelectedExecute()
{
    ng->FinishEdit();
    QList<int> rows;
    for (const QModelIndex& i : ng->selectionModel()->selectedRows())
        rows.append(i.row());
    m_model->RemoveRowsAt(rows);
    InitControls();
}

void TFormDirectoryList::actLoadListExecute()
{
    // A chooser, when set, replaces the open dialog. An empty result means cancel.
    const QString file = m_openChooser ? m_openChooser()
                                       : QFileDialog::getOpenFileName(this, actLoadList->text(), m_dataDir,
                                                                      Lang().DirectoryList.dlgFilter);
    if (file.isEmpty())
        return;
    QList<TListFileRec> arr;
    LoadListFileRecs(file, arr, true);
    // A file that yields no entries leaves the grid unchanged and only warns.
    if (arr.isEmpty()) {
        ShowWarning(ExpandLangText(Lang().DirectoryList.NoEntries, QDir::toNativeSeparators(file)));
        return;
    }
    LoadGridData(arr, QString());
}

void TFormDirectoryList::actSaveListExecute()
{
    QString file;
    if (m_saveChooser) {
        file = m_saveChooser();
    } else {
        QFileDialog dlg(this, actSaveList->text(), m_dataDir, Lang().DirectoryList.dlgFilter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("dirlist"));
        // The overwrite confirmation is left enabled.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, false);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            file = dlg.selectedFiles().first();
    }
    if (file.isEmpty())
        return;
    // A name without a suffix gets ".dirlist", and this also applies to a chooser's result.
    // Example: "list" becomes "list.dirlist"; "list.txt" is kept.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".dirlist");
    if (!SaveListFileRecs(file, SaveGridData(), true, true, QString()))
        ShowWarning(ExpandLangText(Lang().DirectoryList.CantSave, QDir::toNativeSeparators(file)));
}

void TFormDirectoryList::SetLang()
{
    const auto& s = Lang().DirectoryList;
    setWindowTitle(s.Caption);
    // The tool tip repeats the text because the tool bar shows icons only.
    const auto set = [](QAction* a, const QString& text) {
        a->setText(text);
        a->setToolTip(text);
    };
    set(actAddNewRow, s.actAddNewRow);
    set(actAddNewFolder, s.actAddNewFolder);
    set(actRemoveSelected, s.actRemoveSelected);
    set(actLoadList, s.actLoadList);
    set(actSaveList, s.actSaveList);
    set(actSelectAll, s.actSelectAll);
    set(actUnselectAll, s.actUnselectAll);
    btnOk->setText(s.actOk);
    btnCancel->setText(s.actCancel);
    m_model->SetHeaders(s.colNo, s.colActive, s.colDirectory);
    lblDragInfo->setText(s.lblDragInfo);
    // The new texts change the tool bar's width, so the window's minimum width is computed again.
    FitToCommands();
}

void TFormDirectoryList::FitToCommands()
{
    if (!tbMain || !layout())
        return;  // still being built
    // Example: with a tool bar hint of 620 px and a smaller layout minimum, the minimum width
    // becomes 620. The window only grows to it and is never shrunk here.
    const int needed = qMax(kClientWidth, qMax(tbMain->sizeHint().width(), layout()->minimumSize().width()));
    setMinimumWidth(needed);
    if (width() < needed)
        resize(needed, height());
}

void TFormDirectoryList::showEvent(QShowEvent* event)
{
    // The style's sheet is applied by now.
    FitToCommands();
    TAuxDialog::showEvent(event);
}

void TFormDirectoryList::changeEvent(QEvent* event)
{
    TAuxDialog::changeEvent(event);
    // A new style or font changes the widths of the tool bar's buttons.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        FitToCommands();
}

void TFormDirectoryList::SetStyleColors(const QString& styleName)
{
    // Only the platform look gets a framed bottom panel.
    pnBottom->setFrameShape(IsPlatformLookStyle(styleName) ? QFrame::StyledPanel : QFrame::NoFrame);
}

bool EditOutputDirList(TFormDirectoryList& editor, QList<TListFileRec>& list, const QString& currentText)
{
    // Duplicate directories are compared ignoring case when the platform's file names are
    // case-insensitive. On Cancel the caller's list is still deduplicated, because the first
    // removal has already changed it.
    const bool ignoreCase = TDirectoryListEdit::PlatformCaseSensitivity() == Qt::CaseInsensitive;
    RemoveDuplicateDirs(list, ignoreCase);
    editor.LoadGridData(list, currentText);
    // The texts are refreshed right before the window is shown, so it opens in the current
    // language.
    editor.SetLang();
    if (editor.exec() != QDialog::Accepted)
        return false;
    list = editor.SaveGridData();
    RemoveDuplicateDirs(list, ignoreCase);
    return true;
}
