// The grid of the main window with 10,000 rows, on the offscreen platform:
//  - adding 10,000 files (no analysis) until the grid has drawn them: the
//    time of the add call, and until the event loop is idle again with the
//    grid repainted;
//  - drawing: the grid scrolled a page at a time from top to bottom, each
//    page painted at once (QWidget::repaint); the time per page;
//  - inverting every row's check mark, until the window has answered and the
//    page is repainted (median of six).
// Each figure is the median of the rounds. Self-contained (no helpers from
// other benchmarks), so that the same file can be built in an older tree
// for a before/after comparison.
//
// Run: build/bench/GridWindowBench [rows] [rounds]   (default 10000 5)
#include "app/AppCore.h"
#include "filelist/FileAnalyzer.h"
#include "filelist/FileListModel.h"
#include "ui/app/FormMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

QStringList MakeNames(const QString& dir, int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1/clip_%2.mkv").arg(dir).arg(i, 6, 10, QLatin1Char('0'));
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly) || f.write("x", 1) != 1)
            return {};
        names << name;
    }
    return names;
}

QTableView* GridOf(QWidget& form, int rows)
{
    for (QTableView* v : form.findChildren<QTableView*>())
        if (v->model() && v->model()->rowCount() == rows)
            return v;
    return nullptr;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct TRound {
    double AddMs = 0;
    double AddDrawnMs = 0;
    double PageMs = 0;
    double CheckAllMs = 0;
    double InvertMs = 0;  // the model's part of it
    int Cells = 0;  // cells drawn on a page
};

int VisibleCells(QTableView& grid, int pageRows)
{
    int columns = 0;
    for (int col = 0; col < grid.model()->columnCount(); ++col) {
        const int x = grid.columnViewportPosition(col);
        if (!grid.isColumnHidden(col) && x < grid.viewport()->width() && x + grid.columnWidth(col) > 0)
            ++columns;
    }
    return columns * pageRows;
}

bool RunRound(const QStringList& names, const QString& appDir, TRound& r)
{
    TAppCore core;
    TAppStartOptions options;
    options.AppDir = appDir;
    core.Start({QStringLiteral("vexlor")}, options);
    core.Params().FileAnalysis = faNone;
    core.Model().SetAddParams(FileListAddParamsFrom(core.Params()));
    auto form = std::make_unique<TFormMain>(core);
    form->resize(1280, 800);
    form->show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    const int added = core.Model().AddFiles(names);
    r.AddMs = clock.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    QTableView* grid = GridOf(*form, names.size());
    if (added != names.size() || !grid)
        return false;
    grid->viewport()->repaint();
    r.AddDrawnMs = clock.nsecsElapsed() / 1e6;

    const int pageRows = std::max(1, grid->viewport()->height() / std::max(1, grid->verticalHeader()->defaultSectionSize()));
    const int pages = std::max(1, int(names.size()) / pageRows);
    clock.restart();
    for (int p = 0; p < pages; ++p) {
        grid->scrollTo(grid->model()->index(std::min(p * pageRows, int(names.size()) - 1), 0),
                       QAbstractItemView::PositionAtTop);
        grid->viewport()->repaint();
    }
    r.PageMs = clock.nsecsElapsed() / 1e6 / pages;
    r.Cells = VisibleCells(*grid, pageRows);

    // Six inversions (every row unchecked, checked again...): the window's
    // first answer to "nothing checked" draws the disabled tool bar icons
    // once; the median is the steady cost.
    std::vector<double> model, whole;
    for (int k = 0; k < 6; ++k) {
        clock.restart();
        core.Model().InvertChecks();
        model.push_back(clock.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
        whole.push_back(clock.nsecsElapsed() / 1e6);
    }
    r.InvertMs = Median(model);
    r.CheckAllMs = Median(whole);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    QTemporaryDir appDir;
    const QStringList names = MakeNames(work.path(), rows);
    if (names.size() != rows) {
        std::fprintf(stderr, "could not make %d files\n", rows);
        return 1;
    }
    std::vector<double> add, drawn, page, check, cell, invert;
    for (int i = 0; i < rounds; ++i) {
        TRound r;
        if (!RunRound(names, appDir.path(), r)) {
            std::fprintf(stderr, "round %d: the rows did not reach the grid\n", i + 1);
            return 1;
        }
        std::printf("round %d: add %.1f ms, added and drawn %.1f ms, page %.2f ms (%d cells, %.2f us/cell), "
                    "invert checks %.1f ms, + draw %.1f ms\n",
                    i + 1, r.AddMs, r.AddDrawnMs, r.PageMs, r.Cells, 1000.0 * r.PageMs / std::max(1, r.Cells),
                    r.InvertMs, r.CheckAllMs);
        cell.push_back(1000.0 * r.PageMs / std::max(1, r.Cells));
        invert.push_back(r.InvertMs);
        add.push_back(r.AddMs);
        drawn.push_back(r.AddDrawnMs);
        page.push_back(r.PageMs);
        check.push_back(r.CheckAllMs);
    }
    std::printf("median of %d: add %.1f ms, added and drawn %.1f ms, page %.2f ms (%.2f us/cell), invert checks %.1f ms, "
                "+ draw %.1f ms\n",
                rounds, Median(add), Median(drawn), Median(page), Median(cell), Median(invert), Median(check));
    return 0;
}
