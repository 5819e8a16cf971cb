#pragma once
// The format, stream and chapter sections of ffprobe's INI output as ordered
// key/value lists, and their indented text form. ParseIniString takes the
// tool's output as it was printed (not unescaped: TFFProbeIni does that per
// key and value).
#include <QList>
#include <QPair>
#include <QString>

class TFFProbeIni;

// One key with its value, in the order of the tool's output.
using TFFEntry = QPair<QString, QString>;
using TFFEntryList = QList<TFFEntry>;

// Most stream or chapter sections read from one output.
inline constexpr int MaxFFProbeItems = 201;

struct TFFFormat {
    TFFEntryList FormatInfo;
    TFFEntryList FormatTags;

    void ClearAll();
    // Clears, then reads the sections "format" and "format.tags".
    void ParseIniString(const QString& s);
    void ParseIni(const TFFProbeIni& ini);
    QString AsText(const QString& Sep) const;
};

struct TFFStream {
    TFFEntryList StreamInfo;
    TFFEntryList StreamDisposition;
    TFFEntryList StreamTags;

    void ClearAll();
    QString AsText(const QString& Sep) const;
};

struct TFFStreams {
    QList<TFFStream> Items;

    void ClearAll();
    // Clears, then reads "streams.stream.N" (with ".disposition" and ".tags")
    // for N = 0, 1, ... until a section is missing, at most MaxFFProbeItems.
    void ParseIniString(const QString& s);
    void ParseIni(const TFFProbeIni& ini);
    QString AsText(const QString& Sep) const;
};

struct TFFChapter {
    TFFEntryList ChapterInfo;
    TFFEntryList ChapterTags;

    void ClearAll();
    QString AsText(const QString& Sep) const;
};

struct TFFChapters {
    QList<TFFChapter> Items;

    void ClearAll();
    // Clears, then reads "chapters.chapter.N" (with ".tags"), as for streams.
    void ParseIniString(const QString& s);
    void ParseIni(const TFFProbeIni& ini);
    QString AsText(const QString& Sep) const;
};
