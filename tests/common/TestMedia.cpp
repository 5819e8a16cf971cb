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
    const QString dir = QStringLiteral(VEXLOR_BINARY_DIR "/testmedia");
    QDir().mkpath(dir);
    return dir;
}

QString Tool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

QString Generate(const QString& name, const QStringList& ffmpegArgs)
{
    const QString out = Dir() + QLatin1Char('/') + name;
    if (QFileInfo(out).size() > 0)
        return out;
    const QString ffmpeg = Tool(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        return {};
    // Write to a temporary name first so that a parallel test never sees a
    // half-written file.
    const QString part = out + QStringLiteral(".part.") + QString::number(QCoreApplication::applicationPid()) +
                         QLatin1Char('.') + QFileInfo(out).suffix();
    QStringList args{QStringLiteral("-y"), QStringLiteral("-v"), QStringLiteral("error")};
    args << ffmpegArgs << part;
    QProcess p;
    p.start(ffmpeg, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QFile::remove(part);
        return {};
    }
    QFile::remove(out);
    if (!QFile::rename(part, out))
        return QFileInfo(out).size() > 0 ? out : QString();
    return out;
}

QString H264Aac(double seconds)
{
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
    for (int i = 0; i < count; ++i)
        ts << "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" << i * 1000 << "\nEND=" << (i + 1) * 1000
           << "\ntitle=Chapter " << (i + 1) << "\n";
    ts.flush();
    f.close();
    const QString d = QString::number(count);
    return Generate(name, {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + d,
                           "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d,
                           "-i", meta, "-map_metadata", "2", "-map_chapters", "2", "-map", "0",
                           "-map", "1", "-ac", "2", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25",
                           "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"});
}

}  // namespace TestMedia
