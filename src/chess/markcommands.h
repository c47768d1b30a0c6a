// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_MARKCOMMANDS_H
#define CHESS_MARKCOMMANDS_H

#include <QString>
#include <QStringView>

#include "chess/marks.h"

// Marks in PGN comments, as chess programs write them: "[%csl Gd5,Ye4]" colours squares and
// "[%cal Gf6e4,Rd1d8]" draws arrows, each entry a colour letter (G, R, Y or B) and its squares.
namespace Chess::MarkCommands {

// Sets the marks that the comment's commands give, over those already in `marks`; the last
// colour given to a square or an arrow wins. Read leniently: any number of commands among other
// text, letters in either case, spaces after the commas and none after the command's name. An
// entry that is not a letter and its squares is passed over alone, and a letter other than the
// four gives green.
void read(QStringView comment, Marks &marks);

// The commands that give the marks, "[%csl …][%cal …]": squares first, then arrows, each list in
// the marks' order and without spaces; only those that have entries, so nothing for no marks.
QString write(const Marks &marks);

// The comment's own words: without its commands, each of which parts the words around it, its
// white space made single spaces.
QString textOf(QStringView comment);

} // namespace Chess::MarkCommands

#endif // CHESS_MARKCOMMANDS_H
