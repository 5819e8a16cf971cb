/*
 * Puts the item lists into the boxes of an encoder controls record and resets its settings to
 * their defaults. PrepareControls fills each box from the control lists with item 0 selected, and
 * builds the output folder box from the active entries of the folder list. SetDefaultParams works
 * on the lists already in place: it renames item 0 of the audio bitrate and sampling boxes,
 * reselects item 0 of most boxes and resets the check boxes, numbers, parameters and range. Run on
 * boxes with no items, it leaves each box at index -1 with an empty text.
 */
#include "encoding/EncoderDefaults.h"

#include "config/ListFileRec.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "lang/AppStrings.h"

namespace {

// Replaces the list and selects item 0. An empty list gives index -1 and an empty text, because
// QStringList::value returns an empty string for an index out of range.
void Fill(TComboState& box, const QStringList& items)
{
    box.Items = items;
    box.ItemIndex = items.isEmpty() ? -1 : 0;
    box.Text = items.value(0);
}

// Makes the same selection as Fill but keeps the items, so any text typed into the box is replaced
// by item 0's text.
void SelectFirst(TComboState& box)
{
    box.ItemIndex = box.Items.isEmpty() ? -1 : 0;
    box.Text = box.Items.value(0);
}

}  // namespace

void PrepareControls(TEncoderControls& c, const TControlLists& l, const QList<TListFileRec>& outputDirs,
                     const QString& desktopDir)
{
    Fill(c.cbVideoCodec, l.cbVideoCodec);
    Fill(c.cbVideoBitrate, l.cbVideoBitrate);
    Fill(c.cbVideoFPS, l.cbVideoFPS);
    Fill(c.cbVideoAspect, l.cbVideoAspect);
    Fill(c.cbVideoThreads, l.cbVideoThreads);
    Fill(c.cbVideoPreset, l.cbVideoPreset);
    Fill(c.cbx264Profile, l.cbx264Profile);
    Fill(c.cbx265Profile, l.cbx265Profile);
    Fill(c.cbx264Level, l.cbx264Level);
    Fill(c.cbx265Level, l.cbx265Level);
    Fill(c.cbx264Tune, l.cbx264Tune);
    Fill(c.cbx265Tune, l.cbx265Tune);
    Fill(c.cbAudioCodec, l.cbAudioCodec);
    Fill(c.cbAudioBitrate, l.cbAudioBitrate);
    Fill(c.cbAudioSampling, l.cbAudioSampling);
    Fill(c.cbAudioChannels, l.cbAudioChannels);
    Fill(c.cbAudioTrackNo, l.cbAudioTrackNo);
    Fill(c.cbSubtitles, l.cbSubtitles);
    Fill(c.cbInterlacing, l.cbInterlacing);
    Fill(c.cbConvertColors, l.cbConvertColors);
    Fill(c.cbRotate, l.cbRotate);
    Fill(c.cbResolution, l.cbResolution);
    Fill(c.cbOutputExt, l.cbOutputExt);
    Fill(c.cbOutDirMode, l.cbOutDirMode);
    Fill(c.cbOutputExists, l.cbOutputExists);
    Fill(c.cbAfterConversion, l.cbAfterConversion);

    c.cbOutDir.Items.clear();
    for (const TListFileRec& dir : outputDirs)
        if (dir.Active)
            c.cbOutDir.Items << dir.ItemValue;
    // No item is selected: the chosen folder is carried by Text alone, even when it equals one of
    // the list entries.
    c.cbOutDir.ItemIndex = -1;
    // A folder text already in the record is kept; only an empty one falls back to desktopDir.
    if (c.cbOutDir.Text.isEmpty())
        c.cbOutDir.Text = desktopDir;
}

void SetDefaultParams(TEncoderControls& c)
{
    // The rename comes before the SelectFirst loop below, so the bitrate and sampling box texts
    // pick up the new Auto text as well.
    const QString autoText = Lang().Main.Auto;
    for (TComboState* box : {&c.cbAudioBitrate, &c.cbAudioSampling})
        if (!box->Items.isEmpty())
            box->Items[0] = autoText;

    for (TComboState* box :
         {&c.cbVideoCodec, &c.cbVideoBitrate, &c.cbVideoFPS, &c.cbVideoAspect, &c.cbVideoThreads, &c.cbVideoPreset,
          &c.cbx264Profile, &c.cbx265Profile, &c.cbx264Level, &c.cbx265Level, &c.cbx264Tune, &c.cbx265Tune,
          &c.cbAudioCodec, &c.cbAudioBitrate, &c.cbAudioSampling, &c.cbAudioChannels, &c.cbAudioTrackNo,
          &c.cbSubtitles, &c.cbInterlacing, &c.cbConvertColors, &c.cbResolution, &c.cbAfterConversion})
        SelectFirst(*box);

    c.chVideo2Pass = false;
    c.udResWidth = 854;
    c.udResHeight = 480;
    c.chConvertColors = false;
    c.chBrightness = false;
    c.chSaturation = false;
    c.chFlipHorizontal = false;
    c.chFlipVertical = false;
    c.chNegative = false;
    c.chRotate = false;
    c.tbBrightness = 0;
    c.tbSaturation = 10;
    c.cbRotate.Text = QStringLiteral("180");
    // The rotation box allows typed text, so the index follows the text: it is -1 when no item
    // reads exactly "180".
    c.cbRotate.ItemIndex = c.cbRotate.Items.indexOf(c.cbRotate.Text);
    c.udCropTop = 0;
    c.udCropBottom = 0;
    c.udCropLeft = 0;
    c.udCropRight = 0;
    c.tbAudioVolume = 100;
    c.chBurnForcedSubtitles = false;
    c.meParams.clear();
    c.chTimeStart = false;
    c.udTimeStartH = 0;
    c.udTimeStartM = 0;
    c.udTimeStartS = 0;
    c.udTimeStartMs = 0;
    c.chTimeEnd = false;
    c.udTimeEndH = 0;
    c.udTimeEndM = 0;
    c.udTimeEndS = 0;
    c.udTimeEndMs = 0;
}
