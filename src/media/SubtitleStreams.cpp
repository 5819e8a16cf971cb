/*
 * Picks the subtitle streams out of ffmpeg summary lines. ParseSubtitleStreamLine takes one
 * "Stream #" line apart into its number, language, codec and flags, and the two codec lists
 * classify the codec name. SubtitleStreams runs the parser over every stored stream line of a
 * record and adds each line's title.
 */
#include "media/SubtitleStreams.h"

#include "media/ParseHelpers.h"

#include <QStringList>

bool IsTextSubtitleCodec(const QString& Codec)
{
    static const QStringList text = {
        QStringLiteral("subrip"),
        QStringLiteral("srt"),
        QStringLiteral("ass"),
        QStringLiteral("ssa"),
        QStringLiteral("webvtt"),
        QStringLiteral("mov_text"),
        QStringLiteral("text"),
        QStringLiteral("microdvd"),
        QStringLiteral("mpl2"),
        QStringLiteral("sami"),
        QStringLiteral("realtext"),
        QStringLiteral("subviewer"),
        QStringLiteral("subviewer1"),
        QStringLiteral("vplayer"),
        QStringLiteral("pjs"),
        QStringLiteral("jacosub"),
        QStringLiteral("stl"),
    };
    // The name is trimmed and lowercased before the exact match, so " SubRip " is found.
    return text.contains(Codec.trimmed().toLower());
}

bool IsPictureSubtitleCodec(const QString& Codec)
{
    static const QStringList picture = {QStringLiteral("hdmv_pgs_subtitle"), QStringLiteral("dvd_subtitle"),
                                        QStringLiteral("dvb_subtitle"), QStringLiteral("xsub"),
                                        QStringLiteral("pgssub"), QStringLiteral("dvdsub"), QStringLiteral("dvbsub")};
    return picture.contains(Codec.trimmed().toLower());
}

bool ParseSubtitleStreamLine(const QString& Line, TSubtitleStreamInfo& Stream)
{
    const QString t = Line.trimmed();
    if (!t.startsWith(QLatin1String("Stream #")))
        return false;
    static const QLatin1String marker(": Subtitle:");
    const int m = t.indexOf(marker);
    if (m < 0)
        return false;
    TSubtitleStreamInfo s;

    // "#0:4[0x1200](ger)": the number after the first ":", then an optional
    // [id] and (language).
    const QString head = t.mid(8, m - 8);
    int index = 0;
    const int i = MediaParse::ReadStreamNumber(head, 0, index);
    if (i < 0)
        return false;
    s.StreamIndex = index;
    // The search starts after the stream number; a "(" with no ")" after it leaves the language
    // empty.
    const int open = head.indexOf(QLatin1Char('('), i);
    const int close = open < 0 ? -1 : head.indexOf(QLatin1Char(')'), open);
    if (open >= 0 && close > open)
        s.Language = head.mid(open + 1, close - open - 1).trimmed();

    // The codec: the first word after "Subtitle:".
    const QString rest = t.mid(m + marker.size()).trimmed();
    int end = 0;
    // The word ends at a blank, a comma or "(": "hdmv_pgs_subtitle ([144]..." gives
    // "hdmv_pgs_subtitle".
    while (end < rest.size() && !rest.at(end).isSpace() && rest.at(end) != QLatin1Char(',')
        && rest.at(end) != QLatin1Char('('))
        ++end;
    s.Codec = rest.left(end);
    s.bText = IsTextSubtitleCodec(s.Codec);
    s.bDefault = t.contains(QLatin1String(" (default)"));
    s.bForced = t.contains(QLatin1String(" (forced)"));
    // Stream is written only for a subtitle line with a stream number; on false it is left as it
    // was.
    Stream = s;
    return true;
}

QList<TSubtitleStreamInfo> SubtitleStreams(const TVideoFileInfo& Info)
{
    QList<TSubtitleStreamInfo> streams;
    for (const TSTreamInfoStr& line : Info.StreamsStr) {
        // Every slot is visited, not only those before the first empty one.
        if (!line.StreamExists)
            continue;
        TSubtitleStreamInfo s;
        if (ParseSubtitleStreamLine(line.Str1, s)) {
            s.Title = line.Title;
            streams << s;
        }
    }
    return streams;
}
