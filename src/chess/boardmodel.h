// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_BOARDMODEL_H
#define CHESS_BOARDMODEL_H

#include <optional>

#include "chess/gamemodel.h"
#include "chess/marks.h"
#include "chess/pgn.h"
#include "chess/position.h"

namespace Chess {

// What the board shows beyond its pieces, which the window draws: the position's fields, the
// marks, the side the board is seen from and whether the side to move is shown; and a game shown
// one position at a time, whose move the marks belong to while it is shown.
class BoardModel
{
public:
    // The position's fields after its pieces: as pasted or set, and fitted to the pieces after
    // each edit.
    Fields fields;
    // Whose pieces the view shows at the bottom.
    Side bottom = Side::White;
    // Whether the board shows who moves.
    bool showsMover = false;
    // Whether the board tints the two squares of the move that led to a game's position.
    bool showsLastMove = false;

    // The marks of the board: while a game is shown, those of its move shown, which the user's
    // changes change.
    const Marks &marks() const { return game ? game->marks() : ownMarks; }
    Marks &marks() { return game ? game->marks() : ownMarks; }

    // The game shown, if any, and its move.
    const std::optional<GameModel> &shownGame() const { return game; }
    // Shows the game at its end, with its marks.
    void showGame(const Pgn::Game &shown);
    // Shows the game's position after `ply` half-moves: its fields and marks. False, and nothing
    // changes, without a game or without such a position.
    bool showPly(int ply);
    // No game any more: the board keeps the diagram it shows, marks included.
    void leaveGame();

private:
    Marks ownMarks;
    std::optional<GameModel> game;
};

} // namespace Chess

#endif // CHESS_BOARDMODEL_H
