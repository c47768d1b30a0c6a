// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/boardmodel.h"

namespace Chess {

// Switches the board between a shown game and its own diagram, taking the fields from the game's
// position at each step.
void BoardModel::showGame(const Pgn::Game &shown)
{
    game.emplace(shown);
    fields = game->position().fields();
}

bool BoardModel::showPly(int ply)
{
    if (!game || !game->setPly(ply))
        return false;
    fields = game->position().fields();
    return true;
}

void BoardModel::leaveGame()
{
    if (!game)
        return;
    // Copied before the reset, which destroys the game's marks.
    ownMarks = game->marks();
    game.reset();
}

} // namespace Chess
