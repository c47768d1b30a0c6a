// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules: every legal move of a position, counted to a depth (perft) and checked against the
// published counts of the standard test positions and against Stockfish, for those positions and
// for positions of games that an engine played.

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <tuple>

#include "chess/fen.h"
#include "chess/position.h"

namespace {

// Stockfish's counts of the moves from each FEN's position to a depth, in one session of it; none
// without Stockfish.
QList<qint64> stockfishPerft(const QStringList &fens, int depth)
{
    QString stockfish = QStandardPaths::findExecutable(QStringLiteral("stockfish"));
    if (stockfish.isEmpty())
        stockfish = QStandardPaths::findExecutable(QStringLiteral("stockfish"),
                                                   {QStringLiteral("/usr/games")});
    if (stockfish.isEmpty())
        return {};
    QProcess process;
    process.start(stockfish, {});
    if (!process.waitForStarted())
        return {};
    for (const QString &fen : fens)
        process.write(
            QStringLiteral("position fen %1\ngo perft %2\n").arg(fen).arg(depth).toUtf8());
    process.write("quit\n");
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    QList<qint64> counts;
    QRegularExpressionMatchIterator found =
        QRegularExpression(QStringLiteral("Nodes searched: (\\d+)"))
            .globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (found.hasNext())
        counts << found.next().captured(1).toLongLong();
    return counts;
}

Chess::Position positionOf(const QString &fen)
{
    const Chess::Fen::Reading reading = Chess::Fen::read(fen);
    if (!reading.position)
        qFatal("Not a FEN: %s", qPrintable(fen));
    Chess::Position position = *reading.position;
    position.fit();
    return position;
}

} // namespace

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void publishedCounts_data();
    void publishedCounts();
    void engineGamePositions();
    void movesToASquare();
};

// The standard positions of the chess programming community, whose counts are published; each
// tests what the others do not: castling through and out of check, en passant that uncovers a
// check, promotions, and pins.
void TestRules::publishedCounts_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<int>("depth");
    QTest::addColumn<qint64>("nodes");

    QTest::newRow("start") << QStringLiteral(
                                  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")
                           << 4 << qint64(197281);
    QTest::newRow("kiwipete")
        << QStringLiteral("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1")
        << 3 << qint64(97862);
    QTest::newRow("en passant and pins")
        << QStringLiteral("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1") << 5 << qint64(674624);
    QTest::newRow("promotions and castling")
        << QStringLiteral("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1") << 4
        << qint64(422333);
    QTest::newRow("promotion to capture")
        << QStringLiteral("rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8") << 3
        << qint64(62379);
    QTest::newRow("middle game")
        << QStringLiteral(
               "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10")
        << 3 << qint64(89890);
}

void TestRules::publishedCounts()
{
    QFETCH(QString, fen);
    QFETCH(int, depth);
    QFETCH(qint64, nodes);

    QCOMPARE(qint64(positionOf(fen).perft(depth)), nodes);
    const QList<qint64> stockfish = stockfishPerft({fen}, depth);
    if (!stockfish.isEmpty())
        QCOMPARE(stockfish, QList<qint64> {nodes});
}

// Positions from real play, with Stockfish as the judge: every third position of the engine
// games.
void TestRules::engineGamePositions()
{
    QFile file(QStringLiteral(":/engine-games.fen"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList fens;
    qsizetype line = 0;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!text.startsWith(u'#') && line++ % 3 == 0)
            fens << text;
    }
    QVERIFY(fens.size() > 100);
    constexpr int depth = 3;
    const QList<qint64> stockfish = stockfishPerft(fens, depth);
    if (stockfish.isEmpty())
        QSKIP("Stockfish is not installed (make test-deps installs it).");
    QCOMPARE(stockfish.size(), fens.size());
    for (qsizetype i = 0; i < fens.size(); ++i)
        QVERIFY2(qint64(positionOf(fens.at(i)).perft(depth)) == stockfish.at(i),
                 qPrintable(fens.at(i)));
}

// The moves found by looking back from a square, as SAN is read, are exactly those of the whole
// generation that reach it, for every square and kind, in the standard positions and the engine
// games' positions with both sides to move.
void TestRules::movesToASquare()
{
    QFile file(QStringLiteral(":/engine-games.fen"));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList fens {
        QStringLiteral("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"),
        QStringLiteral("r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"),
        QStringLiteral("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"),
        QStringLiteral("rnbqkbnr/pp1ppppp/8/2pP4/8/8/PPP1PPPP/RNBQKBNR w KQkq c6 0 2")};
    for (const QString &text : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (!text.startsWith(u'#'))
            fens << text;
    }
    using Chess::Move;
    const auto sorted = [](QList<Move> moves) {
        std::sort(moves.begin(), moves.end(), [](const Move &a, const Move &b) {
            return std::tie(a.from, a.to, a.promotion, a.flags) <
                std::tie(b.from, b.to, b.promotion, b.flags);
        });
        return moves;
    };
    for (const QString &fen : fens) {
        const Chess::Position position = positionOf(fen);
        Chess::MoveList all;
        position.movesIgnoringChecks(all);
        for (Chess::Square to = 0; to < Chess::SquareCount; ++to) {
            for (quint8 kind = 0; kind < Chess::KindCount; ++kind) {
                QList<Move> expected;
                for (const Move &move : all) {
                    if (move.to == to && !move.is(Move::Castles) &&
                        Chess::kindOf(position.at(move.from)) == Chess::Kind(kind))
                        expected << move;
                }
                Chess::MoveList found;
                position.movesTo(to, Chess::Kind(kind), found);
                QVERIFY2(sorted(QList<Move>(found.cbegin(), found.cend())) == sorted(expected),
                         qPrintable(fen + QStringLiteral(": ") + Chess::squareName(to)));
            }
        }
    }
}

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
