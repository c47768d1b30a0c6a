// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_SAN_H
#define CHESS_SAN_H

#include <QString>
#include <QStringView>

#include <optional>

#include "chess/position.h"

// Moves in Standard Algebraic Notation, as PGN writes them: "Nf3", "exd6", "O-O", "e8=Q", "Rad1"
// and "Qh4#".
namespace Chess::San {

// The move, which must be legal in the position, with the least disambiguation that tells it
// from the other legal moves, and "+" or "#" when it checks or mates.
QString write(const Position &position, const Move &move);

struct Reading
{
    std::optional<Move> move; // none when the text names no legal move
    QString problem; // why not, in a few words, when it is none
};

// The legal move that `text` names, read as leniently as PGN from other programs needs: castling
// with O or 0, a promotion with or without "=", check and mate signs, "!" and "?" annotations and
// "e.p." after the move are taken, and disambiguation counts legal moves only, so that a piece
// that is pinned is no rival.
Reading read(const Position &position, QStringView text);

// Whether `text` has the form of a move, legal anywhere or not.
bool looksLikeMove(QStringView text);

} // namespace Chess::San

#endif // CHESS_SAN_H
