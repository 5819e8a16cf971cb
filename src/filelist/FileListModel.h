#pragma once
// The file list: one row per input file and, below a file with chapters, one
// row per chapter. It is the work queue of a conversion (the checked rows in
// row order). The grid of the main window is a view over this model.
//
// Each cell holds a raw value (bytes, milliseconds, kbit/s, reals, texts);
// Qt::DisplayRole gives the drawn text, RawValueRole the value. The model
// knows nothing of widgets: colours, fonts and icons are left to the view,
// which reads the flags and keys of the roles below.
#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "filelist/FileAnalyzer.h"
#include "filelist/FileIcons.h"
#include "filelist/FileListColumns.h"
#include "filelist/FileListFooter.h"
#include "filelist/FileListRow.h"
#include "filelist/FooterSums.h"
#include "filelist/RemovedRows.h"

class TAnalysisCache;
class TAnalysisPool;
class TAppStrings;
struct TEncoderControls;
struct TEncoderList;
struct TListAnalysis;
struct TVideoFileInfo;

// Row, checked and selected counts of the list.
struct TGridInfo {
    qint32 RowCount = 0;
    qint32 CheckedCount = 0;
    qint32 UncheckedCount = 0;
    qint32 SelectedCount = 0;
    qint32 SelectedCheckedCount = 0;
    qint32 SelectedUncheckedCount = 0;
    bool operator==(const TGridInfo&) const = default;
};

// What the window lends to the long adding loops. Every member is optional.
struct TFileListAddHooks {
    // The stop flag: true ends every adding loop (the window sets it on close).
    std::function<bool()> Stopped;
    // Called on every 30th directory entry of a folder scan with the count so
    // far: the window processes pending events there.
    std::function<void(int dirCount)> ScanProgress;
    // Called before the 1st, 11th, 21st ... file of a folder with the number of
    // files added so far: the window repaints, processes events, scrolls to
    // the last row (the footer is already recalculated).
    std::function<void(int fileIndex)> BeforeFileBatch;
    // A folder that becomes the starting folder of the file dialogs.
    std::function<void(const QString& dir)> UpdateInitialFolders;
    // Called between two files of a list file or of the files of a dialog
    // when kKeepAnsweringMs went by since the start or the last call: the
    // window processes pending events (analysis results, repaints, a click
    // on Stop), so that it keeps answering while thousands of files come in.
    std::function<void()> KeepAnswering;
    static constexpr int kKeepAnsweringMs = 30;
};

class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TRole {
        RawValueRole = Qt::UserRole + 1,  // the stored value (int, qint64, double, bool, QString)
        RowCheckedRole,                   // bool: the row is checked (unchecked rows get their own colours)
        BoldRole,                         // bool: the cell is drawn in bold (file name of a file row)
        IconKeyRole,                      // QString: ".MKV", ".CHAPTER"... (the icon column's key, on every column)
        IconIndexRole,                    // int: the icon index of the row (-1 none)
        ChapterRowRole,                   // bool: the row is a chapter row
        SortValueRole,                    // the value sorting compares
        FooterRole,                       // headerData(col, Horizontal, FooterRole): the footer caption
        ColumnNameRole,                   // headerData(col, Horizontal, ColumnNameRole): "colSize"
        StatusOutcomeRole,                // int: TRowOutcome of the row's StatusInt (on every column)
    };
    Q_ENUM(TRole)

    explicit TFileListModel(QObject* parent = nullptr);
    ~TFileListModel() override;

    // ---- Qt model interface -------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // CheckStateRole on colActive checks a row; EditRole / RawValueRole store a
    // raw value converted to the column's type.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // ToolTipRole: on colStatus the whole status, its reason and the stream
    // plan (StatusToolTip); on other columns the plan alone.
    // Horizontal: DisplayRole the header text, ToolTipRole the plain caption,
    // TextAlignmentRole, FooterRole, ColumnNameRole. Vertical: the row number.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Reorders the rows themselves (the order of conversion follows): numbers
    // for number columns, texts without regard to case, the check state for
    // colActive; stable. Row numbers are not rewritten (RenumNg does that).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                  const QModelIndex& destinationParent, int destinationChild) override;

    // ---- Configuration ---------------------------------------------------------
    // The parameters of adding; their Cache is always the list's own.
    void SetAddParams(const TFileListAddParams& params)
    {
        m_params = params;
        m_params.Cache = m_cache;
    }
    const TFileListAddParams& AddParams() const { return m_params; }
    void SetAnalyzer(const TFileAnalyzer& analyzer) { m_analyzer = analyzer; }
    const TFileAnalyzer& Analyzer() const { return m_analyzer; }
    // The icon cache; the window installs its provider and registers the
    // chapter icon under ChapterIconKey.
    TFileIcons& Icons() { return m_icons; }
    const TFileIcons& Icons() const { return m_icons; }
    // The string table the texts come from (status, "Yes", "AVG"...); by
    // default the process-wide one.
    void SetStrings(const TAppStrings* strings) { m_strings = strings; }
    const TAppStrings& Strings() const;

    // ---- Rows ------------------------------------------------------------------
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const QList<TFileListRow>& Rows() const { return m_rows; }
    // The row record; index must be valid.
    const TFileListRow& Row(int rowIndex) const { return m_rows.at(rowIndex); }

    // 0 <= rowIndex < row count.
    bool IsValidRowIndex(int rowIndex) const;
    // Directory + separator + trimmed file name: the file a row names (a
    // chapter row names its file). Empty for an invalid index.
    QString RowFilePath(int rowIndex) const;
    // The file name cell as stored (untrimmed); empty for an invalid index.
    QString RowFileNameCell(int rowIndex) const;
    // The folder cell of a row; empty for an invalid index.
    QString RowDirectory(int rowIndex) const;
    // The number of checked rows.
    int CheckedRowCount() const;
    // Counts over all rows; selectedRows are the view's selected rows.
    void GetGridInfo(TGridInfo& gridInfo, const QList<int>& selectedRows = {}) const;
    TGridInfo GridInfo(const QList<int>& selectedRows = {}) const;
    bool IsChapterRow(int rowIndex) const;
    // Some row names fName: compared in upper case on Windows, exactly
    // elsewhere (two names that differ only in case are two files there).
    bool IsFileOnList(const QString& fName) const;
    // Writes 1, 2, 3 ... into colNo in row order.
    void RenumNg();

    bool IsChecked(int rowIndex) const;
    void SetChecked(int rowIndex, bool checked);
    // The status cells written by a conversion.
    void SetStatus(int rowIndex, const QString& status);
    void SetStatusInt(int rowIndex, int statusInt);
    // Why the run ended the row so (a failure's decisive line); empty for none.
    // Shown in the Status cell's tool tip under the status.
    void SetStatusReason(int rowIndex, const QString& reason);
    // Raw value / drawn text of a cell; an invalid cell gives an invalid
    // variant / an empty text.
    QVariant Value(int rowIndex, int col) const;
    bool SetValue(int rowIndex, int col, const QVariant& value);
    QString DisplayText(int rowIndex, int col) const;

    // Appends ready-made rows (list restore, tests, benchmarks) in one insert.
    void AppendRows(const QList<TFileListRow>& rows);

    // ---- Adding files ------------------------------------------------------------
    // Adds one file: accepted extension, not yet listed, existing; analysed
    // as AddParams().FileAnalysis says, with chapter rows for two or more
    // chapters when chapter splitting is on. Returns the number of rows added
    // (0 when the file was skipped).
    int AddToList(const QString& fName, bool bActive);
    // The files of an open-files dialog, in order, while not stopped; the
    // folder of the first one becomes the starting folder. Returns rows added.
    int AddFiles(const QStringList& fileNames, const TFileListAddHooks& hooks = {});
    // The media files of a folder and its subfolders (20 levels, links
    // followed, folders in sorted order). Returns rows added.
    int AddFolder(const QString& dir, const TFileListAddHooks& hooks = {});
    // Names dropped on the window, handled in case-insensitive alphabetical
    // order: list files are loaded, folders searched (when AddParams() allows
    // it), other names added. Ends with RenumNg and CalcFooter.
    int AddDroppedPaths(const QStringList& paths, const TFileListAddHooks& hooks = {});

    // ---- Analyses on worker threads ------------------------------------------------
    // With pooled analysis on, AddToList (and every way of adding built on
    // it) appends the file row at once with what is known without reading
    // the file (name, folder, size, icon, "Ready") and analyses it on a
    // worker thread, several files at once; the row is filled in, and its
    // chapter rows inserted after it, when the result arrives, with the same
    // values, order and numbering as an analysis made while adding. A row
    // removed meanwhile simply gets nothing. Off by default (adding then
    // analyses before it returns). workers: threads, 0 for the cores.
    void SetPooledAnalysis(bool bOn, int workers = 0);
    bool IsPooledAnalysis() const { return m_pool != nullptr; }
    // Files added whose analysis has not arrived yet.
    int PendingAnalyses() const;
    bool IsAnalysing() const { return PendingAnalyses() > 0; }
    // The row was added and its analysis has not arrived yet (its values and
    // chapter rows are still to come).
    bool IsAwaitingAnalysis(int rowIndex) const;
    // A run waits at this row: its analysis, when still queued behind
    // others, starts now at normal priority. False when there was nothing
    // to hurry.
    bool HurryAnalysis(int rowIndex);
    // Stops the analyses: queued ones are dropped and the rows still waiting
    // for theirs are removed, so the list keeps exactly the files analysed
    // so far (as an adding loop that was stopped). analysisFinished(true).
    void StopAnalysis();
    // Blocks until every pending analysis has arrived and been applied
    // (programs without an event loop, tests).
    void WaitForAnalyses();

    // The readings of the files, shared with the conversion (which reuses
    // them while a file is unchanged).
    TAnalysisCache& AnalysisCache() { return *m_cache; }
    std::shared_ptr<TAnalysisCache> SharedAnalysisCache() const { return m_cache; }

    // ---- List files ----------------------------------------------------------------
    // Adds the files a .LST file names. A missing file adds nothing; false
    // (with errorText filled) only when the file exists but cannot be read.
    bool LoadFileList(const QString& lstFile, const TFileListAddHooks& hooks = {}, QString* errorText = nullptr);
    // Writes the full path of every row, in row order, one per line.
    bool SaveFileList(const QString& lstFile) const;

    // ---- List commands ---------------------------------------------------------------
    void CheckAll();
    void UncheckAll();
    // Inverts the check mark of every row.
    void InvertChecks();
    // Checks (or unchecks) the given rows; invalid indexes are ignored.
    void CheckRows(const QList<int>& rows, bool checked);
    // The three removals below keep the rows they take out as the last
    // removal, which UndoRemove puts back; it replaces the one before (a
    // removal that takes no row leaves it as it was).
    //
    // Removes the checked rows (clears the list when all are checked), then renumbers.
    void RemoveChecked();
    // Removes the given rows (invalid and repeated indexes are ignored), then
    // renumbers. Returns the number of rows removed.
    int RemoveRowsAt(const QList<int>& rows);
    // Removes all rows (and drops the analyses still pending).
    void Clear();
    // A removal can be undone.
    bool CanUndoRemove() const { return !m_lastRemoval.IsEmpty(); }
    const TRemovedRows& LastRemoval() const { return m_lastRemoval; }
    // Puts the rows of the last removal back, each with its check mark,
    // status and values at the place it had (at the end when the list has
    // become shorter since), and forgets the removal. A file listed again
    // meanwhile is not put back twice; a row that waited for its analysis is
    // analysed again. Renumbers. Returns the indexes of the rows put back,
    // ascending.
    QList<int> UndoRemove();
    // Moves the given rows, keeping their order, in front of the row that now
    // stands at destination (row count: to the end). False for invalid input.
    bool MoveRowsTo(const QList<int>& rows, int destination);

    // ---- Stream plan -------------------------------------------------------------------
    // The settings the "Plan" column and the rows' tooltips are made with.
    // A row shows StreamPlanSummary of its file's analysis as the cache
    // keeps it (the ffmpeg reading; nothing is read or run for it) under
    // these settings; a file without a kept reading shows nothing until one
    // is there: it is read in process on a worker (no process runs; nothing
    // when the list's analysis is None) and the column changes when it is in. Summaries are made when the view asks for them and kept per
    // file until the next call, which counts as a change of settings
    // (dataChanged on the column).
    void SetPlanSettings(const TEncoderControls& controls, const TEncoderList& encoders);
    // The summary of a row (chapter rows: their file's); empty for an
    // invalid row, before SetPlanSettings, or without a kept reading.
    QString PlanSummary(int rowIndex) const;

    // ---- Footer ------------------------------------------------------------------------
    // The totals are kept as the rows change (constant time per changed row,
    // see FooterSums.h); the captions are made from them when read, so they
    // always describe the rows as they are (after ClearFooter: empty until
    // the next change of the rows or CalcFooter).
    const TFileListFooter& Footer() const;
    QString FooterText(int col) const;
    const TFooterSums& FooterSums() const { return m_footerSums; }
    void ClearFooter();
    // Makes the captions from the kept totals and emits footerChanged; walks
    // no row.
    void CalcFooter();
    // Counts the totals again over all rows (one walk), then CalcFooter.
    void RecalcFooterFromRows();

signals:
    void footerChanged();
    // The analyses of this adding: done of total (total counts from the
    // first file added while none was pending).
    void analysisProgress(int done, int total);
    // No analysis is pending any more; bStopped: StopAnalysis (or Clear) ended them.
    void analysisFinished(bool bStopped);

private:
    static bool Stopped(const TFileListAddHooks& hooks);
    // Calls hooks.KeepAnswering when its interval on clock has passed.
    static void KeepAnswering(const TFileListAddHooks& hooks, QElapsedTimer& clock);
    // Fills rows.first() (the file row) from the analysis and appends its chapter rows.
    void ApplyAnalysis(QList<TFileListRow>& rows, const TListAnalysis& info) const;
    void OnAnalysed(quint64 ticket, std::shared_ptr<const TListAnalysis> info);
    // The row waiting for ticket, -1 when none: looked up in m_ticketRows,
    // which is rebuilt (one walk) only after rows moved in a way it does not
    // follow.
    int FindTicketRow(quint64 ticket);
    void InvalidateTicketRows() { m_ticketRowsValid = false; }
    int AddFolderFiles(const QString& dir, const TFileListAddHooks& hooks);
    void EmitRowsChanged(int firstRow, int lastRow, const QList<int>& roles);
    // A row's share of the footer totals: counted when it enters the list,
    // taken away before it leaves or changes (and counted again after).
    void CountRow(const TFileListRow& row);
    void UncountRow(const TFileListRow& row);
    void SetActiveCounted(TFileListRow& row, bool active);
    void ShareTextsWithLastRow(TFileListRow& row) const;
    void ShareAnalysisTexts(TFileListRow& row);
    void EnsurePathIndex() const;
    void InvalidatePathIndex() { m_pathIndexValid = false; }
    void ApplyOrder(const QList<int>& order);
    // Removes the rows at sorted (valid, ascending, unique) and keeps them as the last removal.
    void TakeRows(const QList<int>& sorted);
    void ClearRows();
    // The row is listed already (a file row by its path, a chapter row by its path and chapter).
    bool IsListedAgain(const TFileListRow& row, const QSet<QString>& chapterKeys) const;
    void ResubmitAnalysis(TFileListRow& row);

    QList<TFileListRow> m_rows;
    // Full paths of the rows as PathKey gives them (with their counts), for IsFileOnList.
    mutable QHash<QString, int> m_pathIndex;
    mutable bool m_pathIndexValid = true;
    // Rows waiting for their analysis by ticket. Rows appended and results
    // applied keep it right; removals, moves and sorts invalidate it.
    QHash<quint64, int> m_ticketRows;
    bool m_ticketRowsValid = true;
    const TAppStrings* m_strings = nullptr;
    std::shared_ptr<TAnalysisCache> m_cache;
    QString m_aliasRoot;  // the folder of the links made for names that are not valid UTF-8, with a '/'
    TFileListAddParams m_params;
    TFileAnalyzer m_analyzer;
    std::unique_ptr<TAnalysisPool> m_pool;
    quint64 m_lastTicket = 0;
    int m_analysisDone = 0;
    int m_analysisTotal = 0;
    TFileIcons m_icons;
    TFooterSums m_footerSums;
    // Texts of the analysis columns that rows share (a bounded set, emptied
    // with the list).
    QSet<QString> m_sharedTexts;
    static constexpr int kMaxSharedTexts = 4096;
    mutable TFileListFooter m_footer;
    mutable bool m_bFooterStale = false;  // the captions lag behind m_footerSums
    TRemovedRows m_lastRemoval;
    struct TPlanColumn;
    std::unique_ptr<TPlanColumn> m_plan;
    void RequestPlanReading(const QString& path);
};
