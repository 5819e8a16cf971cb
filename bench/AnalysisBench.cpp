// Analysis of one generated file (H.264 + AAC, five chapters, 10 s):
// MediaInfo alone, the `ffmpeg -i` run with its parser, the same summary
// read in process, the ffprobe chapter reading, and the whole path used when
// files are added (MediaInfo, then the summary when values are missing, then
// the chapters). Also the pure summary parser over captured lines.
//
// The Tree benchmarks analyse a set of kTreeFiles generated files (Matroska
// with chapters, MP4, MPEG-TS, MP3) per iteration and report the processor
// time of the whole process tree per file (this process and every child it
// waited for, user + system, from getrusage): the in-process reading as the
// program makes it (one open, summary and chapters), the programs it
// replaces (`ffmpeg -i`, then ffprobe for the chapters), a plain loop of
// `ffprobe -show_streams -show_format -show_chapters`, and a loop of the
// `mediainfo` command when it is installed.
//
// Run: build-*/bench/AnalysisBench [--benchmark_filter=...]
#include "media/AnalysisCache.h"
#include "media/AnalysisRun.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/InProcessProbe.h"
#include "media/MediaInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <sys/resource.h>

namespace {

constexpr int kTreeFiles = 40;

struct TBenchMedia {
    QString ffmpeg;
    QString ffprobe;
    QString mediaInfoCli;
    QString mediaInfo = QStringLiteral("libmediainfo.so.0");
    QString file;
    QStringList summaryLines;
    QStringList treeFiles;
};

TBenchMedia& Media()
{
    static TBenchMedia m;
    return m;
}

bool RunFFmpeg(const QStringList& args)
{
    QProcess p;
    p.start(Media().ffmpeg, QStringList{"-y", "-v", "error"} + args);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Four kinds of file, copied under new names up to kTreeFiles.
bool MakeTreeFiles(const QString& dir)
{
    TBenchMedia& m = Media();
    const QString v = QStringLiteral("testsrc=size=640x360:rate=25:duration=10");
    const QString a = QStringLiteral("sine=frequency=440:sample_rate=48000:duration=10");
    const QStringList kinds = {dir + QStringLiteral("/k.mp4"), dir + QStringLiteral("/k.ts"),
                               dir + QStringLiteral("/k.mp3")};
    if (!RunFFmpeg({"-f", "lavfi", "-i", v, "-f", "lavfi", "-i", a, "-c:v", "libx264", "-preset", "ultrafast", "-c:a",
                    "aac", "-shortest", kinds[0]})
        || !RunFFmpeg({"-f", "lavfi", "-i", v, "-f", "lavfi", "-i", a, "-c:v", "mpeg2video", "-c:a", "mp2",
                       "-shortest", kinds[1]})
        || !RunFFmpeg({"-f", "lavfi", "-i", a, "-c:a", "libmp3lame", kinds[2]}))
        return false;
    const QStringList sources = QStringList{m.file} + kinds;
    for (int i = 0; i < kTreeFiles; ++i) {
        const QString& from = sources[i % sources.size()];
        const QString to = dir + QStringLiteral("/tree_%1.%2").arg(i).arg(QFileInfo(from).suffix());
        if (!QFile::copy(from, to))
            return false;
        m.treeFiles << to;
    }
    return true;
}

bool MakeMedia(const QString& dir)
{
    TBenchMedia& m = Media();
    m.ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    m.ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
    m.mediaInfoCli = QStandardPaths::findExecutable(QStringLiteral("mediainfo"));
    if (m.ffmpeg.isEmpty() || m.ffprobe.isEmpty())
        return false;
    const QString meta = dir + QStringLiteral("/chapters.txt");
    QFile f(meta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(";FFMETADATA1\n");
    for (int i = 0; i < 5; ++i)
        f.write(QStringLiteral("[CHAPTER]\nTIMEBASE=1/1000\nSTART=%1\nEND=%2\ntitle=Chapter %3\n")
                    .arg(i * 2000)
                    .arg((i + 1) * 2000)
                    .arg(i + 1)
                    .toUtf8());
    f.close();
    m.file = dir + QStringLiteral("/bench.mkv");
    QProcess p;
    p.start(m.ffmpeg, {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=640x360:rate=25:duration=10", "-f",
                       "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=10", "-i", meta,
                       "-map_chapters", "2", "-map", "0", "-map", "1", "-ac", "2", "-c:v", "libx264", "-preset",
                       "ultrafast", "-c:a", "aac", "-shortest", m.file});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return false;
    m.summaryLines = RunAnalysisTool(m.ffmpeg, {QStringLiteral("-i"), m.file}, 30000).Lines;
    return MakeTreeFiles(dir);
}

void BM_ParseSummaryLines(benchmark::State& state)
{
    for (auto _ : state) {
        TVideoFileInfo info;
        ParseFFmpegSummary(Media().summaryLines, info);
        benchmark::DoNotOptimize(info.VideoStreams[0].Width);
    }
}

void BM_MediaInfoOnly(benchmark::State& state)
{
    for (auto _ : state) {
        TVideoFileInfo info;
        GetFileInfo_MediaInfo(Media().file, Media().mediaInfo, info);
        benchmark::DoNotOptimize(info.Duration);
    }
}

void BM_FFmpegSummaryRun(benchmark::State& state)
{
    // The `ffmpeg -i` run and its parser, without the MediaInfo completion.
    for (auto _ : state) {
        TVideoFileInfo info;
        GetFileInfo_FFmpegProcess(Media().file, Media().ffmpeg, QString(), info);
        benchmark::DoNotOptimize(info.Duration);
    }
}

void BM_InProcessSummary(benchmark::State& state)
{
    // The same summary read in process, and its parser.
    for (auto _ : state) {
        TVideoFileInfo info;
        GetFileInfo_FFmpeg(Media().file, Media().ffmpeg, QString(), info);
        benchmark::DoNotOptimize(info.Duration);
    }
}

void BM_FFprobeChapters(benchmark::State& state)
{
    for (auto _ : state) {
        TVideoFileInfo info;
        GetChapters_FFprobe(Media().file, Media().ffprobe, info);
        benchmark::DoNotOptimize(info.ChapterCount);
    }
}

void BM_FullPath(benchmark::State& state)
{
    int ffmpegRuns = 0;
    for (auto _ : state) {
        TVideoFileInfo info;
        GetFileInfo_MediaInfo(Media().file, Media().mediaInfo, info);
        const TVideoStreamInfo& v = info.VideoStreams[0];
        if (info.Duration == 0 || (info.NumberOfVideoStreams > 0 && (v.Bitrate < 1 || v.FPS <= 0))) {
            GetFileInfo_FFmpeg(Media().file, Media().ffmpeg, Media().mediaInfo, info);
            ++ffmpegRuns;
        }
        if (info.MenuExists)
            GetChapters(Media().file, Media().ffprobe, info);
        benchmark::DoNotOptimize(info.ChapterCount);
    }
    state.counters["ffmpeg_runs_per_file"] =
        benchmark::Counter(double(ffmpegRuns) / double(state.iterations()));
}

// Processor time of this process and of its waited-for children, in ms.
double TreeCpuMs()
{
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0; };
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return ms(self.ru_utime) + ms(self.ru_stime) + ms(children.ru_utime) + ms(children.ru_stime);
}

// Runs analyse(file) over the set in every iteration and reports the tree's
// processor time per file.
template <typename TAnalyse>
void TreeLoop(benchmark::State& state, TAnalyse analyse)
{
    const double before = TreeCpuMs();
    for (auto _ : state)
        for (const QString& f : Media().treeFiles)
            analyse(f);
    const double files = double(state.iterations()) * double(Media().treeFiles.size());
    state.counters["tree_cpu_ms_per_file"] = benchmark::Counter((TreeCpuMs() - before) / files);
}

void RunToEnd(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    benchmark::DoNotOptimize(p.readAll().size());
}

void BM_TreeInProcess(benchmark::State& state)
{
    if (!InProcessProbeAvailable()) {
        state.SkipWithError("built without libavformat");
        return;
    }
    TreeLoop(state, [](const QString& f) {
        // A fresh cache per file: the reading is made, not found.
        TAnalysisCache cache;
        TVideoFileInfo info;
        cache.FFmpegInfo(f, Media().ffmpeg, QString(), info);
        cache.Chapters(f, Media().ffprobe, info);
        benchmark::DoNotOptimize(info.ChapterCount);
    });
}

void BM_TreeFFmpegAndFFprobeRuns(benchmark::State& state)
{
    TreeLoop(state, [](const QString& f) {
        TVideoFileInfo info;
        GetFileInfo_FFmpegProcess(f, Media().ffmpeg, QString(), info);
        GetChapters_FFprobe(f, Media().ffprobe, info);
        benchmark::DoNotOptimize(info.ChapterCount);
    });
}

void BM_TreeFFprobeLoop(benchmark::State& state)
{
    TreeLoop(state, [](const QString& f) {
        RunToEnd(Media().ffprobe, {"-v", "error", "-show_streams", "-show_format", "-show_chapters", f});
    });
}

void BM_TreeMediaInfoCliLoop(benchmark::State& state)
{
    if (Media().mediaInfoCli.isEmpty()) {
        state.SkipWithError("the mediainfo command is not installed");
        return;
    }
    TreeLoop(state, [](const QString& f) { RunToEnd(Media().mediaInfoCli, {f}); });
}

}  // namespace

BENCHMARK(BM_ParseSummaryLines);
BENCHMARK(BM_MediaInfoOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegSummaryRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcessSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeChapters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeInProcess)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreeFFmpegAndFFprobeRuns)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreeFFprobeLoop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TreeMediaInfoCliLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !MakeMedia(dir.path())) {
        std::fprintf(stderr, "cannot make the benchmark media (ffmpeg, ffprobe needed)\n");
        return 1;
    }
    if (!LoadMediaInfoLibrary(Media().mediaInfo))
        std::fprintf(stderr, "note: %s not loaded; the MediaInfo figures measure nothing\n",
                     qPrintable(Media().mediaInfo));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
