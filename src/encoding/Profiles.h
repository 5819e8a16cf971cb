#pragma once
// Encoder profiles: INI files that store the state of the encoder controls
// (video, filters, audio, additional settings; not the output settings), the
// listing of the profiles folder for the profile box, and the previous-run
// profile "__Last.ini", which is loaded at start-up, written at shutdown and
// never listed.
#include <QList>
#include <QString>
#include <QStringList>

#include "encoding/ProfileInfo.h"

struct TEncoderControls;
class TIniFile;

// The [MAIN] identification every profile of this program carries.
inline const QString ProfileAppName = QStringLiteral("Vexlor");
inline const QString ProfileAppVer = QStringLiteral("1.2");
// The file name of the previous-run profile inside the profiles folder.
inline const QString LastProfileShortName = QStringLiteral("__Last.ini");
// "Type" values.
inline const QString ProfileTypeLast = QStringLiteral("last");
inline const QString ProfileTypeUser = QStringLiteral("user");

// Writes the controls into the profile file presetFile. Keys of an existing
// file that are not written here stay as they are (also unknown sections);
// the file is replaced atomically. "DisplayName" is the file name without
// extension; "SortIndex" is written only when sortIndex is not empty.
// False when the file cannot be written.
bool SaveProfile(const TEncoderControls& controls, const QString& presetFile, const QString& profileType,
                 const QString& sortIndex);
// The same into an INI document (displayName given by the caller).
void WriteProfile(const TEncoderControls& controls, TIniFile& ini, const QString& displayName,
                  const QString& profileType, const QString& sortIndex);

// Applies the profile file presetFile to the controls. Every key missing from
// the file leaves its control unchanged; a value that cannot be used is
// handled by the rules below. Nothing happens (false) when the file does not
// exist. The caller then refreshes the enabled states of the controls.
//   index keys           set the box index when it is an index of the box;
//                        "x264Profile" only a valid index (else 0),
//                        "Interlacing" below 3 and "ConvertColorsValue" below
//                        2 (else 0)
//   bitrates, sampling   an integer is selected, inserted as item 1 when the
//                        box lacks it; anything else selects item 0 (Auto)
//   "VideoQuality"       1..51 selects the quality item of the bitrate box
//                        (inserted as item 1 when the box lacks it) over
//                        "VideoBitrate"; 0, missing or anything else keeps
//                        the bitrate (written: 0 in bitrate mode)
//   "VideoFPS"           a real (either decimal mark) likewise
//   "VideoAspect"        the box text (empty: the Auto text)
//   "EncoderThreads"     the box text when an integer, else the Auto text
//   "Resolution"         "Auto" item 0, "Custom" item 1, an item of exactly
//                        that text, else item 0
//   "SaturationValue"    outside 1..30 becomes 10; "BrightnessValue" outside
//                        -20..20 becomes 0; "Volume" is clamped to 0..300
//   "RotateValue"        the rotation box text (no item selected)
//   "AdditionalParams"   "&quot;" back to a double quote; one memo line
//   up-downs             clamped to their ranges
//   "AllTracks", "CopySameCodec" ([AUDIO], 1 or 0) the audio track mode and
//                        the copy of audio already in the chosen codec;
//                        missing in a profile that sets "AudioCodec"
//                        means off (older profiles: one track)
//   "BurnForced" ([SUBTITLES], 1 or 0) the burn-in of a forced picture
//                        subtitle; missing in a profile that sets "Mode"
//                        means off; written only when on
bool LoadProfile(const QString& presetFile, TEncoderControls& controls);
// The same from an INI document.
void ApplyProfile(const TIniFile& ini, TEncoderControls& controls);

// Reads one file into the list: false (list unchanged) when the file is
// missing or is not a profile of this program ([MAIN] "AppName" and "AppVer",
// compared without regard to case, are not "Vexlor" and "1.2").
bool AP_AddProfile(const QString& fName, QList<TProfileInfo>& profiles);

// The profiles of the folder: every "*.ini" directly in profilesDir (no
// sub-folders) except the previous-run file (lastProfileFile, and any
// "__Last.ini"), read with AP_AddProfile in the alphabetical order of their
// file names and then ordered by SortIndex, ascending; equal keys keep the
// alphabetical order. With shippedDir (the read-only shipped profiles, when
// they live apart from the user's), its profiles are listed too, except
// those whose file name (without regard to case) the user's folder also
// has: the user's own copy wins.
QList<TProfileInfo> GetProfiles(const QString& profilesDir, const QString& lastProfileFile,
                                const QString& shippedDir = QString());

// The file of a profile named without folder (".ini" included): the user's
// profilesDir/name when it exists, else shippedDir/name when that exists,
// else profilesDir/name.
QString FindProfileFile(const QString& name, const QString& profilesDir, const QString& shippedDir);

// The items of the profile box: "The last session settings", "Encoder
// default settings", then each DisplayName with "\n" and "\t" expanded.
QStringList ProfileBoxItems(const QList<TProfileInfo>& profiles);

// A display name as shown: "\n" becomes a line break, "\t" a tab.
QString ExpandProfileDisplayName(const QString& displayName);

// The file a profile box item loads: item 0 the previous-run file, item 1
// none (the encoder defaults are applied instead: empty result), item k >= 2
// the file of entry k - 2 (entry 0 when past the end; empty when the list is
// empty): its FileName, or the file of that name in profilesDir when it has
// none.
QString ProfileFileForBoxIndex(int itemIndex, const QList<TProfileInfo>& profiles, const QString& profilesDir,
                               const QString& lastProfileFile);

// The box item of a listed file (list index + 2), or 0 when it is not listed.
int ProfileBoxIndexOf(const QString& fileName, const QList<TProfileInfo>& profiles);

// The SortIndex text of a profile saved by the user when listedCount profiles
// are listed: listedCount - 1000, so later saves sort after earlier ones and
// before shipped profiles with keys of 0 or more.
QString UserProfileSortIndex(int listedCount);

// Colour markers in a profile box text: "[clb=RRR,GGG,BBB]" sets the
// background, "[clf=RRR,GGG,BBB]" the text colour (three digits each at fixed
// places). The text shown ends before the first marker.
struct TProfileItemLook {
    QString Text;
    bool HasBackground = false;
    quint32 Background = 0;  // $00BBGGRR
    bool HasFont = false;
    quint32 Font = 0;
};
TProfileItemLook ParseProfileItemLook(const QString& itemText);
