// Loading the keyed list file of the output folders ("data/directories.ini")
// with many entries: the loader reads the file in one pass. For comparison,
// the same file read through the settings-file reader with a lookup per
// section (what the loader did before: each lookup walks the file from its
// start, so the cost grows with the square of the entries).
//
// Run: build/bench/ListFilesBench [--benchmark_filter=...]
#include "config/ListFileRec.h"
#include "filelist/ListFiles.h"
#include "support/IniFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A written directory list of n entries in a temporary folder, made once per size.
QString ListFile(int n)
{
    static std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    const QString file = dir->path() + QStringLiteral("/directories_%1.ini").arg(n);
    static QList<int> made;
    if (!made.contains(n)) {
        QList<TListFileRec> recs;
        recs.reserve(n);
        for (int i = 0; i < n; ++i)
            recs.append(TListFileRec {i % 7 != 0, QStringLiteral("/srv/media/videos/folder number %1/").arg(i)});
        if (!SaveListFileRecs(file, recs, true, true, DirectoryListComment()))
            return {};
        made.append(n);
    }
    return file;
}

void BM_LoadDirectoryList(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString file = ListFile(n);
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the list file");
        return;
    }
    for (auto _ : state) {
        QList<TListFileRec> recs;
        LoadListFileRecs(file, recs, true);
        if (recs.size() != n)
            state.SkipWithError("wrong entry count");
        benchmark::DoNotOptimize(recs);
    }
    state.counters["entries"] = n;
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_LoadDirectoryList)->Arg(1000)->Arg(16000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The former way: one settings-file lookup per section and key.
void BM_LookupPerSectionReference(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString file = ListFile(n);
    for (auto _ : state) {
        TIniFile ini;
        ini.Load(file);
        QList<TListFileRec> recs;
        for (const QString& section : ini.Sections())
            recs.append(TListFileRec {ini.ReadBool(section, QStringLiteral("Active"), true),
                ini.ReadString(section, QStringLiteral("Value"))});
        benchmark::DoNotOptimize(recs);
    }
    state.counters["entries"] = n;
}
BENCHMARK(BM_LookupPerSectionReference)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
