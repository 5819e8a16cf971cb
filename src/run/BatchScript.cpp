/*
 * Builds script text in memory. Begin, SetFFmpeg, then AddFileHeader and AddCommands for each
 * file, and finally End fill m_Lines, and also m_JobLines when a job list goes beside a shell
 * script. Save then writes both files. In the shell form and in job lines, ffmpeg writes to a
 * temporary name that each command sets, and the name is moved into place only after success. The
 * batch form rebuilds the program's shown argument line from a copy with the names protected. The
 * free functions supply the quoting both forms share.
 */
#include "run/BatchScript.h"

#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "run/ConsoleProcess.h"
#include "run/OutputPlacement.h"
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TScriptKind ScriptKindForFile(const QString& FileName)
{
    // suffix() is the text after the last dot, so "a.tar.txt" is a job list and a name with no dot
    // is treated as shell.
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        return skJobList;
    return (suffix == QLatin1String("bat") || suffix == QLatin1String("cmd")) ? skBatch : skShell;
}

QString ShellQuote(const QString& Word)
{
    // A line break or carriage return never stands inside the quotes: a job
    // list is read line by line, and a name must not be able to start a
    // line of its own. They are written as variables that the command's
    // line sets first (ShellLineBreakSetup).
    QString quoted = QStringLiteral("'");
    for (const QChar ch : Word) {
        if (ch == QLatin1Char('\'')) {
            // For example, it's becomes 'it'\''s': the quote is closed, an escaped quote follows,
            // and the quote is reopened.
            quoted += QLatin1String("'\\''");
        } else if (ch == QLatin1Char('\n')) {
            // For example, a, line feed, b becomes 'a'"$vx_lf"'b', three pieces the shell joins
            // into one word.
            quoted += QLatin1String("'\"$vx_lf\"'");
        } else if (ch == QLatin1Char('\r')) {
            quoted += QLatin1String("'\"$vx_cr\"'");
        } else {
            quoted += ch;
        }
    }
    return quoted + QLatin1Char('\'');
}

bool HasLineBreak(const QString& Text)
{
    return Text.contains(QLatin1Char('\n')) || Text.contains(QLatin1Char('\r'));
}

QString ShellLineBreakSetup()
{
    // Command substitution strips trailing line feeds, so printf adds a dot and ${vx_lf%.} removes
    // it again, leaving exactly one line feed.
    return QStringLiteral("vx_lf=$(printf '\\n.'); vx_lf=${vx_lf%.}; vx_cr=$(printf '\\r'); ");
}

QString ShellWord(const QString& Word)
{
    // An empty word is written as '' because it would otherwise vanish from the command line.
    if (Word.isEmpty())
        return QStringLiteral("''");
    for (const QChar ch : Word) {
        const ushort c = ch.unicode();
        // Only ASCII letters, digits and these signs pass unquoted; any other character, a
        // non-ASCII letter included, sends the whole word through ShellQuote.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || c == '-' || c == '_' || c == '.' || c == '/' || c == ':' || c == ',' || c == '+'
                           || c == '=' || c == '@' || c == '%';
        if (!plain)
            return ShellQuote(Word);
    }
    return Word;
}

QString BatchProtect(const QString& Text)
{
    QString t = Text;
    // Only % is protected here; quotes and line breaks are caught by BatchUnsafeName and the
    // comment form.
    t.replace(QLatin1Char('%'), QLatin1String("%%"));
    return t;
}

bool BatchUnsafeName(const QString& Name)
{
    return Name.contains(QLatin1Char('"')) || Name.contains(QLatin1Char('\n')) || Name.contains(QLatin1Char('\r'));
}

QString JobListFileFor(const QString& ScriptFile)
{
    const QFileInfo fi(ScriptFile);
    // completeBaseName cuts only the last extension, so "run.v2.sh" gives "run.v2.jobs", and a
    // name without an extension is kept whole.
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QStringLiteral(".jobs"));
}

TBatchScript::TBatchScript(TScriptKind Kind)
    : m_Kind(Kind)
{
}

void TBatchScript::SetJobList(const QString& JobListFile, int Jobs)
{
    // Other kinds keep m_JobListFile empty, and Begin, AddCommands and Save all read an empty name
    // as no job list.
    if (m_Kind != skShell)
        return;
    m_JobListFile = JobListFile;
    m_JobListJobs = Jobs;
}

void TBatchScript::Begin()
{
    m_Lines.clear();
    m_JobLines.clear();
    // A job list has no header line, only commands.
    if (m_Kind != skJobList)
        m_Lines << (m_Kind == skBatch ? QStringLiteral("@echo off") : QStringLiteral("#!/bin/sh"));
    if (m_JobListFile.isEmpty())
        return;
    // The list is named as it lies beside the script; ShellWord keeps any
    // line break of the name out of the comment.
    const QString jobs = QString::number(m_JobListJobs);
    m_Lines << QStringLiteral("# This script runs the conversions one after the other.");
    m_Lines << QStringLiteral("# To run ") + jobs + QStringLiteral(" at a time, from this folder (GNU parallel):");
    m_Lines << QStringLiteral("#   parallel -j ") + jobs + QStringLiteral(" < ")
                   + ShellWord(QFileInfo(m_JobListFile).fileName());
}

void TBatchScript::SetFFmpeg(const QString& FFmpegPath)
{
    m_FFmpeg = FFmpegPath;
    if (m_Kind == skBatch) {
        m_Lines << QStringLiteral("set ffmpeg=\"") + BatchProtect(FFmpegPath) + QLatin1Char('"');
    } else if (m_Kind == skShell) {
        // The setup goes first on the same line so the variables exist before the quoted path
        // refers to them; status=0 starts the exit code that End's last line returns.
        m_Lines << (HasLineBreak(FFmpegPath) ? ShellLineBreakSetup() : QString()) + QStringLiteral("ffmpeg=")
                       + ShellQuote(FFmpegPath);
        m_Lines << QStringLiteral("status=0");
    }
}

void TBatchScript::AddFileHeader(int FileNo)
{
    if (m_Kind == skJobList)
        return;
    // For example, file 3 gives a comment of 33 slashes, " file 3 ", and 33 slashes.
    const QString rule(ScriptRuleSlashes, QLatin1Char('/'));
    const QString text = rule + QStringLiteral(" file ") + QString::number(FileNo) + QLatin1Char(' ') + rule;
    m_Lines << QString();
    m_Lines << (m_Kind == skBatch ? QStringLiteral("rem ") : QStringLiteral("# ")) + text;
}

namespace {

// The arguments as shell words, the output (the last argument) replaced by
// the temporary name the command line sets ("$vx_t").
QString ShellArguments(const QStringList& Args, const QString& OutFile)
{
    QString line;
    for (int i = 0; i < Args.size(); ++i) {
        // Only the last argument is taken as the output, and only when it equals the output name
        // as FileNameArgument renders it; every other argument is quoted as it stands.
        const bool output = i == Args.size() - 1 && Args[i] == FileNameArgument(OutFile);
        line += QLatin1Char(' ') + (output ? QStringLiteral("file:\"$vx_t\"") : ShellWord(Args[i]));
    }
    return line;
}

bool AnyLineBreak(const QStringList& Words)
{
    for (const QString& w : Words)
        if (HasLineBreak(w))
            return true;
    return false;
}

// Sets "$vx_t" to this shell's temporary name of OutFile and removes the
// temporary files of OutFile whose writer is gone (a killed script or run).
QString TempOutputSetup(const QString& OutFile)
{
    // $$ puts this shell's own id into vx_t. In the loop, vx_p is the text between the last "-"
    // and the suffix, and a file whose id no longer names a live process (kill -0 fails) is
    // removed. The -e test skips the literal pattern the loop gets when nothing matches.
    const QString prefix = ShellQuote(TempOutputPrefix(OutFile));
    const QString suffix = TempOutputSuffix();  // plain letters: no quoting needed
    return QStringLiteral("vx_t=") + prefix + QStringLiteral("$$") + suffix + QStringLiteral("; for vx_f in ") + prefix
           + QStringLiteral("*") + suffix + QStringLiteral("; do vx_p=${vx_f##*-}; vx_p=${vx_p%") + suffix
           + QStringLiteral("}; [ -e \"$vx_f\" ] && ! kill -0 \"$vx_p\" 2>/dev/null && rm -f -- \"$vx_f\"; done; ");
}

// Gives the temporary file the output's name once ffmpeg succeeded.
QString PlaceOutput(const QString& OutFile)
{
    // The && ties the rename to ffmpeg's success.
    return QStringLiteral(" && mv -f -- \"$vx_t\" ") + ShellWord(OutFile);
}

}  // namespace

QString TBatchScript::CommandLine(const TEncodingParams& Ep, int PassNo) const
{
    if (m_Kind == skShell) {
        const QStringList& args = PassNo == 1 ? Ep.Args_1stPass : PassNo == 2 ? Ep.Args_2ndPass : Ep.Args_OnePass;
        QString line = AnyLineBreak(args) ? ShellLineBreakSetup() : QString();
        // The second pass relies on the vx_t that the first pass's line set earlier in the same
        // shell.
        if (PassNo != 2)
            line += TempOutputSetup(Ep.fOut);
        line += QStringLiteral("\"$ffmpeg\"") + ShellArguments(args, Ep.fOut);
        // A failed first pass only marks the status; the script still goes on to the second pass's
        // line.
        if (PassNo == 1)
            return line + QStringLiteral(" || status=1");
        // If ffmpeg or the rename fails, the temporary file is removed and status becomes 1, so
        // the script continues but ends non-zero.
        return line + PlaceOutput(Ep.fOut) + QStringLiteral(" || { rm -f -- \"$vx_t\"; status=1; }");
    }
    // The batch form keeps the argument line as the program shows it, with
    // the file names protected.
    const bool unsafe = BatchUnsafeName(Ep.fIn) || BatchUnsafeName(Ep.fOut);
    TEncodingParams ep = Ep;
    auto protect = [unsafe](QString name) {
        if (unsafe) {
            name.replace(QLatin1Char('"'), QLatin1Char('\''));
            name.replace(QLatin1Char('\n'), QLatin1Char(' '));
            name.replace(QLatin1Char('\r'), QLatin1Char(' '));
        }
        return name;
    };
    // The names are converted in the copy ep, and AssembleArgumentLines builds the Params texts
    // from that copy, leaving Ep untouched.
    ep.fIn = protect(ToOemText(Ep.fIn));
    ep.fOut = protect(ToOemText(Ep.fOut));
    AssembleArgumentLines(ep);
    const QString& params = PassNo == 1 ? ep.Params_1stPass : PassNo == 2 ? ep.Params_2ndPass : ep.Params_OnePass;
    // BatchProtect runs over the whole argument line, so every % is doubled, in options as well as
    // in names.
    QString line = QStringLiteral("%ffmpeg% ") + BatchProtect(params);
    if (unsafe) {
        // The interpreter cannot be given this name safely: the command is
        // kept for the reader, but not run.
        line = QStringLiteral("rem (file name not usable in a batch file) ") + line;
    }
    return line;
}

QString TBatchScript::JobLine(const TEncodingParams& Ep, bool bTwoPass) const
{
    const QString ffmpeg = ShellQuote(m_FFmpeg);
    // Each job command starts with the quoted path itself, since a job line runs on its own
    // without the script's ffmpeg= line.
    auto command = [&](const QStringList& args) { return ffmpeg + ShellArguments(args, Ep.fOut); };
    const bool breaks = HasLineBreak(m_FFmpeg) || AnyLineBreak(bTwoPass ? Ep.Args_1stPass + Ep.Args_2ndPass
                                                                        : Ep.Args_OnePass);
    // Every job line sets up its own vx_t and clean-up, because each line may run in a separate
    // shell.
    const QString start = (breaks ? ShellLineBreakSetup() : QString()) + TempOutputSetup(Ep.fOut);
    if (!bTwoPass)
        return start + command(Ep.Args_OnePass) + PlaceOutput(Ep.fOut)
               + QStringLiteral(" || { rm -f -- \"$vx_t\"; false; }");
    // The passes share their statistics file in the working folder: each
    // line gets a folder of its own, removed afterwards.
    return start + QStringLiteral("d=$(mktemp -d) && cd \"$d\" && ") + command(Ep.Args_1stPass)
           + QStringLiteral(" && ") + command(Ep.Args_2ndPass) + PlaceOutput(Ep.fOut)
           + QStringLiteral("; s=$?; rm -f -- \"$vx_t\"; cd / && rm -rf \"$d\"; exit $s");
}

void TBatchScript::AddCommands(const TEncodingParams& Ep, bool bTwoPass)
{
    if (m_Kind == skJobList) {
        m_Lines << JobLine(Ep, bTwoPass);
        return;
    }
    // With a job list, each file also becomes one job line, so the list and the script cover the
    // same files in the same order.
    if (!m_JobListFile.isEmpty())
        m_JobLines << JobLine(Ep, bTwoPass);
    if (bTwoPass) {
        m_Lines << CommandLine(Ep, 1);
        m_Lines << CommandLine(Ep, 2);
    } else {
        m_Lines << CommandLine(Ep, 0);
    }
}

void TBatchScript::End()
{
    if (m_Kind == skJobList)
        return;
    m_Lines << QString();
    if (m_Kind == skBatch) {
        m_Lines << QStringLiteral("pause");
    } else {
        // [ -t 0 ] skips the wait when standard input is not a terminal, so an unattended run is
        // not held up.
        m_Lines << QStringLiteral("if [ -t 0 ]; then printf '%s' 'Press Enter to continue . . . '; read -r _ || true; fi");
        m_Lines << QStringLiteral("exit $status");
    }
}

QString TBatchScript::Text() const
{
    // Batch lines end in CR LF, and shell lines in LF.
    const QString eol = m_Kind == skBatch ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : m_Lines)
        text += line + eol;
    return text;
}

QString TBatchScript::JobListText() const
{
    QString text;
    for (const QString& line : m_JobLines)
        text += line + QLatin1Char('\n');
    return text;
}

bool TBatchScript::Save(const QString& FileName, QString* ErrorText) const
{
    // Execute permission is added for the owner only, and only for a shell script.
    const QFileDevice::Permissions exe = m_Kind == skShell ? QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                           : QFileDevice::Permissions();
    if (!SafeWriteFile(FileName, Text().toUtf8(), ErrorText, exe))
        return false;
    // The script is written first, so when the job list then fails, the new script is already on
    // disk and false is returned.
    return m_JobListFile.isEmpty() || SafeWriteFile(m_JobListFile, JobListText().toUtf8(), ErrorText);
}
