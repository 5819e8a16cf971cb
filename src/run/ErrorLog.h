#pragma once
// The error log of a conversion run: a plain-text list of records, one per
// failed file. The error window shows (and lets the user edit) this text.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

// Number of hyphens of the line that closes every record.
inline constexpr int ErrorRecordRuleWidth = 69;

// The lines of one record: "Error # N" and 10 hyphens (only when Number > 0),
// "Date & Time: <short date> / <long time>" in the user's locale, the lines
// of Text (split at CR LF, LF or CR), and 69 hyphens.
QStringList ErrorRecordLines(const QString& Text, int Number, const QDateTime& When);

class TErrorLog : public QObject {
    Q_OBJECT
public:
    explicit TErrorLog(QObject* Parent = nullptr);

    // Appends the record of Text with Number at the current local time.
    void AddErrorRecord(const QString& Text, int Number);
    void AddErrorRecord(const QString& Text, int Number, const QDateTime& When);
    // Empties the log.
    void Clear();
    // Replaces the whole text (the user edited it in the window).
    void SetText(const QString& Text);

    const QStringList& Lines() const { return m_Lines; }
    bool IsEmpty() const { return m_Lines.isEmpty(); }
    // The lines joined by CR LF.
    QString Text() const;
    // Writes every line ended by CR LF (UTF-8). On failure returns false and
    // puts the reason into ErrorText.
    bool SaveToFile(const QString& FileName, QString* ErrorText = nullptr) const;

signals:
    // A record was appended; RecordText holds its lines joined by CR LF.
    void RecordAdded(const QString& RecordText);
    void Cleared();

private:
    QStringList m_Lines;
};
