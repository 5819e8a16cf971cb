#pragma once
// The file list grid of the main window: a table view over the core file
// list model, with the footer row, the file-type icons, the column menu, the
// list commands (check, uncheck, invert, remove, clear) and files dropped
// from the file manager. The grid changes the list only through the model;
// adding dropped files is left to the owner (signal FilesDropped), which
// hands them to the model's adding routine with its own hooks.
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "filelist/FileListModel.h"
#include "ui/style/FileGridColors.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TFileGridView;
class TFileGridDelegate;
class TGridFooter;
class TThrottledCall;
struct TMainWindowSettings;


// How a cell is painted (text, font, colours, icon), as the grid's painting
// decides it for a cell that is not selected.
struct TGridCellLook {
    QString Text;
    bool Bold = false;
    QColor Background;  // invalid: the normal cell background
    QColor TextColor;
    bool HasIcon = false;
    QIcon Icon;
};

class TFileGrid : public QWidget {
    Q_OBJECT
public:
    // The list commands the grid offers as actions (shortcuts set).
    enum TListCommand {
        lcCheckAll,  // Ctrl+A
        lcUncheckAll,
        lcInvertSelection,  // Ctrl+I: inverts the check marks of all rows
        lcCheckSelected,
        lcUncheckSelected,
        lcRemoveChecked,
        lcRemoveSelected,  // Delete while the grid has the focus
        lcClearFileList,
        lcUndoRemove,  // Ctrl+Z: the rows of the last removal come back
        lcMoveUp,      // Ctrl+Up while the grid has the focus: selected rows one up
        lcMoveDown,    // Ctrl+Down while the grid has the focus: selected rows one down
        lcCommandCount
    };

    explicit TFileGrid(TFileListModel& model, QWidget* parent = nullptr);
    ~TFileGrid() override;

    TFileListModel& Model() const { return m_model; }
    QTableView* View() const;
    TGridFooter* Footer() const { return m_footer; }

    // ---- Rows and selection ---------------------------------------------------
    // Selected rows in ascending order.
    QList<int> SelectedRows() const;
    // The row of the current cell, -1 when none.
    int CurrentRow() const;
    void SelectRows(const QList<int>& rows);
    TGridInfo GridInfo() const;
    void ScrollToLastRow();
    // The look of a cell as it is painted when not selected.
    TGridCellLook CellLook(int row, int column) const;
    // The hint painted in the empty list (in the current language).
    const QString& EmptyListHint() const { return m_emptyHint; }

    // ---- List commands ----------------------------------------------------------
    QAction* Action(TListCommand command) const { return m_actions[command]; }
    void CheckAll();
    void UncheckAll();
    void InvertChecks();
    void CheckSelected();
    void UncheckSelected();
    // The three removals can be undone (the model keeps the last one).
    void RemoveChecked();
    void RemoveSelected();
    void ClearList();
    // Puts the rows of the last removal back and selects them.
    void UndoRemove();
    // Moves the selected rows one row up / down (they stay selected).
    void MoveSelectedUp();
    void MoveSelectedDown();
    // Redraws the footer now from the model's totals (the grid also does it
    // by itself after rows were added, removed or (un)checked: at once while
    // changes are rare, at most a few times a second in a burst).
    void RecalcFooter();

    // ---- Analyses -------------------------------------------------------------------
    // The bar under the list while added files are analysed: "Analysing n
    // of m" and a Stop button (which stops the list's analyses; the rows
    // analysed so far stay). Hidden when nothing is analysed.
    QWidget* AnalysisBar() const { return m_analysisBar; }
    QString AnalysisText() const;
    QPushButton* StopAnalysisButton() const { return m_analysisStop; }

    // ---- Columns ---------------------------------------------------------------------
    // The "Columns" menu: one checkable action per column that can be hidden.
    QMenu* ColumnsMenu() const { return m_columnsMenu; }
    // The column action of a model column; nullptr for columns without one.
    QAction* ColumnAction(int column) const;
    bool IsColumnVisible(int column) const;
    void SetColumnVisible(int column, bool visible);
    // Sets the check marks of the column actions from the columns' visibility.
    void InitColVisibleActions();
    // The context menu of the list (list commands and the Columns submenu);
    // the owner may add its own actions.
    QMenu* ContextMenu() const { return m_contextMenu; }

    // ---- Options ---------------------------------------------------------------------
    void SetFooterVisible(bool visible);
    bool FooterVisible() const;
    void SetAllowRowMoving(bool allow);
    bool AllowRowMoving() const { return m_allowRowMoving; }
    void SetAllowColumnMoving(bool allow);
    void SetGridLines(bool on);
    void SetRowIndicator(bool on);
    void SetRowHeight(int pixels);
    // A click on the icon cell opens the file with its default application.
    void SetOpenFileAfterIconClick(bool on) { m_openFileAfterIconClick = on; }
    bool OpenFileAfterIconClick() const { return m_openFileAfterIconClick; }
    // Replaces how a file is opened (default: QDesktopServices::openUrl).
    void SetFileOpener(std::function<bool(const QString& path)> opener) { m_opener = std::move(opener); }

    // The grid's part of the main window settings: column widths, positions
    // and visibility, grid lines, row indicator, footer, row and column
    // moving, row height, list font.
    void ApplySettings(const TMainWindowSettings& settings);
    // The list options alone (lines, indicator, footer, moving, font, row
    // height), and the column widths, positions and visibility alone.
    void ApplyListOptions(const TMainWindowSettings& s);
    void ApplyColumns(const TMainWindowSettings& s);
    void CollectSettings(TMainWindowSettings& settings) const;

    // ---- Icons -----------------------------------------------------------------------
    // The image list behind the model's icon indexes.
    int IconCount() const { return static_cast<int>(m_images.size()); }
    QIcon IconAt(int index) const;
    // Index of the chapter icon (registered at construction).
    int ChapterIconIndex() const { return m_chapterIcon; }

    // ---- Texts and colours -----------------------------------------------------------
    void SetLang();
    void SetStyleColors(const QString& styleName);
    void SetColors(const TFileGridColors& colors);
    const TFileGridColors& Colors() const { return m_colors; }

signals:
    // Files or folders were dropped from the file manager (local paths).
    void FilesDropped(const QStringList& paths);
    // A list command, a sort, a row move or a check-box click changed the
    // list (the owner updates its command states).
    void ListChanged();
    void SelectionChanged();
    // The current row changed (-1: none).
    void CurrentRowChanged(int row);
    // A file was opened from its icon cell.
    void FileOpened(const QString& path);

private:
    friend class TFileGridView;
    friend class TFileGridDelegate;
    QIcon IconForRow(const QModelIndex& index) const;
    void CreateActions();
    void CreateColumnsMenu();
    void ApplyDefaultColumns();
    void InstallIconProvider();
    int AddImage(const QIcon& icon);
    void OnClicked(const QModelIndex& index);
    void OnHeaderClicked(int section);
    void ScheduleFooter();
    void MoveSelectedBy(int delta);
    void HandleDrop(const QStringList& paths);
    void HandleInternalMove(int destinationRow);
    void AfterListCommand();
    void CreateAnalysisBar();
    void ShowAnalysisProgress(int done, int total);
    void ShowAnalysisBar();

    // The footer and the analysis bar are redrawn at once for the first
    // change of an interval, then once at its end: four times a second at
    // most while thousands of rows come in.
    static constexpr int kRefreshIntervalMs = 250;
    static constexpr int kRefreshBurst = 1;

    TFileListModel& m_model;
    TFileGridView* m_view = nullptr;
    TFileGridDelegate* m_delegate = nullptr;
    TGridFooter* m_footer = nullptr;
    QWidget* m_analysisBar = nullptr;
    QLabel* m_analysisLabel = nullptr;
    QPushButton* m_analysisStop = nullptr;
    int m_analysisDone = 0;
    int m_analysisTotal = 0;
    QMenu* m_columnsMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_actions[lcCommandCount] = {};
    QList<QAction*> m_columnActions;  // by model column, nullptr when none
    QList<QIcon> m_images;
    QHash<QString, int> m_keyImage;  // icon key -> image index (-1: none)
    QHash<int, int> m_hiddenWidths;  // width of a column before it was hidden
    int m_chapterIcon = -1;
    TFileGridColors m_colors;
    bool m_allowRowMoving = false;
    bool m_openFileAfterIconClick = false;
    TThrottledCall* m_footerRefresh = nullptr;
    TThrottledCall* m_analysisRefresh = nullptr;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::function<bool(const QString&)> m_opener;
    QString m_emptyHint;
};
