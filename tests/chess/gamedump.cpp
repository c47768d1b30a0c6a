// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// For the test against a chess library of others: each game of a PGN file, as Copy Game as PGN
// writes it, beside every position of its main line as FEN and the marks of each, one JSON object
// a line.

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "chess/fen.h"
#include "chess/gamemodel.h"
#include "chess/markcommands.h"
#include "chess/pgn.h"

namespace {

// The marks as the library gives them: "Gd4" for a square, "Gg1f3" for an arrow.
QJsonObject marksOf(const Chess::Marks &marks)
{
    const QString letters = QStringLiteral("GRYB");
    QJsonArray squares, arrows;
    for (auto mark = marks.squares().cbegin(); mark != marks.squares().cend(); ++mark)
        squares << letters.at(int(mark.value())) + Chess::squareName(mark.key());
    for (auto mark = marks.arrows().cbegin(); mark != marks.arrows().cend(); ++mark)
        arrows << letters.at(int(mark.value())) + Chess::squareName(mark.key().first) +
                Chess::squareName(mark.key().second);
    return {{QStringLiteral("squares"), squares}, {QStringLiteral("arrows"), arrows}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gamedump FILE.pgn\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    qsizetype at = 0;
    for (;;) {
        const Chess::Pgn::Reading reading = Chess::Pgn::read(QStringView(text).mid(at));
        if (!reading.game)
            break;
        at += reading.end;
        Chess::GameModel game(*reading.game);
        QJsonArray fens, marks;
        for (int ply = 0; ply <= game.plyCount(); ++ply) {
            game.setPly(ply);
            fens << Chess::Fen::write(game.position());
            marks << marksOf(game.marks());
        }
        const QJsonObject line {{QStringLiteral("pgn"), Chess::Pgn::writeGame(game.game())},
                                {QStringLiteral("fens"), fens},
                                {QStringLiteral("marks"), marks}};
        std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
    }
    return 0;
}
