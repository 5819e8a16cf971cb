#include "media/EncoderProbe.h"

#include "media/AnalysisRun.h"

#include <QFileInfo>

TEncoderList TEncoderProbe::ParseEncoderList(const QStringList& Lines)
{
    TEncoderList out;
    bool inTable = false;
    for (const QString& line : Lines) {
        const QString t = line.trimmed();
        if (!inTable) {
            // The legend ends with a line of dashes; the table follows.
            if (t.startsWith(QLatin1String("------")))
                inTable = true;
            continue;
        }
        // " V....D libx264              libx264 H.264 / AVC ...": a column of
        // capability flags (upper-case letters or dots, the first one the
        // kind), then the encoder name.
        const int sp = t.indexOf(QLatin1Char(' '));
        if (sp < 4)
            continue;
        const QString flags = t.left(sp);
        const QChar kind = flags.at(0);
        if (kind != QLatin1Char('V') && kind != QLatin1Char('A') && kind != QLatin1Char('S'))
            continue;
        bool flagsOk = true;
        for (QChar c : flags)
            flagsOk = flagsOk && (c == QLatin1Char('.') || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')));
        if (!flagsOk)
            continue;
        const QString name = t.mid(sp + 1).trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) {
            out.Encoders.insert(name);
            out.Known = true;
        }
    }
    return out;
}

TEncoderList TEncoderProbe::Encoders(const QString& FFmpegExe, int TimeoutMs)
{
    const QFileInfo fi(FFmpegExe);
    if (FFmpegExe.isEmpty() || !fi.isFile())
        return {};
    const QString key = fi.canonicalFilePath();
    const TKey now{key, fi.size(), fi.lastModified()};
    const auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd() && it->Key.Size == now.Size && it->Key.Modified == now.Modified)
        return it->List;

    const TToolOutput run =
        RunAnalysisTool(FFmpegExe, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}, TimeoutMs);
    TEncoderList list = run.Started && !run.TimedOut ? ParseEncoderList(run.Lines) : TEncoderList{};
    m_cache.insert(key, TEntry{now, list});
    return list;
}

void TEncoderProbe::ClearCache()
{
    m_cache.clear();
}

TEncoderProbe& TEncoderProbe::Instance()
{
    static TEncoderProbe probe;
    return probe;
}
