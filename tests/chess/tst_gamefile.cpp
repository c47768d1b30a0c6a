// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "chess/entries.h"
#include "chess/fen.h"
#include "chess/gamefile.h"
#include "chess/gameindex.h"

using namespace Chess;

namespace {

// The path is looked up with QFINDTESTDATA, and a file that cannot be opened ends the whole test
// program through qFatal, since the data functions call this while still building their rows.
QByteArray fixture(const QString &name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("pgn/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("No %s", qPrintable(name));
    return file.readAll();
}

// The entries of the bytes, given to the indexer `piece` bytes at a time, as a file is read.
QList<IndexEntry> indexed(const QByteArray &bytes, Entries::Format format, qsizetype piece,
                          TextEncoding encoding = TextEncoding::Utf8)
{
    GameIndexer indexer(format, encoding);
    QByteArray pending;
    qint64 start = 0;
    // With 12 bytes and a piece of 5, `at` goes 5, 10, 15: three calls, the last holding 2 new
    // bytes and `last` set. Empty input never enters the loop, so the indexer is not called at
    // all.
    for (qsizetype at = 0; at < bytes.size() || !pending.isEmpty();) {
        pending += bytes.mid(at, piece);
        at += piece;
        const bool last = at >= bytes.size();
        const qsizetype taken = indexer.take(pending, start, last);
        // Bytes the indexer did not take stay in front of the next piece. `start` must therefore
        // advance by `taken`, not by `piece`, to remain the offset in `bytes` of the first pending
        // byte.
        pending.remove(0, taken);
        start += taken;
        // The end is announced once only. Without this, bytes left in `pending` would keep the
        // loop running with nothing new to add.
        if (last)
            break;
    }
    return indexer.entries();
}

// What a reading shows, to compare two of them.
QString summary(const Entries::Reading &reading)
{
    if (!reading.entry)
        return QStringLiteral("problem: ") + reading.problem;
    // Two readings compare equal when their final positions and warnings agree; a failed reading
    // compares by its problem instead.
    return Fen::write(reading.entry->position) + u' ' + reading.warning;
}

// Opening with WriteOnly replaces what an existing file held, which lets a test overwrite a file
// under an open GameFile. The bytes are flushed when `file` is destroyed on return, before the
// caller uses the path.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(name));
    return file.fileName();
}

} // namespace

// Qt Test runs the slots as separate tests, calling a slot's `_data` partner first to fill its
// rows. Some feed bytes straight to the indexer through `indexed`, so that the piece size can be
// chosen; others write a real file and go through GameFile: open, index, then read entries by
// number. Each test that needs files makes its own temporary directory, so none depends on the
// order they run in.
class TestGameFile : public QObject
{
    Q_OBJECT

private slots:
    void entriesAsTheTextReaderFindsThem_data();
    void entriesAsTheTextReaderFindsThem();
    void listedTags();
    void positionsOfLines();
    void encodings();
    void badFiles_data();
    void badFiles();
    void longestLine();
    void changedOnDisk();
};

// Text whose ends of games are hard to find: the index finds the same games, with the same text,
// as reading the whole text does, read in pieces of any size.
void TestGameFile::entriesAsTheTextReaderFindsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("coached") << fixture(QStringLiteral("coached.pgn"));
    QTest::newRow("engine games") << fixture(QStringLiteral("engine-games.pgn"));
    QTest::newRow("rules") << fixture(QStringLiteral("rules.pgn"));
    // `[Event]` after a `%` in the first column and `1-0` after a `;` look like a tag and a
    // result, but PGN takes the one as an escaped line and the other as a comment, so neither may
    // split a game.
    QTest::newRow("escaped lines, BOM, halves")
        << QByteArray("\xEF\xBB\xBF% a note\n[Event \"a\"]\n1. e4 \xC2\xBD-\xC2\xBD\n%[Event]\n"
                      "[Event \"b\"]\n1. d4 ; 1-0 in a comment\n1-0");
    QTest::newRow("a byte order mark inside a move")
        << QByteArray("[Event \"a\"] Rcventgin\xEF\xBB\xBF[Event \"b\"] 1. e4\xEF\xBB\xBF *");
    // The `1-0` inside the brackets belongs to the variation and must not end the game. The `*`
    // that does end it stands between two no-break spaces, each two bytes long in UTF-8.
    QTest::newRow("no-break spaces and results in variations")
        << QByteArray("1. e4 (1. d4 1-0) e5\xC2\xA0*\xC2\xA0[White \"x\"] 1. c4 0-1\n");
    QTest::newRow("tags after moves, bad brackets")
        << QByteArray("[Event \"a\"]\n[bad\n1. e4 [Event \"b\"] [x] 1. d4 {open");
    QTest::newRow("move numbers, NAGs and e.p.")
        << QByteArray("1.e4 $1 1... e5!? 2 Nf3 e.p. *\n12... Kd7 1/2-1/2 3.");
    QTest::newRow("a bracket without a tag after a game, on its line")
        << QByteArray("[Event \"x\"] 1. e4 * [x] [Event \"y\"] 1. d4 *");
    // 3000 tags of 3 bytes and 2000 of 12 make 33000 bytes without a line break, so even pieces of
    // 4096 bytes cut the line eight times.
    QTest::newRow("one long line of tags")
        << QByteArray("[a]").repeated(3000) + QByteArray("[Event \"x\"] ").repeated(2000);
    QTest::newRow("comments and quotes")
        << QByteArray("[White \"a \\\"b\\\" c\"]\n{ } } 1. e4 {[%csl Ga1]} *\n[Black \"q\"x\"]");
}

void TestGameFile::entriesAsTheTextReaderFindsThem()
{
    QFETCH(QByteArray, bytes);
    const QString text = QString::fromUtf8(bytes);
    const QList<Entries::Reading> expected =
        *Entries::readAll(text, Entries::Format::Pgn, 1000000, Entries::GamePosition::End);
    // Pieces of one byte split every token and every multi-byte character; a piece of the full
    // size hands over everything in a single call that is also the last.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), qsizetype(4096), bytes.size()}) {
        const QList<IndexEntry> entries = indexed(bytes, Entries::Format::Pgn, piece);
        QCOMPARE(entries.size(), expected.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // `start` and `end` are byte offsets, the end exclusive, so the game is cut from the
            // bytes and decoded afterwards. Cutting the decoded text would go wrong after the
            // first non-ASCII letter.
            const QByteArray game =
                bytes.mid(entries.at(i).start, entries.at(i).end - entries.at(i).start);
            QCOMPARE(summary(Entries::readEntry(QString::fromUtf8(game), Entries::Format::Pgn)),
                     summary(expected.at(i)));
            // Each entry begins where the one before it ended, so no byte between two games is
            // lost or counted twice.
            if (i > 0)
                QCOMPARE(entries.at(i).start, entries.at(i - 1).end);
        }
    }
}

void TestGameFile::listedTags()
{
    const QByteArray bytes =
        "[Event \"Spring \\\"Open\\\"\"]\n[White \"Yılmaz, Ayşe\"]\n[Black \"Coach\"]\n"
        "[Result \"1-0\"]\n[Date \"2026.03.14\"]\n[ECO \"C42\"]\n[White \"second\"]\n\n"
        "1. e4 e5 (1... c5 2. Nf3) 2. Nf3 {good} Nf6 3. Nxe5 1-0\n\n"
        "[White Broken]\n[Black \"B\"]\n\n1. d4 *\n";
    const QList<IndexEntry> entries = indexed(bytes, Entries::Format::Pgn, 5);
    QCOMPARE(entries.size(), 2);
    const IndexEntry &first = entries.at(0);
    QCOMPARE(first.tag(ListedTag::Event), QStringLiteral("Spring \"Open\""));
    // The game has a later White tag, "second"; the first one is kept.
    QCOMPARE(first.tag(ListedTag::White), QStringLiteral("Yılmaz, Ayşe"));
    QCOMPARE(first.tag(ListedTag::Black), QStringLiteral("Coach"));
    QCOMPARE(first.tag(ListedTag::Result), QStringLiteral("1-0"));
    QCOMPARE(first.tag(ListedTag::Date), QStringLiteral("2026.03.14"));
    QCOMPARE(first.tag(ListedTag::Eco), QStringLiteral("C42"));
    // Counted are e4, e5, Nf3, Nf6 and Nxe5; the two moves of the variation are not.
    QCOMPARE(first.halfMoves, 5);
    QVERIFY(first.damage.isEmpty());
    // A tag that cannot be read is noted, and the game still listed.
    const IndexEntry &second = entries.at(1);
    QCOMPARE(second.damage, QStringLiteral("a tag cannot be read: [White Broken]"));
    QCOMPARE(second.tag(ListedTag::Black), QStringLiteral("B"));
    // The unreadable tag leaves White null, while the Black tag after it is still listed.
    QVERIFY(second.tag(ListedTag::White).isNull());
}

void TestGameFile::positionsOfLines()
{
    const QByteArray bytes =
        "# puzzles\n\n6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";\n"
        "4k3/8/8/8/8/8/8/4K2R b K - c0 \"Castle\"; id \"x\";\r\n"
        "not a position\n4k3/8/8/8/8/8/8/4K3 b - - 0 12";
    const QList<IndexEntry> entries = indexed(bytes, Entries::Format::Lines, 3);
    QCOMPARE(entries.size(), 4);
    // Lines count from 1 and include the comment and the blank line, which give no entries
    // themselves.
    QCOMPARE(entries.at(0).line, 3);
    QCOMPARE(entries.at(0).caption, QStringLiteral("back rank"));
    // This line has both a `c0` comment and an `id`; the comment is the caption.
    QCOMPARE(entries.at(1).caption, QStringLiteral("Castle"));
    QCOMPARE(entries.at(1).sideToMove, Side::Black);
    // A line that is no position still takes an entry, so the numbering of later entries holds;
    // only reading it, as entry 2 below, fails.
    QCOMPARE(entries.at(2).line, 5);
    QCOMPARE(entries.at(3).line, 6);
    QCOMPARE(entries.at(3).sideToMove, Side::Black);

    QTemporaryDir dir;
    GameFile file(writeFile(dir, QStringLiteral("p.epd"), bytes));
    QVERIFY(file.open());
    // Entry 10 lies past the four there are, so indexing runs to the end of the file.
    file.indexPast(10);
    QVERIFY(file.indexed());
    QCOMPARE(file.read(1).where, QStringLiteral("line 4"));
    // The line gives no move counters, and they are written as 0 and 1.
    QCOMPARE(Fen::write(file.read(1).entry->position),
             QStringLiteral("4k3/8/8/8/8/8/8/4K2R b K - 0 1"));
    QVERIFY(!file.read(2).entry);
    QCOMPARE(file.read(3).entry->position.moveNumber(), quint32(12));
}

// A file is UTF-8 until a byte says otherwise; then all of it is Latin-1, as the text reader
// reads it, the games before that byte as well.
void TestGameFile::encodings()
{
    QTemporaryDir dir;
    const QByteArray utf8 = "[White \"M\xC3\xBCller\"]\n1. e4 *\n";
    const QByteArray latin1 = "[White \"M\xFCller\"]\n1. d4 *\n";
    // At 20 bytes a game, this puts 400000 bytes between the first game and the byte that is not
    // UTF-8, so the first is indexed long before the encoding is settled.
    const QByteArray filler = QByteArray("[Event \"x\"]\n1. c4 *\n").repeated(20000);

    GameFile both(writeFile(dir, QStringLiteral("both.pgn"), utf8 + filler + latin1));
    QVERIFY(both.open());
    both.indexPast(100000);
    QCOMPARE(both.entries().size(), 20002);
    // The two UTF-8 bytes of ü turn into two Latin-1 letters, which shows that the first entry was
    // made anew.
    QCOMPARE(both.entries().first().tag(ListedTag::White), QStringLiteral("MÃ¼ller"));
    QCOMPARE(both.entries().last().tag(ListedTag::White), QStringLiteral("Müller"));
    QCOMPARE(Fen::write(both.read(20001).entry->position).left(8), QStringLiteral("rnbqkbnr"));

    // In Latin-1, the bytes of UTF-8's ½ are two letters each, and no result.
    GameFile halves(
        writeFile(dir, QStringLiteral("halves.pgn"),
                  "1. e4 \xC2\xBD-\xC2\xBD 1. d4 \xBD-\xBD\n[White \"M\xFCller\"] 1. c4 *\n"));
    QVERIFY(halves.open());
    halves.indexPast(10);
    // Only the lone `\xBD-\xBD` ends a game here. Had the earlier UTF-8 halves counted as a result
    // too, there would be three entries.
    QCOMPARE(halves.entries().size(), 2);

    GameFile plain(writeFile(dir, QStringLiteral("utf8.pgn"), utf8 + filler));
    QVERIFY(plain.open());
    plain.indexPast(0);
    QCOMPARE(plain.entries().first().tag(ListedTag::White), QStringLiteral("Müller"));
}

void TestGameFile::badFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("zeros") << QByteArray(1024 * 1024, '\0')
                           << QStringLiteral("it is not a text file");
    // The length is given because the bytes contain zeros: without it the array would stop after
    // the first 8.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                               << QStringLiteral("it is not a text file");
    QTest::newRow("a game without end")
        << QByteArray("[Event \"x\"]\n1. e4 ") + QByteArray(2 * GameIndexer::LongestGame, 'a') +
            QByteArray("\n*\n[Event \"y\"]\n1. d4 *\n")
        << QStringLiteral("game 1 is far too long, and the rest of the file is not read");
}

// A file that holds no games is refused at its start; one whose game never ends is read no
// further than the longest game.
void TestGameFile::badFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    GameFile file(writeFile(dir, QStringLiteral("bad.pgn"), bytes));
    // A file may be refused by `open` already or only while indexing; the problem is checked the
    // same way for both.
    if (file.open())
        file.indexPast(10);
    QCOMPARE(file.problem(), problem);
    QVERIFY(file.bytesIndexed() <= GameIndexer::LongestGame);
    if (!file.entries().isEmpty()) {
        QCOMPARE(file.read(0).problem, QStringLiteral("far too long for a game"));
        QCOMPARE(file.read(0).where, QStringLiteral("game 1"));
    }
    // Reading just the first entry by file name must fail on these files too, with some problem
    // named.
    const Entries::Reading first = Entries::readFirst(file.fileName());
    QVERIFY(!first.entry);
    QVERIFY(!first.problem.isEmpty());
}

void TestGameFile::longestLine()
{
    QTemporaryDir dir;
    const QByteArray position = "4k3/8/8/8/8/8/8/4K3 w - - 0 1\n";
    GameFile file(
        writeFile(dir, QStringLiteral("long.fen"),
                  position + QByteArray(GameIndexer::LongestLine * 3, 'x') + '\n' + position));
    QVERIFY(file.open());
    file.indexPast(10);
    QCOMPARE(file.entries().size(), 3);
    QCOMPARE(file.read(1).problem, QStringLiteral("far too long for a position"));
    QCOMPARE(file.read(1).where, QStringLiteral("line 2"));
    QCOMPARE(file.read(2).where, QStringLiteral("line 3"));
    QVERIFY(file.read(2).entry);
}

void TestGameFile::changedOnDisk()
{
    QTemporaryDir dir;
    const QString name = writeFile(dir, QStringLiteral("g.pgn"), "1. e4 *\n1. d4 *\n");
    GameFile file(name);
    QVERIFY(file.open());
    file.indexPast(10);
    QVERIFY(file.read(1).entry);
    // The new file is 8 bytes, where the indexed one had 16, so the offsets kept for the second
    // game now point past its end. Reading must report the change instead of using them.
    writeFile(dir, QStringLiteral("g.pgn"), "1. c4 *\n");
    QVERIFY(file.changedOnDisk());
    QCOMPARE(file.read(1).problem, QStringLiteral("the file has changed since it was read"));
    // A file that is gone counts as changed as well.
    QFile::remove(name);
    QVERIFY(file.changedOnDisk());
}

QTEST_GUILESS_MAIN(TestGameFile)
#include "tst_gamefile.moc"
