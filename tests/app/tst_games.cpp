// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Games and positions from other programs, in the window: PGN and EPD pasted with their marks
// and their side of the board, what cannot be read refused with the board left alone, the diagram
// copied as PGN and pasted back, files opened, and text and files dropped on the board.

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "chess/fen.h"
#include "chess/markcommands.h"
#include "testsupport.h"

namespace {

constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
const QKeySequence copyAsPgn(Qt::CTRL | Qt::ALT | Qt::Key_C);

// What the window shows: the FEN of its position, its marks as PGN writes them, and whose pieces
// are at the bottom.
struct Shown
{
    QString fen;
    QString marks;
    Side bottom;
    friend bool operator==(const Shown &a, const Shown &b)
    {
        return a.fen == b.fen && a.marks == b.marks && a.bottom == b.bottom;
    }
};

Shown shown(const MainWindow &window)
{
    const MainWindowInspector inspect(window);
    return {Chess::Fen::write(inspect.position()), Chess::MarkCommands::write(inspect.marks()),
            inspect.bottom()};
}

char *describe(const Shown &shown)
{
    return QTest::toString(
        QStringLiteral("%1 %2 %3")
            .arg(shown.fen, shown.marks,
                 shown.bottom == Side::White ? QStringLiteral("white") : QStringLiteral("black")));
}

void setClipboardText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The marks' items on the scene, as "kind from to".
QStringList markItems(const MainWindow &window)
{
    QStringList items;
    const QList<QGraphicsItem *> all = MainWindowInspector(window).scene()->items();
    for (const QGraphicsItem *item : all) {
        if (item->type() == Board::MarkSquareType || item->type() == Board::MarkArrowType)
            items << QString::number(item->type());
    }
    items.sort();
    return items;
}

// Drops mime data on the middle of the board, as a drag from another program would.
// Pastes the text with the window's Paste key, answers the one message box that comes up, and
// tells what it showed.
BoxSeen pasteAnsweringBox(MainWindow &window, const QString &text)
{
    setClipboardText(text);
    // The key reaches the window's shortcuts while it is the active one, as after a box closes.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("The window did not become active");
    BoxSeen box;
    const int boxes =
        handleModals([&] { QTest::keySequence(&window, QKeySequence::Paste); }, {answerBox(&box)});
    if (boxes != 1)
        qWarning("%d message boxes came up instead of one", boxes);
    return box;
}

} // namespace

namespace QTest {
template<> char *toString(const Shown &shown) { return describe(shown); }
} // namespace QTest

class TestGames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void pasted_data();
    void pasted();
    void refused_data();
    void refused();
    void cutShort();
    void copiedAsPgn();
    void arrowKeyArrowsAsMarks();
    void copiedAndPastedBack();
    void fenPastedAsBefore();
    void opened_data();
    void opened();
    void dropped();

private:
    std::unique_ptr<MainWindow> w;
};

void TestGames::init()
{
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestGames::pasted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("turnedBefore");
    QTest::addColumn<Shown>("expected");

    const QString chapter = QStringLiteral(
        "[Event \"Endgames: Chapter 3\"]\n[Site \"https://lichess.org/study/abcd/efgh\"]\n"
        "[Result \"*\"]\n[Variant \"Standard\"]\n[FEN \"8/8/4k3/8/4P3/4K3/8/8 w - - 0 1\"]\n"
        "[SetUp \"1\"]\n[Orientation \"black\"]\n\n"
        "{ Opposition. [%csl Ge4][%cal Re3d4] } 1. Kd3 { [%csl Rd5] } Kd6 "
        "{ Black keeps it. [%csl Gd6,Yd4][%cal Gd6d5,Bd3e3] [%clk 0:10:00] } *");
    QTest::newRow("study chapter, from Black's side")
        << chapter << false
        << Shown {QStringLiteral("8/8/3k4/8/4P3/3K4/8/8 w - - 2 2"),
                  QStringLiteral("[%csl Gd6,Yd4][%cal Gd6d5,Bd3e3]"), Side::Black};
    QTest::newRow("Orientation white turns a turned board back")
        << QStringLiteral("[Orientation \"white\"]\n\n1. e4 *") << true
        << Shown {QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
                  QString(), Side::White};
    QTest::newRow("no Orientation: the board stays as it is seen")
        << QStringLiteral("1. e4 e5 *") << true
        << Shown {QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"),
                  QString(), Side::Black};
    QTest::newRow("a game without moves: the marks before the first")
        << QStringLiteral("[SetUp \"1\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\"]\n\n"
                          "{ White to move and mate [%csl Ra8][%cal Ga1a8] } *")
        << false
        << Shown {QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"),
                  QStringLiteral("[%csl Ra8][%cal Ga1a8]"), Side::White};
    QTest::newRow("EPD")
        << QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";") << false
        << Shown {QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"), QString(), Side::White};
}

void TestGames::pasted()
{
    QFETCH(QString, text);
    QFETCH(bool, turnedBefore);
    QFETCH(Shown, expected);

    if (turnedBefore)
        w->actFlipBoard();
    // Marks of the diagram before go with it.
    clickScene(w->graphicsView, middleOf(square("a1")), Alt);
    setClipboardText(text);
    DebugLines lines;
    QTest::keySequence(w.get(), QKeySequence::Paste);
    QCOMPARE(shown(*w), expected);
    QCOMPARE(lines.take(), QStringList());
    // Each mark is drawn, once.
    const Marks &marks = MainWindowInspector(*w).marks();
    QCOMPARE(markItems(*w).size(), marks.squares().size() + marks.arrows().size());
}

// What cannot be read is named, and the board, its marks, its side and the selection stay.
void TestGames::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("a move no piece can make")
        << QStringLiteral("[Event \"?\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Nbd7 *")
        << QStringLiteral("The clipboard holds a game in PGN that cannot be read.\n"
                          "Move 3 for White, Nbd7: no knight on file b can reach d7.");
    QTest::newRow("a FEN tag that is no FEN")
        << QStringLiteral("[SetUp \"1\"]\n[FEN \"8/8/8 w - - 0 1\"]\n\n*")
        << QStringLiteral("The clipboard holds a game in PGN that cannot be read.\nthe FEN tag "
                          "holds no position: ");
    QTest::newRow("a variant")
        << QStringLiteral("[Variant \"Atomic\"]\n\n1. e4 *")
        << QStringLiteral("The clipboard holds a game in PGN that cannot be read.\n"
                          "the game is of the variant \"Atomic\", not of standard chess.");
    QTest::newRow("an EPD line with a bad side to move")
        << QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 x - - bm Ra8#; id \"back rank\";")
        << QStringLiteral("The clipboard holds a position in EPD that cannot be read.\n");
    QTest::newRow("text: a FEN's message, as before")
        << QStringLiteral("hello there")
        << QStringLiteral(
               "The clipboard holds no chess position in FEN.\nIt holds \"hello there\": ");
}

void TestGames::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    clickScene(w->graphicsView, middleOf(square("a1")), Alt);
    w->actFlipBoard();
    placePiece(*w, 3, 4, 6);
    selectTile(*w, 2, 2);
    const Shown before = shown(*w);
    const QStringList itemsBefore = markItems(*w);
    MainWindowInspector inspect(*w);
    QGraphicsRectItem *selected = inspect.sTile();

    const BoxSeen box = pasteAnsweringBox(*w, text);
    QCOMPARE(box.title, QStringLiteral("Paste Position"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.startsWith(message), qPrintable(box.text));
    QCOMPARE(shown(*w), before);
    QCOMPARE(markItems(*w), itemsBefore);
    QCOMPARE(inspect.sTile(), selected);
    QVERIFY(selected->isSelected());
}

// A game whose text ends inside a comment is shown as far as it goes, and a warning says why it
// may end early; text that is no game is refused and leaves the board as it was.
void TestGames::cutShort()
{
    const BoxSeen box =
        pasteAnsweringBox(*w, QStringLiteral("1. e4 e5 2. Nf3 { the knight comes out"));
    QCOMPARE(box.title, QStringLiteral("Paste Position"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.text,
             QStringLiteral("The game is shown as far as it goes, but the text ends "
                            "inside a comment, as a text cut short does."));
    QCOMPARE(shown(*w).fen,
             QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"));

    const Shown before = shown(*w);
    const BoxSeen refused =
        pasteAnsweringBox(*w, QStringLiteral("[a\n[a\n{ nothing but a comment"));
    QVERIFY2(refused.text.startsWith(QStringLiteral("The clipboard holds ")),
             qPrintable(refused.text));
    QCOMPARE(shown(*w), before);
}

void TestGames::copiedAsPgn()
{
    setClipboardText(QStringLiteral("4k3/8/8/8/8/8/8/4K2R b K - 3 40"));
    w->actPastePosition();
    clickScene(w->graphicsView, middleOf(square("e8")), Alt | Qt::ShiftModifier);
    dragOnViewport(w->graphicsView, Qt::LeftButton, Alt,
                   w->graphicsView->mapFromScene(middleOf(square("h1"))),
                   w->graphicsView->mapFromScene(middleOf(square("h8"))));
    w->actFlipBoard();

    QTest::keySequence(w.get(), copyAsPgn);
    const QString expected = QStringLiteral(
        "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n[White \"?\"]\n"
        "[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - 3 40\"]\n"
        "[Orientation \"black\"]\n\n{ [%csl Re8][%cal Gh1h8] } *\n");
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->text(), expected);
    QCOMPARE(QString::fromUtf8(data->data(QStringLiteral("application/x-chess-pgn"))), expected);

    // From White's side, without marks: no Orientation tag and no comment.
    w->actFlipBoard();
    w->actClearMarks();
    QTest::keySequence(w.get(), copyAsPgn);
    QVERIFY(!QGuiApplication::clipboard()->text().contains(QStringLiteral("Orientation")));
    QVERIFY(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("\"]\n\n*\n")));
}

// The arrow keys' arrow-key arrows go as green arrows to the square each points at, on the board
// whichever side it is seen from; a mark between the same squares keeps its colour.
void TestGames::arrowKeyArrowsAsMarks()
{
    selectTile(*w, 4, 4); // e4
    w->addArrowUp();
    w->addArrowRight();
    w->actFlipBoard();
    // Up on the screen of a turned board is towards rank 1.
    w->addArrowUpLeft();
    dragOnViewport(w->graphicsView, Qt::LeftButton, Alt | Qt::ShiftModifier,
                   w->graphicsView->mapFromScene(middleOf(square("e4"))),
                   w->graphicsView->mapFromScene(middleOf(square("f4"))));
    QTest::keySequence(w.get(), copyAsPgn);
    QVERIFY2(QGuiApplication::clipboard()->text().contains(
                 QStringLiteral("{ [%cal Ge4e5,Re4f4,Ge4f3] } *")),
             qPrintable(QGuiApplication::clipboard()->text()));

    // Read back, they are marks.
    w->actNewBoard();
    QTest::keySequence(w.get(), QKeySequence::Paste);
    QCOMPARE(shown(*w).marks, QStringLiteral("[%cal Ge4e5,Re4f4,Ge4f3]"));
}

// Any diagram made in the window comes back from its PGN as it was: pieces, fields, marks and
// the side it is seen from.
void TestGames::copiedAndPastedBack()
{
    QRandomGenerator random(3836);
    const QString pieces = QStringLiteral("kqrnbpKQRNBP");
    for (int round = 0; round < 12; ++round) {
        QString placement;
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column)
                placement += random.bounded(4) == 0 ? pieces.at(random.bounded(12)) : u'1';
            placement += row < 7 ? QStringLiteral("/") : QString();
        }
        const QString fen =
            QStringLiteral("%1 %2 KQkq - %3 %4")
                .arg(Chess::Fen::write(*Chess::Fen::read(placement).position).section(u' ', 0, 0),
                     random.bounded(2) ? QStringLiteral("w") : QStringLiteral("b"))
                .arg(random.bounded(50))
                .arg(1 + random.bounded(80));
        setClipboardText(fen);
        w->actPastePosition();
        if (random.bounded(2))
            w->actFlipBoard();
        for (int mark = 0; mark < 4; ++mark) {
            const quint32 from = random.bounded(64);
            const quint32 to = random.bounded(64);
            const Qt::KeyboardModifiers keys[] = {Alt, Alt | Qt::ShiftModifier,
                                                  Alt | Qt::ControlModifier};
            clickScene(w->graphicsView, middleOf(from), keys[random.bounded(3)]);
            dragOnViewport(w->graphicsView, Qt::LeftButton, keys[random.bounded(3)],
                           w->graphicsView->mapFromScene(middleOf(from)),
                           w->graphicsView->mapFromScene(middleOf(to)));
        }
        selectTile(*w, 1 + random.bounded(6), 1 + random.bounded(6));
        w->addArrowDown();
        const Shown before = shown(*w);

        QTest::keySequence(w.get(), copyAsPgn);
        w->actNewBoard();
        QTest::keySequence(w.get(), QKeySequence::Paste);
        const Shown after = shown(*w);
        QCOMPARE(after.fen, before.fen);
        QCOMPARE(after.bottom, before.bottom);
        // The arrow-key arrow is one mark more, unless a mark of its squares was there.
        Marks expected = MainWindowInspector(*w).marks();
        QVERIFY(Chess::MarkCommands::write(expected).size() >= before.marks.size());
        QCOMPARE(after.marks, Chess::MarkCommands::write(expected));
    }
}

// A FEN pasted is shown as it always was: no marks, the side of the board as it is.
void TestGames::fenPastedAsBefore()
{
    w->actFlipBoard();
    clickScene(w->graphicsView, middleOf(square("d4")), Alt);
    setClipboardText(QStringLiteral("8/8/8/8/8/8/8/K6k b - - 7 30"));
    w->actPastePosition();
    QCOMPARE(shown(*w),
             (Shown {QStringLiteral("8/8/8/8/8/8/8/K6k b - - 7 30"), QString(), Side::Black}));
    QVERIFY(markItems(*w).isEmpty());
}

void TestGames::opened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fen"); // empty: refused
    QTest::addColumn<QString>("message");

    QTest::newRow("PGN, first game")
        << QStringLiteral("games.pgn")
        << QByteArray("[Event \"a\"]\n[Orientation \"black\"]\n\n1. d4 {[%csl Gd4]} *\n\n[Event "
                      "\"b\"]\n\n1. e4 *\n")
        << QStringLiteral("rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1")
        << QString();
    QTest::newRow("FEN") << QStringLiteral("position.fen")
                         << QByteArray("8/8/8/8/8/8/8/K6k w - - 0 1\n")
                         << QStringLiteral("8/8/8/8/8/8/8/K6k w - - 0 1") << QString();
    QTest::newRow("EPD") << QStringLiteral("puzzles.epd")
                         << QByteArray("# a comment\n8/8/8/8/8/8/8/K6k b - - bm Kg2;\n")
                         << QStringLiteral("8/8/8/8/8/8/8/K6k b - - 0 1") << QString();
    QTest::newRow("a bad first game")
        << QStringLiteral("bad.pgn") << QByteArray("1. e4 e5 2. Ke3 *\n") << QString()
        << QStringLiteral("\"%1\" cannot be shown, game 1: Move 2 for White, Ke3: "
                          "no king can reach e3.");
    QTest::newRow("nothing in it")
        << QStringLiteral("empty.fen") << QByteArray("\n# nothing\n") << QString()
        << QStringLiteral("\"%1\" cannot be shown: it holds no position.");
}

void TestGames::opened()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fen);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString fileName = dir.filePath(name);
    QVERIFY(writeFile(fileName, bytes));

    if (!fen.isEmpty()) {
        QVERIFY(w->openFile(fileName));
        QCOMPARE(shown(*w).fen, fen);
        return;
    }
    const Shown before = shown(*w);
    BoxSeen box;
    QCOMPARE(handleModals([&] { QVERIFY(!w->openFile(fileName)); }, {answerBox(&box)}), 1);
    QCOMPARE(box.title, QStringLiteral("Open File"));
    QCOMPARE(box.text, message.arg(QDir::toNativeSeparators(fileName)));
    QCOMPARE(shown(*w), before);
}

void TestGames::dropped()
{
    // Text from a web page or another program.
    QMimeData text;
    text.setText(QStringLiteral("[Orientation \"black\"]\n\n1. e4 { [%cal Gd1h5] } *"));
    dropOnBoard(*w, &text);
    QTRY_COMPARE(
        shown(*w),
        (Shown {QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"),
                QStringLiteral("[%cal Gd1h5]"), Side::Black}));

    // A file from a file manager, which gives its name as text as well.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("mate.fen"));
    QVERIFY(writeFile(fileName, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\n"));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(fileName)});
    file.setText(fileName);
    dropOnBoard(*w, &file);
    QTRY_COMPARE(shown(*w).fen, QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));

    // Text that is no position: a message, once the drop is over, and the board as it was.
    QMimeData bad;
    bad.setText(QStringLiteral("1. e4 e5 2. Qxf7 *"));
    BoxSeen box;
    QCOMPARE(handleModals(
                 [&] {
                     dropOnBoard(*w, &bad);
                     QCoreApplication::processEvents();
                 },
                 {answerBox(&box)}),
             1);
    QCOMPARE(box.title, QStringLiteral("Drop"));
    QCOMPARE(box.text,
             QStringLiteral("The dropped text holds a game in PGN that cannot be read.\n"
                            "Move 2 for White, Qxf7: no queen can reach f7."));
    QCOMPARE(shown(*w).fen, QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
}

QTEST_MAIN(TestGames)
#include "tst_games.moc"
