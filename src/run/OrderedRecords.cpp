/*
 * Records from a file numbered above the lowest open file are held by file number until the lower
 * file closes; begin() of m_Open and of m_Held is used as the lowest number in each.
 */
#include "run/OrderedRecords.h"

void TOrderedRecords::Clear()
{
    m_Open.clear();
    m_Held.clear();
}

void TOrderedRecords::Open(int FileNo)
{
    m_Open.insert(FileNo);
}

QList<TOrderedRecords::TRecord> TOrderedRecords::Add(int FileNo, const TRecord& Record)
{
    if (m_Open.empty() || FileNo <= *m_Open.begin())
        return {Record};
    m_Held[FileNo].append(Record);
    return {};
}

QList<TOrderedRecords::TRecord> TOrderedRecords::Close(int FileNo)
{
    m_Open.erase(FileNo);
    return TakeDue();
}

QList<TOrderedRecords::TRecord> TOrderedRecords::TakeAll()
{
    QList<TRecord> all;
    for (auto& [fileNo, records] : m_Held)
        all += records;
    m_Held.clear();
    return all;
}

// Held records of files that no earlier open file waits for.
QList<TOrderedRecords::TRecord> TOrderedRecords::TakeDue()
{
    QList<TRecord> due;
    while (!m_Held.empty()) {
        const auto first = m_Held.begin();
        // With files 3 and 5 open, the records of 5 are held; Close(3) leaves 5 lowest, so they
        // are released.
        if (!m_Open.empty() && first->first > *m_Open.begin())
            break;
        due += first->second;
        m_Held.erase(first);
    }
    return due;
}
