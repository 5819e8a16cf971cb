/*
 * Finds the encoders an ffmpeg binary offers by parsing its `-encoders` table. Answers are kept in
 * a mutex-guarded in-memory map and in a JSON cache file. Encoders looks in memory first, then in
 * the file, and runs the tool only when neither holds an entry whose canonical path, size and
 * modification time all match. Every result goes into memory; only a known one is written to the
 * file. Reading the file checks its size, format tag and version; writing rebuilds it from the
 * well-formed entries of other binaries plus the new one.
 */
#include "media/EncoderProbe.h"

#include "media/AnalysisRun.h"
#include "support/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <utility>

TEncoderList TEncoderProbe::ParseEncoderList(const QStringList& Lines)
{
    TEncoderList out;
    // Lines before the dashed separator are the legend explaining the flags; they are skipped.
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
        // The flags column needs at least four characters; a line without a space gives -1 and is
        // skipped as well. For example, "V....D libx264 ..." gives sp 6.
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
        // The encoder name is the first word after the flags; the rest of the line is its
        // description.
        const QString name = t.mid(sp + 1).trimmed().section(QLatin1Char(' '), 0, 0);
        if (!name.isEmpty()) {
            out.Encoders.insert(name);
            // Known turns true only once an encoder row is found, so a separator with no rows
            // after it still gives an unknown list.
            out.Known = true;
        }
    }
    return out;
}

namespace {

constexpr char kCacheFormat[] = "vexlor-encoder-lists";
constexpr int kCacheVersion = 1;

// The entries of a cache file; an unreadable or foreign file has none.
QJsonArray CacheEntries(const QString& file)
{
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    // A cache of a few binaries is small; a huge file is no cache of ours.
    if (f.size() > 4 * 1024 * 1024)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    const QJsonObject root = doc.object();
    // A document that is not a JSON object yields an empty root, which fails the format check, so
    // its entries are ignored like those of a foreign file.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != QLatin1String(kCacheFormat)
        || root.value(QStringLiteral("version")).toInt() != kCacheVersion)
        return {};
    return root.value(QStringLiteral("tools")).toArray();
}

bool ReadEncoderNames(const QJsonValue& value, QSet<QString>& names)
{
    if (!value.isArray())
        return false;
    // Any element that is not a non-empty string rejects the whole entry, and an empty array gives
    // false too.
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isString() || v.toString().isEmpty())
            return false;
        names.insert(v.toString());
    }
    return !names.isEmpty();
}

}  // namespace

TEncoderProbe::TEncoderProbe(QString CacheFile) : m_CacheFile(std::move(CacheFile)) {}

bool TEncoderProbe::FromCacheFile(const TKey& Key, TEncoderList& List) const
{
    for (const QJsonValue& v : CacheEntries(m_CacheFile)) {
        const QJsonObject o = v.toObject();
        const TKey stored{o.value(QStringLiteral("path")).toString(),
                          qint64(o.value(QStringLiteral("size")).toDouble(-1)),
                          qint64(o.value(QStringLiteral("modified")).toDouble(-1))};
        QSet<QString> names;
        if (stored == Key && ReadEncoderNames(o.value(QStringLiteral("encoders")), names)) {
            List = TEncoderList{true, names};
            return true;
        }
    }
    return false;
}

void TEncoderProbe::StoreInCacheFile(const TKey& Key, const TEncoderList& List) const
{
    // An unknown list is never written, so a failed probe is tried again by the next run of the
    // program.
    if (m_CacheFile.isEmpty() || !List.Known)
        return;
    // The other binaries' entries stay (well formed ones only); this one's
    // replaces whatever was kept for its path.
    QJsonArray tools;
    // The old entry for this path is dropped here, along with any malformed entries; the new one
    // is appended below.
    for (const QJsonValue& v : CacheEntries(m_CacheFile)) {
        const QJsonObject o = v.toObject();
        QSet<QString> names;
        if (o.value(QStringLiteral("path")).toString() != Key.Path
            && ReadEncoderNames(o.value(QStringLiteral("encoders")), names))
            tools.append(o);
    }
    QStringList names(List.Encoders.cbegin(), List.Encoders.cend());
    // Sorted so the written file does not depend on the set's iteration order.
    names.sort();
    QJsonObject entry;
    entry.insert(QStringLiteral("path"), Key.Path);
    entry.insert(QStringLiteral("size"), double(Key.Size));
    entry.insert(QStringLiteral("modified"), double(Key.ModifiedMs));
    entry.insert(QStringLiteral("encoders"), QJsonArray::fromStringList(names));
    tools.append(entry);
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kCacheFormat));
    root.insert(QStringLiteral("version"), kCacheVersion);
    root.insert(QStringLiteral("tools"), tools);
    // A cache that cannot be written costs one probe per run, nothing more.
    QDir().mkpath(QFileInfo(m_CacheFile).absolutePath());
    SafeWriteFile(m_CacheFile, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

TEncoderList TEncoderProbe::Encoders(const QString& FFmpegExe, int TimeoutMs)
{
    const QFileInfo fi(FFmpegExe);
    if (FFmpegExe.isEmpty() || !fi.isFile())
        return {};
    // The canonical path lets different spellings of, or links to, the same binary share one
    // entry.
    const TKey now{fi.canonicalFilePath(), fi.size(), fi.lastModified().toMSecsSinceEpoch()};
    // The lock stays held through the tool run, so concurrent callers for any binary wait instead
    // of starting their own run.
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = m_Memory.constFind(now.Path);
    if (it != m_Memory.constEnd() && it->Key == now)
        return it->List;
    TEncoderList list;
    if (!FromCacheFile(now, list)) {
        ++m_ToolRuns;
        const TToolOutput run =
            RunAnalysisTool(FFmpegExe, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")}, TimeoutMs);
        // A run that did not start or timed out gives an unknown list; output cut at the size
        // limit is still parsed.
        list = run.Started && !run.TimedOut ? ParseEncoderList(run.Lines) : TEncoderList{};
        StoreInCacheFile(now, list);
    }
    // Stored even when unknown, so this run of the program does not ask the same unchanged binary
    // again.
    m_Memory.insert(now.Path, TEntry{now, list});
    return list;
}

void TEncoderProbe::ClearCache()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Memory.clear();
}

int TEncoderProbe::ToolRuns() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_ToolRuns;
}

QString TEncoderProbe::DefaultCacheFile()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // With no cache folder the path is empty, and a probe built over it keeps answers in memory
    // only.
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/encoders.json");
}

TEncoderProbe& TEncoderProbe::Instance()
{
    // A function-local static, so it is built once; C++ makes its first initialization
    // thread-safe.
    static TEncoderProbe probe(DefaultCacheFile());
    return probe;
}
