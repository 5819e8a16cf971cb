#pragma once
// The value lists of the encoder and output boxes, as data. Texts that come
// from the string table (Auto, Copy, ...) are read from Lang() at the call,
// so call again after a language change.
#include <QStringList>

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
    QStringList cbAudioTrackNo;     // item 0 only; the tracks of a file are added later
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
