// The `ffmpeg -i` summary parser over arbitrary tool output, and the part of
// it a kept reading holds.
#include "media/AnalysisRun.h"
#include "media/FFmpegInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = SplitToolOutput(bytes);
    TVideoFileInfo info;
    info.FileSize = static_cast<qint64>(size);
    ParseFFmpegSummary(lines, info);
    // The lines a kept reading holds give the very same record.
    auto fromKept = std::make_unique<TVideoFileInfo>();
    fromKept->FileSize = info.FileSize;
    ParseFFmpegSummary(ParsedSummaryLines(lines), *fromKept);
    if (!(*fromKept == info))
        std::abort();
    DeriveFileInfoValues(info);
    for (const QString& line : lines)
        (void)DurationTextToSeconds(line);
    // The counters may run past the slots; the readers must not.
    for (int i = 0; i < StoredVideoStreams(info); ++i)
        (void)info.VideoStreams[i].Codec.size();
    for (int i = 0; i < StoredAudioStreams(info); ++i)
        (void)info.AudioStreams[i].Codec.size();
    return 0;
}
