// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QTest>

#include "chess/fen.h"
#include "seenboards.h"
#include "vision/materialprior.h"
#include "vision/seenboard.h"

using Chess::Side;
using Vision::BoardScores;
using Vision::SeenBoard;
using Vision::SureSquares;

namespace {

// Tests the rules that turn a classifier's scores into a believable chess position: counting a
// side's surplus pieces, correcting unsure squares by the rules and by likely material, and
// telling which side is at the bottom. A row gives a FEN placement, which becomes a board and then
// certain scores, and chances written as text overwrite the scores of a few squares. The functions
// under test change the board, and in one case its sureness flags, in place, so each test builds
// fresh ones. Results are turned back into a FEN placement, so that a failure prints two readable
// strings.
QString placementOf(const SeenBoard &seen)
{
    Chess::Position position;
    for (int at = 0; at < Chess::SquareCount; ++at)
        position.put(Chess::Square(at), seen[at]);
    return Chess::Fen::write(position).section(u' ', 0, 0);
}

SeenBoard turned(const SeenBoard &seen)
{
    // Counting down from the last index reverses ranks and files together, a half turn and not a
    // mirror image: square 0 goes to 63 and 9 to 54. Turning twice gives the first board again.
    SeenBoard turnedRound {};
    for (int at = 0; at < Chess::SquareCount; ++at)
        turnedRound[Chess::SquareCount - 1 - at] = seen[at];
    return turnedRound;
}

// Scores as the classifier gives a square it is sure of, each square's piece at 1.
BoardScores sureScoresOf(const SeenBoard &seen)
{
    BoardScores scores {};
    for (int at = 0; at < Chess::SquareCount; ++at)
        scores[at][Vision::classOf(seen[at])] = 1;
    return scores;
}

// "e1=K:0.48,k:0.44,N:0.08": the chances of the pieces named on a square ("." for none).
void setChances(BoardScores &scores, const QString &chances)
{
    for (const QString &square : chances.split(u' ', Qt::SkipEmptyParts)) {
        const std::optional<Chess::Square> at = Chess::squareNamed(square.section(u'=', 0, 0));
        // A failed check here returns from this helper alone. The failure is recorded, but the
        // calling test runs on with the squares set so far.
        QVERIFY(at);
        // Clears the 1 that sureScoresOf gave the placement's piece. Without this the old piece
        // would stay the likeliest, whatever chances the text names.
        scores[*at].fill(0);
        for (const QString &chance : square.section(u'=', 1).split(u',')) {
            const QChar letter = chance.at(0);
            const int c = letter == u'.' ? Vision::EmptyClass
                                         : Vision::classOf(*Chess::pieceForLetter(letter));
            // Skips the letter and the colon, so "K:0.48" gives 0.48. The letter must therefore be
            // a single character.
            scores[*at][c] = chance.mid(2).toFloat();
        }
    }
}

// "e1=1.5 e8=-1": how light the middle of the squares named is; any other square's is 0.
Vision::SquareLightness lightnessOf(const QString &values)
{
    Vision::SquareLightness lightness {};
    for (const QString &square : values.split(u' ', Qt::SkipEmptyParts))
        lightness[*Chess::squareNamed(square.section(u'=', 0, 0))] =
            square.section(u'=', 1).toFloat();
    return lightness;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row that the slot of the same name
// ending in _data adds. QFETCH finds a column by its name, so the variable's name and type must
// match those given to addColumn.
class TestSeenBoard : public QObject
{
    Q_OBJECT

private slots:
    // A side may have more than its starting pieces as far as missing pawns can have promoted;
    // what is left over is its surplus. With seven pawns a second queen is explained and counts 0,
    // with eight it counts 1.
    void surplus_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<int>("white");
        QTest::addColumn<int>("black");
        QTest::newRow("the start")
            << QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR") << 0 << 0;
        QTest::newRow("a ninth pawn")
            << QStringLiteral("4k3/pppppppp/8/8/8/P7/PPPPPPPP/4K3") << 1 << 0;
        QTest::newRow("a second queen, and eight pawns")
            << QStringLiteral("4k3/8/8/8/8/8/PPPPPPPP/2Q1KQ2") << 1 << 0;
        QTest::newRow("a second queen, and seven pawns")
            << QStringLiteral("4k3/8/8/8/8/8/PPPPPPP1/2Q1KQ2") << 0 << 0;
        // Black has one rook and one knight too many, but a single missing pawn, so one of the two
        // stays unexplained.
        QTest::newRow("three rooks and three knights, and seven pawns")
            << QStringLiteral("rnn1k1nr/pppppp1p/8/8/8/8/8/r3K3") << 0 << 1;
        // The bishops stand on c8 and f8, squares of opposite colours like the pair a side starts
        // with, so neither needs a promotion. In the next row c1 and g1 are both dark, and one of
        // those does.
        QTest::newRow("two bishops on light squares, and eight pawns")
            << QStringLiteral("2b1kb2/pppppppp/8/8/8/8/8/4K3") << 0 << 0;
        QTest::newRow("two bishops on dark squares, and eight pawns")
            << QStringLiteral("4k3/8/8/8/8/8/PPPPPPPP/2B1K1B1") << 1 << 0;
        // Seven queens beyond the first are covered by eight missing pawns.
        QTest::newRow("eight queens, the puzzle's")
            << QStringLiteral("Q7/4Q3/7Q/5Q2/2Q5/6Q1/1Q6/3Q1K1k") << 0 << 0;
        // The third knight cannot be a promotion while eight pawns stand, and the side is also one
        // piece past sixteen. The row expects 2, where a ninth pawn among few pieces counts 1.
        QTest::newRow("seventeen pieces, a third knight among them")
            << QStringLiteral("4k3/8/8/8/8/N7/PPPPPPPP/RNBQKBNR") << 2 << 0;
    }

    void surplus()
    {
        QFETCH(QString, placement);
        QFETCH(int, white);
        QFETCH(int, black);
        const SeenBoard seen = seenOf(placement);
        QCOMPARE(Vision::surplusOf(seen, Side::White), white);
        QCOMPARE(Vision::surplusOf(seen, Side::Black), black);
        // The colour of a bishop's square is the same from either side.
        QCOMPARE(Vision::surplusOf(turned(seen), Side::White), white);
    }

    // The chances replace the placement's certain scores on the squares they name. The last two
    // columns are what must come out: the corrected placement, and the squares still flagged
    // unsure, in alphabetical order.
    void keepsToTheRules_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("chances");
        QTest::addColumn<QString>("lightness");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("unsure");
        const QString start = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR");
        QTest::newRow("a third white rook, unsure, is the black rook it may be")
            << start << QStringLiteral("h8=R:0.6,r:0.4") << QString() << start
            << QStringLiteral("h8");
        QTest::newRow("a third white rook that is sure stays")
            << start << QStringLiteral("h8=R:0.9,r:0.1") << QString()
            << QStringLiteral("rnbqkbnR/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR") << QString();
        // White has two rooks too many. Turning h8 costs least, 0.45 against 0.55, where b8 would
        // go from 0.8 to 0.2. White still has one too many afterwards, but a black rook on b8
        // would be Black's third and only move the surplus across.
        QTest::newRow("of two unsure squares, the one likelier to be another piece changes")
            << QStringLiteral("r1bqkbn1/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR")
            << QStringLiteral("b8=R:0.8,r:0.2 h8=R:0.55,r:0.45") << QString()
            << QStringLiteral("rRbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR")
            << QStringLiteral("b8 h8");
        QTest::newRow("a ninth white pawn stays when Black has eight and it looks like no other")
            << start << QStringLiteral("e4=P:0.6,p:0.4") << QString()
            << QStringLiteral("rnbqkbnr/pppppppp/8/8/4P3/8/PPPPPPPP/RNBQKBNR")
            << QStringLiteral("e4");
        // With the king on d1, e1 must be a knight, as Black's king is sure on e8: 0.5 × 0.08 =
        // 0.04. With the king on e1, d1 is a queen: 0.48 × 0.45 = 0.216, so e1 wins although d1
        // has the higher chance of a king.
        QTest::newRow("the king goes where it costs least, not where it is likeliest")
            << QStringLiteral("4k3/8/8/8/8/8/8/4K3")
            << QStringLiteral("d1=K:0.5,Q:0.45,.:0.05 e1=K:0.48,k:0.44,N:0.08") << QString()
            << QStringLiteral("4k3/8/8/8/8/8/8/3QK3") << QStringLiteral("d1 e1");
        // White on e4 and Black on e8 gives 0.5 × 0.7 × 0.2 = 0.07; White on e1 and Black on e4
        // gives 0.3 × 0.5 × 0.8 = 0.12, the arrangement expected.
        QTest::newRow(
            "both kings likeliest on one square: the one with a likelier other square moves")
            << QStringLiteral("4k3/8/8/8/8/8/8/4K3")
            << QStringLiteral("e4=K:0.5,k:0.5 e1=K:0.3,Q:0.7 e8=k:0.2,q:0.8") << QString()
            << QStringLiteral("4q3/8/8/8/4k3/8/8/4K3") << QStringLiteral("e1 e4 e8");
        const QString kings = QStringLiteral("4k3/8/8/8/8/8/8/4K3");
        QTest::newRow("two kings read as Black's: the lighter is White's")
            << kings << QStringLiteral("e1=k:0.8,K:0.2 e8=k:0.9,K:0.1")
            << QStringLiteral("e1=1.5 e8=-1") << kings << QStringLiteral("e1");
        // The chances alone would keep White's king on e1, 0.9 × 0.2 against 0.1 × 0.8, so this
        // row shows that lightness decides. e1 starts out sure at 0.9 and must end unsure, because
        // its piece was changed.
        QTest::newRow("two kings read as White's, the lighter at the top")
            << kings << QStringLiteral("e1=K:0.9,k:0.1 e8=K:0.8,k:0.2")
            << QStringLiteral("e1=-1 e8=1.5") << QStringLiteral("4K3/8/8/8/8/8/8/4k3")
            << QStringLiteral("e1 e8");
        // e8 is the lighter, at -0.2 against -1, but has no chance of being White's king. So e1
        // becomes White's, although its chance of that is just 0.1.
        QTest::newRow("two kings read as Black's, the lighter surely Black's: it stays")
            << kings << QStringLiteral("e1=k:0.7,K:0.1,P:0.2 e8=k:1")
            << QStringLiteral("e1=-1 e8=-0.2") << kings << QStringLiteral("e1");
        QTest::newRow("kings read as each side's keep their sides, whatever their lightness")
            << kings << QStringLiteral("e1=K:0.6,k:0.4 e8=k:0.6,K:0.4")
            << QStringLiteral("e1=-1 e8=1.5") << kings << QStringLiteral("e1 e8");
        QTest::newRow("a pawn on the last row is its next likeliest piece")
            << QStringLiteral("4k3/8/8/8/8/8/8/4K3") << QStringLiteral("a8=P:0.7,B:0.2,.:0.1")
            << QString() << QStringLiteral("B3k3/8/8/8/8/8/8/4K3") << QStringLiteral("a8");
    }

    void keepsToTheRules()
    {
        QFETCH(QString, placement);
        QFETCH(QString, chances);
        QFETCH(QString, lightness);
        QFETCH(QString, kept);
        QFETCH(QString, unsure);
        BoardScores scores = sureScoresOf(seenOf(placement));
        setChances(scores, chances);
        SeenBoard seen {};
        SureSquares sure {};
        for (int at = 0; at < Chess::SquareCount; ++at) {
            // Of equal chances the first class wins, so an even square such as e4=K:0.5,k:0.5
            // still starts with a definite piece.
            const auto best = std::max_element(scores[at].cbegin(), scores[at].cend());
            seen[at] = Vision::pieceOfClass(int(best - scores[at].cbegin()));
            // The rows' chances are chosen around this limit: 0.9 is sure, 0.8 is not.
            sure[at] = *best >= 0.85f;
        }
        Vision::keepToTheRules(scores, lightnessOf(lightness), seen, sure);
        QCOMPARE(placementOf(seen), kept);
        QStringList unsureSquares;
        for (int at = 0; at < Chess::SquareCount; ++at)
            if (!sure[at])
                unsureSquares << Chess::squareName(Chess::Square(at));
        // Sorting by name makes the list independent of how squares are numbered.
        unsureSquares.sort();
        QCOMPARE(unsureSquares.join(u' '), unsure);
    }

    // An unsure piece changes side where games seldom leave the counts it makes, and only
    // there.
    void keepsToLikelyMaterial_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QString>("chances");
        QTest::addColumn<QString>("kept");
        const QString twoQueens = QStringLiteral("3qk3/8/3q4/8/8/8/8/4K3");
        QTest::newRow("Black's second queen, and none for White: the unsure one is White's")
            << twoQueens << QStringLiteral("d6=q:0.6,Q:0.4")
            << QStringLiteral("3qk3/8/3Q4/8/8/8/8/4K3");
        QTest::newRow("the same, the classifier sure of it")
            << twoQueens << QStringLiteral("d6=q:0.9,Q:0.1") << twoQueens;
        // White's queen would be as welcome to the counts as in the first row, but at 0.0005 it is
        // too unlikely, so an unsure square alone is not enough for a change.
        QTest::newRow("the same, the classifier all but ruling out White's")
            << twoQueens << QStringLiteral("d6=q:0.6,Q:0.0005,r:0.3995") << twoQueens;
        // As a black rook it would leave Black two and White none, a less usual balance than one
        // each.
        QTest::newRow("a rook each: the unsure one keeps its side")
            << QStringLiteral("r3k3/8/8/8/8/8/8/R3K3") << QStringLiteral("a1=R:0.6,r:0.4")
            << QStringLiteral("r3k3/8/8/8/8/8/8/R3K3");
        QTest::newRow("a king keeps its side")
            << QStringLiteral("4k3/8/8/8/8/8/8/4K3") << QStringLiteral("e1=K:0.6,k:0.4")
            << QStringLiteral("4k3/8/8/8/8/8/8/4K3");
    }

    void keepsToLikelyMaterial()
    {
        QFETCH(QString, placement);
        QFETCH(QString, chances);
        QFETCH(QString, kept);
        BoardScores scores = sureScoresOf(seenOf(placement));
        setChances(scores, chances);
        SeenBoard seen = seenOf(placement);
        SureSquares sure {};
        for (int at = 0; at < Chess::SquareCount; ++at)
            sure[at] = *std::max_element(scores[at].cbegin(), scores[at].cend()) >= 0.85f;
        const Vision::MaterialPrior &prior = Vision::MaterialPrior::builtIn();
        // With a prior that failed to load, the rows expecting no change could pass without
        // testing anything.
        QVERIFY2(prior.isValid(), qPrintable(prior.problem()));
        // A copy, so that the call with a prior made from no data, which must change nothing,
        // leaves the second call its own untouched board.
        SeenBoard withoutPrior = seen;
        Vision::keepToLikelyMaterial(scores, Vision::MaterialPrior(QByteArray()), withoutPrior,
                                     sure);
        QCOMPARE(placementOf(withoutPrior), placement);
        Vision::keepToLikelyMaterial(scores, prior, seen, sure);
        QCOMPARE(placementOf(seen), kept);
    }

    void sideAtTheBottom_data()
    {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<Side>("bottom");
        QTest::newRow("the start")
            << QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR") << Side::White;
        // With nothing to judge by, White is taken to be at the bottom.
        QTest::newRow("no pawns and no kings")
            << QStringLiteral("8/8/3q4/8/8/2R5/8/8") << Side::White;
        QTest::newRow("a king and pawns on their own half")
            << QStringLiteral("8/2k5/1p6/8/8/5P2/6PP/6K1") << Side::White;
        QTest::newRow("the same, seen from Black")
            << QStringLiteral("1K6/PP6/2P5/8/8/6p1/5k2/8") << Side::Black;
        // The kings alone would say Black; on the a-file White's pawn is below Black's, as no
        // capture brought it past.
        QTest::newRow("pawns facing on a file decide against the kings")
            << QStringLiteral("8/8/2K5/8/p7/P4k2/8/8") << Side::White;
        QTest::newRow("and seen from Black")
            << QStringLiteral("8/8/2k4P/7p/8/5K2/8/8") << Side::Black;
    }

    void sideAtTheBottom()
    {
        QFETCH(QString, placement);
        QFETCH(Side, bottom);
        const SeenBoard seen = seenOf(placement);
        QCOMPARE(Vision::whiteAtBottom(seen), bottom == Side::White);
    }

    // Every position of the engine's games, from White and turned round: the rule is right
    // nearly always, where without the pawns facing on a file it missed 1.3 % of them.
    void sideAtTheBottomOfGames()
    {
        QFile file(QStringLiteral(":/engine-games.fen"));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        int boards = 0, right = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const SeenBoard seen = seenOf(line.section(u' ', 0, 0));
            boards += 2;
            // White should be found at the bottom as written and not once turned, so a line adds 0
            // to 2. A rule that gave one fixed answer would score exactly half.
            right += int(Vision::whiteAtBottom(seen)) + int(!Vision::whiteAtBottom(turned(seen)));
        }
        // An empty or shortened file would otherwise pass, as 0 right of 0 boards meets the next
        // check.
        QVERIFY(boards > 2000);
        QVERIFY2(right >= boards * 99 / 100,
                 qPrintable(QStringLiteral("%1 of %2 right").arg(right).arg(boards)));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The include after it brings in
// the moc output that a Q_OBJECT class defined in a .cpp file requires.
QTEST_GUILESS_MAIN(TestSeenBoard)
#include "tst_seenboard.moc"
