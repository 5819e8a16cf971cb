// The in-process reading over arbitrary bytes (any container the libraries
// recognise, opened from memory), and the readers of what it gives: the
// summary parser over its lines and the chapter table over its chapters.
// Nothing may crash, hang past the time limit or open another file.
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/InProcessProbe.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

namespace {

// Qt's warnings (text decoding, for instance) would only slow the fuzzer.
void DropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool kQuiet = (qInstallMessageHandler(DropMessages), true);
    (void)kQuiet;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const TProbeReading r = ProbeMediaBytes(bytes, 2000);
    if (r.bOpened && (r.Streams.isEmpty() || r.StreamCount < r.Streams.size()))
        __builtin_trap();  // an opened reading holds its streams
    if (r.Streams.size() > kMaxProbeStreams || r.Chapters.size() > kMaxProbeChapters)
        __builtin_trap();
    TVideoFileInfo info;
    info.FileSize = qint64(size);
    ParseFFmpegSummary(r.Lines, info);
    DeriveFileInfoValues(info);
    ApplyChapterList(r.Chapters, info);
    if (info.ChapterCount > MaxChapters || StoredChapters(info) != info.ChapterCount)
        __builtin_trap();
    return 0;
}
