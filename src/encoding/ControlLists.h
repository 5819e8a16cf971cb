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

// The constant-quality items of the video bitrate box, listed right after
// Auto: "Quality 18" .. "Quality 28". With H.264 or H.265 such an item writes
// "-crf N" instead of a bitrate (EncoderVideoQuality, CodecChoice.h).
inline constexpr int kFirstQualityItem = 18;
inline constexpr int kLastQualityItem = 28;
// The values a quality may take when typed or stored in a profile (the
// encoders' 8-bit scale; 0 is no quality: bitrate mode).
inline constexpr int kMinVideoQuality = 1;
inline constexpr int kMaxVideoQuality = 51;

// The box text of quality N: the string table's pattern ("Quality %s") with N.
QString VideoQualityItem(int Quality);

// The quality a bitrate box text stands for: N when the trimmed text is
// VideoQualityItem(N) of the current language or the English "Quality N"
// (letter case ignored) with N in kMinVideoQuality..kMaxVideoQuality; 0 for
// anything else (Auto, a bitrate, other typed text).
int VideoQualityOfText(const QString& BoxText);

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
