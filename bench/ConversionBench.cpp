// A batch of short MKV files remuxed (video and audio copied) through the
// conversion job, against the same ffmpeg argument lists run by a plain shell
// loop, in one run. Prints the wall times, their ratio and the job's own time
// per file outside ffmpeg (analysis of the input, naming, argument assembly,
// status and event-loop hops), and the cost of the check of each output
// (the ffprobe run and comparison the job makes after every file) against
// the time of a short remux.
//
// Then, with the built program (vexlor beside the bench folder), measured in
// the same run:
//  - the unattended command line (start, adding with analysis, remux of
//    every file, end) against the script the program exports for the same
//    files run by sh, on 40 three-second files;
//  - `-savebat` for 100 ten-second files against their conversion time
//    (remux, and re-encoding with the default settings).
//
//   ConversionBench [file count, default 200] [job: the job and the loop only]
#include "config/AppParams.h"
#include "config/ToolSearch.h"
#include "encoding/ControlLists.h"
#include "encoding/EncoderControls.h"
#include "encoding/EncoderDefaults.h"
#include "encoding/OutputName.h"
#include "encoding/ResolutionList.h"
#include "filelist/FileListModel.h"
#include "run/BatchScript.h"
#include "run/ConsoleRunner.h"
#include "run/ConversionJob.h"
#include "run/FileConversion.h"
#include "run/ErrorLog.h"
#include "run/OutputCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class TTimingReporter : public TRunReporter {
public:
    explicit TTimingReporter(QElapsedTimer& Clock)
        : m_Clock(Clock)
    {
    }
    void FileStarted(const TRunFileInfo&) override { AnalysedAt = m_Clock.nsecsElapsed(); }
    void PassStarted(const TRunFileInfo& File) override
    {
        Args << File.Args;
        PassStart = m_Clock.nsecsElapsed();
    }
    void RunFinished(const TRunSummary& S) override { Summary = S; }

    QElapsedTimer& m_Clock;
    QList<QStringList> Args;
    qint64 AnalysedAt = 0;
    qint64 PassStart = 0;
    TRunSummary Summary;
};

void Select(TComboState& Box, int Index)
{
    Box.ItemIndex = Index;
    Box.Text = Box.Items.value(Index);
}

// Wall time in ms of one run of Program, or -1 when it failed.
double TimedRun(const QString& Program, const QStringList& Args, int* ExitCode = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(Program, Args);
    const bool ok = p.waitForFinished(1800000) && p.exitStatus() == QProcess::NormalExit;
    if (ExitCode)
        *ExitCode = ok ? p.exitCode() : -1;
    if (!ok || p.exitCode() != 0) {
        fprintf(stderr, "%s failed: %s\n", qPrintable(Program), p.readAll().right(2000).constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

// count copies of one clip of the given length in Dir.
QStringList MakeClips(const QString& FFmpeg, const QString& Dir, int Count, int Seconds)
{
    QDir().mkpath(Dir);
    const QString clip = Dir + QStringLiteral("/source.mkv.tmp");
    const QString d = QString::number(Seconds);
    QProcess p;
    p.start(FFmpeg, {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=" + d, "-f",
                     "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + d, "-ac", "2", "-c:v",
                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", "-f",
                     "matroska", clip});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {};
    QStringList files;
    for (int i = 0; i < Count; ++i) {
        const QString f = Dir + QStringLiteral("/clip%1.mkv").arg(i, 3, 10, QLatin1Char('0'));
        QFile::copy(clip, f);
        files << f;
    }
    QFile::remove(clip);
    return files;
}

// The program's own runs: unattended conversion and -savebat, against the
// exported script and the conversion time.
int ProgramRuns(const QString& Tmp, const QString& FFmpeg)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../vexlor");
    if (!QFileInfo(program).isExecutable()) {
        printf("program runs skipped: %s not built\n", qPrintable(program));
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // Unattended command line against its exported script, 40 x 3 s.
    const QStringList files = MakeClips(FFmpeg, Tmp + QStringLiteral("/cli_in"), 40, 3);
    if (files.isEmpty())
        return 1;
    const QString outRun = Tmp + QStringLiteral("/cli_out_run");
    const QString outScript = Tmp + QStringLiteral("/cli_out_script");
    QDir().mkpath(outRun);
    QDir().mkpath(outScript);
    const QStringList common = {QStringLiteral("-profile=remux_copy"), QStringLiteral("-overwrite=1")};
    const double unattended = TimedRun(program, common + QStringList{"-outdir=" + outRun, "-autoconvert",
                                                                      "-autoclose", "-silent=2"} + files);
    const QString script = Tmp + QStringLiteral("/cli.sh");
    const double saveBat40 = TimedRun(program, common + QStringList{"-outdir=" + outScript, "-savebat=" + script} + files);
    const double scriptRun = TimedRun(QStringLiteral("sh"), {script});
    if (unattended < 0 || saveBat40 < 0 || scriptRun < 0)
        return 1;
    printf("\nunattended command line, 40 x 3 s remux: %.1f ms; its exported script: %.1f ms; ratio %.2f "
           "(-savebat itself: %.1f ms)\n",
           unattended, scriptRun, unattended / scriptRun, saveBat40);

    // -savebat for 100 x 10 s against converting them.
    const QStringList hundred = MakeClips(FFmpeg, Tmp + QStringLiteral("/bat_in"), 100, 10);
    if (hundred.isEmpty())
        return 1;
    const QString outBat = Tmp + QStringLiteral("/bat_out");
    QDir().mkpath(outBat);
    const QString batRemux = Tmp + QStringLiteral("/remux.sh");
    const QString batDefault = Tmp + QStringLiteral("/default.sh");
    const double saveRemux =
        TimedRun(program, common + QStringList{"-outdir=" + outBat, "-savebat=" + batRemux} + hundred);
    const double saveDefault = TimedRun(
        program, QStringList{"-profile=default", "-overwrite=1", "-outdir=" + outBat, "-savebat=" + batDefault} + hundred);
    const double convRemux = TimedRun(QStringLiteral("sh"), {batRemux});
    const double convDefault = TimedRun(QStringLiteral("sh"), {batDefault});
    if (saveRemux < 0 || saveDefault < 0 || convRemux < 0 || convDefault < 0)
        return 1;
    printf("-savebat, 100 x 10 s: remux %.1f ms against converting %.1f ms (%.1f %%); default settings %.1f ms "
           "against converting %.1f ms (%.1f %%)\n",
           saveRemux, convRemux, 100.0 * saveRemux / convRemux, saveDefault, convDefault,
           100.0 * saveDefault / convDefault);
    return 0;
}

bool RunTool(const QString& Program, const QStringList& Args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 200;

    QTemporaryDir tmp;
    TAppParams params;
    InitAppParams(params, tmp.path());
    params.ffmpeg.clear();
    FindFFmpeg(params);
    FindMediaInfo(params);
    FindFFprobe(params);
    if (params.ffmpeg.isEmpty()) {
        fprintf(stderr, "ffmpeg not found\n");
        return 1;
    }

    // The inputs: one short clip copied count times.
    const QString inDir = tmp.path() + QStringLiteral("/in");
    QDir().mkpath(inDir);
    const QString clip = tmp.path() + QStringLiteral("/clip.mkv");
    if (!RunTool(params.ffmpeg, {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1",
                                 "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-ac", "2",
                                 "-c:v", "libx264", "-preset", "ultrafast", "-c:a", "aac", "-shortest", clip})) {
        fprintf(stderr, "could not make the source clip\n");
        return 1;
    }
    TFileListModel model;
    QList<TFileListRow> rows;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("clip%1.mkv").arg(i, 4, 10, QLatin1Char('0'));
        QFile::copy(clip, inDir + QLatin1Char('/') + name);
        TFileListRow row;
        row.Active = true;
        row.FileName = name;
        row.Directory = inDir;
        rows << row;
    }
    model.AppendRows(rows);

    TEncoderControls controls;
    PrepareControls(controls, GetControlLists(BuiltInResolutionEntries()), {}, tmp.path());
    SetDefaultParams(controls);
    Select(controls.cbVideoCodec, vciCopy);
    Select(controls.cbAudioCodec, aciCopy);
    Select(controls.cbOutDirMode, odmCustom);
    Select(controls.cbOutputExists, 1);
    const QString jobOut = tmp.path() + QStringLiteral("/out_job");
    controls.cbOutDir.Text = jobOut;
    controls.chSaveHtml = false;

    TErrorLog log;
    TConversionJob job(model, controls, params, log);
    QElapsedTimer clock;
    TTimingReporter reporter(clock);
    qint64 inFFmpeg = 0;     // ffmpeg runs, start to end
    qint64 analysis = 0;     // analysis of the inputs
    QObject::connect(&job, &TConversionJob::ConversionStarted, [&](TFileConversion* c) {
        QObject::connect(&c->Runner(), &TConsoleRunner::Finished, [&](quint32) {
            const qint64 now = clock.nsecsElapsed();
            inFFmpeg += now - reporter.PassStart;
        });
    });
    qint64 lastFileStart = 0;
    QObject::connect(&job, &TConversionJob::StateChanged, [&](TConversionJob::TJobState s) {
        if (s == TConversionJob::jsPrepareFile)
            lastFileStart = clock.nsecsElapsed();
    });

    QEventLoop loop;
    QObject::connect(&job, &TConversionJob::Finished, &loop, &QEventLoop::quit);
    // Analysis time: from the start of each preparation to FileStarted.
    clock.start();
    QObject::connect(&job, &TConversionJob::StateChanged, [&](TConversionJob::TJobState s) {
        if (s == TConversionJob::jsPass1)
            analysis += reporter.AnalysedAt - lastFileStart;
    });
    job.Start(&reporter);
    loop.exec();
    const qint64 jobWall = clock.nsecsElapsed();

    if (reporter.Summary.Converted != count) {
        fprintf(stderr, "job converted %d of %d files\n", reporter.Summary.Converted, count);
        return 1;
    }

    // The same argument lists through a shell loop, into another folder.
    const QString shOut = tmp.path() + QStringLiteral("/out_sh");
    QDir().mkpath(shOut);
    QString script = QStringLiteral("ffmpeg=") + ShellQuote(params.ffmpeg) + QLatin1Char('\n');
    for (QStringList args : reporter.Args) {
        args.last().replace(jobOut, shOut);
        script += QStringLiteral("\"$ffmpeg\"");
        for (const QString& a : args)
            script += QLatin1Char(' ') + ShellWord(a);
        script += QStringLiteral(" </dev/null >/dev/null 2>&1 || exit 1\n");
    }
    const QString scriptFile = tmp.path() + QStringLiteral("/loop.sh");
    QFile f(scriptFile);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(script.toUtf8());
    f.close();
    QElapsedTimer shellClock;
    shellClock.start();
    const bool shellOk = RunTool(QStringLiteral("sh"), {scriptFile});
    const qint64 shellWall = shellClock.nsecsElapsed();
    if (!shellOk) {
        fprintf(stderr, "shell loop failed\n");
        return 1;
    }

    // The output check alone, as the job runs it after each file.
    const QStringList outputs = QDir(jobOut).entryList({QStringLiteral("*.mp4")}, QDir::Files);
    TOutputExpectation expected;
    expected.VideoStreams = 1;
    expected.AudioStreams = 1;
    expected.DurationMs = 1000;
    int checkFailures = 0;
    QElapsedTimer checkClock;
    checkClock.start();
    for (const QString& o : outputs)
        if (!CheckOutput(expected, jobOut + QLatin1Char('/') + o, params.ffprobe, params.MediaInfoDll).Problem.isEmpty())
            ++checkFailures;
    const qint64 checkWall = checkClock.nsecsElapsed();
    // The ffprobe run alone (what a check costs without libmediainfo, and
    // what every mismatch costs on top).
    QElapsedTimer probeClock;
    probeClock.start();
    for (const QString& o : outputs)
        ProbeOutput(params.ffprobe, jobOut + QLatin1Char('/') + o);
    const qint64 probeWall = probeClock.nsecsElapsed();

    const double ms = 1e-6;
    printf("files: %d (1 s H.264 + AAC MKV each, remuxed)\n", count);
    printf("job wall time:        %9.1f ms  (%.2f ms/file)\n", jobWall * ms, jobWall * ms / count);
    printf("shell loop wall time: %9.1f ms  (%.2f ms/file)\n", shellWall * ms, shellWall * ms / count);
    printf("ratio job / shell:    %9.2f\n", double(jobWall) / double(shellWall));
    printf("job time outside the conversion ffmpeg: %.2f ms/file, of which input analysis %.2f ms/file\n",
           (jobWall - inFFmpeg) * ms / count, analysis * ms / count);
    if (!outputs.isEmpty()) {
        const double checkPerFile = checkWall * ms / outputs.size();
        const double remuxPerFile = shellWall * ms / count;
        const double probePerFile = probeWall * ms / outputs.size();
        printf("output check: %.2f ms/file (%d files, %d mismatches) = %.1f %% of a remux in the shell loop\n",
               checkPerFile, int(outputs.size()), checkFailures, 100.0 * checkPerFile / remuxPerFile);
        printf("ffprobe alone: %.2f ms/file = %.1f %% of a remux\n", probePerFile,
               100.0 * probePerFile / remuxPerFile);
    }
    if (argc > 2 && QByteArray(argv[2]) == "job")
        return 0;
    return ProgramRuns(tmp.path(), params.ffmpeg);
}
