// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/filemodel.h"

std::optional<int> FileModel::neighbour(int step) const
{
    if (!list || !shownRow)
        return std::nullopt;
    // Through the list as it is shown: sorted and filtered.
    const QModelIndex shown = filter->mapFromSource(list->index(*shownRow, 0));
    if (shown.isValid()) {
        const int row = shown.row() + step;
        if (row < 0 || row >= filter->rowCount())
            return std::nullopt;
        return filter->mapToSource(filter->index(row, 0)).row();
    }
    // An entry the filter hides: the nearest that it shows on that side of it in the file.
    for (int at = *shownRow + step; at >= 0 && at < list->rowCount(); at += step) {
        if (filter->mapFromSource(list->index(at, 0)).isValid())
            return at;
    }
    return std::nullopt;
}
