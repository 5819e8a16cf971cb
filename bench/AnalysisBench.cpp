// Analysis of one generated file (H.264 + AAC, five chapters, 10 s):
// MediaInfo alone, the `ffmpeg -i` run with its parser, the ffprobe chapter
// reading, and the whole path used when files are added (MediaInfo, then
// `ffmpeg -i` when values are missing, then the chapters). Also the pure
// summary parser over captured lines.
//
// Run: build-*/bench/AnalysisBench [--benchmark_filter=...]
#include "media/AnalysisRun.h"
#include "media/FFProbe.h"
#include "media/FFmpegInfo.h"
#include "media/MediaInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct TBenchMedia {
    QString ffmpeg;
    QString ffprobe;
    QString mediaInfo = QStringLiteral("libmediainfo.so.0");
    QString file;
    QStringList summaryLines;
};

TBenchMedia& Media()
{
    static TBenchMedia m;
    return m;
}

bool MakeMedia(const QString& dir)
{
    TBenchMedia& m = Media();
    m.ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    m.ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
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
    return true;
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
            GetChapters_FFprobe(Media().file, Media().ffprobe, info);
        benchmark::DoNotOptimize(info.ChapterCount);
    }
    state.counters["ffmpeg_runs_per_file"] =
        benchmark::Counter(double(ffmpegRuns) / double(state.iterations()));
}

}  // namespace

BENCHMARK(BM_ParseSummaryLines);
BENCHMARK(BM_MediaInfoOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFmpegSummaryRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FFprobeChapters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPath)->Unit(benchmark::kMillisecond);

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
