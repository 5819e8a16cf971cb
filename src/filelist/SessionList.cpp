#include "filelist/SessionList.h"

#include "filelist/FileListColumns.h"
#include "filelist/FileListModel.h"
#include "support/RawNameAlias.h"
#include "support/RawNames.h"
#include "support/SafeFileWrite.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kHeader = QByteArrayLiteral("Vexlor list 1");
// Characters kept as they are in a stored path (everything else is %XX).
const QByteArray kPathPlain = QByteArrayLiteral("/._-~+,=@");

// A status text on one line, without the separator.
QString OneLine(QString Text)
{
    for (QChar& c : Text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return Text;
}

// How long a change waits before the list is written: a long list is
// written less often while it grows.
int SaveDelayMs(int Rows)
{
    return qMax(500, Rows / 20);
}

// The fields of a list row the kept list is made of: taken from the model on
// the window's thread (a few milliseconds for 100,000 rows, and the model's
// own rows stay unshared), turned into kept rows on the writer's thread.
struct TKeptRowFields {
    QString Directory;
    QString FileName;
    int FileType = 0;
    bool bChecked = true;
    int StatusCode = 0;
    QString Status;
};

QList<TKeptRowFields> FieldsOf(const QList<TFileListRow>& ModelRows)
{
    QList<TKeptRowFields> fields;
    fields.reserve(ModelRows.size());
    for (const TFileListRow& row : ModelRows)
        fields.append({row.Directory, row.FileName, row.FileType, row.Active, row.StatusInt, row.Status});
    return fields;
}

QList<TSavedListRow> RowsOf(const QList<TKeptRowFields>& Fields)
{
    QList<TSavedListRow> rows;
    QString last;
    const QString aliases = RawNameAliasRoot() + QLatin1Char('/');
    for (const TKeptRowFields& row : Fields) {
        const QString path = FullFileNameOf(row.Directory, row.FileName, row.FileType);
        if (path == last) {
            // Chapter rows of one file: the file is kept once, checked when
            // any of them is.
            rows.last().bChecked = rows.last().bChecked || row.bChecked;
            continue;
        }
        last = path;
        rows.append({path.startsWith(aliases) ? RawNameAliasTarget(path) : path, row.bChecked, row.StatusCode,
                     row.Status});
    }
    return rows;
}

}  // namespace

TSessionList::TSessionList(TFileListModel& Model, QObject* Parent)
    : QObject(Parent)
    , m_Model(Model)
{
    m_Timer.setSingleShot(true);
    connect(&m_Timer, &QTimer::timeout, this, &TSessionList::SaveFromTimer);
    m_Writer.setMaxThreadCount(1);
    m_Writer.setExpiryTimeout(-1);
}

void TSessionList::Follow()
{
    if (m_bFollowing)
        return;
    m_bFollowing = true;
    auto changed = [this] { Changed(); };
    connect(&m_Model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&m_Model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(&m_Model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(&m_Model, &QAbstractItemModel::modelReset, this, changed);
    connect(&m_Model, &QAbstractItemModel::layoutChanged, this, changed);
    // Of the cell changes only checks and statuses are kept.
    connect(&m_Model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& From, const QModelIndex& To, const QList<int>& Roles) {
                const bool status = From.column() <= FileList::colStatus && To.column() >= FileList::colStatus;
                if (status || Roles.contains(Qt::CheckStateRole) || Roles.contains(TFileListModel::RowCheckedRole))
                    Changed();
            });
    // Files the session started with (named on the command line) are kept too.
    if (m_Model.RowCount() > 0)
        Changed();
}

void TSessionList::Changed()
{
    m_bDirty = true;
    if (!m_Timer.isActive())
        m_Timer.start(SaveDelayMs(m_Model.RowCount()));
}

void TSessionList::SaveFromTimer()
{
    if (!m_bDirty || m_File.isEmpty())
        return;
    m_bDirty = false;
    const QList<TKeptRowFields> snapshot = FieldsOf(m_Model.Rows());
    const QString file = m_File;
    m_Writer.start([this, snapshot, file] {
        QString error;
        if (!SafeWriteFile(file, Format(RowsOf(snapshot)), &error))
            QMetaObject::invokeMethod(this, [this, error] { emit WriteFailed(error); }, Qt::QueuedConnection);
    });
}

bool TSessionList::SaveIfChanged(QString* Error)
{
    m_Timer.stop();
    m_Writer.waitForDone();  // an older copy must not land after this one
    if (!m_bDirty || m_File.isEmpty())
        return true;
    m_bDirty = false;
    return SafeWriteFile(m_File, Format(Rows()), Error);
}

QList<TSavedListRow> TSessionList::Rows() const
{
    return RowsOf(FieldsOf(m_Model.Rows()));
}

int TSessionList::Restore(const QList<TSavedListRow>& Rows)
{
    int added = 0;
    for (const TSavedListRow& saved : Rows) {
        // A name that is not valid UTF-8 is opened through a new alias.
        const QString path = HasRawBytes(saved.Path) ? MakeRawNameAlias(saved.Path) : saved.Path;
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        const int first = m_Model.RowCount();
        const int n = m_Model.AddToList(path, saved.bChecked);
        for (int r = first; r < first + n && r < m_Model.RowCount(); ++r) {
            m_Model.SetStatus(r, saved.Status);
            m_Model.SetStatusInt(r, saved.StatusCode);
        }
        added += n;
    }
    return added;
}

QByteArray TSessionList::Format(const QList<TSavedListRow>& Rows)
{
    QByteArray text = kHeader + '\n';
    for (const TSavedListRow& r : Rows) {
        text += (r.bChecked ? "1\t" : "0\t") + QByteArray::number(r.StatusCode) + '\t' + OneLine(r.Status).toUtf8()
                + '\t' + NameBytes(r.Path).toPercentEncoding(kPathPlain) + '\n';
    }
    return text;
}

QList<TSavedListRow> TSessionList::Parse(const QByteArray& Text)
{
    QList<TSavedListRow> rows;
    const QList<QByteArray> lines = Text.split('\n');
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        return rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines.at(i).split('\t');
        bool ok = false;
        const int code = f.size() == 4 ? f.at(1).toInt(&ok) : 0;
        if (!ok || (f.at(0) != "0" && f.at(0) != "1"))
            continue;
        const QString path = NameFromBytes(QByteArray::fromPercentEncoding(f.at(3).trimmed()));
        if (!path.startsWith(QLatin1Char('/')))
            continue;
        rows.append({path, f.at(0) == "1", code, QString::fromUtf8(f.at(2))});
    }
    return rows;
}

QList<TSavedListRow> TSessionList::Read(const QString& FileName)
{
    QFile f(FileName);
    constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;
    if (FileName.isEmpty() || f.size() > kMaxBytes || !f.open(QIODevice::ReadOnly))
        return {};
    return Parse(f.readAll());
}
