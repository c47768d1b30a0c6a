// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Games and positions from other programs: the diagram copied as PGN, with its marks and the side
// it is seen from; a game, a position or a file of them dropped on the board or opened from the
// command line, shown as a paste shows it.

#include "app/mainwindow.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include "app/boardcommands.h"
#include "app/filemodel.h"
#include "board/boardgestures.h"
#include "chess/entries.h"
#include "chess/messages.h"
#include "chess/pgn.h"
#include "vision/picturereader.h"

using namespace Board;

namespace {

// How much of a pasted or dropped text a message shows.
constexpr qsizetype shownCharacters = 60;

} // namespace

void MainWindow::setUpGameDrops(BoardGestures *gestures)
{
    // Once the drop is over: a message box must not hold up the program the drag came from.
    connect(
        gestures, &BoardGestures::textDropped, this,
        [this](const QString &text) { showText(text, TextSource::Drop); }, Qt::QueuedConnection);
    connect(
        gestures, &BoardGestures::fileDropped, this,
        [this](const QString &fileName) { openFile(fileName); }, Qt::QueuedConnection);
    // A picture's data, unless the text that came with it is a position itself.
    connect(
        gestures, &BoardGestures::imageDropped, this,
        [this](const QImage &image, const QString &text) {
            if (!text.isEmpty() && Chess::Entries::readText(text).entry)
                showText(text, TextSource::Drop);
            else
                showPicture(Vision::PictureReader::read(image), PictureSource::Drop);
        },
        Qt::QueuedConnection);
}

Marks MainWindow::marksWithArrowKeyArrows() const
{
    // The arrow-key arrows become green arrows to the square each points at; a mark of the same
    // two squares keeps its own colour.
    Marks all = boardModel.marks();
    for (quint32 column = 0; column < Columns; ++column) {
        for (quint32 row = 0; row < Rows; ++row) {
            for (int direction = 0; direction < ArrowDirectionCount; ++direction) {
                if (!arrows.at(column).at(row).present[direction])
                    continue;
                const int toColumn = int(column) + ArrowColumnSteps[direction];
                const int toRow = int(row) + ArrowRowSteps[direction];
                if (toColumn < 0 || toColumn >= int(Columns) || toRow < 0 || toRow >= int(Rows))
                    continue;
                const Chess::Square from = squareOf(tileId(column, row));
                const Chess::Square to = squareOf(tileId(quint32(toColumn), quint32(toRow)));
                if (!all.arrow(from, to))
                    all.setArrow(from, to, MarkColour::Green);
            }
        }
    }
    return all;
}

void MainWindow::actCopyPositionAsPgn()
{
    const QString pgn =
        Chess::Pgn::write(position(), marksWithArrowKeyArrows(), orientation().bottom());
    auto *data = new QMimeData;
    data->setText(pgn);
    data->setData(PgnMimeType, pgn.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

void MainWindow::setUpDiagram(const Chess::Entry &entry)
{
    // The board New board makes, with the pieces put on it as from the palette, and the fields
    // as they stand, fitting the pieces or not: a copy drops what does not fit.
    actNewBoard();
    for (quint32 id = 0; id < TileCount; ++id) {
        if (const Chess::Piece piece = entry.position.at(squareOf(id)); piece != Chess::NoPiece)
            putPiece(id, piece);
    }
    boardModel.fields = entry.position.fields();
    placeSideToMoveDisc();
    for (auto mark = entry.marks.squares().cbegin(); mark != entry.marks.squares().cend(); ++mark) {
        boardModel.marks().setSquare(mark.key(), mark.value());
        drawMark(MarkSquareType, tileIdOf(mark.key()), tileIdOf(mark.key()));
    }
    for (auto mark = entry.marks.arrows().cbegin(); mark != entry.marks.arrows().cend(); ++mark) {
        boardModel.marks().setArrow(mark.key().first, mark.key().second, mark.value());
        drawMark(MarkArrowType, tileIdOf(mark.key().first), tileIdOf(mark.key().second));
    }
    // Without a side of its own, the board stays as it is seen.
    if (entry.orientation && *entry.orientation != orientation().bottom())
        actFlipBoard();
}

bool MainWindow::showText(const QString &text, TextSource source)
{
    const Chess::Entries::Reading reading = Chess::Entries::readText(text);
    const bool clipboard = source == TextSource::Clipboard;
    if (reading.entry) {
        // The board shows no game of the file now; the file stays open.
        files->shownTitle.clear();
        setUpDiagram(*reading.entry);
        showGameOf(*reading.entry);
        if (!reading.warning.isEmpty())
            warnOfCutText(clipboard ? tr("Paste Position") : tr("Drop"), reading.warning);
        return true;
    }
    QString message;
    switch (reading.notation) {
    case Chess::Entries::Reading::Notation::Fen: {
        QString holds;
        if (!text.trimmed().isEmpty())
            holds = tr("It holds \"%1\": %2.")
                        .arg(Chess::shortened(text.trimmed(), shownCharacters), reading.problem);
        else if (clipboard && QGuiApplication::clipboard()->mimeData() &&
                 QGuiApplication::clipboard()->mimeData()->hasImage())
            holds = tr("It holds a picture.");
        else if (!text.isEmpty())
            holds = tr("It holds only white space.");
        else
            holds = tr("It holds no text.");
        message = (clipboard ? tr("The clipboard holds no chess position in FEN.")
                             : tr("The dropped text holds no chess position in FEN.")) +
            u'\n' + holds;
        break;
    }
    case Chess::Entries::Reading::Notation::Epd:
        message =
            (clipboard ? tr("The clipboard holds a position in EPD that cannot be read.")
                       : tr("The dropped text holds a position in EPD that cannot be read.")) +
            u'\n' + tr("%1.").arg(reading.problem);
        break;
    case Chess::Entries::Reading::Notation::Pgn:
        message = (clipboard ? tr("The clipboard holds a game in PGN that cannot be read.")
                             : tr("The dropped text holds a game in PGN that cannot be read.")) +
            u'\n' + tr("%1.").arg(reading.problem);
        break;
    }
    // Plain text: what was pasted is shown as it is, never as markup.
    QMessageBox box(QMessageBox::Warning, clipboard ? tr("Paste Position") : tr("Drop"), message,
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

bool MainWindow::openFile(const QString &fileName, int entry)
{
    if (Vision::PictureReader::isPictureName(fileName))
        return showPicture(Vision::PictureReader::readFile(fileName), PictureSource::File, fileName,
                           entry);
    // The file stays open after it, for the next game and the game list.
    if (!openList(fileName))
        return false;
    GameListModel &list = *files->list;
    list.readPast(entry - 1);
    if (entry - 1 < list.rowCount())
        return showEntry(entry - 1);
    const bool games = list.format() == Chess::Entries::Format::Pgn;
    const QString count = list.rowCount() == 1
        ? (games ? tr("the file holds 1 game") : tr("the file holds 1 position"))
        : (games ? tr("the file holds %1 games") : tr("the file holds %1 positions"))
              .arg(list.rowCount());
    QMessageBox box(QMessageBox::Warning, tr("Open File"),
                    tr("\"%1\" cannot be shown: %2; %3 is not one of them.")
                        .arg(QDir::toNativeSeparators(fileName), count)
                        .arg(entry),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return false;
}

void MainWindow::warnOfCutText(const QString &title, const QString &warning)
{
    // The game is shown as far as it was read; the box says why it may end early.
    QMessageBox box(QMessageBox::Warning, title,
                    tr("The game is shown as far as it goes, but %1.").arg(warning),
                    QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

Diagram MainWindow::diagramOf(const Chess::Entry &entry, Side side, bool mover,
                              std::optional<Chess::Move> lastMove)
{
    Chess::Entry seen = entry;
    if (!seen.orientation)
        seen.orientation = side;
    setUpDiagram(seen);
    if (boardModel.showsMover != mover)
        actShowSideToMove();
    const bool tinted = boardModel.showsLastMove;
    boardModel.showsLastMove = lastMove.has_value();
    placeLastMove(lastMove);
    boardModel.showsLastMove = tinted;
    return diagram();
}

QList<BoardCommand> WindowCommands::games()
{
    return {
        {BoardMenuPlace::CopyPositionAsPgn,
         QT_TRANSLATE_NOOP("MainWindow", "Copy Position as PGN"),
         &MainWindow::actCopyPositionAsPgn,
         {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C)}},
    };
}
