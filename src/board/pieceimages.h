// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PIECEIMAGES_H
#define PIECEIMAGES_H

#include <QPixmap>
#include <QString>

// Piece images for screens of any pixel ratio. Beside each image lie variants drawn for
// high-density screens, name@2x.png and name@3x.png, as Qt names them.
namespace PieceImages {

// The image at `path` for a screen of `ratio` device pixels per unit, with that ratio set on
// it, so that it covers the same units at every ratio. At ratio 1 it is the image itself; at a
// whole ratio, the variant drawn for it; in between, the next larger variant, scaled down
// smoothly.
QPixmap forRatio(const QString &path, qreal ratio);

} // namespace PieceImages

#endif // PIECEIMAGES_H
