/*
 * Holds the directory list editor's rows and serves them to a Qt table view as three columns.
 * Every change to m_rows is wrapped in the matching reset, insert, remove or move notice, so views
 * and persistent indexes follow it. LoadGridData fills the rows and SaveGridData reads them back.
 * Between those two, the add, remove and move calls edit them, and both MoveRowsTo and
 * drag-and-drop end in moveRows.
 */
#include "dialogs/DirectoryListEdit.h"

#include "support/FileUtils.h"

#include <QDir>

#include <algorithm>
#include <climits>

namespace {

bool EndsWithSeparator(const QString& s)
{
#ifdef Q_OS_WIN
    return s.endsWith(QLatin1Char('\\')) || s.endsWith(QLatin1Char('/'));
#else
    return s.endsWith(QLatin1Char('/'));
#endif
}

}  // namespace

QString DirListFolderKey(const QString& dir)
{
    return DropTrailingDotAndSeparator(dir);
}

// Appends the native separator: "/v/video" becomes "/v/video/", and a name already ending in one
// is returned unchanged.
QString WithTrailingSeparator(const QString& dir)
{
    return EndsWithSeparator(dir) ? dir : dir + QDir::separator();
}

TDirectoryListEdit::TDirectoryListEdit(QObject* parent)
    : QAbstractTableModel(parent), m_case(PlatformCaseSensitivity())
{
}

// Chosen at compile time: Windows and macOS builds ignore case, all others compare exactly;
// SetCaseSensitivity can replace it.
Qt::CaseSensitivity TDirectoryListEdit::PlatformCaseSensitivity()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

void TDirectoryListEdit::AppendRow(const TRow& row)
{
    const int n = int(m_rows.size());
    beginInsertRows({}, n, n);
    m_rows.append(row);
    endInsertRows();
}

void TDirectoryListEdit::LoadGridData(const QList<TListFileRec>& arr, const QString& currentValue)
{
    // The load runs inside a model reset, so views drop any indexes into the old rows; rows are
    // numbered 1, 2, ... in list order.
    beginResetModel();
    m_rows.clear();
    for (const TListFileRec& rec : arr)
        m_rows.append(TRow{int(m_rows.size()) + 1, rec.Active, rec.ItemValue});
    endResetModel();
    if (currentValue.isEmpty())
        return;
    // Plain string equality, whatever m_case says: a list holding "/v/video" hides current
    // "/v/video/", but a list holding "/v/Video/" does not hide "/v/video", which is then appended
    // as "/v/video/".
    const QString current = WithTrailingSeparator(currentValue);
    const bool listed = std::any_of(m_rows.cbegin(), m_rows.cend(), [&current](const TRow& r) {
        return WithTrailingSeparator(r.Value) == current;
    });
    if (!listed)
        AppendRow(TRow{int(m_rows.size()) + 1, true, current});
}

QList<TListFileRec> TDirectoryListEdit::SaveGridData() const
{
    QList<TListFileRec> arr;
    // Numbers are not saved; an unnumbered row from AddNewRow is kept once it has a value.
    for (const TRow& r : m_rows) {
        if (!r.Value.isEmpty())
            arr.append(TListFileRec{r.Active, r.Value});
    }
    return arr;
}

bool TDirectoryListEdit::AddDirectoryToList(const QString& dir)
{
    // Existing rows are trimmed the same way before comparing, so "/v/video/" in the list blocks
    // adding "/v/video"; the new row stores the trimmed key.
    const QString key = DirListFolderKey(dir);
    if (key.isEmpty())
        return false;
    for (const TRow& r : m_rows) {
        if (QString::compare(DirListFolderKey(r.Value), key, m_case) == 0)
            return false;
    }
    AppendRow(TRow{int(m_rows.size()) + 1, true, key});
    return true;
}

int TDirectoryListEdit::AddNewRow()
{
    AppendRow(TRow{0, true, QString()});
    return int(m_rows.size()) - 1;
}

void TDirectoryListEdit::RemoveRowsAt(QList<int> rows)
{
    // Removing from the highest index down keeps lower indexes valid: for {3, 1, 3}, row 3 goes
    // and then row 1, whereas removing row 1 first would shift the old row 3 to 2.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < 0 || *it >= m_rows.size())
            continue;
        beginRemoveRows({}, *it, *it);
        m_rows.removeAt(*it);
        endRemoveRows();
    }
}

void TDirectoryListEdit::MoveRowsTo(QList<int> rows, int target)
{
    // Indexes are cleaned as in RemoveRowsAt; a target past the end is clamped to rowCount(),
    // meaning after the last row.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([this](int r) { return r < 0 || r >= m_rows.size(); });
    target = std::clamp(target, 0, int(m_rows.size()));
    // Those above the target move down (last first), those below move up.
    int t = target;
    // Rows [A,B,C,D,E], rows {0,1}, target 4: B goes before index 4, giving [A,C,D,B,E], then A
    // before index 3, giving [C,D,A,B,E]. Rows at or after the target keep their indexes for the
    // second loop.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        if (*it < target)
            moveRows({}, *it, 1, {}, t--);
    }
    t = target;
    // Each goes right behind the previous one: rows {3,4}, target 1 on [A,B,C,D,E] give
    // [A,D,B,C,E], then [A,D,E,B,C].
    for (int r : rows) {
        if (r >= target)
            moveRows({}, r, 1, {}, t++);
    }
}

TDirectoryListEdit::TCommandStates TDirectoryListEdit::CommandStates(int rowCount, int selectedCount)
{
    TCommandStates s;
    // With no rows and nothing selected every command is off; SelectAll stays on while any row is
    // unselected.
    s.RemoveSelected = selectedCount > 0;
    s.SelectAll = selectedCount < rowCount;
    s.UnselectAll = selectedCount > 0;
    return s;
}

int TDirectoryListEdit::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TDirectoryListEdit::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant TDirectoryListEdit::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TRow& r = m_rows.at(index.row());
    switch (index.column()) {
    case colNo:
        // An unnumbered row (No 0) shows an empty cell, but still gets right alignment.
        if (role == Qt::DisplayRole && r.No > 0)
            return r.No;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case colActive:
        if (role == Qt::CheckStateRole)
            return r.Active ? Qt::Checked : Qt::Unchecked;
        break;
    case colItemValue:
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return r.Value;
        break;
    default: break;
    }
    return {};
}

bool TDirectoryListEdit::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    TRow& r = m_rows[index.row()];
    // Only the active column's check state and the directory column's edit text are writable;
    // anything else returns false and emits nothing.
    if (index.column() == colActive && role == Qt::CheckStateRole) {
        r.Active = value.toInt() == Qt::Checked;
    } else if (index.column() == colItemValue && role == Qt::EditRole) {
        r.Value = value.toString();
    } else {
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags TDirectoryListEdit::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The invalid index stands for the table around the rows; accepting drops there lets rows be
    // dropped below the last one.
    if (!index.isValid())
        return f | Qt::ItemIsDropEnabled;
    f |= Qt::ItemIsDragEnabled;
    if (index.column() == colActive)
        f |= Qt::ItemIsUserCheckable;
    if (index.column() == colItemValue)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TDirectoryListEdit::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TDirectoryListEdit::SetHeaders(const QString& no, const QString& active, const QString& directory)
{
    m_headers[colNo] = no;
    m_headers[colActive] = active;
    m_headers[colItemValue] = directory;
    emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void TDirectoryListEdit::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumnCount)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are taken before the rows move and remapped by the row they pointed at,
    // so selection and current cell follow their rows.
    const QModelIndexList before = persistentIndexList();
    // Remember which row each persistent index pointed at.
    QList<std::pair<TRow, int>> tagged;
    for (int i = 0; i < m_rows.size(); ++i)
        tagged.append({m_rows[i], i});
    const auto less = [column](const std::pair<TRow, int>& a, const std::pair<TRow, int>& b) {
        switch (column) {
        case colNo:
            // Rows without a number sort after the numbered ones.
            return (a.first.No == 0 ? INT_MAX : a.first.No) < (b.first.No == 0 ? INT_MAX : b.first.No);
        case colActive: return int(a.first.Active) < int(b.first.Active);
        default: return QString::localeAwareCompare(a.first.Value, b.first.Value) < 0;
        }
    };
    // Descending order swaps the arguments, which keeps equal rows in their old order and puts
    // unnumbered rows first.
    std::stable_sort(tagged.begin(), tagged.end(), [&less, order](const auto& a, const auto& b) {
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    // newPos maps old row to new row: tagged [(C,2),(A,0),(B,1)] gives newPos[2]=0, newPos[0]=1,
    // newPos[1]=2.
    QList<int> newPos(m_rows.size());
    for (int i = 0; i < tagged.size(); ++i) {
        m_rows[i] = tagged[i].first;
        newPos[tagged[i].second] = i;
    }
    for (const QModelIndex& idx : before)
        changePersistentIndex(idx, index(newPos.value(idx.row()), idx.column()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Qt::DropActions TDirectoryListEdit::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool TDirectoryListEdit::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                  const QModelIndex& destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0 ||
        sourceRow + count > m_rows.size() || destinationChild < 0 || destinationChild > m_rows.size())
        return false;
    // A destination at either edge of the moved block is a successful no-op; one strictly inside
    // the block is refused.
    if (destinationChild >= sourceRow && destinationChild <= sourceRow + count)
        return destinationChild == sourceRow || destinationChild == sourceRow + count;  // no change
    if (!beginMoveRows({}, sourceRow, sourceRow + count - 1, {}, destinationChild))
        return false;
    const QList<TRow> moving = m_rows.mid(sourceRow, count);
    m_rows.remove(sourceRow, count);
    // destinationChild counts positions before removal: moving rows 1–2 (count 2) to 5 removes
    // them, then inserts them at 3, in front of the row that stood at 5.
    const int insertAt = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        m_rows.insert(insertAt + i, moving[i]);
    endMoveRows();
    return true;
}
