/*
 * Decides, stream by stream, what an MP4 conversion does with each source stream: copy it, convert
 * it with a named encoder, burn it in or drop it, each with a reason. MakeStreamPlan gathers one
 * decision per stream from the summary's stream lines and the stored video and audio streams. It
 * then runs the video, cover, audio, subtitle and burn-in rules in that order over the shared
 * TStreamPlan, and finally drops attachment and data streams. The order matters: the cover and
 * burn-in rules read the video decision through TStreamPlan::Video, and the burn-in rule overrides
 * the drop that the subtitle rule gives picture subtitles. Output numbers are 0 for the video and
 * 1 for a kept cover; audio and text subtitles are each numbered from 0 in source order.
 */
#include "encoding/StreamPlan.h"

#include "encoding/AudioParams.h"
#include "encoding/CodecChoice.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/SubtitleParams.h"
#include "media/EncoderProbe.h"
#include "media/ParseHelpers.h"
#include "media/SubtitleStreams.h"
#include "media/VideoFileInfo.h"
#include "support/NumberText.h"

#include <QSet>

#include <algorithm>

namespace {

const QString kCopy = QStringLiteral("copy");

// What a stream line says about its kind ("Stream #0:3(eng): Audio: ...").
bool LineKind(const QString& line, TStreamKind& kind, int& index)
{
    // A negative result means no stream number could be read after "#", and the line is skipped;
    // otherwise i is where the rest of the line begins.
    const int i = MediaParse::ReadStreamNumber(line, int(line.indexOf(QLatin1Char('#'))), index);
    if (i < 0)
        return false;
    const QString rest = line.mid(i);
    // A video line marked "(attached pic)" is a picture; a line with none of the listed markers,
    // ": Data:" lines included, counts as data.
    if (rest.contains(QLatin1String(": Video:")))
        kind = line.contains(QLatin1String("(attached pic)")) ? TStreamKind::Picture : TStreamKind::Video;
    else if (rest.contains(QLatin1String(": Audio:")))
        kind = TStreamKind::Audio;
    else if (rest.contains(QLatin1String(": Subtitle:")))
        kind = TStreamKind::Subtitle;
    else if (rest.contains(QLatin1String(": Attachment:")))
        kind = TStreamKind::Attachment;
    else
        kind = TStreamKind::Data;
    return true;
}

// The codec word after "<Kind>: " of a stream line.
QString LineCodec(const QString& line)
{
    static const QLatin1String markers[] = {QLatin1String(": Video:"), QLatin1String(": Audio:"),
                                            QLatin1String(": Subtitle:"), QLatin1String(": Attachment:"),
                                            QLatin1String(": Data:")};
    // The first marker found wins: for " aac (LC), 48000 Hz" after ": Audio:", CodecKey yields
    // "aac". The result is empty when the line has none of the markers.
    for (const QLatin1String& m : markers) {
        const int p = line.indexOf(m);
        if (p >= 0)
            return CodecKey(line.mid(p + m.size()));
    }
    return QString();
}

// Looks a stream up by its stream number, not by its position; null when no stored stream has that
// number.
const TVideoStreamInfo* VideoByIndex(const TVideoFileInfo& s, int index)
{
    for (int i = 0; i < StoredVideoStreams(s); ++i)
        if (s.VideoStreams[i].StreamIndex == index)
            return &s.VideoStreams[i];
    return nullptr;
}

const TAudioStreamInfo* AudioByIndex(const TVideoFileInfo& s, int index)
{
    for (int i = 0; i < StoredAudioStreams(s); ++i)
        if (s.AudioStreams[i].StreamIndex == index)
            return &s.AudioStreams[i];
    return nullptr;
}

// The decisions before any rule: one per stream line; without stream lines
// (a record not read from the summary), the stored video and audio streams.
QList<TStreamDecision> SourceStreams(const TVideoFileInfo& s, bool& known)
{
    QList<TStreamDecision> out;
    known = false;
    // Lines with StreamExists false, and lines whose stream number cannot be read, add nothing;
    // known turns true at the first line that is read.
    for (const TSTreamInfoStr& line : s.StreamsStr) {
        if (!line.StreamExists)
            continue;
        TStreamDecision d;
        if (!LineKind(line.Str1, d.Kind, d.SourceIndex))
            continue;
        known = true;
        d.Codec = LineCodec(line.Str1);
        d.Title = line.Title;
        if (d.Kind == TStreamKind::Video) {
            if (const TVideoStreamInfo* v = VideoByIndex(s, d.SourceIndex)) {
                d.Language = v->LanguageCode;
                d.bDefault = v->bDefault;
                d.bForced = v->bForced;
            }
        } else if (d.Kind == TStreamKind::Audio) {
            if (const TAudioStreamInfo* a = AudioByIndex(s, d.SourceIndex)) {
                d.Language = a->LanguageCode;
                d.bDefault = a->bDefault;
                d.bForced = a->bForced;
                // A channel count of zero or less falls back to the layout text, so "5.1(side)"
                // gives 6.
                d.Channels = a->Channels > 0 ? a->Channels : ChannelsOfLayout(a->ChannelLayout);
            }
        } else if (d.Kind == TStreamKind::Subtitle) {
            // Subtitle language and flags come from the line itself; a line that does not parse
            // leaves them at their defaults.
            TSubtitleStreamInfo sub;
            if (ParseSubtitleStreamLine(line.Str1, sub)) {
                d.Language = sub.Language;
                d.bDefault = sub.bDefault;
                d.bForced = sub.bForced;
            }
        }
        out << d;
    }
    // Stored streams no line stands for (a record not read from the summary,
    // or read only in part) join in the order of their numbers.
    QSet<int> seen;
    // seen holds the stream numbers the lines already produced, so a stored stream is never listed
    // twice.
    for (const TStreamDecision& d : out)
        seen.insert(d.SourceIndex);
    for (int i = 0; i < StoredVideoStreams(s); ++i) {
        if (seen.contains(s.VideoStreams[i].StreamIndex))
            continue;
        // Such decisions get only kind, number and codec; title, language and flags stay at their
        // defaults.
        TStreamDecision d;
        d.Kind = TStreamKind::Video;
        d.SourceIndex = s.VideoStreams[i].StreamIndex;
        d.Codec = CodecKey(s.VideoStreams[i].Codec);
        out << d;
    }
    for (int i = 0; i < StoredAudioStreams(s); ++i) {
        const TAudioStreamInfo& a = s.AudioStreams[i];
        if (seen.contains(a.StreamIndex))
            continue;
        TStreamDecision d;
        d.Kind = TStreamKind::Audio;
        d.SourceIndex = a.StreamIndex;
        d.Codec = CodecKey(a.CodecFF.isEmpty() ? a.Codec : a.CodecFF);
        d.Channels = a.Channels > 0 ? a.Channels : ChannelsOfLayout(a.ChannelLayout);
        out << d;
    }
    // stable_sort moves the appended stored streams into place by number and keeps the line order
    // among equal numbers.
    std::stable_sort(out.begin(), out.end(), [](const TStreamDecision& a, const TStreamDecision& b) {
        return a.SourceIndex < b.SourceIndex;
    });
    return out;
}

bool NoCodecParameters(const QString& codec)
{
    return codec == QLatin1String("none") || codec == QLatin1String("unknown");
}

// OutputIndex is left alone; the rules here set it only on copied or converted streams.
void Drop(TStreamDecision& d, TStreamReason reason)
{
    d.Action = TStreamAction::Drop;
    d.Encoder.clear();
    d.Reason = reason;
}

void PlanVideo(TStreamPlan& plan, const TEncoderControls& c, const TVideoFileInfo& source)
{
    bool first = true;
    for (TStreamDecision& d : plan.Streams) {
        // Every attached picture is dropped here as cover art; PlanCover may turn one of them back
        // into a copy.
        if (d.Kind == TStreamKind::Picture) {
            Drop(d, TStreamReason::CoverArt);
            continue;
        }
        if (d.Kind != TStreamKind::Video)
            continue;
        // Only the first video stream can be kept or converted; later ones get ExtraVideo, which
        // TStreamPlan::Video skips.
        if (!first) {
            Drop(d, TStreamReason::ExtraVideo);
            continue;
        }
        first = false;
        // A first video dropped here is still the one Video returns, so later rules test its
        // Action, not just its presence.
        if (cvDontCopy(c)) {
            Drop(d, TStreamReason::NotChosen);
            continue;
        }
        d.OutputIndex = 0;
        const bool known = !d.Codec.isEmpty();
        // In copy mode a stream of unknown codec is copied as it is, and one outside the MP4 list
        // is converted with libx264 instead.
        if (cvCopy(c) && (!known || IsMp4VideoCodec(d.Codec))) {
            d.Action = TStreamAction::Copy;
            d.Encoder = kCopy;
        } else if (cvCopy(c)) {
            d.Action = TStreamAction::Convert;
            d.Encoder = QStringLiteral("libx264");
            d.Reason = TStreamReason::VideoNotForMp4;
        } else {
            d.Action = TStreamAction::Convert;
            d.Encoder = GetVideoCodecStr(c);
        }
        // The "hvc1" tag is set both when encoding with libx265 and when copying an "hevc" stream.
        if (d.Encoder == QLatin1String("libx265") || (d.Action == TStreamAction::Copy && d.Codec == QLatin1String("hevc")))
            d.Tag = QStringLiteral("hvc1");

        const TVideoStreamInfo* v = VideoByIndex(source, d.SourceIndex);
        // Only a PQ ("smpte2084") or HLG ("arib-std-b67") transfer counts: a copy gives Copied,
        // libx265 gives Kept, and any other encoder gives ToneMapped.
        if (v && IsHdrTransfer(v->ColorTransfer)) {
            plan.HdrTransfer = v->ColorTransfer;
            if (d.Action == TStreamAction::Copy)
                plan.Hdr = THdrHandling::Copied;
            else if (d.Encoder == QLatin1String("libx265"))
                plan.Hdr = THdrHandling::Kept;
            else
                plan.Hdr = THdrHandling::ToneMapped;
        }
    }
}

// The first JPEG or PNG attached picture rides along as the cover, the
// output's second video stream; only beside a kept video (a cover alone
// would become the output's video).
void PlanCover(TStreamPlan& plan)
{
    const TStreamDecision* video = plan.Video();
    // With no video, or a dropped one, room stays false and no picture is kept.
    bool room = video && video->Action != TStreamAction::Drop;
    for (TStreamDecision& d : plan.Streams) {
        if (d.Kind != TStreamKind::Picture)
            continue;
        // A picture without codec parameters gets that reason in place of CoverArt; pictures of
        // other codecs, and any after the first kept one, stay dropped as CoverArt.
        if (NoCodecParameters(d.Codec)) {
            Drop(d, TStreamReason::NoCodecParameters);
        } else if (room && IsCoverPictureCodec(d.Codec)) {
            d.Action = TStreamAction::Copy;
            d.Encoder = kCopy;
            d.Reason = TStreamReason::CoverArtKept;
            d.OutputIndex = 1;
            room = false;
        }
    }
}

QString AacEncoder(const TEncoderControls& c, const TEncoderList& encoders)
{
    // Changing only a copy of the controls to the AAC item lets GetAudioCodecStr name the AAC
    // encoder while the caller's choice stays untouched.
    TEncoderControls aac = c;
    aac.cbAudioCodec.ItemIndex = aciAAC;
    return GetAudioCodecStr(aac, encoders);
}

// The output channels of a converted stream: the box when set, else the
// source's; MP3 at most two.
int OutputChannels(const TEncoderControls& c, const QString& encoder, int sourceChannels)
{
    int channels = -1;
    // The leading number of the box text, up to its first space, is taken; -1 (Auto, or no number
    // there) means the source count is kept.
    if (!IsAutoText(c.cbAudioChannels.Text)) {
        const QString t = c.cbAudioChannels.Text.trimmed();
        const int sp = t.indexOf(QLatin1Char(' '));
        const QString number = sp >= 0 ? t.left(sp) : t;
        if (IsIntText(number))
            channels = TextToInt(number);
    }
    // libmp3lame is capped at two channels: an explicit 6 becomes 2, and so does Auto when the
    // source has more than two, as a 6-channel 5.1 source does.
    if (encoder == QLatin1String("libmp3lame") && (channels > 2 || (channels < 0 && sourceChannels > 2)))
        channels = 2;
    return channels;
}

void Convert(TStreamDecision& d, const TEncoderControls& c, const TVideoFileInfo& source, const QString& encoder)
{
    d.Action = TStreamAction::Convert;
    d.Encoder = encoder;
    d.OutChannels = OutputChannels(c, encoder, d.Channels);
    // With Auto, the bitrate follows the stored stream's figures for the output channel count, or
    // for the source count when the box gives none; a stream without a stored record takes
    // kDefaultAudioBitrate. A box text that is neither Auto nor an integer leaves BitrateKbps
    // untouched.
    if (IsAutoText(c.cbAudioBitrate.Text)) {
        const TAudioStreamInfo* a = AudioByIndex(source, d.SourceIndex);
        const int channels = d.OutChannels > 0 ? d.OutChannels : d.Channels;
        d.BitrateKbps = a ? AutoStreamAudioBitrate(a->Bitrate, a->StreamSize, a->DurationMs, channels,
                                                   d.Codec, encoder)
                          : kDefaultAudioBitrate;
    } else if (IsIntText(c.cbAudioBitrate.Text)) {
        d.BitrateKbps = TextToInt(c.cbAudioBitrate.Text);
    }
}

void PlanAudioStream(TStreamDecision& d, const TEncoderControls& c, const TVideoFileInfo& source,
                     const TEncoderList& encoders, TStreamPlan& plan)
{
    // A stream without codec parameters is dropped in copy mode and in convert mode alike.
    if (NoCodecParameters(d.Codec)) {
        Drop(d, TStreamReason::NoCodecParameters);
        return;
    }
    const bool known = !d.Codec.isEmpty();
    // In copy mode an unknown or MP4 codec is copied, and so are DTS and FLAC; FLAC also sets the
    // strict-experimental switch for the whole plan. Anything else is converted with the AAC
    // encoder, and its reason tells a recognised codec from an unrecognised one.
    if (caCopy(c)) {
        if (!known || IsMp4AudioCodec(d.Codec)) {
            d.Action = TStreamAction::Copy;
            d.Encoder = kCopy;
        } else if (d.Codec == QLatin1String("flac")) {
            d.Action = TStreamAction::Copy;
            d.Encoder = kCopy;
            d.Reason = TStreamReason::FlacCopied;
            plan.bStrictExperimental = true;
        } else if (d.Codec == QLatin1String("dts")) {
            d.Action = TStreamAction::Copy;
            d.Encoder = kCopy;
            d.Reason = TStreamReason::DtsCopied;
        } else {
            Convert(d, c, source, AacEncoder(c, encoders));
            d.Reason = IsKnownAudioCodec(d.Codec) ? TStreamReason::AudioNotForMp4 : TStreamReason::UnknownCodec;
        }
        return;
    }
    const QString encoder = GetAudioCodecStr(c, encoders);
    // The codec name the chosen encoder produces: "mp3" for libmp3lame, "aac" for any other
    // encoder.
    const QString target = encoder == QLatin1String("libmp3lame") ? QStringLiteral("mp3") : QStringLiteral("aac");
    // With the copy-same-codec option, a stream already in that codec is copied instead of
    // re-encoded, for example an "aac" source when AAC is chosen.
    if (c.bCopySameAudioCodec && d.Codec == target) {
        d.Action = TStreamAction::Copy;
        d.Encoder = kCopy;
        d.Reason = TStreamReason::SameCodecCopied;
        return;
    }
    Convert(d, c, source, encoder);
}

void PlanAudio(TStreamPlan& plan, const TEncoderControls& c, const TVideoFileInfo& source,
               const TEncoderList& encoders)
{
    QList<int> audio;  // positions in plan.Streams
    for (int i = 0; i < plan.Streams.size(); ++i)
        if (plan.Streams[i].Kind == TStreamKind::Audio)
            audio << i;
    if (audio.isEmpty())
        return;
    // chosen stays -1 when the box has no selection, when no audio stream is stored, or when the
    // wanted number matches no decision; every audio stream is then dropped as NotChosen below.
    int chosen = -1;  // the one track, position in audio
    if (!plan.bAllAudioTracks && !caDontCopy(c)) {
        const int track = c.cbAudioTrackNo.ItemIndex;
        if (track >= 0) {
            // The track box counts the stored streams; a track beyond them
            // falls back to the first one (as the map always did).
            const int stored = StoredAudioStreams(source);
            // Item 2 selects the second stored stream, while items 0 and 1, and any item past the
            // stored count, select the first; its stream number is then looked for among the
            // plan's audio decisions.
            const int slot = (track >= 1 && track <= stored) ? track - 1 : 0;
            const int wanted = stored > 0 ? source.AudioStreams[slot].StreamIndex : -1;
            for (int k = 0; k < audio.size(); ++k)
                if (plan.Streams[audio[k]].SourceIndex == wanted)
                    chosen = k;
        }
    }
    int out = 0;
    for (int k = 0; k < audio.size(); ++k) {
        TStreamDecision& d = plan.Streams[audio[k]];
        if (caDontCopy(c) || (!plan.bAllAudioTracks && k != chosen)) {
            Drop(d, TStreamReason::NotChosen);
            continue;
        }
        PlanAudioStream(d, c, source, encoders, plan);
        // Output numbers count only kept audio streams, so dropping the second of three leaves
        // numbers 0 and 1.
        if (d.Action != TStreamAction::Drop)
            d.OutputIndex = out++;
    }
}

// The first forced picture subtitle goes into a re-encoded picture; with
// the video copied nothing can be drawn, which the plan says.
void PlanBurnIn(TStreamPlan& plan, const TEncoderControls& c)
{
    const TStreamDecision* video = plan.Video();
    // Nothing is burned in without the option or without a kept video.
    if (!c.chBurnForcedSubtitles || !video || video->Action == TStreamAction::Drop)
        return;
    for (TStreamDecision& d : plan.Streams) {
        if (d.Kind != TStreamKind::Subtitle || !d.bForced || !IsPictureSubtitleCodec(d.Codec))
            continue;
        // With the video copied, each forced picture subtitle only gets the BurnInNeedsEncoding
        // reason and keeps the drop PlanSubtitles gave it.
        if (video->Action != TStreamAction::Convert) {
            d.Reason = TStreamReason::BurnInNeedsEncoding;
            continue;
        }
        // This overrides the earlier drop, even one made because subtitles are not kept; the
        // stream gets no output number, and only the first match is burned in.
        d.Action = TStreamAction::BurnIn;
        d.Encoder.clear();
        d.Reason = TStreamReason::BurnedIn;
        plan.BurnInSubtitle = d.SourceIndex;
        return;
    }
}

void PlanSubtitles(TStreamPlan& plan, const TEncoderControls& c)
{
    int out = 0;
    for (TStreamDecision& d : plan.Streams) {
        if (d.Kind != TStreamKind::Subtitle)
            continue;
        // Text codecs become mov_text and are numbered among themselves; picture subtitles are
        // dropped here, and PlanBurnIn may revive one of them.
        if (!KeepsTextSubtitles(c))
            Drop(d, TStreamReason::SubtitlesDropped);
        else if (NoCodecParameters(d.Codec))
            Drop(d, TStreamReason::NoCodecParameters);
        else if (IsTextSubtitleCodec(d.Codec)) {
            d.Action = TStreamAction::Convert;
            d.Encoder = QStringLiteral("mov_text");
            d.OutputIndex = out++;
        } else if (IsPictureSubtitleCodec(d.Codec))
            Drop(d, TStreamReason::PictureSubtitle);
        else
            Drop(d, TStreamReason::UnknownCodec);
    }
}

}  // namespace

QList<TStreamDecision> TStreamPlan::OfKind(TStreamKind Kind) const
{
    QList<TStreamDecision> out;
    for (const TStreamDecision& d : Streams)
        if (d.Kind == Kind)
            out << d;
    return out;
}

// Burned-in and dropped streams are left out; only Copy and Convert count.
QList<TStreamDecision> TStreamPlan::Kept(TStreamKind Kind) const
{
    QList<TStreamDecision> out;
    for (const TStreamDecision& d : Streams)
        if (d.Kind == Kind && (d.Action == TStreamAction::Copy || d.Action == TStreamAction::Convert))
            out << d;
    return out;
}

// The pointer refers into Streams and stays valid only while that list is unchanged; it may point
// to a dropped first video.
const TStreamDecision* TStreamPlan::Video() const
{
    for (const TStreamDecision& d : Streams)
        if (d.Kind == TStreamKind::Video && d.Reason != TStreamReason::ExtraVideo)
            return &d;
    return nullptr;
}

QString CodecKey(const QString& CodecText)
{
    // The word ends at the first space, comma or parenthesis: "H264 (High), yuv420p" gives "h264",
    // and a text starting with "(" gives an empty key.
    const QString t = CodecText.trimmed().toLower();
    int end = 0;
    while (end < t.size() && !t.at(end).isSpace() && t.at(end) != QLatin1Char(',') && t.at(end) != QLatin1Char('('))
        ++end;
    return t.left(end);
}

bool IsMp4VideoCodec(const QString& Codec)
{
    static const QStringList codecs = {QStringLiteral("h264"),       QStringLiteral("hevc"),
                                       QStringLiteral("av1"),        QStringLiteral("vp9"),
                                       QStringLiteral("mpeg4"),      QStringLiteral("mpeg2video"),
                                       QStringLiteral("mpeg1video")};
    return codecs.contains(Codec);
}

bool IsCoverPictureCodec(const QString& Codec)
{
    return Codec == QLatin1String("mjpeg") || Codec == QLatin1String("png");
}

bool IsMp4AudioCodec(const QString& Codec)
{
    static const QStringList codecs = {QStringLiteral("aac"),  QStringLiteral("mp3"),  QStringLiteral("ac3"),
                                       QStringLiteral("eac3"), QStringLiteral("opus"), QStringLiteral("alac")};
    return codecs.contains(Codec);
}

bool IsLosslessAudioCodec(const QString& Codec)
{
    static const QStringList codecs = {QStringLiteral("flac"),    QStringLiteral("alac"), QStringLiteral("truehd"),
                                       QStringLiteral("mlp"),     QStringLiteral("wavpack"), QStringLiteral("tta"),
                                       QStringLiteral("ape"),     QStringLiteral("shorten")};
    // Every "pcm_" variant counts as lossless besides the listed codecs.
    return codecs.contains(Codec) || Codec.startsWith(QLatin1String("pcm_"));
}

bool IsKnownAudioCodec(const QString& Codec)
{
    static const QStringList codecs = {
        QStringLiteral("vorbis"), QStringLiteral("mp2"),      QStringLiteral("mp1"),     QStringLiteral("wmav1"),
        QStringLiteral("wmav2"),  QStringLiteral("wmapro"),   QStringLiteral("wmalossless"), QStringLiteral("wmavoice"),
        QStringLiteral("cook"),   QStringLiteral("ra_144"),   QStringLiteral("ra_288"),  QStringLiteral("adpcm_ms"),
        QStringLiteral("amr_nb"), QStringLiteral("amr_wb"),   QStringLiteral("speex"),   QStringLiteral("dts"),
        QStringLiteral("flac"),   QStringLiteral("nellymoser"), QStringLiteral("atrac3"), QStringLiteral("qdm2")};
    // Recognised means listed here, lossless, MP4-suitable or an "adpcm_" variant; in this file it
    // picks between AudioNotForMp4 and UnknownCodec.
    return codecs.contains(Codec) || IsLosslessAudioCodec(Codec) || IsMp4AudioCodec(Codec)
           || Codec.startsWith(QLatin1String("adpcm_"));
}

bool IsHdrTransfer(const QString& Transfer)
{
    return Transfer == QLatin1String("smpte2084") || Transfer == QLatin1String("arib-std-b67");
}

int ChannelsOfLayout(const QString& Layout)
{
    QString t = Layout.trimmed().toLower();
    // A parenthesised suffix is cut first, so "5.1(side)" matches "5.1" and gives 6.
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren >= 0)
        t = t.left(paren);
    static const QList<QPair<QString, int>> named = {
        {QStringLiteral("mono"), 1}, {QStringLiteral("stereo"), 2}, {QStringLiteral("2.1"), 3},
        {QStringLiteral("3.0"), 3},  {QStringLiteral("quad"), 4},   {QStringLiteral("4.0"), 4},
        {QStringLiteral("4.1"), 5},  {QStringLiteral("5.0"), 5},    {QStringLiteral("5.1"), 6},
        {QStringLiteral("6.0"), 6},  {QStringLiteral("6.1"), 7},    {QStringLiteral("7.0"), 7},
        {QStringLiteral("7.1"), 8},  {QStringLiteral("downmix"), 2}, {QStringLiteral("hexagonal"), 6},
        {QStringLiteral("octagonal"), 8}};
    for (const auto& n : named)
        if (t == n.first)
            return n.second;
    // Otherwise a text such as "10 channels" gives 10, bounded to 0..64; anything else gives 0.
    if (t.endsWith(QLatin1String(" channels"))) {
        const QString number = t.left(t.indexOf(QLatin1Char(' ')));
        if (IsIntText(number))
            return qBound(0, TextToInt(number), 64);
    }
    return 0;
}

int AutoStreamAudioBitrate(int SourceKbps, qint64 StreamSize, qint64 DurationMs, int Channels,
                           const QString& SourceCodec, const QString& Encoder)
{
    const int maximum = MaxAudioBitrate(Encoder);
    // A lossy source's own bitrate is preferred; next comes the average from size and length,
    // where bytes * 8 / ms is kbit/s, so 1440000 bytes over 60000 ms give 192.
    if (SourceKbps > 0 && !IsLosslessAudioCodec(SourceCodec))
        return AutoAudioBitrate(SourceKbps, kDefaultAudioBitrate, kMinAutoAudioBitrate, maximum);
    if (StreamSize > 0 && DurationMs > 0 && !IsLosslessAudioCodec(SourceCodec)) {
        const qint64 kbps = StreamSize * 8 / DurationMs;
        // The average is capped at 65535 before it is narrowed to int.
        return AutoAudioBitrate(int(qMin<qint64>(kbps, 65535)), kDefaultAudioBitrate, kMinAutoAudioBitrate, maximum);
    }
    // Lossless sources, and sources without figures, get 64 kbps per channel with a floor of 128
    // (6 channels give 384, 2 give 128) before clamping between kMinAutoAudioBitrate and the
    // encoder's maximum; an unknown channel count uses kDefaultAudioBitrate.
    const int perChannel = Channels > 0 ? qMax(128, 64 * Channels) : kDefaultAudioBitrate;
    return qBound(kMinAutoAudioBitrate, perChannel, maximum);
}

TStreamPlan MakeStreamPlan(const TEncoderControls& Controls, const TVideoFileInfo& Source,
                           const TEncoderList& Encoders)
{
    TStreamPlan plan;
    // plan.bKnownStreams turns true only when at least one stream line was read.
    plan.Streams = SourceStreams(Source, plan.bKnownStreams);
    plan.bAllAudioTracks = Controls.bAllAudioTracks;
    plan.bFastStart = Controls.chFastStart;
    // The larger of the reported chapter count and the number of stored chapters is used.
    plan.Chapters = qMax(Source.ChapterCount, StoredChapters(Source));
    PlanVideo(plan, Controls, Source);
    PlanCover(plan);
    PlanAudio(plan, Controls, Source, Encoders);
    PlanSubtitles(plan, Controls);
    // PlanBurnIn runs after PlanSubtitles, so the picture-subtitle drop cannot overwrite its
    // BurnIn decision.
    PlanBurnIn(plan, Controls);
    // Attachment and data streams are dropped whatever the controls say.
    for (TStreamDecision& d : plan.Streams) {
        if (d.Kind == TStreamKind::Attachment)
            Drop(d, TStreamReason::AttachmentStream);
        else if (d.Kind == TStreamKind::Data)
            Drop(d, TStreamReason::DataStream);
    }
    return plan;
}
