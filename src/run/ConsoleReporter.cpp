/*
 * Turns run events into text on the output and error streams. Result lines, warnings and notes are
 * written whole. On a terminal, one progress line is redrawn in place with a carriage return and
 * the escape sequence that erases to the end of the line, and it is erased before any other line
 * is printed. Files under way are remembered by row, so a status for one row names that row's file
 * even while another file's progress shows.
 */
#include "run/ConsoleReporter.h"

#include "lang/AppStrings.h"
#include "support/PrintableText.h"
#include "support/RawNameAlias.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#endif

namespace {

QString CounterText(const TRunFileInfo& File)
{
    // Gives "[2/3] " for FileNo 2 and CheckedCount 3.
    return QStringLiteral("[") + QString::number(File.FileNo) + QLatin1Char('/')
           + QString::number(File.CheckedCount) + QStringLiteral("] ");
}

}  // namespace

QString ConsoleResultLine(const TRunFileInfo& File, const QString& Status)
{
    QString line = CounterText(File) + PrintableText(QDir::toNativeSeparators(RawNameAliasTarget(File.Input)));
    if (!File.Output.isEmpty())
        line += QStringLiteral(" -> ") + PrintableText(QDir::toNativeSeparators(File.Output));
    return line + QStringLiteral(": ") + PrintableText(Status);
}

TConsoleReporter::TConsoleReporter(FILE* Out, bool bTerminal, FILE* Err)
    : m_Out(Out)
    , m_Err(Err)
    , m_bTerminal(bTerminal)
{
}

bool TConsoleReporter::IsTerminal(FILE* Out)
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(Out)) != 0;
#else
    return isatty(fileno(Out)) != 0;
#endif
}

void TConsoleReporter::Write(const QString& Text)
{
    // Flushing after every write makes an in-place progress update appear at once rather than when
    // the buffer fills.
    const QByteArray bytes = Text.toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), m_Out);
    fflush(m_Out);
}

void TConsoleReporter::WriteErr(const QString& Line)
{
    const QByteArray bytes = (Line + QLatin1Char('\n')).toUtf8();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), m_Err);
    fflush(m_Err);
}

void TConsoleReporter::ClearProgressLine()
{
    if (m_bProgressShown) {
        // Returns to the line start and erases the line, so the next printed line does not mix
        // with a leftover percentage.
        Write(QStringLiteral("\r\x1b[K"));
        m_bProgressShown = false;
    }
}

void TConsoleReporter::FileStarted(const TRunFileInfo& File)
{
    m_File = File;
    m_FilesByRow.insert(File.Row, File);
    // A new file starts with no percentage, so its first Progress always draws, and QueueProgress
    // does not draw until a percentage is known.
    m_LastPercent = -1;
}

void TConsoleReporter::OutputRenamed(const TRunFileInfo& File)
{
    m_File = File;
    m_FilesByRow.insert(File.Row, File);
}

void TConsoleReporter::PassStarted(const TRunFileInfo& File)
{
    m_File = File;
    m_FilesByRow.insert(File.Row, File);
}

void TConsoleReporter::Progress(const TProgressSnapshot& Snapshot, const TRunFileInfo& File)
{
    m_File = File;
    // Frozen snapshots and an unchanged percentage draw nothing, which limits redraws to one per
    // percent step.
    if (!m_bTerminal || Snapshot.bFrozen || Snapshot.Percent == m_LastPercent)
        return;
    m_LastPercent = Snapshot.Percent;
    DrawProgressLine();
}

void TConsoleReporter::QueueProgress(const TQueueEtaFigures& Figures)
{
    if (!m_bTerminal)
        return;
    const QString text = QueueEtaText(Figures, Lang().Progress);
    if (text == m_QueueText)
        return;
    m_QueueText = text;
    // Without a percentage for the current file there is no line to redraw; the queue text is kept
    // for the next draw.
    if (m_LastPercent >= 0)
        DrawProgressLine();
}

void TConsoleReporter::DrawProgressLine()
{
    QString line = QStringLiteral("\r") + CounterText(m_File) + PrintableText(QFileInfo(RawNameAliasTarget(m_File.Input)).fileName());
    if (m_File.bTwoPass)
        line += QStringLiteral(" (pass ") + QString::number(m_File.PassNo) + QStringLiteral("/2)");
    line += QStringLiteral("  ") + QString::number(m_LastPercent) + QLatin1Char('%');
    if (!m_QueueText.isEmpty())
        line += QStringLiteral("  |  ") + Lang().Progress.lblQueue + QLatin1Char(' ') + m_QueueText;
    // The trailing erase removes whatever is left of a longer earlier line.
    Write(line + QStringLiteral("\x1b[K"));
    m_bProgressShown = true;
}

void TConsoleReporter::RowStatus(int Row, const QString& Text, TRunStatusKind Kind)
{
    // A plain "converting" status is not a result and prints nothing. It is compared with the
    // language's text, or with "Converting" when that text is empty.
    const QString converting = Lang().Main.Converting.isEmpty() ? QStringLiteral("Converting")
                                                                 : Lang().Main.Converting;
    if (Kind == TRunStatusKind::Normal && Text == converting)
        return;
    ClearProgressLine();
    // Uses the file recorded for Row, or the current file when the row is unknown, and then
    // forgets the row.
    Write(ConsoleResultLine(m_FilesByRow.value(Row, m_File), Text) + QLatin1Char('\n'));
    m_FilesByRow.remove(Row);
}

void TConsoleReporter::Warning(const QString& Text)
{
    ClearProgressLine();
    WriteErr(PrintableText(Text, true));
}

void TConsoleReporter::FileFailed(const TRunFileInfo& File, const QString& Reason)
{
    ClearProgressLine();
    QString line
        = QStringLiteral("vexlor: failed: ") + PrintableText(QDir::toNativeSeparators(RawNameAliasTarget(File.Input)));
    if (!Reason.isEmpty())
        line += QStringLiteral(": ") + PrintableText(Reason);
    WriteErr(line);
}

void TConsoleReporter::RunNote(const QString& Text)
{
    ClearProgressLine();
    QString text = Text;
    // CR LF becomes LF, so a note of several lines prints with plain line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Write(PrintableText(text, true) + QLatin1Char('\n'));
}

void TConsoleReporter::RunFinished(const TRunSummary& Summary)
{
    ClearProgressLine();
    // A batch run prints only the written script's name or the early-end message, and no counts.
    if (Summary.bBatchMode) {
        if (Summary.bScriptWritten)
            Write(QStringLiteral("Script written: ") + PrintableText(QDir::toNativeSeparators(Summary.BatFileName))
                  + QLatin1Char('\n'));
        else if (!Summary.EarlyEndMessage.isEmpty())
            Write(PrintableText(Summary.EarlyEndMessage, true) + QLatin1Char('\n'));
        return;
    }
    // The message of an early end came as a Warning already (standard error).
    QString line = QString::number(Summary.Converted) + QStringLiteral(" converted, ")
                   + QString::number(Summary.Skipped) + QStringLiteral(" skipped, ")
                   + QString::number(Summary.Failed) + QStringLiteral(" failed");
    if (Summary.bAborted)
        line += QStringLiteral(", aborted");
    Write(line + QLatin1Char('\n'));
}
