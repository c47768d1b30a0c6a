// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GAMES_GAMELISTFILTER_H
#define GAMES_GAMELISTFILTER_H

#include <QSortFilterProxyModel>
#include <QStringList>

// The rows of a game list that a filter's words find, sorted by a column: every word must be in
// one of the row's texts, without regard to case or accents, so that "yilmaz 2026.03" finds
// Yılmaz's games of March 2026.
class GameListFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit GameListFilter(QObject *parent = nullptr);

    // The filter's text, as the user types it: words apart by spaces.
    void setWords(const QString &text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList words; // folded
};

#endif // GAMES_GAMELISTFILTER_H
