/*
 * Turns a stream plan into the ffmpeg argument text and settings that the plan changes: the
 * per-stream option string, the tone-mapping filter chain, the x265 HDR parameter list, and a copy
 * of the encoder controls with unworkable choices replaced. GetStreamOptionsStr reads the plan's
 * video decision, kept covers, audio and subtitle decisions, and the source video's colour fields.
 * X265HdrParams reads only the source video's mastering-display and light-level side data. Small
 * helpers in the unnamed namespace quote titles and parse side-data text with regular expressions.
 * No state is kept; each function builds its result from its arguments alone.
 */
#include "encoding/StreamPlanParams.h"

#include "encoding/StreamPlan.h"
#include "media/VideoFileInfo.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// A title as one argument: no double quotes or line breaks.
QString TitleArgument(const QString& title)
{
    QString t = title;
    // Double quotes become single quotes and CR/LF become spaces, so a title cannot close the
    // surrounding quotes or split the argument; 'My "Cut"' gives "handler_name=My 'Cut'". Trimming
    // comes after the replacement, so a trailing line break becomes a space and is then removed.
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("\"handler_name=") + t.trimmed() + QLatin1Char('"');
}

void Select(TComboState& box, int index)
{
    // QList::value returns an empty string for an index outside Items, so an out-of-range index
    // leaves Text empty instead of failing.
    box.ItemIndex = index;
    box.Text = box.Items.value(index);
}

// "r(0.6800,0.3200)" -> the two numbers scaled by 50000, as x265 wants them.
QString Chromaticity(const QString& sideData, const QString& name, double scale)
{
    // The word boundary stops name from matching at the end of a longer word, and the two numbers
    // may be split by a comma or a space. With scale 50000, "g(0.2650,0.6900)" gives
    // "13250,34500".
    const QRegularExpression re(QStringLiteral("\\b") + name
                                + QStringLiteral("\\(\\s*([0-9.]+)\\s*[, ]\\s*([0-9.]+)\\s*\\)"));
    const QRegularExpressionMatch m = re.match(sideData);
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("%1,%2")
        .arg(qint64(std::llround(m.captured(1).toDouble() * scale)))
        .arg(qint64(std::llround(m.captured(2).toDouble() * scale)));
}

QString NumberAfter(const QString& text, const QString& key)
{
    // key goes into the pattern unescaped, so it must hold no regex metacharacters; only the first
    // match counts. "max_luminance=1000.000000" gives "1000.000000".
    const QRegularExpression re(key + QStringLiteral("\\s*=\\s*([0-9.]+)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

// Linearises at a nominal peak of 100, works in 32-bit float planar RGB, switches the primaries to
// BT.709 and applies hable with desaturation off. It then sets the BT.709 transfer, the matrix and
// limited range.
QString ToneMapFilterChain()
{
    return QStringLiteral("zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                          "zscale=t=bt709:m=bt709:r=tv,format=yuv420p");
}

QString X265HdrParams(const TVideoStreamInfo& Video)
{
    // Only PQ gets HDR10 parameters; HLG and SDR sources return an empty string.
    if (Video.ColorTransfer != QLatin1String("smpte2084"))
        return QString();
    // hdr10=1 stays even when none of the side data below can be parsed.
    QStringList p{QStringLiteral("hdr10=1")};
    const QString& md = Video.MasteringDisplay;
    const QString g = Chromaticity(md, QStringLiteral("g"), 50000);
    const QString b = Chromaticity(md, QStringLiteral("b"), 50000);
    const QString r = Chromaticity(md, QStringLiteral("r"), 50000);
    const QString wp = Chromaticity(md, QStringLiteral("wp"), 50000);
    const QString minL = NumberAfter(md, QStringLiteral("min_luminance"));
    const QString maxL = NumberAfter(md, QStringLiteral("max_luminance"));
    // master-display is written only when all six values parse, because a partial entry would be
    // wrong. Luminances are scaled by 10000 with max before min: max 1000 and min 0.005 give
    // L(10000000,50).
    if (!g.isEmpty() && !b.isEmpty() && !r.isEmpty() && !wp.isEmpty() && !minL.isEmpty() && !maxL.isEmpty())
        p << QStringLiteral("master-display=G(%1)B(%2)R(%3)WP(%4)L(%5,%6)")
                 .arg(g, b, r, wp)
                 .arg(qint64(std::llround(maxL.toDouble() * 10000)))
                 .arg(qint64(std::llround(minL.toDouble() * 10000)));
    // MaxCLL and MaxFALL are passed unscaled, as their text, and only as a pair.
    const QString cll = NumberAfter(Video.ContentLightLevel, QStringLiteral("MaxCLL"));
    const QString fall = NumberAfter(Video.ContentLightLevel, QStringLiteral("MaxFALL"));
    if (!cll.isEmpty() && !fall.isEmpty())
        p << QStringLiteral("max-cll=%1,%2").arg(cll, fall);
    return p.join(QLatin1Char(':'));
}

QString GetStreamOptionsStr(const TStreamPlan& Plan, const TVideoStreamInfo& Video)
{
    QStringList o;
    const TStreamDecision* video = Plan.Video();
    const QList<TStreamDecision> covers = Plan.Kept(TStreamKind::Picture);
    // Beside a kept cover the tag goes to video output 0 only, because a plain -tag:v would also
    // tag the cover. A dropped video gets no tag.
    if (video && video->Action != TStreamAction::Drop && !video->Tag.isEmpty())
        o << (covers.isEmpty() ? QStringLiteral("-tag:v") : QStringLiteral("-tag:v:0")) << video->Tag;
    if (Plan.Hdr == THdrHandling::ToneMapped) {
        // After tone-mapping the output is SDR, so the BT.709 tags are fixed; the final join with
        // spaces keeps this multi-word piece valid.
        o << QStringLiteral("-color_primaries bt709 -color_trc bt709 -colorspace bt709");
    } else if (Plan.Hdr == THdrHandling::Kept) {
        // Kept HDR copies each colour field the source states; an empty field writes no option.
        if (!Video.ColorPrimaries.isEmpty())
            o << QStringLiteral("-color_primaries") << Video.ColorPrimaries;
        if (!Video.ColorTransfer.isEmpty())
            o << QStringLiteral("-color_trc") << Video.ColorTransfer;
        if (!Video.ColorSpace.isEmpty())
            o << QStringLiteral("-colorspace") << Video.ColorSpace;
    }
    if (Plan.bStrictExperimental)
        o << QStringLiteral("-strict -2");
    // Titles are numbered by OutputIndex, the place among kept streams of that kind, so ":a:1" is
    // the second kept audio track, not source stream 1.
    for (TStreamKind kind : {TStreamKind::Audio, TStreamKind::Subtitle}) {
        const QString letter = kind == TStreamKind::Audio ? QStringLiteral("a") : QStringLiteral("s");
        for (const TStreamDecision& d : Plan.Kept(kind))
            if (!d.Title.trimmed().isEmpty())
                o << QStringLiteral("-metadata:s:") + letter + QLatin1Char(':') + QString::number(d.OutputIndex)
                  << TitleArgument(d.Title);
    }
    // Dispositions are written only for All tracks; with one track no audio disposition is written
    // here.
    if (Plan.bAllAudioTracks) {
        const QList<TStreamDecision> audio = Plan.Kept(TStreamKind::Audio);
        bool anyDefault = false;
        for (const TStreamDecision& d : audio)
            anyDefault = anyDefault || d.bDefault;
        for (const TStreamDecision& d : audio) {
            QStringList flags;
            // When no kept track is default in the source, output track 0 becomes default; a track
            // with no flag gets 0. For two tracks, none default and the second forced: a:0
            // default, a:1 forced.
            if (d.bDefault || (!anyDefault && d.OutputIndex == 0))
                flags << QStringLiteral("default");
            if (d.bForced)
                flags << QStringLiteral("forced");
            o << QStringLiteral("-disposition:a:") + QString::number(d.OutputIndex)
              << (flags.isEmpty() ? QStringLiteral("0") : flags.join(QLatin1Char('+')));
        }
    }
    // The cover after every other stream; the video piece's codec and
    // options name all video streams, so the cover's own copy comes later
    // and wins.
    for (const TStreamDecision& d : covers) {
        // The cover's OutputIndex is used as its video output number, in both -c:v and
        // -disposition:v.
        const QString v = QString::number(d.OutputIndex);
        o << QStringLiteral("-map 0:") + QString::number(d.SourceIndex) << QStringLiteral("-c:v:") + v
          << QStringLiteral("copy") << QStringLiteral("-disposition:v:") + v << QStringLiteral("attached_pic");
    }
    return o.join(QLatin1Char(' '));
}

TEncoderControls EffectiveControls(const TEncoderControls& Controls, const TStreamPlan& Plan)
{
    // Works on a copy, so the caller's controls stay unchanged.
    TEncoderControls e = Controls;
    const TStreamDecision* video = Plan.Video();
    if (video && video->Reason == TStreamReason::VideoNotForMp4)
        Select(e.cbVideoCodec, vciH264);
    // With All tracks the audio box is left as set; only the one-track case is rewritten below.
    if (Plan.bAllAudioTracks)
        return e;
    // Every audio decision is visited, dropped ones included, and each matching reason overwrites
    // the box, so the last match in source order wins. Other reasons, such as Asked or NotChosen,
    // leave the box alone.
    for (const TStreamDecision& d : Plan.OfKind(TStreamKind::Audio)) {
        switch (d.Reason) {
        case TStreamReason::AudioNotForMp4:
        case TStreamReason::UnknownCodec: Select(e.cbAudioCodec, aciAAC); break;
        case TStreamReason::SameCodecCopied: Select(e.cbAudioCodec, aciCopy); break;
        case TStreamReason::NoCodecParameters: Select(e.cbAudioCodec, aciDontCopy); break;
        default: break;
        }
    }
    return e;
}
