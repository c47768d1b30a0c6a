// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WORKSHEET_H
#define WORKSHEET_H

#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

#include "chess/entries.h"

class QFontMetricsF;

class QIODevice;
class QPainter;

// Printed pages of numbered diagrams, a grid of them a page, each with a caption under it; then,
// when asked for, pages that list each diagram's solution; a page number at the foot of every
// page. Everything on the pages is drawn as vectors and text.
namespace Worksheet {

// All lengths are in points, 1/72 inch, from the page's top left corner.
constexpr qreal Margin = 36;
constexpr qreal TitleHeight = 30;
constexpr qreal FooterHeight = 20;
// Under each board, room for a caption of two lines, a little below the board.
constexpr int CaptionLines = 2;
constexpr qreal CaptionSpace = 3;
constexpr qreal CaptionHeight = 27;
constexpr qreal MinimumGutter = 14;
constexpr qreal TitlePointSize = 16;
constexpr qreal CaptionPointSize = 10;
constexpr qreal FooterPointSize = 9;
constexpr qreal SolutionsHeadingHeight = 30;
constexpr qreal SolutionLineSpacing = 4;

// The grid's range of columns and rows.
constexpr int MaximumColumns = 8;
constexpr int MaximumRows = 10;

struct Options
{
    int columns = 2;
    int rows = 3;
    QPageSize::PageSizeId paper = QPageSize::A4;
    QString title;
    bool solutions = false;
};

// Where everything of the diagram pages goes: the same on every page.
class Layout
{
public:
    // For diagrams whose bounds are `diagramAspect` times as wide as they are high.
    Layout(const Options &options, qreal diagramAspect);

    QSizeF pageSize() const { return page; }
    int perPage() const { return columns * rows; }
    int diagramPages(int diagrams) const;
    // The diagram of the grid's cell `index` (row by row), and its caption under it, as wide
    // as the cell.
    QRectF diagramRect(int index) const;
    QRectF captionRect(int index) const;
    QRectF titleRect() const;
    QRectF footerRect() const;
    // The space between neighbouring diagrams, across and down: the same everywhere.
    qreal gutterAcross() const { return across; }
    qreal gutterDown() const { return down; }
    // The area that the solutions pages fill, under their heading.
    QRectF solutionsArea() const;

private:
    QSizeF page;
    int columns;
    int rows;
    bool titled;
    QSizeF diagram;
    qreal across = 0;
    qreal down = 0;
    QRectF grid;
};

// What a diagram of the worksheet is: how to draw it into its cell, never stretched, and its
// words.
struct Item
{
    std::function<void(QPainter *painter, const QRectF &cell)> draw;
    QString caption; // may be empty
    bool whiteToMove;
    QString solution; // may be empty
};

// What a diagram's caption says of its entry: for a game, the words of its comments before the
// first move, else its Event tag when that is known; for a line of EPD, its c0, else its id.
QString captionOf(const Chess::Entry &entry);
// A diagram's solution: a game's main line with its move numbers, or an EPD line's bm.
QString solutionOf(const Chess::Entry &entry);

// The caption under diagram `number`: "3. Mate in two — White to move".
QString captionText(int number, const QString &caption, bool whiteToMove);

// The caption under diagram `number` on at most CaptionLines lines of `width` in `metrics`. A
// caption that needs more keeps as many of its words as fit, then an ellipsis; the number and the
// side to move are never cut.
QStringList captionLines(int number, const QString &caption, bool whiteToMove,
                         const QFontMetricsF &metrics, qreal width);

// The rectangle of `aspect` (width over height) as large as fits in `box`, in its middle.
QRectF fitted(const QRectF &box, qreal aspect);

// Writes the worksheet of `items`, whose drawings are `aspect` times as wide as they are high, as
// PDF.
bool write(QIODevice *device, const QList<Item> &items, qreal aspect, const Options &options);

} // namespace Worksheet

#endif // WORKSHEET_H
