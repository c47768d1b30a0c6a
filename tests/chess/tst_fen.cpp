// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Positions in FEN: what is read and what is refused, positions written and read back, and the
// fields fitted to the pieces after an edit.

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include "chess/fen.h"

using namespace Chess;

namespace {

// The pieces of a position, square by square, a8 first: what FEN's placement gives.
using Placement = QList<Piece>;

Placement placementOf(const Position &position)
{
    Placement placement;
    for (Square square = 0; square < SquareCount; ++square)
        placement << position.at(square);
    return placement;
}

const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

// A placement from a FEN's pieces written square by square, a8 to h1, '.' for an empty square.
Position positionOf(const char *board, const Fields &fields = {})
{
    const QString letters = QStringLiteral("kqrnbpKQRNBP");
    Position position;
    for (Square square = 0; square < SquareCount; ++square) {
        const qsizetype type = letters.indexOf(QLatin1Char(board[square]));
        if (type >= 0)
            position.put(square, Piece(type));
    }
    position.setFields(fields);
    return position;
}

Placement squares(const char *board) { return placementOf(positionOf(board)); }

} // namespace

namespace QTest {
template<> char *toString(const Fields &fields)
{
    // Written as FEN writes them, after an empty board.
    Position empty;
    empty.setFields(fields);
    return qstrdup(qPrintable(Fen::write(empty).mid(16)));
}
} // namespace QTest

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
    void readFields_data();
    void readFields();
    void write();
    void roundTrip();
    void engineGames();
    void fitAfterEdit_data();
    void fitAfterEdit();
};

void TestFen::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Placement>("expected");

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
                                 << placementOf(Position());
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
        << QStringLiteral("44/8/8/8/8/8/8/8") << placementOf(Position());
}

void TestFen::read()
{
    QFETCH(QString, text);
    QFETCH(Placement, expected);

    const Fen::Reading reading = Fen::read(text);
    QVERIFY2(reading.position, qPrintable(reading.problem));
    QCOMPARE(placementOf(*reading.position), expected);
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
        {"clock past the largest", "8/8/8/8/8/8/8/8 w - - 1000000000 1", "field 5 (halfmove"},
        {"move past the largest", "8/8/8/8/8/8/8/8 w - - 0 1000000000", "field 6 (move number)"},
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
    QVERIFY(!reading.position);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
}

void TestFen::refuseHugeTextAtOnce()
{
    // A megabyte of text is no position, and is refused for its length before it is looked
    // through, however much it looks like one.
    const QString huge = QStringLiteral("8/").repeated(500000) + QStringLiteral("8");
    const Fen::Reading reading = Fen::read(huge);
    QVERIFY(!reading.position);
    QCOMPARE(reading.problem, QStringLiteral("far too long for a position"));
    // Just past the longest text looked at, a FEN with white space around it is still read.
    QVERIFY(Fen::read(QString(800, u' ') + start + QString(100, u' ')).position);
}

void TestFen::nameWhatCannotBeSeen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");

    // The fuzzer's first finding (tests/fuzz/fen-regressions/nul-in-a-rank): the reason quoted the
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
    QVERIFY(!reading.position);
    QVERIFY2(reading.problem.contains(problem), qPrintable(reading.problem));
    QVERIFY(reading.problem.isValidUtf16());
    for (const char32_t c : reading.problem.toUcs4())
        QVERIFY2(c == u' ' || (QChar::isPrint(c) && !QChar::isSpace(c)),
                 qPrintable(reading.problem));
}

void TestFen::readFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Fields>("expected");

    const auto fields = [](Side side, int castling, std::optional<Square> enPassant,
                           quint32 halfmoves, quint32 move) {
        return Fields {side, quint8(castling), enPassant, halfmoves, move};
    };
    const int all = WhiteKingside | WhiteQueenside | BlackKingside | BlackQueenside;
    const QString pieces = QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
    // e3 is tile 44, c6 tile 18, a3 tile 40 and h6 tile 23.
    QTest::newRow("all six") << pieces + " b KQkq e3 0 1" << fields(Side::Black, all, 44, 0, 1);
    QTest::newRow("placement alone") << pieces << Fields();
    QTest::newRow("side alone") << pieces + " b" << fields(Side::Black, 0, {}, 0, 1);
    QTest::newRow("four, as in EPD")
        << pieces + " w Kq c6" << fields(Side::White, WhiteKingside | BlackQueenside, 18, 0, 1);
    QTest::newRow("counters") << pieces + " w - - 57 143" << fields(Side::White, 0, {}, 57, 143);
    QTest::newRow("largest counters")
        << pieces + " b Qk a3 999999999 999999999"
        << fields(Side::Black, WhiteQueenside | BlackKingside, 40, 999999999, 999999999);
    QTest::newRow("h6, tabs and spaces")
        << pieces + "\tw  k h6 \t3 12" << fields(Side::White, BlackKingside, 23, 3, 12);
}

void TestFen::readFields()
{
    QFETCH(QString, text);
    QFETCH(Fields, expected);

    const Fen::Reading reading = Fen::read(text);
    QVERIFY2(reading.position, qPrintable(reading.problem));
    QCOMPARE(reading.position->fields(), expected);
}

void TestFen::write()
{
    QCOMPARE(Fen::write(*Fen::read(start).position), start);
    QCOMPARE(Fen::write(Position()), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
    // Runs of empty squares between pieces and at either end of a rank; a8 first, h1 last. The
    // fields as they are given, fitting the pieces or not.
    QCOMPARE(Fen::write(positionOf("k......."
                                   "........"
                                   "..p....P"
                                   "........"
                                   ".....Q.."
                                   "........"
                                   "B.B.B.B."
                                   ".......K",
                                   {Side::Black, WhiteQueenside | BlackKingside, 45, 12, 300})),
             QStringLiteral("k7/8/2p4P/8/5Q2/8/B1B1B1B1/7K b Qk f3 12 300"));
    // Fields apart by single spaces, whatever the text read had.
    QCOMPARE(Fen::write(*Fen::read(QStringLiteral("8/8/8/8/8/8/8/8\t b   -  -\t0 7")).position),
             QStringLiteral("8/8/8/8/8/8/8/8 b - - 0 7"));
}

void TestFen::roundTrip()
{
    // Positions written and read back are the same, from the empty board to the full one, with
    // any fields, fitting the pieces or not.
    QRandomGenerator random(20261216);
    for (int round = 0; round < 500; ++round) {
        Position position;
        const quint32 fill = random.bounded(SquareCount + 1);
        for (Square square = 0; square < SquareCount; ++square) {
            if (random.bounded(quint32(SquareCount)) < fill)
                position.put(square, Piece(random.bounded(12u)));
        }
        Fields fields;
        fields.sideToMove = random.bounded(2) ? Side::Black : Side::White;
        fields.castling = quint8(random.bounded(16));
        if (random.bounded(2))
            fields.enPassant = squareAt(int(random.bounded(8u)), random.bounded(2) ? 2 : 5);
        fields.halfmoveClock = random.bounded(Fields::LargestCounter + 1);
        fields.moveNumber = 1 + random.bounded(Fields::LargestCounter);
        position.setFields(fields);
        const QString fen = Fen::write(position);
        const Fen::Reading reading = Fen::read(fen);
        QVERIFY2(reading.position, qPrintable(fen + u' ' + reading.problem));
        QCOMPARE(placementOf(*reading.position), placementOf(position));
        QCOMPARE(reading.position->fields(), fields);
    }
}

void TestFen::engineGames()
{
    // Every position of games that an engine played, as the engine wrote it: read, fitted to its
    // pieces as a copy is, and written, it comes back the same, for either side to move, castling
    // rights lost one by one, en passant squares and move numbers.
    QFile games(QStringLiteral(":/engine-games.fen"));
    QVERIFY(games.open(QIODevice::ReadOnly | QIODevice::Text));
    int positions = 0;
    QSet<QString> seen; // the sides, castling rights and en passant squares met
    while (!games.atEnd()) {
        const QString fen = QString::fromLatin1(games.readLine()).trimmed();
        if (fen.isEmpty() || fen.startsWith(u'#'))
            continue;
        const Fen::Reading reading = Fen::read(fen);
        QVERIFY2(reading.position, qPrintable(fen + u' ' + reading.problem));
        const Position &position = *reading.position;
        QCOMPARE(position.fitted(), position.fields());
        QCOMPARE(Fen::write(position), fen);
        const QStringList fields = fen.split(u' ');
        seen << fields.at(1) << fields.at(2)
             << (fields.at(3) == u"-" ? QString() : QStringLiteral("en passant"));
        ++positions;
    }
    QVERIFY(positions > 1000);
    for (const char *met : {"w", "b", "KQkq", "Kkq", "-", "en passant"})
        QVERIFY2(seen.contains(QLatin1String(met)), met);
}

void TestFen::fitAfterEdit_data()
{
    // A position, a square changed (to a piece letter, or '.' to empty it) or "side" for the
    // other side to move, and the fields that follow from the edit.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("after");

    const char *const castle = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const char *const e3 = "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1";
    const char *const c6 = "4k3/8/8/2p5/8/8/8/4K3 w - c6 0 2";
    const struct
    {
        const char *tag;
        const char *before;
        const char *edit;
        const char *after;
    } cases[] = {
        // A castling right needs its king and its rook at home.
        {"king gone", castle, "e1 .", "w kq - 0 1"},
        {"king's rook gone", castle, "h1 .", "w Qkq - 0 1"},
        {"queen's rook gone", castle, "a1 .", "w Kkq - 0 1"},
        {"black king gone", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 4 9", "e8 .", "b KQ - 4 9"},
        {"black queen's rook gone", castle, "a8 .", "w KQk - 0 1"},
        {"rook turned knight", castle, "h8 n", "w KQq - 0 1"},
        {"king of the other colour", castle, "e1 k", "w kq - 0 1"},
        {"edit elsewhere", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 7 30", "d4 Q", "w KQkq - 7 30"},
        {"rook put back where it stood", castle, "h1 R", "w KQkq - 0 1"},
        // An en passant square needs the pawn beyond it, itself and the square behind it empty,
        // and the side that did not move the pawn to move.
        {"pawn still there", e3, "a1 R", "b - e3 0 1"},
        {"pawn gone", e3, "e4 .", "b - - 0 1"},
        {"pawn turned queen", e3, "e4 Q", "b - - 0 1"},
        {"pawn of the other colour", e3, "e4 p", "b - - 0 1"},
        {"square taken", e3, "e3 n", "b - - 0 1"},
        {"square behind taken", e3, "e2 B", "b - - 0 1"},
        {"side changed", e3, "side", "w - - 0 1"},
        {"black pawn, white to move", c6, "h8 r", "w - c6 0 2"},
        {"black pawn gone", c6, "c5 .", "w - - 0 2"},
        {"black pawn's square behind taken", c6, "c7 p", "w - - 0 2"},
        {"black side changed", c6, "side", "b - - 0 2"},
        // Fields that never fitted the pieces are dropped at the first edit; counters stay.
        {"pasted, not fitting", "8/8/8/8/8/8/8/8 b KQkq e3 5 20", "a1 .", "b - - 5 20"},
        {"counters kept", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 99 123", "side",
         "b KQkq - 99 123"},
    };
    for (const auto &c : cases)
        QTest::newRow(c.tag) << QString::fromLatin1(c.before) << QString::fromLatin1(c.edit)
                             << QString::fromLatin1(c.after);
}

void TestFen::fitAfterEdit()
{
    QFETCH(QString, before);
    QFETCH(QString, edit);
    QFETCH(QString, after);

    const Fen::Reading reading = Fen::read(before);
    QVERIFY2(reading.position, qPrintable(reading.problem));
    Position position = *reading.position;
    if (edit == u"side") {
        Fields fields = position.fields();
        fields.sideToMove = otherSide(fields.sideToMove);
        position.setFields(fields);
    } else {
        const qsizetype piece = QStringLiteral("kqrnbpKQRNBP").indexOf(edit.at(3));
        position.put(*squareNamed(edit.left(2)), piece < 0 ? NoPiece : Piece(piece));
    }
    position.fit();
    const QString written = Fen::write(position);
    QCOMPARE(written.mid(written.indexOf(u' ') + 1), after);
}

QTEST_APPLESS_MAIN(TestFen)
#include "tst_fen.moc"
