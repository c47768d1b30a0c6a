// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef FILEMODEL_H
#define FILEMODEL_H

#include <QDir>
#include <QString>

#include <memory>
#include <optional>

#include "app/worksheetexport.h"
#include "games/gamelistfilter.h"
#include "games/gamelistmodel.h"
#include "vision/picturereader.h"

// The files the window works with: the file of games open in the game list, or the boards of a
// picture, with the list's filter and order, the entry of it last shown, and the collection that
// diagrams are added to.
struct FileModel
{
    std::unique_ptr<GameListModel> list; // none before a file is opened
    std::unique_ptr<GameListFilter> filter; // the list's filter and order, over `list`
    QString filterText; // as the user typed it
    std::optional<int> shownRow; // of `list`: the entry last shown, which an edit does not end
    // The title of the entry the board shows while it is a game of the file: "Game 7 of 120:
    // Student – Coach"; empty once the board shows something else.
    QString shownTitle;
    // When the list holds the boards of a picture rather than a file's games: each board's
    // reading, a row each, for the squares the status bar names.
    QList<Vision::BoardReading> pictureBoards;
    QString collection; // the file Add to Collection offers, once one is chosen
    QDir folder; // where the last file was opened or saved
    WorksheetExport::Choices worksheet; // as Export Worksheet last chose them

    bool isOpen() const { return list != nullptr; }
    // The entries that Previous and Next Game step to, in the list's order, filtered.
    std::optional<int> neighbour(int step) const;
};

#endif // FILEMODEL_H
