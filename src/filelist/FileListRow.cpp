/*
 * Converts between the typed fields of a file-list row and the QVariant values of its cells, and
 * builds the path of the file a row names. RowValue maps a column number to its field. SetRowValue
 * passes the variant through the To* helpers and then through Store, so a value that does not
 * convert leaves the field, and the row, unchanged. Text columns take any variant through
 * toString. FullFileNameOf strips a chapter row's indent before joining folder and name.
 */
#include "filelist/FileListRow.h"

#include "filelist/FileListColumns.h"

#include <limits>

using namespace FileList;

namespace {

// The most leading blanks stripped from a chapter row's file name, matching the indent in front of
// the name.
constexpr int kChapterIndent = 8;

// Tries an integer first. A value outside int range, or one that is not an integer, falls back to
// a real that must be whole and inside int range. For example, the text "25.0" fails toLongLong
// but gives 25 as a real. 3000000000 fails both range checks.
bool ToInt(const QVariant& v, int& out)
{
    bool ok = false;
    const qlonglong x = v.toLongLong(&ok);
    if (!ok || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) {
        // A real such as 25.0 is accepted when it is whole.
        const double d = v.toDouble(&ok);
        // The round trip through qint64 rejects any fraction, so 2.5 fails while 25.0 passes.
        if (!ok || d != static_cast<double>(static_cast<qint64>(d)) ||
            d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    out = static_cast<int>(x);
    return true;
}

// Needs no range check on the integer path because qlonglong and qint64 have the same range. A
// real must still be whole.
bool ToInt64(const QVariant& v, qint64& out)
{
    bool ok = false;
    const qlonglong x = v.toLongLong(&ok);
    if (ok) {
        out = x;
        return true;
    }
    const double d = v.toDouble(&ok);
    if (!ok || d != static_cast<double>(static_cast<qint64>(d)))
        return false;
    out = static_cast<qint64>(d);
    return true;
}

bool ToDouble(const QVariant& v, double& out)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        out = d;
    return ok;
}

// A true bool is taken as it is. Anything else must be a whole number, where non-zero means true.
// So 2 or "2" gives true, and "yes" fails.
bool ToBool(const QVariant& v, bool& out)
{
    if (v.typeId() == QMetaType::Bool) {
        out = v.toBool();
        return true;
    }
    int i = 0;
    if (ToInt(v, i)) {
        out = i != 0;
        return true;
    }
    return false;
}

// Writes the field only when the conversion succeeded and returns that outcome. This is how
// SetRowValue keeps the row unchanged on failure.
template <typename T>
bool Store(T& field, bool ok, const T& value)
{
    if (ok)
        field = value;
    return ok;
}

}  // namespace

// An unknown column gives an invalid variant. IconKey, StatusReason and AnalysisTicket have no
// column and cannot be read here.
QVariant RowValue(const TFileListRow& r, int col)
{
    switch (col) {
    case colNo: return r.No;
    case colActive: return r.Active;
    case colIcon: return r.Icon;
    case colFullFileName: return r.FullFileName;
    case colFileName: return r.FileName;
    case colDirectory: return r.Directory;
    case colSize: return r.Size;
    case colDuration: return r.Duration;
    case colVideo: return r.Video;
    case colVideoCodec: return r.VideoCodec;
    case colVideoCodecID: return r.VideoCodecID;
    case colVideoProfile: return r.VideoProfile;
    case colVideoBitrate: return r.VideoBitrate;
    case colVideoWidth: return r.VideoWidth;
    case colVideoHeight: return r.VideoHeight;
    case colVideoResolution: return r.VideoResolution;
    case colVideoDisplayAspect: return r.VideoDisplayAspect;
    case colVideoFPS: return r.VideoFPS;
    case colVideoBpp: return r.VideoBpp;
    case colVideoScanType: return r.VideoScanType;
    case colVideoStreamSize: return r.VideoStreamSize;
    case colAudio: return r.Audio;
    case colAudioCodec: return r.AudioCodec;
    case colAudioCodecID: return r.AudioCodecID;
    case colAudioProfile: return r.AudioProfile;
    case colAudioBitrate: return r.AudioBitrate;
    case colAudioChannels: return r.AudioChannels;
    case colAudioSampling: return r.AudioSampling;
    case colAudioStreamSize: return r.AudioStreamSize;
    case colMenu: return r.Menu;
    case colChapterCount: return r.ChapterCount;
    case colChapterNo: return r.ChapterNo;
    case colChapterTitle: return r.ChapterTitle;
    case colChapterStart: return r.ChapterStart;
    case colChapterEnd: return r.ChapterEnd;
    case colStatus: return r.Status;
    case colFileType: return r.FileType;
    case colStatusInt: return r.StatusInt;
    default: return {};
    }
}

bool SetRowValue(TFileListRow& r, int col, const QVariant& v)
{
    int i = 0;
    qint64 i64 = 0;
    double d = 0.0;
    bool b = false;
    // Converted once up front for the text columns. A text column accepts any variant, so it
    // always returns true.
    const QString s = v.toString();
    switch (col) {
    case colNo: return Store(r.No, ToInt(v, i), i);
    case colActive: return Store(r.Active, ToBool(v, b), b);
    case colIcon: return Store(r.Icon, ToInt(v, i), i);
    case colFullFileName: r.FullFileName = s; return true;
    case colFileName: r.FileName = s; return true;
    case colDirectory: r.Directory = s; return true;
    case colSize: return Store(r.Size, ToInt64(v, i64), i64);
    case colDuration: return Store(r.Duration, ToDouble(v, d), d);
    case colVideo: r.Video = s; return true;
    case colVideoCodec: r.VideoCodec = s; return true;
    case colVideoCodecID: r.VideoCodecID = s; return true;
    case colVideoProfile: r.VideoProfile = s; return true;
    case colVideoBitrate: return Store(r.VideoBitrate, ToInt(v, i), i);
    case colVideoWidth: return Store(r.VideoWidth, ToInt(v, i), i);
    case colVideoHeight: return Store(r.VideoHeight, ToInt(v, i), i);
    case colVideoResolution: r.VideoResolution = s; return true;
    case colVideoDisplayAspect: r.VideoDisplayAspect = s; return true;
    case colVideoFPS: return Store(r.VideoFPS, ToDouble(v, d), d);
    case colVideoBpp: return Store(r.VideoBpp, ToDouble(v, d), d);
    case colVideoScanType: r.VideoScanType = s; return true;
    case colVideoStreamSize: return Store(r.VideoStreamSize, ToInt64(v, i64), i64);
    case colAudio: r.Audio = s; return true;
    case colAudioCodec: r.AudioCodec = s; return true;
    case colAudioCodecID: r.AudioCodecID = s; return true;
    case colAudioProfile: r.AudioProfile = s; return true;
    case colAudioBitrate: return Store(r.AudioBitrate, ToInt(v, i), i);
    case colAudioChannels: return Store(r.AudioChannels, ToInt(v, i), i);
    case colAudioSampling: return Store(r.AudioSampling, ToInt(v, i), i);
    case colAudioStreamSize: return Store(r.AudioStreamSize, ToInt64(v, i64), i64);
    case colMenu: return Store(r.Menu, ToInt(v, i), i);
    case colChapterCount: return Store(r.ChapterCount, ToInt(v, i), i);
    case colChapterNo: return Store(r.ChapterNo, ToInt(v, i), i);
    case colChapterTitle: r.ChapterTitle = s; return true;
    case colChapterStart: return Store(r.ChapterStart, ToInt(v, i), i);
    case colChapterEnd: return Store(r.ChapterEnd, ToInt(v, i), i);
    case colStatus: r.Status = s; return true;
    case colFileType: return Store(r.FileType, ToInt(v, i), i);
    case colStatusInt: return Store(r.StatusInt, ToInt(v, i), i);
    default: return false;
    }
}

QString RowFullFileName(const TFileListRow& row)
{
    return FullFileNameOf(row.Directory, row.FileName, row.FileType);
}

QString FullFileNameOf(const QString& Directory, const QString& FileName, int FileType)
{
    // A chapter row carries its file's name behind an indent of blanks. The
    // name of a file row is taken as it is: on this platform a name may begin
    // with a blank, and trimming it would name another file.
    QString name = FileName;
    // Only chapter rows are stripped. A file row's leading blanks are part of the real name.
    if (FileType == 1) {
        int n = 0;
        // At most kChapterIndent blanks are removed. Blanks beyond the indent belong to the file's
        // own name and are kept.
        while (n < name.size() && n < kChapterIndent && name.at(n) == QLatin1Char(' '))
            ++n;
        name = name.mid(n);
    }
    // An empty name gives an empty path, never the folder alone.
    if (name.isEmpty())
        return {};
    if (Directory.isEmpty())
        return name;
    // Avoids a doubled separator. For example, Directory "C:/" and name "a.mkv" give "C:/a.mkv",
    // while "C:/v" gives "C:/v/a.mkv".
    if (Directory.endsWith(QLatin1Char('/')))
        return Directory + name;
    return Directory + QLatin1Char('/') + name;
}
