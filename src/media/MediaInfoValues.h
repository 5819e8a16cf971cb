#pragma once
// One reading of a file through the MediaInfo library, kept as the values the
// record mapping asked for, so that the same record can be built again later
// (and merged into another record) without opening the file a second time.
//
// Kept small, since the analysis cache holds one per listed file: a value
// that is empty is not stored (it reads back empty all the same); the
// parameters the mapping knows are stored under a number, not their name;
// all texts share one UTF-8 string. Well under 1 KB for a file with one video
// and one audio stream, against some 15 KB as name -> text pairs. The library's
// plain text report is kept only when asked for.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

class TMediaInfoValues {
public:
    // The library opened the file.
    bool IsRead() const { return m_bRead; }
    void SetRead(bool bRead) { m_bRead = bRead; }
    // MediaInfo_Inform: the plain text report (empty when it was not asked for).
    const QString& Report() const { return m_Report; }
    void SetReport(const QString& report) { m_Report = report; }

    // Stores the text of one parameter (a later call for the same one
    // replaces it).
    void Set(int streamKind, int streamNumber, const QString& parameter, const QString& text);
    // A parameter that was not stored gives an empty text (as an unknown one).
    QString Value(int streamKind, int streamNumber, const QString& parameter) const;
    // Values stored (non-empty ones), and those stored under their full name
    // because the parameter, kind or stream number is outside the numbered set.
    int Count() const { return int(m_Slots.size() + m_Named.size()); }
    int NamedCount() const { return int(m_Named.size()); }
    // Gives back the room reserved while the values came in.
    void Squeeze();

private:
    struct TSlot {
        quint32 Key = 0;     // stream kind, parameter number and stream number
        quint32 Offset = 0;  // of the text in m_Texts (bytes)
        quint32 Length = 0;
    };
    static bool SlotKey(int streamKind, int streamNumber, const QString& parameter, quint32& key);
    static QString NamedKey(int streamKind, int streamNumber, const QString& parameter);

    bool m_bRead = false;
    QString m_Report;
    QList<TSlot> m_Slots;  // sorted by key
    QByteArray m_Texts;  // UTF-8
    QHash<QString, QString> m_Named;
};
