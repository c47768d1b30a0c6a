// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "games/gamelistmodel.h"

#include <QLocale>

#include "chess/gameindex.h"
#include "games/searchfold.h"

namespace {

using Chess::IndexEntry;
using Chess::ListedTag;

// The columns of a list of games, and of a list of positions; each ends with the note on an
// entry that cannot be read.
enum GameColumn { GameNumber, White, Black, Result, Event, Date, Eco, Moves, GameNote };
enum PositionColumn { LineNumber, SideToMove, Caption, PositionNote };
constexpr int gameColumns = GameNote + 1;
constexpr int positionColumns = PositionNote + 1;

const char *const gameHeaders[gameColumns] = {
    QT_TRANSLATE_NOOP("GameListModel", "#"),     QT_TRANSLATE_NOOP("GameListModel", "White"),
    QT_TRANSLATE_NOOP("GameListModel", "Black"), QT_TRANSLATE_NOOP("GameListModel", "Result"),
    QT_TRANSLATE_NOOP("GameListModel", "Event"), QT_TRANSLATE_NOOP("GameListModel", "Date"),
    QT_TRANSLATE_NOOP("GameListModel", "ECO"),   QT_TRANSLATE_NOOP("GameListModel", "Moves"),
    QT_TRANSLATE_NOOP("GameListModel", "Note"),
};
const char *const positionHeaders[positionColumns] = {
    QT_TRANSLATE_NOOP("GameListModel", "Line"),
    QT_TRANSLATE_NOOP("GameListModel", "To move"),
    QT_TRANSLATE_NOOP("GameListModel", "Caption"),
    QT_TRANSLATE_NOOP("GameListModel", "Note"),
};

// The tag each column of a game shows.
constexpr ListedTag columnTags[] = {ListedTag::White, ListedTag::Black, ListedTag::Result,
                                    ListedTag::Event, ListedTag::Date,  ListedTag::Eco};

// Apart from every text a word of a filter can hold.
constexpr QChar columnSeparator = u'\x1f';

} // namespace

GameListModel::GameListModel(const QString &fileName, QObject *parent)
    : GameListModel(std::make_unique<Chess::GameFile>(fileName), parent)
{ }

GameListModel::GameListModel(const QString &fileName, const QByteArray &text, QObject *parent)
    : GameListModel(std::make_unique<Chess::GameFile>(fileName, text), parent)
{ }

GameListModel::GameListModel(std::unique_ptr<Chess::GameFile> gameFile, QObject *parent)
    : QAbstractTableModel(parent), file(std::move(gameFile))
{
    slices.setInterval(0);
    connect(&slices, &QTimer::timeout, this, &GameListModel::readSlice);
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        if (file->changedOnDisk())
            emit changedOnDisk();
    });
}

GameListModel::~GameListModel() = default;

bool GameListModel::open()
{
    if (!file->open())
        return false;
    if (file->fileName() != u"-" && !file->isHeld())
        watcher.addPath(file->fileName());
    readSlice();
    return true;
}

void GameListModel::readSlice()
{
    const bool more = file->indexMore(SliceBytes);
    takeNewEntries();
    if (more) {
        slices.start();
        emit progressed(rows);
    } else {
        slices.stop();
        emit finished();
    }
}

void GameListModel::readAll()
{
    slices.stop();
    while (file->indexMore(SliceBytes)) { }
    takeNewEntries();
    emit finished();
}

void GameListModel::readPast(int row)
{
    while (rows <= row && !file->indexed()) {
        file->indexMore(SliceBytes);
        takeNewEntries();
    }
    if (file->indexed())
        emit finished();
}

bool GameListModel::readAgain()
{
    slices.stop();
    beginResetModel();
    const QString name = file->fileName();
    file = file->isHeld() ? std::make_unique<Chess::GameFile>(name, file->heldText())
                          : std::make_unique<Chess::GameFile>(name);
    searchTexts.clear();
    rows = 0;
    endResetModel();
    if (!watcher.files().isEmpty())
        watcher.removePaths(watcher.files());
    return open();
}

void GameListModel::stopReading() { slices.stop(); }

void GameListModel::readOn()
{
    if (!file->indexed())
        slices.start();
}

void GameListModel::takeNewEntries()
{
    const int found = int(file->entries().size());
    if (found == rows)
        return;
    beginInsertRows({}, rows, found - 1);
    const int columns = columnCount();
    for (int row = rows; row < found; ++row) {
        QString search;
        for (int column = 0; column < columns; ++column)
            search += searchFolded(text(row, column)) + columnSeparator;
        searchTexts << search;
    }
    rows = found;
    endInsertRows();
}

Chess::Entries::Reading GameListModel::read(int row, Chess::Entries::GamePosition shown) const
{
    return file->read(row, shown);
}

QString GameListModel::title(int row) const
{
    const IndexEntry &entry = file->entries().at(row);
    if (format() != Chess::Entries::Format::Pgn)
        return tr("line %1").arg(entry.line);
    const auto player = [](const QString &name) {
        return name.isEmpty() ? QStringLiteral("?") : name;
    };
    return tr("%1 – %2").arg(player(entry.tag(ListedTag::White)),
                             player(entry.tag(ListedTag::Black)));
}

int GameListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows; }

int GameListModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return format() == Chess::Entries::Format::Pgn ? gameColumns : positionColumns;
}

QString GameListModel::text(int row, int column) const
{
    const IndexEntry &entry = file->entries().at(row);
    if (format() == Chess::Entries::Format::Pgn) {
        switch (column) {
        case GameNumber:
            return QString::number(row + 1);
        case Moves:
            return QString::number((entry.halfMoves + 1) / 2);
        case GameNote:
            return entry.damage;
        default:
            return entry.tag(columnTags[column - White]);
        }
    }
    switch (column) {
    case LineNumber:
        return QString::number(entry.line);
    case SideToMove:
        return entry.sideToMove == Chess::Side::White ? tr("White") : tr("Black");
    case Caption:
        return entry.caption;
    default:
        return entry.damage;
    }
}

QVariant GameListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows)
        return {};
    const bool games = format() == Chess::Entries::Format::Pgn;
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::ToolTipRole:
        return file->entries().at(index.row()).damage;
    case SearchTextRole:
        return searchTexts.at(index.row());
    case SortRole: {
        const IndexEntry &entry = file->entries().at(index.row());
        if (games && index.column() == GameNumber)
            return index.row();
        if (games && index.column() == Moves)
            return entry.halfMoves;
        if (!games && index.column() == LineNumber)
            return entry.line;
        return text(index.row(), index.column());
    }
    case Qt::TextAlignmentRole: {
        const bool number = games ? index.column() == GameNumber || index.column() == Moves
                                  : index.column() == LineNumber;
        return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                          : Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
        return {};
    }
}

QVariant GameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount())
        return {};
    const bool games = format() == Chess::Entries::Format::Pgn;
    return tr(games ? gameHeaders[section] : positionHeaders[section]);
}
