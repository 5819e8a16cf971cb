#include "encoding/SubtitleParams.h"

#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"
#include "media/VideoFileInfo.h"

bool KeepsTextSubtitles(const TEncoderControls& Controls)
{
    return Controls.cbSubtitles.ItemIndex == smKeepText;
}

QString GetSubtitleParamsStr(const TEncoderControls& Controls, const TVideoFileInfo& Source)
{
    if (!KeepsTextSubtitles(Controls))
        return QString();
    QString p;
    for (const TSubtitleStreamInfo& s : SubtitleStreams(Source))
        if (s.bText)
            p += QStringLiteral("-map 0:") + QString::number(s.StreamIndex) + QLatin1Char(' ');
    if (p.isEmpty())
        return QString();
    // The language travels with the stream's metadata, which ffmpeg copies.
    return p + QStringLiteral("-c:s mov_text");
}

QList<TSubtitleStreamInfo> LeftOutSubtitleStreams(const TEncoderControls& Controls, const TVideoFileInfo& Source)
{
    QList<TSubtitleStreamInfo> out;
    if (!KeepsTextSubtitles(Controls))
        return out;
    for (const TSubtitleStreamInfo& s : SubtitleStreams(Source))
        if (!s.bText)
            out << s;
    return out;
}

QString LeftOutSubtitlesNote(int FileNo, const QString& Input, const QList<TSubtitleStreamInfo>& Streams)
{
    if (Streams.isEmpty())
        return QString();
    QString text = ExpandLangText(Lang().Main.SubtitlesLeftOut, QString::number(FileNo), Input);
    for (const TSubtitleStreamInfo& s : Streams) {
        text += QStringLiteral("\r\n#0:") + QString::number(s.StreamIndex) + QLatin1Char(' ') + s.Codec;
        if (!s.Language.isEmpty())
            text += QStringLiteral(" (") + s.Language + QLatin1Char(')');
    }
    return text;
}
