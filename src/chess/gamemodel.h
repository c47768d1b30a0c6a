// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_GAMEMODEL_H
#define CHESS_GAMEMODEL_H

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "chess/marks.h"
#include "chess/pgn.h"
#include "chess/position.h"

namespace Chess {

// A game shown one position of its main line at a time: the positions its moves reach, the
// marks of each (as the game gives them, then as the user draws them), and the half-move shown,
// 0 for the starting position up to the number of half-moves for the final one.
class GameModel
{
public:
    explicit GameModel(const Pgn::Game &game);

    int plyCount() const { return int(positions.size()) - 1; }
    int ply() const { return current; }
    // Shows the position after `ply` half-moves; false, and nothing changes, when the game has
    // no such position.
    bool setPly(int ply);

    const Position &position() const { return positions.at(current); }
    // The marks of the position shown, and the user's own in their place.
    const Marks &marks() const;
    Marks &marks();
    void setMarks(const Marks &marks) { this->marks() = marks; }
    // The move that led to the position shown; none at the start.
    std::optional<Move> lastMove() const;

    // Where the game is, for the status bar: "Start of the game", "After 23. Nf5 (half-move 45
    // of 80)", "After 40... Qxf2# (the end)".
    QString where() const;

    // The game with the marks as they are now, for Copy Game as PGN.
    const Pgn::Game &game() const { return shown; }

    // How a half-move is named, as the command line's --move and Go to Move take it: "start",
    // "end", "23" after White's 23rd move, "23..." after Black's, or "ply:45".
    struct NamedHalfMove
    {
        std::optional<int> ply; // none when the text names none, or the game has no such one
        bool named = false; // whether the text names a half-move at all
    };
    NamedHalfMove plyNamed(QStringView text) const;

private:
    QString moveText(int ply) const; // "23. Nf5" or "40... Qxf2#"

    Pgn::Game shown;
    QList<Position> positions;
    int current = 0;
};

} // namespace Chess

#endif // CHESS_GAMEMODEL_H
