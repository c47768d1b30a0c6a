// SPDX-FileCopyrightText: 2027 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VISION_PICTUREREADER_H
#define VISION_PICTUREREADER_H

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include "chess/entries.h"
#include "chess/squares.h"

namespace Vision {

// One board read from a picture: its position, fitted as a paste fits it, and seen from the side
// the picture shows at the bottom; the squares whose reading is not sure, for the user to look
// at first; and where the board is in the picture.
struct BoardReading
{
    Chess::Entry entry;
    QList<Chess::Square> unsure;
    QRectF where;
};

// Every board of a picture, in reading order; or, when there is none, why, as one line.
struct PictureReading
{
    QList<BoardReading> boards;
    QString problem;
};

namespace PictureReader {

// The most pixels a picture is read at: a larger one is scaled down to it first.
constexpr qint64 LargestPicture = 50'000'000;
// The most boards read from one picture, in reading order.
constexpr int MostBoards = 16;
// A square is sure when the classifier gives its reading at least this chance.
constexpr float SureScore = 0.85f;

// Whether a file's name is of a picture that the reader takes: .png, .jpg, .jpeg, .bmp, .gif and
// .webp, where Qt reads it.
bool isPictureName(const QString &fileName);

PictureReading read(const QImage &image);
// A picture's file, or its bytes, as a drop or a clipboard gives them. An animated picture is
// read at its first frame.
PictureReading readFile(const QString &fileName);
PictureReading readData(const QByteArray &data);

// "the picture holds 6 boards", for a message about a board it does not hold.
QString boardsHeld(const PictureReading &reading);

// What the status bar says of a board read: "Read from the picture", with the squares to check.
QString statusOf(const BoardReading &board);

} // namespace PictureReader

} // namespace Vision

#endif // VISION_PICTUREREADER_H
