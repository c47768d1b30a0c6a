// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/gamefile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "chess/pgn.h"

namespace {

using namespace Chess;

QString tr(const char *text) { return QCoreApplication::translate("GameFile", text); }

// The first piece read, where a file shows what it holds, and the most read at once otherwise.
constexpr qint64 firstPiece = 64 * 1024;
constexpr qint64 largestPiece = 4 * 1024 * 1024;

// Text has no NUL byte; a file that holds one at its start is no file of games, whatever its
// name says.
bool looksBinary(QByteArrayView start)
{
    return start.first(qMin(start.size(), firstPiece)).contains('\0');
}

QString decoded(QByteArrayView bytes, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

} // namespace

namespace Chess {

GameFile::GameFile(const QString &fileName) : name(fileName), pieceSize(firstPiece) { }

GameFile::GameFile(const QString &fileName, const QByteArray &text)
    : name(fileName), sequential(true), held(true), input(text), pieceSize(firstPiece)
{ }

GameFile::~GameFile() = default;

bool GameFile::open()
{
    if (held)
        pending = input;
    else if (!openFile())
        return false;
    if (looksBinary(pending)) {
        trouble = tr("it is not a text file");
        return false;
    }
    kind = Entries::formatOf(name);
    if (kind == Entries::Format::Detect) {
        // The text itself says; a file of UTF-8 cut in the middle of a character at the end of
        // the piece is still told by its start.
        const QString start =
            decoded(QByteArrayView(pending).first(qMin(pending.size(), firstPiece)), encoding);
        kind = Pgn::looksLikePgn(start) ? Entries::Format::Pgn : Entries::Format::Lines;
    }
    indexer = std::make_unique<GameIndexer>(kind, encoding);
    return true;
}

bool GameFile::openFile()
{
    const bool standardInput = name == u"-";
    const bool opened = standardInput ? file.open(stdin, QIODevice::ReadOnly)
                                      : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened) {
        trouble = tr("it cannot be opened: %1").arg(file.errorString());
        return false;
    }
    // Standard input is read once, whatever it is: a pipe, a file, a console.
    sequential = standardInput || file.isSequential();
    if (!sequential) {
        const QFileInfo info(name);
        fileSize = info.size();
        modified = info.lastModified();
    }
    while (pending.size() < firstPiece && readPiece()) { }
    // The end of a pipe is an error on some systems (Wine's): only what was read counts.
    if (file.error() != QFileDevice::NoError && pending.isEmpty()) {
        trouble = tr("it cannot be read: %1").arg(file.errorString());
        return false;
    }
    return true;
}

bool GameFile::readPiece()
{
    if (held)
        return false;
    const QByteArray piece = file.read(pieceSize);
    if (piece.isEmpty())
        return false;
    if (sequential) {
        if (input.size() + piece.size() > LongestInput) {
            trouble = tr("it is longer than the %1 MB that are read of standard input")
                          .arg(LongestInput / (1024 * 1024));
            return false;
        }
        input += piece;
    }
    pending += piece;
    return true;
}

const QList<IndexEntry> &GameFile::entries() const
{
    static const QList<IndexEntry> none;
    return indexer ? indexer->entries() : none;
}

bool GameFile::indexMore(qint64 bytes)
{
    if (finished || !indexer)
        return false;
    qint64 read = 0;
    while (read < bytes) {
        const qsizetype before = pending.size();
        const bool last = !readPiece();
        read += pending.size() - before;
        if (last && !trouble.isEmpty())
            return finish();
        const qsizetype taken = indexer->take(pending, pendingStart, last);
        if (indexer->notUtf8()) {
            restartAsLatin1();
            continue;
        }
        pending.remove(0, taken);
        pendingStart += taken;
        if (indexer->stopped()) {
            trouble = tr("game %1 is far too long, and the rest of the file is not read")
                          .arg(indexer->entries().size());
            return finish();
        }
        if (last) {
            if (file.error() != QFileDevice::NoError && !sequential)
                trouble = tr("it cannot be read: %1").arg(file.errorString());
            return finish();
        }
        // An entry longer than the pieces is read with larger ones, so that it is looked
        // through only a few times before it is whole.
        if (taken == 0)
            pieceSize = qMin(2 * pieceSize, largestPiece);
    }
    return true;
}

bool GameFile::finish()
{
    // Indexed: the file is let go, so that other programs can replace it, on Windows too.
    finished = true;
    pending.clear();
    if (!sequential)
        file.close();
    return false;
}

void GameFile::indexPast(qsizetype count)
{
    while (entries().size() <= count && indexMore(largestPiece)) { }
}

void GameFile::restartAsLatin1()
{
    // Some byte is not UTF-8: the whole file is Latin-1, the entries found so far too.
    encoding = TextEncoding::Latin1;
    indexer = std::make_unique<GameIndexer>(kind, encoding);
    pendingStart = 0;
    if (sequential) {
        pending = input;
    } else {
        pending.clear();
        file.seek(0);
    }
}

QByteArray GameFile::bytesOf(const IndexEntry &entry) const
{
    if (sequential)
        return input.mid(entry.start, entry.end - entry.start);
    // Opened for the entry alone: a file held open could not be replaced on Windows, by Add to
    // Collection or by another program.
    QFile reader(name);
    if (!reader.open(QIODevice::ReadOnly) || !reader.seek(entry.start))
        return {};
    return reader.read(entry.end - entry.start);
}

Entries::Reading GameFile::read(qsizetype index, Entries::GamePosition shown) const
{
    const IndexEntry &entry = entries().at(index);
    const bool games = kind == Entries::Format::Pgn;
    const QString where = games ? tr("game %1").arg(index + 1) : tr("line %1").arg(entry.line);
    Entries::Reading reading;
    if (!entry.whole) {
        reading.problem = entry.damage;
    } else if (changedOnDisk()) {
        reading.problem = tr("the file has changed since it was read");
    } else {
        const QByteArray bytes = bytesOf(entry);
        if (bytes.size() != entry.end - entry.start)
            reading.problem = tr("the file cannot be read where the entry is");
        else
            reading = Entries::readEntry(decoded(bytes, encoding), kind, shown);
    }
    reading.where = where;
    return reading;
}

bool GameFile::changedOnDisk() const
{
    if (sequential)
        return false;
    const QFileInfo info(name);
    return !info.exists() || info.size() != fileSize || info.lastModified() != modified;
}

} // namespace Chess
