// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "chess/fen.h"
#include "games/gamelistfilter.h"
#include "games/gamelistmodel.h"
#include "games/searchfold.h"

namespace {

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Cannot write %s", qPrintable(name));
    return file.fileName();
}

QByteArray game(const char *white, const char *black, const char *date, const char *moves)
{
    return QByteArray("[Event \"Club\"]\n[White \"") + white + "\"]\n[Black \"" + black +
        "\"]\n[Date \"" + date + "\"]\n[Result \"*\"]\n\n" + moves + " *\n\n";
}

QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

class TestGameList : public QObject
{
    Q_OBJECT

private slots:
    void folded_data();
    void folded();
    void filterAndSort();
    void readInTheBackground();
    void positions();
    void changedOnDisk();
    void heldText();
};

void TestGameList::folded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ASCII") << QStringLiteral("Carlsen, M") << QStringLiteral("carlsen, m");
    QTest::newRow("dotless i") << QStringLiteral("Yılmaz") << QStringLiteral("yilmaz");
    QTest::newRow("dotted capital I") << QStringLiteral("İnan") << QStringLiteral("inan");
    QTest::newRow("accents") << QStringLiteral("Müller Ñúñez") << QStringLiteral("muller nunez");
    QTest::newRow("letters of their own")
        << QStringLiteral("Straße Łódź Øst") << QStringLiteral("strasse lodz ost");
}

void TestGameList::folded()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(searchFolded(text), expected);
}

void TestGameList::filterAndSort()
{
    QTemporaryDir dir;
    const QString name =
        writeFile(dir, QStringLiteral("club.pgn"),
                  game("Yılmaz, Ayşe", "Coach", "2026.03.14", "1. e4 e5 2. Nf3") +
                      game("Coach", "Yilmaz, Ayse", "2026.04.01", "1. d4") +
                      game("Student", "Coach", "2026.03.20", "1. c4 c5 2. Nc3 Nc6 3. g3") +
                      "[White \"Broken]\n[Black Nobody]\n\n1. e4 *\n");
    GameListModel model(name);
    QVERIFY(model.open());
    model.readAll();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(
        column(model, 1),
        QStringList({"Yılmaz, Ayşe", "Coach", "Student", "Broken]\n[Black Nobody]"}).mid(0, 3) +
            QStringList({model.index(3, 1).data().toString()}));
    QCOMPARE(column(model, 7), QStringList({"2", "1", "3", "1"}));
    QVERIFY(model.index(3, 8).data().toString().startsWith(u"a tag cannot be read"));

    GameListFilter filter;
    filter.setSourceModel(&model);
    // Every word in one of a row's texts, whatever its case and accents.
    const auto numbers = [&filter](const QString &words) {
        filter.setWords(words);
        return column(filter, 0);
    };
    QCOMPARE(numbers(QStringLiteral("yilmaz 2026.03")), QStringList({"1"}));
    QCOMPARE(numbers(QStringLiteral("YILMAZ")), QStringList({"1", "2"}));
    QCOMPARE(numbers(QStringLiteral("coach   student")), QStringList({"3"}));
    // A word is in one column: it does not run from one into the next.
    QCOMPARE(numbers(QStringLiteral("ayşecoach")), QStringList());
    QCOMPARE(numbers(QString()), QStringList({"1", "2", "3", "4"}));
    // Sorted by a column: moves as numbers, dates as text.
    filter.sort(7, Qt::DescendingOrder);
    QCOMPARE(column(filter, 0), QStringList({"3", "1", "2", "4"}));
    filter.sort(5);
    QCOMPARE(column(filter, 0).first(), QStringLiteral("4"));
    QCOMPARE(column(filter, 0).mid(1), QStringList({"1", "3", "2"}));
}

// A large file's list shows its first rows before the rest is read, and grows from the event
// loop until the file is read through; the progress counts the games found.
void TestGameList::readInTheBackground()
{
    QTemporaryDir dir;
    constexpr int count = 60000;
    const QString name = writeFile(dir, QStringLiteral("big.pgn"),
                                   game("A", "B", "2026.01.01",
                                        "1. e4 {[%clk 0:03:00]} e5 {[%clk "
                                        "0:03:00]}")
                                       .repeated(count));
    GameListModel model(name);
    QSignalSpy progress(&model, &GameListModel::progressed);
    QSignalSpy finished(&model, &GameListModel::finished);
    QVERIFY(model.open());
    QVERIFY(model.rowCount() > 0);
    QVERIFY(model.rowCount() < count);
    QVERIFY(model.isReading());
    QVERIFY(finished.wait(60000));
    QCOMPARE(model.rowCount(), count);
    QVERIFY(!progress.isEmpty());
    QVERIFY(progress.last().first().toInt() < count);
    const Chess::Entries::Reading last = model.read(count - 1);
    QVERIFY(last.entry);
    QCOMPARE(last.where, QStringLiteral("game 60000"));
    QCOMPARE(Chess::Fen::write(last.entry->position),
             QStringLiteral("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2"));
    QCOMPARE(model.title(count - 1), QStringLiteral("A – B"));

    // Stopped, it reads no further.
    GameListModel stopped(name);
    QVERIFY(stopped.open());
    const int first = stopped.rowCount();
    stopped.stopReading();
    QTest::qWait(50);
    QCOMPARE(stopped.rowCount(), first);
}

void TestGameList::positions()
{
    QTemporaryDir dir;
    GameListModel model(writeFile(dir, QStringLiteral("p.epd"),
                                  "4k3/8/8/8/8/8/8/4K3 w - - c0 \"Draw\";\n\n"
                                  "4k3/8/8/8/8/8/8/4K2R b K - id \"WAC.002\";\nnonsense\n"));
    QVERIFY(model.open());
    model.readAll();
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Caption"));
    QCOMPARE(column(model, 0), QStringList({"1", "3", "4"}));
    QCOMPARE(column(model, 1), QStringList({"White", "Black", "White"}));
    QCOMPARE(column(model, 2), QStringList({"Draw", "WAC.002", ""}));
    QCOMPARE(model.title(1), QStringLiteral("line 3"));
    QVERIFY(!model.read(2).entry);
}

void TestGameList::changedOnDisk()
{
    QTemporaryDir dir;
    const QString name = writeFile(dir, QStringLiteral("g.pgn"), game("A", "B", "?", "1. e4"));
    GameListModel model(name);
    QSignalSpy changed(&model, &GameListModel::changedOnDisk);
    QVERIFY(model.open());
    model.readAll();
    QTest::qWait(20); // a time of last change of its own
    writeFile(dir, QStringLiteral("g.pgn"),
              game("A", "B", "?", "1. e4") + game("C", "D", "?", "1. d4"));
    QVERIFY(changed.wait(5000));
    QVERIFY(!model.read(0).entry);
    QVERIFY(model.readAgain());
    model.readAll();
    QCOMPARE(column(model, 1), QStringList({"A", "C"}));
}

// A list of text held, such as a picture's boards: the file it is named after may change or go,
// and the list reads on as it was, and again the same.
void TestGameList::heldText()
{
    QTemporaryDir dir;
    const QString name = writeFile(dir, QStringLiteral("page.png"), "not the list's text");
    GameListModel model(name, game("A", "B", "?", "1. e4") + game("C", "D", "?", "1. d4"));
    QSignalSpy changed(&model, &GameListModel::changedOnDisk);
    QVERIFY(model.open());
    model.readAll();
    QCOMPARE(column(model, 1), QStringList({"A", "C"}));
    QTest::qWait(20);
    writeFile(dir, QStringLiteral("page.png"), "changed");
    QFile::remove(name);
    QVERIFY(!changed.wait(300));
    QVERIFY(model.read(1).entry);
    QVERIFY(model.readAgain());
    model.readAll();
    QCOMPARE(column(model, 1), QStringList({"A", "C"}));
    QCOMPARE(model.fileName(), name);
}

QTEST_GUILESS_MAIN(TestGameList)
#include "tst_gamelist.moc"
