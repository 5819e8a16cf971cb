/*
 * Builds the text of error records and keeps the log as a list of lines. AddErrorRecord turns a
 * text into a record's lines, appends them and announces the record joined by CR LF. SetText
 * replaces every line with an edited text. Text and SaveToFile give the lines back joined by CR
 * LF.
 */
#include "run/ErrorLog.h"

#include "support/SafeFileWrite.h"

#include <QLocale>
#include <QRegularExpression>

QStringList ErrorRecordLines(const QString& Text, int Number, const QDateTime& When)
{
    QStringList lines;
    // A Number of 0 or below leaves out the heading, so the record starts at its date line.
    if (Number > 0) {
        lines << QStringLiteral("Error # ") + QString::number(Number);
        lines << QString(10, QLatin1Char('-'));
    }
    const QLocale locale;
    lines << QStringLiteral("Date & Time: ") + locale.toString(When.date(), QLocale::ShortFormat) + QLatin1String(" / ")
                 + locale.toString(When.time(), QLocale::LongFormat);
    // "\r\n" comes first in the alternation so that a CR LF pair counts as one break and not as
    // two breaks with an empty line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    lines << Text.split(lineBreak);
    lines << QString(ErrorRecordRuleWidth, QLatin1Char('-'));
    return lines;
}

TErrorLog::TErrorLog(QObject* Parent)
    : QObject(Parent)
{
}

void TErrorLog::AddErrorRecord(const QString& Text, int Number)
{
    AddErrorRecord(Text, Number, QDateTime::currentDateTime());
}

void TErrorLog::AddErrorRecord(const QString& Text, int Number, const QDateTime& When)
{
    const QStringList record = ErrorRecordLines(Text, Number, When);
    m_Lines << record;
    emit RecordAdded(record.join(QLatin1String("\r\n")));
}

void TErrorLog::Clear()
{
    m_Lines.clear();
    emit Cleared();
}

void TErrorLog::SetText(const QString& Text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    // An empty text gives no lines at all, so IsEmpty holds; splitting "" would leave one empty
    // line.
    m_Lines = Text.isEmpty() ? QStringList() : Text.split(lineBreak);
}

QString TErrorLog::Text() const
{
    return m_Lines.join(QLatin1String("\r\n"));
}

bool TErrorLog::SaveToFile(const QString& FileName, QString* ErrorText) const
{
    QByteArray bytes;
    for (const QString& line : m_Lines) {
        bytes += line.toUtf8();
        // Every line gets its own CR LF, so the file ends with a line break, which Text() does not
        // add.
        bytes += "\r\n";
    }
    return SafeWriteFile(FileName, bytes, ErrorText);
}
