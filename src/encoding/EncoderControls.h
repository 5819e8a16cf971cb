#pragma once
// The state of every encoder and output control of the main window, as one
// plain record. The windows copy their controls into it (and back); every
// builder reads the record, never a control.
#include <QString>
#include <QStringList>

// One combo box: the selected item (-1 when none), the text shown in the edit
// part (what the user typed for boxes that allow typed text, else the item's
// text) and the items of its list.
struct TComboState {
    int ItemIndex = -1;
    QString Text;
    QStringList Items;
};

// Item indexes of the boxes whose position has a meaning of its own.
enum TVideoCodecIndex { vciH264 = 0, vciH265 = 1, vciXvid = 2, vciCopy = 3, vciDontCopy = 4 };
enum TAudioCodecIndex { aciAuto = 0, aciAAC = 1, aciMP3 = 2, aciCopy = 3, aciDontCopy = 4 };
enum TOutDirModeIndex { odmTheSame = 0, odmDesktop = 1, odmMyVideos = 2, odmMyDocuments = 3, odmCustom = 4 };
enum TSubtitleModeIndex { smDrop = 0, smKeepText = 1 };
enum TAfterConversionIndex { acDoNothing = 0, acCloseApplication = 1, acCloseWindows = 2 };

struct TEncoderControls {
    // Video settings.
    TComboState cbVideoCodec;
    TComboState cbVideoBitrate;   // typed text allowed
    TComboState cbVideoFPS;       // typed text allowed
    TComboState cbVideoAspect;    // typed text allowed
    TComboState cbVideoThreads;   // typed text allowed
    TComboState cbVideoPreset;
    TComboState cbx264Profile;
    TComboState cbx265Profile;
    TComboState cbx264Level;
    TComboState cbx265Level;
    TComboState cbx264Tune;
    TComboState cbx265Tune;
    bool chVideo2Pass = false;

    // Video filters.
    TComboState cbInterlacing;
    TComboState cbResolution;
    int udResWidth = 854;         // 2 .. 150000, step 2
    int udResHeight = 480;
    int udCropTop = 0;            // 0 .. 5000, step 8
    int udCropBottom = 0;
    int udCropLeft = 0;
    int udCropRight = 0;
    bool chConvertColors = false;
    TComboState cbConvertColors;
    bool chBrightness = false;
    int tbBrightness = 0;         // -20 .. 20
    bool chSaturation = false;
    int tbSaturation = 10;        // 1 .. 30
    bool chFlipHorizontal = false;
    bool chFlipVertical = false;
    bool chNegative = false;
    bool chRotate = false;
    TComboState cbRotate;         // typed text allowed

    // Audio.
    TComboState cbAudioCodec;
    TComboState cbAudioBitrate;   // typed text allowed
    TComboState cbAudioSampling;  // typed text allowed
    TComboState cbAudioChannels;
    TComboState cbAudioTrackNo;
    // "All tracks" of the track box: every audio stream of the source, in
    // source order, with its language, title and flags (the box index is then
    // not read). Off: the one track of cbAudioTrackNo, as always.
    bool bAllAudioTracks = false;
    // With the AAC or MP3 codec chosen: an audio stream already in that codec
    // is copied instead of converted again.
    bool bCopySameAudioCodec = false;
    int tbAudioVolume = 100;      // 0 .. 300 percent
    TComboState cbSubtitles;      // TSubtitleModeIndex
    // "Burn in forced picture subtitles": when the video is re-encoded, the
    // first forced picture subtitle of the source (PGS, VobSub, DVB) is drawn
    // into the picture (whatever cbSubtitles says about the other streams).
    // Profile key "BurnForced" of [SUBTITLES]; off by default.
    bool chBurnForcedSubtitles = false;

    // Additional settings: time range and free parameters.
    bool chTimeStart = false;
    int udTimeStartH = 0;         // 0 .. 10
    int udTimeStartM = 0;         // 0 .. 60
    int udTimeStartS = 0;         // 0 .. 60
    int udTimeStartMs = 0;        // 0 .. 999
    bool chTimeEnd = false;
    int udTimeEndH = 0;
    int udTimeEndM = 0;
    int udTimeEndS = 0;
    int udTimeEndMs = 0;
    QStringList meParams;         // the memo's lines

    // Output.
    TComboState cbOutDirMode;     // TOutDirModeIndex
    TComboState cbOutDir;         // Text: the custom folder; Items: active list entries
    TComboState cbOutputExt;      // typed text allowed (".mp4", ".m4v")
    TComboState cbOutputExists;   // index 0 rename, 1 overwrite, 2 skip
    bool chKeepDates = false;
    bool chSaveHtml = false;
    // "Optimise for streaming": the index (moov) before the media data
    // ("-movflags +faststart" just before "-f mp4"). Settings key FastStart
    // in [MAIN] of the settings file, on by default.
    bool chFastStart = true;
    TComboState cbAfterConversion;  // TAfterConversionIndex
};
