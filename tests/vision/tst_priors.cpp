// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>

#include <numeric>

#include "seenboards.h"
#include "vision/materialprior.h"
#include "vision/placementprior.h"

using Vision::MaterialPrior;
using Vision::PlacementPrior;
using Vision::SquareScores;

namespace {

constexpr const char *ClassLetters = ".kqrnbpKQRNBP";

// "P:0.48,B:0.5": chances of the classes named ("." for none), the rest nothing.
SquareScores chancesOf(const char *chances)
{
    SquareScores scores {};
    for (const QString &chance : QString::fromLatin1(chances).split(u',')) {
        const int c = int(QByteArray(ClassLetters).indexOf(chance.at(0).toLatin1()));
        scores[c] = chance.section(u':', 1).toFloat();
    }
    return scores;
}

char likeliest(const SquareScores &scores)
{
    return ClassLetters[std::max_element(scores.cbegin(), scores.cend()) - scores.cbegin()];
}

// A table of `rows` squares, each of the same counts, but for `square`'s.
QByteArray table(int rows, const QByteArray &every, int square = -1, const QByteArray &its = {})
{
    QByteArray text = "# counts\n";
    for (int at = 0; at < rows; ++at)
        text += (at == square ? its : every) + '\n';
    return text;
}

} // namespace

class TestPriors : public QObject
{
    Q_OBJECT

private slots:
    // Where games put pieces decides between readings the classifier is unsure of, and does
    // not overrule one it is sure of.
    void weighsUnsureReadings_data()
    {
        QTest::addColumn<QString>("square");
        QTest::addColumn<QByteArray>("chances");
        QTest::addColumn<char>("read");
        QTest::newRow("a pawn or a bishop on c2")
            << QStringLiteral("c2") << QByteArray("P:0.48,B:0.5") << 'P';
        QTest::newRow("a black or a white bishop on c8")
            << QStringLiteral("c8") << QByteArray("B:0.5,b:0.48") << 'b';
        QTest::newRow("a rook or a queen on a1")
            << QStringLiteral("a1") << QByteArray("Q:0.52,R:0.48") << 'R';
        QTest::newRow("a king on a8, surely")
            << QStringLiteral("a8") << QByteArray("K:0.9,.:0.1") << 'K';
        QTest::newRow("a white pawn on e7, surely")
            << QStringLiteral("e7") << QByteArray("P:0.85,p:0.15") << 'P';
        QTest::newRow("an empty square, surely")
            << QStringLiteral("e1") << QByteArray(".:0.9,K:0.1") << '.';
    }

    void weighsUnsureReadings()
    {
        QFETCH(QString, square);
        QFETCH(QByteArray, chances);
        QFETCH(char, read);
        const PlacementPrior &prior = PlacementPrior::builtIn();
        QVERIFY2(prior.isValid(), qPrintable(prior.problem()));
        const SquareScores weighed =
            prior.weighed(chancesOf(chances.constData()), *Chess::squareNamed(square));
        QCOMPARE(likeliest(weighed), read);
        QVERIFY(qFuzzyCompare(std::accumulate(weighed.cbegin(), weighed.cend(), 0.0f), 1.0f));
    }

    // A class's chance on a square is weighed by the fifth root of how much likelier it is there
    // than anywhere, and a prior that cannot be read weighs nothing.
    void readsItsTable()
    {
        const QByteArray even = "9 9 9 9 9 9 9 9 9 9 9 9 9";
        const PlacementPrior prior(table(64, even, 28, "9 9 9 9 9 9 9 9 9 9 9 9 99"));
        QVERIFY2(prior.isValid(), qPrintable(prior.problem()));
        const SquareScores halves = chancesOf("P:0.5,B:0.5");
        const SquareScores there = prior.weighed(halves, 28);
        // Each count one more than seen: the square's 220 positions of the 8,410, of which 730
        // hold a white pawn and 640 a white bishop.
        const double pawn = (100.0 / 220) / (730.0 / 8410), bishop = (10.0 / 220) / (640.0 / 8410);
        QVERIFY(std::abs(there[12] / there[11] - std::pow(pawn / bishop, 0.2)) < 1e-3);
        const SquareScores elsewhere = prior.weighed(halves, 27);
        QVERIFY(elsewhere[12] < elsewhere[11]);

        const PlacementPrior broken(QByteArray("1 2 3"));
        QVERIFY(!broken.isValid());
        QCOMPARE(broken.weighed(halves, 28), halves);
    }

    void refusesDamagedPlacements_data()
    {
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<QString>("problem");
        const QByteArray even = "1 1 1 1 1 1 1 1 1 1 1 1 1";
        const QString damaged = QStringLiteral("the table of where pieces stand is damaged");
        QTest::newRow("nothing") << QByteArray()
                                 << QStringLiteral("the table of where pieces stand is missing");
        QTest::newRow("63 squares") << table(63, even) << damaged;
        QTest::newRow("65 squares") << table(65, even) << damaged;
        QTest::newRow("a square of twelve counts")
            << table(64, even, 5, "1 1 1 1 1 1 1 1 1 1 1 1") << damaged;
        QTest::newRow("a negative count")
            << table(64, even, 5, "1 1 1 1 1 1 -1 1 1 1 1 1 1") << damaged;
        QTest::newRow("a word") << table(64, even, 63, "1 1 1 1 1 1 one 1 1 1 1 1 1") << damaged;
    }

    void refusesDamagedPlacements()
    {
        QFETCH(QByteArray, counts);
        QFETCH(QString, problem);
        QCOMPARE(PlacementPrior(counts).problem(), problem);
    }

    // The counts of the built-in table: a side's queens and the other's, and each side's pawns.
    void weighsCountsOfPieces()
    {
        const MaterialPrior &prior = MaterialPrior::builtIn();
        QVERIFY2(prior.isValid(), qPrintable(prior.problem()));
        const auto chanceOf = [&](const char *placement) {
            return prior.logChance(seenOf(QString::fromLatin1(placement)));
        };
        // A queen each is likelier than two for one side and none for the other, and likelier
        // than none at all; and White's second queen likelier where Black has none either.
        QVERIFY(chanceOf("3qk3/8/8/8/8/8/8/3QK3") > chanceOf("3qk3/8/3q4/8/8/8/8/4K3"));
        QVERIFY(chanceOf("3qk3/8/8/8/8/8/8/3QK3") > chanceOf("4k3/8/8/8/8/8/8/4K3"));
        // Kings count for nothing, and more than three rooks count as three.
        QCOMPARE(chanceOf("k7/8/8/8/8/8/8/7K"), chanceOf("8/8/3k4/8/8/3K4/8/8"));
        QCOMPARE(chanceOf("4k3/8/8/8/8/8/8/RRRK4"), chanceOf("4k3/8/8/8/8/8/R7/RRRK4"));
        QCOMPARE(MaterialPrior(QByteArray()).logChance(seenOf(QStringLiteral("8/8/8/8/8/8/8/8"))),
                 0.0);
    }

    void refusesDamagedMaterial_data()
    {
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<QString>("problem");
        // Four rows of four counts for each of queens, rooks, bishops and knights, and nine rows
        // of nine for pawns.
        QByteArray good = "# counts\n";
        for (int row = 0; row < 16; ++row)
            good += "1 2 3 4\n";
        for (int row = 0; row < 9; ++row)
            good += "1 2 3 4 5 6 7 8 9\n";
        QTest::newRow("whole") << good << QString();
        const QString damaged = QStringLiteral("the table of pieces in games is damaged");
        QTest::newRow("nothing") << QByteArray()
                                 << QStringLiteral("the table of pieces in games is missing");
        QTest::newRow("no pawns") << good.left(good.indexOf("1 2 3 4 5")) << damaged;
        QTest::newRow("a row too many") << good + "1 2 3 4 5 6 7 8 9\n" << damaged;
        QTest::newRow("a short row") << QByteArray(good).replace("1 2 3 4\n", "1 2 3\n") << damaged;
        QTest::newRow("a negative count")
            << QByteArray(good).replace("1 2 3 4 5", "1 2 3 -4 5") << damaged;
    }

    void refusesDamagedMaterial()
    {
        QFETCH(QByteArray, counts);
        QFETCH(QString, problem);
        QCOMPARE(MaterialPrior(counts).problem(), problem);
    }
};

QTEST_GUILESS_MAIN(TestPriors)
#include "tst_priors.moc"
