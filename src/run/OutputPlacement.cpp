/*
 * Names and places conversion outputs. TempNameStart builds the hidden temporary name from the
 * output's folder and name, and TempOutputName adds a writer's process id and ".part".
 * RemoveStaleTempOutputs reads that id back to decide which leftovers may go. PlaceFinishedOutput
 * moves a finished output into place, falling back to a free numbered name. ExistingOutputProblem
 * judges an output already on disk by its length, and RemovePassLogFolder clears a run's two-pass
 * statistics.
 */
#include "run/OutputPlacement.h"

#include "encoding/EncodingParams.h"
#include "encoding/OutputName.h"
#include "encoding/OutputNameClaims.h"
#include "media/VideoFileInfo.h"
#include "run/OutputCheck.h"
#include "support/FileUtils.h"
#include "support/SafeFileWrite.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

// Every temporary name holds this mark, and the folder-wide pattern in RemoveStaleTempOutputs
// matches on it.
const QString TempMark = QStringLiteral(".vexlor-");

// The name part of the prefix: "." + the name cut so that the whole stays a
// valid name + "-" + a short hash of the full name.
QString TempNameStart(const QString& OutFile)
{
    const QFileInfo fi(OutFile);
    QString base = fi.fileName();
    // The name is cut one character at a time until it is at most 180 UTF-8 bytes. A trailing low
    // surrogate is chopped together with its high half, so no half pair is left.
    while (base.toUtf8().size() > 180)
        base.chop(base.size() > 1 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    // The first 8 hex digits of the SHA-1 of the full name keep apart two long names that cut to
    // the same base.
    const QByteArray hash = QCryptographicHash::hash(fi.fileName().toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QLatin1Char('.') + base + QLatin1Char('-') + QString::fromLatin1(hash) + TempMark;
}

// True when a process with this id is running (or exists under another user).
bool WriterProcessAlive(qint64 Pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 only tests the id: success or EPERM means a process holds it. On other systems the
    // answer is always false, so a file with another writer's id counts as stale.
    return Pid > 0 && (::kill(pid_t(Pid), 0) == 0 || errno == EPERM);
#else
    (void)Pid;
    return false;
#endif
}

}  // namespace

QString TempOutputSuffix()
{
    return QStringLiteral(".part");
}

QString TempOutputPrefix(const QString& OutFile)
{
    return QFileInfo(OutFile).absolutePath() + QLatin1Char('/') + TempNameStart(OutFile);
}

QString TempOutputName(const QString& OutFile, qint64 WriterId)
{
    return TempOutputPrefix(OutFile) + QString::number(WriterId) + TempOutputSuffix();
}

int RemoveStaleTempOutputs(const QString& OutFile, qint64 MaxAgeSecs)
{
    const QFileInfo fi(OutFile);
    const QString start = TempNameStart(OutFile);
    const QString suffix = TempOutputSuffix();
    QDir dir(fi.absolutePath());
    // The pattern matches the temporary files of any output in the folder. Only those of OutFile,
    // which begin with its name start, get the process test below.
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral(".*") + TempMark + QStringLiteral("*") + suffix},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    const qint64 self = QCoreApplication::applicationPid();
    const QDateTime oldest = QDateTime::currentDateTimeUtc().addSecs(-MaxAgeSecs);
    int removed = 0;
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        // Age alone condemns any match. Example: for ".movie.mp4-<hash>.vexlor-4711.part" the text
        // between the start and ".part" is "4711". An unreadable id, this process's own id or a
        // dead writer makes the file stale.
        bool stale = e.lastModified().toUTC() < oldest;
        if (!stale && name.startsWith(start)) {
            bool ok = false;
            const qint64 pid = name.mid(start.size(), name.size() - start.size() - suffix.size()).toLongLong(&ok);
            stale = !ok || pid == self || !WriterProcessAlive(pid);
        }
        // Only files that were actually deleted are counted.
        if (stale && ForceDeleteFile(e.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString IncompleteOutputName(const QString& OutFile)
{
    const QFileInfo fi(OutFile);
    const QString name = fi.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 (a hidden name) or no dot at all puts the mark at the end, so ".mkv" gives
    // ".mkv.incomplete".
    const QString marked = dot > 0 ? name.left(dot) + QStringLiteral(".incomplete") + name.mid(dot)
                                   : name + QStringLiteral(".incomplete");
    // The folder is cut from OutFile itself, so its form (relative path, separators) comes back
    // unchanged.
    const QString folder = OutFile.left(OutFile.size() - name.size());
    return folder + marked;
}

TPlacedOutput PlaceFinishedOutput(const QString& TempOut, const QString& OutFile, bool bReplace,
                                  TOutputNameClaims& Claims)
{
    TPlacedOutput r;
    r.FinalName = OutFile;
    TPlaceResult placed = MoveIntoPlace(TempOut, OutFile, bReplace, &r.ErrorText);
    // Up to 100 further names are tried while another file holds the name. Each one is claimed
    // before use so other outputs of the run skip it, and none is placed over an existing file.
    // ErrorText holds the last failure.
    for (int attempt = 0; placed == TPlaceResult::NameTaken && attempt < 100; ++attempt) {
        const QString next = UniqueFileName(r.FinalName, QStringLiteral("_"), 3, &Claims);
        if (next.isEmpty())
            break;
        Claims.AddOutput(next);
        r.FinalName = next;
        placed = MoveIntoPlace(TempOut, next, false, &r.ErrorText);
    }
    r.bPlaced = placed == TPlaceResult::Placed;
    return r;
}

QString ExistingOutputProblem(const TEncodingParams& Ep, const TVideoFileInfo& Source, const QString& OutFile,
                              const QString& FFprobe, const QString& MediaInfoDll)
{
    if (ParamsChangeDuration(Ep.ParamsAdditional))
        return QString();
    const TExpectedLength length = ExpectedLength(Ep, Source);
    if (length.Ms <= 0)
        return QString();
    // Only the length is set; stream counts stay -1 and are not checked.
    TOutputExpectation expected;
    expected.DurationMs = length.Ms;
    expected.AltDurationMs = length.AltMs;
    const TOutputCheckResult check = CheckOutput(expected, OutFile, FFprobe, MediaInfoDll);
    // No tool, or a readable output of the right length, means no problem. An unreadable output
    // with no text of its own gets a stock reason.
    if (!check.bChecked || (check.bReadable && check.Problem.isEmpty()))
        return QString();
    return check.Problem.isEmpty() ? QStringLiteral("it cannot be read") : check.Problem;
}

void RemovePassLogFolder(const QString& LogDir)
{
    if (LogDir.isEmpty())
        return;
    // The known two-pass files of ffmpeg and x264 are deleted one by one before the folder itself.
    for (const char* name : {"ffmpeg2pass-0.log", "ffmpeg2pass-0.log.mbtree", "x264_2pass.log.temp",
                             "x264_2pass.log.mbtree.temp", "x264_2pass.log", "x264_2pass.log.mbtree"}) {
        const QString f = LogDir + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo::exists(f))
            ForceDeleteFile(f);
    }
    // The folder is the run's own (a new name per run): whatever other
    // statistics files an encoder left there go with it.
    if (QFileInfo(LogDir).isDir())
        QDir(LogDir).removeRecursively();
}
