#pragma once
// The file list kept from one session to the next: every file of the list
// with its check and its Status, written through the safe-write routine into
// the user's data folder after each change of the list (rows, checks,
// statuses, order; at most every half second, less often for long lists)
// and at the close, so a crash or a kill loses at most the last change. The
// next start offers it back (or restores it when the settings say so).
//
// The timed saves are formatted and written on a thread of their own from
// the few fields of each row they need (a list of 100,000 files takes tens
// of milliseconds to write out, which the window must not wait for); the
// writes keep their order, and SaveIfChanged waits for the one under way.
//
// A file reached through an alias (a name that is not valid UTF-8) is kept
// under its real name, and given a new alias when the list is restored.
//
// File format (UTF-8 text): the line "Vexlor list 1", then one line per
// file: check (0/1), TAB, status code, TAB, status text, TAB, path. The path
// is percent-encoded (its bytes, so that any name survives, newlines and
// names that are not UTF-8 included).
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

class TFileListModel;

struct TSavedListRow {
    QString Path;
    bool bChecked = true;
    int StatusCode = 0;
    QString Status;
    bool operator==(const TSavedListRow&) const = default;
};

class TSessionList : public QObject {
    Q_OBJECT
public:
    explicit TSessionList(TFileListModel& Model, QObject* Parent = nullptr);

    void SetFile(const QString& FileName) { m_File = FileName; }
    const QString& File() const { return m_File; }

    // From now on every change of the list is saved (an interactive
    // session; an unattended run leaves the kept list alone); a list that
    // holds files already is saved too.
    void Follow();
    bool IsFollowing() const { return m_bFollowing; }
    // Saves now when the list changed since it was last saved (or read);
    // true when nothing had to be written or the write succeeded.
    bool SaveIfChanged(QString* Error = nullptr);

    // The rows of the model as they are kept (one per file, in list order).
    QList<TSavedListRow> Rows() const;
    // Adds Rows to the model (files that no longer exist are left out) with
    // their checks and statuses; returns the rows added.
    int Restore(const QList<TSavedListRow>& Rows);

    static QByteArray Format(const QList<TSavedListRow>& Rows);
    // Lines that are not rows are skipped; a text without the first line is
    // no list (empty).
    static QList<TSavedListRow> Parse(const QByteArray& Text);
    // The list kept in FileName; empty when there is none or it is unreadable.
    static QList<TSavedListRow> Read(const QString& FileName);

signals:
    void WriteFailed(const QString& Text);

private:
    void Changed();
    void SaveFromTimer();

    TFileListModel& m_Model;
    QString m_File;
    QTimer m_Timer;
    bool m_bFollowing = false;
    bool m_bDirty = false;
    QThreadPool m_Writer;  // one thread: the timed saves, in order; last, so it is stopped first
};
