// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_PGNBOUNDARY_H
#define CHESS_PGNBOUNDARY_H

#include <QtGlobal>

namespace Chess::Pgn {

// What of a token decides where a game ends.
enum class BoundaryToken { End, Tag, Comment, Result, VariationStart, VariationEnd, Other };

// Follows the tokens of a game and tells where it ends: past its result, outside the variations,
// or before the next game's tags, once its moves have started. The one rule of the text reader
// and of a file's index.
class GameBoundary
{
public:
    enum Verdict { Within, EndsBefore, EndsAfter };

    Verdict take(BoundaryToken token)
    {
        switch (token) {
        case BoundaryToken::End:
            return EndsBefore;
        case BoundaryToken::Tag:
            return inMovetext ? EndsBefore : Within;
        case BoundaryToken::Comment:
            return Within;
        case BoundaryToken::Result:
            return depth == 0 ? EndsAfter : Within;
        case BoundaryToken::VariationStart:
            ++depth;
            break;
        case BoundaryToken::VariationEnd:
            depth = qMax(0, depth - 1);
            break;
        case BoundaryToken::Other:
            break;
        }
        inMovetext = true;
        return Within;
    }
    // How deep in variations the last token is: 0 in the main line.
    int variationDepth() const { return depth; }

private:
    bool inMovetext = false;
    int depth = 0;
};

} // namespace Chess::Pgn

#endif // CHESS_PGNBOUNDARY_H
