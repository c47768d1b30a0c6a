// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHESS_TEXTFILE_H
#define CHESS_TEXTFILE_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

// The text of a file of games or positions, read a piece at a time, as far as the reader needs:
// a database's first game is read without the rest of it. The text is UTF-8, with or without a
// byte order mark; a file that is not UTF-8 is read as Latin-1, as older PGN files are written.
class TextFile
{
public:
    // Standard input for "-".
    explicit TextFile(const QString &fileName);
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    // Opens the file; the reason it cannot be opened is errorString().
    bool open();
    QString errorString() const { return file.errorString(); }

    // Reads the next piece, each larger than the one before; false at the end of the file or on
    // an error, when errorString() says why.
    bool readMore();
    // Reads the rest.
    bool readAll();
    bool atEnd() const { return finished; }
    bool failed() const { return error; }

    const QString &text() const { return decoded; }

private:
    bool append(const QByteArray &piece);

    QFile file;
    bool standardInput;
    QByteArray bytes; // kept while the text may still turn out not to be UTF-8
    QString decoded;
    QStringDecoder utf8 {QStringDecoder::Utf8};
    bool latin1 = false;
    bool finished = false;
    bool error = false;
    qint64 pieceSize;
};

#endif // CHESS_TEXTFILE_H
