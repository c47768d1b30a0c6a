// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Boards read from pictures in the window: a picture pasted, dropped as data or as a file, and
// opened; text that is a position before the picture it came with; a page of several boards as a
// list of them; and a picture with no board refused with the board left as it was.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/diagramexport.h"
#include "app/filemodel.h"
#include "app/gamelistdialog.h"
#include "chess/entries.h"
#include "chess/fen.h"
#include "testsupport.h"

namespace {

const QString middlegame =
    QStringLiteral("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
const QString endgame = QStringLiteral("8/5pk1/6p1/8/3P4/5PK1/8/8 w - - 0 1");

// The diagram of a position as the program draws it, in a piece set the classifier was never
// shown, seen from `bottom`: a picture as another program's board would be.
QImage pictureOf(const QString &fen, Side bottom = Side::White)
{
    MainWindow drawer;
    DiagramStyle style;
    style.pieces = *DiagramStyle::pieceSetNamed(QStringLiteral("book"));
    drawer.setDiagramStyle(style);
    Diagram diagram = drawer.diagramOf(*Chess::Entries::readText(fen).entry, bottom, false);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!DiagramExport::writePng(diagram, &buffer, 480))
        qFatal("The diagram cannot be drawn");
    return QImage::fromData(bytes, "PNG");
}

// A page of three diagrams, two above and one below, each with a margin of page around it.
QImage pageOf(const QStringList &fens, const QList<Side> &bottoms)
{
    constexpr int cell = 560;
    QImage page(2 * cell, 2 * cell, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int i = 0; i < fens.size(); ++i)
        painter.drawImage(QPoint((i % 2) * cell + 40, (i / 2) * cell + 40),
                          pictureOf(fens.at(i), bottoms.at(i)));
    return page;
}

QString shownFen(const MainWindow &window)
{
    return Chess::Fen::write(MainWindowInspector(window).position());
}

} // namespace

class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        w = std::make_unique<MainWindow>();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }

    // A screenshot on the clipboard is pasted as the position it shows, from the side it shows,
    // and the status bar says it was read.
    void pasted_data()
    {
        QTest::addColumn<QString>("fen");
        QTest::addColumn<Side>("bottom");
        QTest::newRow("a middlegame") << middlegame << Side::White;
        QTest::newRow("an endgame from Black") << endgame << Side::Black;
    }

    void pasted()
    {
        QFETCH(QString, fen);
        QFETCH(Side, bottom);
        auto *data = new QMimeData;
        data->setImageData(pictureOf(fen, bottom));
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::keySequence(w.get(), QKeySequence::Paste);
        QCOMPARE(shownFen(*w), fen);
        QCOMPARE(MainWindowInspector(*w).bottom(), bottom);
        QVERIFY2(w->Ui::MainWindow::statusBar->currentMessage().startsWith(
                     QStringLiteral("Read from the picture")),
                 qPrintable(w->Ui::MainWindow::statusBar->currentMessage()));
    }

    // The board's menu offers Paste Position for a picture, as for text, and not for nothing.
    void pasteOffered()
    {
        const QPoint at = w->graphicsView->mapFromScene(QPointF(275, 275));
        const auto offered = [&] {
            bool enabled = false;
            handleMenu(
                [&] { QTest::mouseClick(w->graphicsView->viewport(), Qt::RightButton, {}, at); },
                [&](QMenu *menu) {
                    for (QAction *action : menu->actions())
                        if (action->text() == QStringLiteral("Paste Position"))
                            enabled = action->isEnabled();
                    menu->close();
                });
            return enabled;
        };
        QGuiApplication::clipboard()->setMimeData(new QMimeData);
        QVERIFY(!offered());
        auto *data = new QMimeData;
        data->setImageData(pictureOf(middlegame));
        QGuiApplication::clipboard()->setMimeData(data);
        QVERIFY(offered());
    }

    // A program that copies an image with text: the text first, when it is a position.
    void textBeforeItsPicture()
    {
        auto *data = new QMimeData;
        data->setImageData(pictureOf(middlegame));
        data->setText(endgame);
        QGuiApplication::clipboard()->setMimeData(data);
        w->actPastePosition();
        QCOMPARE(shownFen(*w), endgame);

        // Text that is no position, such as a web page's words for the image: the picture.
        data = new QMimeData;
        data->setImageData(pictureOf(middlegame));
        data->setText(QStringLiteral("Diagram 12: White to play"));
        QGuiApplication::clipboard()->setMimeData(data);
        w->actPastePosition();
        QCOMPARE(shownFen(*w), middlegame);
    }

    // A picture with no board: the paste's warning, and the board as it was.
    void noBoardKeepsTheBoard()
    {
        QGuiApplication::clipboard()->setText(endgame);
        w->actPastePosition();
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        auto *data = new QMimeData;
        data->setImageData(blank);
        QGuiApplication::clipboard()->setMimeData(data);
        BoxSeen box;
        QCOMPARE(handleModals([&] { w->actPastePosition(); }, {answerBox(&box)}), 1);
        QCOMPARE(box.title, QStringLiteral("Paste Position"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text,
                 QStringLiteral("The clipboard holds no chess position in FEN.\n"
                                "It holds a picture: no chessboard was found in the "
                                "picture."));
        QCOMPARE(shownFen(*w), endgame);
    }

    // Image data from another program, and a picture's file from a file manager.
    void dropped()
    {
        QMimeData image;
        image.setImageData(pictureOf(middlegame));
        dropOnBoard(*w, &image);
        QTRY_COMPARE(shownFen(*w), middlegame);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("endgame.png"));
        QVERIFY(pictureOf(endgame).save(fileName));
        QMimeData file;
        file.setUrls({QUrl::fromLocalFile(fileName)});
        file.setText(fileName);
        dropOnBoard(*w, &file);
        QTRY_COMPARE(shownFen(*w), endgame);

        QImage blank(300, 300, QImage::Format_RGB32);
        blank.fill(Qt::gray);
        QMimeData bad;
        bad.setImageData(blank);
        BoxSeen box;
        QCOMPARE(handleModals(
                     [&] {
                         dropOnBoard(*w, &bad);
                         QCoreApplication::processEvents();
                     },
                     {answerBox(&box)}),
                 1);
        QCOMPARE(box.title, QStringLiteral("Drop"));
        QCOMPARE(box.text,
                 QStringLiteral("The dropped picture holds no chess position.\n"
                                "No chessboard was found in the picture."));
        QCOMPARE(shownFen(*w), endgame);
    }

    // Opened as a file is, with its board named by number; one it does not hold is refused.
    void opened()
    {
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("diagram.jpg"));
        QVERIFY(pictureOf(middlegame).save(fileName, "JPEG", 60));
        QVERIFY(w->openFile(fileName));
        QCOMPARE(shownFen(*w), middlegame);

        const QString noise = dir.filePath(QStringLiteral("noise.png"));
        QVERIFY(writeFile(noise, QByteArray(5000, 'x')));
        BoxSeen box;
        QCOMPARE(handleModals([&] { QVERIFY(!w->openFile(noise)); }, {answerBox(&box)}), 1);
        QCOMPARE(box.title, QStringLiteral("Open File"));
        QCOMPARE(box.text,
                 QStringLiteral("\"%1\" cannot be shown: the picture cannot be read.")
                     .arg(QDir::toNativeSeparators(noise)));
        QCOMPARE(handleModals([&] { QVERIFY(!w->openFile(fileName, 2)); }, {answerBox(&box)}), 1);
        QCOMPARE(box.text,
                 QStringLiteral("\"%1\" cannot be shown: the picture holds 1 board; 2 is not one "
                                "of them.")
                     .arg(QDir::toNativeSeparators(fileName)));
        QCOMPARE(shownFen(*w), middlegame);
    }

    // A page of several boards is a list of them, as a file of games is: the one asked for is
    // shown and stepped from, each named in the status bar; a paste shows the first, and the
    // game list holds them all, in reading order.
    void aPageOfBoards()
    {
        const QStringList fens = {middlegame, endgame,
                                  QStringLiteral("4k3/8/8/8/8/8/4P3/4K2R w K - 0 1")};
        const QImage page = pageOf(fens, {Side::White, Side::Black, Side::White});
        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("page.png"));
        QVERIFY(page.save(fileName));
        QVERIFY(w->openFile(fileName, 2));
        QCOMPARE(shownFen(*w), endgame);
        QCOMPARE(MainWindowInspector(*w).bottom(), Side::Black);
        QVERIFY2(w->Ui::MainWindow::statusBar->currentMessage().startsWith(
                     QStringLiteral("Board 2 of 3. Read from the picture")),
                 qPrintable(w->Ui::MainWindow::statusBar->currentMessage()));
        w->actNextGame();
        QCOMPARE(shownFen(*w), fens.at(2));
        QCOMPARE(MainWindowInspector(*w).bottom(), Side::White);

        BoxSeen box;
        QCOMPARE(handleModals([&] { QVERIFY(!w->openFile(fileName, 4)); }, {answerBox(&box)}), 1);
        QCOMPARE(box.text,
                 QStringLiteral("\"%1\" cannot be shown: the picture holds 3 boards; 4 is not "
                                "one of them.")
                     .arg(QDir::toNativeSeparators(fileName)));
        QCOMPARE(shownFen(*w), fens.at(2));

        auto *data = new QMimeData;
        data->setImageData(page);
        QGuiApplication::clipboard()->setMimeData(data);
        w->actPastePosition();
        QCOMPARE(shownFen(*w), middlegame);
        QString title;
        int rows = 0;
        QCOMPARE(handleModals([&] { w->actGameList(); }, {[&](QWidget *modal) {
                                  auto *list = qobject_cast<GameListDialog *>(modal);
                                  QVERIFY(list);
                                  title = list->windowTitle();
                                  rows = w->fileModel().filter->rowCount();
                                  QTest::keyClick(list->filterEdit(), Qt::Key_Down);
                                  QTest::keyClick(list->filterEdit(), Qt::Key_Return);
                              }}),
                 1);
        QCOMPARE(title, QStringLiteral("Games in the pasted picture"));
        QCOMPARE(rows, 3);
        QCOMPARE(shownFen(*w), endgame);
    }

private:
    std::unique_ptr<MainWindow> w;
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
