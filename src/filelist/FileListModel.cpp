/*
 * Serves the file-list rows to Qt views and owns every change to them: adding files, checking,
 * sorting, moving, removing with one level of undo, and the footer. Files are analysed either at
 * once or on a worker pool, with each pending row tracked by a ticket. Several derived structures
 * ride along with m_rows: running footer sums, a path-count index and a ticket-to-row map (both
 * rebuilt lazily after invalidation), and per-path plan summaries stamped with a generation. Code
 * that edits m_rows must uncount a row before changing it and count it after, and must invalidate
 * the index and the map whenever row positions or paths change.
 */
#include "filelist/FileListModel.h"

#include "filelist/AnalysisPool.h"

#include "encoding/EncoderControls.h"
#include "encoding/StreamPlan.h"
#include "encoding/StreamPlanText.h"
#include "media/EncoderProbe.h"

#include "filelist/FileListText.h"
#include "filelist/ListAnalysis.h"
#include "filelist/ListFiles.h"
#include "filelist/MediaFiles.h"
#include "filelist/RowStatus.h"
#include "lang/AppStrings.h"
#include "media/AnalysisCache.h"
#include "media/VideoFileInfo.h"
#include "support/FileUtils.h"
#include "support/RawNameAlias.h"
#include "support/RawNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QSet>

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

using namespace FileList;

namespace {

// Put in front of the name and full name of chapter rows so they show indented under their file.
const QString kChapterIndent(8, QLatin1Char(' '));

// Removing more separate runs than this resets the views instead of sending
// one removal per run (each of which moves the rest of the list).
constexpr int kMaxRemovalRuns = 16;

// Left-aligned columns keep left alignment; every other column is centred, and all are vertically
// centred.
Qt::Alignment ColumnAlignment(int col)
{
    return (ColumnInfo(col).LeftAligned ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
}

// The key under which a path is looked up: Windows file systems ignore
// letter case, so "C:\\A.mkv" and "c:\\a.MKV" are one file there; on Linux and
// the other systems they are two files and both can be listed.
QString PathKey(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUpper();
#else
    return path;
#endif
}

// The path index key of a row; on a file row it is mostly the very text of
// its full-name cell, and then shares it instead of holding a copy.
QString RowPathKey(const TFileListRow& row)
{
    const QString path = RowFullFileName(row);
    // Passing row.FullFileName itself rather than the equal local copy lets the key share that
    // string's data wherever PathKey returns its argument unchanged.
    return PathKey(path == row.FullFileName ? row.FullFileName : path);
}

// Returns a negative, zero or positive value for the sort. Text columns compare their raw values
// as strings regardless of case, and the icon column compares extension keys. The check column
// compares 0 and 1. Every other column compares as doubles, so sizes 900 and 1024 order
// numerically, and a value that does not convert reads as 0.
int CompareRows(const TFileListRow& a, const TFileListRow& b, int col)
{
    const TFileListColumnInfo& info = ColumnInfo(col);
    if (info.Kind == TColumnKind::Text) {
        return RowValue(a, col).toString().compare(RowValue(b, col).toString(), Qt::CaseInsensitive);
    }
    if (info.Kind == TColumnKind::Image)
        return a.IconKey.compare(b.IconKey, Qt::CaseInsensitive);
    if (col == colActive)
        return int(a.Active) - int(b.Active);
    const QVariant va = RowValue(a, col);
    const QVariant vb = RowValue(b, col);
    const double x = va.toDouble();
    const double y = vb.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

// The settings of the plan column and the summaries made with them, per
// file path (rows move and go; a path names the same reading).
struct TFileListModel::TPlanColumn {
    // Generation is raised by each SetPlanSettings; a cell whose Generation lags behind it is
    // stale and is rebuilt on its next read.
    TEncoderControls Controls;
    TEncoderList Encoders;
    quint64 Generation = 0;
    struct TCell {
        quint64 Generation = 0;
        QString Text;
    };
    QHash<QString, TCell> Cells;
    QSet<QString> Requested;  // files whose in-process reading was asked for
};

// The cache is shared with m_params, so the analysis steps and the plan column read the same
// stored readings. The trailing slash on the alias root makes the later startsWith match only
// paths inside that folder.
TFileListModel::TFileListModel(QObject* parent)
    : QAbstractTableModel(parent), m_cache(std::make_shared<TAnalysisCache>()),
      m_aliasRoot(RawNameAliasRoot() + QLatin1Char('/'))
{
    m_params.Cache = m_cache;
}

TFileListModel::~TFileListModel() = default;

const TAppStrings& TFileListModel::Strings() const
{
    // Falls back to the global string table when no table of its own was set.
    return m_strings ? *m_strings : Lang();
}

// ---- Qt model interface ------------------------------------------------------

int TFileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : RowCount();
}

int TFileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !IsValidRowIndex(index.row()) || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    const TFileListRow& r = m_rows.at(index.row());
    const int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return DisplayText(index.row(), col);
    case Qt::ToolTipRole: {
        // Every cell's tooltip is the row's plan summary; the status cell combines it with
        // StatusToolTip's text, and an empty result gives no tooltip at all.
        const QString plan = PlanSummary(index.row());
        const QString tip = col == colStatus ? StatusToolTip(r, plan, Strings()) : plan;
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case StatusOutcomeRole: return int(RowOutcome(r.StatusInt));
    case Qt::EditRole:
    case RawValueRole:
        return RowValue(r, col);
    case Qt::CheckStateRole:
        if (col == colActive)
            return r.Active ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(col));
    case RowCheckedRole:
        return r.Active;
    case BoldRole:
        // Chapter rows (FileType 1) are never bold, even in the bold file-name column.
        return ColumnInfo(col).Bold && r.FileType != 1;
    case IconKeyRole:
        return r.IconKey;
    case IconIndexRole:
        return r.Icon;
    case ChapterRowRole:
        return r.FileType == 1;
    case SortValueRole:
        if (col == colActive)
            return int(r.Active);
        if (col == colIcon)
            return r.IconKey;
        return RowValue(r, col);
    default:
        return {};
    }
}

bool TFileListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !IsValidRowIndex(index.row()))
        return false;
    const int row = index.row();
    const int col = index.column();
    if (role == Qt::CheckStateRole) {
        if (col != colActive)
            return false;
        // Only Qt::Checked checks the row; Qt::PartiallyChecked counts as unchecked.
        SetChecked(row, value.toInt() == Qt::Checked);
        return true;
    }
    if (role == Qt::EditRole || role == RawValueRole)
        return SetValue(row, col, value);
    return false;
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        // The vertical header numbers rows by position from 1, independent of each row's No field.
        if (role == Qt::DisplayRole && section >= 0 && section < RowCount())
            return section + 1;
        return {};
    }
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return ColumnHeaderText(section, Strings());
    case Qt::ToolTipRole:
        return ColumnActionText(section, Strings());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(section));
    case FooterRole:
        return FooterText(section);
    case ColumnNameRole:
        return QString::fromLatin1(ColumnInfo(section).Name);
    default:
        return {};
    }
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    if (index.column() == colActive)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

void TFileListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || m_rows.size() < 2)
        return;
    QList<int> perm(m_rows.size());
    for (int i = 0; i < perm.size(); ++i)
        perm[i] = i;
    // A stable sort of row positions, so that equal rows keep their present order. Descending
    // order tests c > 0 instead of reversing the result, so ties stay stable there too.
    std::stable_sort(perm.begin(), perm.end(), [&](int a, int b) {
        const int c = CompareRows(m_rows.at(a), m_rows.at(b), column);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    ApplyOrder(perm);
}

void TFileListModel::ApplyOrder(const QList<int>& order)
{
    // order[newRow] = oldRow
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The inverse permutation, needed for the persistent indexes: order {2,0,1} gives newRowOf
    // {1,2,0}. order must name every current row exactly once.
    QList<int> newRowOf(order.size());
    for (int newRow = 0; newRow < order.size(); ++newRow)
        newRowOf[order[newRow]] = newRow;
    QList<TFileListRow> rows;
    rows.reserve(m_rows.size());
    for (int oldRow : order)
        rows.append(std::move(m_rows[oldRow]));
    m_rows = std::move(rows);
    // Positions changed, so the ticket map goes. The path index stays valid because it counts
    // paths, not positions.
    InvalidateTicketRows();
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    // Views keep their selection and current cell on the same rows at their new places.
    for (const QModelIndex& idx : from)
        to.append(index(newRowOf[idx.row()], idx.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool TFileListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > RowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    // The rows are uncounted while they still exist, keeping the footer sums balanced.
    for (int i = row; i < row + count; ++i)
        UncountRow(m_rows.at(i));
    m_rows.remove(row, count);
    InvalidateTicketRows();
    InvalidatePathIndex();
    endRemoveRows();
    return true;
}

bool TFileListModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                              const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0 ||
        sourceRow + count > RowCount() || destinationChild < 0 || destinationChild > RowCount())
        return false;
    // A destination inside or at either edge of the moved block changes nothing; beginMoveRows
    // would reject it. The two edges report success, while a destination strictly inside the block
    // reports failure.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return destinationChild == sourceRow || destinationChild == sourceRow + count;  // no move needed
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    QList<TFileListRow> moved = m_rows.mid(sourceRow, count);
    m_rows.remove(sourceRow, count);
    // Counted after removal: rows 2–3 moved to destination 6 go in at 4.
    const int insertAt = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        m_rows.insert(insertAt + i, std::move(moved[i]));
    // Only positions changed; the set of paths, and so the path index, is the same.
    InvalidateTicketRows();
    endMoveRows();
    return true;
}

// ---- Rows ----------------------------------------------------------------------

bool TFileListModel::IsValidRowIndex(int rowIndex) const
{
    return rowIndex >= 0 && rowIndex < RowCount();
}

QString TFileListModel::RowFilePath(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) ? RowFullFileName(m_rows.at(rowIndex)) : QString();
}

QString TFileListModel::RowFileNameCell(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) ? m_rows.at(rowIndex).FileName : QString();
}

QString TFileListModel::RowDirectory(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) ? m_rows.at(rowIndex).Directory : QString();
}

int TFileListModel::CheckedRowCount() const
{
    // Read from the running sums, so no rows are walked.
    return static_cast<int>(m_footerSums.Checked);
}

void TFileListModel::GetGridInfo(TGridInfo& gridInfo, const QList<int>& selectedRows) const
{
    gridInfo = TGridInfo{};
    gridInfo.RowCount = RowCount();
    gridInfo.CheckedCount = CheckedRowCount();
    gridInfo.UncheckedCount = gridInfo.RowCount - gridInfo.CheckedCount;
    // Sorted, so that a row selected twice counts once: the cost follows the
    // selection, not the list.
    QList<int> selected = selectedRows;
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (int row : std::as_const(selected)) {
        // Indexes beyond the list, for example from a stale selection, are ignored rather than
        // counted.
        if (!IsValidRowIndex(row))
            continue;
        ++gridInfo.SelectedCount;
        if (m_rows.at(row).Active)
            ++gridInfo.SelectedCheckedCount;
        else
            ++gridInfo.SelectedUncheckedCount;
    }
}

TGridInfo TFileListModel::GridInfo(const QList<int>& selectedRows) const
{
    TGridInfo info;
    GetGridInfo(info, selectedRows);
    return info;
}

bool TFileListModel::IsChapterRow(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) && m_rows.at(rowIndex).FileType == 1;
}

void TFileListModel::EnsurePathIndex() const
{
    if (m_pathIndexValid)
        return;
    // Each key counts the rows on it, so additions (AppendRows, OnAnalysed, UndoRemove) can simply
    // increment. Removals and name changes invalidate the whole index instead, and it is rebuilt
    // here on the next lookup.
    m_pathIndex.clear();
    m_pathIndex.reserve(m_rows.size());
    for (const TFileListRow& r : m_rows)
        ++m_pathIndex[RowPathKey(r)];
    m_pathIndexValid = true;
}

bool TFileListModel::IsFileOnList(const QString& fName) const
{
    if (fName.isEmpty())
        return false;
    EnsurePathIndex();
    // fName must already be in the form the rows store; AddToList cleans the path before asking.
    return m_pathIndex.contains(PathKey(fName));
}

void TFileListModel::RenumNg()
{
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i].No = i + 1;
    // Only the No column is announced, and nothing at all for an empty list.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, colNo), index(RowCount() - 1, colNo), {Qt::DisplayRole, Qt::EditRole, RawValueRole});
}

bool TFileListModel::IsChecked(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) && m_rows.at(rowIndex).Active;
}

void TFileListModel::EmitRowsChanged(int firstRow, int lastRow, const QList<int>& roles)
{
    // An empty range emits nothing: CheckRows passes first = RowCount and last = -1 when no row
    // changed, and the bulk commands pass 0 and -1 for an empty list.
    if (firstRow > lastRow)
        return;
    emit dataChanged(index(firstRow, 0), index(lastRow, ColumnCount - 1), roles);
}

void TFileListModel::CountRow(const TFileListRow& row)
{
    // The sums change at once, but the captions are only marked stale and rebuilt on the next
    // Footer read.
    AddFooterRow(m_footerSums, row);
    m_bFooterStale = true;
}

void TFileListModel::UncountRow(const TFileListRow& row)
{
    RemoveFooterRow(m_footerSums, row);
    m_bFooterStale = true;
}

void TFileListModel::SetActiveCounted(TFileListRow& row, bool active)
{
    // An unchanged state returns early, so the checked count is never counted twice.
    if (row.Active == active)
        return;
    UncountRow(row);
    row.Active = active;
    CountRow(row);
}

void TFileListModel::SetChecked(int rowIndex, bool checked)
{
    if (!IsValidRowIndex(rowIndex) || m_rows.at(rowIndex).Active == checked)
        return;
    SetActiveCounted(m_rows[rowIndex], checked);
    // The whole row: unchecked rows are drawn in their own colours.
    EmitRowsChanged(rowIndex, rowIndex, {Qt::CheckStateRole, RowCheckedRole, Qt::EditRole, RawValueRole});
}

void TFileListModel::SetStatus(int rowIndex, const QString& status)
{
    if (!IsValidRowIndex(rowIndex))
        return;
    m_rows[rowIndex].Status = status;
    // No roles are named, so views refresh every role of the status cell.
    const QModelIndex i = index(rowIndex, colStatus);
    emit dataChanged(i, i);
}

void TFileListModel::SetStatusInt(int rowIndex, int statusInt)
{
    if (!IsValidRowIndex(rowIndex))
        return;
    m_rows[rowIndex].StatusInt = statusInt;
    const QModelIndex i = index(rowIndex, colStatusInt);
    emit dataChanged(i, i);
    const QModelIndex status = index(rowIndex, colStatus);
    // The outcome role of the status cell derives from StatusInt, so that cell is announced as
    // well.
    emit dataChanged(status, status, {StatusOutcomeRole});  // its colour and mark
}

void TFileListModel::SetStatusReason(int rowIndex, const QString& reason)
{
    if (!IsValidRowIndex(rowIndex) || m_rows[rowIndex].StatusReason == reason)
        return;
    m_rows[rowIndex].StatusReason = reason;
    const QModelIndex i = index(rowIndex, colStatus);
    emit dataChanged(i, i, {Qt::ToolTipRole});
}

QVariant TFileListModel::Value(int rowIndex, int col) const
{
    if (!IsValidRowIndex(rowIndex))
        return {};
    return RowValue(m_rows.at(rowIndex), col);
}

bool TFileListModel::SetValue(int rowIndex, int col, const QVariant& value)
{
    if (!IsValidRowIndex(rowIndex))
        return false;
    if (col == colActive) {
        // The check column takes a bool or anything that converts to an int, where non-zero
        // checks: true, 1 and "1" check the row, while "yes" is refused.
        bool ok = false;
        const int v = value.toInt(&ok);
        if (!ok && value.typeId() != QMetaType::Bool)
            return false;
        SetChecked(rowIndex, value.typeId() == QMetaType::Bool ? value.toBool() : v != 0);
        return true;
    }
    TFileListRow& row = m_rows[rowIndex];
    // The row is uncounted and counted again even when SetRowValue refuses the value, so the sums
    // stay balanced in every case.
    UncountRow(row);
    const bool stored = SetRowValue(row, col, value);
    CountRow(row);
    if (!stored)
        return false;
    // Name, directory and type all feed the row's path key.
    if (col == colFileName || col == colDirectory || col == colFileType)
        InvalidatePathIndex();
    if (col == colFileName || col == colFileType)
        EmitRowsChanged(rowIndex, rowIndex, {});  // bold and chapter state follow the name and type
    else {
        const QModelIndex i = index(rowIndex, col);
        emit dataChanged(i, i);
    }
    return true;
}

QString TFileListModel::DisplayText(int rowIndex, int col) const
{
    if (!IsValidRowIndex(rowIndex) || col < 0 || col >= ColumnCount)
        return {};
    if (col == colPlan)
        return PlanSummary(rowIndex);
    const TFileListRow& row = m_rows.at(rowIndex);
    // A file reached through a link (its name is not valid UTF-8) shows
    // where it really is, the odd bytes as U+FFFD.
    if ((col == colDirectory || col == colFullFileName) && row.Directory.startsWith(m_aliasRoot)) {
        const QString path = RowFullFileName(row);
        const QString real = col == colDirectory ? RawNameAliasFolder(path) : RawNameAliasTarget(path);
        if (!real.isEmpty())
            return QString::fromUtf8(NameBytes(real));
    }
    return ColumnDrawnText(row, col, Strings());
}

void TFileListModel::SetPlanSettings(const TEncoderControls& controls, const TEncoderList& encoders)
{
    // The plan column exists only after its first settings arrive; until then PlanSummary returns
    // empty text.
    if (!m_plan)
        m_plan = std::make_unique<TPlanColumn>();
    m_plan->Controls = controls;
    m_plan->Encoders = encoders;
    // Raising the generation marks every cached summary stale without clearing the cache.
    ++m_plan->Generation;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, colPlan), index(RowCount() - 1, colPlan), {Qt::DisplayRole, Qt::ToolTipRole});
}

QString TFileListModel::PlanSummary(int rowIndex) const
{
    if (!m_plan || !IsValidRowIndex(rowIndex))
        return {};
    const QString path = RowFullFileName(m_rows.at(rowIndex));
    auto it = m_plan->Cells.find(path);
    if (it != m_plan->Cells.end() && it->Generation == m_plan->Generation)
        return it->Text;
    // The record is large: on the heap, not on the window thread's stack.
    auto info = std::make_unique<TVideoFileInfo>();
    // When the cache cannot give the reading, the cell shows nothing and an in-process reading is
    // asked for. The const_cast is needed because this getter runs inside the const data().
    if (!m_cache->TryFFmpegInfo(path, m_params.ffmpeg, m_params.MediaInfoDll, *info)) {
        const_cast<TFileListModel*>(this)->RequestPlanReading(path);
        return {};  // asked again when the reading is in
    }
    // The cache is dropped whole once it outgrows the list: with 100 rows, past 264 entries.
    if (m_plan->Cells.size() > 2 * m_rows.size() + 64)
        m_plan->Cells.clear();  // paths of rows long gone
    const QString text = StreamPlanSummary(MakeStreamPlan(m_plan->Controls, *info, m_plan->Encoders));
    m_plan->Cells.insert(path, {m_plan->Generation, text});
    return text;
}

// A file the list read with MediaInfo only (or not yet) is read in process
// for its plan, once: about a millisecond on a worker, no process. A list
// whose analysis is None reads nothing for it.
void TFileListModel::RequestPlanReading(const QString& path)
{
    // m_plan exists here because PlanSummary checks it before calling. Each path is asked for
    // once, until the set is cleared.
    if (m_params.FileAnalysis == faNone || m_plan->Requested.contains(path))
        return;
    if (m_plan->Requested.size() > 2 * m_rows.size() + 64)
        m_plan->Requested.clear();
    m_plan->Requested.insert(path);
    // The continuation runs in this model's context, once the prefetch is done. It re-announces
    // the whole plan column, so each visible cell calls PlanSummary again and finds the reading.
    m_cache->PrefetchInProcess(path, m_params.ffmpeg, m_params.MediaInfoDll).then(this, [this] {
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, colPlan), index(RowCount() - 1, colPlan), {Qt::DisplayRole, Qt::ToolTipRole});
    });
}

void TFileListModel::AppendRows(const QList<TFileListRow>& rows)
{
    if (rows.isEmpty())
        return;
    const int first = RowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    m_rows.append(rows);
    for (int i = 0; i < rows.size(); ++i) {
        CountRow(rows.at(i));
        // A map that is already invalid is left alone, because FindTicketRow rebuilds it from the
        // rows anyway.
        if (rows.at(i).AnalysisTicket != 0 && m_ticketRowsValid)
            m_ticketRows.insert(rows.at(i).AnalysisTicket, first + i);
    }
    if (m_pathIndexValid)
        for (const TFileListRow& r : rows)
            ++m_pathIndex[RowPathKey(r)];
    endInsertRows();
}

// ---- Adding files --------------------------------------------------------------------

bool TFileListModel::Stopped(const TFileListAddHooks& hooks)
{
    // Without a Stopped hook, adding never stops early.
    return hooks.Stopped && hooks.Stopped();
}

void TFileListModel::KeepAnswering(const TFileListAddHooks& hooks, QElapsedTimer& clock)
{
    // The hook runs at most once per kKeepAnsweringMs, and the clock restarts after each call.
    if (!hooks.KeepAnswering || clock.elapsed() < TFileListAddHooks::kKeepAnsweringMs)
        return;
    hooks.KeepAnswering();
    clock.start();
}

int TFileListModel::AddToList(const QString& fName, bool bActive)
{
    // Returns the number of rows added: 0 for a refused, duplicate or missing file, 1 for a file
    // row, and more when chapter rows follow it.
    if (fName.isEmpty() || !IsAcceptedFile(fName, m_params.AcceptAllMediaFiles))
        return 0;
    QString path = QDir::cleanPath(QFileInfo(fName).absoluteFilePath());
    // The duplicate test uses the cleaned absolute path, so "a/../b.mkv" and "b.mkv" count as one
    // file.
    if (IsFileOnList(path))
        return 0;
    // The row keeps this text (name cell, path index, cache key): without
    // the room a text built by appending reserves.
    path.squeeze();
    const QFileInfo pi(path);
    // Directories and missing files are refused after the duplicate test.
    if (!pi.isFile())
        return 0;

    TFileListRow fileRow;
    fileRow.No = RowCount() + 1;
    fileRow.FullFileName = path;
    fileRow.FileName = pi.fileName();
    fileRow.Directory = pi.absolutePath();
    fileRow.Active = bActive;
    fileRow.Status = Strings().Main.Ready;
    fileRow.IconKey = TFileIcons::FileIconKey(path);
    // A type seen for the first time asks the icon provider here; later files of that type reuse
    // the stored index.
    fileRow.Icon = m_icons.GetFileIconIndex(path);
    fileRow.Size = pi.size();
    ShareTextsWithLastRow(fileRow);

    const TFileAnalysis mode = m_params.FileAnalysis;
    if (mode != faQuick && mode != faFull) {
        // Nothing is read: no analysis record, no worker, no cache entry.
        AppendRows({fileRow});
        return 1;
    }
    if (m_pool) {
        // The row shows what is known at once; the analysis fills it in.
        fileRow.AnalysisTicket = ++m_lastTicket;
        // An idle pool starts a new batch, so progress counts from 0 again, for example 0 of 3
        // after three quick additions.
        if (m_pool->Pending() == 0) {
            m_analysisDone = 0;
            m_analysisTotal = 0;
        }
        ++m_analysisTotal;
        AppendRows({fileRow});
        m_pool->Submit(fileRow.AnalysisTicket, path, m_params, m_analyzer);
        emit analysisProgress(m_analysisDone, m_analysisTotal);
        return 1;
    }

    // The record is large (fixed stream and chapter tables): keep it off the stack.
    auto info = std::make_unique<TVideoFileInfo>();
    // The synchronous path blocks the caller for the whole analysis of the file.
    AnalyseListFile(path, m_params, m_analyzer, *info);
    QList<TFileListRow> rows{fileRow};
    ApplyAnalysis(rows, ListAnalysisOf(*info));
    ShareAnalysisTexts(rows.first());
    AppendRows(rows);
    return static_cast<int>(rows.size());
}

void TFileListModel::ShareAnalysisTexts(TFileListRow& row)
{
    // Codec names, profiles, resolutions and the like repeat from file to
    // file: one copy of each serves every row that shows it.
    for (QString* text : {&row.VideoCodec, &row.VideoCodecID, &row.VideoProfile, &row.VideoResolution,
                          &row.VideoDisplayAspect, &row.VideoScanType, &row.AudioCodec, &row.AudioCodecID,
                          &row.AudioProfile}) {
        // Once kMaxSharedTexts distinct texts are held, new texts are kept unshared; ClearRows
        // empties the set.
        if (text->isEmpty())
            continue;
        const auto it = m_sharedTexts.constFind(*text);
        if (it != m_sharedTexts.constEnd())
            *text = *it;
        else if (m_sharedTexts.size() < kMaxSharedTexts)
            m_sharedTexts.insert(*text);
    }
}

void TFileListModel::ShareTextsWithLastRow(TFileListRow& row) const
{
    // Files are mostly added folder by folder: the folder and type texts of
    // the row before are the same, and one copy serves both rows.
    if (m_rows.isEmpty())
        return;
    const TFileListRow& last = m_rows.constLast();
    // Assigning the equal string lets both rows share one copy instead of holding two.
    if (row.Directory == last.Directory)
        row.Directory = last.Directory;
    if (row.IconKey == last.IconKey)
        row.IconKey = last.IconKey;
}

void TFileListModel::ApplyAnalysis(QList<TFileListRow>& rows, const TListAnalysis& info) const
{
    TFileListRow& file = rows.first();
    // The size from the file system overrides whatever the analysis fills into Size.
    const qint64 fileSize = file.Size;
    FillRowFromAnalysis(file, info, Strings());
    file.Size = fileSize;
    // Ticket 0 marks the row as analysed.
    file.AnalysisTicket = 0;
    const int chapters = qMin(info.ChapterCount, static_cast<int>(info.Chapters.size()));
    // Chapter rows come only for a file with a menu stream, with splitting on and more than one
    // chapter both reported and present in the table.
    if (!info.MenuExists || !m_params.SplitChapters || info.ChapterCount <= 1 || chapters <= 1)
        return;
    file.Menu = 1;
    file.ChapterCount = info.ChapterCount;
    // The whole file is unchecked and its chapters checked, so by default each chapter is handled
    // on its own.
    file.Active = false;
    const QString path = RowFullFileName(file);
    const int chapterIcon = m_icons.IndexOf(ChapterIconKey);
    // Stops at MaxChapters or at the first chapter slot marked as absent, so the row count can be
    // smaller than ChapterCount.
    for (int i = 0; i < chapters && i < MaxChapters; ++i) {
        const TMediaChapter& ch = info.Chapters.at(i);
        if (!ch.Exists)
            break;
        TFileListRow r;
        r.FileType = 1;
        // The first chapter gets the file's number plus 1, and each later one follows on.
        r.No = file.No + static_cast<int>(rows.size());
        r.Active = true;
        r.FileName = kChapterIndent + file.FileName;
        r.FullFileName = kChapterIndent + path;
        r.Directory = file.Directory;
        r.ChapterTitle = ch.Title;
        r.ChapterNo = i + 1;
        r.Duration = ch.DurationMs;
        r.ChapterStart = ch.StartTimeMs;
        r.ChapterEnd = ch.EndTimeMs;
        r.IconKey = ChapterIconKey;
        r.Icon = chapterIcon;
        r.Status = Strings().Main.Ready;
        // The chapter's size is an estimate from its share of the file's duration.
        r.Size = ChapterSizeEstimate(ch.DurationMs, info.Duration, fileSize);
        rows.append(r);
    }
}

// ---- Analyses on worker threads ------------------------------------------------------------

void TFileListModel::SetPooledAnalysis(bool bOn, int workers)
{
    if (!bOn) {
        // Turning pooled analysis off first stops the pending work, which removes the rows still
        // waiting, and only then destroys the pool.
        if (m_pool)
            StopAnalysis();
        m_pool.reset();
        return;
    }
    if (!m_pool) {
        m_pool = std::make_unique<TAnalysisPool>();
        // Connected once, when the pool is made; later calls only change the thread count.
        connect(m_pool.get(), &TAnalysisPool::Analysed, this, &TFileListModel::OnAnalysed);
    }
    m_pool->SetMaxThreads(workers);
}

int TFileListModel::PendingAnalyses() const
{
    return m_pool ? m_pool->Pending() : 0;
}

bool TFileListModel::IsAwaitingAnalysis(int rowIndex) const
{
    return IsValidRowIndex(rowIndex) && m_rows.at(rowIndex).AnalysisTicket != 0;
}

bool TFileListModel::HurryAnalysis(int rowIndex)
{
    // Only a row still waiting can be hurried, and only through an existing pool.
    return IsAwaitingAnalysis(rowIndex) && m_pool && m_pool->Hurry(m_rows.at(rowIndex).AnalysisTicket);
}

int TFileListModel::FindTicketRow(quint64 ticket)
{
    // A valid map is trusted when it has the ticket and the row there still holds it. A ticket
    // missing from a valid map means its row is gone, and -1 comes back without a scan.
    if (m_ticketRowsValid) {
        const auto it = m_ticketRows.constFind(ticket);
        if (it == m_ticketRows.constEnd())
            return -1;
        if (IsValidRowIndex(*it) && m_rows.at(*it).AnalysisTicket == ticket)
            return *it;
    }
    // Any other case rebuilds the map from every waiting row.
    m_ticketRows.clear();
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).AnalysisTicket != 0)
            m_ticketRows.insert(m_rows.at(i).AnalysisTicket, i);
    m_ticketRowsValid = true;
    return m_ticketRows.value(ticket, -1);
}

void TFileListModel::OnAnalysed(quint64 ticket, std::shared_ptr<const TListAnalysis> info)
{
    // A result counts as done even when its row has gone or the result is empty, so progress still
    // reaches its total.
    ++m_analysisDone;
    const int row = FindTicketRow(ticket);
    m_ticketRows.remove(ticket);
    if (row >= 0 && info) {
        // The analysis is applied to a copy, and the stored row is uncounted and replaced only
        // afterwards.
        QList<TFileListRow> rows{m_rows.at(row)};
        ApplyAnalysis(rows, *info);
        ShareAnalysisTexts(rows.first());
        UncountRow(m_rows.at(row));
        m_rows[row] = rows.first();
        CountRow(m_rows.at(row));
        EmitRowsChanged(row, row, {});
        if (rows.size() > 1) {
            const int first = row + 1;
            beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 2);
            for (int i = 1; i < rows.size(); ++i) {
                m_rows.insert(first + i - 1, rows.at(i));
                CountRow(rows.at(i));
            }
            // The rows below moved down by the chapter rows.
            const int added = static_cast<int>(rows.size()) - 1;
            // Waiting rows below the file moved down by the chapter rows: a ticket at row 7, after
            // 3 chapters were inserted at row 5, now stands at 10.
            for (auto it = m_ticketRows.begin(); it != m_ticketRows.end(); ++it)
                if (*it >= first)
                    *it += added;
            if (m_pathIndexValid)
                for (int i = 1; i < rows.size(); ++i)
                    ++m_pathIndex[RowPathKey(rows.at(i))];
            endInsertRows();
            RenumNg();
        }
    }
    // The footer captions and the finished signal wait for the last pending result.
    const bool done = PendingAnalyses() == 0;
    if (done)
        CalcFooter();
    emit analysisProgress(m_analysisDone, m_analysisTotal);
    if (done)
        emit analysisFinished(false);
}

void TFileListModel::StopAnalysis()
{
    if (!m_pool || m_pool->Pending() == 0)
        return;
    // Cancelled first, so no more results arrive while the waiting rows are removed.
    m_pool->Cancel();
    // Rows still waiting go: the list keeps the files analysed so far, as a
    // stopped adding loop does.
    QList<int> waiting;
    // Collected from the bottom up, so each single removal leaves the rows yet to be removed at
    // their places.
    for (int i = m_rows.size() - 1; i >= 0; --i)
        if (m_rows.at(i).AnalysisTicket != 0)
            waiting.append(i);
    if (waiting.size() <= kMaxRemovalRuns) {
        for (int i : waiting)
            removeRows(i, 1);
    } else {
        // One pass instead of one removal per row (each moving the rest).
        beginResetModel();
        for (int i : waiting)
            UncountRow(m_rows.at(i));
        m_rows.removeIf([](const TFileListRow& r) { return r.AnalysisTicket != 0; });
        InvalidatePathIndex();
        InvalidateTicketRows();
        endResetModel();
    }
    RenumNg();
    CalcFooter();
    emit analysisProgress(m_analysisDone, m_analysisTotal);
    emit analysisFinished(true);
}

void TFileListModel::WaitForAnalyses()
{
    if (!m_pool)
        return;
    // Alternates waiting for the workers with Deliver until the pool reports nothing pending.
    while (m_pool->Pending() > 0) {
        m_pool->WaitForWorkers();
        m_pool->Deliver();
    }
}

int TFileListModel::AddFiles(const QStringList& fileNames, const TFileListAddHooks& hooks)
{
    if (fileNames.isEmpty())
        return 0;
    // The first file's folder is offered to the hook as the new start folder.
    if (hooks.UpdateInitialFolders)
        hooks.UpdateInitialFolders(QFileInfo(fileNames.first()).absolutePath());
    int added = 0;
    QElapsedTimer clock;
    clock.start();
    for (const QString& f : fileNames) {
        KeepAnswering(hooks, clock);
        if (Stopped(hooks))
            break;
        added += AddToList(f, true);
    }
    // One footer recalculation for the whole batch.
    CalcFooter();
    return added;
}

int TFileListModel::AddFolderFiles(const QString& dir, const TFileListAddHooks& hooks)
{
    int dirCounter = 0;
    QStringList files;
    // The callback counts folders, reports every 30th, and stops the scan by returning false once
    // the Stopped hook fires.
    FindFiles(QStringLiteral("*.*"), dir, files, 20, true, true, {}, {}, [&](int) {
        ++dirCounter;
        if (dirCounter % 30 == 0 && hooks.ScanProgress)
            hooks.ScanProgress(dirCounter);
        return !Stopped(hooks);
    });
    // Only media files remain to be offered to AddToList.
    files.removeIf([](const QString& f) { return !IsMediaFile(f); });

    int added = 0;
    for (int i = 0; i < files.size(); ++i) {
        if (Stopped(hooks))
            break;
        // Every 10 files the footer is refreshed and the BeforeFileBatch hook gets the index,
        // after which Stopped is checked again.
        if (i % 10 == 0) {
            CalcFooter();
            if (hooks.BeforeFileBatch)
                hooks.BeforeFileBatch(i);
            if (Stopped(hooks))
                break;
        }
        added += AddToList(files[i], true);
    }
    // The footer is left to the callers, AddFolder and AddDroppedPaths.
    return added;
}

int TFileListModel::AddFolder(const QString& dir, const TFileListAddHooks& hooks)
{
    if (dir.isEmpty())
        return 0;
    if (hooks.UpdateInitialFolders)
        hooks.UpdateInitialFolders(dir);
    const int added = AddFolderFiles(dir, hooks);
    CalcFooter();
    return added;
}

int TFileListModel::AddDroppedPaths(const QStringList& paths, const TFileListAddHooks& hooks)
{
    QStringList sorted = paths;
    // A stable, case-insensitive sort, so dropped items are added in name order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const int before = RowCount();
    for (const QString& p : sorted) {
        if (Stopped(hooks))
            break;
        if (p.isEmpty())
            continue;
        // The extension test is case-insensitive: "LIST.lst" loads as a list file.
        if (p.toUpper().endsWith(QLatin1String(".LST"))) {
            LoadFileList(p, hooks);
        } else if (m_params.DragAcceptDirectories && DirExists(p)) {
            if (hooks.UpdateInitialFolders)
                hooks.UpdateInitialFolders(p);
            AddFolderFiles(p, hooks);
        } else {
            AddToList(p, true);
            if (hooks.UpdateInitialFolders)
                hooks.UpdateInitialFolders(QFileInfo(p).absolutePath());
        }
    }
    RenumNg();
    CalcFooter();
    // Counts every row added, chapter rows included.
    return RowCount() - before;
}

// ---- List files --------------------------------------------------------------------------

bool TFileListModel::LoadFileList(const QString& lstFile, const TFileListAddHooks& hooks, QString* errorText)
{
    // The clock runs from before the reading: a long list gives the window
    // its turn right after it is read.
    QElapsedTimer clock;
    clock.start();
    QStringList lines;
    // A file that cannot be read returns false, with the reason in errorText when one is given.
    if (!ReadListFileLines(lstFile, lines, errorText))
        return false;
    for (const QString& line : lines) {
        KeepAnswering(hooks, clock);
        if (Stopped(hooks))
            break;
        // Lines that give no path are skipped.
        const QString path = ListLineToPath(line);
        if (!path.isEmpty())
            AddToList(path, true);
    }
    CalcFooter();
    return true;
}

bool TFileListModel::SaveFileList(const QString& lstFile) const
{
    QStringList paths;
    paths.reserve(m_rows.size());
    // One line per row, chapter rows included.
    for (const TFileListRow& r : m_rows)
        paths << RowFullFileName(r);
    return WriteListFileLines(lstFile, paths);
}

// ---- List commands ---------------------------------------------------------------------------

void TFileListModel::CheckAll()
{
    for (TFileListRow& r : m_rows)
        SetActiveCounted(r, true);
    EmitRowsChanged(0, RowCount() - 1, {Qt::CheckStateRole, RowCheckedRole, Qt::EditRole, RawValueRole});
}

void TFileListModel::UncheckAll()
{
    for (TFileListRow& r : m_rows)
        SetActiveCounted(r, false);
    EmitRowsChanged(0, RowCount() - 1, {Qt::CheckStateRole, RowCheckedRole, Qt::EditRole, RawValueRole});
}

void TFileListModel::InvertChecks()
{
    for (TFileListRow& r : m_rows)
        SetActiveCounted(r, !r.Active);
    EmitRowsChanged(0, RowCount() - 1, {Qt::CheckStateRole, RowCheckedRole, Qt::EditRole, RawValueRole});
}

void TFileListModel::CheckRows(const QList<int>& rows, bool checked)
{
    // first and last bracket the changed rows; the single signal also covers unchanged rows
    // between them.
    int first = RowCount();
    int last = -1;
    for (int row : rows) {
        if (!IsValidRowIndex(row) || m_rows.at(row).Active == checked)
            continue;
        SetActiveCounted(m_rows[row], checked);
        first = qMin(first, row);
        last = qMax(last, row);
    }
    EmitRowsChanged(first, last, {Qt::CheckStateRole, RowCheckedRole, Qt::EditRole, RawValueRole});
}

void TFileListModel::RemoveChecked()
{
    QList<int> checked;
    // Gathered in ascending order, as TakeRows requires.
    for (int i = 0; i < RowCount(); ++i)
        if (m_rows.at(i).Active)
            checked.append(i);
    TakeRows(checked);
}

int TFileListModel::RemoveRowsAt(const QList<int>& rows)
{
    // Invalid indexes are dropped, then duplicates: {5,2,5,99} on ten rows gives {2,5}, and 2 is
    // returned.
    QList<int> sorted;
    for (int r : rows)
        if (IsValidRowIndex(r))
            sorted.append(r);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    TakeRows(sorted);
    return static_cast<int>(sorted.size());
}

void TFileListModel::Clear()
{
    QList<int> all(RowCount());
    std::iota(all.begin(), all.end(), 0);
    // TakeRows keeps the rows for UndoRemove before ClearRows runs.
    TakeRows(all);
    ClearRows();  // also drops the analyses when the list was empty already
}

void TFileListModel::TakeRows(const QList<int>& sorted)
{
    // sorted must be ascending and hold only valid, distinct indexes.
    if (sorted.isEmpty())
        return;
    TRemovedRows removed;
    // Copies are kept for UndoRemove, replacing any earlier removal, so only the last one can be
    // undone.
    removed.Indexes = sorted;
    removed.Rows.reserve(sorted.size());
    for (int i : sorted)
        removed.Rows.append(m_rows.at(i));
    // Removing every row becomes a reset, which also cancels any pending analyses.
    if (sorted.size() == RowCount()) {
        ClearRows();
        m_lastRemoval = std::move(removed);
        return;
    }
    // Runs of consecutive rows, from the last to the first.
    QList<QPair<int, int>> runs;
    // Runs are built from the end: {1,2,3,7,8} gives (7,8), then (1,3). Removing the later run
    // first keeps the earlier indexes valid.
    for (int k = static_cast<int>(sorted.size()) - 1; k >= 0;) {
        const int last = sorted.at(k);
        while (k > 0 && sorted.at(k - 1) == sorted.at(k) - 1)
            --k;
        runs.append({sorted.at(k), last});
        --k;
    }
    // Beyond kMaxRemovalRuns runs, one reset replaces the separate removals.
    if (runs.size() > kMaxRemovalRuns) {
        beginResetModel();
        for (int i : sorted)
            UncountRow(m_rows.at(i));
        for (const auto& run : runs)
            m_rows.remove(run.first, run.second - run.first + 1);
        InvalidateTicketRows();
        InvalidatePathIndex();
        endResetModel();
    } else {
        for (const auto& run : runs)
            removeRows(run.first, run.second - run.first + 1);
    }
    m_lastRemoval = std::move(removed);
    RenumNg();
}

void TFileListModel::ClearRows()
{
    // Pending analyses are cancelled even when the list is already empty.
    if (m_pool && m_pool->Pending() > 0) {
        m_pool->Cancel();
        emit analysisFinished(true);
    }
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_sharedTexts.clear();
    m_ticketRows.clear();
    // The maps are marked valid because an empty index is correct for an empty list.
    m_ticketRowsValid = true;
    m_footerSums = TFooterSums{};
    m_bFooterStale = true;
    m_pathIndex.clear();
    m_pathIndexValid = true;
    endResetModel();
}

bool TFileListModel::IsListedAgain(const TFileListRow& row, const QSet<QString>& chapterKeys) const
{
    // A file row is listed again when its path is on the list.
    if (row.FileType != 1)
        return IsFileOnList(RowFullFileName(row));
    // A chapter row is identified by its path and number, for example path + "#3" for the third
    // chapter.
    return chapterKeys.contains(RowFullFileName(row) + QLatin1Char('#') + QString::number(row.ChapterNo));
}

void TFileListModel::ResubmitAnalysis(TFileListRow& row)
{
    if (row.AnalysisTicket == 0)
        return;
    // The old ticket's result is dropped (or was) while the row was away.
    if (!m_pool) {
        row.AnalysisTicket = 0;
        return;
    }
    // A fresh ticket means a result for the old one finds no row and is dropped.
    row.AnalysisTicket = ++m_lastTicket;
    if (m_pool->Pending() == 0) {
        m_analysisDone = 0;
        m_analysisTotal = 0;
    }
    ++m_analysisTotal;
    m_pool->Submit(row.AnalysisTicket, RowFullFileName(row), m_params, m_analyzer);
}

QList<int> TFileListModel::UndoRemove()
{
    // The stored removal is emptied at once, so a second undo restores nothing.
    const TRemovedRows removed = std::exchange(m_lastRemoval, TRemovedRows {});
    QSet<QString> chapterKeys;
    for (const TFileListRow& r : m_rows)
        if (r.FileType == 1)
            chapterKeys.insert(RowFullFileName(r) + QLatin1Char('#') + QString::number(r.ChapterNo));
    // Each row goes back in front of the row that now stands at its old
    // place; in ascending order every row before it is back already.
    QList<int> restored;
    bool analysing = false;
    for (int k = 0; k < removed.Rows.size(); ++k) {
        TFileListRow row = removed.Rows.at(k);
        // Rows whose file or chapter is back on the list are skipped rather than duplicated.
        if (IsListedAgain(row, chapterKeys))
            continue;
        ResubmitAnalysis(row);
        analysing = analysing || row.AnalysisTicket != 0;
        // The old index is capped at the current length: a row removed at 9 from a list that now
        // has 5 rows goes to the end.
        const int at = qMin(removed.Indexes.at(k), RowCount());
        // Consecutive places make one insertion.
        int end = k + 1;
        QList<TFileListRow> block {row};
        // Removed indexes {2,3,7} restore rows 2 and 3 in one insertion, then row 7 in another.
        while (end < removed.Rows.size() && removed.Indexes.at(end) == removed.Indexes.at(end - 1) + 1
            && !IsListedAgain(removed.Rows.at(end), chapterKeys)) {
            TFileListRow next = removed.Rows.at(end);
            ResubmitAnalysis(next);
            analysing = analysing || next.AnalysisTicket != 0;
            block.append(next);
            ++end;
        }
        beginInsertRows({}, at, at + static_cast<int>(block.size()) - 1);
        for (int i = 0; i < block.size(); ++i) {
            m_rows.insert(at + i, block.at(i));
            CountRow(block.at(i));
            // Inserted rows shift positions, so the ticket map is dropped and rebuilt on its next
            // use.
            InvalidateTicketRows();
            if (m_pathIndexValid)
                ++m_pathIndex[RowPathKey(block.at(i))];
            restored.append(at + i);
        }
        endInsertRows();
        // Skips the rows already inserted with this block.
        k = end - 1;
    }
    if (restored.isEmpty())
        return restored;
    RenumNg();
    CalcFooter();
    if (analysing)
        emit analysisProgress(m_analysisDone, m_analysisTotal);
    return restored;
}

bool TFileListModel::MoveRowsTo(const QList<int>& rows, int destination)
{
    if (destination < 0 || destination > RowCount())
        return false;
    // Duplicate and invalid entries are ignored.
    QList<bool> moving(RowCount(), false);
    QList<int> moved;
    for (int r : rows) {
        if (!IsValidRowIndex(r) || moving[r])
            continue;
        moving[r] = true;
        moved.append(r);
    }
    if (moved.isEmpty())
        return false;
    std::sort(moved.begin(), moved.end());
    // The order is: unmoved rows before the destination, then the moved rows in ascending order,
    // then the rest. Moving {4,1} to 3 in six rows gives {0,2,1,4,3,5}.
    QList<int> order;
    order.reserve(RowCount());
    for (int i = 0; i < destination; ++i)
        if (!moving[i])
            order.append(i);
    order.append(moved);
    for (int i = destination; i < RowCount(); ++i)
        if (!moving[i])
            order.append(i);
    ApplyOrder(order);
    return true;
}

// ---- Footer -----------------------------------------------------------------------------------

const TFileListFooter& TFileListModel::Footer() const
{
    // Captions are rebuilt only after a count change, so drawing many footer cells formats the
    // totals once.
    if (m_bFooterStale) {
        FooterFromSums(m_footerSums, Strings(), m_footer);
        m_bFooterStale = false;
    }
    return m_footer;
}

QString TFileListModel::FooterText(int col) const
{
    if (col < 0 || col >= ColumnCount)
        return {};
    return Footer().Captions[static_cast<size_t>(col)];
}

void TFileListModel::ClearFooter()
{
    ::ClearFooter(m_footer);
    // The captions stay empty until the next row change marks them stale, even though the sums are
    // kept.
    m_bFooterStale = false;
    emit footerChanged();
}

void TFileListModel::CalcFooter()
{
    // The language may have changed since: the captions are made afresh.
    m_bFooterStale = true;
    Footer();
    emit footerChanged();
}

void TFileListModel::RecalcFooterFromRows()
{
    // A full walk that rebuilds the running sums from scratch, in place of the incremental
    // updates.
    m_footerSums = FooterSumsOf(m_rows);
    CalcFooter();
}
