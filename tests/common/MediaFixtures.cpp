/*
 * Makes media files and tool scripts for the analysis tests in TestMedia::Dir(). Most helpers pass
 * ffmpeg-style arguments to TestMedia::Generate. The chapter files first go through ChapterMeta,
 * which writes an ffmetadata text, and then through SmallVideoWithChapters, which muxes that text
 * into a small test video. ChaptersByMkvmerge runs mkvmerge itself and renames its output only
 * after success. The broken inputs are written directly, and the tool scripts are written as shell
 * files with execute permission.
 */
#include "MediaFixtures.h"

#include "TestMedia.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace MediaFixtures {

namespace {

// name is appended after a slash, so it must be a file name or a relative path under the media
// folder.
QString PathOf(const QString& name)
{
    return TestMedia::Dir() + QLatin1Char('/') + name;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The text is stored as UTF-8, and a true result only means that the file could be opened.
    f.write(text.toUtf8());
    return true;
}

QString Script(const QString& name, const QString& body)
{
    const QString path = PathOf(name);
    // An existing script is kept as it is, so a changed body takes effect only after the file has
    // been deleted.
    if (!QFileInfo::exists(path)) {
        if (!WriteText(path, QStringLiteral("#!/bin/sh\n") + body))
            return {};
        // The owner gets read, write and execute, while group and others get read and execute.
        // This lets the program under test run the script directly.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    return path;
}

// An ffmetadata chapter file; each entry is start ms, end ms, title line
// (an empty optional means no title line).
QString ChapterMeta(const QString& name, const QString& body)
{
    const QString path = PathOf(name);
    // The header line is put in front, so body holds only the [CHAPTER] sections. An empty result
    // means the write failed.
    return WriteText(path, QStringLiteral(";FFMETADATA1\n") + body) ? path : QString();
}

QString SmallVideoWithChapters(const QString& name, const QString& meta, int seconds)
{
    // An empty meta means ChapterMeta failed, so no video is made.
    if (meta.isEmpty())
        return {};
    const QString d = QString::number(seconds);
    // Input 1 is the metadata text. -map 0 keeps only the streams of the test video, while
    // -map_chapters 1 copies the chapters from the text.
    return TestMedia::Generate(name, {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=" + d, "-i", meta,
                                      "-map_chapters", "1", "-map", "0", "-c:v", "libx264", "-preset",
                                      "ultrafast"});
}

}  // namespace

QString MediaInfoLibrary()
{
    // This is a library name, not a path, so the dynamic loader searches its usual folders for it.
    return QStringLiteral("libmediainfo.so.0");
}

QString Ac3SurroundTwoLanguages()
{
    // Three inputs are mapped as one video stream and two audio streams. Audio 0 becomes
    // six-channel AC3 at 384k and audio 1 becomes stereo AAC, and each audio stream gets its own
    // language.
    return TestMedia::Generate(
        QStringLiteral("ac3_51_two_languages.mkv"),
        {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=48000:duration=2", "-f", "lavfi", "-i",
         "sine=frequency=880:sample_rate=44100:duration=2", "-map", "0", "-map", "1", "-map", "2", "-c:v",
         "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a:0", "ac3", "-ac:a:0", "6", "-b:a:0",
         "384k", "-c:a:1", "aac", "-ac:a:1", "2", "-metadata:s:a:0", "language=eng", "-metadata:s:a:1",
         "language=ger", "-shortest"});
}

QString ChaptersMixedTitles()
{
    // The C++ literal doubles each backslash, so the file holds a single backslash before ':',
    // '=', '#' and '\'. ffmetadata reads these as escapes. The second chapter has an empty title=
    // line and the third has none.
    const QString meta = ChapterMeta(QStringLiteral("chapters_mixed.txt"),
                                     QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\n"
                                                    "title=Intro\\: a\\=b \\#1 \\\\ end\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\ntitle=\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=2000\nEND=3000\n"));
    return SmallVideoWithChapters(QStringLiteral("chapters_mixed.mkv"), meta, 3);
}

QString ChaptersQuotedTitles()
{
    // The first title keeps its double quotes. "C:\\\\new" in the literal becomes C:\\new in the
    // file, an escaped backslash, so the title is C:\new and not a line break.
    const QString meta = ChapterMeta(QStringLiteral("chapters_quoted.txt"),
                                     QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\n"
                                                    "title=\"Intro\"\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=2000\n"
                                                    "title=C:\\\\new\n"));
    return SmallVideoWithChapters(QStringLiteral("chapters_quoted.mkv"), meta, 2);
}

QString ChaptersEmptyAndBeyondTheEnd()
{
    // Mark starts and ends at 3000 ms, and Beyond starts at 5000 ms, after the 3 s video has
    // ended.
    const QString meta = ChapterMeta(QStringLiteral("chapters_empty_beyond.txt"),
                                     QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=1000\ntitle=One\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=1000\nEND=3000\ntitle=Two\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=3000\nEND=3000\ntitle=Mark\n"
                                                    "[CHAPTER]\nTIMEBASE=1/1000\nSTART=5000\nEND=6000\ntitle=Beyond\n"));
    return SmallVideoWithChapters(QStringLiteral("chapters_empty_beyond.mkv"), meta, 3);
}

QString InterlacedH264Mbaff()
{
    // The codec flags and the x264 option interlaced=1 both request interlaced coding.
    return TestMedia::Generate(QStringLiteral("interlaced_h264_mbaff.mkv"),
                               {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-c:v", "libx264",
                                "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-flags", "+ildct+ilme",
                                "-x264-params", "interlaced=1"});
}

QString Hevc10Bit()
{
    // log-level=error limits the encoder's own messages to errors.
    return TestMedia::Generate(QStringLiteral("hevc_10bit.mkv"),
                               {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-c:v", "libx265",
                                "-preset", "ultrafast", "-x265-params", "log-level=error", "-pix_fmt",
                                "yuv420p10le"});
}

QString ManyChapters(int count)
{
    QString body;
    // Chapter i covers i*10 to (i+1)*10 ms and is titled Scene i+1. With a count of 250, the last
    // chapter runs from 2490 to 2500 ms.
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=Scene %3\n")
                    .arg(i * 10)
                    .arg((i + 1) * 10)
                    .arg(i + 1);
    const QString meta = ChapterMeta(QStringLiteral("chapters_many_%1.txt").arg(count), body);
    // The length is count/100 rounded up, one second for each hundred 10 ms chapters. 250 chapters
    // give (250+99)/100 = 3 s for 2.5 s of chapters, and a count of 0 gives 0 s.
    return SmallVideoWithChapters(QStringLiteral("chapters_many_%1.mkv").arg(count), meta, (count + 99) / 100);
}

QString ChaptersByMkvmerge()
{
    const QString out = PathOf(QStringLiteral("chapters_mkvmerge.mkv"));
    // A non-empty file from an earlier run is reused. size() is 0 for a missing file, so the first
    // call goes on to build it.
    if (QFileInfo(out).size() > 0)
        return out;
    const QString mkvmerge = TestMedia::Tool(QStringLiteral("mkvmerge"));
    // The source video is generated before the check below, so it is made even when mkvmerge is
    // missing.
    const QString source = TestMedia::Generate(
        QStringLiteral("plain_3s.mkv"), {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=3", "-c:v",
                                         "libx264", "-preset", "ultrafast"});
    if (mkvmerge.isEmpty() || source.isEmpty())
        return {};
    const QString chapters = PathOf(QStringLiteral("chapters_mkvmerge.txt"));
    // In the simple chapter format, each CHAPTERnn line gives a start time and the matching NAME
    // line gives its title.
    if (!WriteText(chapters, QStringLiteral("CHAPTER01=00:00:00.000\nCHAPTER01NAME=Opening\n"
                                            "CHAPTER02=00:00:01.000\nCHAPTER02NAME=Middle\n"
                                            "CHAPTER03=00:00:02.000\nCHAPTER03NAME=Ending\n")))
        return {};
    // mkvmerge writes to a side name, and the file is renamed only after success. An interrupted
    // run therefore never leaves a partial file under the final name, which the size check above
    // would accept.
    const QString part = out + QStringLiteral(".part.mkv");
    QProcess p;
    p.start(mkvmerge, {"-q", "-o", part, "--chapters", chapters, source});
    // mkvmerge exits with 1 for warnings; the file is still good then.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() > 1) {
        // A timeout of 120 s, a crash or an exit code of 2 or more discards the partial output.
        QFile::remove(part);
        return {};
    }
    // QFile::rename does not overwrite an existing file, so any old file is removed first.
    QFile::remove(out);
    return QFile::rename(part, out) ? out : QString();
}

QString Interlaced()
{
    // setfield=tff and -top 1 both give top field first, and the flags request interlaced DCT and
    // motion estimation.
    return TestMedia::Generate(QStringLiteral("interlaced_mpeg2.mkv"),
                               {"-f", "lavfi", "-i", "testsrc=size=720x576:rate=25:duration=1", "-vf",
                                "setfield=tff", "-flags", "+ilme+ildct", "-top", "1", "-c:v", "mpeg2video"});
}

QString OddFrameSize()
{
    // yuv444p is chosen because 4:2:0 subsampling needs even dimensions, and 321x241 is odd in
    // both.
    return TestMedia::Generate(QStringLiteral("odd_321x241.mkv"),
                               {"-f", "lavfi", "-i", "testsrc=size=321x241:rate=30000/1001:duration=2", "-c:v",
                                "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv444p"});
}

QString AudioOnlyMp3()
{
    return TestMedia::Generate(QStringLiteral("audio_only.mp3"),
                               {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=2", "-c:a",
                                "libmp3lame", "-b:a", "128k"});
}

QString TwelveVideoStreams()
{
    QStringList args{"-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=1",
                     "-f", "lavfi", "-i", "sine=duration=1"};
    // Mapping 0:v twelve times puts the single test video into streams 0 to 11, so the audio from
    // input 1 becomes stream 12.
    for (int i = 0; i < 12; ++i)
        args << "-map" << "0:v";
    args << "-map" << "1:a" << "-c:v" << "libx264" << "-preset" << "ultrafast" << "-c:a" << "aac";
    return TestMedia::Generate(QStringLiteral("twelve_video_streams.mkv"), args);
}

QString TextFileNamedMkv()
{
    const QString path = PathOf(QStringLiteral("not_media.mkv"));
    // The file is written once and kept afterwards. Its second line has the shape of an ffmpeg
    // duration summary.
    if (!QFileInfo::exists(path))
        WriteText(path, QStringLiteral("This is a plain text file.\nDuration: 01:00:00.00, bitrate: 5000 kb/s\n"));
    return path;
}

QString EmptyMkv()
{
    const QString path = PathOf(QStringLiteral("empty.mkv"));
    // The file is rewritten on every call, which truncates any existing one to 0 bytes.
    WriteText(path, QString());
    return path;
}

QString TruncatedMkv()
{
    const QString path = PathOf(QStringLiteral("truncated.mkv"));
    // The file is reused once it has content, and a 0-byte leftover is built again.
    if (QFileInfo(path).size() > 0)
        return path;
    QFile src(TestMedia::H264Aac());
    if (!src.open(QIODevice::ReadOnly))
        return {};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    // Only the first 2048 bytes are copied, and a source shorter than that is copied whole.
    f.write(src.read(2048));
    return path;
}

QString ToolThatHangs()
{
    // exec replaces the shell with sleep, so stopping the process also stops the sleep.
    return Script(QStringLiteral("tool_hangs.sh"), QStringLiteral("exec sleep 600\n"));
}

QString ToolThatPrintsGarbage()
{
    // The output starts with binary bytes from the shell executable. Lines follow that look like
    // duration, stream and chapter output but hold values that cannot be parsed, and the script
    // ends with exit code 3.
    return Script(QStringLiteral("tool_garbage.sh"),
                  QStringLiteral("head -c 4096 /bin/sh\n"
                                 "printf '\\n  Duration: 99:99, start: x, bitrate: lots\\r\\n'\n"
                                 "printf '  Stream #0:: Video: ,,,, x, fps\\n  Stream #0:1: Audio:\\n'\n"
                                 "printf '[chapters.chapter.0]\\nstart_time=abc\\n'\n"
                                 "exit 3\n"));
}

QString ToolThatFloods()
{
    // yes repeats its argument line until it is killed, and exec makes it the process itself.
    return Script(QStringLiteral("tool_floods.sh"), QStringLiteral("exec yes 'Stream #0:0: Video: h264'\n"));
}

}  // namespace MediaFixtures
