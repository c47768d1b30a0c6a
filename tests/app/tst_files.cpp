// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Files of games and diagrams from the window: Open and the game list, Next and Previous Game,
// Save Diagram As, Save Game As, Add to Collection and Export Worksheet, each through its keys
// and its dialogs as the user meets them.

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "app/filemodel.h"
#include "app/gamelistdialog.h"
#include "app/worksheetdialog.h"
#include "chess/fen.h"
#include "chess/gamefile.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"
#include "testsupport.h"

namespace {

const QKeySequence openKeys(Qt::CTRL | Qt::Key_O);
const QKeySequence saveKeys(Qt::CTRL | Qt::Key_S);
const QKeySequence collectKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
const QKeySequence nextKeys(Qt::CTRL | Qt::Key_PageDown);
const QKeySequence previousKeys(Qt::CTRL | Qt::Key_PageUp);
const QKeySequence listKeys(Qt::CTRL | Qt::Key_L);

// Twenty games of a lesson: players, dates and openings apart, the fourth with a move that is no
// move, and its eleventh with a tag that cannot be read.
QByteArray lesson()
{
    const char *const openings[] = {"1. e4 e5 2. Nf3", "1. d4 d5", "1. c4", "1. Nf3 Nf6 2. g3"};
    QByteArray games;
    for (int i = 1; i <= 20; ++i) {
        const QByteArray white = i % 5 == 0 ? "Yılmaz, Ayşe" : "Student " + QByteArray::number(i);
        const QByteArray moves = i == 4 ? "1. e4 e5 2. Ke3 Nf6 3. Qh9" : openings[i % 4];
        games += "[Event \"Lesson\"]\n[Date \"2026.0" + QByteArray::number(1 + i % 3) +
            ".01\"]\n[White \"" + white + "\"]\n[Black \"Coach\"]\n[Result \"*\"]\n" +
            (i == 11 ? "[Annotator Nobody]\n" : "") + "\n" + moves + " *\n\n";
    }
    return games;
}

QString fenOf(const MainWindow &window)
{
    return Chess::Fen::write(MainWindowInspector(window).position());
}

// The position a game of the file ends in, as Chess reads it.
QString endOf(const QString &fileName, int entry)
{
    Chess::GameFile file(fileName);
    file.open();
    file.indexPast(entry);
    return Chess::Fen::write(file.read(entry - 1).entry->position);
}

// A handler that types into the modal input dialog and accepts it.
std::function<void(QWidget *)> typeText(const QString &text)
{
    return [text](QWidget *modal) {
        auto *dialog = qobject_cast<QInputDialog *>(modal);
        if (!dialog) {
            modal->close();
            QFAIL("expected an input dialog");
        }
        dialog->setTextValue(text);
        dialog->accept();
    };
}

// A handler that accepts the file dialog with what it proposes, noting its selection.
std::function<void(QWidget *)> acceptProposed(QStringList *proposed)
{
    return [proposed](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            QFAIL("expected the file dialog");
        }
        *proposed = dialog->selectedFiles();
        static_cast<QDialog *>(dialog)->accept();
    };
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openAndChoose();
    void openOneAtOnce();
    void damagedGames();
    void entryOfTheCommandLine();
    void saveDiagramAndGame();
    void collectAndPrint();
    void collectionsKeptWhole_data();
    void collectionsKeptWhole();

private:
    // The keys pressed in the window, made active again after the dialogs before.
    void press(const QKeySequence &keys)
    {
        QApplication::setActiveWindow(w);
        QTest::keySequence(w, keys);
    }

    MainWindow *w = nullptr;
    QTemporaryDir dir;
};

void TestFiles::init()
{
    w = new MainWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->activateWindow();
}

void TestFiles::cleanup()
{
    delete w;
    w = nullptr;
}

// Open on a file of twenty games lists them; a filter finds two of them as it is typed, the
// arrow keys move in the list while the filter keeps the focus, Enter shows the game; Next and
// Previous Game move through the list as it is filtered.
void TestFiles::openAndChoose()
{
    const QString name = dir.filePath(QStringLiteral("lesson.pgn"));
    QVERIFY(writeFile(name, lesson()));
    QStringList titles;
    bool filterFocused = false;
    const int modals = handleModals([&] { press(openKeys); },
                                    {chooseFile(name), [&](QWidget *modal) {
                                         auto *list = qobject_cast<GameListDialog *>(modal);
                                         QVERIFY(list);
                                         titles << list->windowTitle();
                                         filterFocused = list->focusWidget() == list->filterEdit();
                                         QTest::keyClicks(list->filterEdit(), "YILMAZ 2026.03");
                                         titles << list->windowTitle();
                                         QTest::keyClick(list->filterEdit(), Qt::Key_Down);
                                         QTest::keyClick(list->filterEdit(), Qt::Key_Return);
                                     }});
    QCOMPARE(modals, 2);
    QVERIFY(filterFocused);
    // Games 5, 10, 15 and 20 are Yılmaz's, 5 and 20 of March; Down moves from the first to the
    // second.
    QCOMPARE(titles, (QStringList {"Games in lesson.pgn", "Games in lesson.pgn (2 of 20)"}));
    QCOMPARE(fenOf(*w), endOf(name, 20));
    QCOMPARE(w->Ui::MainWindow::statusBar->currentMessage(),
             QStringLiteral("Game 20 of 20: Yılmaz, Ayşe – Coach. After 2. Nf3 (the end)"));

    // The list again, at the game shown, filtered by the player alone: Up moves to the one
    // before.
    QCOMPARE(handleModals([&] { press(listKeys); }, {[&](QWidget *modal) {
                              auto *list = qobject_cast<GameListDialog *>(modal);
                              QVERIFY(list);
                              list->filterEdit()->clear();
                              QTest::keyClicks(list->filterEdit(), "yilmaz");
                              QTest::keyClick(list->filterEdit(), Qt::Key_Up);
                              QTest::keyClick(list->filterEdit(), Qt::Key_Enter);
                          }}),
             1);
    QCOMPARE(fenOf(*w), endOf(name, 15));
    QCOMPARE(w->Ui::MainWindow::statusBar->currentMessage(),
             QStringLiteral("Game 15 of 20: Yılmaz, Ayşe – Coach. After 2. g3 (the end)"));
    // Stepping keeps the game's name.
    press(QKeySequence(Qt::Key_PageUp));
    QCOMPARE(w->Ui::MainWindow::statusBar->currentMessage(),
             QStringLiteral("Game 15 of 20: Yılmaz, Ayşe – Coach. After 1... Nf6 (half-move 2 of "
                            "3)"));
    // Through the list as it is filtered: 5, 10, 15, 20.
    press(nextKeys);
    QCOMPARE(fenOf(*w), endOf(name, 20));
    press(nextKeys); // the last: nothing happens
    QCOMPARE(fenOf(*w), endOf(name, 20));
    press(previousKeys);
    QCOMPARE(fenOf(*w), endOf(name, 15));

    // An edit of the pieces leaves the game; the file stays open.
    placePiece(*w, 0, 4, 0);
    QVERIFY(!w->showsGame());
    press(previousKeys);
    QCOMPARE(fenOf(*w), endOf(name, 10));
    QVERIFY(w->showsGame());
}

void TestFiles::openOneAtOnce()
{
    const QString name = dir.filePath(QStringLiteral("one.fen"));
    QVERIFY(writeFile(name, "# a study\n4k3/8/8/8/8/8/8/R3K3 b Q - 0 40\n"));
    QCOMPARE(handleModals([&] { press(openKeys); }, {chooseFile(name)}), 1);
    QCOMPARE(fenOf(*w), QStringLiteral("4k3/8/8/8/8/8/8/R3K3 b Q - 0 40"));
    QCOMPARE(w->Ui::MainWindow::statusBar->currentMessage(), QStringLiteral("Position 1 of 1"));
}

// A game whose tags cannot be read is listed with a note; one whose moves cannot be read gives the
// message a paste of it gives, and the board is kept.
void TestFiles::damagedGames()
{
    const QString name = dir.filePath(QStringLiteral("lesson.pgn"));
    QVERIFY(writeFile(name, lesson()));
    QVERIFY(w->openFile(name, 3));
    const QString before = fenOf(*w);
    const GameListModel &list = *w->fileModel().list;
    QVERIFY(list.index(10, 8).data().toString().startsWith(u"a tag cannot be read"));
    BoxSeen box;
    QCOMPARE(handleModals([&] { press(nextKeys); }, {answerBox(&box)}), 1);
    QCOMPARE(box.title, QStringLiteral("Open File"));
    QVERIFY2(box.text.contains(u"game 4: Move 2 for White, Ke3"), qPrintable(box.text));
    QCOMPARE(fenOf(*w), before);
}

// `morvanta FILE --game N`: the game shown; one the file does not hold is named in a message.
void TestFiles::entryOfTheCommandLine()
{
    const QString name = dir.filePath(QStringLiteral("lesson.pgn"));
    QVERIFY(writeFile(name, lesson()));
    QVERIFY(w->openFile(name, 20));
    QCOMPARE(fenOf(*w), endOf(name, 20));
    QVERIFY(w->Ui::MainWindow::statusBar->currentMessage().startsWith(
        u"Game 20 of 20: Yılmaz, Ayşe – Coach."));
    BoxSeen box;
    QCOMPARE(handleModals([&] { QVERIFY(!w->openFile(name, 21)); }, {answerBox(&box)}), 1);
    QVERIFY2(box.text.endsWith(u"the file holds 20 games; 21 is not one of them."),
             qPrintable(box.text));
    QCOMPARE(fenOf(*w), endOf(name, 20));
}

// What Save Diagram As writes is what Copy Position as PGN copies, and opened it gives back the
// diagram: its position, marks and side. Save Game As writes the game that Copy Game as PGN copies.
void TestFiles::saveDiagramAndGame()
{
    const QString game = dir.filePath(QStringLiteral("game.pgn"));
    QVERIFY(writeFile(game, "[White \"A\"]\n\n1. e4 {[%csl Gd5][%cal Re2e4]} e5 2. Nf3 *\n"));
    QVERIFY(w->openFile(game));
    w->actFlipBoard();
    const MainWindowInspector inspect(*w);
    const QString fen = fenOf(*w);
    const QString marks = Chess::MarkCommands::write(inspect.marks());

    const QString diagram = dir.filePath(QStringLiteral("diagram")); // .pgn is added
    QCOMPARE(handleModals([&] { press(saveKeys); }, {chooseFile(diagram)}), 1);
    QFile saved(diagram + QLatin1String(".pgn"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readAll()),
             Chess::Pgn::write(inspect.position(), inspect.marks(), Side::Black));

    // Saving again asks before the file is replaced: the dialog itself, or the program after it
    // where the platform's dialog asks nothing.
    BoxSeen box;
    QVERIFY(handleModals([&] { press(saveKeys); },
                         {chooseFile(saved.fileName()), answerBox(&box, QMessageBox::Yes)}) >= 2);
    QVERIFY2(box.text.contains(u"already exists") || box.text.contains(u"replace"),
             qPrintable(box.text));

    const QString gameCopy = dir.filePath(QStringLiteral("copy.pgn"));
    QVERIFY(handleModal([&] { w->actSaveGameAs(); }, chooseFile(gameCopy)));
    QFile copy(gameCopy);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    const Chess::Pgn::Reading read = Chess::Pgn::read(QString::fromUtf8(copy.readAll()));
    QVERIFY(read.game);
    QCOMPARE(read.game->sanMoves(), (QStringList {"e4", "e5", "Nf3"}));

    w->actNewBoard();
    QVERIFY(w->openFile(saved.fileName()));
    QCOMPARE(fenOf(*w), fen);
    QCOMPARE(Chess::MarkCommands::write(inspect.marks()), marks);
    QCOMPARE(inspect.bottom(), Side::Black);
}

// Twelve diagrams gathered into a collection, each with its caption, in twelve short steps: the
// next Add to Collection offers the same file. Its worksheet holds the twelve.
void TestFiles::collectAndPrint()
{
    const QString collection = dir.filePath(QStringLiteral("lesson-diagrams.pgn"));
    QStringList proposed;
    for (int i = 1; i <= 12; ++i) {
        w->actNewBoard();
        placePiece(*w, i % 8, 0, 0);
        placePiece(*w, 4, 7, 6);
        const auto pickFile = i == 1 ? chooseFile(collection) : acceptProposed(&proposed);
        QCOMPARE(
            handleModals([&] { press(collectKeys); },
                         {typeText(QStringLiteral("Diagram %1: White to play").arg(i)), pickFile}),
            2);
        if (i > 1)
            QCOMPARE(proposed, QStringList {collection});
    }
    Chess::GameFile file(collection);
    QVERIFY(file.open());
    file.indexPast(100);
    QCOMPARE(file.entries().size(), 12);
    for (int i = 0; i < 12; ++i) {
        const Chess::Entries::Reading reading = file.read(i);
        QVERIFY(reading.entry);
        QCOMPARE(reading.entry->game->openingWords(),
                 QStringLiteral("Diagram %1: White to play").arg(i + 1));
    }

    // The worksheet of the collection: the dialog's choices, then the save dialog.
    const QString sheet = dir.filePath(QStringLiteral("sheet.pdf"));
    QCOMPARE(handleModals([&] { w->actExportWorksheet(); },
                          {[](QWidget *modal) {
                               auto *dialog = qobject_cast<WorksheetDialog *>(modal);
                               QVERIFY(dialog);
                               dialog->findChildren<QSpinBox *>().at(0)->setValue(3);
                               dialog->accept();
                           },
                           chooseFile(sheet)}),
             2);
    QFile pdf(sheet);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    // Three by three to a page: two pages of twelve diagrams.
    QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), qsizetype(2));
}

void TestFiles::collectionsKeptWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    QTest::newRow("text but no game")
        << QByteArray("Notes for Tuesday\n") << QStringLiteral("it holds text, but no game of PGN");
    QTest::newRow("not text") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)
                              << QStringLiteral("it is not a text file");
}

// A collection that cannot take a diagram is left as it was, and the message says why.
void TestFiles::collectionsKeptWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    const QString name = dir.filePath(QStringLiteral("notes.pgn"));
    QVERIFY(writeFile(name, bytes));
    BoxSeen box;
    QCOMPARE(handleModals([&] { press(collectKeys); },
                          {typeText(QStringLiteral("x")), chooseFile(name), answerBox(&box)}),
             3);
    QVERIFY2(box.text.contains(problem), qPrintable(box.text));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

QTEST_MAIN(TestFiles)
#include "tst_files.moc"
