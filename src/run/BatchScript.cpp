#include "run/BatchScript.h"

#include "encoding/EncodingAssembly.h"
#include "encoding/EncodingParams.h"
#include "encoding/FFmpegArguments.h"
#include "run/ConsoleProcess.h"
#include "support/SafeFileWrite.h"

#include <QFile>
#include <QFileInfo>

TScriptKind ScriptKindForFile(const QString& FileName)
{
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("txt"))
        return skJobList;
    return (suffix == QLatin1String("bat") || suffix == QLatin1String("cmd")) ? skBatch : skShell;
}

QString ShellQuote(const QString& Word)
{
    QString quoted = Word;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString ShellWord(const QString& Word)
{
    if (Word.isEmpty())
        return QStringLiteral("''");
    for (const QChar ch : Word) {
        const ushort c = ch.unicode();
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
    t.replace(QLatin1Char('%'), QLatin1String("%%"));
    return t;
}

bool BatchUnsafeName(const QString& Name)
{
    return Name.contains(QLatin1Char('"')) || Name.contains(QLatin1Char('\n')) || Name.contains(QLatin1Char('\r'));
}

TBatchScript::TBatchScript(TScriptKind Kind)
    : m_Kind(Kind)
{
}

void TBatchScript::Begin()
{
    m_Lines.clear();
    if (m_Kind != skJobList)
        m_Lines << (m_Kind == skBatch ? QStringLiteral("@echo off") : QStringLiteral("#!/bin/sh"));
}

void TBatchScript::SetFFmpeg(const QString& FFmpegPath)
{
    m_FFmpeg = FFmpegPath;
    if (m_Kind == skBatch) {
        m_Lines << QStringLiteral("set ffmpeg=\"") + BatchProtect(FFmpegPath) + QLatin1Char('"');
    } else if (m_Kind == skShell) {
        m_Lines << QStringLiteral("ffmpeg=") + ShellQuote(FFmpegPath);
        m_Lines << QStringLiteral("status=0");
    }
}

void TBatchScript::AddFileHeader(int FileNo)
{
    if (m_Kind == skJobList)
        return;
    const QString rule(ScriptRuleSlashes, QLatin1Char('/'));
    const QString text = rule + QStringLiteral(" file ") + QString::number(FileNo) + QLatin1Char(' ') + rule;
    m_Lines << QString();
    m_Lines << (m_Kind == skBatch ? QStringLiteral("rem ") : QStringLiteral("# ")) + text;
}

QString TBatchScript::CommandLine(const TEncodingParams& Ep, int PassNo) const
{
    if (m_Kind == skShell) {
        const QStringList& args = PassNo == 1 ? Ep.Args_1stPass : PassNo == 2 ? Ep.Args_2ndPass : Ep.Args_OnePass;
        QString line = QStringLiteral("\"$ffmpeg\"");
        for (const QString& a : args)
            line += QLatin1Char(' ') + ShellWord(a);
        return line + QStringLiteral(" || status=1");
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
    ep.fIn = protect(ToOemText(Ep.fIn));
    ep.fOut = protect(ToOemText(Ep.fOut));
    AssembleArgumentLines(ep);
    const QString& params = PassNo == 1 ? ep.Params_1stPass : PassNo == 2 ? ep.Params_2ndPass : ep.Params_OnePass;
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
    auto command = [this](const QStringList& args) {
        QString line = ShellQuote(m_FFmpeg);
        for (const QString& a : args)
            line += QLatin1Char(' ') + ShellWord(a);
        return line;
    };
    if (!bTwoPass)
        return command(Ep.Args_OnePass);
    // The passes share their statistics file in the working folder: each
    // line gets a folder of its own, removed afterwards.
    return QStringLiteral("d=$(mktemp -d) && cd \"$d\" && ") + command(Ep.Args_1stPass) + QStringLiteral(" && ")
           + command(Ep.Args_2ndPass) + QStringLiteral("; s=$?; cd / && rm -rf \"$d\"; exit $s");
}

void TBatchScript::AddCommands(const TEncodingParams& Ep, bool bTwoPass)
{
    if (m_Kind == skJobList) {
        m_Lines << JobLine(Ep, bTwoPass);
        return;
    }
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
        m_Lines << QStringLiteral("if [ -t 0 ]; then printf '%s' 'Press Enter to continue . . . '; read -r _ || true; fi");
        m_Lines << QStringLiteral("exit $status");
    }
}

QString TBatchScript::Text() const
{
    const QString eol = m_Kind == skBatch ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text;
    for (const QString& line : m_Lines)
        text += line + eol;
    return text;
}

bool TBatchScript::Save(const QString& FileName, QString* ErrorText) const
{
    const QFileDevice::Permissions exe = m_Kind == skShell ? QFileDevice::ExeOwner | QFileDevice::ExeUser
                                                           : QFileDevice::Permissions();
    return SafeWriteFile(FileName, Text().toUtf8(), ErrorText, exe);
}
