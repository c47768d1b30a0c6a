// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Timings of the board commands, the screenshot export, the clipboard, Flip Board, marks and
// dragging, with the real window on the offscreen platform.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsPolygonItem>
#include <QGraphicsRectItem>
#include <QListWidget>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <limits>

#include "app/diagramexport.h"
#include "app/mainwindow.h"
#include "app/screenshot.h"
#include "app/worksheetexport.h"
#include "boarditems.h"
#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/gamefile.h"
#include "chess/pgn.h"
#include "chess/position.h"
#include "chess/san.h"
#include "games/gamelistfilter.h"
#include "games/gamelistmodel.h"

namespace {

QGraphicsScene *sceneOf(MainWindow &window) { return window.graphicsView->scene(); }

QGraphicsRectItem *tile(MainWindow &window, int id)
{
    return tileItem(sceneOf(window), quint32(id));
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
    const QList<QAction *> commands = arrowActions(window);
    for (int id = 8; id < 56; ++id) {
        select(window, tile(window, id));
        for (QAction *command : commands) {
            if (itemsOfType<QGraphicsPolygonItem>(sceneOf(window)).size() == 100)
                break;
            command->trigger();
        }
    }
    sceneOf(window)->clearSelection();
    QCoreApplication::processEvents();
}

// 32 pieces as fillBoard() puts them, and on every square every arrow that fits: 420 arrows.
void fillBoardWithEveryArrow(MainWindow &window)
{
    window.actNewBoard();
    fillBoard(window);
    const QList<QAction *> commands = arrowActions(window);
    for (int id = 0; id < 64; ++id) {
        select(window, tile(window, id));
        for (QAction *command : commands)
            command->trigger();
    }
    sceneOf(window)->clearSelection();
    QCoreApplication::processEvents();
}

// A mouse gesture on the board as the user makes it: a press, a move, and a release, from the
// middle of one square to the middle of another.
void gesture(MainWindow &window, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int from,
             int to)
{
    QGraphicsView *view = window.graphicsView;
    QWidget *viewport = view->viewport();
    const auto middle = [view](int id) {
        return view->mapFromScene(QPointF(50 * (id % 8) + 25, 50 * (id / 8) + 25));
    };
    const QPoint start = middle(from);
    const QPoint end = middle(to);
    QMouseEvent press(QEvent::MouseButtonPress, start, viewport->mapToGlobal(start), button, button,
                      modifiers);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, button,
                     modifiers);
    QApplication::sendEvent(viewport, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, end, viewport->mapToGlobal(end), button,
                        Qt::NoButton, modifiers);
    QApplication::sendEvent(viewport, &release);
}

// Every square coloured, in the four colours in turn, and fifty arrows between squares.
void markBoard(MainWindow &window)
{
    const Qt::KeyboardModifiers colours[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                             Qt::ShiftModifier | Qt::ControlModifier};
    for (int id = 0; id < 64; ++id)
        gesture(window, Qt::LeftButton, Qt::AltModifier | colours[id % 4], id, id);
    for (int arrow = 0; arrow < 50; ++arrow)
        gesture(window, Qt::RightButton, colours[arrow % 4], arrow, (arrow * 7 + 13) % 64);
    QCoreApplication::processEvents();
}

MainWindow *window = nullptr;

// A window of its own, shown, on a full board, for what is measured with the view's own repaints:
// a piece carried by a drag, against a repaint of the whole view.
struct ShownBoard
{
    ShownBoard()
    {
        shown.show();
        fillBoardWithEveryArrow(shown);
        QCoreApplication::processEvents();
    }
    void mouse(QEvent::Type type, const QPoint &at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QWidget *viewport = shown.graphicsView->viewport();
        QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    QPoint middle(int id) const
    {
        return shown.graphicsView->mapFromScene(QPointF(50 * (id % 8) + 25, 50 * (id / 8) + 25));
    }
    MainWindow shown;
};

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
        select(*window, itemsOfType<QGraphicsPolygonItem>(sceneOf(*window)).first());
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

void copyPictureOfFullBoard(benchmark::State &state)
{
    window->actNewBoard();
    fillBoard(*window);
    for (auto _ : state)
        window->actCopyPicture();
}

void pastePositionOfFullBoard(benchmark::State &state)
{
    // 32 pieces, as the full board has them.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
    for (auto _ : state) {
        window->actPastePosition();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void flipBoardOfFullBoard(benchmark::State &state)
{
    fillBoardWithEveryArrow(*window);
    for (auto _ : state) {
        window->actFlipBoard();
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// What Flip Board is measured against: drawing the same board view once.
void repaintOfFullBoard(benchmark::State &state)
{
    fillBoardWithEveryArrow(*window);
    for (auto _ : state)
        benchmark::DoNotOptimize(window->graphicsView->grab());
}

// A repaint of a board with every square coloured and fifty arrow marks, against the same board
// without them (repaintUnmarked).
void repaintMarked(benchmark::State &state)
{
    window->actNewBoard();
    fillBoard(*window);
    markBoard(*window);
    for (auto _ : state)
        benchmark::DoNotOptimize(window->graphicsView->grab());
}

void repaintUnmarked(benchmark::State &state)
{
    window->actNewBoard();
    fillBoard(*window);
    for (auto _ : state)
        benchmark::DoNotOptimize(window->graphicsView->grab());
}

// One arrow mark drawn with a right drag, on the marked board: made, then taken off by the next.
void makingOneMark(benchmark::State &state)
{
    window->actNewBoard();
    fillBoard(*window);
    markBoard(*window);
    for (auto _ : state)
        gesture(*window, Qt::RightButton, Qt::NoModifier, 62, 45);
}

// One move of the pointer while a piece is carried, with the view's repaint of what it leaves and
// enters; against repaintOfShownBoard, a repaint of the whole view.
void pieceDragMove(benchmark::State &state)
{
    ShownBoard board;
    board.mouse(QEvent::MouseButtonPress, board.middle(57), Qt::LeftButton, Qt::LeftButton);
    board.mouse(QEvent::MouseMove, board.middle(41), Qt::NoButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const QPoint points[] = {board.middle(41), board.middle(41) + QPoint(7, 5)};
    int step = 0;
    for (auto _ : state) {
        board.mouse(QEvent::MouseMove, points[++step % 2], Qt::NoButton, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    board.mouse(QEvent::MouseButtonRelease, board.middle(57), Qt::LeftButton, Qt::NoButton);
}

void repaintOfShownBoard(benchmark::State &state)
{
    ShownBoard board;
    for (auto _ : state)
        board.shown.graphicsView->viewport()->repaint();
}

// A piece dragged to another square and let go, done and repainted: the knight on b1 to c3 and
// back, in turn.
void pieceDragDrop(benchmark::State &state)
{
    ShownBoard board;
    const int squares[] = {57, 42};
    int step = 0;
    for (auto _ : state) {
        const QPoint from = board.middle(squares[step % 2]);
        const QPoint to = board.middle(squares[++step % 2]);
        board.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        board.mouse(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        board.mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        board.mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }
}

} // namespace

const QString startFen = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

// The full board of an export: 32 pieces, every square coloured, fifty arrow marks, the disc.
Chess::Entry fullExportBoard()
{
    Chess::Entry entry {*Chess::Fen::read(startFen).position, {}, {}, {}, {}};
    for (quint32 id = 0; id < 64; ++id)
        entry.marks.setSquare(id, MarkColour(id % MarkColourCount));
    for (quint32 arrow = 0; arrow < 50; ++arrow)
        entry.marks.setArrow(arrow, (arrow * 7 + 13) % 64, MarkColour(arrow % MarkColourCount));
    return entry;
}

// Writes the full board's diagram with `write` to memory, as often as measured; reports the size
// written.
void exportTo(benchmark::State &state, const std::function<bool(Diagram &, QIODevice *)> &write)
{
    Diagram diagram = window->diagramOf(fullExportBoard(), Side::White, true);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!write(diagram, &buffer))
            state.SkipWithError("the diagram could not be written");
        bytes = buffer.size();
    }
    state.counters["bytes"] = double(bytes);
}

void exportSvg(benchmark::State &state)
{
    exportTo(state, [](Diagram &diagram, QIODevice *device) {
        return DiagramExport::writeSvg(diagram, device);
    });
}

void exportPdf(benchmark::State &state)
{
    exportTo(state, [](Diagram &diagram, QIODevice *device) {
        return DiagramExport::writePdf(diagram, device);
    });
}

// The styles measured: each piece set on the default board, then each board theme with the
// default pieces; `index` counts through both lists.
DiagramStyle measuredStyle(int index, QString *name)
{
    DiagramStyle style;
    const int sets = int(DiagramStyle::pieceSets().size());
    if (index < sets) {
        style.pieces = index;
        *name = DiagramStyle::pieceSets().at(index).name + QStringLiteral(" pieces");
    } else {
        style.board = index - sets;
        *name = DiagramStyle::boardThemes().at(style.board).name + QStringLiteral(" board");
    }
    return style;
}

int measuredStyles()
{
    return int(DiagramStyle::pieceSets().size() + DiagramStyle::boardThemes().size());
}

// The starting position, no marks, in each style, as SVG (0) and PDF (1): the bytes written.
void exportStyled(benchmark::State &state)
{
    QString name;
    window->setDiagramStyle(measuredStyle(int(state.range(0)), &name));
    const Chess::Entry entry {*Chess::Fen::read(startFen).position, {}, {}, {}, {}};
    Diagram diagram = window->diagramOf(entry, Side::White, false);
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        const bool written = state.range(1) == 0 ? DiagramExport::writeSvg(diagram, &buffer)
                                                 : DiagramExport::writePdf(diagram, &buffer);
        if (!written)
            state.SkipWithError("the diagram could not be written");
        bytes = buffer.size();
    }
    state.counters["bytes"] = double(bytes);
    state.SetLabel(qPrintable(
        name + (state.range(1) == 0 ? QStringLiteral(", SVG") : QStringLiteral(", PDF"))));
    window->setDiagramStyle(DiagramStyle());
}

// A worksheet of 120 positions, each its own, in each style: its bytes, and its time.
void worksheetStyled(benchmark::State &state)
{
    QString name;
    WorksheetExport::Choices choices;
    choices.style = measuredStyle(int(state.range(0)), &name);
    // The starting position with one piece more gone each time, so that no two are alike.
    QList<Chess::Entry> entries;
    Chess::Position position = *Chess::Fen::read(startFen).position;
    for (int i = 0; i < 120; ++i) {
        entries << Chess::Entry {position, {}, {}, {}, {}};
        // Kings stay.
        const auto square = Chess::Square(quint32(i * 37) % 64);
        if (position.at(square) != Chess::NoPiece && position.at(square) % 6 != 0)
            position.put(square, Chess::NoPiece);
    }
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("sheet.pdf"));
    for (auto _ : state) {
        if (!WorksheetExport::write(file, entries, choices))
            state.SkipWithError("the worksheet could not be written");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
    state.SetLabel(qPrintable(name));
}

// The board's theme changed on a shown board, and the board repainted, the sets loaded once.
void styleChange(benchmark::State &state)
{
    ShownBoard board;
    DiagramStyle brown;
    brown.board = DiagramStyle::boardThemeNamed(QStringLiteral("brown")).value();
    brown.pieces = DiagramStyle::pieceSetNamed(QStringLiteral("symbola")).value();
    board.shown.setDiagramStyle(brown);
    board.shown.setDiagramStyle(DiagramStyle());
    bool styled = false;
    for (auto _ : state) {
        board.shown.setDiagramStyle(styled ? DiagramStyle() : brown);
        board.shown.graphicsView->viewport()->repaint();
        styled = !styled;
    }
}

void exportPng1600(benchmark::State &state)
{
    exportTo(state, [](Diagram &diagram, QIODevice *device) {
        return DiagramExport::writePng(diagram, device, 1600);
    });
}

// A game of 300 moves for each side, drawn at random from the legal ones, with a comment of
// marks after its last move: PGN as a database gives it.
QString longGame()
{
    QRandomGenerator random(300);
    Chess::Position position(*Chess::Fen::read(startFen).position);
    QString pgn = QStringLiteral("[Event \"Long game\"]\n[Site \"?\"]\n[Result \"*\"]\n\n");
    for (int ply = 0; ply < 600; ++ply) {
        const Chess::MoveList moves = position.legalMoves();
        if (moves.isEmpty())
            break;
        const Chess::Move move = moves.at(random.bounded(int(moves.size())));
        if (ply % 2 == 0)
            pgn += QString::number(ply / 2 + 1) + QStringLiteral(". ");
        pgn += Chess::San::write(position, move) + u' ';
        position = position.after(move);
    }
    return pgn + QStringLiteral("{ [%csl Gd4,Re5][%cal Gg1f3] } *\n");
}

void pasteLongGame(benchmark::State &state)
{
    const QString game = longGame();
    state.counters["plies"] = double(Chess::Pgn::read(game).game->moves.size());
    for (auto _ : state) {
        QGuiApplication::clipboard()->setText(game);
        window->actPastePosition();
    }
}

// A window of its own, shown, with the game of 600 half-moves pasted, at its end.
struct ShownGame
{
    ShownGame()
    {
        shown.show();
        QGuiApplication::clipboard()->setText(longGame());
        shown.actPastePosition();
        QCoreApplication::processEvents();
    }
    MainWindow shown;
};

// One step back or forward through the game of 600 half-moves, with the repaint of the view
// after it.
void stepOneMove(benchmark::State &state)
{
    ShownGame game;
    MainWindow &shown = game.shown;
    int step = 0;
    for (auto _ : state) {
        if (step++ % 2 == 0)
            shown.actBackOneMove();
        else
            shown.actForwardOneMove();
        shown.graphicsView->viewport()->repaint();
    }
}

// From the start of the game of 600 half-moves to its end at once, with the repaint after it.
void endOfLongGame(benchmark::State &state)
{
    ShownGame game;
    MainWindow &shown = game.shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.actStartOfGame();
        shown.graphicsView->viewport()->repaint();
        state.ResumeTiming();
        shown.actEndOfGame();
        shown.graphicsView->viewport()->repaint();
    }
}

void perft5(benchmark::State &state)
{
    const Chess::Position start(*Chess::Fen::read(startFen).position);
    quint64 nodes = 0;
    for (auto _ : state)
        nodes += start.perft(5);
    state.counters["nodesPerSecond"] =
        benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}

// The first game of a database of about 100 MB: as fast as a small file, since the rest is not
// read.
void firstGameOfLargeFile(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString name = folder.filePath(QStringLiteral("database.pgn"));
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        const QByteArray game = longGame().toUtf8() + '\n';
        while (file.size() < 100 * 1024 * 1024)
            file.write(game);
    }
    for (auto _ : state) {
        if (!Chess::Entries::readFirst(name).entry)
            state.SkipWithError("the first game was not read");
    }
}

// The kinds of text that a reader of PGN is given, valid and damaged, each repeated to a size.
const char *const textKinds[] = {
    "valid games",          "unclosed tags", "unclosed comments",    "unclosed variations",
    "endless move numbers", "a long line",   "one line of bad tags", "one line of tags"};
constexpr int textKindCount = int(std::size(textKinds));

QString textOfKind(int kind, qsizetype size)
{
    if (kind == 0) {
        const QString game = longGame() + u'\n';
        return game.repeated(size / game.size() + 1).left(size);
    }
    // One game's worth of moves first, then the damage to the end.
    static const QString pieces[] = {{},
                                     QStringLiteral("[a\n"),
                                     QStringLiteral("{ a\n"),
                                     QStringLiteral("( 1. e4\n"),
                                     QStringLiteral("1."),
                                     QStringLiteral("x"),
                                     QStringLiteral("[a]"),
                                     QStringLiteral("[Event \"x\"] ")};
    const QString &piece = pieces[kind];
    return QStringLiteral("1. e4 e5 ") + piece.repeated(size / piece.size() + 1).left(size);
}

// Every game of a text read, as a worksheet reads its file: the time grows with the text's
// length alone, whatever the text holds. Reported in milliseconds per megabyte.
void readText(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const qsizetype megabytes = state.range(1);
    const QString text = textOfKind(kind, megabytes * 1024 * 1024);
    state.SetLabel(textKinds[kind]);
    for (auto _ : state) {
        const auto readings = Chess::Entries::readAll(text, Chess::Entries::Format::Pgn,
                                                      std::numeric_limits<qsizetype>::max());
        benchmark::DoNotOptimize(readings);
    }
    state.counters["msPerMB"] = benchmark::Counter(double(megabytes) / 1000,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// A database in the style of an online server's monthly export: games of forty moves, each with
// a clock comment after every move, and players, dates and openings apart; about 2 KB a game.
void writeDatabase(const QString &fileName, qint64 megabytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(fileName));
    QRandomGenerator random(2026);
    for (int number = 1; file.size() < megabytes * 1024 * 1024; ++number) {
        Chess::Position position(*Chess::Fen::read(startFen).position);
        QString moves;
        for (int ply = 0; ply < 80; ++ply) {
            const Chess::MoveList legal = position.legalMoves();
            if (legal.isEmpty())
                break;
            const Chess::Move move = legal.at(random.bounded(int(legal.size())));
            if (ply % 2 == 0)
                moves += QString::number(ply / 2 + 1) + QStringLiteral(". ");
            else
                moves += QString::number(ply / 2 + 1) + QStringLiteral("... ");
            moves += Chess::San::write(position, move) +
                QStringLiteral(" { [%clk 0:%1:%2] } ")
                    .arg(random.bounded(10))
                    .arg(random.bounded(60), 2, 10, QLatin1Char('0'));
            position = position.after(move);
        }
        const QString game =
            QStringLiteral("[Event \"Rated blitz game\"]\n[Site \"https://example.org/%1\"]\n"
                           "[Date \"2026.%2.%3\"]\n[Round \"-\"]\n[White \"Player %4\"]\n"
                           "[Black \"Player %5\"]\n[Result \"*\"]\n[WhiteElo \"%6\"]\n"
                           "[BlackElo \"%7\"]\n[ECO \"B%8\"]\n[TimeControl \"180+0\"]\n\n%9*\n\n")
                .arg(number)
                .arg(1 + number % 12, 2, 10, QLatin1Char('0'))
                .arg(1 + number % 28, 2, 10, QLatin1Char('0'))
                .arg(random.bounded(5000))
                .arg(random.bounded(5000))
                .arg(1200 + random.bounded(1500))
                .arg(1200 + random.bounded(1500))
                .arg(random.bounded(100), 2, 10, QLatin1Char('0'))
                .arg(moves);
        file.write(game.toUtf8());
    }
}

// The database that run.py wrote for the benchmarks of files, if any.
QString database() { return qEnvironmentVariable("MORVANTA_BENCH_DATABASE"); }

// The index of the whole database: where each game is and what its list shows.
void indexDatabase(benchmark::State &state)
{
    if (database().isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        Chess::GameFile file(database());
        file.open();
        while (file.indexMore(64 * 1024 * 1024)) { }
        bytes = file.bytesIndexed();
        state.counters["games"] = double(file.entries().size());
    }
    state.counters["msPerMB"] = benchmark::Counter(double(bytes) / (1024 * 1024) / 1000,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The list's first rows: the file opened and its first slice read, as Open shows them.
void firstRows(benchmark::State &state)
{
    if (database().isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        GameListModel list(database());
        list.open();
        list.stopReading();
        if (list.rowCount() == 0)
            state.SkipWithError("no rows");
    }
}

// The list of the database, read whole once: what a keystroke of the filter costs, and showing
// the first game against the last.
struct DatabaseList
{
    DatabaseList() : list(database())
    {
        list.open();
        list.readAll();
        filter.setSourceModel(&list);
    }
    GameListModel list;
    GameListFilter filter;
};

void filterKeystroke(benchmark::State &state)
{
    if (database().isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    DatabaseList shown;
    const QString words[] = {QStringLiteral("player 42"), QStringLiteral("player 421")};
    int typed = 0;
    for (auto _ : state) {
        shown.filter.setWords(words[typed++ % 2]);
        benchmark::DoNotOptimize(shown.filter.rowCount());
    }
}

void showGame(benchmark::State &state)
{
    if (database().isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    DatabaseList shown;
    const int row = state.range(0) == 0 ? 0 : shown.list.rowCount() - 1;
    for (auto _ : state) {
        if (!shown.list.read(row).entry)
            state.SkipWithError("the game was not read");
    }
}

// Every game of the database read in full, moves and all, as a worksheet of it reads them.
void readEveryGame(benchmark::State &state)
{
    if (database().isEmpty()) {
        state.SkipWithError("no database");
        return;
    }
    Chess::GameFile file(database());
    file.open();
    while (file.indexMore(64 * 1024 * 1024)) { }
    for (auto _ : state) {
        for (qsizetype i = 0; i < file.entries().size(); ++i)
            benchmark::DoNotOptimize(file.read(i));
    }
    state.counters["msPerMB"] = benchmark::Counter(
        double(file.bytesIndexed()) / (1024 * 1024) / 1000,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Resident memory now, in MB.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void copyAsPgnWithFiftyMarks(benchmark::State &state)
{
    Chess::Entry entry = fullExportBoard();
    entry.marks = Marks();
    for (quint32 arrow = 0; arrow < 50; ++arrow)
        entry.marks.setArrow(arrow, (arrow * 7 + 13) % 64, MarkColour(arrow % MarkColourCount));
    window->diagramOf(entry, Side::White, false);
    for (auto _ : state)
        window->actCopyPositionAsPgn();
}

BENCHMARK(newBoardOnFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(piecePlacement)->Unit(benchmark::kMicrosecond);
BENCHMARK(arrowAddedAndDeleted)->Unit(benchmark::kMicrosecond);
BENCHMARK(screenshotExport)->Unit(benchmark::kMillisecond);
BENCHMARK(copyPictureOfFullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(pastePositionOfFullBoard)->Unit(benchmark::kMillisecond);
BENCHMARK(flipBoardOfFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintOfFullBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintUnmarked)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintMarked)->Unit(benchmark::kMicrosecond);
BENCHMARK(makingOneMark)->Unit(benchmark::kMicrosecond);
BENCHMARK(pieceDragMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(repaintOfShownBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(pieceDragDrop)->Unit(benchmark::kMicrosecond);
BENCHMARK(exportSvg)->Unit(benchmark::kMillisecond);
BENCHMARK(exportPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(exportPng1600)->Unit(benchmark::kMillisecond);
BENCHMARK(exportStyled)
    ->ArgsProduct({benchmark::CreateDenseRange(0, measuredStyles() - 1, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(worksheetStyled)
    ->DenseRange(0, measuredStyles() - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(styleChange)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteLongGame)->Unit(benchmark::kMillisecond);
BENCHMARK(stepOneMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(endOfLongGame)->Unit(benchmark::kMicrosecond);
BENCHMARK(perft5)->Unit(benchmark::kMillisecond);
BENCHMARK(firstGameOfLargeFile)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(copyAsPgnWithFiftyMarks)->Unit(benchmark::kMicrosecond);
BENCHMARK(readText)
    ->ArgsProduct({benchmark::CreateDenseRange(0, textKindCount - 1, 1), {1, 4, 16}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(indexDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(firstRows)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(filterKeystroke)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(showGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(readEveryGame)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char *argv[])
{
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QApplication app(argc, argv);
    // For run.py: a database written, or the memory its list takes.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == u"--database") {
        writeDatabase(arguments.at(2), arguments.at(3).toLongLong());
        return 0;
    }
    if (arguments.size() == 3 && arguments.at(1) == u"--list-memory") {
        MainWindow shown;
        shown.show();
        QCoreApplication::processEvents();
        const double before = residentMegabytes();
        GameListModel list(arguments.at(2));
        GameListFilter filter;
        filter.setSourceModel(&list);
        list.open();
        list.readAll();
        std::printf("%.1f\n", residentMegabytes() - before);
        return 0;
    }
    // Not shown: the view's repaints between iterations would cost far more than what is measured.
    MainWindow editor;
    window = &editor;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
