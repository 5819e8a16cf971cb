/*
 * Builds the ffmpeg audio arguments. GetAudioParamsStr first reads the bitrate, sampling and
 * channel boxes into the encoding parameters and reports each bad number. Only then does it choose
 * the result: the error text, the all-tracks piece from the stream plan, "-an", a plain copy, or
 * the codec and options followed by the map of the plan's chosen stream. AudioTrackItems and
 * GetMapParams share one numbering: item n stands for the file's stream n - 1.
 */
#include "encoding/AudioParams.h"

#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncodingParams.h"
#include "encoding/PieceErrors.h"
#include "lang/AppStrings.h"
#include "media/EncoderProbe.h"
#include "media/VideoFileInfo.h"
#include "support/NumberText.h"

namespace {

// Bitrates in kbit/s in ascending order. AutoAudioBitrate takes the first step at or above the
// source bitrate.
const int kLadder[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

QString MapOption(int sourceIndex)
{
    return QStringLiteral("-map 0:") + QString::number(sourceIndex);
}

// The one kept audio stream of a single-track plan; nullptr when none.
const TStreamDecision* ChosenAudio(const TStreamPlan& plan)
{
    // Returns the first kept audio stream in plan order.
    for (const TStreamDecision& d : plan.Streams)
        if (d.Kind == TStreamKind::Audio && d.Action != TStreamAction::Drop)
            return &d;
    return nullptr;
}

// Every kept audio stream in source order, each with its own codec and
// options (":a:K" is the stream's place among the output's audio streams);
// the volume applies to the converted ones only (a filter cannot touch a
// copied stream).
QString AllTracksPiece(const TEncodingParams& ep)
{
    const QList<TStreamDecision> kept = ep.Plan.Kept(TStreamKind::Audio);
    // With no kept audio stream, audio is switched off.
    if (kept.isEmpty())
        return QStringLiteral("-an");
    QStringList maps;
    QStringList options;
    bool converted = false;
    for (const TStreamDecision& d : kept) {
        maps << MapOption(d.SourceIndex);
        const QString k = QString::number(d.OutputIndex);
        // Every kept stream gets its codec option, copied ones included. The options after this
        // point apply to converted streams only.
        options << QStringLiteral("-c:a:") + k << d.Encoder;
        if (d.Action != TStreamAction::Convert)
            continue;
        converted = true;
        // A converted stream without its own bitrate gets the default: at output place 1 this
        // gives "-b:a:1" followed by the default and "k".
        options << QStringLiteral("-b:a:") + k << QString::number(d.BitrateKbps > 0 ? d.BitrateKbps : kDefaultAudioBitrate) + QLatin1Char('k');
        if (ep.AudioSampling > 0)
            options << QStringLiteral("-ar:a:") + k << QString::number(ep.AudioSampling);
        if (d.OutChannels > 0)
            options << QStringLiteral("-ac:a:") + k << QString::number(d.OutChannels);
        if (ep.AudioVolume != 100)
            options << QStringLiteral("-filter:a:") + k << QStringLiteral("volume=") + VolumeFactorText(ep.AudioVolume);
    }
    // -async is added only when at least one stream is converted.
    if (converted && ep.bAudioAsync)
        options << QStringLiteral("-async") << QStringLiteral("1");
    // All maps come before all per-stream options, for example "-map 0:1 -map 0:3 -c:a:0 aac
    // -b:a:0 128k -c:a:1 copy".
    return (maps + options).join(QLatin1Char(' '));
}

}  // namespace

int MaxAudioBitrate(const QString& encoder)
{
    // Surrounding blanks and letter case are ignored.
    return encoder.trimmed().toLower() == QLatin1String("libmp3lame") ? 320 : 500;
}

int AutoAudioBitrate(int sourceKbps, int def, int minimum, int maximum)
{
    const int s = quint16(sourceKbps);
    int r = def;
    // A source of 100 gives 112. A source above 640 keeps def. Then the bounds win: 700 with
    // maximum 320 gives 320, and any source below minimum gives minimum.
    for (int step : kLadder) {
        if (step >= s) {
            r = step;
            break;
        }
    }
    if (s < minimum)
        r = minimum;
    if (s > maximum)
        r = maximum;
    return r;
}

QString VolumeFactorText(int percent)
{
    // Always two decimals: 150 gives "1.50", and 75 gives "0.75".
    return QString::number(percent / 100.0, 'f', 2);
}

QString VolumeLabelText(int percent)
{
    return VolumeFactorText(percent) + QLatin1Char('x');
}

QString GetMapParams(const TEncoderControls& c, const TVideoFileInfo& source)
{
    const int track = c.cbAudioTrackNo.ItemIndex;
    if (track < 0)
        return QString();
    const int stored = StoredAudioStreams(source);
    // A track beyond the streams of this file (the list shows the selected
    // file, the conversion may run on another) falls back to the first one.
    const int slot = (track >= 1 && track <= stored) ? track - 1 : 0;
    if (stored < 1)
        return QString();
    return QStringLiteral("-map 0:") + QString::number(source.AudioStreams[slot].StreamIndex);
}

QString GetAudioParamsStr(TEncodingParams& ep, const TEncoderControls& c,
                          const TVideoFileInfo& source, const TEncoderList& encoders)
{
    ep.AudioCodec = GetAudioCodecStr(c, encoders);
    QString p;
    int errors = 0;
    const auto& m = Lang().Main;

    ep.AudioBitrate = -1;
    const TStreamDecision* chosen = ChosenAudio(ep.Plan);
    // When the box is set to automatic and the plan has already chosen a bitrate for the converted
    // track, that bitrate is used.
    if (IsAutoText(c.cbAudioBitrate.Text) && chosen && chosen->BitrateKbps > 0) {
        // The plan's automatic bitrate of the one converted track.
        ep.AudioBitrate = chosen->BitrateKbps;
    } else if (IsAutoText(c.cbAudioBitrate.Text)) {
        const int sourceKbps = StoredAudioStreams(source) > 0 ? source.AudioStreams[0].Bitrate : 0;
        ep.AudioBitrate = AutoAudioBitrate(sourceKbps, kDefaultAudioBitrate, kMinAutoAudioBitrate,
                                           MaxAudioBitrate(ep.AudioCodec));
        // A result of 0 is replaced by the default.
        if (ep.AudioBitrate == 0)
            ep.AudioBitrate = kDefaultAudioBitrate;
    } else if (IsIntText(c.cbAudioBitrate.Text)) {
        ep.AudioBitrate = TextToInt(c.cbAudioBitrate.Text);
    } else {
        ++errors;
        ReportPieceError(ep, m.AudioBitrateMustBeInteger, c.cbAudioBitrate.Text);
    }

    ep.AudioSampling = -1;
    if (!IsAutoText(c.cbAudioSampling.Text)) {
        if (IsIntText(c.cbAudioSampling.Text)) {
            ep.AudioSampling = TextToInt(c.cbAudioSampling.Text);
        } else {
            ++errors;
            ReportPieceError(ep, m.AudioSamplingMustBeInteger, c.cbAudioSampling.Text);
        }
    }

    ep.AudioChannels = -1;
    if (!IsAutoText(c.cbAudioChannels.Text)) {
        const QString t = c.cbAudioChannels.Text.trimmed();
        // Only the text before the first blank is read as the number. Text without a number leaves
        // -1 and reports no error.
        const QString number = t.left(t.indexOf(QLatin1Char(' ')) >= 0 ? t.indexOf(QLatin1Char(' ')) : t.size());
        if (IsIntText(number))
            ep.AudioChannels = TextToInt(number);
    }
    // For libmp3lame, anything above 2 channels is reduced to 2.
    if (ep.AudioCodec == QLatin1String("libmp3lame") && ep.AudioChannels > 2)
        ep.AudioChannels = 2;

    ep.AudioVolume = c.tbAudioVolume;

    if (ep.bAudioConvert) {
        // AudioBitrate is negative here only after a bitrate error, and then the default is
        // written.
        p += QStringLiteral(" -b:a ") + QString::number(ep.AudioBitrate < 0 ? kDefaultAudioBitrate : ep.AudioBitrate)
             + QLatin1Char('k');
        if (ep.AudioSampling > 0)
            p += QStringLiteral(" -ar ") + QString::number(ep.AudioSampling);
        if (ep.AudioChannels > 0)
            p += QStringLiteral(" -ac ") + QString::number(ep.AudioChannels);
        if (ep.AudioVolume != 100)
            p += QStringLiteral(" -af volume=") + VolumeFactorText(ep.AudioVolume);
        if (ep.bAudioAsync)
            p += QStringLiteral(" -async 1");
    }
    // The codec comes first: "-c:a aac -b:a 128k -ar 48000".
    if (!ep.AudioCodec.isEmpty())
        p = QStringLiteral("-c:a ") + ep.AudioCodec + p;
    // Quote characters are removed from the whole piece.
    p.remove(QLatin1Char('"'));

    // Errors are checked only after every box has been read, so each bad box is reported.
    if (errors > 0)
        return ParamsErrorText;
    if (ep.Plan.bAllAudioTracks && !caDontCopy(c))
        return AllTracksPiece(ep);

    // An empty codec or "copy" replaces all the options built so far.
    if (ep.AudioCodec.isEmpty())
        p = QStringLiteral("-an");
    else if (ep.AudioCodec == QLatin1String("copy"))
        p = QStringLiteral("-c:a copy");
    // Without a chosen stream, only a blank is added, and the trim removes it.
    if (!caDontCopy(c))
        p += QLatin1Char(' ') + (chosen ? MapOption(chosen->SourceIndex) : QString());
    return p.trimmed();
}

QStringList AudioTrackItems(const TVideoFileInfo& info)
{
    const auto& m = Lang().Main;
    QStringList items{AudioTrackAutoItem()};
    const int count = StoredAudioStreams(info);
    for (int i = 0; i < count; ++i) {
        const TAudioStreamInfo& a = info.AudioStreams[i];
        // Any codec text containing "(MP3)" is shown simply as "MP3".
        const QString codec = a.Codec.contains(QLatin1String("(MP3)")) ? QStringLiteral("MP3") : a.Codec;
        const QString language = a.Language.isEmpty() ? m.AudioLanguageUndefined : a.Language;
        QString item = QString::number(i + 1) + QStringLiteral(": ") + codec + QStringLiteral(" - ")
                       + QString::number(a.Bitrate) + QStringLiteral(" kbit/s") + QStringLiteral(" - ")
                       + m.AudioChannels + QLatin1Char(' ') + QString::number(a.Channels) + QStringLiteral(" - ")
                       + m.AudioLanguage + QLatin1Char(' ') + language;
        // An item reads like "1: AAC - 128 kbit/s - ...". An unknown bitrate of 0 removes the
        // bitrate part.
        if (a.Bitrate == 0) {
            const int at = item.indexOf(QStringLiteral(" - 0 kbit/s"));
            if (at >= 0)
                item.remove(at, QStringLiteral(" - 0 kbit/s").size());
        }
        items << item;
    }
    return items;
}
