// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Thousands of random edits, each checked against a small model of the board.
// Set MORVANTA_SEED to replay a run; a failure names its seed and step.

#include "testsupport.h"

#include <QRandomGenerator>

#include <array>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Drives one MainWindow through random selections, palette clicks, arrow commands, Delete presses
// and new boards, and predicts every outcome in a Model that follows its own rules. The recorded
// selection links the steps: it decides what a later palette click, arrow command or Delete should
// change. After a step that acts, the checks go from item counts to arrow flags, squares and
// finally the recorded selection. Window and Model are never rebuilt between steps, so a new
// action must update both in the same switch case.
constexpr int Steps = 5000;

// How each direction moves from a square to its neighbour.
constexpr int columnStep[ArrowDirectionCount] = {-1, 0, 1, 1, 1, 0, -1, -1};
// Indexed together with columnStep: direction 0 moves by (-1, -1), from column 3, row 3 to column
// 2, row 2.
constexpr int rowStep[ArrowDirectionCount] = {-1, -1, -1, 0, 1, 1, 1, 0};

using ArrowKey = std::tuple<quint32, quint32, int>; // column, row, direction

// What the board should hold, kept without looking at the window.
struct Model
{
    // A square has three states: never used {0, false, false}, holding a piece {entry, true,
    // false}, and emptied by Delete {0, true, true}. Type 0 is also palette entry 0, so pieceType
    // alone cannot tell them apart.
    struct Square
    {
        quint32 pieceType = 0;
        bool hasItem = false;
        bool blank = false;
    };
    enum class Record { None, Tile, Piece, Arrow };

    std::array<Square, 64> squares {};
    // Adding the same arrow twice leaves one key, so the size is the number of arrow items
    // expected.
    std::map<ArrowKey, bool> arrows; // the arrows standing, as keys
    // Says which of the next two fields counts; the other may hold a value from an earlier
    // selection.
    Record recorded = Record::None;
    quint32 recordedTile = 0; // the tile of a recorded square or piece
    ArrowKey recordedArrow {};

    void reset() { *this = Model(); }
    // Counts blank items too, because Delete leaves hasItem set.
    int pieceItems() const
    {
        return int(std::count_if(squares.begin(), squares.end(),
                                 [](const Square &s) { return s.hasItem; }));
    }
};

} // namespace

class TestModel : public QObject
{
    Q_OBJECT

private slots:
    void randomEdits();
};

// A failed QVERIFY2 returns from this method, so the run stops at the first mismatch and later
// steps never build on a wrong state.
void TestModel::randomEdits()
{
    const quint32 seed = qEnvironmentVariableIsSet("MORVANTA_SEED")
        ? quint32(qEnvironmentVariableIntValue("MORVANTA_SEED"))
        : QRandomGenerator::global()->generate();
    // The random choices below all draw from this generator. Adding, removing or reordering a draw
    // changes the run that a given seed produces.
    QRandomGenerator random(seed);
    qInfo("seed %u", seed);

    MainWindow w;
    MainWindowInspector inspect(w);
    QGraphicsScene *scene = inspect.scene();
    Model model;
    DebugLines lines; // thousands of lines: collected, then dropped

    // sendEvent delivers the key before it returns, so the window has handled it by the time the
    // model is updated.
    const auto pressDelete = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(scene, &press);
    };

    for (int step = 0; step < Steps; ++step) {
        QString done;
        switch (random.bounded(10)) {
        case 0: { // select a square
            const quint32 id = random.bounded(64u);
            // setSelected adds to the selection, so the old one is cleared first to leave a single
            // item selected.
            scene->clearSelection();
            tileItem(scene, id)->setSelected(true);
            model.recorded = Model::Record::Tile;
            model.recordedTile = id;
            done = QString("select square %1").arg(id);
            break;
        }
        case 1: { // select a piece item, shown or blank
            const QList<QGraphicsPixmapItem *> pieces = itemsOfType<QGraphicsPixmapItem>(scene);
            // With nothing to pick, continue moves on to the next step: the loop count is used up,
            // but no checks run because nothing was done.
            if (pieces.isEmpty())
                continue;
            QGraphicsPixmapItem *piece = pieces.at(random.bounded(int(pieces.size())));
            scene->clearSelection();
            piece->setSelected(true);
            model.recorded = Model::Record::Piece;
            model.recordedTile = piece->data(Board::KeyTileId).toUInt();
            done = QString("select piece on %1").arg(model.recordedTile);
            break;
        }
        case 2: { // select an arrow
            const QList<QGraphicsPolygonItem *> arrows = itemsOfType<QGraphicsPolygonItem>(scene);
            if (arrows.isEmpty())
                continue;
            QGraphicsPolygonItem *arrow = arrows.at(random.bounded(int(arrows.size())));
            scene->clearSelection();
            arrow->setSelected(true);
            model.recorded = Model::Record::Arrow;
            // The key is copied from the item now, so a later Delete can update the model without
            // touching the item.
            model.recordedArrow = {arrow->data(Board::KeyColumn).toUInt(),
                                   arrow->data(Board::KeyRow).toUInt(),
                                   arrow->data(Board::KeyDirection).toInt()};
            done = "select arrow";
            break;
        }
        case 3: // select nothing
            scene->clearSelection();
            model.recorded = Model::Record::None;
            done = "select nothing";
            break;
        case 4:
        case 5: { // a palette click
            const int entry = random.bounded(12);
            emit w.listWidget->itemClicked(w.listWidget->item(entry));
            // Only a recorded square takes a piece; with any other record the checks expect an
            // unchanged board. The record stays, so a second click replaces the piece on the same
            // square, and a blank item there becomes a shown one.
            if (model.recorded == Model::Record::Tile) {
                Model::Square &square = model.squares[model.recordedTile];
                square = {quint32(entry), true, false};
            }
            done = QString("palette %1").arg(entry);
            break;
        }
        case 6:
        case 7: { // an arrow command
            const int direction = random.bounded(ArrowDirectionCount);
            arrowActions(w).at(direction)->trigger();
            if (model.recorded == Model::Record::Tile) {
                // The casts keep a step off the left or top edge a plain -1. Square 15 is column
                // 7, row 1: direction 5 leads to column 7, row 2 and adds the key {7, 1, 5}, while
                // direction 4 leads to column 8 and adds nothing. The key holds the starting
                // square, not the target.
                const int column = int(model.recordedTile % 8) + columnStep[direction];
                const int row = int(model.recordedTile / 8) + rowStep[direction];
                if (column >= 0 && column < 8 && row >= 0 && row < 8)
                    model.arrows[{model.recordedTile % 8, model.recordedTile / 8, direction}] =
                        true;
            }
            done = QString("arrow %1").arg(direction);
            break;
        }
        case 8: // Delete
            pressDelete();
            if (model.recorded == Model::Record::Piece) {
                // hasItem stays true: the item remains in the scene without a picture and still
                // counts in pieceItems().
                model.squares[model.recordedTile].pieceType = 0;
                model.squares[model.recordedTile].blank = true;
            } else if (model.recorded == Model::Record::Arrow) {
                model.arrows.erase(model.recordedArrow);
            }
            // A recorded square outlives Delete, and nothing on it changes; a recorded piece or
            // arrow is used up.
            if (model.recorded != Model::Record::Tile)
                model.recorded = Model::Record::None;
            done = "Delete";
            break;
        case 9: // now and then, a new board
            // One draw in eight goes through, about one step in 80, so boards have time to fill up
            // between resets.
            if (random.bounded(8) != 0)
                continue;
            (random.bounded(2) ? w.actionNew_board : w.actionReset)->trigger();
            model.reset();
            done = "new board";
            break;
        }
        lines.take();

        const QByteArray where =
            QString("seed %1, step %2 (%3)").arg(seed).arg(step).arg(done).toUtf8();

        // Items: the board, one item per square that ever had a piece, one per arrow standing.
        const QList<QGraphicsPolygonItem *> arrows = itemsOfType<QGraphicsPolygonItem>(scene);
        // With items on three squares and two arrows standing, the scene must hold 96 + 3 + 2 =
        // 101 items.
        QVERIFY2(scene->items().size() == 96 + model.pieceItems() + int(arrows.size()), where);
        QVERIFY2(arrows.size() == qsizetype(model.arrows.size()), where);
        for (QGraphicsPolygonItem *arrow : arrows) {
            const ArrowKey key {arrow->data(Board::KeyColumn).toUInt(),
                                arrow->data(Board::KeyRow).toUInt(),
                                arrow->data(Board::KeyDirection).toInt()};
            QVERIFY2(model.arrows.count(key), where);
            QVERIFY2(inspect.arrowFlag(std::get<0>(key), std::get<1>(key), std::get<2>(key)),
                     where);
        }
        // The loop above looks only at flags that have an arrow item. The total over the whole
        // board also catches a flag left set after its arrow has gone.
        int flags = 0;
        for (quint32 column = 0; column < 8; ++column) {
            for (quint32 row = 0; row < 8; ++row) {
                for (int direction = 0; direction < ArrowDirectionCount; ++direction)
                    flags += inspect.arrowFlag(column, row, direction);
            }
        }
        QVERIFY2(flags == int(model.arrows.size()), where);

        for (quint32 id = 0; id < 64; ++id) {
            const Tile &tile = inspect.tiles().at(id);
            const Model::Square &square = model.squares[id];
            QVERIFY2(tile.pieceType == square.pieceType, where);
            QVERIFY2(bool(tile.pieceItem) == square.hasItem, where);
            if (tile.pieceItem) {
                QVERIFY2(tile.pieceItem->scene() == scene, where);
                QVERIFY2(tile.pieceItem->data(Board::KeyTileId).toUInt() == id, where);
                QVERIFY2(tile.pieceItem->pixmap().isNull() == square.blank, where);
            }
        }

        // At most one record may be set, so the switch need only check the one the model expects.
        QVERIFY2(inspect.recordsSet() <= 1, where);
        switch (model.recorded) {
        case Model::Record::None:
            QVERIFY2(inspect.recordsSet() == 0, where);
            break;
        case Model::Record::Tile:
            QVERIFY2(inspect.sTile() &&
                         inspect.sTile()->data(Board::KeyTileId).toUInt() == model.recordedTile,
                     where);
            break;
        case Model::Record::Piece:
            // Compares pointers: the record must be the very item its square holds, not just one
            // with the same tile id.
            QVERIFY2(inspect.sPiece() &&
                         inspect.sPiece() == inspect.tiles().at(model.recordedTile).pieceItem,
                     where);
            break;
        case Model::Record::Arrow:
            QVERIFY2(inspect.sArrow() && inspect.sArrow()->scene() == scene, where);
            break;
        }
    }
}

QTEST_MAIN(TestModel)
#include "tst_model.moc"
