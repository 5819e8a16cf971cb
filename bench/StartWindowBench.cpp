// The program started with 2,000 Matroska files named on its command line
// (hard links to two generated clips), as main() starts it: the core with
// the analyses on the worker pool, then the main window, on the offscreen
// platform, in a fresh program folder (first start). Reports, from the
// moment the process is started (so the loading of the program and its
// libraries counts):
//  - when the main window is mapped (its first expose) (goal 0.2 s);
//  - when every file is analysed (goal 20 s).
// The start is measured in a child process of this program, three times.
//
// Run: build/bench/StartWindowBench [files]   (default 2000)
#include "BenchSupport.h"

#include "app/AppCore.h"
#include "filelist/FileListModel.h"
#include "ui/app/FormMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace BenchSupport;

namespace {

constexpr const char* kChildSwitch = "--child";

qint64 MonotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Prints the moment the window is first exposed.
class TExposeWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_bSeen && event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            if (window && window->isExposed()) {
                m_bSeen = true;
                std::printf("mapped %lld\n", static_cast<long long>(MonotonicNs()));
                std::fflush(stdout);
            }
        }
        return false;
    }

private:
    bool m_bSeen = false;
};

// What main() does for a window start, with the files given.
int RunChild(int argc, char** argv, const QStringList& files)
{
    QApplication app(argc, argv);
    QTemporaryDir appDir;
    TAppStartOptions options;
    options.AppDir = appDir.path();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        options.Screen = screen->size();
    options.FontFamilies = QFontDatabase::families();
    options.SystemFixedFamily = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    options.bPooledAnalysis = true;
    TAppCore core;
    core.Start(QStringList{QStringLiteral("vexlor")} + files, options);
    TFormMain form(core);
    TExposeWatch watch;
    form.winId();  // the platform window exists from here on
    form.windowHandle()->installEventFilter(&watch);
    form.show();
    TFileListModel& model = core.Model();
    if (model.IsAnalysing()) {
        QEventLoop loop;
        QObject::connect(&model, &TFileListModel::analysisFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    std::printf("analysed %lld rows %d\n", static_cast<long long>(MonotonicNs()), model.RowCount());
    std::fflush(stdout);
    return 0;
}

struct TStartTimes {
    double MappedS = -1;
    double AnalysedS = -1;
    int Rows = 0;
};

TStartTimes RunOnce(const QString& program, const QString& listFile)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    const qint64 start = MonotonicNs();
    child.start(program, {QString::fromLatin1(kChildSwitch), listFile});
    TStartTimes t;
    if (!child.waitForFinished(600000))
        return t;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2)
            continue;
        const double s = static_cast<double>(parts[1].toLongLong() - start) / 1e9;
        if (parts[0] == "mapped")
            t.MappedS = s;
        else if (parts[0] == "analysed") {
            t.AnalysedS = s;
            t.Rows = parts.value(3).toInt();
        }
    }
    return t;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kChildSwitch) == 0) {
        // The names come in a file: 2,000 paths are too long for some systems' command lines.
        QFile list(QString::fromLocal8Bit(argv[2]));
        if (!list.open(QIODevice::ReadOnly))
            return 1;
        const QStringList files = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        int childArgc = 1;
        return RunChild(childArgc, argv, files);
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    // A fresh program takes Matroska files only.
    QStringList clips = MakeClips(work.path());
    clips.removeIf([](const QString& c) { return !c.endsWith(QLatin1String(".mkv")); });
    const QStringList names = clips.isEmpty() ? QStringList() : LinkNames(clips, work.path() + "/tree", count);
    if (names.size() != count) {
        std::fprintf(stderr, "could not make the files\n");
        return 1;
    }
    const QString listFile = work.path() + QStringLiteral("/names.txt");
    QFile list(listFile);
    if (!list.open(QIODevice::WriteOnly) || list.write(names.join(QLatin1Char('\n')).toUtf8()) <= 0)
        return 1;
    list.close();

    std::printf("%d files on the command line, offscreen, first start\n", count);
    QList<TStartTimes> runs;
    for (int i = 0; i < 3; ++i) {
        const TStartTimes t = RunOnce(QCoreApplication::applicationFilePath(), listFile);
        std::printf("run %d: window mapped after %.3f s, %d rows analysed after %.2f s\n", i + 1, t.MappedS, t.Rows,
                    t.AnalysedS);
        runs << t;
    }
    std::sort(runs.begin(), runs.end(), [](const TStartTimes& a, const TStartTimes& b) { return a.MappedS < b.MappedS; });
    const double mapped = runs[1].MappedS;
    std::sort(runs.begin(), runs.end(),
              [](const TStartTimes& a, const TStartTimes& b) { return a.AnalysedS < b.AnalysedS; });
    const double analysed = runs[1].AnalysedS;
    std::printf("\nmedian of three:\n");
    std::printf("%-36s %8.3f s  goal   0.200  %s\n", "window mapped", mapped, mapped > 0 && mapped <= 0.2 ? "met" : "NOT MET");
    std::printf("%-36s %8.2f s  goal  20.00   %s\n", "all analysed", analysed,
                analysed > 0 && analysed <= 20.0 ? "met" : "NOT MET");
    return 0;
}
