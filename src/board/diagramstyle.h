// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef DIAGRAMSTYLE_H
#define DIAGRAMSTYLE_H

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The look of a diagram, on the screen and in every file: its pieces, the board's colours, where
// the coordinates stand, and whether a frame goes round the board. Three independent choices
// and the frame, each from a table of its own; the default of each is the board as it has always
// looked.
struct DiagramStyle
{
    // Where the coordinates stand.
    enum class Coordinates {
        Outside, // on all four sides
        LeftBelow, // left of the board and below it, as it is seen
        Inside, // in the edge squares, left and below as it is seen
        None,
    };

    // A set of pieces: its name on the command line and in the menu, and the folder of the
    // program's resources that holds its images and their outlines, named as the default set's.
    struct PieceSet
    {
        QString name;
        QString title;
        QString folder; // empty for the default set, at the resources' root
    };

    // A board's colours. A hatched board's dark squares are white, hatched with lines of ink.
    struct BoardTheme
    {
        QString name;
        QString title;
        QRgb light;
        QRgb dark;
        QRgb outline; // of the squares and of the frame
        bool hatched = false;
    };

    static const QList<PieceSet> &pieceSets();
    static const QList<BoardTheme> &boardThemes();
    // The coordinates' names on the command line, in the order of Coordinates.
    static const QStringList &coordinatesNames();
    static QString coordinatesTitle(Coordinates coordinates);

    // The index of the set or theme of that name, or none.
    static std::optional<int> pieceSetNamed(const QString &name);
    static std::optional<int> boardThemeNamed(const QString &name);
    static std::optional<Coordinates> coordinatesNamed(const QString &name);

    int pieces = 0; // index into pieceSets()
    int board = 0; // index into boardThemes()
    Coordinates coordinates = Coordinates::Outside;
    bool frame = false;

    const PieceSet &pieceSet() const { return pieceSets().at(pieces); }
    const BoardTheme &boardTheme() const { return boardThemes().at(board); }
    // The path of a piece's image in this style's set, from its path in the default set
    // (":/white_king.png"), or of the outlines beside it.
    QString pieceImage(const QString &defaultPath) const;

    friend bool operator==(const DiagramStyle &a, const DiagramStyle &b)
    {
        return a.pieces == b.pieces && a.board == b.board && a.coordinates == b.coordinates &&
            a.frame == b.frame;
    }
    friend bool operator!=(const DiagramStyle &a, const DiagramStyle &b) { return !(a == b); }
};

#endif // DIAGRAMSTYLE_H
