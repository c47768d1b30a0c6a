// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/gamemodel.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include "chess/san.h"

namespace {

// Plays a game's main line through once, keeping every position, so that moving to a half-move
// only changes an index. Position 0 is the start, and position n follows move n - 1 in the list,
// whose annotation holds its marks. The constructor and setPly() set the index that the marks,
// last move and status text are read by. plyNamed() only turns text into a half-move and leaves
// the one shown as it is.
QString tr(const char *text) { return QCoreApplication::translate("GameModel", text); }

} // namespace

namespace Chess {

GameModel::GameModel(const Pgn::Game &game) : shown(game)
{
    positions.reserve(game.moves.size() + 1);
    positions << game.start;
    for (const Move &move : game.moves)
        positions << positions.last().after(move);
    // Each position has its annotation, the starting one too.
    while (shown.annotations.size() < shown.moves.size())
        shown.annotations << Pgn::Annotation();
    // The game opens at its final position.
    current = plyCount();
}

bool GameModel::setPly(int ply)
{
    if (ply < 0 || ply > plyCount())
        return false;
    current = ply;
    return true;
}

const Marks &GameModel::marks() const
{
    return current == 0 ? shown.opening.marks : shown.annotations.at(current - 1).marks;
}

// Gives a reference into the stored game, so marks changed here are in what game() returns.
Marks &GameModel::marks()
{
    return current == 0 ? shown.opening.marks : shown.annotations[current - 1].marks;
}

std::optional<Move> GameModel::lastMove() const
{
    if (current == 0)
        return std::nullopt;
    return shown.moves.at(current - 1);
}

QString GameModel::moveText(int ply) const
{
    // SAN, the move number and the side all come from the position before the move, so `ply` must
    // be at least 1.
    const Position &before = positions.at(ply - 1);
    const QString san = San::write(before, shown.moves.at(ply - 1));
    return before.sideToMove() == Side::White
        ? QStringLiteral("%1. %2").arg(before.moveNumber()).arg(san)
        : QStringLiteral("%1... %2").arg(before.moveNumber()).arg(san);
}

QString GameModel::where() const
{
    // Comes before the test for the end: in a game without moves both hold, and moveText() cannot
    // take 0.
    if (current == 0)
        return tr("Start of the game");
    if (current == plyCount())
        return tr("After %1 (the end)").arg(moveText(current));
    return tr("After %1 (half-move %2 of %3)").arg(moveText(current)).arg(current).arg(plyCount());
}

GameModel::NamedHalfMove GameModel::plyNamed(QStringView text) const
{
    const QStringView name = text.trimmed();
    if (name.compare(u"start", Qt::CaseInsensitive) == 0)
        return {0, true};
    if (name.compare(u"end", Qt::CaseInsensitive) == 0)
        return {plyCount(), true};
    // Six digits at most keep toInt() and the doubling below within an int.
    static const QRegularExpression form(
        QStringLiteral("^(?:ply:(\\d{1,6})|(\\d{1,6})(\\.\\.\\.)?)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return {std::nullopt, false};
    int ply = 0;
    if (match.hasCaptured(1)) {
        ply = match.capturedView(1).toInt();
    } else {
        // The half-move after which a side's move of that number stands, counted from the start.
        const Position &start = positions.first();
        const int number = match.capturedView(2).toInt();
        const bool black = match.hasCaptured(3);
        const int first = start.sideToMove() == Side::White ? 1 : 0;
        // From White's move 1, "23" gives 22 * 2 + 1 = 45 and "23..." gives 46. From Black's move
        // 10, "10..." gives 1, while "10" gives 0 and is refused below.
        ply = (number - int(start.moveNumber())) * 2 + first + (black ? 1 : 0);
        if (ply < 1)
            return {std::nullopt, true};
    }
    if (ply > plyCount())
        return {std::nullopt, true};
    return {ply, true};
}

} // namespace Chess
