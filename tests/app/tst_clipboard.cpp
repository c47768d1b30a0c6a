// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The clipboard: Copy Picture, Copy Position as FEN and Paste Position, from their keys and from
// the board's context menu.

#include "testsupport.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>

namespace {

// Drives a real MainWindow's clipboard commands by keys, by direct calls and through the context
// menu, then checks both the clipboard and the board. init() gives each test, and each row of a
// data-driven one, a new window, a temporary folder and an empty clipboard, and cleanup() takes
// the window and folder away again. A paste test first fills the clipboard with setClipboard(),
// then pastes and reads the result through MainWindowInspector. shownPieces() reduces a board to
// piece types for comparison with an expected list, while boardState() records enough detail to
// show that a refused paste left no trace.
const QString startFen = QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");

// Everything on the board and in the window's records that an edit could change: each item's
// kind, place, marks, picture and selection, in the scene's order, and the records.
QStringList boardState(MainWindow &window)
{
    MainWindowInspector inspect(window);
    QStringList state;
    const QList<QGraphicsItem *> items = inspect.scene()->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        // Each arg() fills the lowest marker left, so the order of the calls matters: the three
        // item data strings go in together as %4 to %6, and the selection flag comes last, as 0 or
        // 1.
        QString line =
            QStringLiteral("%1 %2,%3 %4/%5/%6 sel=%7")
                .arg(item->type())
                .arg(item->pos().x())
                .arg(item->pos().y())
                .arg(item->data(0).toString(), item->data(1).toString(), item->data(2).toString())
                .arg(item->isSelected());
        // The cache key changes when a pixmap is replaced or painted on, so a picture swapped for
        // an identical looking one still counts as a change.
        if (item->type() == QGraphicsPixmapItem::Type)
            line += QStringLiteral(" pixmap=%1")
                        .arg(static_cast<QGraphicsPixmapItem *>(item)->pixmap().cacheKey());
        state << line;
    }
    // The item's address goes in beside the piece type, to tell a kept item from one that was
    // removed and made anew. Such states can therefore be compared only within one window.
    for (const Tile &tile : inspect.tiles())
        state << QStringLiteral("tile %1 %2").arg(tile.pieceType).arg(quintptr(tile.pieceItem));
    for (quint32 column = 0; column < Board::Columns; ++column) {
        for (quint32 row = 0; row < Board::Rows; ++row) {
            for (int direction = 0; direction < ArrowDirectionCount; ++direction)
                state << QString::number(inspect.arrowFlag(column, row, direction));
        }
    }
    // A record that is not set is a null pointer and comes out as 0.
    state << QStringLiteral("records %1 %2 %3")
                 .arg(quintptr(inspect.sTile()))
                 .arg(quintptr(inspect.sPiece()))
                 .arg(quintptr(inspect.sArrow()));
    return state;
}

// The piece type on each square with a piece shown, by tile ID; -1 for the others.
QList<int> shownPieces(MainWindow &window)
{
    // Starting from -1 everywhere keeps an empty square apart from piece type 0, the black king.
    QList<int> pieces(Board::TileCount, -1);
    // The reference leads into the window's own list, so it outlives the temporary inspector.
    const QList<Tile> &tiles = MainWindowInspector(window).tiles();
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        // The type alone is not enough: a record counts as a piece when it has an item and that
        // item has a picture.
        if (tiles.at(id).pieceItem && !tiles.at(id).pieceItem->pixmap().isNull())
            pieces[id] = int(tiles.at(id).pieceType);
    }
    return pieces;
}

// The clipboard takes ownership of the data, so it must come from new and must not be deleted or
// used again by the caller.
void setClipboard(QMimeData *data) { QGuiApplication::clipboard()->setMimeData(data); }

// The caller owns the result until it hands it to setClipboard().
QMimeData *textData(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data supplies the rows
// for the slot of the same name, and init() and cleanup() run around each row.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyPictureIsTheSavedScreenshot();
    void copyPosition();
    void pasteStartingPosition();
    void pasteReplacesArrowsAndSelection();
    void badPasteChangesNothing_data();
    void badPasteChangesNothing();
    void keysWorkAnywhereInTheWindow_data();
    void keysWorkAnywhereInTheWindow();
    void contextMenu();
    void formUnchanged();

private:
    // Made anew at each call, because w points to another window in each test.
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    // Arrows on d4 and a few pieces, d4 selected.
    void setUpDiagram()
    {
        // The palette entries put a black queen on a8, a white king on e1 and a white knight on
        // c3. Each placePiece() moves the selection to its own square, so d4 has to be selected
        // after them and before the arrows, which go on the selected square.
        placePiece(*w, 0, 0, 1);
        placePiece(*w, 4, 7, 6);
        placePiece(*w, 2, 5, 9);
        selectTile(*w, 3, 4);
        w->addArrowUp();
        w->addArrowRight();
        w->addArrowDownLeft();
        // A failed check in a helper returns from the helper alone: the test is marked as failed,
        // but its caller runs on.
        QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 3);
        QVERIFY(inspect().sTile());
    }
    // Declared before the window, so that it is destroyed after it if cleanup() has not emptied
    // both.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> w;
};

void TestClipboard::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // Relative file names now lead into the temporary folder, which is why this comes before the
    // window is made.
    QVERIFY(QDir::setCurrent(folder->path()));
    QGuiApplication::clipboard()->clear();
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Shortcuts work in the active window, so the keys that the tests send need this one active.
    QApplication::setActiveWindow(w.get());
}

// The window goes while its folder still exists. The process then leaves the folder before it is
// removed, since some platforms refuse to remove the current directory.
void TestClipboard::cleanup()
{
    w.reset();
    QDir::setCurrent(QDir::tempPath());
    folder.reset();
}

void TestClipboard::copyPictureIsTheSavedScreenshot()
{
    setUpDiagram();
    // Collecting starts after the diagram is set up, so the selection changes of the setup are not
    // among the lines.
    DebugLines lines;
    QTest::keySequence(w.get(), QKeySequence::Copy);
    // The selection is cleared first, as for Save Screenshot, and stays cleared.
    QCOMPARE(lines.take(), QStringList {QStringLiteral("Selection changed")});
    QCOMPARE(inspect().recordsSet(), 0);
    const QImage copied = QGuiApplication::clipboard()->image();
    // The view's size is in logical pixels and the picture's in device pixels: at a ratio of 1.5,
    // a view 400 wide gives a picture 600 wide.
    QCOMPARE(copied.size(), w->graphicsView->size() * w->graphicsView->devicePixelRatio());

    const QString saved = folder->filePath(QStringLiteral("board.png"));
    // A count of 1 means that the file dialog was the one modal widget to come up, with no error
    // box after it.
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); }, {chooseFile(saved)}), 1);
    // rgb() brings both pictures to one format without alpha, so that the comparison is about the
    // visible colours.
    QCOMPARE(rgb(copied), rgb(QImage(saved)));
}

void TestClipboard::copyPosition()
{
    // The starting position put on the board from the palette, then a piece deleted: its square
    // is empty. Arrows have no place in FEN.
    const QString pieces = QStringLiteral("rnbqkbnrpppppppp");
    // The letters stand in the palette's order, so a letter's index is its palette entry: 'k' is
    // 0, 'p' is 5, 'K' is 6 and 'P' is 11.
    const QString letters = QStringLiteral("kqrnbpKQRNBP");
    for (quint32 column = 0; column < Board::Columns; ++column) {
        for (quint32 row : {0u, 1u}) {
            // Row 0 reads the back rank and row 1 the pawns. Column 3 of row 0 is 'q', entry 1;
            // column 0 of row 1 is character 8, 'p', entry 5.
            const int black = int(letters.indexOf(pieces.at(row * 8 + column)));
            placePiece(*w, column, row, black);
            // White mirrors Black: row 0 goes to row 7 and row 1 to row 6, and the same piece in
            // White's colour is six entries on. The queen of d8, entry 1, gives entry 7 on d1.
            placePiece(*w, column, 7 - row, black + 6);
        }
    }
    selectTile(*w, 4, 4);
    w->addArrowUp();
    QTest::keySequence(w.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QCOMPARE(QGuiApplication::clipboard()->text(), startFen);

    inspect().scene()->clearSelection();
    // Row 6 of column 4 is e2. With the earlier selection cleared, the pawn is the one selected
    // item when deleteSelected() runs, and its rank then reads PPPP1PPP.
    inspect().tiles().at(Board::tileId(4, 6)).pieceItem->setSelected(true);
    QVERIFY(inspect().sPiece());
    w->deleteSelected();
    w->actCopyPosition();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w - - 0 1"));

    // An empty board is still a position to copy: eight ranks of 8 with the default fields.
    w->actNewBoard();
    w->actCopyPosition();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("8/8/8/8/8/8/8/8 w - - 0 1"));
}

void TestClipboard::pasteStartingPosition()
{
    // The spaces in front and the line break behind must not make the text invalid.
    setClipboard(
        textData(QStringLiteral("  rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n")));
    QTest::keySequence(w.get(), QKeySequence::Paste);

    // The 32 pieces, each on its square as the palette puts it: the record, and the item with
    // its image, its place and its tile ID.
    const QList<int> back = {2, 3, 4, 1, 0, 4, 3, 2};
    QList<int> expected(Board::TileCount, -1);
    for (quint32 column = 0; column < Board::Columns; ++column) {
        // For column 3 this expects entry 1, the black queen, on d8, and below 1 + 6 = 7, the
        // white queen, on d1.
        expected[Board::tileId(column, 0)] = back.at(column);
        expected[Board::tileId(column, 1)] = 5;
        expected[Board::tileId(column, 6)] = 11;
        expected[Board::tileId(column, 7)] = back.at(column) + 6;
    }
    QCOMPARE(shownPieces(*w), expected);
    QCOMPARE(itemsOfType<QGraphicsPixmapItem>(inspect().scene()).size(), 32);

    // A second window gets the same pieces by way of the palette, so that pasted items are
    // compared with placed ones and not with fixed numbers.
    MainWindow reference;
    for (quint32 id = 0; id < Board::TileCount; ++id) {
        if (expected.at(id) < 0)
            continue;
        const QGraphicsPixmapItem *pasted = inspect().tiles().at(id).pieceItem;
        const QGraphicsPixmapItem *placed =
            placePiece(reference, id % Board::Columns, id / Board::Columns, expected.at(id));
        QCOMPARE(pasted->pos(), placed->pos());
        QCOMPARE(pasted->data(Board::KeyTileId), placed->data(Board::KeyTileId));
        QCOMPARE(pasted->flags(), placed->flags());
        QCOMPARE(pasted->zValue(), placed->zValue());
        QCOMPARE(pasted->scale(), placed->scale());
        // The pixels are compared, since pixmaps of two windows need not share a cache key.
        QCOMPARE(rgb(pasted->pixmap().toImage()), rgb(placed->pixmap().toImage()));
    }
    // And it copies back as it came, with the game's fields, white space trimmed.
    w->actCopyPosition();
    // The castling field KQkq comes from the pasted text; a board filled from the palette copies
    // with "-" there, as in startFen.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"));
}

void TestClipboard::pasteReplacesArrowsAndSelection()
{
    setUpDiagram();
    // The placement field alone is enough. Its fifth rank from the top, 3K4, skips three squares
    // and puts the king on column 3, row 4, which is d4, the square that had the arrows.
    setClipboard(textData(QStringLiteral("8/8/8/8/3K4/8/8/8")));
    DebugLines lines;
    w->actPastePosition();
    // As after New board: no arrow, no flag, nothing selected; then the one king.
    QCOMPARE(lines.take(), QStringList {QStringLiteral("Selection changed")});
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 0);
    for (quint32 column = 0; column < Board::Columns; ++column) {
        for (quint32 row = 0; row < Board::Rows; ++row) {
            for (int direction = 0; direction < ArrowDirectionCount; ++direction)
                QVERIFY(!inspect().arrowFlag(column, row, direction));
        }
    }
    QCOMPARE(inspect().recordsSet(), 0);
    QList<int> expected(Board::TileCount, -1);
    expected[Board::tileId(3, 4)] = 6;
    QCOMPARE(shownPieces(*w), expected);
    QCOMPARE(itemsOfType<QGraphicsPixmapItem>(inspect().scene()).size(), 1);
    // The board's own squares and text items must survive the paste, neither removed nor doubled.
    QCOMPARE(itemsOfType<QGraphicsRectItem>(inspect().scene()).size(), 64);
    QCOMPARE(itemsOfType<QGraphicsTextItem>(inspect().scene()).size(), 32);
    // The board takes arrows again, on the squares that had them.
    selectTile(*w, 3, 4);
    w->addArrowUp();
    QCOMPARE(itemsOfType<QGraphicsPolygonItem>(inspect().scene()).size(), 1);
}

void TestClipboard::badPasteChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // The test compares these values as the plain numbers 0, 1 and 3, so their order must stay in
    // step with it.
    enum { Text, Image, Nothing, Html };
    QTest::newRow("empty clipboard") << int(Nothing) << QString() << "It holds no text.";
    QTest::newRow("a picture only")
        << int(Image) << QString() << "It holds a picture: no chessboard was found in the picture.";
    QTest::newRow("white space") << int(Text) << "  \n\t"
                                 << "It holds only white space.";
    QTest::newRow("seven ranks") << int(Text) << "8/8/8/8/8/8/8 w - - 0 1"
                                 << "It holds \"8/8/8/8/8/8/8 w - - 0 1\": 7 ranks instead of 8.";
    QTest::newRow("a rank of nine") << int(Text) << "8/8/8/8/8/8/8/ppppppppp"
                                    << "rank 1 has more than 8 squares";
    QTest::newRow("unknown letter") << int(Text) << "8/8/8/8/8/8/8/RNBQKBNZ"
                                    << "holds 'Z'";
    // A run of empty squares is one digit from 1 to 8, so 9 is refused as a character and not as a
    // rank that is too long.
    QTest::newRow("a nine") << int(Text) << "9/8/8/8/8/8/8/8"
                            << "holds '9'";
    QTest::newRow("a zero") << int(Text) << "08/8/8/8/8/8/8/8"
                            << "holds '0'";
    QTest::newRow("bad field") << int(Text) << "8/8/8/8/8/8/8/8 white"
                               << "field 2";
    // The line break lies inside the text, where trimming the ends does not remove it.
    QTest::newRow("two lines") << int(Text) << "8/8/8/8/8/8/8/8\nw - - 0 1"
                               << "more than one line";
    // Shown as it is, never as markup; a long text shortened, on one line.
    QTest::newRow("markup") << int(Html) << "<b>bold</b> <img src=x>"
                            << "It holds \"<b>bold</b> <img src=x>\"";
    // Nine characters 116509 times make 1048581, just over 2^20 = 1048576. The message quotes the
    // first 60, six whole repeats and "rnbqkb", then an ellipsis.
    QTest::newRow("a megabyte")
        << int(Text) << QStringLiteral("rnbqkbnr/").repeated(116509)
        << "It holds \"rnbqkbnr/rnbqkbnr/rnbqkbnr/rnbqkbnr/rnbqkbnr/rnbqkbnr/rnbqkb…\": far too "
           "long";
}

void TestClipboard::badPasteChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    // Kind 2, the empty clipboard, matches none of the branches below and leaves the data without
    // any format.
    auto *data = new QMimeData;
    if (kind == 0)
        data->setText(text);
    if (kind == 1)
        data->setImageData(QImage(8, 8, QImage::Format_RGB32));
    if (kind == 3) {
        // The same markup is offered both as HTML and as plain text, and the message must show its
        // tags as characters.
        data->setHtml(text);
        data->setText(text);
    }
    setClipboard(data);
    setUpDiagram();
    // Taken after the setup and right before the paste, so that a difference can come only from
    // the paste.
    const QStringList before = boardState(*w);

    DebugLines lines;
    BoxSeen box;
    // The key press does not return while the box is open; handleModals() answers from a timer
    // meanwhile. With no button named, answerBox() presses the first one.
    QCOMPARE(
        handleModals([&] { QTest::keySequence(w.get(), QKeySequence::Paste); }, {answerBox(&box)}),
        1);
    QCOMPARE(box.title, QStringLiteral("Paste Position"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton> {QMessageBox::Ok});
    QVERIFY(box.text.startsWith(QStringLiteral("The clipboard holds no chess position in FEN.\n")));
    QVERIFY2(box.text.contains(shown), qPrintable(box.text));
    // After the fixed first line the reason must stay on one line, even when the clipboard's text
    // has line breaks of its own.
    QVERIFY(!box.text.mid(box.text.indexOf(u'\n') + 1).contains(u'\n'));
    QVERIFY(box.text.size() < 300);

    // No line at all means that the selection was not even cleared and restored.
    QCOMPARE(lines.take(), QStringList());
    QCOMPARE(boardState(*w), before);
}

void TestClipboard::keysWorkAnywhereInTheWindow_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("board") << "board";
    QTest::newRow("palette") << "palette";
}

void TestClipboard::keysWorkAnywhereInTheWindow()
{
    QFETCH(QString, focus);
    // The cast gives both branches a common type, without which the conditional would not compile.
    QWidget *widget =
        focus == QLatin1String("board") ? static_cast<QWidget *>(w->graphicsView) : w->listWidget;
    widget->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return widget->hasFocus(); }));
    // A Qt item view answers the Copy key itself by copying its current item's text. With a
    // current row set, the palette could take the key from the window, and the check for an image
    // after Copy would then fail.
    w->listWidget->setCurrentRow(3);

    placePiece(*w, 7, 7, 6);
    // The keys go to the widget with the focus, as real ones would, and not straight to the
    // window.
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("8/8/8/8/8/8/8/7K w - - 0 1"));

    QTest::keySequence(QApplication::focusWidget(), QKeySequence::Copy);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasImage());

    // Every key of the platform's Paste, Shift+Insert as well as Ctrl+V.
    const QList<QKeySequence> pasteKeys = QKeySequence::keyBindings(QKeySequence::Paste);
    QVERIFY(pasteKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_V)));
    // The clipboard and the board are set anew for each key, so that the paste of one key cannot
    // pass for that of the next. The text puts a black king, type 0, on a8, tile 0.
    for (const QKeySequence &keys : pasteKeys) {
        setClipboard(textData(QStringLiteral("k7/8/8/8/8/8/8/8")));
        w->actNewBoard();
        QTest::keySequence(QApplication::focusWidget(), keys);
        QList<int> expected(Board::TileCount, -1);
        expected[0] = 0;
        QCOMPARE(shownPieces(*w), expected);
    }
}

void TestClipboard::contextMenu()
{
    selectTile(*w, 3, 4);
    // Data without any format, so there is no text for Paste Position.
    setClipboard(new QMimeData);
    // The middle of f3, in the viewport's coordinates and away from the selected d4; the later
    // right clicks use the same point.
    const QPoint at = w->graphicsView->mapFromScene(tileCentre(5, 5));

    // A right click does to the selection what it did before the menu: the scene clears it.
    // Then the menu lists the clipboard's four commands and Export Diagram with their keys; with
    // no text to paste, Paste Position is disabled.
    QStringList texts, keys;
    QList<bool> enabled;
    DebugLines lines;
    QVERIFY(
        handleMenu([&] { QTest::mouseClick(w->graphicsView->viewport(), Qt::RightButton, {}, at); },
                   [&](QMenu *menu) {
                       const QList<QAction *> actions = menu->actions();
                       // Separators are actions too, with an empty text and no keys, so they take
                       // a place in the three lists and count in the entry numbers used further
                       // down.
                       for (QAction *action : actions) {
                           texts << action->text();
                           keys << action->shortcut().toString();
                           enabled << action->isEnabled();
                       }
                       menu->close();
                   }));
    QCOMPARE(lines.take(), QStringList {QStringLiteral("Selection changed")});
    QCOMPARE(inspect().recordsSet(), 0);
    // The side to move and Flip Board follow, each after a separator, and Style last.
    QCOMPARE(texts,
             (QStringList {QStringLiteral("Copy Picture"),
                           QStringLiteral("Export Diagram..."),
                           QStringLiteral("Copy Position as FEN"),
                           QStringLiteral("Copy Position as PGN"),
                           QStringLiteral("Copy Game as PGN"),
                           QStringLiteral("Paste Position"),
                           QString(),
                           QStringLiteral("White to Move"),
                           QStringLiteral("Black to Move"),
                           QStringLiteral("Show Side to Move"),
                           QString(),
                           QStringLiteral("Game"),
                           QStringLiteral("Previous Game"),
                           QStringLiteral("Next Game"),
                           QStringLiteral("Game List..."),
                           QStringLiteral("Files"),
                           QStringLiteral("Show Last Move"),
                           QString(),
                           QStringLiteral("Mark Square"),
                           QStringLiteral("Clear Marks"),
                           QString(),
                           QStringLiteral("Flip Board"),
                           QStringLiteral("Style")}));
    // Copy and Paste are taken from the platform's standard keys; the other shortcuts are fixed
    // texts. The empty strings are separators and entries without keys.
    QCOMPARE(keys,
             (QStringList {QKeySequence(QKeySequence::Copy).toString(),
                           QStringLiteral("Ctrl+E"),
                           QStringLiteral("Ctrl+Shift+C"),
                           QStringLiteral("Ctrl+Alt+C"),
                           QStringLiteral("Ctrl+Alt+G"),
                           QKeySequence(QKeySequence::Paste).toString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("Ctrl+PgUp"),
                           QStringLiteral("Ctrl+PgDown"),
                           QStringLiteral("Ctrl+L"),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QString(),
                           QStringLiteral("F"),
                           QString()}));
    // No game to copy, nothing to paste and no marks to clear; no file to move through.
    QCOMPARE(enabled, (QList<bool> {true, true, true, true,  false, false, true,  true,
                                    true, true, true, true,  false, false, false, true,
                                    true, true, true, false, true,  true,  true}));

    // Each entry does what its keys do.
    placePiece(*w, 0, 7, 11);
    // Takes an index into the menu's actions, counted from 0 with the separators: 0 is Copy
    // Picture, 2 the FEN, 3 the PGN and 5 Paste Position.
    const auto choose = [&](int entry) {
        QVERIFY(handleMenu(
            [&] { QTest::mouseClick(w->graphicsView->viewport(), Qt::RightButton, {}, at); },
            [&](QMenu *menu) {
                QVERIFY(menu->actions().at(entry)->isEnabled());
                menu->actions().at(entry)->trigger();
                menu->close();
            }));
    };
    choose(2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("8/8/8/8/8/8/8/P7 w - - 0 1"));
    choose(0);
    // The right click has cleared the selection of a1 that placePiece() left, so neither picture
    // shows a selected square.
    QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(w->graphicsView->grab().toImage()));
    choose(3);
    QVERIFY(QGuiApplication::clipboard()->text().contains(
        QStringLiteral("[FEN \"8/8/8/8/8/8/8/P7 w - - 0 1\"]")));
    // Set before the menu opens, because Paste Position is enabled only with something to paste.
    // The text puts a black queen on h1, tile 63, and the expected list also requires that the
    // white pawn is gone from a1.
    setClipboard(textData(QStringLiteral("8/8/8/8/8/8/8/7q")));
    choose(5); // after Copy Game as PGN

    QList<int> expected(Board::TileCount, -1);
    expected[63] = 1;
    QCOMPARE(shownPieces(*w), expected);
}

void TestClipboard::formUnchanged()
{
    // The commands live beside the form: its twenty actions and four menus stay as they were,
    // and no shortcut of theirs is taken.
    QCOMPARE(w->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(), 20);
    // The name is qualified because QMainWindow has a menuBar() function of its own.
    QCOMPARE(w->Ui::MainWindow::menuBar->actions().size(), 4);
    QCOMPARE(w->mainToolBar->actions().size(), 0);
    // This search goes through the whole tree of children. Two actions with one key in the same
    // window make the shortcut ambiguous, and Qt then triggers neither.
    const QList<QAction *> actions = w->findChildren<QAction *>();
    for (QAction *action : actions) {
        QVERIFY(action->shortcut() != QKeySequence(QKeySequence::Copy));
        QVERIFY(action->shortcut() != QKeySequence(QKeySequence::Paste));
    }
}

int main(int argc, char *argv[])
{
    // The application object must exist before any widget or the clipboard is used. The result of
    // qExec() becomes the exit code, 0 when no test failed.
    QApplication app(argc, argv);
    TestClipboard suite;
    return QTest::qExec(&suite, argc, argv);
}
#include "tst_clipboard.moc"
