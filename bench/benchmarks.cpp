// Timings of the board commands and of the screenshot export, with the real window on the
// offscreen platform.

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "mainwindow.h"
#include "screenshot.h"

namespace {

QGraphicsScene *sceneOf(MainWindow &window) { return window.graphicsView->scene(); }

QGraphicsRectItem *tile(MainWindow &window, int id)
{
    // Tiles come first, in ID order.
    return static_cast<QGraphicsRectItem *>(sceneOf(window)->items(Qt::AscendingOrder).at(id));
}

void select(MainWindow &window, QGraphicsItem *item)
{
    sceneOf(window)->clearSelection();
    item->setSelected(true);
}

// 32 pieces on the first two and last two ranks, 100 arrows on the squares in between and
// around them.
void fillBoard(MainWindow &window)
{
    const int pieceRows[] = {0, 1, 6, 7};
    for (int row : pieceRows) {
        for (int column = 0; column < 8; ++column) {
            select(window, tile(window, 8 * row + column));
            window.itemClicked(window.listWidget->item((row + column) % 12));
        }
    }
    const QList<void (MainWindow::*)()> commands = {
        &MainWindow::addArrowUpLeft,   &MainWindow::addArrowUp,        &MainWindow::addArrowUpRight,
        &MainWindow::addArrowRight,    &MainWindow::addArrowDownRight, &MainWindow::addArrowDown,
        &MainWindow::addArrowDownLeft, &MainWindow::addArrowLeft};
    int arrows = 0;
    for (int id = 8; id < 56 && arrows < 100; ++id) {
        select(window, tile(window, id));
        for (auto command : commands) {
            const int before = int(sceneOf(window)->items().size());
            (window.*command)();
            arrows += int(sceneOf(window)->items().size()) - before;
            if (arrows == 100)
                break;
        }
    }
    sceneOf(window)->clearSelection();
    QCoreApplication::processEvents();
}

MainWindow *window = nullptr;

void newBoardOnFullBoard(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fillBoard(*window);
        state.ResumeTiming();
        window->actNewBoard();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void piecePlacement(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        window->actNewBoard();
        select(*window, tile(*window, 35));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->itemClicked(window->listWidget->item(7));
    }
}

void arrowAddedAndDeleted(benchmark::State &state)
{
    window->actNewBoard();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        select(*window, tile(*window, 35));
        window->addArrowRight();
        for (QGraphicsItem *item : sceneOf(*window)->items()) {
            if (item->type() == QGraphicsPolygonItem::Type)
                select(*window, item);
        }
        window->deleteSelected();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void screenshotExport(benchmark::State &state)
{
    QTemporaryDir folder;
    window->actNewBoard();
    fillBoard(*window);
    const Screenshot::Target target = Screenshot::targetFor(folder.filePath("board.png"));
    for (auto _ : state) {
        const QPixmap picture = window->graphicsView->grab();
        if (!Screenshot::write(picture, target))
            state.SkipWithError("the picture could not be written");
    }
}

} // namespace

BENCHMARK(newBoardOnFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(piecePlacement)->Unit(benchmark::kMicrosecond);
BENCHMARK(arrowAddedAndDeleted)->Unit(benchmark::kMicrosecond);
BENCHMARK(screenshotExport)->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QApplication app(argc, argv);
    // Not shown: the view's repaints between iterations would cost far more than what is measured.
    MainWindow editor;
    window = &editor;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
