// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Positions in FEN: what is read and what is refused, and placements written and read back.

#include <QRandomGenerator>
#include <QTest>

#include "board.h"
#include "fen.h"

namespace {

const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

// A placement from a FEN's pieces written square by square, a8 to h1, '.' for an empty square.
Fen::Placement squares(const char *board)
{
    const QString letters = QStringLiteral("kqrnbpKQRNBP");
    Fen::Placement placement(Board::TileCount);
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        const qsizetype type = letters.indexOf(QLatin1Char(board[id]));
        if (type >= 0)
            placement[id] = quint32(type);
    }
    return placement;
}

} // namespace

class TestFen : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void refuse_data();
    void refuse();
    void refuseHugeTextAtOnce();
    void nameWhatCannotBeSeen_data();
    void nameWhatCannotBeSeen();
    void write();
    void roundTrip();
};

void TestFen::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fen::Placement>("expected");

    const char *const startSquares = "rnbqkbnr"
                                     "pppppppp"
                                     "........"
                                     "........"
                                     "........"
                                     "........"
                                     "PPPPPPPP"
                                     "RNBQKBNR";
    QTest::newRow("six fields") << start << squares(startSquares);
    QTest::newRow("placement alone")
        << QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR") << squares(startSquares);
    QTest::newRow("white space around")
        << QStringLiteral(" \t\n") + start + QStringLiteral("\r\n  ") << squares(startSquares);
    QTest::newRow("four fields, as in EPD")
        << QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b - e3")
        << squares(startSquares);
    QTest::newRow("fields apart by tabs and spaces")
        << QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR\tw  Kq -\t12 40")
        << squares(startSquares);
    QTest::newRow("empty board") << QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1")
                                 << Fen::Placement(Board::TileCount);
    // Composed diagrams need not come from a game: no kings, or many.
    QTest::newRow("three kings, no pawns") << QStringLiteral("K6k/8/8/3k4/8/8/8/7R")
                                           << squares("K......k"
                                                      "........"
                                                      "........"
                                                      "...k...."
                                                      "........"
                                                      "........"
                                                      "........"
                                                      ".......R");
    QTest::newRow("pawns on the back ranks") << QStringLiteral("P7/8/8/8/8/8/8/7p")
                                             << squares("P......."
                                                        "........"
                                                        "........"
                                                        "........"
                                                        "........"
                                                        "........"
                                                        "........"
                                                        ".......p");
    QTest::newRow("full board") << QStringLiteral("qqqqqqqq/QQQQQQQQ/rrrrrrrr/RRRRRRRR/"
                                                  "bbbbbbbb/BBBBBBBB/nnnnnnnn/NNNNNNNN")
                                << squares("qqqqqqqqQQQQQQQQrrrrrrrrRRRRRRRR"
                                           "bbbbbbbbBBBBBBBBnnnnnnnnNNNNNNNN");
    QTest::newRow("counts side by side")
        << QStringLiteral("44/8/8/8/8/8/8/8") << Fen::Placement(Board::TileCount);
}

void TestFen::read()
{
    QFETCH(QString, text);
    QFETCH(Fen::Placement, expected);

    const Fen::Reading reading = Fen::read(text);
    QVERIFY2(reading.placement, qPrintable(reading.problem));
    QCOMPARE(*reading.placement, expected);
    QVERIFY(reading.problem.isEmpty());
}

void TestFen::refuse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    const struct
    {
        const char *tag;
        const char *text;
        const char *problem;
    } cases[] = {
        {"no text", "", "no text"},
        {"white space", " \t\n ", "no text"},
        {"seven ranks", "8/8/8/8/8/8/8 w - - 0 1", "7 ranks instead of 8"},
        {"nine ranks", "8/8/8/8/8/8/8/8/8", "9 ranks instead of 8"},
        {"short rank", "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "rank 7 has 7 squares"},
        {"long rank", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR", "rank 6 holds '9'"},
        {"long rank of pieces", "8/8/8/8/8/8/8/RNBQKBNRR", "rank 1 has more than 8 squares"},
        {"count past the end", "8/8/8/8/8/8/8/R7R", "rank 1 has more than 8 squares"},
        {"empty rank", "8/8//8/8/8/8/8", "rank 6 has 0 squares"},
        {"zero", "8/8/8/8/8/8/8/08", "rank 1 holds '0'"},
        {"unknown letter", "8/8/8/8/8/8/8/RNBQKBNX", "rank 1 holds 'X'"},
        {"side to move", "8/8/8/8/8/8/8/8 x - - 0 1", "field 2 (side to move) is not well-formed"},
        {"castling", "8/8/8/8/8/8/8/8 w KX - 0 1", "field 3 (castling rights) is not"},
        {"castling out of order", "8/8/8/8/8/8/8/8 w qK - 0 1", "field 3 (castling rights)"},
        {"en passant", "8/8/8/8/8/8/8/8 w - e5 0 1", "field 4 (en passant square) is not"},
        {"halfmove clock", "8/8/8/8/8/8/8/8 w - - x 1", "field 5 (halfmove clock) is not"},
        {"move number zero", "8/8/8/8/8/8/8/8 w - - 0 0", "field 6 (move number) is not"},
        {"seven fields", "8/8/8/8/8/8/8/8 w - - 0 1 x", "more than six fields"},
        {"two lines", "8/8/8/8/8/8/8/8\n8/8/8/8/8/8/8/8", "more than one line"},
        {"prose", "Play 1. e4 and win!", "1 ranks instead of 8"},
        {"markup", "<b>8/8/8/8/8/8/8/8</b>", "9 ranks instead of 8"},
    };
    for (const auto &c : cases)
        QTest::newRow(c.tag) << QString::fromUtf8(c.text) << QString::fromUtf8(c.problem);
}

void TestFen::refuse()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);

    const Fen::Reading reading = Fen::read(text);
    QVERIFY(!reading.placement);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
}

void TestFen::refuseHugeTextAtOnce()
{
    // A megabyte of text is no position, and is refused for its length before it is looked
    // through, however much it looks like one.
    const QString huge = QStringLiteral("8/").repeated(500000) + QStringLiteral("8");
    const Fen::Reading reading = Fen::read(huge);
    QVERIFY(!reading.placement);
    QCOMPARE(reading.problem, QStringLiteral("far too long for a position"));
    // Just past the longest text looked at, a FEN with white space around it is still read.
    QVERIFY(Fen::read(QString(800, u' ') + start + QString(100, u' ')).placement);
}

void TestFen::nameWhatCannotBeSeen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // The fuzzer's first finding (tests/fuzz/regressions/nul-in-a-rank): the reason quoted the
    // NUL characters themselves.
    const char nul[] = "8\0\0\0\0\0\0\0\0\0\0\0\0\0\0/8/8/8/8/8/8/8 w - - x 1";
    QTest::newRow("NUL") << QString::fromUtf8(nul, sizeof(nul) - 1) << "rank 8 holds U+0000,";
    QTest::newRow("vertical tab") << QStringLiteral("8/8/8/8/8/8/8/R\v6") << "rank 1 holds U+000B,";
    QTest::newRow("line separator") << QStringLiteral("8/8/8/8/8/8/8/R\u20286") << "U+2028,";
    QTest::newRow("no-break space") << QStringLiteral("8/8/8/8/8/8/8/R\u00a06") << "U+00A0,";
    QTest::newRow("right-to-left mark") << QStringLiteral("8/8/8/8/8/8/8/R\u200f6") << "U+200F,";
    QTest::newRow("half of a surrogate pair")
        << QStringLiteral("8/8/8/8/8/8/8/R") + QChar(0xD83D) + QStringLiteral("6") << "U+D83D,";
    // Characters that can be seen are quoted, whole.
    QTest::newRow("past U+FFFF") << QStringLiteral("8/8/8/8/8/8/8/R\U0001F600")
                                 << "holds '\U0001F600',";
    QTest::newRow("chess symbol") << QStringLiteral("8/8/8/8/8/8/8/R\u26586") << "holds '\u2658',";
}

void TestFen::nameWhatCannotBeSeen()
{
    // The reason is shown to the user: one line of visible text, whatever the clipboard held.
    QFETCH(QString, text);
    QFETCH(QString, problem);

    const Fen::Reading reading = Fen::read(text);
    QVERIFY(!reading.placement);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
    QVERIFY(reading.problem.isValidUtf16());
    for (const char32_t c : reading.problem.toUcs4())
        QVERIFY2(c == u' ' || (QChar::isPrint(c) && !QChar::isSpace(c)),
                 qPrintable(reading.problem));
}

void TestFen::write()
{
    QCOMPARE(Fen::write(*Fen::read(start).placement),
             QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1"));
    QCOMPARE(Fen::write(Fen::Placement(Board::TileCount)),
             QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
    // Runs of empty squares between pieces and at either end of a rank; a8 first, h1 last.
    QCOMPARE(Fen::write(squares("k......."
                                "........"
                                "..p....P"
                                "........"
                                ".....Q.."
                                "........"
                                "B.B.B.B."
                                ".......K")),
             QStringLiteral("k7/8/2p4P/8/5Q2/8/B1B1B1B1/7K w - - 0 1"));
}

void TestFen::roundTrip()
{
    // Placements written and read back are the same, from the empty board to the full one.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 500; ++round) {
        Fen::Placement placement(Board::TileCount);
        const quint32 fill = random.bounded(Board::TileCount + 1);
        for (quint32 id = 0; id < Board::TileCount; ++id) {
            if (random.bounded(Board::TileCount) < fill)
                placement[id] = random.bounded(12u);
        }
        const QString fen = Fen::write(placement);
        const Fen::Reading reading = Fen::read(fen);
        QVERIFY2(reading.placement, qPrintable(fen + u' ' + reading.problem));
        QCOMPARE(*reading.placement, placement);
    }
}

QTEST_APPLESS_MAIN(TestFen)
#include "tst_fen.moc"
