// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A game shown a position at a time: every position of its main line against pgn-extract's, the
// marks of each move and those drawn by hand, where the game is, the half-moves named as the
// command line names them, and the whole game written back as PGN.

#include <QFile>
#include <QTest>

#include "chess/fen.h"
#include "chess/gamemodel.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"
#include "pgnextract.h"

using namespace Chess;

namespace {

Pgn::Game readGame(const QString &text)
{
    const Pgn::Reading reading = Pgn::read(text);
    if (!reading.game)
        qFatal("Not read: %s", qPrintable(reading.problem));
    return *reading.game;
}

QString readFile(const QString &name)
{
    QFile file(QFINDTESTDATA(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No %s", qPrintable(name));
    return QString::fromUtf8(file.readAll());
}

// A coach's game: marks before the first move and after several moves, words and NAGs.
const QString coached = QStringLiteral(
    "[Event \"Lesson\"]\n[Site \"?\"]\n[Date \"2026.12.17\"]\n[Round \"1\"]\n[White \"A\"]\n"
    "[Black \"B\"]\n[Result \"1-0\"]\n\n"
    "{ The centre. [%csl Ge4,Gd4] } 1. e4 { [%cal Gg1f3] } 1... e5 2. Nf3 $1 { Develops, and "
    "hits e5. [%csl Re5][%cal Gf3e5] } 2... Nc6 (2... d6 { [%csl Yd6] }) 3. Bb5 !? "
    "{ [%cal Bb5c6,Rc6e5] } a6 1-0\n");

} // namespace

class TestGameModel : public QObject
{
    Q_OBJECT

private slots:
    void everyPositionAsPgnExtractSees();
    void marksOfEachMove();
    void marksDrawnStayWithTheirMove();
    void where();
    void plyNamed_data();
    void plyNamed();
    void gameWrittenBack();
    void gameWrittenAsPgnExtractReadsIt();
    void annotationsWrittenAsNags_data();
    void annotationsWrittenAsNags();
    void tagsAndAnnotationsAsPgnExtractReadsThem();
};

// Every position of the main line of each random and engine game, with its fields, as
// pgn-extract gives it after each move.
void TestGameModel::everyPositionAsPgnExtractSees()
{
    if (pgnExtract().isEmpty())
        QSKIP("pgn-extract is not installed (make test-deps installs it).");
    for (const char *name : {"pgn/random-games.pgn", "pgn/engine-games.pgn"}) {
        const QString text = readFile(QString::fromLatin1(name));
        const Output output =
            runPgnExtract({QStringLiteral("--fencomments"), QStringLiteral("--nocomments"),
                           QStringLiteral("--novars"), QStringLiteral("--nonags")},
                          text.toUtf8());
        // Each game's movetext, a FEN in a comment after each move.
        static const QRegularExpression fen(QStringLiteral("\\{ ([^}]+) \\}"));
        QList<QStringList> expected;
        for (const QString &game : output.text.split(QStringLiteral("[Event "))) {
            QStringList fens;
            for (QRegularExpressionMatchIterator it = fen.globalMatch(game); it.hasNext();)
                fens << it.next().captured(1);
            if (!fens.isEmpty())
                expected << fens;
        }
        qsizetype at = 0;
        for (qsizetype game = 0; game < expected.size(); ++game) {
            const Pgn::Reading reading = Pgn::read(QStringView(text).mid(at));
            QVERIFY2(reading.game, qPrintable(reading.problem));
            at += reading.end;
            GameModel model(*reading.game);
            QCOMPARE(model.plyCount(), expected.at(game).size());
            for (int ply = 1; ply <= model.plyCount(); ++ply) {
                QVERIFY(model.setPly(ply));
                QCOMPARE(Fen::write(model.position()), expected.at(game).at(ply - 1));
            }
        }
        QVERIFY(expected.size() > 10);
    }
}

void TestGameModel::marksOfEachMove()
{
    GameModel model(readGame(coached));
    QCOMPARE(model.plyCount(), 6);
    // Shown at its end, as a paste shows it.
    QCOMPARE(model.ply(), 6);
    const QStringList marks = {
        QStringLiteral("[%csl Gd4,Ge4]"),
        QStringLiteral("[%cal Gg1f3]"),
        QString(),
        QStringLiteral("[%csl Re5][%cal Gf3e5]"),
        QString(), // the variation's marks are not the main line's
        QStringLiteral("[%cal Rc6e5,Bb5c6]"), // in the order the copy writes them
        QString(),
    };
    for (int ply = 0; ply <= model.plyCount(); ++ply) {
        QVERIFY(model.setPly(ply));
        QCOMPARE(MarkCommands::write(model.marks()), marks.at(ply));
    }
    QVERIFY(!model.setPly(7));
    QVERIFY(!model.setPly(-1));
    QCOMPARE(model.ply(), 6);
}

void TestGameModel::marksDrawnStayWithTheirMove()
{
    GameModel model(readGame(coached));
    QVERIFY(model.setPly(2));
    Marks drawn = model.marks();
    drawn.setSquare(*squareNamed(u"f7"), MarkColour::Red);
    model.setMarks(drawn);
    QVERIFY(model.setPly(0));
    Marks cleared;
    model.setMarks(cleared);
    QVERIFY(model.setPly(5));
    QVERIFY(model.setPly(2));
    QCOMPARE(MarkCommands::write(model.marks()), QStringLiteral("[%csl Rf7]"));
    QVERIFY(model.setPly(0));
    QVERIFY(model.marks().isEmpty());
    // And the game written back holds them where they were drawn.
    const Pgn::Game again = readGame(Pgn::writeGame(model.game()));
    QCOMPARE(MarkCommands::write(again.annotations.at(1).marks), QStringLiteral("[%csl Rf7]"));
    QVERIFY(again.opening.marks.isEmpty());
    QCOMPARE(MarkCommands::write(again.annotations.at(0).marks), QStringLiteral("[%cal Gg1f3]"));
}

void TestGameModel::where()
{
    GameModel model(readGame(coached));
    QCOMPARE(model.where(), QStringLiteral("After 3... a6 (the end)"));
    QVERIFY(model.setPly(0));
    QCOMPARE(model.where(), QStringLiteral("Start of the game"));
    QCOMPARE(model.lastMove(), std::nullopt);
    QVERIFY(model.setPly(3));
    QCOMPARE(model.where(), QStringLiteral("After 2. Nf3 (half-move 3 of 6)"));
    QCOMPARE(squareName(model.lastMove()->from), QStringLiteral("g1"));
    QCOMPARE(squareName(model.lastMove()->to), QStringLiteral("f3"));
    // Check and mate signs, and Black's move numbers.
    GameModel mate(readGame(QStringLiteral("1. f3 e5 2. g4 Qh4# 0-1")));
    QCOMPARE(mate.where(), QStringLiteral("After 2... Qh4# (the end)"));
}

void TestGameModel::plyNamed_data()
{
    QTest::addColumn<QString>("pgn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ply"); // -1: no such half-move
    QTest::addColumn<bool>("named");
    const QString fromStart = QStringLiteral("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *");
    const QString fromBlack = QStringLiteral(
        "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 12\"]\n\n12... Kd7 13. e4 Ke6 14. Ke2 *");
    QTest::newRow("start") << fromStart << QStringLiteral("start") << 0 << true;
    QTest::newRow("end") << fromStart << QStringLiteral("end") << 6 << true;
    QTest::newRow("after White's move") << fromStart << QStringLiteral("2") << 3 << true;
    QTest::newRow("after Black's move") << fromStart << QStringLiteral("2...") << 4 << true;
    QTest::newRow("half-moves") << fromStart << QStringLiteral("ply:5") << 5 << true;
    QTest::newRow("no half-moves") << fromStart << QStringLiteral("ply:0") << 0 << true;
    QTest::newRow("past the end") << fromStart << QStringLiteral("3...") << 6 << true;
    QTest::newRow("a move the game lacks") << fromStart << QStringLiteral("4") << -1 << true;
    QTest::newRow("too many half-moves") << fromStart << QStringLiteral("ply:7") << -1 << true;
    QTest::newRow("no move 0") << fromStart << QStringLiteral("0...") << -1 << true;
    QTest::newRow("from Black's move") << fromBlack << QStringLiteral("12...") << 1 << true;
    QTest::newRow("White's move before the start")
        << fromBlack << QStringLiteral("12") << -1 << true;
    QTest::newRow("White's next") << fromBlack << QStringLiteral("13") << 2 << true;
    QTest::newRow("a move before the game") << fromBlack << QStringLiteral("11...") << -1 << true;
    QTest::newRow("words") << fromStart << QStringLiteral("the middle") << -1 << false;
    QTest::newRow("two dots") << fromStart << QStringLiteral("2..") << -1 << false;
    QTest::newRow("a negative number") << fromStart << QStringLiteral("ply:-1") << -1 << false;
}

void TestGameModel::plyNamed()
{
    QFETCH(QString, pgn);
    QFETCH(QString, name);
    QFETCH(int, ply);
    QFETCH(bool, named);
    const GameModel model(readGame(pgn));
    const GameModel::NamedHalfMove target = model.plyNamed(name);
    QCOMPARE(target.named, named);
    QCOMPARE(target.ply.value_or(-1), ply);
}

// The game written back reads as the same game: tags, moves, each position's words, NAGs and
// marks, and the result; the variation is left out.
void TestGameModel::gameWrittenBack()
{
    const Pgn::Game game = readGame(coached);
    const QString written = Pgn::writeGame(game);
    QVERIFY2(!written.contains(u'('), qPrintable(written));
    const Pgn::Game again = readGame(written);
    QCOMPARE(again.tags.size(), game.tags.size());
    for (qsizetype i = 0; i < game.tags.size(); ++i) {
        QCOMPARE(again.tags.at(i).name, game.tags.at(i).name);
        QCOMPARE(again.tags.at(i).value, game.tags.at(i).value);
    }
    QCOMPARE(again.sanMoves(), game.sanMoves());
    QVERIFY(again.opening == game.opening);
    QCOMPARE(again.annotations.size(), game.annotations.size());
    for (qsizetype i = 0; i < game.annotations.size(); ++i)
        QVERIFY2(again.annotations.at(i) == game.annotations.at(i), qPrintable(QString::number(i)));
    QCOMPARE(game.annotations.at(2).nags, QStringList {QStringLiteral("$1")});
    QCOMPARE(game.annotations.at(4).nags, QStringList {QStringLiteral("$5")});
    QCOMPARE(game.annotations.at(2).comments,
             QStringList {QStringLiteral("Develops, and hits e5.")});
    QCOMPARE(again.result, QStringLiteral("1-0"));
    QCOMPARE(Pgn::writeGame(again), written);
    // Every line within PGN's export length.
    for (const QString &line : written.split(u'\n'))
        QVERIFY2(line.size() < 80, qPrintable(line));
}

// pgn-extract reads the game written without a complaint, to the same moves and final position,
// and keeps its comments.
void TestGameModel::gameWrittenAsPgnExtractReadsIt()
{
    if (pgnExtract().isEmpty())
        QSKIP("pgn-extract is not installed (make test-deps installs it).");
    QString games;
    for (const QString &text : {coached, readFile(QStringLiteral("pgn/engine-games.pgn"))}) {
        qsizetype at = 0;
        for (int i = 0; i < 4; ++i) {
            const Pgn::Reading reading = Pgn::read(QStringView(text).mid(at));
            if (!reading.game)
                break;
            at += reading.end;
            games += Pgn::writeGame(*reading.game) + u'\n';
        }
    }
    const Output output = runPgnExtract({QStringLiteral("-F")}, games.toUtf8());
    QVERIFY2(output.complaints.trimmed().isEmpty(), qPrintable(output.complaints));
    QVERIFY2(output.text.contains(QStringLiteral("[%csl Re5][%cal Gf3e5]")),
             qPrintable(output.text));
    QVERIFY(output.text.contains(QStringLiteral("Develops, and hits e5.")));
    QVERIFY(output.text.contains(
        QStringLiteral("r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4")));
}

void TestGameModel::annotationsWrittenAsNags_data()
{
    QTest::addColumn<QString>("annotation");
    QTest::addColumn<QString>("nag");
    // PGN's own numbers of the six suffix annotations.
    const std::pair<const char *, const char *> annotations[] = {
        {"!", "$1"}, {"?", "$2"}, {"!!", "$3"}, {"??", "$4"}, {"!?", "$5"}, {"?!", "$6"}};
    for (const auto &[annotation, nag] : annotations) {
        QTest::addRow("%s after its move", annotation) << QString::fromLatin1(annotation) << nag;
        QTest::addRow("%s standing alone", annotation)
            << u' ' + QString::fromLatin1(annotation) << nag;
    }
}

// A move's suffix annotation, after the move or apart from it, is read as its NAG and written
// back as that NAG.
void TestGameModel::annotationsWrittenAsNags()
{
    QFETCH(QString, annotation);
    QFETCH(QString, nag);
    const Pgn::Game game = readGame(QStringLiteral("[Event \"?\"]\n\n1. e4 e5 2. Nf3") +
                                    annotation + QStringLiteral(" *\n"));
    QCOMPARE(game.annotations.size(), 3);
    QCOMPARE(game.annotations.at(2).nags, QStringList {nag});
    QVERIFY(game.annotations.at(0).nags.isEmpty() && game.annotations.at(1).nags.isEmpty());
    const QString written = Pgn::writeGame(game);
    QVERIFY2(written.contains(QStringLiteral("2. Nf3 ") + nag + u' '), qPrintable(written));
    QCOMPARE(readGame(written).annotations.at(2).nags, QStringList {nag});
}

// A game written back as another program reads it: a tag's quotes and backslashes escaped, and
// the suffix annotations the NAGs that pgn-extract reads them as, in the game as given and in
// the game written back alike.
void TestGameModel::tagsAndAnnotationsAsPgnExtractReadsThem()
{
    const QString given = QStringLiteral(
        "[Event \"The \\\"Immortal\\\" game\"]\n[Site \"C:\\\\Games\\\\London\"]\n"
        "[Date \"1851.06.21\"]\n[Round \"?\"]\n[White \"Anderssen\"]\n[Black \"Kieseritzky\"]\n"
        "[Result \"*\"]\n\n1. e4! e5? 2. f4!! exf4?? 3. Bc4!? Qh4+?! *\n");
    const Pgn::Game game = readGame(given);
    QCOMPARE(game.tags.at(0).value, QStringLiteral("The \"Immortal\" game"));
    QCOMPARE(game.tags.at(1).value, QStringLiteral("C:\\Games\\London"));
    const QString written = Pgn::writeGame(game);
    QVERIFY2(written.contains(QStringLiteral("[Event \"The \\\"Immortal\\\" game\"]\n")),
             qPrintable(written));
    QVERIFY2(written.contains(QStringLiteral("[Site \"C:\\\\Games\\\\London\"]\n")),
             qPrintable(written));
    QCOMPARE(readGame(written).tags.at(0).value, game.tags.at(0).value);

    if (pgnExtract().isEmpty())
        QSKIP("pgn-extract is not installed (make test-deps installs it).");
    const Output ofGiven = runPgnExtract({}, given.toUtf8());
    const Output ofWritten = runPgnExtract({}, written.toUtf8());
    QVERIFY2(ofWritten.complaints.trimmed().isEmpty(), qPrintable(ofWritten.complaints));
    QVERIFY2(
        ofGiven.text.contains(QStringLiteral("1. e4 $1 e5 $2 2. f4 $3 exf4 $4 3. Bc4 $5 Qh4+ $6")),
        qPrintable(ofGiven.text));
    QCOMPARE(ofWritten.text, ofGiven.text);
}

QTEST_APPLESS_MAIN(TestGameModel)
#include "tst_gamemodel.moc"
