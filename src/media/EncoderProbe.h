#pragma once
// Which encoders a given ffmpeg offers (`ffmpeg -hide_banner -encoders`).
// The answer is asked once per ffmpeg and cached; the cache is keyed by the
// executable's path, size and modification time, so a replaced ffmpeg is asked
// again.
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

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
    // The encoders of FFmpegExe, from the cache when the file is unchanged.
    TEncoderList Encoders(const QString& FFmpegExe, int TimeoutMs = 15000);
    void ClearCache();

    // Parses the encoder table printed by "-encoders" (lines of the form
    // " V....D libx264   description"). An output without the table's
    // separator line "------" gives an unknown list.
    static TEncoderList ParseEncoderList(const QStringList& Lines);

    // The process-wide probe.
    static TEncoderProbe& Instance();

private:
    struct TKey {
        QString Path;
        qint64 Size = 0;
        QDateTime Modified;
    };
    struct TEntry {
        TKey Key;
        TEncoderList List;
    };
    QHash<QString, TEntry> m_cache;  // by canonical path
};
