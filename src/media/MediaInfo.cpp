/*
 * Reads a media file's properties through the dynamically loaded MediaInfo library and maps its
 * named parameters into a TVideoFileInfo record. The library is loaded once per process under a
 * lock, and each reading then opens its own handle. FillFileInfoFromMediaInfo takes a getter, so
 * the same mapping runs in two ways. ReadMediaInfoValues runs it live against a handle and records
 * every parameter it asks for in TMediaInfoValues. ApplyMediaInfoValues later replays it from
 * those recorded values without touching the library. ReadMediaInfoOutline asks only for the video
 * and audio counts and the length, with header-only parsing.
 */
#include "media/MediaInfo.h"

#include "media/ParseHelpers.h"
#include "support/NumberText.h"
#include "support/TimeText.h"

#include <QFileInfo>
#include <QLibrary>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

using namespace MediaParse;

namespace {

// The library's C interface, wide-character variant.
using PMediaInfo_New = void* (*)();
using PMediaInfo_Delete = void (*)(void*);
using PMediaInfo_Open = size_t (*)(void*, const wchar_t*);
using PMediaInfo_Close = void (*)(void*);
using PMediaInfo_Option = const wchar_t* (*)(void*, const wchar_t*, const wchar_t*);
using PMediaInfo_Inform = const wchar_t* (*)(void*, size_t);
using PMediaInfo_Get = const wchar_t* (*)(void*, int, size_t, const wchar_t*, int, int);

// Selectors for the last two arguments of the library's Get: return a parameter's text value, and
// look the parameter up by its name.
constexpr int kInfoName = 0;
constexpr int kInfoText = 1;

// The resolved entry points; Lib stays loaded for the rest of the run once published, so these
// pointers never dangle.
struct TMediaInfoApi {
    QLibrary* Lib = nullptr;
    PMediaInfo_New New = nullptr;
    PMediaInfo_Delete Delete = nullptr;
    PMediaInfo_Open Open = nullptr;
    PMediaInfo_Close Close = nullptr;
    PMediaInfo_Option Option = nullptr;
    PMediaInfo_Inform Inform = nullptr;
    PMediaInfo_Get Get = nullptr;
};

// The library is loaded once for the whole run (it is never unloaded). The
// entry points are written under the lock before Loaded is set, and read
// only after Loaded was seen set, so analyses on several threads share them
// safely. Each reading uses a handle of its own: the library keeps the texts
// it returns per handle, so one handle per thread is safe, while the calls
// without a handle (static options) share one buffer and are made only once,
// under the lock, when the library is loaded.
struct TMediaInfoState {
    std::mutex Lock;
    std::atomic<bool> Loaded{false};
    TMediaInfoApi Api;
};

// A function-local static, so it is constructed on the first call even when threads race to it.
TMediaInfoState& State()
{
    static TMediaInfoState state;
    return state;
}

// Read without the lock, so it may be used only after LoadMediaInfoLibrary has returned true on
// this or another thread.
const TMediaInfoApi& Api()
{
    return State().Api;
}

// A null pointer from the library becomes an empty QString; a non-null one is copied at once,
// before the handle's next call can reuse the library's buffer.
QString FromWide(const wchar_t* s)
{
    return s ? QString::fromWCharArray(s) : QString();
}

// One opened file of the library; closed and released when it goes.
class THandle {
public:
    // m_h is null when New fails; Open then returns false, so callers that check Open never reach
    // Inform or Get.
    explicit THandle(const TMediaInfoApi& api) : m_api(api), m_h(api.New()) {}
    ~THandle()
    {
        if (m_h) {
            // Close is paired only with a successful Open, but every non-null handle is deleted.
            if (m_open)
                m_api.Close(m_h);
            m_api.Delete(m_h);
        }
    }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;

    bool Open(const QString& fileName)
    {
        if (!m_h)
            return false;
        const std::wstring name = fileName.toStdWString();
        // The library returns nonzero when the file was opened.
        m_open = m_api.Open(m_h, name.c_str()) != 0;
        return m_open;
    }
    QString Inform() const { return FromWide(m_api.Inform(m_h, 0)); }
    // An option of this handle only (set before Open).
    void SetOption(const wchar_t* name, const wchar_t* value)
    {
        if (m_h)
            m_api.Option(m_h, name, value);
    }
    QString Get(int kind, int number, const QString& parameter) const
    {
        const std::wstring p = parameter.toStdWString();
        return FromWide(m_api.Get(m_h, kind, size_t(number), p.c_str(), kInfoText, kInfoName));
    }

private:
    const TMediaInfoApi& m_api;
    void* m_h = nullptr;
    bool m_open = false;
};

bool IntValue(const QString& text, int& v)
{
    return ReadInt(text, v);
}

QString FirstNonEmpty(const QString& a, const QString& b)
{
    return a.isEmpty() ? b : a;
}

// Fills info.VideoStreams[i]; i must stay below MaxVideoStreams, which the caller's loop ensures.
// BitRate comes in bit/s and is kept in kbit/s, so "4500000" gives 4500.
void ReadVideoStream(const TMediaInfoGetter& get, int i, TVideoFileInfo& info)
{
    TVideoStreamInfo& v = info.VideoStreams[i];
    auto p = [&](const char* name) { return get(mikVideo, i, QLatin1String(name)); };
    int n = 0;
    double r = 0.0;

    v.CodecID = FirstNonEmpty(p("CodecID/Hint"), p("CodecID"));
    v.Codec = p("Format");
    const QString version = p("Format_Version");
    if (!version.isEmpty())
        v.Codec += QStringLiteral(" - ") + version;
    v.Profile = p("Format_Profile");
    if (IntValue(p("BitRate"), n))
        v.Bitrate = qMax(0, n / 1000);
    if (IntValue(p("Width"), n))
        v.Width = ToU16(n);
    if (IntValue(p("Height"), n))
        v.Height = ToU16(n);
    if (ReadRealFirstMarks(p("DisplayAspectRatio"), r))
        v.DAR = r;
    v.DARStr = LocaleAdjustFirst(p("DisplayAspectRatio/String"));
    if (ReadRealFirstMarks(p("FrameRate"), r))
        v.FPS = r;
    // A negative count is estimated from the record's Duration as it stands when video is read.
    // For example, 60000 ms at 25 fps gives 1500 frames.
    if (IntValue(p("FrameCount"), n)) {
        if (n >= 0)
            v.Frames = quint32(n);
        else if (info.Duration > 0)
            v.Frames = ToU32(RoundHalfEven(info.Duration / 1000.0 * v.FPS));
    }
    // A derived value, for example 4500 kbit/s at 1920x1080 and 25 fps gives 4500000 / 51840000,
    // about 0.087. The library's own figure, read next, replaces it when present.
    if (v.Bitrate > 0 && v.Width != 0 && v.Height != 0 && v.FPS > 0)
        v.BitsPerPixel = double(v.Bitrate) * 1000.0 / (double(v.Width) * v.Height * v.FPS);
    if (ReadRealFirstMarks(p("Bits-(Pixel*Frame)"), r))
        v.BitsPerPixel = r;
    v.ScanType = p("ScanType/String");
    qint64 size = 0;
    if (ReadInt64(p("StreamSize"), size))
        v.StreamSize = size;
    ParseStreamSizeText(p("StreamSize/String"), v.StreamSizeStr, v.StreamSizeInPercent);
    v.EncodedLibrary = FirstNonEmpty(p("Encoded_Application"), p("Encoded_Library/String"));
}

// Fills info.AudioStreams[i], with i below MaxAudioStreams. The codec text gains a hint in
// parentheses only when the hint differs from Format, so "AAC" with hint "LC" becomes "AAC (LC)".
void ReadAudioStream(const TMediaInfoGetter& get, int i, TVideoFileInfo& info)
{
    TAudioStreamInfo& a = info.AudioStreams[i];
    auto p = [&](const char* name) { return get(mikAudio, i, QLatin1String(name)); };
    int n = 0;

    a.CodecID = p("CodecID");
    const QString format = p("Format");
    a.Codec = format;
    const QString version = p("Format_Version");
    if (!version.isEmpty())
        a.Codec += QStringLiteral(" - ") + version;
    QString hint = p("CodecID/Hint");
    // An empty or purely numeric hint is replaced by CodecID/Info.
    if (hint.isEmpty() || IntValue(hint, n))
        hint = p("CodecID/Info");
    if (hint == format)
        hint.clear();
    if (!hint.isEmpty())
        a.Codec += QStringLiteral(" (") + hint + QLatin1Char(')');

    // Current library versions write stream durations with decimals
    // ("2016.000000"); a whole number is the same value without them.
    double ms = 0.0;
    // The range check keeps the int conversion defined. The first audio stream with a length also
    // fills the file's length when none is known yet.
    if (ReadReal(p("Duration"), ms) && std::fabs(ms) < 2147483647.0) {
        n = int(RoundHalfEven(ms));
        a.DurationMs = n;
        if (info.Duration <= 0) {
            info.Duration = n;
            info.DurationStr = MsToClockText(n, false);
        }
    }
    a.Profile = p("Format_Profile");

    const QString rateText = p("BitRate");
    bool haveRate = false;
    qint64 rate = 0;
    // A "x / y" rate is averaged, so "128000 / 192000" gives 160000 bit/s and then 160 kbit/s.
    const int slash = rateText.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        haveRate = IntValue(rateText, n);
        rate = n;
    } else {
        int x = 0, y = 0;
        if (IntValue(rateText.left(slash).trimmed(), x) && IntValue(rateText.mid(slash + 1).trimmed(), y)) {
            haveRate = true;
            rate = (qint64(x) + y) / 2;  // C++ division rounds toward 0
        }
    }
    if (haveRate && rate > 0)
        a.Bitrate = ToI32(rate / 1000);
    if (a.Bitrate < 0)
        a.Bitrate = 0;
    a.BitrateMode = p("BitRate_Mode");
    if (a.BitrateMode.toUpper() == QLatin1String("CBR") && (a.Bitrate % 2) != 0)
        ++a.Bitrate;  // 191 kbit/s of a CBR stream is 192

    // The original channel count wins; Channel(s) is used only when that gave nothing or zero.
    if (IntValue(p("Channel(s)_Original"), n))
        a.Channels = ToU8(n);
    if (a.Channels == 0 && IntValue(p("Channel(s)"), n))
        a.Channels = ToU8(n);
    a.ChannelsStr = p("Channel(s)/String");
    if (IntValue(p("SamplingRate"), n))
        a.SamplingRate = n;
    if (IntValue(p("BitDepth"), n))
        a.BitsPerSample = ToU8(n);
    if (IntValue(p("SamplingCount"), n))
        a.Frames = ToU32(n);
    if (IntValue(p("Video_Delay"), n))
        a.VideoDelay = n;
    a.Language = p("Language/String");
    qint64 size = 0;
    if (ReadInt64(p("StreamSize"), size))
        a.StreamSize = size;
    ParseStreamSizeText(p("StreamSize/String"), a.StreamSizeStr, a.StreamSizeInPercent);
    a.EncodedLibrary = FirstNonEmpty(p("Encoded_Library"), p("Encoded_Library/String"));
}

}  // namespace

// Double-checked loading: a fast acquire read and then a second check under the lock. A failed
// load changes nothing, so a later call, possibly with another path, tries again. An empty path
// fails only while nothing is loaded yet.
bool LoadMediaInfoLibrary(const QString& Path)
{
    TMediaInfoState& st = State();
    if (st.Loaded.load(std::memory_order_acquire))
        return true;
    if (Path.isEmpty())
        return false;
    std::lock_guard<std::mutex> guard(st.Lock);
    if (st.Loaded.load(std::memory_order_relaxed))
        return true;
    auto* lib = new QLibrary(Path);
    if (!lib->load()) {
        delete lib;
        return false;
    }
    TMediaInfoApi a;
    a.Lib = lib;
    a.New = reinterpret_cast<PMediaInfo_New>(lib->resolve("MediaInfo_New"));
    a.Delete = reinterpret_cast<PMediaInfo_Delete>(lib->resolve("MediaInfo_Delete"));
    a.Open = reinterpret_cast<PMediaInfo_Open>(lib->resolve("MediaInfo_Open"));
    a.Close = reinterpret_cast<PMediaInfo_Close>(lib->resolve("MediaInfo_Close"));
    a.Option = reinterpret_cast<PMediaInfo_Option>(lib->resolve("MediaInfo_Option"));
    a.Inform = reinterpret_cast<PMediaInfo_Inform>(lib->resolve("MediaInfo_Inform"));
    a.Get = reinterpret_cast<PMediaInfo_Get>(lib->resolve("MediaInfo_Get"));
    // All seven entry points must resolve, or the library is dropped and nothing is published.
    if (!a.New || !a.Delete || !a.Open || !a.Close || !a.Option || !a.Inform || !a.Get) {
        lib->unload();
        delete lib;
        return false;
    }
    // The normal, not the complete, report: a static option of the library.
    a.Option(nullptr, L"Complete", L"0");
    // The static option is set under the lock before Loaded is released, so no reading can start
    // before it takes effect.
    st.Api = a;
    st.Loaded.store(true, std::memory_order_release);
    return true;
}

bool MediaInfoLibraryLoaded()
{
    return State().Loaded.load(std::memory_order_acquire);
}

// "12.3 MiB (45%)" gives SizeStr "12.3 MB" and Percent 45. Only the first occurrence of each unit
// is rewritten, and Percent is left unchanged when there is no parenthesis or no integer inside
// it.
void ParseStreamSizeText(const QString& Text, QString& SizeStr, quint8& Percent)
{
    QString t = Text;
    for (const char* unit : {"MiB", "KiB", "GiB"}) {
        const QLatin1String u(unit);
        const int p = t.indexOf(u, 0, Qt::CaseInsensitive);
        if (p >= 0)
            t.replace(p, u.size(), QString(QChar::fromLatin1(unit[0]).toUpper()) + QLatin1Char('B'));
    }
    const int paren = t.indexOf(QLatin1Char('('));
    if (paren < 0) {
        SizeStr = t;
        return;
    }
    SizeStr = t.left(paren).trimmed();
    QString pct = t.mid(paren + 1);
    const int end = pct.indexOf(QLatin1String("%)"));
    if (end >= 0)
        pct.remove(end, 2);
    int n = 0;
    if (ReadInt(pct, n))
        Percent = ToU8(n);
}

void FillFileInfoFromMediaInfo(const TMediaInfoGetter& Get, const QString& Report, TVideoFileInfo& Info)
{
    Info.MediaInfoFull = Report;

    // One slot per stream kind from mikGeneral to mikMenu. A kind whose count cannot be read keeps
    // 0 and is marked unknown.
    int counts[7] = {};
    bool countKnown[7] = {};
    bool anyCount = false;
    int total = 0;
    for (int kind = mikGeneral; kind <= mikMenu; ++kind) {
        int n = 0;
        if (IntValue(Get(kind, 0, QStringLiteral("StreamCount")), n)) {
            counts[kind] = n;
            countKnown[kind] = true;
            anyCount = true;
            total += n;
        }
    }
    // Every counted stream except the general one. For example, General 1, Video 1 and Audio 2
    // give 3, clamped to 0..65535.
    if (anyCount) {
        if (total != 0)
            --total;  // the general stream is no data stream
        Info.NumberOfDataStreams = quint16(qBound(0, total, 65535));
    }
    if (countKnown[mikVideo])
        Info.NumberOfVideoStreams = ToU8(counts[mikVideo]);
    if (countKnown[mikAudio])
        Info.NumberOfAudioStreams = ToU8(counts[mikAudio]);
    if (countKnown[mikMenu] && counts[mikMenu] > 0)
        Info.MenuExists = true;

    if (countKnown[mikGeneral] && counts[mikGeneral] > 0) {
        auto g = [&](const char* name) { return Get(mikGeneral, 0, QLatin1String(name)); };
        Info.Format = g("Format");
        Info.FormatInfo = g("Format/Info");
        int n = 0;
        if (IntValue(g("OverallBitRate"), n))
            Info.OverallBitrate = n / 1000;
        Info.EncodedApplication = FirstNonEmpty(g("Encoded_Application"), g("Encoded_Library"));
    }

    // An unknown count is 0, so no stream of that kind is read. Video is read before audio, so an
    // audio length set later is not seen by the frame estimate.
    const int videos = qMin(counts[mikVideo], MaxVideoStreams);
    for (int i = 0; i < videos; ++i)
        ReadVideoStream(Get, i, Info);
    const int audios = qMin(counts[mikAudio], MaxAudioStreams);
    for (int i = 0; i < audios; ++i)
        ReadAudioStream(Get, i, Info);

    // When the single audio stream is the only data stream, the overall rate replaces its rate if
    // that is not lower.
    TAudioStreamInfo& a = Info.AudioStreams[0];
    if (Info.NumberOfAudioStreams == 1 && Info.NumberOfDataStreams == 1 && Info.OverallBitrate >= a.Bitrate)
        a.Bitrate = Info.OverallBitrate;
}

// Values is reset first, so every false return leaves it unread. The checks run from the cheapest
// up, and the library is loaded only for an existing, non-empty file.
bool ReadMediaInfoValues(const QString& FileName, const QString& MediaInfoDll, TMediaInfoValues& Values,
                         TMediaInfoReport Report)
{
    Values = TMediaInfoValues();
    if (MediaInfoDll.isEmpty())
        return false;
    // A path must name an existing file; a bare library name is left to the
    // system loader.
    const bool isPath = MediaInfoDll.contains(QLatin1Char('/')) || MediaInfoDll.contains(QLatin1Char('\\'));
    if (isPath && !QFileInfo(MediaInfoDll).isFile())
        return false;
    const QFileInfo fi(FileName);
    if (FileName.isEmpty() || !fi.isFile() || fi.size() <= 0)
        return false;
    if (!LoadMediaInfoLibrary(MediaInfoDll))
        return false;

    THandle h(Api());
    if (!h.Open(FileName))
        return false;
    if (Report == TMediaInfoReport::Keep)
        Values.SetReport(h.Inform());
    // The values the record is made of: asking them through the mapping
    // itself records exactly the parameters it reads. The record is large:
    // on the heap, not on a worker's stack.
    auto scratch = std::make_unique<TVideoFileInfo>();
    // Each parameter the mapping asks for is stored with its value, so ApplyMediaInfoValues can
    // rebuild the record later from Values alone. The scratch record itself is discarded.
    FillFileInfoFromMediaInfo(
        [&](int kind, int number, const QString& parameter) {
            const QString v = h.Get(kind, number, parameter);
            Values.Set(kind, number, parameter, v);
            return v;
        },
        Values.Report(), *scratch);
    Values.SetRead(true);
    Values.Squeeze();
    return true;
}

// Does not check that the file exists, unlike ReadMediaInfoValues; a failed Open returns false
// with Outline reset.
bool ReadMediaInfoOutline(const QString& FileName, const QString& MediaInfoDll, TMediaInfoOutline& Outline)
{
    Outline = TMediaInfoOutline();
    if (MediaInfoDll.isEmpty() || FileName.isEmpty() || !LoadMediaInfoLibrary(MediaInfoDll))
        return false;
    THandle h(Api());
    // Headers only: the counts and the length are in them.
    h.SetOption(L"ParseSpeed", L"0");
    if (!h.Open(FileName))
        return false;
    int n = 0;
    if (IntValue(h.Get(mikVideo, 0, QStringLiteral("StreamCount")), n))
        Outline.VideoStreams = n;
    if (IntValue(h.Get(mikAudio, 0, QStringLiteral("StreamCount")), n))
        Outline.AudioStreams = n;
    double ms = 0.0;
    // Lengths that are negative or 1e15 ms and above are ignored, which keeps llround's result in
    // range.
    if (ReadReal(h.Get(mikGeneral, 0, QStringLiteral("Duration")), ms) && ms >= 0 && ms < 1e15)
        Outline.DurationMs = qint64(std::llround(ms));
    return true;
}

// Replays the mapping from the recorded values into Info; an unread Values leaves Info untouched.
void ApplyMediaInfoValues(const TMediaInfoValues& Values, TVideoFileInfo& Info)
{
    if (!Values.IsRead())
        return;
    FillFileInfoFromMediaInfo(
        [&Values](int kind, int number, const QString& parameter) { return Values.Value(kind, number, parameter); },
        Values.Report(), Info);
}

// Info changes only when the values were read successfully.
void GetFileInfo_MediaInfo(const QString& FileName, const QString& MediaInfoDll, TVideoFileInfo& Info)
{
    TMediaInfoValues values;
    if (ReadMediaInfoValues(FileName, MediaInfoDll, values))
        ApplyMediaInfoValues(values, Info);
}
