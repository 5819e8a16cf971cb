#pragma once
// Error records and notes of a run's files in the order of the files, while
// files convert side by side and end in any order. A file is open from its
// preparation until it is over; the records of the first open file (and of
// files before it) are due at once, those of later files are held until
// every earlier file is over. A run of one file at a time holds nothing.
#include <QList>
#include <QString>

#include <map>
#include <set>

class TOrderedRecords {
public:
    struct TRecord {
        QString Text;
        bool bError = false;  // an error record; else a note

        bool operator==(const TRecord&) const = default;
    };

    void Clear();
    void Open(int FileNo);
    // A record of file FileNo: returned when it is due now, held otherwise
    // (an empty list).
    QList<TRecord> Add(int FileNo, const TRecord& Record);
    // File FileNo is over: the held records that are due now, in order.
    QList<TRecord> Close(int FileNo);
    // Every held record, in order (the end of the run).
    QList<TRecord> TakeAll();

private:
    QList<TRecord> TakeDue();

    std::set<int> m_Open;
    std::map<int, QList<TRecord>> m_Held;
};
