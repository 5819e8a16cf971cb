// ffprobe's INI output: the raw reader (unescaping per key and value), the
// section lists and the chapter reader.
#include "media/FFProbe.h"
#include "media/FFProbeIni.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TVideoFileInfo info;
    ParseChaptersIni(text, info);
    (void)StoredChapters(info);

    const TFFProbeIni ini(text);
    (void)ini.Value(QStringLiteral("chapters.chapter.0.tags"), QStringLiteral("title"));
    (void)UnescapeIniText(text);

    TFFProbe probe;
    probe.Format.ParseIniString(text);
    probe.Streams.ParseIniString(text);
    probe.Chapters.ParseIniString(text);
    (void)probe.AsText(QStringLiteral("  "));
    return 0;
}
