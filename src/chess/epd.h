// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_EPD_H
#define CHESS_EPD_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

#include "chess/position.h"

// Positions in Extended Position Description, a line each: a FEN's first four fields, then
// operations, each an opcode and its operands up to a semicolon: bm Nf3; id "WAC.001";
namespace Chess::Epd {

struct Operation
{
    QString opcode;
    QStringList operands; // a string operand without its quotes
};

struct Line
{
    Position position; // the counters from hmvc and fmvn, when given
    QList<Operation> operations;

    // The operands of the first operation of that opcode, apart by spaces; a null string when
    // there is none.
    QString operation(QLatin1String opcode) const;
};

struct Reading
{
    std::optional<Line> line; // none when the text is no EPD
    QString problem; // why not, when it is none
};

// Reads one line of EPD. A FEN of all six fields, with operations after it or none, is read too,
// as files of positions hold both.
Reading read(QStringView text);

} // namespace Chess::Epd

#endif // CHESS_EPD_H
