// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/diagramstyle.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("DiagramStyle", text); }

template<typename Entry>
std::optional<int> indexNamed(const QList<Entry> &table, const QString &name)
{
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return std::nullopt;
}

} // namespace

const QList<DiagramStyle::PieceSet> &DiagramStyle::pieceSets()
{
    // Each drawn by tools/piecegen.cpp, from a font's chess glyphs or from artwork; the credits
    // name their authors and licences.
    static const QList<PieceSet> sets = {
        {QStringLiteral("dejavu"), tr("DejaVu"), QString()},
        {QStringLiteral("book"), tr("Book (FreeSerif)"), QStringLiteral("pieces/book")},
        {QStringLiteral("freeserif"), tr("FreeSerif"), QStringLiteral("pieces/freeserif")},
        {QStringLiteral("symbola"), tr("Symbola"), QStringLiteral("pieces/symbola")},
        {QStringLiteral("noto"), tr("Noto"), QStringLiteral("pieces/noto")},
        {QStringLiteral("xboard"), tr("XBoard"), QStringLiteral("pieces/xboard")},
    };
    return sets;
}

const QList<DiagramStyle::BoardTheme> &DiagramStyle::boardThemes()
{
    // Every dark square is darker than the marks' yellow and lighter than their blue and red,
    // and the light squares lighter than all but the yellow, so that the marks, the last move's
    // tint and the side-to-move disc read on each, in grey print too.
    static const QList<BoardTheme> themes = {
        {QStringLiteral("grey"), tr("Grey"), qRgb(255, 255, 255), qRgb(160, 160, 164),
         qRgb(0, 0, 0)},
        {QStringLiteral("brown"), tr("Brown"), qRgb(240, 217, 181), qRgb(181, 136, 99),
         qRgb(96, 64, 38)},
        {QStringLiteral("blue"), tr("Blue"), qRgb(222, 227, 230), qRgb(140, 162, 173),
         qRgb(52, 70, 82)},
        {QStringLiteral("green"), tr("Green"), qRgb(238, 238, 210), qRgb(118, 150, 86),
         qRgb(52, 70, 36)},
        {QStringLiteral("print"), tr("Grey Print"), qRgb(255, 255, 255), qRgb(208, 208, 208),
         qRgb(0, 0, 0)},
        {QStringLiteral("hatched"), tr("Hatched"), qRgb(255, 255, 255), qRgb(255, 255, 255),
         qRgb(0, 0, 0), true},
    };
    return themes;
}

const QStringList &DiagramStyle::coordinatesNames()
{
    static const QStringList names = {QStringLiteral("outside"), QStringLiteral("left-below"),
                                      QStringLiteral("inside"), QStringLiteral("none")};
    return names;
}

QString DiagramStyle::coordinatesTitle(Coordinates coordinates)
{
    switch (coordinates) {
    case Coordinates::Outside:
        return tr("Outside");
    case Coordinates::LeftBelow:
        return tr("Left and Below");
    case Coordinates::Inside:
        return tr("Inside");
    case Coordinates::None:
        return tr("None");
    }
    return {};
}

std::optional<int> DiagramStyle::pieceSetNamed(const QString &name)
{
    return indexNamed(pieceSets(), name);
}

std::optional<int> DiagramStyle::boardThemeNamed(const QString &name)
{
    return indexNamed(boardThemes(), name);
}

std::optional<DiagramStyle::Coordinates> DiagramStyle::coordinatesNamed(const QString &name)
{
    const qsizetype index = coordinatesNames().indexOf(name.toLower());
    if (index < 0)
        return std::nullopt;
    return Coordinates(index);
}

QString DiagramStyle::pieceImage(const QString &defaultPath) const
{
    const QString &folder = pieceSet().folder;
    if (folder.isEmpty())
        return defaultPath;
    // ":/white_king.png" becomes ":/pieces/book/white_king.png".
    QString path = defaultPath;
    return path.insert(path.lastIndexOf(u'/') + 1, folder + u'/');
}
