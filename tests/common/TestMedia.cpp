/*
 * Makes small media files with ffmpeg on first request and keeps them under the build tree, so
 * later calls from this or another test program return the existing path. Generate is the common
 * route: an existing non-empty output is returned at once. Otherwise ffmpeg writes to a name
 * unique to this process, and that file is renamed into place. WithChapters and WithSubtitles
 * first write their text or binary inputs; WithSubtitles assembles a small PGS stream byte by byte
 * with PgsSegment and PgsDisplaySet. Each failure path returns an empty path.
 */
#include "TestMedia.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>

namespace TestMedia {

QString Dir()
{
    // VEXLOR_BINARY_DIR is fixed at compile time, so every test program of one build uses this
    // folder. mkpath also succeeds when the folder already exists, so calling it each time creates
    // the folder on first use.
    const QString dir = QStringLiteral(VEXLOR_BINARY_DIR "/testmedia");
    QDir().mkpath(dir);
    return dir;
}

QString Tool(const QString& name)
{
    // Without a list of paths, findExecutable searches PATH. An empty result means the tool was
    // not found there.
    return QStandardPaths::findExecutable(name);
}

QString Generate(const QString& name, const QStringList& ffmpegArgs)
{
    const QString out = Dir() + QLatin1Char('/') + name;
    // A size above zero is the cache test, so an empty file left by an earlier run is made again.
    if (QFileInfo(out).size() > 0)
        return out;
    const QString ffmpeg = Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    // Write to a temporary name first so that a parallel test never sees a
    // half-written file.
    const QString part = out + QStringLiteral(".part.") + QString::number(QCoreApplication::applicationPid()) +
                         QLatin1Char('.') + QFileInfo(out).suffix();
    // For plan_rich.mkv and pid 4321 the temporary name is plan_rich.mkv.part.4321.mkv. Keeping
    // the real suffix last lets ffmpeg choose the same container. The name goes after the caller's
    // arguments as ffmpeg's output, -y allows overwriting, and -v error limits the log.
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")};
    args << ffmpegArgs << part;
    QProcess p;
    p.start(ffmpeg, args);
    // A run longer than 120 s, a crash or a non-zero exit code removes the partial file and gives
    // an empty path.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(part);
        return {};
    }
    // QFile::rename does not replace an existing file, so the old one is removed first. If another
    // process put its result in place between these two calls, the rename fails, but that file is
    // used when it is non-empty.
    QFile::remove(out);
    if (!QFile::rename(part, out))
        return QFileInfo(out).size() > 0 ? out : QString();
    return out;
}

QString H264Aac(double seconds)
{
    // QString::number gives the shortest form: 2.0 becomes "2" and the file h264_aac_2s.mkv, while
    // 1.5 gives h264_aac_1.5s.mkv. Each duration is cached under its own name.
    const QString d = QString::number(seconds);
    return Generate(QStringLiteral("h264_aac_%1s.mkv").arg(d),
                    {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + d,
                     "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d,
                     "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                     "-c:a", "aac", "-shortest"});
}

QString WithChapters(int count)
{
    // A key frame every second, where the chapters start (as in real chapter
    // files): a chapter copied without re-encoding keeps its video.
    const QString name = QStringLiteral("chapters_k%1.mkv").arg(count);
    // Checking the cache before writing the metadata file skips that write when the media already
    // exists; Generate repeats the check.
    const QString out = Dir() + QLatin1Char('/') + name;
    if (QFileInfo(out).size() > 0)
        return out;
    // An ffmetadata file with one chapter per second.
    const QString meta = Dir() + QStringLiteral("/chapters_%1.txt").arg(count);
    QFile f(meta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream ts(&f);
    ts << ";FFMETADATA1\n";
    // A count of 3 gives chapters at 0-1000, 1000-2000 and 2000-3000 ms, titled Chapter 1 to
    // Chapter 3. A count of 0 or less writes only the header line.
    for (int i = 0; i < count; ++i)
        ts << "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" << i * 1000 << "\nEND=" << (i + 1) * 1000
           << "\ntitle=Chapter " << (i + 1) << "\n";
    // The stream is flushed and the file closed before ffmpeg reads it, so ffmpeg sees the whole
    // text.
    ts.flush();
    f.close();
    const QString d = QString::number(count);
    // At 25 fps, -g 25 puts a key frame every second, on each chapter start. The metadata and
    // chapters come from input 2, the file written above.
    return Generate(name, {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + d,
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d,
                           "-i", meta, "-map_metadata", "2", "-map_chapters", "2", "-map", "0",
                           "-map", "1", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                           "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

namespace {

// Returns true only when every byte was written; a short write counts as a failure.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Appends the low `bytes` bytes of value, most significant first, and drops higher bits. For
// example, PutBE(b, 320, 2) appends 0x01 0x40.
void PutBE(QByteArray& b, quint64 value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((value >> (8 * i)) & 0xFF));
}

// One segment of a PGS stream: "PG", presentation and decoding time (90 kHz),
// type and size.
QByteArray PgsSegment(quint8 type, const QByteArray& data, quint32 pts)
{
    // The header is 13 bytes: two letters, a 4-byte PTS, a 4-byte decoding time that is always 0
    // here, a 1-byte type and a 2-byte size, followed by the data. PutBE keeps only the low 16
    // bits of the size.
    QByteArray s("PG");
    PutBE(s, pts, 4);
    PutBE(s, 0, 4);
    PutBE(s, type, 1);
    PutBE(s, quint64(data.size()), 2);
    return s + data;
}

// A display set showing an 8x2 white bar at (100, 200) of a 320x240 frame,
// or (show false) clearing it.
QByteArray PgsDisplaySet(quint32 pts, bool show)
{
    QByteArray pcs;
    PutBE(pcs, 320, 2);
    PutBE(pcs, 240, 2);
    PutBE(pcs, 0x10, 1);               // frame rate
    PutBE(pcs, show ? 0 : 1, 2);       // composition number
    PutBE(pcs, show ? 0x80 : 0x00, 1); // epoch start / normal
    PutBE(pcs, 0, 1);                  // no palette update
    PutBE(pcs, 0, 1);                  // palette id
    PutBE(pcs, show ? 1 : 0, 1);       // composition objects
    if (show) {
        PutBE(pcs, 0, 2);              // object id
        PutBE(pcs, 0, 1);              // window id
        PutBE(pcs, 0, 1);              // not cropped
        PutBE(pcs, 100, 2);
        PutBE(pcs, 200, 2);
    }
    // The window part gives one window, id 0, at x 100, y 200, 8 wide and 2 high. It is the same
    // in both sets, so the clearing set covers the area the bar used.
    QByteArray wds;
    PutBE(wds, 1, 1);
    PutBE(wds, 0, 1);
    for (int v : {100, 200, 8, 2})
        PutBE(wds, quint64(v), 2);
    // Segments go in this order: composition (pcs), window (wds), then for a shown set palette
    // (pds) and object (ods), and finally an empty 0x80 segment that closes the set. A clearing
    // set has no palette or object.
    QByteArray set = PgsSegment(0x16, pcs, pts) + PgsSegment(0x17, wds, pts);
    if (show) {
        // Palette: 0 transparent black, 1 opaque white (Y, Cr, Cb, alpha).
        const QByteArray pds = QByteArray::fromHex("0000" "0010808000" "01eb8080ff");
        // Two lines of 8 pixels of colour 1, each ended by 00 00.
        const QByteArray rle = QByteArray::fromHex("00880100000088010000");
        QByteArray ods;
        PutBE(ods, 0, 2);
        PutBE(ods, 0, 1);
        PutBE(ods, 0xC0, 1);           // first and last part
        // The object data length counts the 4 bytes of width and height plus the RLE bytes: 4 + 10
        // = 14.
        PutBE(ods, quint64(4 + rle.size()), 3);
        PutBE(ods, 8, 2);
        PutBE(ods, 2, 2);
        ods += rle;
        set += PgsSegment(0x14, pds, pts) + PgsSegment(0x15, ods, pts);
    }
    return set + PgsSegment(0x80, QByteArray(), pts);
}

}  // namespace

QString WithSubtitles()
{
    // The output is built only when absent, and its three subtitle inputs are written before
    // Generate runs.
    const QString name = QStringLiteral("subtitles_srt_ass_pgs.mkv");
    const QString out = Dir() + QLatin1Char('/') + name;
    if (QFileInfo(out).size() > 0)
        return out;
    const QString srt = Dir() + QStringLiteral("/subs.srt");
    const QString ass = Dir() + QStringLiteral("/subs.ass");
    const QString sup = Dir() + QStringLiteral("/subs.sup");
    // The PGS file holds two display sets: showing at PTS 45000 (0.5 s on the 90 kHz clock) and
    // clearing at 135000 (1.5 s). This gives the 0.5-1.5 s span.
    const bool written =
        WriteBytes(srt, "1\n00:00:00,200 --> 00:00:01,000\nHello subtitle\n\n"
                        "2\n00:00:01,000 --> 00:00:01,800\nSecond line\n")
        && WriteBytes(ass,
                      "[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n"
                      "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                      "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                      "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                      "Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,"
                      "1,1,0,2,10,10,10,1\n\n"
                      "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                      "Dialogue: 0,0:00:00.30,0:00:01.50,Default,,0,0,0,,Styled {\\b1}ASS{\\b0} text\n")
        && WriteBytes(sup, PgsDisplaySet(45000, true) + PgsDisplaySet(135000, false));
    if (!written)
        return {};
    // -c:s copy keeps the three subtitle streams in their source formats, so the PGS track stays a
    // picture format. The maps put them at #0:2 to #0:4 after video and audio, and they receive
    // the languages eng, fre and ger in that order.
    return Generate(name, {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2",
                           "-i", srt, "-i", ass, "-i", sup,
                           "-map", "0", "-map", "1", "-map", "2", "-map", "3", "-map", "4",
                           "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p",
                           "-c:a", "aac", "-c:s", "copy",
                           "-metadata:s:s:0", "language=eng", "-metadata:s:s:1", "language=fre",
                           "-metadata:s:s:2", "language=ger"});
}

}  // namespace TestMedia
