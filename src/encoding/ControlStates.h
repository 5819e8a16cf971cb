#pragma once
// Which encoder, output and list controls are enabled and visible for the
// current settings, and the texts of the value labels and the captions that
// depend on them. A pure function of the controls record and the list state:
// the windows only apply the result.
#include <QMap>
#include <QString>

struct TEncoderControls;

struct TControlState {
    bool Enabled = true;
    bool Visible = true;
    bool HasCaption = false;  // Caption is set and replaces the control's text
    QString Caption;
};

struct TControlStates {
    QMap<QString, TControlState> Items;  // by control or command name

    // The state of a named control; a name not in the map is enabled and visible.
    TControlState State(const QString& name) const { return Items.value(name); }
    bool IsEnabled(const QString& name) const { return State(name).Enabled; }
    bool IsVisible(const QString& name) const { return State(name).Visible; }
    QString Caption(const QString& name) const { return State(name).Caption; }
};

// The file list as the list commands need it (counts as the list reports them).
struct TListState {
    int RowCount = 0;
    int CheckedCount = 0;
    int UncheckedCount = 0;
    int SelectedCount = 0;
    int SelectedCheckedCount = 0;
    int SelectedUncheckedCount = 0;
    bool RowSelected = false;  // there is a current row
    QString SelectedFolder;    // folder of that row
    bool MainWindowVisible = true;
};

// Names used for the two track-bar value labels (brightness, saturation).
inline const QString kBrightnessValueLabel = QStringLiteral("lblBrightnessValue");
inline const QString kSaturationValueLabel = QStringLiteral("lblSaturationValue");

// The states of every dependent control. Every name is the object name of a
// widget or command of the main window (a test holds the table to that).
// Controls named:
//   video   cbVideoCodec lblVideoCodec cbVideoBitrate lblVideoBitrate cbVideoFPS
//           lblVideoFPS cbVideoAspect lblVideoAspect chVideo2Pass cbVideoThreads
//           lblVideoThreads cbVideoPreset lblVideoPreset lblVideoTune
//           cbx264Profile lblVideoProfile cbx264Level lblVideoLevel cbx264Tune
//           cbx265Tune cbx265Profile cbx265Level
//   audio   cbAudioCodec lblAudioCodec cbAudioBitrate lblAudioBitrate
//           cbAudioSampling lblAudioSampling cbAudioChannels lblAudioChannels
//           tbAudioVolume lblAudioVolume (caption: "1.00x") cbAudioTrackNo
//           gbAudioTrackNo
//   subtitles cbSubtitles lblSubtitles (always enabled)
//   filters cbInterlacing cbResolution udCrop*/edCrop* (Top Bottom Left Right)
//           chConvertColors cbConvertColors chBrightness tbBrightness
//           lblBrightnessValue (caption) chSaturation tbSaturation
//           lblSaturationValue (caption) chFlipHorizontal chFlipVertical
//           chNegative chRotate cbRotate udResWidth edResWidth udResHeight
//           edResHeight lblResX
//   range   udTimeStartH/M/S/Ms, udTimeEndH/M/S/Ms (each a spin box: up-down
//           and edit field in one widget)
//   output  cbOutDir actBrowseOutDir actExploreOutDir actEditOutputDirList
//   list    actSaveFileList actClearFileList actInvertSelection
//           actShowHideFileInfo actCheckAll actUncheckAll actCheckSelected
//           actUncheckSelected actConvert actSaveBAT actRemoveChecked
//           actPreview_Filters actPreview_Encoding actExploreDirectory (caption
//           with the folder when a row is current) actShowHideMainWindow
//           (caption: minimise to tray / show main window)
// chVideo2Pass is disabled while a quality item is in effect
// (EncoderVideoQuality, CodecChoice.h).
TControlStates InitControls(const TEncoderControls& c, const TListState& list);
