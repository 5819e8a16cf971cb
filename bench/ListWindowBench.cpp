// A list file of 100,000 small media files (hard links to three generated
// clips, 1,000 to a folder) loaded into the main window with the quick
// analysis (MediaInfo on the worker pool), as the window's Load list command
// does, on the offscreen platform. Reports, against the goals:
//  - the time until every row is listed and analysed (goal 60 s);
//  - the resident memory per row once the analyses are in (VmRSS; also the
//    heap in use, and VmRSS after the allocator gave free pages back)
//    (goal 3 KB);
//  - the window thread's share of the process CPU time (goal 5 %);
//  - the longest gap between two turns of the window's event loop, seen by
//    a 10 ms timer (goal 100 ms).
//
// Run: build/bench/ListWindowBench [rows] [quick|none]   (default 100000 quick)
// "none" lists the files without analysis (the memory of a bare row).
#include "BenchSupport.h"

#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "lang/AppStrings.h"
#include "media/AnalysisCache.h"
#include "ui/app/FileCommands.h"
#include "ui/app/FormMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace BenchSupport;

namespace {

bool WriteList(const QString& path, const QStringList& names)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray text = (names.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return f.write(text) == text.size();
}

void Report(const char* what, double value, const char* unit, double goal)
{
    std::printf("%-44s %12.2f %-5s goal %8.2f  %s\n", what, value, unit, goal, value <= goal ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const bool quick = !(argc > 2 && std::strcmp(argv[2], "none") == 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir work;
    const QStringList clips = MakeClips(work.path());
    if (clips.isEmpty()) {
        std::fprintf(stderr, "ffmpeg could not make the clips\n");
        return 1;
    }
    QElapsedTimer setup;
    setup.start();
    const QStringList names = LinkNames(clips, work.path() + QStringLiteral("/tree"), rows);
    const QString list = work.path() + QStringLiteral("/files.lst");
    if (names.size() != rows || !WriteList(list, names)) {
        std::fprintf(stderr, "could not make %d names\n", rows);
        return 1;
    }
    std::printf("%d names for %lld clips made in %.1f s\n", rows, static_cast<long long>(clips.size()),
                setup.elapsed() / 1000.0);

    QTemporaryDir appDir;
    TAppCore core;
    TAppStartOptions options;
    options.AppDir = appDir.path();
    options.bPooledAnalysis = true;
    core.Start({QStringLiteral("vexlor")}, options);
    core.Params().FileAnalysis = quick ? faQuick : faNone;
    core.Params().AcceptAllMediaFiles = true;
    core.Model().SetAddParams(FileListAddParamsFrom(core.Params()));
    if (quick && core.Model().AddParams().MediaInfoDll.isEmpty()) {
        std::fprintf(stderr, "the MediaInfo library was not found\n");
        return 1;
    }
    auto form = std::make_unique<TFormMain>(core);
    form->show();
    QCoreApplication::processEvents();
    auto* files = form->findChild<TFileCommands*>();
    if (!files)
        return 1;

    TFileListModel& model = core.Model();
    malloc_trim(0);
    const long rssBefore = VmRssKb();
    const double heapBefore = HeapBytes();
    TLoopGapMeter gaps;
    QElapsedTimer clock;
    const double windowCpu0 = ThreadCpuMs();
    const double processCpu0 = ProcessCpuMs();
    gaps.Start();
    clock.start();

    files->LoadFileListFile(list);
    const double listedMs = static_cast<double>(clock.elapsed());
    const int listed = model.RowCount();
    if (model.IsAnalysing()) {
        QEventLoop loop;
        QObject::connect(&model, &TFileListModel::analysisFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // What the window shows last: the footer and the bar after the burst.
    QCoreApplication::processEvents();
    const double doneMs = static_cast<double>(clock.elapsed());
    gaps.Stop();
    const double windowCpu = ThreadCpuMs() - windowCpu0;
    const double processCpu = ProcessCpuMs() - processCpu0;

    const long rssAfter = VmRssKb();
    const double heapAfter = HeapBytes();
    malloc_trim(0);
    const long rssTrimmed = VmRssKb();
    const TFooterSums& sums = model.FooterSums();

    std::printf("\n%d rows (%s analysis), %d listed after %.2f s; last analysis in after %.2f s\n", model.RowCount(),
                quick ? "quick" : "no", listed, listedMs / 1000.0, doneMs / 1000.0);
    std::printf("footer: %s rows, %s checked, duration %s; analysis cache %d readings\n",
                qPrintable(model.FooterText(FileList::colNo)), qPrintable(model.FooterText(FileList::colActive)),
                qPrintable(model.FooterText(FileList::colDuration)), model.AnalysisCache().Count());
    std::printf("process CPU %.1f s, window thread CPU %.1f s\n\n", processCpu / 1000.0, windowCpu / 1000.0);
    if (quick)
        Report("loaded and analysed (s)", doneMs / 1000.0, "s", 60.0);
    Report("resident memory per row (VmRSS)", (rssAfter - rssBefore) * 1024.0 / rows / 1024.0, "KB", 3.0);
    std::printf("%-44s %12.2f KB\n", "  heap in use per row", (heapAfter - heapBefore) / rows / 1024.0);
    std::printf("%-44s %12.2f KB\n", "  VmRSS per row after malloc_trim", (rssTrimmed - rssBefore) * 1024.0 / rows / 1024.0);
    if (quick)
        Report("window thread share of process CPU (%)", processCpu > 0 ? 100.0 * windowCpu / processCpu : 0.0, "%",
               5.0);
    Report("longest event-loop gap (ms)", gaps.LongestGapMs(), "ms", 100.0);
    std::printf("%-44s %12.2f s\n", "  the longest gap began after", gaps.LongestGapAtMs() / 1000.0);
    std::printf("%-44s %12.2f ms\n", "  window thread CPU within that gap", gaps.LongestGapCpuMs());
    std::printf("%-44s %12d\n", "  10 ms ticks seen", gaps.Ticks());
    return model.RowCount() == rows && sums.Rows == rows ? 0 : 1;
}
