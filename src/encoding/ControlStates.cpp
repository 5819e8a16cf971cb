/*
 * Works out, from the encoder controls record and a summary of the file list, which main window
 * controls are enabled or visible and what some captions read, without touching any widget.
 * InitControls records each decision by object name in a TStateBuilder and returns the collected
 * TControlStates. Most video and audio controls follow whether the codec boxes re-encode; list
 * actions follow the row, check and selection counts.
 */
#include "encoding/ControlStates.h"

#include "encoding/AudioParams.h"
#include "encoding/CodecChoice.h"
#include "encoding/EncoderControls.h"
#include "encoding/PieceErrors.h"
#include "lang/AppStrings.h"
#include "support/NumberText.h"

#include <initializer_list>

namespace {

// Each name gets its entry on first use, and each call sets only its own field, so Enable, Show
// and Caption on one name combine.
class TStateBuilder {
public:
    void Enable(std::initializer_list<const char*> names, bool enabled)
    {
        for (const char* name : names)
            m_states.Items[QString::fromLatin1(name)].Enabled = enabled;
    }
    void Show(const char* name, bool visible) { m_states.Items[QString::fromLatin1(name)].Visible = visible; }
    void Caption(const QString& name, const QString& caption)
    {
        TControlState& s = m_states.Items[name];
        s.HasCaption = true;
        s.Caption = caption;
    }
    TControlStates Result() const { return m_states; }

private:
    TControlStates m_states;
};

// Positions are tenths: 15 is shown from 1.5.
QString TrackBarValueText(int position)
{
    return FloatToShortText(position / 10.0, 2);
}

}  // namespace

TControlStates InitControls(const TEncoderControls& c, const TListState& list)
{
    TStateBuilder b;
    const int video = VideoCodecIndex(c);
    const bool encVideo = IsVideoEncoding(c);
    const bool encAudio = IsAudioEncoding(c);
    const bool x264 = video == vciH264;
    const bool x265 = video == vciH265;

    b.Enable({"cbVideoCodec", "lblVideoCodec", "cbAudioCodec", "lblAudioCodec"}, true);
    b.Enable({"cbVideoBitrate", "lblVideoBitrate", "cbVideoFPS", "lblVideoFPS", "cbVideoAspect", "lblVideoAspect"},
        encVideo);
    // A constant quality has no bitrate for a first pass to meet.
    b.Enable({"chVideo2Pass"}, encVideo && EncoderVideoQuality(c) == 0);
    b.Enable({"cbVideoThreads", "lblVideoThreads", "cbVideoPreset", "lblVideoPreset", "lblVideoTune"}, x264 || x265);
    b.Enable({"cbx264Profile", "lblVideoProfile", "cbx264Level", "lblVideoLevel", "cbx264Tune"}, x264);
    // x264 || !x265 is true for every codec but H.265, so exactly one of the two tune boxes is
    // visible.
    b.Show("cbx264Tune", x264 || !x265);
    b.Enable({"cbx265Tune", "cbx265Profile", "cbx265Level"}, x265);
    b.Show("cbx265Tune", x265);
    b.Show("cbx265Profile", false);
    b.Show("cbx265Level", false);

    b.Enable({"cbAudioBitrate", "lblAudioBitrate", "cbAudioSampling", "lblAudioSampling", "cbAudioChannels",
                 "lblAudioChannels", "tbAudioVolume", "lblAudioVolume"},
        encAudio);
    b.Caption(QStringLiteral("lblAudioVolume"), VolumeLabelText(c.tbAudioVolume));
    // Enabled for every audio index below Don't copy: -1, Auto, AAC, MP3 and Copy.
    b.Enable({"cbAudioTrackNo", "gbAudioTrackNo"}, AudioCodecIndex(c) < aciDontCopy);
    b.Enable({"cbSubtitles", "lblSubtitles"}, true);

    b.Enable({"cbInterlacing", "cbResolution", "udCropTop", "edCropTop", "udCropBottom", "edCropBottom", "udCropLeft",
                 "edCropLeft", "udCropRight", "edCropRight", "chConvertColors", "chBrightness", "chSaturation",
                 "chFlipHorizontal", "chFlipVertical", "chNegative", "chRotate"},
        encVideo);
    // Each of these needs both re-encoded video and its own check box.
    b.Enable({"cbConvertColors"}, encVideo && c.chConvertColors);
    b.Enable({"tbBrightness", "lblBrightnessValue"}, encVideo && c.chBrightness);
    b.Enable({"tbSaturation", "lblSaturationValue"}, encVideo && c.chSaturation);
    b.Enable({"cbRotate"}, encVideo && c.chRotate);
    b.Caption(kBrightnessValueLabel, TrackBarValueText(c.tbBrightness));
    b.Caption(kSaturationValueLabel, TrackBarValueText(c.tbSaturation));
    // Index 1 is the Custom entry of the resolution list, with Auto at 0.
    b.Enable({"udResWidth", "edResWidth", "udResHeight", "edResHeight", "lblResX"},
        encVideo && c.cbResolution.ItemIndex == 1);

    // Each time field is one spin box (up-down and edit field in one widget).
    b.Enable({"udTimeStartH", "udTimeStartM", "udTimeStartS", "udTimeStartMs"}, c.chTimeStart);
    b.Enable({"udTimeEndH", "udTimeEndM", "udTimeEndS", "udTimeEndMs"}, c.chTimeEnd);

    b.Enable({"cbOutDir", "actBrowseOutDir", "actExploreOutDir", "actEditOutputDirList"},
        c.cbOutDirMode.ItemIndex == odmCustom);

    const bool rows = list.RowCount > 0;
    b.Enable({"actSaveFileList", "actClearFileList", "actInvertSelection", "actShowHideFileInfo", "actPreview_Filters",
                 "actPreview_Encoding"},
        rows);
    // Check all is off once every row is checked: 5 rows with 5 checked disables it, while 4
    // checked enables it.
    b.Enable({"actCheckAll"}, rows && list.CheckedCount < list.RowCount);
    b.Enable({"actUncheckAll"}, rows && list.UncheckedCount < list.RowCount);
    b.Enable({"actCheckSelected"}, list.SelectedUncheckedCount > 0);
    b.Enable({"actUncheckSelected"}, list.SelectedCheckedCount > 0);
    b.Enable({"actConvert", "actSaveBAT", "actRemoveChecked"}, list.CheckedCount > 0);
    b.Enable({"actExploreDirectory"}, list.RowSelected);
    // Without a selected row this caption is not set at all, so the result carries no folder text
    // for it.
    if (list.RowSelected)
        b.Caption(QStringLiteral("actExploreDirectory"),
            ExpandWithValue(Lang().Main.actExploreDirectory, list.SelectedFolder));
    // The tray action offers the opposite of the window's current state.
    b.Caption(QStringLiteral("actShowHideMainWindow"),
        list.MainWindowVisible ? Lang().Main.actMinimizeToTray : Lang().Main.actShowMainWindow);
    return b.Result();
}
