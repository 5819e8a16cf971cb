/*
 * Turns a stream plan into the subtitle part of the ffmpeg arguments and into the error-log note
 * about subtitle streams that were left out. The overloads that take the encoder settings build a
 * plan with an empty encoder list and pass it on, so both paths read the same decisions.
 */
#include "encoding/SubtitleParams.h"

#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"

bool KeepsTextSubtitles(const TEncoderControls& Controls)
{
    return Controls.cbSubtitles.ItemIndex == smKeepText;
}

QString GetSubtitleParamsStr(const TStreamPlan& Plan)
{
    QString p;
    // One map per kept subtitle stream, in the plan's order; with kept streams 2 and 3 this gives
    // "-map 0:2 -map 0:3 -c:s mov_text".
    for (const TStreamDecision& d : Plan.Kept(TStreamKind::Subtitle))
        p += QStringLiteral("-map 0:") + QString::number(d.SourceIndex) + QLatin1Char(' ');
    if (p.isEmpty())
        return QString();
    // The language travels with the stream's metadata, which ffmpeg copies.
    return p + QStringLiteral("-c:s mov_text");
}

QString GetSubtitleParamsStr(const TEncoderControls& Controls, const TVideoFileInfo& Source)
{
    return GetSubtitleParamsStr(MakeStreamPlan(Controls, Source, TEncoderList()));
}

QList<TSubtitleStreamInfo> LeftOutSubtitleStreams(const TStreamPlan& Plan)
{
    QList<TSubtitleStreamInfo> out;
    for (const TStreamDecision& d : Plan.OfKind(TStreamKind::Subtitle)) {
        // Only dropped streams count, and not those dropped because subtitles are switched off, so
        // the list is empty when the settings drop subtitles.
        if (d.Action != TStreamAction::Drop || d.Reason == TStreamReason::SubtitlesDropped)
            continue;
        TSubtitleStreamInfo s;
        s.StreamIndex = d.SourceIndex;
        s.Codec = d.Codec;
        s.Language = d.Language;
        s.Title = d.Title;
        s.bDefault = d.bDefault;
        s.bForced = d.bForced;
        out << s;
    }
    return out;
}

QList<TSubtitleStreamInfo> LeftOutSubtitleStreams(const TEncoderControls& Controls, const TVideoFileInfo& Source)
{
    return LeftOutSubtitleStreams(MakeStreamPlan(Controls, Source, TEncoderList()));
}

QString LeftOutSubtitlesNote(int FileNo, const QString& Input, const QList<TSubtitleStreamInfo>& Streams)
{
    if (Streams.isEmpty())
        return QString();
    QString text = ExpandLangText(Lang().Main.SubtitlesLeftOut, QString::number(FileNo), Input);
    for (const TSubtitleStreamInfo& s : Streams) {
        // Each stream goes on its own CRLF line after the heading, with the language in brackets
        // only when it is known.
        text += QStringLiteral("\r\n#0:") + QString::number(s.StreamIndex) + QLatin1Char(' ') + s.Codec;
        if (!s.Language.isEmpty())
            text += QStringLiteral(" (") + s.Language + QLatin1Char(')');
    }
    return text;
}
