// The `ffmpeg -i` summary parser over arbitrary tool output.
#include "media/AnalysisRun.h"
#include "media/FFmpegInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = SplitToolOutput(bytes);
    TVideoFileInfo info;
    info.FileSize = static_cast<qint64>(size);
    ParseFFmpegSummary(lines, info);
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
