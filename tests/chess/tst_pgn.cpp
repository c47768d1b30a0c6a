// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// PGN and EPD: games read as Debian's pgn-extract reads them, the quirks of real PGN, the marks
// in comments, the problems named, the diagram written as PGN and read back, and files of games
// and positions.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"
#include "chess/position.h"
#include "chess/san.h"
#include "pgnextract.h"

using namespace Chess;

namespace {

// Checks the PGN and EPD readers and writers in two ways: against tables that pair a text with the
// position, marks or problem expected of it, and against pgn-extract, run on the same text. The
// helpers feed the tests: extract() turns the program's output into one entry a game, readGame()
// and readFile() bring input in, and randomDiagram() draws diagrams for the round trips. Positions
// are compared as FEN text, so pieces, side, rights and counters are checked at once. The two
// tests that need pgn-extract skip themselves when it is not installed; the others run without it.
const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");

// What pgn-extract makes of PGN text: each game's main line in SAN and the FEN it ends in, and
// what it complained of.
struct Extracted
{
    // Runs parallel to fens: extract() appends to both in the same step, so one index names the
    // same game in each.
    QList<QStringList> moves;
    QStringList fens;
    // Callers take an empty string to mean that pgn-extract read everything.
    QString complaints;
};

// Runs pgn-extract over the text and picks its output apart by line. A game whose line does not
// match the pattern is missing from both lists, so a caller has to compare their size with the
// number of games it expects.
Extracted extract(const QByteArray &pgn)
{
    // -F makes pgn-extract add the final position's FEN as a comment after the moves. The other
    // options drop the comments, variations and NAGs of the input, which would otherwise stand
    // among the moves and be taken for SAN words below.
    const Output output = runPgnExtract({QStringLiteral("-F"), QStringLiteral("--nocomments"),
                                         QStringLiteral("--novars"), QStringLiteral("--nonags")},
                                        pgn);
    Extracted extracted;
    extracted.complaints = output.complaints;
    // The movetext is the line that does not start with a tag; the FEN is the last comment.
    static const QRegularExpression movetext(QStringLiteral("^(?!\\[)(.*)\\{ \"([^\"]+)\" \\}"),
                                             QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator games = movetext.globalMatch(output.text);
    while (games.hasNext()) {
        const QRegularExpressionMatch game = games.next();
        QStringList moves;
        for (const QString &word : game.captured(1).split(u' ', Qt::SkipEmptyParts)) {
            // Drops the move numbers: of "1. e4 e5 2. Nf3" the words e4, e5 and Nf3 stay. Castling
            // is kept because it is written with the letter O, not with a zero. Empty parts are
            // skipped in the split, so front() has a character to look at.
            if (!word.front().isDigit())
                moves << word;
        }
        extracted.moves << moves;
        extracted.fens << game.captured(2);
    }
    return extracted;
}

// For tests that expect the text to be readable. A failure is logged with its problem, and the
// caller goes on with a default Game instead of dereferencing an empty optional, so the log tells
// why the comparison after it went wrong.
Chess::Pgn::Game readGame(const QString &text)
{
    const Chess::Pgn::Reading reading = Chess::Pgn::read(text);
    if (!reading.game)
        qWarning("Not read: %s", qPrintable(reading.problem));
    return reading.game.value_or(Chess::Pgn::Game {});
}

// QFINDTESTDATA finds the file from the source or build directory, wherever the test is run from.
// A missing file ends the whole program through qFatal, so it cannot pass for an empty one.
QString readFile(const QString &name)
{
    QFile file(QFINDTESTDATA(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A diagram drawn at random: pieces, fields that fit them, marks of every kind, a side.
struct Diagram
{
    Position position;
    Marks marks;
    Side orientation = Side::White;
};

// Takes each value from the generator passed in, so a fixed seed gives the same run of diagrams in
// each run of a build. Adding, removing or moving a draw changes the diagrams after it as well.
Diagram randomDiagram(QRandomGenerator &random)
{
    Diagram diagram;
    for (Square square = 0; square < SquareCount; ++square) {
        // Fills about a third of the board, some 21 of the 64 squares, with any of twelve pieces.
        // Nothing asks for one king a side, so these positions need not be legal; a test that
        // needs kings must put in a position of its own.
        if (random.bounded(3) == 0)
            diagram.position.put(square, Piece(random.bounded(12)));
    }
    Fields fields;
    fields.sideToMove = random.bounded(2) ? Side::White : Side::Black;
    // 0 to 15: each combination of four bits, one bit for each castling right.
    fields.castling = random.bounded(16);
    fields.halfmoveClock = random.bounded(100);
    // 1 to 300, since a move number starts at 1 while bounded() starts at 0.
    fields.moveNumber = 1 + random.bounded(300);
    diagram.position.setFields(fields);
    // The fields above are drawn without a look at the board, so castling rights can turn up with
    // no king or rook on its square. Fitting them has to come after both the pieces and the fields
    // are set.
    diagram.position.fit();
    // The bound is drawn once, in the loop's first part, which gives 0 to 5 marks. The same square
    // can be drawn twice, so the diagram may hold fewer marks than the loop has turns.
    for (int i = random.bounded(6); i > 0; --i)
        diagram.marks.setSquare(random.bounded(64), MarkColour(random.bounded(MarkColourCount)));
    // Both ends are drawn independently, so an arrow may be asked for from a square to itself. The
    // round trips compare with what the diagram's marks hold afterwards, not with what was drawn
    // here.
    for (int i = random.bounded(6); i > 0; --i)
        diagram.marks.setArrow(random.bounded(64), random.bounded(64),
                               MarkColour(random.bounded(MarkColourCount)));
    diagram.orientation = random.bounded(2) ? Side::White : Side::Black;
    return diagram;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// is not a test itself: it fills a table, and the slot of the same name without the ending then
// runs once for each row, fetching the columns by name. A new test with a table needs both slots
// declared here, and its QFETCH names must match the column names.
class TestPgn : public QObject
{
    Q_OBJECT

private slots:
    void gamesAsPgnExtractReadsThem_data();
    void gamesAsPgnExtractReadsThem();
    void quirks_data();
    void quirks();
    void marks_data();
    void marks();
    void commentWords_data();
    void commentWords();
    void tagValues_data();
    void tagValues();
    void noGame_data();
    void noGame();
    void cutShort_data();
    void cutShort();
    void problems_data();
    void problems();
    void firstGameOnly();
    void written();
    void writtenAndReadBack();
    void countersWrittenAsRead_data();
    void countersWrittenAsRead();
    void writtenAsPgnExtractReadsIt();
    void pastedText_data();
    void pastedText();
    void filesOfEntries();
    void firstEntryOfAFile_data();
    void firstEntryOfAFile();
    void tooManyEntries();
};

// A comment's words without its commands, each command parting the words around it; the game
// written back reads as the same game, its words, NAGs and marks alike.
void TestPgn::commentWords_data()
{
    QTest::addColumn<QString>("pgn");
    QTest::addColumn<QString>("words");
    // Taking the commands out leaves a space on either side of the gap; the words expected have
    // just one space there and none at the ends.
    QTest::newRow("commands around words")
        << QStringLiteral("{ [%clk 0:01:00] The centre [%csl Gd5] holds. } *")
        << QStringLiteral("The centre holds.");
    // No space stands around the command here, so simply cutting it out would give "twowords".
    QTest::newRow("a command between two words")
        << QStringLiteral("{ two[%eval 0.2]words } *") << QStringLiteral("two words");
    // Found by the fuzz target: with the inner command taken out, the brackets around it held
    // "[%csl Ge2]", which the words written back read as marks.
    QTest::newRow("a command inside another's brackets")
        << QStringLiteral("{ Opposition [[%clk 0:01:00]%csl Ge2] } *")
        << QStringLiteral("Opposition [ %csl Ge2]");
    // With no closing bracket, the command runs to the end of the comment, and none of it is left
    // among the words.
    QTest::newRow("a command left open")
        << QStringLiteral("{ Then [%csl Ge2 } *") << QStringLiteral("Then");
}

// No move comes before the comment in any row, so it belongs to the game's opening. The first
// comparison checks the words as read; the second reads the written game again and compares the
// whole opening, which catches words that turn into a command on the way out.
void TestPgn::commentWords()
{
    QFETCH(QString, pgn);
    QFETCH(QString, words);
    const Chess::Pgn::Game game = readGame(pgn);
    QCOMPARE(game.opening.comments, QStringList {words});
    const Chess::Pgn::Game again = readGame(Chess::Pgn::writeGame(game));
    QVERIFY(again.opening == game.opening);
}

// Games of every kind of move: the engines' games, games of random legal moves with many
// promotions and disambiguations, and games written for one rule each. pgn-extract plays them as
// well: both must end in the same position, and write the same SAN.
void TestPgn::gamesAsPgnExtractReadsThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("engine games") << QStringLiteral("pgn/engine-games.pgn");
    QTest::newRow("random games") << QStringLiteral("pgn/random-games.pgn");
    QTest::newRow("one rule each") << QStringLiteral("pgn/rules.pgn");
}

// Reads the file three ways: with pgn-extract, with Entries::readAll() for the number of games,
// and with Pgn::read() game by game. The last walks through the text by itself, so it also checks
// that each reading ends where the next game starts.
void TestPgn::gamesAsPgnExtractReadsThem()
{
    QFETCH(QString, file);
    if (pgnExtract().isEmpty())
        QSKIP("pgn-extract is not installed (make test-deps installs it).");
    const QString text = readFile(file);
    const Extracted extracted = extract(text.toUtf8());
    // Comes before the comparisons because a game that pgn-extract gave up on could be missing
    // from its output, and each later game would then be compared with the wrong one.
    QVERIFY2(extracted.complaints.isEmpty(), qPrintable(extracted.complaints));

    // 1000 is the most entries accepted. With more in the file, readAll() returns no list at all,
    // and the check below fails.
    const std::optional<QList<Chess::Entries::Reading>> entries =
        Chess::Entries::readAll(text, Chess::Entries::Format::Pgn, 1000);
    QVERIFY(entries);
    // Equal counts mean that the loop below, which runs over pgn-extract's games, leaves none of
    // the file's games out.
    QCOMPARE(entries->size(), extracted.fens.size());
    // A view into text, not a copy, so text has to live as long as the loop does.
    QStringView rest(text);
    for (qsizetype game = 0; game < extracted.fens.size(); ++game) {
        const Chess::Pgn::Reading reading = Chess::Pgn::read(rest);
        QVERIFY2(reading.game,
                 qPrintable(QStringLiteral("game %1: %2").arg(game + 1).arg(reading.problem)));
        // reading.end counts from the start of the view that was read, not from the start of the
        // file, so each step cuts that much off what is left.
        rest = rest.mid(reading.end);
        const QString where = QStringLiteral("game %1").arg(game + 1);
        // QVERIFY2 is used here so that the message can name the game; a plain comparison would
        // show two FENs and not say which of the file's games they belong to.
        QVERIFY2(Fen::write(reading.game->position) == extracted.fens.at(game),
                 qPrintable(where + QStringLiteral(": ") + Fen::write(reading.game->position)));
        QVERIFY2(reading.game->sanMoves() == extracted.moves.at(game), qPrintable(where));
    }
}

// Each row is one way of writing PGN and the FEN its main line must end in. Many rows share the
// same expected FEN, since they write the same moves differently.
void TestPgn::quirks_data()
{
    QTest::addColumn<QString>("pgn");
    QTest::addColumn<QString>("fen");

    // The en passant field holds e6 although no white pawn can capture there: the square is
    // written after any double step of a pawn.
    const QString afterE4E5 =
        QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    // The knight's move clears the en passant square and raises the halfmove clock to 1. The move
    // number stays 2, as it goes up only after Black has moved.
    const QString afterNf3 =
        QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    QTest::newRow("any tags, escaped quotes")
        << QStringLiteral("[Event \"The \\\"Immortal\\\" game\"]\n[Site \"London \\\\ UK\"]\n"
                          "[WhiteElo \"2700\"]\n[ECO \"C20\"]\n\n1. e4 e5 *")
        << afterE4E5;
    QTest::newRow("a quote left unescaped")
        << QStringLiteral("[Event \"The \"Immortal\" game\"]\n\n1. e4 e5 *") << afterE4E5;
    // The semicolon inside the braces must not start a comment of its own, and the brace after the
    // semicolon must not open one. Were the escaped 1. d4 read, Nf3 would fall to Black, whose
    // knights cannot reach f3.
    QTest::newRow("comments of both kinds, escaped lines")
        << QStringLiteral(
               "% a line for the program\n[Event \"?\"]\n\n1. e4 {a comment; over\ntwo lines} "
               "e5 ; to the end of the line { not a comment\n%escaped 1. d4\n2. Nf3 *")
        << afterNf3;
    // After each closing bracket the main line goes on from the position after 1... e5, however
    // deep the nesting was and however many variations follow one another.
    QTest::newRow("nested variations")
        << QStringLiteral("1. e4 e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6)) d6) (1... e6) 2. Nf3 *")
        << afterNf3;
    QTest::newRow("NAGs and annotations")
        << QStringLiteral("1. e4! $1 e5?! 2. Nf3!! $14 *") << afterNf3;
    QTest::newRow("annotations joined to the move")
        << QStringLiteral("1. e4!? e5?? 2. Nf3?! *") << afterNf3;
    // The number may be joined to the move, carry three dots or have no dot, and the text may end
    // without a result.
    QTest::newRow("move numbers in every form") << QStringLiteral("1.e4 1...e5 2 Nf3") << afterNf3;
    QTest::newRow("no move numbers") << QStringLiteral("e4 e5 Nf3 *") << afterNf3;
    QTest::newRow("numbers after a comment")
        << QStringLiteral("1. e4 {good} 1... e5 {fine} 2. Nf3 *") << afterNf3;
    QTest::newRow("check and mate signs")
        << QStringLiteral("1. f3 e5 2. g4 Qh4# 0-1")
        << QStringLiteral("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    // Neither e4 nor Nf3 gives check here; the wrong signs are passed over and do not make the
    // moves unreadable.
    QTest::newRow("a check sign too many") << QStringLiteral("1. e4+ e5 2. Nf3+ *") << afterNf3;
    // The halfmove clock of 6 counts the moves since 1... e5: Nf3, Nc6, Bc4, Bc5, castling and
    // Nf6. Only Black's castling rights are left. The next row swaps Black's Bc5 and Nf6, which
    // leads to the same FEN.
    const QString castled =
        QStringLiteral("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 w kq - 6 5");
    QTest::newRow("castling with O")
        << QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. O-O Nf6 *") << castled;
    // 0-0 begins like a move number and like the result 0-1, and must be taken for neither.
    QTest::newRow("castling with 0")
        << QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. 0-0 Bc5 *") << castled;
    QTest::newRow("queenside with 0")
        << QStringLiteral("[FEN \"r3k3/8/8/8/8/8/8/4K3 b q - 0 1\"]\n\n1... 0-0-0 *")
        << QStringLiteral("2kr4/8/8/8/8/8/8/4K3 w - - 1 2");
    // The row with = and the one without it differ in the SetUp tag too: the FEN tag is followed
    // with or without it.
    QTest::newRow("promotion with =")
        << QStringLiteral("[SetUp \"1\"]\n[FEN \"8/P6k/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8=Q *")
        << QStringLiteral("Q7/7k/8/8/8/8/8/K7 b - - 0 1");
    QTest::newRow("promotion without =")
        << QStringLiteral("[FEN \"8/P6k/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8N *")
        << QStringLiteral("N7/7k/8/8/8/8/8/K7 b - - 0 1");
    // The letter gives only the kind of piece. The colour is that of the side moving, so White's
    // a8=r puts an upper-case R in the FEN.
    QTest::newRow("promotion to a lower-case piece")
        << QStringLiteral("[FEN \"8/P6k/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8=r *")
        << QStringLiteral("R7/7k/8/8/8/8/8/K7 b - - 0 1");
    const QString enPassant =
        QStringLiteral("rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 3");
    QTest::newRow("en passant") << QStringLiteral("1. e4 a6 2. e5 d5 3. exd6 *") << enPassant;
    // The e.p. after the capture must be passed over; taken as a word of its own it would be read
    // as Black's next move.
    QTest::newRow("en passant with e.p.")
        << QStringLiteral("1. e4 a6 2. e5 d5 3. exd6 e.p. *") << enPassant;
    QTest::newRow("result 1-0") << QStringLiteral("1. e4 e5 1-0") << afterE4E5;
    QTest::newRow("result 0-1") << QStringLiteral("1. e4 e5 0-1") << afterE4E5;
    QTest::newRow("result 1/2-1/2") << QStringLiteral("1. e4 e5 1/2-1/2") << afterE4E5;
    QTest::newRow("no result") << QStringLiteral("[Event \"?\"]\n\n1. e4 e5") << afterE4E5;
    QTest::newRow("lichess's clock and evaluation")
        << QStringLiteral(
               "[Event \"Rated Blitz game\"]\n[Site \"https://lichess.org/abcdefgh\"]\n\n"
               "1. e4 { [%eval 0.36] [%clk 0:03:00] } 1... e5 { [%eval 0.4] [%clk 0:02:59] } "
               "2. Nf3 { [%emt 0:00:01] [%unknown x] } *")
        << afterNf3;
    // The byte order mark stands before the first bracket, and the empty line between tags and
    // moves is itself a CR LF.
    QTest::newRow("CR LF and a byte order mark")
        << QStringLiteral("\uFEFF[Event \"?\"]\r\n[Site \"?\"]\r\n\r\n1. e4 e5\r\n2. Nf3 *\r\n")
        << afterNf3;
    QTest::newRow("letters beyond ASCII")
        << QStringLiteral(
               "[White \"Łukasz Müller\"]\n[Site \"Zürich\"]\n\n1. e4 {Très bien} e5 2. Nf3 *")
        << afterNf3;
    QTest::newRow("from a FEN tag without SetUp")
        << QStringLiteral("[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 Kd7 *")
        << QStringLiteral("8/3k4/8/8/4P3/8/8/4K3 w - - 1 2");
    QTest::newRow("a standard variant")
        << QStringLiteral("[Variant \"Standard\"]\n\n1. e4 e5 *") << afterE4E5;
    // A game with this variant is played by the standard rules from its FEN, so it is read;
    // problems_data() has a variant that is refused.
    QTest::newRow("from a position, as a server writes it")
        << QStringLiteral(
               "[Variant \"From Position\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 *")
        << QStringLiteral("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    // Tags and a result are enough for a game. Its position is then the one it starts from.
    QTest::newRow("no moves") << QStringLiteral("[Event \"?\"]\n\n*") << start;
    QTest::newRow("movetext alone, no tags") << QStringLiteral("1. e4 e5") << afterE4E5;
}

// The problem is shown when a row cannot be read. A row may leave fen empty to ask only that its
// text is read.
void TestPgn::quirks()
{
    QFETCH(QString, pgn);
    QFETCH(QString, fen);
    const Chess::Pgn::Reading reading = Chess::Pgn::read(pgn);
    QVERIFY2(reading.game, qPrintable(reading.problem));
    if (!fen.isEmpty())
        QCOMPARE(Fen::write(reading.game->position), fen);
}

// The marks of the position shown, written back in the order the copy writes them.
void TestPgn::marks_data()
{
    QTest::addColumn<QString>("pgn");
    QTest::addColumn<QString>("marks");

    // The mark on d5 belongs to the position after e4 and is left out. Squares are written before
    // arrows, although the comment gives the arrow first.
    QTest::newRow("after the last move")
        << QStringLiteral("1. e4 {[%csl Gd5]} e5 { [%cal Gg1f3] [%csl Re5] } *")
        << QStringLiteral("[%csl Re5][%cal Gg1f3]");
    QTest::newRow("in several comments after the last move")
        << QStringLiteral("1. e4 { [%csl Ge4] } { Then [%cal Bd1h5] threatens. } *")
        << QStringLiteral("[%csl Ge4][%cal Bd1h5]");
    // The variation comes later in the text than the main line's last comment, yet its marks
    // belong to another position.
    QTest::newRow("not of a variation after the last move")
        << QStringLiteral("1. e4 e5 { [%csl Ge5] } (1... c5 { [%csl Rc5] }) *")
        << QStringLiteral("[%csl Ge5]");
    QTest::newRow("none after the last move")
        << QStringLiteral("1. e4 { [%csl Ge4] } e5 *") << QString();
    // With no moves, the position shown is the one before the first move, so the opening comment's
    // marks count. They are written in the writer's own order: Ya1,Rh8 comes back as Rh8,Ya1.
    QTest::newRow("before the first move of a game without moves")
        << QStringLiteral(
               "[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n{ Study: [%csl Ya1,Rh8][%cal Ge1e8] } *")
        << QStringLiteral("[%csl Rh8,Ya1][%cal Ge1e8]");
    QTest::newRow("not those before the first move of a game with moves")
        << QStringLiteral("{ [%csl Ga1] } 1. e4 *") << QString();
    // Spaces around an entry are dropped and its letter may be lower case, but a space inside an
    // entry spoils it: "b b1b8" gives no arrow.
    QTest::newRow("lower case, spaces, no space after the name")
        << QStringLiteral("1. e4 { [%csl gd5, ye4 ][%calRa1a8, b b1b8] } *")
        << QStringLiteral("[%csl Gd5,Ye4][%cal Ra1a8]");
    // Each bad entry fails for its own reason: z9 is not on the board, Ge4e5 has two squares where
    // a square mark has one, Gf has half a square, Ga1 has one square where an arrow has two, and
    // Gb1b1 goes from a square to itself. The good entries beside them stay.
    QTest::newRow("a bad entry skipped on its own")
        << QStringLiteral("1. e4 { [%csl Gz9,Ge4,Ge4e5,Gf] [%cal Ga1,Gb1b1,Rc1c8] } *")
        << QStringLiteral("[%csl Ge4][%cal Rc1c8]");
    QTest::newRow("other colour letters take green")
        << QStringLiteral("1. e4 { [%csl Xe4,Ob2] [%cal Cd1d8] } *")
        << QStringLiteral("[%csl Ge4,Gb2][%cal Gd1d8]");
    // The rule holds within one command, where d5 goes from green to red, and from one comment to
    // the next, where the arrow goes from green to blue.
    QTest::newRow("the last colour given wins")
        << QStringLiteral("1. e4 { [%csl Gd5,Rd5] [%cal Ga1a8] } { [%cal Ba1a8] } *")
        << QStringLiteral("[%csl Rd5][%cal Ba1a8]");
    QTest::newRow("mixed with text and other commands")
        << QStringLiteral("1. e4 { [%clk 0:01:00] The centre [%csl Gd5] and [%eval 0.2] the [%cal "
                          "Rf1c4] diagonal. } *")
        << QStringLiteral("[%csl Gd5][%cal Rf1c4]");
    QTest::newRow("a command left open at the comment's end")
        << QStringLiteral("1. e4 { [%csl Gd5,Ge5 } *") << QStringLiteral("[%csl Gd5,Ge5]");
}

// Compares the written commands and not the marks themselves, so the writer's order and grouping
// are checked along with the reading.
void TestPgn::marks()
{
    QFETCH(QString, pgn);
    QFETCH(QString, marks);
    QCOMPARE(Chess::MarkCommands::write(readGame(pgn).finalMarks()), marks);
}

// A tag's value with its escapes undone, and a quote left unescaped kept.
void TestPgn::tagValues_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("value");
    QTest::newRow("escaped quotes") << QStringLiteral("[Event \"The \\\"Immortal\\\" game\"]")
                                    << QStringLiteral("The \"Immortal\" game");
    QTest::newRow("an escaped backslash")
        << QStringLiteral("[Event \"London \\\\ UK\"]") << QStringLiteral("London \\ UK");
    QTest::newRow("a quote left unescaped") << QStringLiteral("[Event \"The \"Immortal\" game\"]")
                                            << QStringLiteral("The \"Immortal\" game");
    QTest::newRow("spaces inside the brackets")
        << QStringLiteral("[ Event   \"Open\"  ]") << QStringLiteral("Open");
    // The test adds an empty line and a move behind the tag, so the value must end with its own
    // line and not run on into the moves.
    QTest::newRow("no closing quote or bracket")
        << QStringLiteral("[Event \"Cut short") << QStringLiteral("Cut short");
}

// The count of moves checks that a malformed tag does not swallow the movetext after it.
void TestPgn::tagValues()
{
    QFETCH(QString, tag);
    QFETCH(QString, value);
    const Chess::Pgn::Reading reading = Chess::Pgn::read(tag + QStringLiteral("\n\n1. e4 *"));
    QVERIFY2(reading.game, qPrintable(reading.problem));
    QCOMPARE(reading.game->tag(QLatin1String("Event")), value);
    QCOMPARE(reading.game->moves.size(), 1);
}

// Text with neither a tag, a move nor a result is no game, however much of it there is: brackets
// without a tag's value, comments, variations, numbers and annotations alone.
void TestPgn::noGame_data()
{
    QTest::addColumn<QString>("text");
    // Two thousand brackets, none of them closed: a reader that searched the rest of the text anew
    // for each one would take time that grows with the square of the length.
    QTest::newRow("unclosed tags") << QStringLiteral("[a\n").repeated(2000);
    QTest::newRow("tags without a value") << QStringLiteral("[Event]\n").repeated(2000);
    // The moves stand inside the comment and do not count. In cutShort_data() a move or a tag
    // comes before the open comment, and that makes the text a game.
    QTest::newRow("an unclosed comment")
        << QStringLiteral("{ 1. e4 e5 2. Nf3 ") + QString(5000, u'x');
    QTest::newRow("comments alone") << QStringLiteral("{ one } ; two\n{ three }");
    QTest::newRow("move numbers alone") << QStringLiteral("1.").repeated(5000);
    QTest::newRow("a variation alone") << QStringLiteral("( 1. e4 e5 2. Nf3 )");
    QTest::newRow("annotations alone") << QStringLiteral("$1 !! ?? $14");
}

// Puts the same text through three ways in: the PGN reader, the reader of pasted text and the
// reader of files. The reader and the file each have a fixed message, and the two differ.
void TestPgn::noGame()
{
    QFETCH(QString, text);
    const Chess::Pgn::Reading reading = Chess::Pgn::read(text);
    QVERIFY(!reading.game);
    // Checked apart from game, which is also empty when a text does hold a game but one of its
    // moves cannot be read.
    QVERIFY(!reading.holdsGame);
    QCOMPARE(reading.problem, QStringLiteral("it holds no tag, no move and no result of a game"));
    // Pasted, it is refused with a problem; opened as a file, it holds no position.
    const Chess::Entries::Reading pasted = Chess::Entries::readText(text);
    QVERIFY(!pasted.entry);
    QVERIFY(!pasted.problem.isEmpty());
    // Removes the directory and the file in it when the test function ends, so each row starts
    // with an empty one.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("damaged.pgn")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    // Closing writes out what is still buffered; readFirst() opens the file anew by its name and
    // would otherwise miss it.
    file.close();
    const Chess::Entries::Reading opened = Chess::Entries::readFirst(file.fileName());
    QVERIFY(!opened.entry);
    QCOMPARE(opened.problem, QStringLiteral("it holds no position"));
}

// A game whose text ends inside a comment or a variation is read as far as it goes, with a word
// that it was cut short; one whose comments and variations all close has none.
void TestPgn::cutShort_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    const QString comment =
        QStringLiteral("the text ends inside a comment, as a text cut short does");
    const QString variation =
        QStringLiteral("the text ends inside a variation, as a text cut short does");
    QTest::newRow("inside a comment") << QStringLiteral("1. e4 e5 2. Nf3 { the knight") << comment;
    QTest::newRow("inside a variation") << QStringLiteral("1. e4 e5 (1... c5 2. Nf3") << variation;
    // Both are open at the end of the text; the warning names the comment, the inner of the two.
    QTest::newRow("inside a comment in a variation")
        << QStringLiteral("1. e4 e5 (1... c5 { the Sicilian") << comment;
    // The text itself goes on here. The next game's tags end the first game, and its open
    // variation gets the same warning as one at the end of the text.
    QTest::newRow("a variation open when the next game starts")
        << QStringLiteral("1. e4 e5 (1... c5\n\n[Event \"next\"]\n\n1. d4 *") << variation;
    // No move is needed: the tag makes it a game, which is read with the warning.
    QTest::newRow("tags and a comment cut short")
        << QStringLiteral("[Event \"?\"]\n\n{ White to play") << comment;
    // An empty warning is expected when everything is closed; a missing result alone does not
    // count as cut short.
    QTest::newRow("closed") << QStringLiteral("1. e4 { fine } e5 (1... c5) 2. Nf3") << QString();
    QTest::newRow("closed, with a result") << QStringLiteral("1. e4 e5 (1... c5) *") << QString();
}

// The game must be read in spite of the warning, and the reader of pasted text has to pass the
// same warning on.
void TestPgn::cutShort()
{
    QFETCH(QString, text);
    QFETCH(QString, warning);
    const Chess::Pgn::Reading reading = Chess::Pgn::read(text);
    QVERIFY2(reading.game, qPrintable(reading.problem));
    QCOMPARE(reading.warning, warning);
    QCOMPARE(Chess::Entries::readText(text).warning, warning);
}

// What cannot be read is named, move by move, and nothing of the game is taken.
void TestPgn::problems_data()
{
    QTest::addColumn<QString>("pgn");
    QTest::addColumn<QString>("problem");

    // A row whose problem ends with a space gives only the beginning of the message; problems()
    // then compares no further.
    QTest::newRow("no piece can reach")
        << QStringLiteral("1. e4 e5 2. Nd7 *")
        << QStringLiteral("Move 2 for White, Nd7: no knight can reach d7");
    QTest::newRow("Black's move") << QStringLiteral("1. e4 Nd5 *")
                                  << QStringLiteral(
                                         "Move 1 for Black, Nd5: no knight can reach d5");
    QTest::newRow("the piece named is not there")
        << QStringLiteral("1. e4 e5 2. Nbd7 *")
        << QStringLiteral("Move 2 for White, Nbd7: no knight on file b can reach d7");
    // 2. d4 clears d2, so that the knight from b1 and the one from f3 can both go there. The
    // message names the two squares in that order.
    QTest::newRow("ambiguous")
        << QStringLiteral("1. Nf3 e6 2. d4 e5 3. Nd2 *")
        << QStringLiteral("Move 3 for White, Nd2: knights on b1 and f3 can both reach d2");
    // 3. d3 opens the diagonal from b4 to e1, and Bb4 then pins the knight on c3. The move is
    // possible for a knight, so the message speaks of the king and not of reach.
    QTest::newRow("a pinned piece")
        << QStringLiteral("1. e4 e5 2. Nc3 Nf6 3. d3 Bb4 4. Nd5 *")
        << QStringLiteral("Move 4 for White, Nd5: the knight on c3 cannot go to "
                          "d5: it would leave its king in check");
    // The bishop on c5 attacks e3 through the empty d4.
    QTest::newRow("a king into check")
        << QStringLiteral("1. e4 e5 2. Ke2 Bc5 3. Ke3 *")
        << QStringLiteral(
               "Move 3 for White, Ke3: the king on e2 cannot go to e3: it would be in check");
    // The FEN's Kq leaves White only the kingside. King and rook stand in place and the way is
    // free, so the missing right is the only reason.
    QTest::newRow("castling without the right")
        << QStringLiteral("[FEN \"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1\"]\n\n1. O-O-O *")
        << QStringLiteral("Move 1 for White, O-O-O: White may no longer castle queenside");
    // The rook on f2 attacks f1, which the king has to cross. The king is not in check itself, and
    // the right is there.
    QTest::newRow("castling through an attacked square")
        << QStringLiteral("[FEN \"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1\"]\n\n1. O-O *")
        << QStringLiteral(
               "Move 1 for White, O-O: White cannot castle kingside here: a square between is "
               "taken or attacked, or the king is in check");
    // The pawns stand on e5 and d5 as they would after d7-d5, but the FEN has no en passant
    // square, so the capture is not allowed.
    QTest::newRow("en passant without the move before")
        << QStringLiteral("[FEN \"4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1\"]\n\n1. exd6 *")
        << QStringLiteral("Move 1 for White, exd6: no pawn on file e can reach d6");
    QTest::newRow("a promotion without its piece")
        << QStringLiteral("[FEN \"8/P6k/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. a8 *")
        << QStringLiteral("Move 1 for White, a8: it does not say what the pawn becomes on a8");
    QTest::newRow("not a move") << QStringLiteral("1. e4 e5 2. Kf9 *")
                                << QStringLiteral("Move 2 for White, Kf9: not a move");
    // Found by the fuzz target: a stray closing bracket once made the reader loop for ever.
    QTest::newRow("a stray closing bracket")
        << QStringLiteral("1. e4 ] e5 *") << QStringLiteral("Move 1 for Black, ]: not a move");
    // The word has 31 characters; the message keeps the first 24 and puts an ellipsis for the
    // rest.
    QTest::newRow("a long word shortened")
        << QStringLiteral("1. e4 e5 2. Thisisnotamoveatallnotevenclose *")
        << QStringLiteral("Move 2 for White, Thisisnotamoveatallnotev…: not a move");
    // Ends with a space on purpose: what follows is the FEN reader's own explanation, which this
    // row leaves open.
    QTest::newRow("a FEN tag that is no FEN")
        << QStringLiteral("[FEN \"rnbqkbnr/pppppppp w KQkq - 0 1\"]\n\n1. e4 *")
        << QStringLiteral("the FEN tag holds no position: ");
    QTest::newRow("a variant")
        << QStringLiteral("[Variant \"Chess960\"]\n\n1. e4 *")
        << QStringLiteral("the game is of the variant \"Chess960\", not of standard chess");
    // Both e4 and Kf9 are bad. The first one met is reported, and reading stops there.
    QTest::newRow("a later move, after an error")
        << QStringLiteral("1. e4 e4 2. Kf9 *")
        << QStringLiteral("Move 1 for Black, e4: no pawn can reach e4");
}

void TestPgn::problems()
{
    QFETCH(QString, pgn);
    QFETCH(QString, problem);
    const Chess::Pgn::Reading reading = Chess::Pgn::read(pgn);
    QVERIFY(!reading.game);
    if (problem.endsWith(u' '))
        QVERIFY2(reading.problem.startsWith(problem), qPrintable(reading.problem));
    else
        QCOMPARE(reading.problem, problem);
}

// Checks where a game ends: at its result, or at the next game's tags when the result is missing.
// Tags, moves and marks of the second game must not leak into the first.
void TestPgn::firstGameOnly()
{
    const QString pgn = QStringLiteral("[Event \"one\"]\n\n1. e4 { [%csl Ge4] } *\n\n"
                                       "[Event \"two\"]\n\n1. d4 { [%csl Gd4] } 1-0\n");
    const Chess::Pgn::Reading reading = Chess::Pgn::read(pgn);
    QVERIFY(reading.game);
    QCOMPARE(reading.game->tag(QLatin1String("Event")), QStringLiteral("one"));
    QCOMPARE(reading.game->sanMoves(), QStringList {QStringLiteral("e4")});
    QCOMPARE(Chess::MarkCommands::write(reading.game->finalMarks()), QStringLiteral("[%csl Ge4]"));
    // Reading on from reading.end must give the second game, so the end lies behind the first
    // game's result and not behind its last move.
    QCOMPARE(Chess::Pgn::read(QStringView(pgn).mid(reading.end)).game->sanMoves(),
             QStringList {QStringLiteral("d4")});
    // A second game that cannot be read does not count against the first; a game whose result
    // is missing ends where the next one's tags start.
    QVERIFY(Chess::Pgn::read(QStringLiteral("1. e4 *\n[Event \"x\"]\n1. Kf9 *")).game);
    QCOMPARE(readGame(QStringLiteral("1. e4\n\n[Event \"x\"]\n\n1. d4 d5 *")).moves.size(), 1);
    // A game that ends with its result before any move ends there too, comments or not.
    for (const QString &text :
         {QStringLiteral("{ [%csl Gd5] } *\n\n1. e4 *"), QStringLiteral("*\n1. d4 *"),
          QStringLiteral("[Event \"x\"]\n{ a } { b } 1-0\n\n1. e4 *")}) {
        const Chess::Pgn::Reading reading = Chess::Pgn::read(text);
        // read() and firstGameEnd() must agree on the end, here for games whose result comes
        // before any move.
        QCOMPARE(reading.end, Chess::Pgn::firstGameEnd(text));
        QVERIFY2(reading.game && reading.game->moves.isEmpty(), qPrintable(text));
    }
}

void TestPgn::written()
{
    Position position = *Fen::read(start).position;
    Marks marks;
    // squareAt() takes the file and then the row, both from 0, with the rows counted from the top
    // of the board: (4, 6) is e2, (4, 4) is e4 and (3, 3) is d5, as the commands expected below
    // show.
    marks.setArrow(squareAt(4, 6), squareAt(4, 4), MarkColour::Green);
    marks.setSquare(squareAt(3, 3), MarkColour::Red);
    marks.setSquare(squareAt(4, 4), MarkColour::Yellow);
    marks.setArrow(squareAt(6, 7), squareAt(5, 5), MarkColour::Blue);
    // Squares and arrows are added in turn above but written as two commands, squares first. The
    // Orientation tag appears because Black is at the bottom.
    QCOMPARE(Chess::Pgn::write(position, marks, Side::Black),
             QStringLiteral("[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
                            "[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n"
                            "[FEN \"%1\"]\n[Orientation \"black\"]\n\n"
                            "{ [%csl Rd5,Ye4][%cal Ge2e4,Bg1f3] } *\n")
                 .arg(start));
    // White at the bottom is the default and gets no Orientation tag, and without marks there is
    // no comment either, just the result.
    QCOMPARE(Chess::Pgn::write(position, {}, Side::White),
             QStringLiteral("[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
                            "[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n[SetUp \"1\"]\n"
                            "[FEN \"%1\"]\n\n*\n")
                 .arg(start));
}

void TestPgn::writtenAndReadBack()
{
    // A fixed seed, so a failure comes back with the same diagram in the next run.
    QRandomGenerator random(36);
    for (int i = 0; i < 500; ++i) {
        const Diagram diagram = randomDiagram(random);
        const QString pgn = Chess::Pgn::write(diagram.position, diagram.marks, diagram.orientation);
        const Chess::Pgn::Game game = readGame(pgn);
        QCOMPARE(Fen::write(game.position), Fen::write(diagram.position));
        // The marks are compared by themselves, as the FEN does not hold them. The message is the
        // PGN that went wrong.
        QVERIFY2(game.finalMarks() == diagram.marks, qPrintable(pgn));
        // White's orientation is not written as a tag, so it reads back as no orientation at all
        // and is taken for White here.
        QCOMPARE(game.orientation.value_or(Side::White), diagram.orientation);
    }
}

// A game's counters go up with its moves: what is written of any position it reaches reads back,
// at the largest counters too, which stay where they are.
void TestPgn::countersWrittenAsRead_data()
{
    // Both columns hold the FEN's last two fields as one text: the halfmove clock, then the move
    // number.
    QTest::addColumn<QString>("counters");
    QTest::addColumn<QString>("after");
    QTest::newRow("four digits to five")
        << QStringLiteral("9999 9999") << QStringLiteral("10000 10000");
    QTest::newRow("the largest") << QStringLiteral("999999999 999999999")
                                 << QStringLiteral("999999999 999999999");
}

void TestPgn::countersWrittenAsRead()
{
    QFETCH(QString, counters);
    QFETCH(QString, after);
    // One king's move raises both counters: it is neither a pawn's move nor a capture, so the
    // clock goes up, and it is Black's, so the move number does too. 9999 9999 becomes 10000
    // 10000, one digit wider than what was read.
    const QString pgn = QStringLiteral("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R b K - %1\"]\n\n"
                                       "9999... Kd7 *\n")
                            .arg(counters);
    const Chess::Pgn::Game game = readGame(pgn);
    QCOMPARE(Fen::write(game.position), QStringLiteral("8/3k4/8/8/8/8/8/4K2R w K - %1").arg(after));
    // writeGame() writes the start and the move, so the counters are worked out again on reading.
    // Pgn::write() below puts the position reached into the FEN tag, so the raised counters must
    // themselves be accepted there.
    const Chess::Pgn::Game again = readGame(Chess::Pgn::writeGame(game));
    QCOMPARE(Fen::write(again.position), Fen::write(game.position));
    const QString written = Chess::Pgn::write(game.position, {}, Side::White);
    QCOMPARE(Fen::write(readGame(written).position), Fen::write(game.position));
}

// Positions with kings where the rules want them, which pgn-extract insists on, written with
// marks of every kind: pgn-extract reads them without a complaint, keeps the FEN and the marks as
// they are, and sets up the same position from them.
void TestPgn::writtenAsPgnExtractReadsIt()
{
    if (pgnExtract().isEmpty())
        QSKIP("pgn-extract is not installed (make test-deps installs it).");
    // The file's lines without the empty ones and those that start with #.
    QStringList fens;
    for (const QString &line : readFile(QStringLiteral("engine-games.fen")).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#'))
            fens << line;
    }
    QRandomGenerator random(37);
    QByteArray pgn;
    QStringList written, commands, placed;
    // Takes every seventh position of the file, each with marks of its own.
    for (qsizetype i = 0; i < fens.size(); i += 7) {
        // Only the marks and the side come from the random diagram. Its position is replaced, as
        // it need not have the kings pgn-extract insists on.
        Diagram diagram = randomDiagram(random);
        diagram.position = *Fen::read(fens.at(i)).position;
        // The extra line break leaves an empty line between one game and the next.
        pgn +=
            Chess::Pgn::write(diagram.position, diagram.marks, diagram.orientation).toUtf8() + '\n';
        written << Fen::write(diagram.position);
        // Goes with written and placed: the three lists get one entry a turn, so the comparisons
        // below can go by index.
        commands << Chess::MarkCommands::write(diagram.marks);
        // EPD has the FEN's first four fields.
        placed << written.last().section(u' ', 0, 3);
    }

    // With no options pgn-extract writes the games back out, so its output shows whether it kept
    // the FEN tag and the marks.
    const Output copied = runPgnExtract({}, pgn);
    QVERIFY2(copied.complaints.isEmpty(), qPrintable(copied.complaints));
    const std::optional<QList<Chess::Entries::Reading>> games =
        Chess::Entries::readAll(copied.text, Chess::Entries::Format::Pgn, 1000);
    QVERIFY(games);
    // Has to hold before the loop, which uses the same index in games, written and commands.
    QCOMPARE(games->size(), written.size());
    for (qsizetype i = 0; i < games->size(); ++i) {
        QVERIFY(games->at(i).entry);
        QCOMPARE(Fen::write(games->at(i).entry->position), written.at(i));
        QCOMPARE(Chess::MarkCommands::write(games->at(i).entry->marks), commands.at(i));
    }

    // The games have no moves, so the program gives one EPD line for each, for its starting
    // position. This checks the board it set up, where the copy above checks only the text of the
    // tag.
    const Output epd = runPgnExtract({QStringLiteral("-Wepd")}, pgn);
    QVERIFY2(epd.complaints.isEmpty(), qPrintable(epd.complaints));
    QStringList set;
    // The first four fields, the ones kept in placed; the operations behind them are left out.
    for (const QString &line : epd.text.split(u'\n', Qt::SkipEmptyParts))
        set << line.section(u' ', 0, 3);
    QCOMPARE(set, placed);
}

// What Paste Position makes of text: a FEN as always, an EPD line, or PGN.
void TestPgn::pastedText_data()
{
    using Notation = Chess::Entries::Reading::Notation;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Notation>("notation");
    QTest::addColumn<QString>("fen"); // empty when it cannot be read

    QTest::newRow("FEN") << start << Notation::Fen << start;
    // Missing counters are taken as 0 and 1.
    QTest::newRow("FEN without counters")
        << QStringLiteral("8/8/8/8/8/8/8/K6k b - -") << Notation::Fen
        << QStringLiteral("8/8/8/8/8/8/8/K6k b - - 0 1");
    // The counters come from the operations: hmvc 2 and fmvn 3 become the 2 and 3 at the end of
    // the FEN.
    QTest::newRow("EPD with operations")
        << QStringLiteral("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5; id "
                          "\"Ruy\"; hmvc 2; fmvn 3;")
        << Notation::Epd
        << QStringLiteral("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
    QTest::newRow("PGN") << QStringLiteral("[Event \"?\"]\n\n1. e4 *") << Notation::Pgn
                         << QStringLiteral(
                                "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    QTest::newRow("moves alone")
        << QStringLiteral("1. d4 d5") << Notation::Pgn
        << QStringLiteral("rnbqkbnr/ppp1pppp/8/3p4/3P4/8/PPP1PPPP/RNBQKBNR w KQkq d6 0 2");
    QTest::newRow("a bad FEN stays a FEN's problem")
        << QStringLiteral("rnbqkbnr/pppppppp/8/8 w KQkq - 0 1") << Notation::Fen << QString();
    // Text that looks like none of the notations is treated as a FEN, so that the problem is the
    // FEN reader's.
    QTest::newRow("words") << QStringLiteral("Hello, world") << Notation::Fen << QString();
    QTest::newRow("many words") << QStringLiteral("these are many words but not a position at all")
                                << Notation::Fen << QString();
    QTest::newRow("bad EPD") << QStringLiteral("8/8/8/8/8/8/8/K6k x - - bm Kb2;") << Notation::Epd
                             << QString();
    // The notation is told before the moves are tried: with a first move that cannot be played it
    // is still PGN, now with a problem.
    QTest::newRow("bad PGN") << QStringLiteral("[Event \"?\"]\n\n1. e5 *") << Notation::Pgn
                             << QString();
}

void TestPgn::pastedText()
{
    using Notation = Chess::Entries::Reading::Notation;
    QFETCH(QString, text);
    QFETCH(Notation, notation);
    QFETCH(QString, fen);
    const Chess::Entries::Reading reading = Chess::Entries::readText(text);
    QCOMPARE(reading.notation, notation);
    // An entry is there exactly when the row expects a FEN; without one there must be a problem to
    // show.
    QCOMPARE(bool(reading.entry), !fen.isEmpty());
    if (reading.entry)
        QCOMPARE(Fen::write(reading.entry->position), fen);
    else
        QVERIFY(!reading.problem.isEmpty());
    // A FEN's problem reads as it always has.
    if (notation == Notation::Fen && !reading.entry)
        QCOMPARE(reading.problem, Fen::read(text).problem);
}

void TestPgn::filesOfEntries()
{
    // Three games, of which the third has a move that cannot be read. It still takes a place in
    // the list, with its problem instead of an entry.
    const QString pgn = QStringLiteral("[Event \"Mate in one\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w "
                                       "- - 0 1\"]\n\n{ [%csl Ga8] } 1. Ra8# *\n\n"
                                       "[Event \"?\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 "
                                       "1\"]\n\n{Castle, then what?} 1. O-O Kd7 2. Rd1+ *\n\n"
                                       "[Event \"?\"]\n\n1. e4 e5 2. Nf9 *\n");
    const std::optional<QList<Chess::Entries::Reading>> games =
        Chess::Entries::readAll(pgn, Chess::Entries::Format::Pgn, 100);
    QVERIFY(games);
    QCOMPARE(games->size(), 3);
    // Each entry keeps the game it is of, for a worksheet's caption and solution.
    const Chess::Pgn::Game &mate = *games->at(0).entry->game;
    QCOMPARE(mate.tag(QLatin1String("Event")), QStringLiteral("Mate in one"));
    // movetext() starts from the position before the moves, which the numbers and the signs depend
    // on; the game's position is the one after them.
    QCOMPARE(Chess::Pgn::movetext(mate.start, mate.moves), QStringLiteral("1. Ra8#"));
    const Chess::Pgn::Game &castle = *games->at(1).entry->game;
    QCOMPARE(castle.openingWords(), QStringLiteral("Castle, then what?"));
    QCOMPARE(Chess::Pgn::movetext(castle.start, castle.moves),
             QStringLiteral("1. O-O Kd7 2. Rd1+"));
    QCOMPARE(games->at(2).where, QStringLiteral("game 3"));
    QCOMPARE(games->at(2).problem, QStringLiteral("Move 2 for White, Nf9: not a move"));

    const QString lines =
        QStringLiteral("# puzzles\n\n6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";\n"
                       "4k3/8/8/8/8/8/8/4K2R w K - c0 \"Castle\"; id \"x\";\n"
                       "4k3/8/8/8/8/8/8/4K3 b - - 0 12\nnot a position\n");
    const std::optional<QList<Chess::Entries::Reading>> positions =
        Chess::Entries::readAll(lines, Chess::Entries::Format::Lines, 100);
    QVERIFY(positions);
    QCOMPARE(positions->size(), 4);
    QCOMPARE(positions->at(0).entry->line->operation(QLatin1String("id")),
             QStringLiteral("back rank"));
    QCOMPARE(positions->at(0).entry->line->operation(QLatin1String("bm")), QStringLiteral("Ra8#"));
    QCOMPARE(positions->at(1).entry->line->operation(QLatin1String("c0")),
             QStringLiteral("Castle"));
    // A plain FEN has no EPD operations, so there is no line to ask them of; its counters come
    // from the FEN's own fields.
    QVERIFY(!positions->at(2).entry->line);
    QCOMPARE(positions->at(2).entry->position.moveNumber(), quint32(12));
    QCOMPARE(positions->at(3).where, QStringLiteral("line 6"));
    QVERIFY(!positions->at(3).entry);
}

// The first game or position of a file, in the encodings and line ends files come in; and only
// as far as it goes: what follows it is not read.
void TestPgn::firstEntryOfAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fen"); // empty: the problem
    QTest::addColumn<QString>("caption");
    const QByteArray afterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

    // The second game has a move that cannot be read; as only the first is wanted, no problem may
    // come of it.
    QTest::newRow("PGN") << QStringLiteral("game.pgn")
                         << QByteArray("[Event \"?\"]\n\n1. e4 *\n\n[Event \"?\"]\n\n1. Kf9 *\n")
                         << QString::fromLatin1(afterE4) << QString();
    // The bytes are a byte order mark and then UTF-8, where C3 BC is one letter, ü.
    QTest::newRow("UTF-8, CR LF, BOM")
        << QStringLiteral("game.pgn")
        << QByteArray(
               "\xEF\xBB\xBF[White \"M\xC3\xBCller\"]\r\n\r\n{Gr\xC3\xBC\xC3\x9F}\r\n1. e4 *\r\n")
        << QString::fromLatin1(afterE4) << QStringLiteral("Grüß");
    // FC and E8 followed by plain letters are not valid UTF-8, so the text has to be read as
    // Latin-1, where they are ü and è.
    QTest::newRow("Latin-1") << QStringLiteral("game.pgn")
                             << QByteArray("[White \"M\xFCller\"]\n\n{Tr\xE8s bien} 1. e4 *\n")
                             << QString::fromLatin1(afterE4) << QStringLiteral("Très bien");
    // The game only starts after 200,000 characters of comment, which must all reach the caption.
    // The 300,000 open brackets behind it lie past the first game's result and must not matter.
    QTest::newRow("a game past the first chunk")
        << QStringLiteral("long.pgn")
        << QByteArray("{" + QByteArray(200000, 'x') + "}\n1. e4 *\n" + QByteArray(300000, '('))
        << QString::fromLatin1(afterE4) << QString(200000, u'x');
    QTest::newRow("FEN, after comments")
        << QStringLiteral("positions.fen")
        << QByteArray("# mine\n\n4k3/8/8/8/8/8/8/4K3 w - - 0 1\nbad\n")
        << QStringLiteral("4k3/8/8/8/8/8/8/4K3 w - - 0 1") << QString();
    QTest::newRow("EPD") << QStringLiteral("positions.epd")
                         << QByteArray("4k3/8/8/8/8/8/8/4K3 b - - bm Kd7; c0 \"King to d7\";\n")
                         << QStringLiteral("4k3/8/8/8/8/8/8/4K3 b - - 0 1")
                         << QStringLiteral("King to d7");
    // The name says nothing of the format, so the content has to decide.
    QTest::newRow("any name, PGN inside")
        << QStringLiteral("clipboard.txt") << QByteArray("1. e4 *") << QString::fromLatin1(afterE4)
        << QString();
    QTest::newRow("empty") << QStringLiteral("empty.pgn") << QByteArray("\n\n") << QString()
                           << QString();
    QTest::newRow("nothing readable")
        << QStringLiteral("bad.fen") << QByteArray("hello\n") << QString() << QString();
}

// Writes the row's bytes untouched, so that encoding and line ends reach readFirst() just as a
// file on disk would hold them.
void TestPgn::firstEntryOfAFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fen);
    QFETCH(QString, caption);
    QTemporaryDir dir;
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const Chess::Entries::Reading reading = Chess::Entries::readFirst(file.fileName());
    QCOMPARE(bool(reading.entry), !fen.isEmpty());
    if (reading.entry) {
        QCOMPARE(Fen::write(reading.entry->position), fen);
        // The words a caption is made of: a game's first comment, or an EPD line's c0.
        const Chess::Entry &entry = *reading.entry;
        // A plain FEN has neither a game nor an EPD line and so no words, as the FEN row expects.
        const QString words = entry.game ? entry.game->openingWords()
            : entry.line                 ? entry.line->operation(QLatin1String("c0"))
                                         : QString();
        QCOMPARE(words, caption);
    } else {
        QVERIFY(!reading.problem.isEmpty());
    }
}

// The limit itself is still allowed: eleven entries fit a limit of 11. With a limit of 10 there is
// no list at all, not the first ten. The last check leaves the format to be detected, and games
// without tags must still be counted as games.
void TestPgn::tooManyEntries()
{
    const QString lines = QStringLiteral("4k3/8/8/8/8/8/8/4K3 w - - 0 1\n").repeated(11);
    QVERIFY(!Chess::Entries::readAll(lines, Chess::Entries::Format::Lines, 10));
    QCOMPARE(Chess::Entries::readAll(lines, Chess::Entries::Format::Lines, 11)->size(), 11);
    const QString games = QStringLiteral("1. e4 *\n").repeated(11);
    QVERIFY(!Chess::Entries::readAll(games, Chess::Entries::Format::Pgn, 10));
    QCOMPARE(Chess::Entries::readAll(games, Chess::Entries::Format::Detect, 11)->size(), 11);
}

// Sets up an application object without a window system, which is enough for the files and
// processes used here.
QTEST_GUILESS_MAIN(TestPgn)
#include "tst_pgn.moc"
