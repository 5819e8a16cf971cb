#pragma once
// One profile offered in the profile box.
#include <QString>
#include <QtGlobal>

// The colour value meaning "not set" for the entry colours.
inline constexpr quint32 ProfileColorNotSet = 0xFFFFFF;

struct TProfileInfo {
    QString ShortFileName;    // file name without folder
    QString FileName;         // full path of the file
    QString DisplayName;      // text shown in the box (may hold "\n", "\t" and colour markers)
    double SortIndex = -1;    // sort key, ascending
    QString ProfileType;      // not filled (the "Type" key is written, never read back)
    quint32 BgColor = ProfileColorNotSet;    // $00BBGGRR
    quint32 FontColor = ProfileColorNotSet;
};
