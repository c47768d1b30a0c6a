// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PGNEXTRACT_H
#define PGNEXTRACT_H

// Debian's pgn-extract, the independent reader of PGN that the chess core's tests check it
// against.

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Where pgn-extract is, in /usr/games on Debian; empty when it is not installed.
inline QString pgnExtract()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(QStringLiteral("pgn-extract"),
                                               {QStringLiteral("/usr/games")});
    return found;
}

// What pgn-extract wrote, and what it complained of.
struct Output
{
    QString text;
    QString complaints;
};

inline Output runPgnExtract(const QStringList &arguments, const QByteArray &pgn)
{
    QProcess process;
    process.start(pgnExtract(),
                  QStringList {QStringLiteral("-s"), QStringLiteral("-w100000")} + arguments);
    process.waitForStarted();
    process.write(pgn);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        qFatal("pgn-extract did not finish");
    QString complaints = QString::fromUtf8(process.readAllStandardError());
    // A result of "*" for a game that ended in mate is no fault of the reading.
    static const QRegularExpression resultWarning(
        QStringLiteral("Warning: Result of \\* is inconsistent with [^\n]*\n[^\n]*\n[^\n]*\n"));
    complaints.remove(resultWarning);
    return {QString::fromUtf8(process.readAllStandardOutput()), complaints};
}

#endif // PGNEXTRACT_H
