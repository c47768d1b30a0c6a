// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/worksheet.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

#include <algorithm>

#include "drawing/drawingrecorder.h"
#include "drawing/pdfdocument.h"

namespace {

// Lays numbered diagrams, their captions and optional solutions out on pages and writes them to a
// device as PDF. A Layout works out from the options where cells, captions, title and footer go,
// and write() asks it for these rectangles while Pages records one page at a time and hands it to
// the PDF. Solutions are measured and placed before the first page is drawn, because each footer
// shows the total number of pages. Captions are wrapped and shortened with the metrics of the font
// they are drawn in.
QString tr(const char *text) { return QCoreApplication::translate("Worksheet", text); }

// The pages' units are points.
constexpr int PointsPerInch = 72;

// A font of a size in points: in the painter's units, which are points.
QFont fontOf(qreal pointSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel is one of the painter's units here, whatever a screen's resolution; pixel sizes are
    // whole numbers, hence the rounding.
    font.setPixelSize(qRound(pointSize));
    font.setBold(bold);
    return font;
}

// The solutions, one paragraph each, placed onto as many pages as they need: the page and the
// rectangle of each.
struct Placed
{
    // Counted from 0 among the solutions pages, not from the worksheet's first page.
    int page;
    QRectF rect;
};

// Goes down the page in order and never splits a paragraph: one that would pass the bottom moves
// whole to the next page. `metrics` must be those of the font drawn with later, or lines would
// break elsewhere than measured.
QList<Placed> placeSolutions(const QStringList &paragraphs, const QRectF &area,
                             const QFontMetricsF &metrics)
{
    QList<Placed> placed;
    int page = 0;
    qreal y = area.top();
    for (const QString &paragraph : paragraphs) {
        // The height of 1e6 is only room to measure in: the width decides where lines wrap, and
        // the height taken is the paragraph's own.
        const qreal height =
            metrics.boundingRect(QRectF(0, 0, area.width(), 1e6), Qt::TextWordWrap, paragraph)
                .height();
        // Without the second condition, a paragraph taller than the area would leave an empty page
        // before it.
        if (y + height > area.bottom() && y > area.top()) {
            ++page;
            y = area.top();
        }
        placed << Placed {page, QRectF(area.left(), y, area.width(), height)};
        y += height + Worksheet::SolutionLineSpacing;
    }
    return placed;
}

} // namespace

namespace Worksheet {

namespace {

// `words`, greedily, on lines of `width`; a word wider than a line on a line of its own.
QStringList wrapped(const QStringList &words, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines;
    for (const QString &word : words) {
        // Only joining is checked, so a single word can still make a line wider than `width`;
        // fitsUnder() looks for that.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines;
}

// Whether `lines` fit under a board: few enough, none wider than the cell.
bool fitsUnder(const QStringList &lines, const QFontMetricsF &metrics, qreal width)
{
    return lines.size() <= CaptionLines &&
        std::all_of(lines.cbegin(), lines.cend(),
                    [&](const QString &line) { return metrics.horizontalAdvance(line) <= width; });
}

} // namespace

// Tries the whole caption first, then drops words from the caption's end and builds the text anew
// around the rest, so that the side to move, which follows them, stays.
QStringList captionLines(int number, const QString &caption, bool whiteToMove,
                         const QFontMetricsF &metrics, qreal width)
{
    const QString whole = captionText(number, caption, whiteToMove);
    QStringList lines = wrapped(whole.split(u' '), metrics, width);
    if (fitsUnder(lines, metrics, width))
        return lines;
    const QStringList words = caption.simplified().split(u' ');
    const QString ellipsis(u'…');
    // Wraps everything again for each count, since dropping a word shifts the line breaks after
    // it. A count of 0 leaves the ellipsis alone in the caption's place.
    const auto keeping = [&](qsizetype count) {
        const QString kept = QStringList(words.mid(0, count)).join(u' ') + ellipsis;
        return wrapped(captionText(number, kept, whiteToMove).split(u' '), metrics, width);
    };
    // The most words that fit, found by halving: fewer words fit wherever more do.
    qsizetype fits = 0;
    // The full count has just been found too long; 0 is assumed to fit and is checked after the
    // loop. With nine words of which five fit, 4, 6 and 5 are tried, and the loop ends with `fits`
    // 5 and `fails` 6.
    qsizetype fails = words.size();
    while (fails - fits > 1) {
        const qsizetype middle = (fits + fails) / 2;
        if (fitsUnder(keeping(middle), metrics, width))
            fits = middle;
        else
            fails = middle;
    }
    lines = keeping(fits);
    // A cell too narrow for even the number and the side to move: each line cut short.
    if (!fitsUnder(lines, metrics, width)) {
        // Eliding narrows lines but does not reduce their number, so surplus lines go first.
        lines = lines.mid(0, CaptionLines);
        for (QString &line : lines)
            line = metrics.elidedText(line, Qt::ElideRight, width);
    }
    return lines;
}

// Columns, rows and the aspect must be above zero, as each is divided by. For example, A4 is 595
// by 842 points, so without a title the grid is 523 by 750.
Layout::Layout(const Options &options, qreal diagramAspect)
    : page(QPageSize(options.paper).size(QPageSize::Point)), columns(options.columns),
      rows(options.rows), titled(!options.title.isEmpty())
{
    // The title's room is kept on every diagram page, though write() draws it on the first only,
    // so that the cells stand in the same places throughout.
    const qreal top = Margin + (titled ? TitleHeight : 0);
    grid =
        QRectF(Margin, top, page.width() - 2 * Margin, page.height() - Margin - FooterHeight - top);
    // As large as the grid allows across and down, with at least the smallest gutter between
    // neighbours and half of it at the sides.
    const qreal widest = grid.width() / columns - MinimumGutter;
    // On that A4 page with 2 columns, 3 rows and square diagrams, the width allows 523 / 2 - 14 =
    // 247.5 and the height 750 / 3 - 14 - 27 = 209, so diagrams are 209 square.
    const qreal highest = grid.height() / rows - MinimumGutter - CaptionHeight;
    diagram = QSizeF(widest, widest / diagramAspect);
    if (diagram.height() > highest)
        diagram = QSizeF(highest * diagramAspect, highest);
    // What is left goes into even gutters: whole ones between the cells, half ones at the sides.
    across = (grid.width() - columns * diagram.width()) / columns;
    // In the example, 52.5 across and 14 down: the direction that limited the size keeps the
    // smallest gutter, and the other takes the surplus.
    down = (grid.height() - rows * (diagram.height() + CaptionHeight)) / rows;
}

// Rounds up: 7 diagrams at 6 a page give (7 + 5) / 6 = 2. No diagrams give 0, which write() raises
// to 1.
int Layout::diagramPages(int diagrams) const { return (diagrams + perPage() - 1) / perPage(); }

// `index` may count through the whole worksheet, as the remainder picks the cell on its page. With
// 2 columns and 6 a page, index 9 is cell 3: column 1, row 1.
QRectF Layout::diagramRect(int index) const
{
    const int cell = index % perPage();
    const int column = cell % columns;
    const int row = cell / columns;
    const QPointF at(grid.left() + across / 2 + column * (diagram.width() + across),
                     grid.top() + down / 2 + row * (diagram.height() + CaptionHeight + down));
    return QRectF(at, diagram);
}

QRectF Layout::captionRect(int index) const
{
    // As wide as the diagram's cell, gutters and all.
    const QRectF above = diagramRect(index);
    // Each caption takes half a gutter on both sides, so neighbouring captions meet without
    // overlapping.
    return QRectF(above.left() - across / 2, above.bottom(), above.width() + across, CaptionHeight);
}

QRectF Layout::titleRect() const
{
    return QRectF(Margin, Margin, page.width() - 2 * Margin, titled ? TitleHeight : 0);
}

QRectF Layout::footerRect() const
{
    return QRectF(Margin, page.height() - Margin - FooterHeight, page.width() - 2 * Margin,
                  FooterHeight);
}

QRectF Layout::solutionsArea() const
{
    const qreal top = Margin + SolutionsHeadingHeight;
    return QRectF(Margin, top, page.width() - 2 * Margin,
                  page.height() - Margin - FooterHeight - top);
}

QRectF fitted(const QRectF &box, qreal aspect)
{
    QSizeF size(box.width(), box.width() / aspect);
    // A box of 100 by 50 with aspect 1 first gives 100 by 100, which is too high, and so ends as
    // 50 by 50.
    if (size.height() > box.height())
        size = QSizeF(box.height() * aspect, box.height());
    return QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size);
}

// An entry with neither a game nor an EPD line, such as a plain FEN, has no caption.
QString captionOf(const Chess::Entry &entry)
{
    if (entry.game) {
        if (const QString words = entry.game->openingWords(); !words.isEmpty())
            return words;
        const QString event = entry.game->tag(QLatin1String("Event")).simplified();
        // PGN writes a question mark for an unknown event, which would say nothing under a board.
        return event == u"?" ? QString() : event;
    }
    if (entry.line) {
        const QString comment = entry.line->operation(QLatin1String("c0"));
        return comment.isEmpty() ? entry.line->operation(QLatin1String("id")) : comment;
    }
    return {};
}

QString solutionOf(const Chess::Entry &entry)
{
    if (entry.game)
        return Chess::Pgn::movetext(entry.game->start, entry.game->moves);
    if (entry.line)
        return entry.line->operation(QLatin1String("bm"));
    return {};
}

QString captionText(int number, const QString &caption, bool whiteToMove)
{
    const QString mover = whiteToMove ? tr("White to move") : tr("Black to move");
    // The caption and the mover are filled in by one call, so that a "%3" within the caption is
    // printed as it is and not replaced by the mover.
    return caption.isEmpty() ? tr("%1. %2").arg(number).arg(mover)
                             : tr("%1. %2 — %3").arg(number).arg(caption.simplified(), mover);
}

namespace {

// The pages of a worksheet, each drawn as it comes and written at once: a long worksheet costs
// no more memory than its fullest page.
class Pages
{
public:
    Pages(QIODevice *device, const QSizeF &size, int count, const QString &title)
        : pdf(device), size(size), count(count)
    {
        pdf.setCreator(QStringLiteral("Morvanta"));
        pdf.setTitle(title);
    }

    // A new page with its number at its foot, to draw on.
    QPainter *start(const Layout &layout)
    {
        // The one painter draws on one device at a time, so the page before is ended and added
        // first. begin() then resets the painter's settings, and the footer changes its font, so
        // callers set their own font after each start.
        if (!finishPage())
            return nullptr;
        recorder = std::make_unique<DrawingRecorder>(size, PointsPerInch);
        if (!painter.begin(recorder.get()))
            return nullptr;
        painter.setRenderHint(QPainter::Antialiasing);
        ++number;
        painter.setFont(fontOf(FooterPointSize));
        painter.drawText(layout.footerRect(), Qt::AlignHCenter | Qt::AlignBottom,
                         tr("%1 / %2").arg(number).arg(count));
        return &painter;
    }
    int page() const { return number; }
    // The last page has no later start() to add it, so it is added here before the PDF is closed.
    bool finish() { return finishPage() && pdf.finish(); }

private:
    bool finishPage()
    {
        if (!recorder)
            return true;
        // Painting has to end before the recording is read and its recorder destroyed.
        painter.end();
        const bool added = pdf.addPage(recorder->drawing(), size);
        recorder.reset();
        return added;
    }

    PdfDocument pdf;
    QSizeF size;
    int count;
    int number = 0;
    // Declared before the painter and so destroyed after it: when write() gives up midway, the
    // painter may still be active on this recorder.
    std::unique_ptr<DrawingRecorder> recorder;
    QPainter painter;
};

} // namespace

// Stops with false at the first page that cannot be started or added, leaving the PDF unfinished.
bool write(QIODevice *device, const QList<Item> &items, qreal aspect, const Options &options)
{
    const Layout layout(options, aspect);

    const QFont captionFont = fontOf(CaptionPointSize);
    const QFontMetricsF captionMetrics(captionFont);
    QStringList solutions;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString solution = items.at(i).solution.simplified();
        // Numbered from 1 like the captions; a diagram without a solution keeps its number, with a
        // dash.
        solutions << tr("%1. %2").arg(i + 1).arg(solution.isEmpty() ? tr("—") : solution);
    }
    const QList<Placed> placed = options.solutions
        ? placeSolutions(solutions, layout.solutionsArea(), captionMetrics)
        : QList<Placed>();
    const int diagramPages = qMax(1, layout.diagramPages(int(items.size())));
    // Solutions pages count from 0 without gaps, so the last one's page plus 1 is their number.
    // Two diagram pages and one of solutions give 2 + 0 + 1 = 3.
    const int count = diagramPages + (placed.isEmpty() ? 0 : placed.last().page + 1);
    Pages pages(device, layout.pageSize(), count,
                options.title.isEmpty() ? tr("Chess diagrams") : options.title);

    QPainter *painter = nullptr;
    // The second condition lets an empty list in once, so that a worksheet without diagrams still
    // has a page, with its title if it has one. Round 0 starts a page in either case, which sets
    // `painter` before its first use.
    for (qsizetype i = 0; i < items.size() || pages.page() == 0; ++i) {
        if (i % layout.perPage() == 0 && !(painter = pages.start(layout)))
            return false;
        if (pages.page() == 1 && i == 0 && !options.title.isEmpty()) {
            painter->setFont(fontOf(TitlePointSize, true));
            painter->drawText(layout.titleRect(), Qt::AlignHCenter | Qt::AlignTop, options.title);
        }
        if (i >= items.size())
            break;
        const Item &item = items.at(i);
        item.draw(painter, layout.diagramRect(int(i)));
        // Set again for each diagram, since a new page leaves the footer's font and the item's
        // drawing may set another.
        painter->setFont(captionFont);
        const QRectF caption = layout.captionRect(int(i));
        const QStringList lines = captionLines(int(i) + 1, item.caption, item.whiteToMove,
                                               captionMetrics, caption.width());
        // Line by line from the top, under the board.
        QRectF line(caption.left(), caption.top() + CaptionSpace, caption.width(),
                    captionMetrics.lineSpacing());
        for (const QString &text : lines) {
            painter->drawText(line, Qt::AlignHCenter | Qt::AlignTop, text);
            line.translate(0, captionMetrics.lineSpacing());
        }
    }

    // No placed page is -1, so the first solution opens a page.
    int solutionsPage = -1;
    for (qsizetype i = 0; i < placed.size(); ++i) {
        if (placed.at(i).page != solutionsPage) {
            solutionsPage = placed.at(i).page;
            if (!(painter = pages.start(layout)))
                return false;
            painter->setFont(fontOf(TitlePointSize, true));
            painter->drawText(
                QRectF(Margin, Margin, layout.solutionsArea().width(), SolutionsHeadingHeight),
                Qt::AlignLeft | Qt::AlignTop, tr("Solutions"));
            painter->setFont(captionFont);
        }
        // The same wrapping, width and font as when measured, so the text fills the rectangle it
        // was given.
        painter->drawText(placed.at(i).rect, Qt::TextWordWrap, solutions.at(i));
    }
    return pages.finish();
}

} // namespace Worksheet
