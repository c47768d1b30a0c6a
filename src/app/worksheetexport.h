// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WORKSHEETEXPORT_H
#define WORKSHEETEXPORT_H

#include <QList>
#include <QString>

#include "board/diagramstyle.h"
#include "board/worksheet.h"
#include "chess/entries.h"

// Writing a worksheet of diagrams, as --worksheet and Export Worksheet write it.
namespace WorksheetExport {

// More diagrams than this are refused, not slowly drawn.
constexpr int MaximumEntries = 10000;

struct Choices
{
    Worksheet::Options sheet;
    bool moverAtBottom = false; // each board seen from the side to move, unless it says
    bool lastMove = false; // the move that led to a game's end tinted, where its end is shown
    Chess::Entries::GamePosition shown = Chess::Entries::GamePosition::Start;
    DiagramStyle style; // what every diagram is drawn with
};

// Writes the worksheet of the entries, in their order, to the PDF file; an existing file is
// replaced only once the new one is whole. At least one entry. False when it cannot be written.
bool write(const QString &fileName, const QList<Chess::Entry> &entries, const Choices &choices);

} // namespace WorksheetExport

#endif // WORKSHEETEXPORT_H
