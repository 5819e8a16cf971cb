#pragma once
// The rows of the output directory list editor as a table model (no widgets):
// number, active flag and directory, with the editor's rules for loading,
// saving and adding folders. The window shows it in a table view and keeps
// the selection; CommandStates turns the selection into enabled commands.
#include "config/ListFileRec.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class TDirectoryListEdit : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { colNo = 0, colActive = 1, colItemValue = 2, kColumnCount = 3 };

    struct TRow {
        int No = 0;           // 0: no number (a row added by "Add new row")
        bool Active = true;
        QString Value;
    };

    // Which commands the selection allows.
    struct TCommandStates {
        bool RemoveSelected = false;
        bool SelectAll = false;
        bool UnselectAll = false;
    };

    explicit TDirectoryListEdit(QObject* parent = nullptr);

    // How folder names compare when a folder is added: the platform's rule
    // by default (case-sensitive on Linux, where /v/Video and /v/video are
    // two folders; ignoring case on Windows).
    void SetCaseSensitivity(Qt::CaseSensitivity cs) { m_case = cs; }
    Qt::CaseSensitivity CaseSensitivity() const { return m_case; }
    static Qt::CaseSensitivity PlatformCaseSensitivity();

    // Replaces the rows with the records (numbered 1, 2, ...). A non-empty
    // currentValue gets a trailing separator and is appended as an active,
    // numbered row unless a row, also given a trailing separator, equals it
    // exactly.
    void LoadGridData(const QList<TListFileRec>& arr, const QString& currentValue);

    // The records of the rows in order; rows with an empty value are dropped,
    // values are kept as typed.
    QList<TListFileRec> SaveGridData() const;

    // Adds an active, numbered row for dir (a trailing "." and separator
    // removed) unless a row's value, treated the same way, already names it
    // (compared by CaseSensitivity()). An empty dir is not added. Returns
    // whether a row was added.
    bool AddDirectoryToList(const QString& dir);

    // Appends an empty, active row without a number; returns its index.
    int AddNewRow();

    // Removes the rows (indexes in any order; repeats and indexes out of range
    // are ignored), from the last to the first.
    void RemoveRowsAt(QList<int> rows);

    // Moves the rows (indexes in any order; repeats and indexes out of range
    // ignored) so that they stand together, in their order, where row target
    // stood (target = rowCount(): at the end). Dragging rows in the grid.
    void MoveRowsTo(QList<int> rows, int target);

    const QList<TRow>& Rows() const { return m_rows; }
    static TCommandStates CommandStates(int rowCount, int selectedCount);

    // QAbstractItemModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order) override;
    Qt::DropActions supportedDropActions() const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;

    // Header texts (set by the window's SetLang).
    void SetHeaders(const QString& no, const QString& active, const QString& directory);

private:
    void AppendRow(const TRow& row);

    QList<TRow> m_rows;
    QString m_headers[kColumnCount];
    Qt::CaseSensitivity m_case;
};

// A folder name with a trailing "." and separator removed (the form
// AddDirectoryToList compares and stores).
QString DirListFolderKey(const QString& dir);

// The folder name with one platform separator at the end (unless it has one).
QString WithTrailingSeparator(const QString& dir);
