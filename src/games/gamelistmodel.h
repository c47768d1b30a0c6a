// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GAMES_GAMELISTMODEL_H
#define GAMES_GAMELISTMODEL_H

#include <QAbstractTableModel>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <memory>

#include "chess/entries.h"
#include "chess/gamefile.h"

// The games or positions of a file, a row each, as the game list shows them: a game's number,
// players, result, event, date, opening code and length; a position's line, side to move and
// caption; and a note on an entry that cannot be read. The file is indexed a slice at a time
// from the event loop, so that a list of a large file shows its first rows at once and grows
// while the user looks at it.
class GameListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A row's texts as a filter matches them: each column's, folded as searchFolded() folds.
    static constexpr int SearchTextRole = Qt::UserRole + 1;
    // What a column sorts by: numbers as numbers.
    static constexpr int SortRole = Qt::UserRole + 2;
    // How much of the file a slice reads: a few milliseconds' work.
    static constexpr qint64 SliceBytes = 2 * 1024 * 1024;

    explicit GameListModel(const QString &fileName, QObject *parent = nullptr);
    // The entries of a text held rather than read from a file, which `fileName` names: the
    // boards of a picture, say. Nothing watches it, and reading it again reads the same text.
    GameListModel(const QString &fileName, const QByteArray &text, QObject *parent = nullptr);
    ~GameListModel() override;

    // Opens the file and reads its start; the rest is read in slices from the event loop. False
    // when the file cannot be read at all: problem() says why.
    bool open();
    // Reads the file through now, without the event loop; or until it holds more than `row`
    // rows.
    void readAll();
    void readPast(int row);
    // Reads the file anew, from its start, as it is now on the disk.
    bool readAgain();
    // Stops reading the rest of the file, and goes on with it.
    void stopReading();
    void readOn();
    // Whether the whole file is read, or as much of it as can be.
    bool isRead() const { return file->indexed(); }

    QString fileName() const { return file->fileName(); }
    bool isReading() const { return slices.isActive(); }
    // Why the file, or the rest of it, cannot be read; empty when it can.
    QString problem() const { return file->problem(); }
    Chess::Entries::Format format() const { return file->format(); }
    // The entry of a row, read from the file.
    Chess::Entries::Reading
    read(int row, Chess::Entries::GamePosition shown = Chess::Entries::GamePosition::End) const;
    // "Student – Coach" for a game, "line 12" for a position: how the status bar names it.
    QString title(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // Entries found so far, while the file is read.
    void progressed(int found);
    // The whole file is read, or as much as can be.
    void finished();
    // The file on the disk is no longer the one read: changed, replaced or removed.
    void changedOnDisk();

private:
    GameListModel(std::unique_ptr<Chess::GameFile> gameFile, QObject *parent);
    void readSlice();
    void takeNewEntries();
    QString text(int row, int column) const;

    std::unique_ptr<Chess::GameFile> file;
    QTimer slices;
    QFileSystemWatcher watcher;
    QStringList searchTexts; // a row each
    int rows = 0;
};

#endif // GAMES_GAMELISTMODEL_H
