#pragma once
// The value lists of the encoder and output boxes, as data. Texts that come
// from the string table (Auto, Copy, ...) are read from Lang() at the call,
// so call again after a language change.
#include <QStringList>

struct TComboState;
struct TEncoderControls;

struct TControlLists {
    QStringList cbVideoCodec;
    QStringList cbVideoBitrate;
    QStringList cbVideoFPS;
    QStringList cbVideoAspect;
    QStringList cbVideoThreads;
    QStringList cbVideoPreset;
    QStringList cbx264Profile;
    QStringList cbx265Profile;
    QStringList cbx264Level;
    QStringList cbx265Level;
    QStringList cbx264Tune;
    QStringList cbx265Tune;
    QStringList cbAudioCodec;
    QStringList cbAudioBitrate;
    QStringList cbAudioSampling;
    QStringList cbAudioChannels;
    QStringList cbAudioTrackNo;     // Auto and "All tracks"; the tracks of a file go between them later
    QStringList cbSubtitles;        // drop, keep text subtitles (TSubtitleModeIndex)
    QStringList cbInterlacing;
    QStringList cbConvertColors;
    QStringList cbRotate;
    QStringList cbResolution;       // Auto, Custom, then the scaling entries
    QStringList cbOutputExt;
    QStringList cbOutDirMode;
    QStringList cbOutputExists;
    QStringList cbAfterConversion;  // three items: do nothing, close application, close the system
};

// The lists of every box. resolutionItems are the display texts of the
// scaling entries (LoadResolutionItems, ResolutionList.h).
TControlLists GetControlLists(const QStringList& resolutionItems);

// Item 0 of the audio track box: Auto, a blank and "(first audio track)".
QString AudioTrackAutoItem();

// The "All tracks" item of the audio track box. It is always the box's last
// item, after the file's tracks, so that item n (n >= 1) stays the n-th audio
// stream of the file. Selecting it means TEncoderControls::bAllAudioTracks.
QString AudioTrackAllItem();

// The position of the "All tracks" item in a track box: its last item when
// that item has the "All tracks" text of the string table; -1 otherwise.
int AudioTrackAllIndex(const TComboState& Box);

// The track box's selection after the track mode of Controls: with
// bAllAudioTracks the "All tracks" item is selected (appended when the box
// lacks it); without it a selection of the "All tracks" item falls back to
// item 0 (Auto). Any other selection stays as it is.
void SyncAudioTrackBox(TEncoderControls& Controls);

// The track mode from the box: bAllAudioTracks is set exactly when the
// "All tracks" item is selected.
void ReadAudioTrackMode(TEncoderControls& Controls);

// New track items for the box (Auto followed by the tracks of a file, as
// AudioTrackItems gives them), with "All tracks" after them. The mode is
// kept: "All tracks" stays selected; a track index stays when the new list
// has it, else item 0 is selected.
void SetAudioTrackItems(TEncoderControls& Controls, const QStringList& Items);

// The 64 bitrates of the video bitrate box (without Auto), as numbers.
QList<int> VideoBitrateSteps();

// True when a box text stands for Auto: its trimmed, upper-cased form equals
// the upper-cased Auto text of the string table.
bool IsAutoText(const QString& boxText);

// A language change for boxes that hold lists of Before: every entry of a
// box's Before list that differs from the same position of After is replaced
// where the box holds it (and the box text with it, when it showed that
// entry); a list that grew (the after-conversion box) gives the box its new
// entries at their positions. Selections and inserted or typed values stay.
// The boxes refreshed are those whose lists hold string-table texts or
// numbers (the rotation and extension boxes are left alone).
void RefreshControlLists(TEncoderControls& Controls, const TControlLists& Before, const TControlLists& After);
