/*
 * Turns a stream plan into text for the user in three forms. A one-line summary covers the kept
 * and wanted video, audio and subtitle streams. A line per source stream gives its decision and
 * reason, and a note lists only the decisions worth telling. Every label and sentence comes from
 * Lang().Main; the code here adds stream numbers, codec names, languages, titles and separators.
 * StreamDecisionText and StreamReasonText are shared by the forms, and each call rebuilds its text
 * from the plan.
 */
#include "encoding/StreamPlanText.h"

#include "encoding/StreamPlan.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"

namespace {

// The arrow joins a stream to what it becomes, the dot separates summary items, and the dash
// separates a decision from its reason.
const QString kArrow = QStringLiteral("\u2192");
const QString kDot = QStringLiteral(" \u00b7 ");
const QString kDash = QStringLiteral(" \u2014 ");

QString KindText(TStreamKind kind)
{
    const auto& m = Lang().Main;
    // The switch names every kind; the final return only serves a value outside the enum.
    switch (kind) {
    case TStreamKind::Video: return m.PlanKindVideo;
    case TStreamKind::Audio: return m.PlanKindAudio;
    case TStreamKind::Subtitle: return m.PlanKindSubtitle;
    case TStreamKind::Picture: return m.PlanKindPicture;
    case TStreamKind::Attachment: return m.PlanKindAttachment;
    case TStreamKind::Data: return m.PlanKindData;
    }
    return QString();
}

QString CodecText(const TStreamDecision& d)
{
    // "?" marks a codec the analysis could not name.
    return d.Codec.isEmpty() ? QStringLiteral("?") : d.Codec;
}

// The codec as the summary names it: ffmpeg's name, except the subtitle
// formats whose names are long and better known by a short one.
QString SummaryCodecText(const TStreamDecision& d)
{
    static const QList<QPair<QLatin1String, QLatin1String>> shortNames = {
        {QLatin1String("subrip"), QLatin1String("srt")},
        {QLatin1String("hdmv_pgs_subtitle"), QLatin1String("pgs")},
        {QLatin1String("dvd_subtitle"), QLatin1String("vobsub")},
        {QLatin1String("dvb_subtitle"), QLatin1String("dvb")},
    };
    // Only subtitle codecs are shortened, so hdmv_pgs_subtitle shows as pgs. Other subtitle codecs
    // and all other kinds keep ffmpeg's name or "?".
    if (d.Kind == TStreamKind::Subtitle)
        for (const auto& n : shortNames)
            if (d.Codec == n.first)
                return n.second;
    return CodecText(d);
}

// Shown in the summary: what the settings take, and what they wanted but
// cannot have.
bool InSummary(const TStreamDecision& d)
{
    // Pictures, attachments and data streams never appear. A dropped stream appears only when it
    // was wanted but could not be kept; one not chosen, or dropped by the subtitle box, stays out.
    if (d.Kind != TStreamKind::Video && d.Kind != TStreamKind::Audio && d.Kind != TStreamKind::Subtitle)
        return false;
    return d.Action != TStreamAction::Drop
           || (d.Reason != TStreamReason::NotChosen && d.Reason != TStreamReason::SubtitlesDropped);
}

QString SummaryItem(const TStreamDecision& d, int number)
{
    const auto& m = Lang().Main;
    QString item;
    // The video gets its letter alone and no language. Audio and subtitles add their number among
    // source streams of their kind, counted by the caller.
    if (d.Kind == TStreamKind::Video)
        item = m.PlanVideoLetter;
    else
        item = (d.Kind == TStreamKind::Audio ? m.PlanAudioLetter : m.PlanSubtitleLetter) + QString::number(number);
    item += QLatin1Char(' ') + SummaryCodecText(d);
    if (!d.Language.isEmpty() && d.Kind != TStreamKind::Video)
        item += QLatin1Char(' ') + d.Language;
    const QString what = StreamDecisionText(d);
    // A conversion is joined by the arrow so it reads as codec becoming encoder; copy, drop and
    // burn-in follow after a space.
    if (d.Action == TStreamAction::Convert)
        item += kArrow + what;
    else
        item += QLatin1Char(' ') + what;
    return item;
}

}  // namespace

QString StreamDecisionText(const TStreamDecision& d)
{
    const auto& m = Lang().Main;
    // Drop and burn-in give fixed words. A copy adds its tag after an arrow when one is set, so
    // copied HEVC shows the copy word followed by →hvc1.
    if (d.Action == TStreamAction::Drop)
        return m.PlanDropped;
    if (d.Action == TStreamAction::BurnIn)
        return m.PlanBurnedIn;
    if (d.Action == TStreamAction::Copy)
        return d.Tag.isEmpty() ? m.PlanCopy : m.PlanCopy + kArrow + d.Tag;
    QString t = d.Encoder;
    // libfdk_aac is shown as aac, so both AAC encoders read the same.
    if (t == QLatin1String("libfdk_aac"))
        t = QStringLiteral("aac");
    // Bitrate and channels appear only when positive; -1 adds nothing. AAC at 384 kbit/s to 6
    // channels gives "aac 384k" plus the channel text.
    if (d.BitrateKbps > 0)
        t += QLatin1Char(' ') + QString::number(d.BitrateKbps) + QLatin1Char('k');
    if (d.OutChannels > 0)
        t += QLatin1Char(' ') + ExpandLangText(m.PlanChannels, QString::number(d.OutChannels));
    if (!d.Tag.isEmpty())
        t += kArrow + d.Tag;
    return t;
}

QString StreamReasonText(const TStreamDecision& d)
{
    const auto& m = Lang().Main;
    switch (d.Reason) {
    case TStreamReason::Asked: return m.PlanReasonAsked;
    case TStreamReason::NotChosen: return m.PlanReasonNotChosen;
    case TStreamReason::ExtraVideo: return m.PlanReasonExtraVideo;
    case TStreamReason::CoverArt: return m.PlanReasonCoverArt;
    case TStreamReason::CoverArtKept: return m.PlanReasonCoverArtKept;
    case TStreamReason::VideoNotForMp4: return m.PlanReasonVideoNotForMp4;
    case TStreamReason::AudioNotForMp4: return m.PlanReasonAudioNotForMp4;
    case TStreamReason::UnknownCodec: return m.PlanReasonUnknownCodec;
    case TStreamReason::NoCodecParameters: return m.PlanReasonNoCodecParameters;
    case TStreamReason::FlacCopied: return m.PlanReasonFlacCopied;
    case TStreamReason::DtsCopied: return m.PlanReasonDtsCopied;
    case TStreamReason::SameCodecCopied: return m.PlanReasonSameCodecCopied;
    case TStreamReason::PictureSubtitle: return m.PlanReasonPictureSubtitle;
    case TStreamReason::SubtitlesDropped: return m.PlanReasonSubtitlesDropped;
    case TStreamReason::AttachmentStream: return m.PlanReasonAttachment;
    case TStreamReason::DataStream: return m.PlanReasonDataStream;
    case TStreamReason::BurnedIn: return m.PlanReasonBurnedIn;
    case TStreamReason::BurnInNeedsEncoding: return m.PlanReasonBurnInNeedsEncoding;
    }
    return QString();
}

bool IsNotedDecision(const TStreamDecision& d)
{
    // The listed reasons are the expected outcomes and stay out of the note. Every other reason
    // gets a note line.
    switch (d.Reason) {
    case TStreamReason::Asked:
    case TStreamReason::NotChosen:
    case TStreamReason::SameCodecCopied:
    case TStreamReason::SubtitlesDropped:
    case TStreamReason::BurnedIn:
    case TStreamReason::CoverArtKept: return false;
    default: return true;
    }
}

QString StreamPlanSummary(const TStreamPlan& Plan)
{
    QStringList items;
    int audio = 0;
    int subtitles = 0;
    // Counting happens before the InSummary check, so numbers follow source order among all
    // streams of the kind, hidden ones included. With audio 1 not chosen and audio 2 kept, the one
    // item shown is numbered 2.
    for (const TStreamDecision& d : Plan.Streams) {
        if (d.Kind == TStreamKind::Audio)
            ++audio;
        else if (d.Kind == TStreamKind::Subtitle)
            ++subtitles;
        if (InSummary(d))
            items << SummaryItem(d, d.Kind == TStreamKind::Audio ? audio : subtitles);
    }
    return items.join(kDot);
}

QStringList StreamPlanLines(const TStreamPlan& Plan)
{
    const auto& m = Lang().Main;
    QStringList lines;
    for (const TStreamDecision& d : Plan.Streams) {
        // Every stream gets a line, dropped ones too: #0:N, kind, codec, language, quoted title
        // and default and forced marks, then the decision and its reason.
        QString line = QStringLiteral("#0:") + QString::number(d.SourceIndex) + QLatin1Char(' ') + KindText(d.Kind)
                       + QLatin1Char(' ') + CodecText(d);
        if (!d.Language.isEmpty())
            line += QLatin1Char(' ') + d.Language;
        if (!d.Title.isEmpty())
            line += QStringLiteral(" \"") + d.Title + QLatin1Char('"');
        if (d.bDefault)
            line += QLatin1Char(' ') + m.PlanDefault;
        if (d.bForced)
            line += QLatin1Char(' ') + m.PlanForced;
        line += QLatin1Char(' ') + kArrow + QLatin1Char(' ') + StreamDecisionText(d) + kDash + StreamReasonText(d);
        lines << line;
    }
    // After the streams come lines for the HDR handling, a seek before the input, chapters and
    // fast start, each only when it applies.
    if (Plan.Hdr == THdrHandling::ToneMapped)
        lines << ExpandLangText(m.PlanHdrToneMapped, Plan.HdrTransfer);
    else if (Plan.Hdr == THdrHandling::Kept)
        lines << ExpandLangText(m.PlanHdrKept, Plan.HdrTransfer);
    else if (Plan.Hdr == THdrHandling::Copied)
        lines << ExpandLangText(m.PlanHdrCopied, Plan.HdrTransfer);
    // Both the flag and a positive offset are needed. The offset is shown in seconds with three
    // decimals, so 1500 ms gives 1.500.
    if (Plan.bSeekBeforeInput && Plan.CutStartMs > 0)
        lines << ExpandLangText(m.PlanCutBeforeKeyFrame, QString::number(Plan.CutStartMs / 1000.0, 'f', 3));
    if (Plan.Chapters > 0)
        lines << ExpandLangText(m.PlanChapters, QString::number(Plan.Chapters));
    if (Plan.bFastStart)
        lines << m.PlanFastStart;
    return lines;
}

QString StreamPlanNote(int FileNo, const QString& Input, const TStreamPlan& Plan)
{
    const auto& m = Lang().Main;
    QStringList lines;
    for (const TStreamDecision& d : Plan.Streams) {
        if (!IsNotedDecision(d))
            continue;
        // Each noted stream becomes "#0:N codec (language): reason".
        QString line = QStringLiteral("#0:") + QString::number(d.SourceIndex) + QLatin1Char(' ') + CodecText(d);
        if (!d.Language.isEmpty())
            line += QStringLiteral(" (") + d.Language + QLatin1Char(')');
        lines << line + QStringLiteral(": ") + StreamReasonText(d);
    }
    // Tone-mapping is the only HDR outcome noted here; kept or copied HDR is not mentioned.
    if (Plan.Hdr == THdrHandling::ToneMapped)
        lines << ExpandLangText(m.PlanHdrToneMapped, Plan.HdrTransfer);
    // With nothing noted the result is empty, not a heading without lines.
    if (lines.isEmpty())
        return QString();
    // The heading carries the file number and input name, and lines are separated by CRLF.
    return ExpandLangText(m.PlanNotes, QString::number(FileNo), Input) + QStringLiteral("\r\n")
           + lines.join(QStringLiteral("\r\n"));
}
