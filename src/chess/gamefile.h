// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_GAMEFILE_H
#define CHESS_GAMEFILE_H

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>

#include "chess/entries.h"
#include "chess/gameindex.h"

namespace Chess {

// A file of games or positions, opened to find and read any of its entries. It is read a piece
// at a time into an index of where each entry is and what a list shows of it; an entry's text is
// read from the file when the entry is, so that memory holds the index and one piece, whatever
// the size of the file. Standard input, which cannot be read twice, is kept as it is read, up to
// a limit.
class GameFile
{
public:
    // The most of standard input that is kept.
    static constexpr qint64 LongestInput = 256 * 1024 * 1024;

    // "-" is standard input.
    explicit GameFile(const QString &fileName);
    // A file whose text is held rather than on a disk, such as the games that the boards of a
    // picture are written as; `fileName` names where it came from.
    GameFile(const QString &fileName, const QByteArray &text);
    GameFile(const GameFile &) = delete;
    GameFile &operator=(const GameFile &) = delete;
    ~GameFile();

    const QString &fileName() const { return name; }
    // Whether the text is held, and what it is then.
    bool isHeld() const { return held; }
    const QByteArray &heldText() const { return input; }

    // Opens the file and looks at its start; false when it cannot be opened or holds no text,
    // and problem() says why.
    bool open();
    // Reads on about `bytes` further, taking the entries found; false once the file is all
    // indexed, or it cannot be read further, when problem() says why.
    bool indexMore(qint64 bytes);
    // Reads on until the file holds more than `count` entries, or ends.
    void indexPast(qsizetype count);
    bool indexed() const { return finished; }
    qint64 bytesIndexed() const { return pendingStart; }
    qint64 size() const { return fileSize; }

    // PGN or lines, as its name or its text says.
    Entries::Format format() const { return kind; }
    const QList<IndexEntry> &entries() const;
    // Why the file, or the rest of it, cannot be read; empty when it can.
    const QString &problem() const { return trouble; }

    // The entry at `index` as a reading of it gives it, its `where` naming it in the file; the
    // problem when its text cannot be read.
    Entries::Reading read(qsizetype index,
                          Entries::GamePosition shown = Entries::GamePosition::End) const;
    // Whether the file on the disk is another than the one read: changed, or removed.
    bool changedOnDisk() const;

private:
    bool openFile();
    bool readPiece();
    // Ends the indexing; false, as indexMore() then gives.
    bool finish();
    void restartAsLatin1();
    QByteArray bytesOf(const IndexEntry &entry) const;

    QString name;
    QFile file;
    bool sequential = false;
    bool held = false; // the text is `input`, and no file is read
    Entries::Format kind = Entries::Format::Detect;
    TextEncoding encoding = TextEncoding::Utf8;
    std::unique_ptr<GameIndexer> indexer;
    QByteArray pending; // the bytes read and not yet taken into entries
    qint64 pendingStart = 0; // where they start in the file
    QByteArray input; // all of standard input read so far
    qint64 fileSize = -1;
    QDateTime modified;
    qint64 pieceSize;
    bool finished = false;
    QString trouble;
};

} // namespace Chess

#endif // CHESS_GAMEFILE_H
