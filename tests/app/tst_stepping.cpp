// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A game pasted or opened, shown a move at a time: the Game submenu's keys wherever the focus
// is, the wheel, Go to Move, each position with its fields and the marks of its move, the status
// bar, marks drawn at one move and found again, an edit that leaves the game, and Copy Game as
// PGN.

#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QWheelEvent>

#include "board/diagram.h"
#include "board/markitem.h"
#include "chess/fen.h"
#include "chess/gamemodel.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"

namespace {

// A coach's game: marks before the first move and after several moves.
const QString coached = QStringLiteral(
    "[Event \"Lesson\"]\n[Site \"?\"]\n[Date \"2026.12.17\"]\n[Round \"1\"]\n[White \"A\"]\n"
    "[Black \"B\"]\n[Result \"*\"]\n\n"
    "{ The centre. [%csl Ge4,Gd4] } 1. e4 { [%cal Gg1f3] } 1... e5 2. Nf3 $1 { Develops. "
    "[%csl Re5][%cal Gf3e5] } 2... Nc6 3. Bb5 { [%cal Bb5c6] } a6 *\n");

// The positions of the game, as an independent count of the same moves gives them.
const QStringList positions = {
    QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"),
    QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
    QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"),
    QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"),
    QStringLiteral("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"),
    QStringLiteral("r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R b KQkq - 3 3"),
    QStringLiteral("r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4"),
};
const QStringList marksOfPositions = {
    QStringLiteral("[%csl Gd4,Ge4]"),
    QStringLiteral("[%cal Gg1f3]"),
    QString(),
    QStringLiteral("[%csl Re5][%cal Gf3e5]"),
    QString(),
    QStringLiteral("[%cal Bb5c6]"),
    QString(),
};

void setClipboardText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

QString statusOf(const MainWindow &window)
{
    return window.Ui::MainWindow::statusBar->currentMessage();
}

} // namespace

class TestStepping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keysStepWhereverTheFocusIs_data();
    void keysStepWhereverTheFocusIs();
    void theWheelSteps();
    void goToMove();
    void marksDrawnStayWithTheirMove();
    void editsLeaveTheGame_data();
    void editsLeaveTheGame();
    void flippingStaysInTheGame();
    void noGameNoStepping();
    void copyGameAsPgn();
    void gameMenu();
    void showLastMove();
    void lastMoveTintApart();

private:
    void paste(const QString &text);
    // The position and marks shown, against the game's own at that half-move.
    void expectShown(int ply);

    std::unique_ptr<MainWindow> w;
};

void TestStepping::init()
{
    w = showOnScreen(1);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
}

void TestStepping::paste(const QString &text)
{
    setClipboardText(text);
    w->actPastePosition();
}

void TestStepping::expectShown(int ply)
{
    const MainWindowInspector inspect(*w);
    QCOMPARE(Chess::Fen::write(inspect.position()), positions.at(ply));
    QCOMPARE(Chess::MarkCommands::write(inspect.marks()), marksOfPositions.at(ply));
}

void TestStepping::keysStepWhereverTheFocusIs_data()
{
    QTest::addColumn<bool>("palette");
    QTest::newRow("the board has the focus") << false;
    QTest::newRow("the palette has the focus") << true;
}

void TestStepping::keysStepWhereverTheFocusIs()
{
    QFETCH(bool, palette);
    paste(coached);
    // Shown at its end, as a paste has always shown a game.
    expectShown(6);
    QCOMPARE(statusOf(*w), QStringLiteral("After 3... a6 (the end)"));
    QWidget *focus = palette ? static_cast<QWidget *>(w->listWidget) : w->graphicsView;
    focus->setFocus();
    const auto press = [&](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    press(Qt::Key_PageUp);
    expectShown(5);
    QCOMPARE(statusOf(*w), QStringLiteral("After 3. Bb5 (half-move 5 of 6)"));
    press(Qt::Key_Home);
    expectShown(0);
    QCOMPARE(statusOf(*w), QStringLiteral("Start of the game"));
    // At either end nothing happens.
    press(Qt::Key_PageUp);
    expectShown(0);
    for (int ply = 1; ply <= 6; ++ply) {
        press(Qt::Key_PageDown);
        expectShown(ply);
    }
    press(Qt::Key_PageDown);
    expectShown(6);
    press(Qt::Key_Home);
    press(Qt::Key_End);
    expectShown(6);
    QCOMPARE(QApplication::focusWidget(), focus);
    // The palette's own keys were not taken from it beyond these: its current entry stayed.
}

void TestStepping::theWheelSteps()
{
    paste(coached);
    QWidget *viewport = w->graphicsView->viewport();
    const auto turn = [&](int eighths) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, eighths), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    turn(120); // away from the user: back
    expectShown(5);
    turn(240);
    expectShown(3);
    turn(-120);
    expectShown(4);
    // A touchpad's small steps count once they make a notch.
    turn(60);
    expectShown(4);
    turn(60);
    expectShown(3);
}

void TestStepping::goToMove()
{
    paste(coached);
    QString shownProblem;
    const auto answer = [&](const QStringList &tries) {
        return [&, tries](QWidget *modal) {
            auto *dialog = qobject_cast<QDialog *>(modal);
            QVERIFY(dialog);
            auto *name = dialog->findChild<QLineEdit *>();
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            for (const QString &text : tries) {
                name->setText(text);
                buttons->button(QDialogButtonBox::Ok)->click();
                if (!dialog->isVisible())
                    return;
                for (QLabel *label : dialog->findChildren<QLabel *>()) {
                    if (label->isVisible() && label->text().contains(text))
                        shownProblem = label->text();
                }
            }
            dialog->reject();
        };
    };
    QVERIFY(handleModal([&] { w->actGoToMove(); }, answer({QStringLiteral("2...")})));
    expectShown(4);
    QVERIFY(handleModal([&] { w->actGoToMove(); }, answer({QStringLiteral("9")})));
    QCOMPARE(shownProblem, QStringLiteral("The game has 6 half-moves; 9 is not one of them."));
    expectShown(4);
    QVERIFY(handleModal([&] { w->actGoToMove(); },
                        answer({QStringLiteral("the middle"), QStringLiteral("start")})));
    expectShown(0);
    QVERIFY(handleModal([&] { w->actGoToMove(); }, answer({QStringLiteral("bogus")})));
    QCOMPARE(shownProblem,
             QStringLiteral("\"bogus\" is no move: give 23, 23..., start, end or ply:45."));
    QVERIFY(handleModal([&] { w->actGoToMove(); }, answer({QStringLiteral("ply:1")})));
    expectShown(1);
}

void TestStepping::marksDrawnStayWithTheirMove()
{
    paste(coached);
    w->actStartOfGame();
    w->actForwardOneMove();
    w->actForwardOneMove();
    // At half-move 2, a square marked with Alt and a click.
    clickScene(w->graphicsView, middleOf(square("f7")), Qt::AltModifier);
    QCOMPARE(Chess::MarkCommands::write(MainWindowInspector(*w).marks()),
             QStringLiteral("[%csl Gf7]"));
    w->actEndOfGame();
    expectShown(6);
    w->actStartOfGame();
    w->actClearMarks();
    w->actForwardOneMove();
    w->actForwardOneMove();
    QCOMPARE(Chess::MarkCommands::write(MainWindowInspector(*w).marks()),
             QStringLiteral("[%csl Gf7]"));
    w->actStartOfGame();
    QVERIFY(MainWindowInspector(*w).marks().isEmpty());
    // The copy holds them where they were drawn.
    w->actCopyGameAsPgn();
    const Chess::Pgn::Game copied = *Chess::Pgn::read(QGuiApplication::clipboard()->text()).game;
    QVERIFY(copied.opening.marks.isEmpty());
    QCOMPARE(Chess::MarkCommands::write(copied.annotations.at(1).marks),
             QStringLiteral("[%csl Gf7]"));
}

// Placing, deleting or dragging a piece, New Board, Reset, a side to move, or another paste:
// the board keeps the diagram as it is now, and the game is left. An edit of the diagram keeps
// the marks of the move it was shown at, for Copy Position as PGN and the files.
void TestStepping::editsLeaveTheGame_data()
{
    QTest::addColumn<QString>("edit");
    for (const char *edit :
         {"place", "delete", "drag", "new board", "reset", "side to move", "paste"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void TestStepping::editsLeaveTheGame()
{
    QFETCH(QString, edit);
    paste(coached);
    w->actStartOfGame();
    w->actForwardOneMove();
    QVERIFY(w->showsGame());
    if (edit == u"place") {
        placePiece(*w, 0, 4, 1);
    } else if (edit == u"delete") {
        clickScene(w->graphicsView, middleOf(square("e4")));
        w->deleteSelected();
    } else if (edit == u"drag") {
        dragOnViewport(w->graphicsView, Qt::LeftButton, Qt::NoModifier,
                       w->graphicsView->mapFromScene(middleOf(square("e4"))),
                       w->graphicsView->mapFromScene(middleOf(square("e5"))));
    } else if (edit == u"new board") {
        w->actNewBoard();
    } else if (edit == u"reset") {
        w->actResetBoard();
    } else if (edit == u"side to move") {
        w->actBlackToMove();
        QVERIFY(w->showsGame()); // Black moves after 1. e4 already: no edit
        w->actWhiteToMove();
    } else {
        paste(QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"));
    }
    QVERIFY2(!w->showsGame(), qPrintable(edit));
    QCOMPARE(statusOf(*w), QString());
    if (edit == u"place" || edit == u"delete" || edit == u"drag" || edit == u"side to move") {
        QCOMPARE(Chess::MarkCommands::write(MainWindowInspector(*w).marks()),
                 marksOfPositions.at(1));
        w->actCopyPositionAsPgn();
        QVERIFY2(QGuiApplication::clipboard()->text().contains(marksOfPositions.at(1)),
                 qPrintable(QGuiApplication::clipboard()->text()));
    }
    const QString before = Chess::Fen::write(MainWindowInspector(*w).position());
    // The game's keys do nothing now.
    w->actBackOneMove();
    w->actEndOfGame();
    QCOMPARE(Chess::Fen::write(MainWindowInspector(*w).position()), before);
}

void TestStepping::flippingStaysInTheGame()
{
    paste(coached);
    w->actBackOneMove();
    w->actFlipBoard();
    w->actShowSideToMove();
    QVERIFY(w->showsGame());
    w->actBackOneMove();
    expectShown(4);
    QCOMPARE(MainWindowInspector(*w).bottom(), Side::Black);
    // Copy Position as PGN: the shown position and its marks.
    w->actCopyPositionAsPgn();
    const Chess::Pgn::Game copied = *Chess::Pgn::read(QGuiApplication::clipboard()->text()).game;
    QCOMPARE(Chess::Fen::write(copied.position), positions.at(4));
}

void TestStepping::noGameNoStepping()
{
    QCOMPARE(statusOf(*w), QString());
    for (const QString &text :
         {QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1"),
          QStringLiteral("[Event \"?\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n*"),
          QStringLiteral("4k3/8/8/8/8/8/8/4K3 w - - bm Kd2;")}) {
        paste(text);
        QVERIFY(!w->showsGame());
        QCOMPARE(statusOf(*w), QString());
        const QString before = Chess::Fen::write(MainWindowInspector(*w).position());
        QTest::keyClick(w->graphicsView, Qt::Key_Home);
        QTest::keyClick(w->graphicsView, Qt::Key_PageUp);
        QCOMPARE(Chess::Fen::write(MainWindowInspector(*w).position()), before);
    }
}

void TestStepping::copyGameAsPgn()
{
    paste(coached);
    w->actStartOfGame();
    QTest::keyClick(w->graphicsView, Qt::Key_G, Qt::ControlModifier | Qt::AltModifier);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(MainWindow::PgnMimeType));
    const QString text = data->text();
    QCOMPARE(QString::fromUtf8(data->data(MainWindow::PgnMimeType)), text);
    // The whole game, from its start, with each move's marks, whichever move is shown.
    const Chess::Pgn::Game copied = *Chess::Pgn::read(text).game;
    Chess::GameModel model(copied);
    for (int ply = 0; ply <= 6; ++ply) {
        QVERIFY(model.setPly(ply));
        QCOMPARE(Chess::Fen::write(model.position()), positions.at(ply));
        QCOMPARE(Chess::MarkCommands::write(model.marks()), marksOfPositions.at(ply));
    }
    QCOMPARE(copied.tag(QLatin1String("Event")), QStringLiteral("Lesson"));
    QCOMPARE(copied.annotations.at(2).nags, QStringList {QStringLiteral("$1")});
    QCOMPARE(copied.annotations.at(2).comments, QStringList {QStringLiteral("Develops.")});
}

void TestStepping::gameMenu()
{
    // Each entry as "text key", and whether it is enabled.
    const auto gameEntries = [&] {
        QStringList texts;
        QList<bool> enabled;
        const auto note = [&](const QAction *action) {
            texts << action->text() + u' ' + action->shortcut().toString();
            enabled << action->isEnabled();
        };
        handleMenu([&] { rightClickScene(w->graphicsView, tileCentre(4, 4)); },
                   [&](QMenu *menu) {
                       for (QAction *action : menu->actions()) {
                           if (action->menu() && action->text() == u"Game") {
                               for (QAction *entry : action->menu()->actions())
                                   note(entry);
                           }
                           if (action->text() == u"Copy Game as PGN")
                               note(action);
                       }
                       menu->close();
                   });
        return std::make_pair(texts, enabled);
    };
    const QStringList texts = {QStringLiteral("Copy Game as PGN Ctrl+Alt+G"),
                               QStringLiteral("Back One Move PgUp"),
                               QStringLiteral("Forward One Move PgDown"),
                               QStringLiteral("Start of Game Home"),
                               QStringLiteral("End of Game End"),
                               QStringLiteral("Go to Move... Ctrl+G")};
    for (const bool game : {false, true}) {
        if (game)
            paste(coached);
        const auto [shown, enabled] = gameEntries();
        QCOMPARE(shown, texts);
        QCOMPARE(enabled, QList<bool>(texts.size(), game));
    }
}

// The squares that the last move's tint covers, as "e2 e4".
QStringList tinted(const MainWindow &window)
{
    QStringList squares;
    const QList<QGraphicsItem *> items = MainWindowInspector(window).scene()->items();
    for (const QGraphicsItem *item : items) {
        if (item->type() == Board::LastMoveType)
            squares << Chess::squareName(
                Board::squareOf(static_cast<const MarkItem *>(item)->from()));
    }
    squares.sort();
    return squares;
}

void TestStepping::showLastMove()
{
    paste(coached + QStringLiteral("\n"));
    // Off until asked for.
    QVERIFY(!w->showsLastMove());
    QCOMPARE(tinted(*w), QStringList());
    const QList<MenuEntry> menu = useBoardMenu(*w, QStringLiteral("Show Last Move"));
    const auto entry = std::find_if(menu.cbegin(), menu.cend(),
                                    [](const MenuEntry &e) { return e.text == u"Show Last Move"; });
    QVERIFY(entry != menu.cend() && entry->checkable && !entry->checked);
    QVERIFY(w->showsLastMove());
    QCOMPARE(tinted(*w), (QStringList {QStringLiteral("a6"), QStringLiteral("a7")}));
    w->actBackOneMove();
    QCOMPARE(tinted(*w), (QStringList {QStringLiteral("b5"), QStringLiteral("f1")}));
    w->actStartOfGame();
    QCOMPARE(tinted(*w), QStringList());
    // Drawn under the pieces and over the squares, and in the diagram exported.
    w->actForwardOneMove();
    Diagram diagram = MainWindowInspector(*w).diagram();
    const QImage image = diagram.image(800);
    const QRectF bounds = diagram.bounds();
    const auto pixelOf = [&](const char *name, const QPointF &within) {
        const quint32 id = square(name);
        const QPointF scene(50.0 * (id % 8) + within.x(), 50.0 * (id / 8) + within.y());
        const QPointF at = (scene - bounds.topLeft()) * (image.width() / bounds.width());
        return QColor(image.pixel(at.toPoint()));
    };
    // e2 (empty now) and e4 tinted; e3 not; a corner of each square, clear of the pawn.
    QVERIFY(pixelOf("e2", {25, 25}) != pixelOf("e3", {25, 25}));
    QVERIFY(pixelOf("e4", {3, 3}) != pixelOf("e5", {3, 47}));
    // Castling: the king's two squares.
    paste(QStringLiteral("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1\"]\n\n1. O-O O-O-O *"));
    QCOMPARE(tinted(*w), (QStringList {QStringLiteral("c8"), QStringLiteral("e8")}));
    w->actBackOneMove();
    QCOMPARE(tinted(*w), (QStringList {QStringLiteral("e1"), QStringLiteral("g1")}));
    // Leaving the game leaves no move to show.
    w->actNewBoard();
    QCOMPARE(tinted(*w), QStringList());
    QVERIFY(w->showsLastMove());
}

// The tint is told from the marks' colours, and changes the grey of both kinds of square enough
// to show in grey print.
void TestStepping::lastMoveTintApart()
{
    constexpr int fewestGreys = 25;
    const auto over = [](QRgb colour, int alpha, Qt::GlobalColor under) {
        const QColor a = QColor::fromRgb(colour), b(under);
        const auto mix = [&](int x, int y) { return (x * alpha + y * (255 - alpha)) / 255; };
        return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
    };
    for (const Qt::GlobalColor under : {Board::LightSquare, Board::DarkSquare}) {
        const int grey = qGray(over(Board::LastMoveColour, Board::LastMoveAlpha, under).rgb());
        QVERIFY2(qAbs(grey - qGray(QColor(under).rgb())) >= fewestGreys,
                 qPrintable(QString::number(grey)));
    }
    for (const QRgb mark : Board::MarkColours) {
        const QColor a = QColor::fromRgb(mark), b = QColor::fromRgb(Board::LastMoveColour);
        QVERIFY(qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) >=
                100);
    }
}

QTEST_MAIN(TestStepping)
#include "tst_stepping.moc"
