// The file list under load:
//  - adding 1,000 small files (copies of one tiny generated clip) with no
//    analysis, the quick analysis (MediaInfo) and the full analysis
//    (MediaInfo, then `ffmpeg -i` when values are missing, then chapters);
//    the counter per_file_ms is the time per added file; the same with the
//    analyses on the worker pool (AddFilesPooled: rows at once, then the
//    results), and, measured in the same run over the same files, a
//    sequential `ffprobe -show_streams -show_format -show_chapters` loop
//    (FFprobeLoop); the ratio pooled / loop is printed at the end;
//  - the start sequence (TAppCore::Start, what runs before the main window
//    is shown) with 200 files named on the command line, with the analyses
//    on the pool and, for comparison, made while adding;
//  - adding a folder tree of 10,000 files with pooled analysis: the longest
//    time between two turns of the window's event loop (BM_AddFolderEventLoopGaps);
//  - on a list of 10,000 rows: check all, invert, remove the checked rows,
//    the footer, and the memory one row takes (VmRSS before and after).
//
// Run: build-*/bench/FileListBench [--benchmark_filter=...]
#include "BenchSupport.h"
#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kFiles = 1000;
constexpr int kRows = 10000;

struct TBenchFiles {
    std::unique_ptr<QTemporaryDir> dir;
    QStringList files;
    QString ffmpeg;
    QString ffprobe;
    bool ok = false;
};

// One tiny clip made with ffmpeg, copied kFiles times.
TBenchFiles& Files()
{
    static TBenchFiles f = [] {
        TBenchFiles b;
        b.ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        b.ffprobe = QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
        b.dir = std::make_unique<QTemporaryDir>();
        if (b.ffmpeg.isEmpty() || !b.dir->isValid())
            return b;
        const QString src = b.dir->path() + QStringLiteral("/src.mkv");
        QProcess p;
        p.start(b.ffmpeg, {"-y", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10:duration=0.5", "-f",
                           "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=0.5", "-c:v", "libx264",
                           "-preset", "ultrafast", "-c:a", "aac", "-shortest", src});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return b;
        QDir().mkpath(b.dir->path() + QStringLiteral("/copies"));
        for (int i = 0; i < kFiles; ++i) {
            const QString dst = b.dir->path() + QStringLiteral("/copies/clip_%1.mkv").arg(i, 4, 10, QLatin1Char('0'));
            if (!QFile::copy(src, dst))
                return b;
            b.files << dst;
        }
        b.ok = true;
        return b;
    }();
    return f;
}

TFileListAddParams BenchParams(TBenchFiles& f, TFileAnalysis mode);

void BM_AddFiles(benchmark::State& state)
{
    TBenchFiles& f = Files();
    if (!f.ok) {
        state.SkipWithError("ffmpeg could not make the test clip");
        return;
    }
    const TFileListAddParams params = BenchParams(f, static_cast<TFileAnalysis>(state.range(0)));
    double seconds = 0;
    qint64 files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TFileListModel model;
        model.SetAddParams(params);
        model.SetAnalyzer(DefaultFileAnalyzer());
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int added = model.AddFiles(f.files);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        files += added;
        if (added != kFiles)
            state.SkipWithError("not every file was added");
    }
    state.counters["per_file_ms"] = files ? seconds * 1000.0 / static_cast<double>(files) : 0.0;
    state.SetItemsProcessed(files);
}

double g_pooledFullMs = 0;  // per file, last pooled full-analysis run
double g_ffprobeLoopMs = 0;  // per file, last ffprobe loop

TFileListAddParams BenchParams(TBenchFiles& f, TFileAnalysis mode)
{
    TFileListAddParams params;
    params.AcceptAllMediaFiles = true;
    params.SplitChapters = true;
    params.FileAnalysis = mode;
    params.ffmpeg = f.ffmpeg;
    params.ffprobe = f.ffprobe;
    params.MediaInfoDll = QStringLiteral("libmediainfo.so.0");
    return params;
}

// Adding with the analyses on the worker pool (one per core): from the
// first file added until the last result is in the list.
void BM_AddFilesPooled(benchmark::State& state)
{
    TBenchFiles& f = Files();
    if (!f.ok) {
        state.SkipWithError("ffmpeg could not make the test clip");
        return;
    }
    const TFileListAddParams params = BenchParams(f, static_cast<TFileAnalysis>(state.range(0)));
    double seconds = 0;
    qint64 files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TFileListModel model;
        model.SetAddParams(params);
        model.SetAnalyzer(DefaultFileAnalyzer());
        model.SetPooledAnalysis(true);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const int added = model.AddFiles(f.files);
        model.WaitForAnalyses();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        files += added;
        if (added != kFiles || model.Row(kFiles - 1).Duration <= 0)
            state.SkipWithError("not every file was added and analysed");
    }
    const double perFile = files ? seconds * 1000.0 / static_cast<double>(files) : 0.0;
    state.counters["per_file_ms"] = perFile;
    if (state.range(0) == faFull)
        g_pooledFullMs = perFile;
    state.SetItemsProcessed(files);
}

// The yardstick: ffprobe run once per file, one after the other.
void BM_FFprobeLoop(benchmark::State& state)
{
    TBenchFiles& f = Files();
    if (!f.ok || f.ffprobe.isEmpty()) {
        state.SkipWithError("no clip or no ffprobe");
        return;
    }
    double seconds = 0;
    qint64 files = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (const QString& file : f.files) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(f.ffprobe, {"-show_streams", "-show_format", "-show_chapters", file});
            p.waitForFinished(60000);
            benchmark::DoNotOptimize(p.readAll().size());
            ++files;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_ffprobeLoopMs = files ? seconds * 1000.0 / static_cast<double>(files) : 0.0;
    state.counters["per_file_ms"] = g_ffprobeLoopMs;
    state.SetItemsProcessed(files);
}

// TAppCore::Start with 200 files on the command line: the time until the
// window could be shown (range 1: pooled analyses, 0: analysed while adding).
void BM_StartWith200Files(benchmark::State& state)
{
    TBenchFiles& f = Files();
    if (!f.ok) {
        state.SkipWithError("ffmpeg could not make the test clip");
        return;
    }
    QTemporaryDir appDir;
    const QStringList args = QStringList{QStringLiteral("vexlor")} + f.files.mid(0, 200);
    for (auto _ : state) {
        auto core = std::make_unique<TAppCore>();
        TAppStartOptions options;
        options.AppDir = appDir.path();
        options.bPooledAnalysis = state.range(0) != 0;
        core->Start(args, options);
        state.PauseTiming();
        if (core->Model().RowCount() != 200)
            state.SkipWithError("not every file was listed");
        core->Model().WaitForAnalyses();
        core.reset();
        state.ResumeTiming();
    }
}

TFileListRow SampleRow(int i)
{
    TFileListRow r;
    r.No = i + 1;
    r.Active = i % 3 != 0;
    r.IconKey = QStringLiteral(".MKV");
    r.Directory = QStringLiteral("/home/user/Videos/Series %1/Season %2").arg(i / 100).arg(i % 7);
    r.FileName = QStringLiteral("Episode %1 - a fairly long title.mkv").arg(i, 5, 10, QLatin1Char('0'));
    r.FullFileName = r.Directory + QLatin1Char('/') + r.FileName;
    r.Size = 734003200 + i;
    r.Duration = 2580000.0 + i;
    r.VideoCodec = QStringLiteral("AVC");
    r.VideoCodecID = QStringLiteral("V_MPEG4/ISO/AVC");
    r.VideoProfile = QStringLiteral("High@L4");
    r.VideoBitrate = 2510;
    r.VideoWidth = 1920;
    r.VideoHeight = 1080;
    r.VideoResolution = QStringLiteral("1 920 x 1 080");
    r.VideoDisplayAspect = QStringLiteral("16:9");
    r.VideoFPS = 23.976;
    r.VideoBpp = 0.05;
    r.VideoScanType = QStringLiteral("progressive");
    r.VideoStreamSize = 600000000;
    r.Video = QStringLiteral("AVC, 2 510 kbit/s, 1 920 x 1 080");
    r.AudioCodec = QStringLiteral("AAC");
    r.AudioCodecID = QStringLiteral("A_AAC-2");
    r.AudioProfile = QStringLiteral("LC");
    r.AudioBitrate = 192;
    r.AudioChannels = 2;
    r.AudioSampling = 48000;
    r.AudioStreamSize = 60000000;
    r.Audio = QStringLiteral("AAC, 192 kbit/s CBR, Channels: 2");
    r.Status = QStringLiteral("Ready");
    return r;
}

QList<TFileListRow> SampleRows()
{
    QList<TFileListRow> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows << SampleRow(i);
    return rows;
}

void BM_CheckAll(benchmark::State& state)
{
    TFileListModel model;
    model.AppendRows(SampleRows());
    for (auto _ : state) {
        model.CheckAll();
        state.PauseTiming();
        model.UncheckAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InvertChecks(benchmark::State& state)
{
    TFileListModel model;
    model.AppendRows(SampleRows());
    for (auto _ : state)
        model.InvertChecks();
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Two rows of three checked, in separate runs: the hardest shape for removal.
void BM_RemoveChecked(benchmark::State& state)
{
    const QList<TFileListRow> rows = SampleRows();
    for (auto _ : state) {
        state.PauseTiming();
        TFileListModel model;
        model.AppendRows(rows);
        state.ResumeTiming();
        model.RemoveChecked();
        benchmark::DoNotOptimize(model.RowCount());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_CalcFooter(benchmark::State& state)
{
    TFileListModel model;
    model.AppendRows(SampleRows());
    for (auto _ : state)
        model.CalcFooter();
    state.SetItemsProcessed(state.iterations() * kRows);
}

// IsFileOnList over a full list: what every added file asks first.
void BM_IsFileOnList(benchmark::State& state)
{
    TFileListModel model;
    model.AppendRows(SampleRows());
    const QString probe = SampleRow(kRows / 2).FullFileName.toLower();
    for (auto _ : state)
        benchmark::DoNotOptimize(model.IsFileOnList(probe));
}


// Memory per row: heap bytes in use (mallinfo2) and VmRSS before and after
// filling a list of 10,000 distinct rows. Freed memory of earlier runs is
// given back first so that it is not reused unseen.
void BM_MemoryPerRow(benchmark::State& state)
{
    for (auto _ : state) {
        malloc_trim(0);
        auto model = std::make_unique<TFileListModel>();
        const size_t heapBefore = mallinfo2().uordblks + mallinfo2().hblkhd;
        const long before = BenchSupport::VmRssKb();
        {
            QList<TFileListRow> rows = SampleRows();
            model->AppendRows(rows);
        }
        model->IsFileOnList(QStringLiteral("/x"));  // the path lookup is part of a list's cost
        const long after = BenchSupport::VmRssKb();
        const size_t heapAfter = mallinfo2().uordblks + mallinfo2().hblkhd;
        state.counters["heap_bytes_per_row"] = static_cast<double>(heapAfter - heapBefore) / kRows;
        state.counters["rss_bytes_per_row"] = static_cast<double>(after - before) * 1024.0 / kRows;
        state.counters["sizeof_row"] = sizeof(TFileListRow);
    }
}

}  // namespace

// Adding a folder of 10,000 media files (100 subfolders of 100) with the
// analyses on the pool, as the window does: the longest time between two
// turns the window's event loop gets (the adding hooks), and the whole walk.
// The analyses themselves are stopped afterwards (not measured here).
void BM_AddFolderEventLoopGaps(benchmark::State& state)
{
    TBenchFiles& f = Files();
    if (!f.ok) {
        state.SkipWithError("ffmpeg could not make the test clip");
        return;
    }
    QTemporaryDir tree;
    for (int d = 0; d < 100; ++d) {
        const QString sub = tree.path() + QStringLiteral("/folder_%1").arg(d, 3, 10, QLatin1Char('0'));
        QDir().mkpath(sub);
        for (int i = 0; i < 100; ++i)
            if (!QFile::link(f.files.first(), sub + QStringLiteral("/clip_%1.mkv").arg(i, 3, 10, QLatin1Char('0')))) {
                state.SkipWithError("could not make the folder tree");
                return;
            }
    }
    const TFileListAddParams params = BenchParams(f, faFull);
    double longestMs = 0;
    double wholeMs = 0;
    int added = 0;
    for (auto _ : state) {
        TFileListModel model;
        model.SetAddParams(params);
        model.SetAnalyzer(DefaultFileAnalyzer());
        model.SetPooledAnalysis(true);
        auto last = std::chrono::steady_clock::now();
        const auto start = last;
        auto turn = [&] {
            const auto now = std::chrono::steady_clock::now();
            longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        };
        TFileListAddHooks hooks;
        hooks.ScanProgress = [&](int) { turn(); };
        hooks.BeforeFileBatch = [&](int) { turn(); };
        added = model.AddFolder(tree.path(), hooks);
        turn();
        wholeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        model.StopAnalysis();
    }
    state.counters["files"] = added;
    state.counters["longest_gap_ms"] = longestMs;
    state.counters["whole_ms"] = wholeMs;
}

BENCHMARK(BM_MemoryPerRow)->Iterations(1);
BENCHMARK(BM_AddFolderEventLoopGaps)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddFiles)->Arg(faNone)->Arg(faQuick)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddFiles)->Arg(faFull)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AddFilesPooled)->Arg(faQuick)->Arg(faFull)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FFprobeLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StartWith200Files)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CheckAll)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InvertChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RemoveChecked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcFooter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IsFileOnList);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_pooledFullMs > 0 && g_ffprobeLoopMs > 0)
        printf("full analysis on the pool: %.2f ms/file; sequential ffprobe loop: %.2f ms/file; ratio %.2f\n",
               g_pooledFullMs, g_ffprobeLoopMs, g_pooledFullMs / g_ffprobeLoopMs);
    return 0;
}
