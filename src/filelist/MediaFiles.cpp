/*
 * Decides from a file name's upper-cased extension whether it is media. It checks against
 * MediaFileExts through a set built once from that list. IsAcceptedFile narrows acceptance to MKV
 * unless all media files are accepted. OpenFilesDialogFilter builds the matching pattern string.
 */
#include "filelist/MediaFiles.h"

#include <QFileInfo>
#include <QSet>

namespace {

QString UpperExt(const QString& fileName)
{
    // The text after the last dot of the name part (not of a folder).
    const int slash = fileName.lastIndexOf(QLatin1Char('/'));
    // Only '/' marks a folder: "/a.b/c" has no extension, and a name ending in '.' gives an empty
    // one.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot < slash)
        return {};
    return fileName.mid(dot + 1).toUpper();
}

const QSet<QString>& ExtSet()
{
    // The set is built on first use from the same list, so both always agree.
    static const QSet<QString> set(MediaFileExts().cbegin(), MediaFileExts().cend());
    return set;
}

}  // namespace

const QStringList& MediaFileExts()
{
    static const QStringList exts{
        "WEBM", "AVI", "DIVX", "XVID", "MPG", "MPEG", "MPE", "MP4V", "WMV", "ASF", "MP4", "M4V", "MOV",
        "QT", "3GP", "3GPP", "3G2", "3GP2", "3GA", "MKV", "MKA", "FLV", "SWF", "F4V", "F4P", "F4A",
        "F4B", "VOB", "DAT", "RM", "RMVB", "OGM", "OGV", "AMV", "DVR-MS", "DAV", "M2TS", "MTS", "WTV",
        "TS", "VIDEO", "HEVC", "WAV", "MP3", "AC3", "EAC3", "AAC", "MPC", "MPA", "MP1", "MP2", "M4A",
        "M4B", "M4P", "WMA", "FLAC", "SHN", "APE", "OGG", "OGA", "WV", "AMR", "AIFF", "DTS", "GSM",
        "QCP", "RA", "VQF", "THD", "TRUEHD", "TRUE-HD", "DTSHD", "DTS-HD", "AVS", "M4R", "TTA"};
    return exts;
}

bool IsMediaFile(const QString& fileName)
{
    const QString ext = UpperExt(fileName);
    return !ext.isEmpty() && ExtSet().contains(ext);
}

bool IsAcceptedFile(const QString& fileName, bool acceptAllMediaFiles)
{
    if (acceptAllMediaFiles)
        return IsMediaFile(fileName);
    return UpperExt(fileName) == QLatin1String("MKV");
}

QString OpenFilesDialogFilter(const QString& filterText, bool acceptAllMediaFiles)
{
    if (!acceptAllMediaFiles)
        return filterText + QStringLiteral("|*.mkv");
    QStringList patterns;
    patterns.reserve(MediaFileExts().size());
    // Patterns are lower-cased and joined by ';', giving "text|*.webm;*.avi;…".
    for (const QString& e : MediaFileExts())
        patterns << QStringLiteral("*.") + e.toLower();
    return filterText + QLatin1Char('|') + patterns.join(QLatin1Char(';'));
}
