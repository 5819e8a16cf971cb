/*
 * Builds the value lists of the encoder and output boxes from fixed texts and the current string
 * table, and keeps box states in line with them. RefreshControlLists walks a table of
 * member-pointer pairs and hands each box, with its old and new list, to RefreshBox. The audio
 * track functions keep a last "All tracks" item in the track box and tie its selection to
 * bAllAudioTracks in both directions. Quality items of the video bitrate box are written from, and
 * parsed back with, one string-table pattern.
 */
#include "encoding/ControlLists.h"

#include "encoding/EncoderControls.h"
#include "encoding/PieceErrors.h"
#include "lang/AppStrings.h"
#include "lang/LangText.h"

namespace {

QStringList WithAuto(const QStringList& items)
{
    return QStringList{Lang().Main.Auto} + items;
}

// Both ends are inclusive, and from > to gives an empty list: (15, 345, 15) gives 15, 30 .. 345,
// 23 texts.
QStringList NumberTexts(int from, int to, int step)
{
    QStringList result;
    for (int n = from; n <= to; n += step)
        result << QString::number(n);
    return result;
}

// A box of the controls record and its list.
struct TBoxList {
    TComboState TEncoderControls::*Box;
    QStringList TControlLists::*List;
};

// Each pair names one box in the controls record and its list in TControlLists; a box left out of
// this table keeps its old texts after a language change.
constexpr TBoxList kRefreshedBoxes[] = {
    {&TEncoderControls::cbVideoCodec, &TControlLists::cbVideoCodec},
    {&TEncoderControls::cbVideoBitrate, &TControlLists::cbVideoBitrate},
    {&TEncoderControls::cbVideoFPS, &TControlLists::cbVideoFPS},
    {&TEncoderControls::cbVideoAspect, &TControlLists::cbVideoAspect},
    {&TEncoderControls::cbVideoThreads, &TControlLists::cbVideoThreads},
    {&TEncoderControls::cbVideoPreset, &TControlLists::cbVideoPreset},
    {&TEncoderControls::cbx264Profile, &TControlLists::cbx264Profile},
    {&TEncoderControls::cbx265Profile, &TControlLists::cbx265Profile},
    {&TEncoderControls::cbx264Level, &TControlLists::cbx264Level},
    {&TEncoderControls::cbx265Level, &TControlLists::cbx265Level},
    {&TEncoderControls::cbx264Tune, &TControlLists::cbx264Tune},
    {&TEncoderControls::cbx265Tune, &TControlLists::cbx265Tune},
    {&TEncoderControls::cbAudioCodec, &TControlLists::cbAudioCodec},
    {&TEncoderControls::cbAudioBitrate, &TControlLists::cbAudioBitrate},
    {&TEncoderControls::cbAudioSampling, &TControlLists::cbAudioSampling},
    {&TEncoderControls::cbAudioChannels, &TControlLists::cbAudioChannels},
    {&TEncoderControls::cbAudioTrackNo, &TControlLists::cbAudioTrackNo},
    {&TEncoderControls::cbSubtitles, &TControlLists::cbSubtitles},
    {&TEncoderControls::cbInterlacing, &TControlLists::cbInterlacing},
    {&TEncoderControls::cbConvertColors, &TControlLists::cbConvertColors},
    {&TEncoderControls::cbResolution, &TControlLists::cbResolution},
    {&TEncoderControls::cbOutDirMode, &TControlLists::cbOutDirMode},
    {&TEncoderControls::cbOutputExists, &TControlLists::cbOutputExists},
    {&TEncoderControls::cbAfterConversion, &TControlLists::cbAfterConversion},
};

// A changed entry is looked up in the box by its old text, not by index, so only its first match
// is renamed; the box text is renamed on its own, even when the item is missing from Items.
void RefreshBox(TComboState& Box, const QStringList& Before, const QStringList& After)
{
    // Entries of Before past the end of After are not looked at and stay in the box.
    for (int i = 0; i < qMin(Before.size(), After.size()); ++i) {
        if (Before.at(i) == After.at(i))
            continue;
        // Fixed entries sit at their list position (inserted values only
        // ever come after item 0).
        const int pos = Box.Items.indexOf(Before.at(i));
        if (pos >= 0)
            Box.Items[pos] = After.at(i);
        if (Box.Text == Before.at(i))
            Box.Text = After.at(i);
    }
    // A longer After inserts each new entry at its own index, clamped to the end of the box,
    // unless the box already holds that text: with Before of 2 and After of 3 entries, After[2]
    // goes in at position 2.
    for (int i = Before.size(); i < After.size(); ++i)
        if (!Box.Items.contains(After.at(i)))
            Box.Items.insert(qMin<int>(i, Box.Items.size()), After.at(i));
}

}  // namespace

void RefreshControlLists(TEncoderControls& Controls, const TControlLists& Before, const TControlLists& After)
{
    for (const TBoxList& b : kRefreshedBoxes)
        RefreshBox(Controls.*(b.Box), Before.*(b.List), After.*(b.List));
}

QList<int> VideoBitrateSteps()
{
    // A running sum: ten steps of 50, ten of 100, fourteen of 250, ten of
    // 500, ten of 1000 and ten of 2500.
    static const struct { int Count; int Step; } runs[] = {
        {10, 50}, {10, 100}, {14, 250}, {10, 500}, {10, 1000}, {10, 2500}};
    // The steps run 50 .. 500, 600 .. 1500, 1750 .. 5000, 5500 .. 10000, 11000 .. 20000 and 22500
    // .. 45000.
    QList<int> result;
    int sum = 0;
    for (const auto& run : runs)
        for (int i = 0; i < run.Count; ++i)
            result << (sum += run.Step);
    return result;
}

QString VideoQualityItem(int Quality)
{
    // VideoQualityOfText reads this same pattern back, so an item made here parses to the number
    // it was made from.
    return ExpandWithValue(TextOr(Lang().Main.VideoQualityItem, "Quality %s"), QString::number(Quality));
}

int VideoQualityOfText(const QString& BoxText)
{
    const QString text = BoxText.trimmed();
    // The English pattern is always understood, so that a typed value keeps
    // its meaning after a change of language.
    for (const QString& pattern : {TextOr(Lang().Main.VideoQualityItem, "Quality %s"), QStringLiteral("Quality %s")}) {
        // The pattern is split at "%s" into head and tail; a pattern without "%s" is skipped. With
        // "Quality %s" and the text "quality 23", head is "Quality ", tail is empty, and the
        // middle "23" gives 23.
        const int at = pattern.indexOf(QLatin1String("%s"));
        if (at < 0)
            continue;
        const QString head = pattern.left(at);
        const QString tail = pattern.mid(at + 2);
        // The text must be longer than head and tail together, so an empty number is never parsed.
        if (text.size() <= head.size() + tail.size() || !text.startsWith(head, Qt::CaseInsensitive)
            || !text.endsWith(tail, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = text.mid(head.size(), text.size() - head.size() - tail.size()).toInt(&ok);
        // A number outside the range, such as "Quality 60", fails this pattern and falls through
        // to the next one, then to 0.
        if (ok && n >= kMinVideoQuality && n <= kMaxVideoQuality)
            return n;
    }
    return 0;
}

QString AudioTrackAutoItem()
{
    return Lang().Main.Auto + QLatin1Char(' ') + Lang().Main.FirstAudioTrack;
}

QString AudioTrackAllItem()
{
    return Lang().Main.AllAudioTracks;
}

int AudioTrackAllIndex(const TComboState& Box)
{
    // At least two items are needed, so item 0 (Auto) is never taken for the All item even when
    // its text matches.
    const int last = int(Box.Items.size()) - 1;
    return last >= 1 && Box.Items.at(last) == AudioTrackAllItem() ? last : -1;
}

void SyncAudioTrackBox(TEncoderControls& Controls)
{
    TComboState& box = Controls.cbAudioTrackNo;
    int all = AudioTrackAllIndex(box);
    // With the mode on and the item missing, an empty box first gets Auto, so All lands at index 1
    // or later, where AudioTrackAllIndex can find it.
    if (Controls.bAllAudioTracks) {
        if (all < 0) {
            if (box.Items.isEmpty())
                box.Items << AudioTrackAutoItem();
            box.Items << AudioTrackAllItem();
            all = int(box.Items.size()) - 1;
        }
        box.ItemIndex = all;
    } else if (all >= 0 && box.ItemIndex == all) {
        box.ItemIndex = 0;
    } else {
        // Any other selection returns here without rewriting the box text.
        return;
    }
    box.Text = box.Items.value(box.ItemIndex);
}

void ReadAudioTrackMode(TEncoderControls& Controls)
{
    const int all = AudioTrackAllIndex(Controls.cbAudioTrackNo);
    Controls.bAllAudioTracks = all >= 0 && Controls.cbAudioTrackNo.ItemIndex == all;
}

void SetAudioTrackItems(TEncoderControls& Controls, const QStringList& Items)
{
    TComboState& box = Controls.cbAudioTrackNo;
    const int before = box.ItemIndex;
    box.Items = Items;
    // An empty list still gets Auto, so All never sits at index 0.
    if (box.Items.isEmpty())
        box.Items << AudioTrackAutoItem();
    box.Items << AudioTrackAllItem();
    if (Controls.bAllAudioTracks)
        box.ItemIndex = int(box.Items.size()) - 1;
    else
        box.ItemIndex = (before >= 0 && before < box.Items.size() - 1) ? before : 0;
    box.Text = box.Items.value(box.ItemIndex);
}

TControlLists GetControlLists(const QStringList& resolutionItems)
{
    const auto& m = Lang().Main;
    // Both codec lists hold five entries, the 0..4 range CodecChoice.cpp accepts; the audio track
    // list starts with only Auto and All.
    TControlLists l;
    l.cbVideoCodec = {QStringLiteral("H.264 / AVC"), QStringLiteral("H.265 / HEVC"), QStringLiteral("Xvid"),
                      m.VideoCodec_Copy, m.VideoCodec_DontCopy};
    QStringList bitrates;
    for (int b : VideoBitrateSteps())
        bitrates << QString::number(b);
    QStringList qualities;
    for (int q = kFirstQualityItem; q <= kLastQualityItem; ++q)
        qualities << VideoQualityItem(q);
    // Order of the bitrate box: Auto, the eleven quality items 18..28, then the 64 bitrates.
    l.cbVideoBitrate = WithAuto(qualities + bitrates);
    l.cbVideoFPS = WithAuto({"14.985", "24", "23.976", "25", "29.97", "30", "50"});
    l.cbVideoAspect = WithAuto({"5:4", "4:3", "1.43", "3:2", "16:10", "16:9", "1.85", "2.39"});
    l.cbVideoThreads = WithAuto(NumberTexts(1, 24, 1));
    l.cbVideoPreset = WithAuto({"ultrafast", "superfast", "veryfast", "faster", "fast", "medium", "slow",
                                "slower", "veryslow", "placebo"});
    l.cbx264Profile = WithAuto({"baseline", "main", "high", "high10", "high422", "high444"});
    l.cbx265Profile = WithAuto({"main", "main10", "mainstillpicture", "main422-8", "main422-10", "main444-8",
                                "main444-10"});
    l.cbx264Level = WithAuto({"1", "1b", "1.1", "1.2", "1.3", "2", "2.1", "2.2", "3", "3.1", "3.2", "4", "4.1",
                              "4.2", "5", "5.1", "5.2"});
    l.cbx265Level = WithAuto({"1", "2", "2.1", "3", "3.1", "4", "4.1", "5", "5.1", "5.2", "6", "6.1", "6.2", "8.5"});
    l.cbx264Tune = WithAuto({"film", "animation", "grain", "stillimage", "psnr", "ssim", "fastdecode",
                             "zerolatency"});
    l.cbx265Tune = WithAuto({"psnr", "ssim", "grain", "fastdecode", "zerolatency"});
    l.cbAudioCodec = {m.Auto, QStringLiteral("AAC - Advanced Audio Codec"), QStringLiteral("MP3 - MPEG-1 Layer 3"),
                      m.AudioCodec_Copy, m.AudioCodec_DontCopy};
    l.cbAudioBitrate = WithAuto({"8", "16", "24", "32", "40", "48", "56", "64", "80", "96", "112", "128", "160",
                                 "192", "224", "256", "320", "384", "448", "512", "576", "640"});
    l.cbAudioSampling = WithAuto({"16000", "22050", "24000", "32000", "44100", "48000"});
    l.cbAudioChannels = WithAuto({"1 - Mono", "2 - Stereo", "4 - AAC only", "5 - AAC only", "6 - AAC only"});
    l.cbAudioTrackNo = {AudioTrackAutoItem(), AudioTrackAllItem()};
    l.cbSubtitles = {m.cbSubtitles_Drop, m.cbSubtitles_KeepText};
    l.cbInterlacing = {m.Auto, m.cbInterlacing_Deinterlace, m.cbInterlacing_KeepOriginal};
    l.cbConvertColors = {QStringLiteral("grayscale"), QStringLiteral("sepia")};
    l.cbRotate = NumberTexts(15, 345, 15);
    // Custom stays at index 1, which ControlStates.cpp tests to enable the width and height
    // fields.
    l.cbResolution = QStringList{m.Auto, m.Custom} + resolutionItems;
    l.cbOutputExt = {QStringLiteral(".mp4"), QStringLiteral(".m4v")};
    l.cbOutDirMode = {m.OutDirMode_TheSame, m.OutDirMode_Desktop, m.OutDirMode_MyVideos, m.OutDirMode_MyDocuments,
                      m.OutDirMode_Custom};
    l.cbOutputExists = {m.cbOutputExists_Rename, m.cbOutputExists_Overwrite, m.cbOutputExists_Skip};
    l.cbAfterConversion = {m.cbAfterConversion_DoNothing, m.cbAfterConversion_CloseApplication,
                           m.cbAfterConversion_CloseWindows};
    return l;
}

bool IsAutoText(const QString& boxText)
{
    // Only the current language's Auto counts; after a language change, an Auto text of the old
    // language no longer matches.
    return boxText.trimmed().toUpper() == Lang().Main.Auto.toUpper();
}
