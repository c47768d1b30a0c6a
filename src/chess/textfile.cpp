// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "chess/textfile.h"

#include <cstdio>

namespace {

// The first piece read, and the largest: enough for a game or a line at once, growing so that
// a file read whole is read in few pieces.
constexpr qint64 firstPiece = 64 * 1024;
constexpr qint64 largestPiece = 16 * 1024 * 1024;

} // namespace

TextFile::TextFile(const QString &fileName)
    : file(fileName == u"-" ? QString() : fileName), standardInput(fileName == u"-"),
      pieceSize(firstPiece)
{ }

bool TextFile::open()
{
    if (standardInput)
        return file.open(stdin, QIODevice::ReadOnly);
    return file.open(QIODevice::ReadOnly);
}

bool TextFile::readMore()
{
    if (finished)
        return false;
    const QByteArray piece = file.read(pieceSize);
    pieceSize = qMin(2 * pieceSize, largestPiece);
    if (piece.isEmpty()) {
        // A read waits for the bytes, from a pipe too: nothing more is the end.
        error = file.error() != QFileDevice::NoError;
        finished = true;
        return false;
    }
    return append(piece);
}

bool TextFile::readAll()
{
    while (readMore()) { }
    return !error;
}

bool TextFile::append(const QByteArray &piece)
{
    if (latin1) {
        decoded += QString::fromLatin1(piece);
        return true;
    }
    bytes += piece;
    decoded += utf8(piece);
    if (utf8.hasError()) {
        // Not UTF-8: everything so far, read again as Latin-1.
        latin1 = true;
        decoded = QString::fromLatin1(bytes);
        bytes.clear();
    }
    return true;
}
