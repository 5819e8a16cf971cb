#include "media/InProcessProbe.h"

#include "media/AnalysisRun.h"

#include <QFileInfo>

#ifndef VEXLOR_HAVE_LIBAV

namespace {

TProbeReading Unavailable()
{
    TProbeReading r;
    r.ErrorText = QStringLiteral("this build cannot open media files itself (no libavformat)");
    return r;
}

}  // namespace

bool InProcessProbeAvailable()
{
    return false;
}

TProbeReading ProbeMediaFile(const QString&, int)
{
    return Unavailable();
}

TProbeReading ProbeMediaTimes(const QString&, int)
{
    return Unavailable();
}

TProbeReading ProbeMediaBytes(const QByteArray&, int)
{
    return Unavailable();
}

#else

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

#include <QUtf8StringView>

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <mutex>

namespace {

using TClock = std::chrono::steady_clock;

// The libraries' messages on one probing thread, kept as the ffmpeg program
// prints them (its default level, the "[demuxer @ 0x...]" prefix, control
// characters shown as "?").
struct TLogCapture {
    QByteArray Text;
    int PrintPrefix = 1;
    bool bTruncated = false;
    QByteArray LastError;  // the last error message, without the "[demuxer @ 0x...]" prefix

    void Append(const char* text, qsizetype length)
    {
        if (bTruncated)
            return;
        const qsizetype room = MaxAnalysisOutputBytes - Text.size();
        if (length > room) {
            length = qMax<qsizetype>(0, room);
            bTruncated = true;
        }
        Text.append(text, length);
    }
};

thread_local TLogCapture* t_Capture = nullptr;

void Sanitize(char* text)
{
    for (; *text; ++text) {
        const auto c = static_cast<unsigned char>(*text);
        if (c < 0x08 || (c > 0x0D && c < 0x20))
            *text = '?';
    }
}

// The one log callback of the process: it writes only into the capture of
// the calling thread; a message of any other thread, or of a thread that is
// not probing, goes nowhere.
void CaptureLog(void* context, int level, const char* format, va_list args)
{
    TLogCapture* capture = t_Capture;
    if (!capture || level > AV_LOG_INFO)
        return;
    if (level <= AV_LOG_ERROR) {
        char message[512];
        va_list copy;
        va_copy(copy, args);
        std::vsnprintf(message, sizeof message, format, copy);
        va_end(copy);
        capture->LastError = QByteArray(message).trimmed();
    }
    if (capture->bTruncated)
        return;
    const int prefixBefore = capture->PrintPrefix;
    char line[1024];
    va_list copy;
    va_copy(copy, args);
    const int needed = av_log_format_line2(context, level, format, copy, line, sizeof line, &capture->PrintPrefix);
    va_end(copy);
    if (needed < 0)
        return;
    if (needed < int(sizeof line)) {
        Sanitize(line);
        capture->Append(line, qsizetype(std::strlen(line)));
        return;
    }
    // A longer message (a long tag value): formatted again at its size.
    QByteArray longLine(qsizetype(needed) + 1, '\0');
    capture->PrintPrefix = prefixBefore;
    av_log_format_line2(context, level, format, args, longLine.data(), needed + 1, &capture->PrintPrefix);
    Sanitize(longLine.data());
    capture->Append(longLine.constData(), qsizetype(std::strlen(longLine.constData())));
}

// The largest block the libraries may allocate at once. A header that
// claims a size it does not hold (a WAV tag of 4 GB in a 5 KB file) would
// otherwise make them allocate that much; the biggest honest blocks of a
// reading (a frame plane of 8K video, the index of a day-long MP4) stay well
// below it. A refused block makes the reading fail and the caller falls back
// to the programs.
constexpr size_t kMaxLibraryBlock = size_t(128) * 1024 * 1024;

// Process-wide settings of the libraries, made once before the first
// reading: the log callback and the block limit. Nothing else in the
// program uses the libraries.
void SetUpLibraries()
{
    static std::once_flag done;
    std::call_once(done, [] {
        av_log_set_callback(CaptureLog);
        av_max_alloc(kMaxLibraryBlock);
    });
}

// Points the calling thread's messages at a capture for the life of a probe.
class TCaptureScope {
public:
    explicit TCaptureScope(TLogCapture& Capture) : m_Previous(t_Capture) { t_Capture = &Capture; }
    ~TCaptureScope() { t_Capture = m_Previous; }
    TCaptureScope(const TCaptureScope&) = delete;
    TCaptureScope& operator=(const TCaptureScope&) = delete;

private:
    TLogCapture* m_Previous;
};

struct TDeadline {
    TClock::time_point End;
    bool bPassed = false;
};

int DeadlinePassed(void* opaque)
{
    auto* deadline = static_cast<TDeadline*>(opaque);
    if (!deadline->bPassed && TClock::now() >= deadline->End)
        deadline->bPassed = true;
    return deadline->bPassed ? 1 : 0;
}

// ---- bytes in memory as the input -----------------------------------------

struct TMemoryInput {
    const QByteArray* Bytes = nullptr;
    qint64 Pos = 0;
};

int ReadMemory(void* opaque, uint8_t* buffer, int size)
{
    auto* in = static_cast<TMemoryInput*>(opaque);
    const qint64 left = in->Bytes->size() - in->Pos;
    if (left <= 0 || size <= 0)
        return AVERROR_EOF;
    const int n = int(qMin<qint64>(left, size));
    std::memcpy(buffer, in->Bytes->constData() + in->Pos, size_t(n));
    in->Pos += n;
    return n;
}

int64_t SeekMemory(void* opaque, int64_t offset, int whence)
{
    auto* in = static_cast<TMemoryInput*>(opaque);
    const qint64 size = in->Bytes->size();
    if (whence & AVSEEK_SIZE)
        return size;
    whence &= ~AVSEEK_FORCE;
    // Bounds first, so that the sum below cannot overflow.
    if (offset < -2 * size - 1 || offset > 2 * size + 1)
        return AVERROR(EINVAL);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = in->Pos;
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    const qint64 target = base + offset;
    if (target < 0 || target > size)
        return AVERROR(EINVAL);
    in->Pos = target;
    return target;
}

// A buffer names no other file: whatever a format would open beside it
// (playlist entries, segments, references) is refused.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

// ---- the facts beside the summary text ---------------------------------------

// A time in ms as read back from ffprobe's text (seconds with six
// decimals), so that both readings round alike; -1 when unknown.
qint64 TimeToMs(int64_t ts, AVRational timeBase)
{
    if (ts == AV_NOPTS_VALUE || timeBase.den == 0)
        return -1;
    const double seconds = QString::asprintf("%f", double(ts) * av_q2d(timeBase)).toDouble();
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e12)
        return -1;
    return qint64(std::llround(seconds * 1000.0));
}

// A time as ffprobe prints it: seconds with six decimals, or "N/A".
QString TimeText(int64_t ts, AVRational timeBase)
{
    if (ts == AV_NOPTS_VALUE)
        return QStringLiteral("N/A");
    return QString::asprintf("%f", double(ts) * av_q2d(timeBase));
}

// A tag value as it comes back from ffprobe's INI output through its
// reader: line breaks and the other escapes of the writer undone, the
// control characters it writes as "\x00NN" kept in that form, and bytes
// that are no UTF-8 left out.
QString IniRoundTrip(const char* value)
{
    const QByteArray bytes(value);
    QString text = QString::fromUtf8(bytes);
    if (!QUtf8StringView(bytes).isValidUtf8())
        text.remove(QChar::ReplacementCharacter);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n')
            out += QLatin1String("\r\n");
        else if (u < 32 && u != u'\b' && u != u'\f' && u != u'\t')
            out += QString::asprintf("\\x00%02x", unsigned(u));
        else
            out += c;
    }
    return out;
}

TProbeChapter ChapterOf(const AVChapter* chapter)
{
    TProbeChapter c;
    c.IDStr = QString::number(qint64(chapter->id));
    c.StartTimeStr = TimeText(chapter->start, chapter->time_base);
    c.EndTimeStr = TimeText(chapter->end, chapter->time_base);
    c.bHasTags = av_dict_count(chapter->metadata) > 0;
    if (const AVDictionaryEntry* title = av_dict_get(chapter->metadata, "title", nullptr, 0))
        c.Title = IniRoundTrip(title->value);
    return c;
}

TProbeStream StreamOf(const AVStream* st)
{
    TProbeStream s;
    const char* type = av_get_media_type_string(st->codecpar->codec_type);
    s.Type = type ? QString::fromLatin1(type) : QStringLiteral("unknown");
    s.bAttachedPic = (st->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
    s.StartMs = TimeToMs(st->start_time, st->time_base);
    s.DurationMs = TimeToMs(st->duration, st->time_base);
    return s;
}

void ReadFacts(const AVFormatContext* ic, TProbeReading& r)
{
    r.DurationMs = ic->duration >= 0 ? TimeToMs(ic->duration, AV_TIME_BASE_Q) : -1;
    r.StreamCount = int(qMin<unsigned>(ic->nb_streams, INT_MAX));
    for (unsigned i = 0; i < ic->nb_streams && i < unsigned(kMaxProbeStreams); ++i)
        r.Streams << StreamOf(ic->streams[i]);
    r.ChapterCount = int(qMin<unsigned>(ic->nb_chapters, INT_MAX));
    for (unsigned i = 0; i < ic->nb_chapters && i < unsigned(kMaxProbeChapters); ++i)
        r.Chapters << ChapterOf(ic->chapters[i]);
}

// ---- opening, as the ffmpeg program opens an input ---------------------------

// The ffmpeg program guesses the layout of an audio stream that states only
// its channel count (6 channels are "5.1"), and says so.
void GuessChannelLayouts(AVFormatContext* ic)
{
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        AVCodecParameters* par = ic->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_AUDIO || par->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            continue;
        AVChannelLayout guessed;
        av_channel_layout_default(&guessed, par->ch_layout.nb_channels);
        if (guessed.order == AV_CHANNEL_ORDER_UNSPEC)
            continue;
        av_channel_layout_uninit(&par->ch_layout);
        par->ch_layout = guessed;
        char name[256] = {};
        av_channel_layout_describe(&par->ch_layout, name, sizeof name);
        av_log(nullptr, AV_LOG_WARNING, "Guessed Channel Layout for Input Stream #%d.%u : %s\n", 0, i, name);
    }
}

AVDictionary* InputOptions(bool bFile)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "scan_all_pmts", "1", 0);
    av_dict_set(&options, "probesize", "5000000", 0);
    av_dict_set(&options, "analyzeduration", "5000000", 0);
    if (bFile)
        av_dict_set(&options, "protocol_whitelist", "file,crypto,data", 0);
    return options;
}

// "<name>: <the error's text>", as the ffmpeg program prints it, with the
// libraries' own last complaint after it when there was one ("Cannot
// allocate memory" alone would not say that the file holds too many streams).
QString ErrorLine(const QByteArray& url, int error, const QByteArray& lastError)
{
    char text[AV_ERROR_MAX_STRING_SIZE + 64] = {};
    if (av_strerror(error, text, sizeof text) < 0)
        std::snprintf(text, sizeof text, "%s", std::strerror(AVUNERROR(error)));
    QString line = QString::fromUtf8(url) + QStringLiteral(": ") + QString::fromUtf8(text);
    if (!lastError.isEmpty())
        line += QStringLiteral(" (") + QString::fromUtf8(lastError) + QLatin1Char(')');
    av_log(nullptr, AV_LOG_ERROR, "%s: %s\n", url.constData(), text);
    return line;
}

// The summary the ffmpeg program prints, with at most kMaxProbeChapters
// chapters listed: a file with a huge chapter list must not push the
// stream lines (printed after the chapters) out of the bounded text.
void DumpSummary(AVFormatContext* ic, const QByteArray& url)
{
    const unsigned chapters = ic->nb_chapters;
    ic->nb_chapters = qMin<unsigned>(chapters, unsigned(kMaxProbeChapters));
    av_dump_format(ic, 0, url.constData(), 0);
    ic->nb_chapters = chapters;
}

// True when the container's header alone states the length and, for every
// stream, its kind, start and length (an MP4's moov does): the facts are
// then read without decoding a frame.
bool HeaderStatesTheTimes(const AVFormatContext* ic)
{
    if (ic->nb_streams == 0 || ic->duration == AV_NOPTS_VALUE || ic->duration < 0)
        return false;
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVStream* st = ic->streams[i];
        if (st->codecpar->codec_type == AVMEDIA_TYPE_UNKNOWN || st->start_time == AV_NOPTS_VALUE
            || st->duration == AV_NOPTS_VALUE || st->duration < 0)
            return false;
    }
    return true;
}

// Reads the opened file's stream information and everything the reading
// holds; false (ErrorText set) when nothing usable is there.
bool ReadOpened(AVFormatContext* ic, const QByteArray& url, const TDeadline& deadline, TProbeReading& r)
{
    const int found = avformat_find_stream_info(ic, nullptr);
    if (deadline.bPassed) {
        r.bTimedOut = true;
        r.ErrorText = QString::fromUtf8(url) + QStringLiteral(": the time limit was reached");
        return false;
    }
    if (found < 0)
        av_log(nullptr, AV_LOG_FATAL, "%s: could not find codec parameters\n", url.constData());
    if (ic->nb_streams == 0) {
        r.ErrorText = QString::fromUtf8(url) + QStringLiteral(": no stream found");
        return false;
    }
    GuessChannelLayouts(ic);
    DumpSummary(ic, url);
    ReadFacts(ic, r);
    return true;
}

enum class TProbeDepth { Full, TimesFromHeader };

// One probe; Pb (owned by the caller) is the input when given, otherwise
// Url is opened.
TProbeReading Probe(const QByteArray& url, AVIOContext* pb, int timeoutMs, TProbeDepth depth = TProbeDepth::Full)
{
    SetUpLibraries();
    TProbeReading r;
    TLogCapture capture;
    TCaptureScope scope(capture);
    TDeadline deadline{TClock::now() + std::chrono::milliseconds(qMax(0, timeoutMs))};
    AVFormatContext* ic = avformat_alloc_context();
    if (!ic) {
        r.ErrorText = QStringLiteral("out of memory");
        return r;
    }
    ic->interrupt_callback.callback = DeadlinePassed;
    ic->interrupt_callback.opaque = &deadline;
    if (pb) {
        ic->pb = pb;
        ic->flags |= AVFMT_FLAG_CUSTOM_IO;
        ic->io_open = RefuseNestedOpen;
    }
    AVDictionary* options = InputOptions(pb == nullptr);
    const int opened = avformat_open_input(&ic, url.constData(), nullptr, &options);  // frees ic on failure
    av_dict_free(&options);
    if (opened < 0) {
        r.bTimedOut = deadline.bPassed;
        r.ErrorText = ErrorLine(url, opened, capture.LastError);
    } else {
        if (depth == TProbeDepth::TimesFromHeader && HeaderStatesTheTimes(ic)) {
            ReadFacts(ic, r);
            r.bOpened = true;
        } else {
            r.bOpened = ReadOpened(ic, url, deadline, r);
        }
        avformat_close_input(&ic);
    }
    r.Lines = SplitToolOutput(capture.Text);
    r.bLinesTruncated = capture.bTruncated;
    return r;
}

TProbeReading ProbeFile(const QString& FileName, int TimeoutMs, TProbeDepth Depth)
{
    if (FileName.isEmpty()) {
        TProbeReading r;
        r.ErrorText = QStringLiteral("no file name");
        return r;
    }
    return Probe(QFileInfo(FileName).absoluteFilePath().toUtf8(), nullptr, TimeoutMs, Depth);
}

}  // namespace

bool InProcessProbeAvailable()
{
    return true;
}

TProbeReading ProbeMediaFile(const QString& FileName, int TimeoutMs)
{
    return ProbeFile(FileName, TimeoutMs, TProbeDepth::Full);
}

TProbeReading ProbeMediaTimes(const QString& FileName, int TimeoutMs)
{
    return ProbeFile(FileName, TimeoutMs, TProbeDepth::TimesFromHeader);
}

TProbeReading ProbeMediaBytes(const QByteArray& Bytes, int TimeoutMs)
{
    constexpr int kBufferSize = 32 * 1024;
    TMemoryInput input{&Bytes, 0};
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    AVIOContext* pb = buffer ? avio_alloc_context(buffer, kBufferSize, 0, &input, ReadMemory, nullptr, SeekMemory)
                             : nullptr;
    if (!pb) {
        av_free(buffer);
        TProbeReading r;
        r.ErrorText = QStringLiteral("out of memory");
        return r;
    }
    TProbeReading r = Probe(QByteArray(), pb, TimeoutMs);
    // The libraries may have replaced the buffer; the context's is the one to free.
    av_freep(&pb->buffer);
    avio_context_free(&pb);
    return r;
}

#endif
