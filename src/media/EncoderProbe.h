#pragma once
// Which encoders a given ffmpeg offers (`ffmpeg -hide_banner -encoders`).
// The answer is asked once per ffmpeg binary: it is kept in memory and, when
// the probe has a cache file, in that file between runs of the program. Both
// are keyed by the executable's canonical path, size and modification time,
// so a replaced ffmpeg is asked again; while the binary is unchanged a new
// run of the program starts no `ffmpeg -encoders` at all.
//
// The cache file (JSON) holds one entry per probed binary; it is written
// whole through SafeWriteFile. A file that cannot be read or parsed, or an
// entry that is not well formed, is ignored, and the next answer rewrites the
// file. Only lists that were read are kept there: a failed run (unknown
// list) is remembered in memory only, so a tool that failed once is asked
// again by the next run of the program.
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <mutex>

struct TEncoderList {
    // False when the probe failed (no such file, the tool could not be run,
    // its output held no encoder table): nothing is known then.
    bool Known = false;
    QSet<QString> Encoders;

    // Known and offered. With Known false nothing can be said: callers decide
    // (the usual choice is to keep the configured encoder).
    bool Has(const QString& Encoder) const { return Known && Encoders.contains(Encoder); }
};

class TEncoderProbe {
public:
    // CacheFile: where answers are kept between runs; empty keeps them in
    // memory only.
    explicit TEncoderProbe(QString CacheFile = QString());

    // The encoders of FFmpegExe: from memory or the cache file when the
    // binary is unchanged, else from running it (at most TimeoutMs). Safe on
    // any thread; callers wait while another one runs the tool.
    TEncoderList Encoders(const QString& FFmpegExe, int TimeoutMs = 15000);
    // Forgets the answers kept in memory (the cache file stays).
    void ClearCache();
    // Runs of `ffmpeg -encoders` made by this probe (tests).
    int ToolRuns() const;

    // Parses the encoder table printed by "-encoders" (lines of the form
    // " V....D libx264   description"). An output without the table's
    // separator line "------" gives an unknown list.
    static TEncoderList ParseEncoderList(const QStringList& Lines);

    // "encoders.json" in the user's cache folder (XDG cache,
    // QStandardPaths::CacheLocation).
    static QString DefaultCacheFile();
    // The process-wide probe, over DefaultCacheFile().
    static TEncoderProbe& Instance();

private:
    struct TKey {
        QString Path;          // canonical
        qint64 Size = 0;
        qint64 ModifiedMs = 0; // ms since the epoch (UTC)

        bool operator==(const TKey&) const = default;
    };
    struct TEntry {
        TKey Key;
        TEncoderList List;
    };

    bool FromCacheFile(const TKey& Key, TEncoderList& List) const;
    void StoreInCacheFile(const TKey& Key, const TEncoderList& List) const;

    QString m_CacheFile;
    mutable std::mutex m_Lock;
    QHash<QString, TEntry> m_Memory;  // by canonical path
    int m_ToolRuns = 0;
};
