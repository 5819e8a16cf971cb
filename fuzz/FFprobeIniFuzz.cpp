// ffprobe's INI output: unescaping, the section lists and the chapter reader.
#include "media/FFProbe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TVideoFileInfo info;
    ParseChaptersIni(text, info);
    (void)StoredChapters(info);

    TFFProbe probe;
    const QString unescaped = UnescapeIniText(text);
    probe.Format.ParseIniString(unescaped);
    probe.Streams.ParseIniString(unescaped);
    probe.Chapters.ParseIniString(unescaped);
    (void)probe.AsText(QStringLiteral("  "));
    return 0;
}
