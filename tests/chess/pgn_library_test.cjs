// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Copy Game as PGN read by chess libraries that others wrote: @mliebelt/pgn-parser reads each
// game and the [%csl] and [%cal] commands of each move's comments, and chess.js plays its moves.
// Each position and each move's marks must be the ones Morvanta has. Usage:
//   node pgn_library_test.cjs MODULES_FOLDER < gamedump's lines
const { createRequire } = require('module');
const path = require('path');
const fs = require('fs');

const modules = createRequire(path.join(process.argv[2], 'package.json'));
const { parse } = modules('@mliebelt/pgn-parser');
const { Chess } = modules('chess.js');

// A FEN without its en passant square, which chess.js leaves out where no pawn can take.
const withoutPassant = (fen) => fen.split(' ').filter((_, field) => field !== 3).join(' ');
const sorted = (list) => [...(list || [])].sort();
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

let games = 0, failures = 0;
for (const line of fs.readFileSync(0, 'utf8').split('\n').filter(Boolean)) {
    const { pgn, fens, marks } = JSON.parse(line);
    const game = parse(pgn, { startRule: 'game' });
    const chess = new Chess(fens[0]);
    const seen = [{ fen: chess.fen(), diagram: game.gameComment }];
    for (const move of game.moves) {
        chess.move(move.notation.notation);
        seen.push({ fen: chess.fen(), diagram: move.commentDiag });
    }
    games += 1;
    const fail = (what) => {
        failures += 1;
        console.log(`game ${games}: ${what}\n${pgn}`);
    };
    if (seen.length !== fens.length) {
        fail(`${seen.length - 1} moves read, not ${fens.length - 1}`);
        continue;
    }
    seen.forEach(({ fen, diagram }, ply) => {
        if (withoutPassant(fen) !== withoutPassant(fens[ply]))
            fail(`after ${ply} half-moves ${fen}, not ${fens[ply]}`);
        const squares = sorted(diagram && diagram.colorFields);
        const arrows = sorted(diagram && diagram.colorArrows);
        if (!same(squares, sorted(marks[ply].squares)) || !same(arrows, sorted(marks[ply].arrows)))
            fail(`after ${ply} half-moves the marks ${squares} ${arrows}, not ${JSON.stringify(marks[ply])}`);
    });
}
console.log(`${games} games read, ${failures} faults`);
process.exit(games > 0 && failures === 0 ? 0 : 1);
