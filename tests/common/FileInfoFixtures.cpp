/*
 * Creates media files for the file-information tests under TestMedia::Dir(). The first file takes
 * its chapters from an ffmetadata text written just before. Generate combines that text with a
 * test picture and two tones. The second file starts with the Matroska magic and continues with
 * fixed pseudo-random bytes.
 */
#include "FileInfoFixtures.h"

#include "TestMedia.h"

#include <QFile>
#include <QFileInfo>

namespace FileInfoFixtures {

QString OddSizeTwoLanguagesChapters()
{
    const QString meta = TestMedia::Dir() + QStringLiteral("/fileinfo_chapters.txt");
    {
        // The inner scope closes the file, so its content is on disk before the generator reads
        // it. The text is rewritten on every call.
        QFile f(meta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(";FFMETADATA1\n[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=Opening\n"
                "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=Closing\n");
    }
    // Input 3 is the metadata file. -map_chapters 3 takes the chapters from it, the three -map
    // options take the streams of the generated inputs, and -shortest ends the output with the
    // shortest stream.
    return TestMedia::Generate(
        QStringLiteral("fileinfo_321x241_two_languages_chapters.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=321x241:rate=25:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=660:sample_rate=44100:duration=2", "-i", meta, "-map", "0", "-map", "1", "-map", "2",
         "-map_chapters", "3", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv444p", "-c:a:0", "ac3",
         "-ac:a:0", "2", "-b:a:0", "192k", "-c:a:1", "aac", "-ac:a:1", "1", "-metadata:s:a:0", "language=eng",
         "-metadata:s:a:1", "language=ger", "-shortest"});
}

QString DamagedMkv()
{
    const QString path = TestMedia::Dir() + QStringLiteral("/fileinfo_damaged.mkv");
    // An existing file is reused without checking its content.
    if (QFileInfo::exists(path))
        return path;
    // The Matroska magic, then 16 KB of pseudo-random bytes: the start of a
    // file whose content was destroyed.
    QByteArray bytes("\x1a\x45\xdf\xa3", 4);
    // A fixed seed gives the same bytes on every run.
    quint32 x = 12345;
    for (int i = 0; i < 16384; ++i) {
        // Each step keeps the low 31 bits, and bits 16 to 23 of the state become the next byte.
        x = (x * 1103515245u + 12345u) & 0x7fffffffu;
        bytes.append(char((x >> 16) & 0xff));
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

}  // namespace FileInfoFixtures
