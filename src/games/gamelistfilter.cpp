// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "games/gamelistfilter.h"

#include "games/gamelistmodel.h"
#include "games/searchfold.h"

GameListFilter::GameListFilter(QObject *parent) : QSortFilterProxyModel(parent)
{
    setSortRole(GameListModel::SortRole);
    // Rows are found as the file is read; they take their place in the sorted list as they come.
    setDynamicSortFilter(true);
}

void GameListFilter::setWords(const QString &text)
{
    const QStringList folded = searchFolded(text).split(u' ', Qt::SkipEmptyParts);
    if (folded == words)
        return;
    words = folded;
    invalidateRowsFilter();
}

bool GameListFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (words.isEmpty())
        return true;
    const QString texts =
        sourceModel()
            ->data(sourceModel()->index(sourceRow, 0, sourceParent), GameListModel::SearchTextRole)
            .toString();
    for (const QString &word : words) {
        if (!texts.contains(word))
            return false;
    }
    return true;
}
