// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A worksheet's pages: where its diagrams, captions, title and page numbers go, for grids of
// every shape on both papers.

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

#include "board/worksheet.h"

namespace {

// A diagram's bounds: the board with its labels, a little wider than high for the disc.
constexpr qreal aspect = 1.06;

bool near(qreal a, qreal b) { return qAbs(a - b) < 0.01; }

// Whether `text` fits on CaptionLines lines of `width`, its words laid out one after another as
// long as a line has room.
bool fitsOnCaptionLines(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    QStringList lines;
    for (const QString &word : text.split(u' ')) {
        if (metrics.horizontalAdvance(word) > width)
            return false;
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    return lines.size() <= Worksheet::CaptionLines;
}

} // namespace

class TestWorksheet : public QObject
{
    Q_OBJECT

private slots:
    void grid_data();
    void grid();
    void pages();
    void captions();
    void longCaptionsKeepWhatFits_data();
    void longCaptionsKeepWhatFits();
    void captionsAndSolutionsOfEntries();
};

void TestWorksheet::grid_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPageSize::PageSizeId>("paper");
    QTest::addColumn<QString>("title");

    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter}) {
        const QString name =
            paper == QPageSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter");
        QTest::addRow("1x1 %s", qPrintable(name)) << 1 << 1 << paper << QString();
        QTest::addRow("2x3 %s, titled", qPrintable(name))
            << 2 << 3 << paper << QStringLiteral("Lesson 4");
        QTest::addRow("3x4 %s", qPrintable(name)) << 3 << 4 << paper << QString();
        QTest::addRow("4x2 %s, titled", qPrintable(name))
            << 4 << 2 << paper << QStringLiteral("Endings");
        QTest::addRow("1x5 %s", qPrintable(name)) << 1 << 5 << paper << QString();
        QTest::addRow("8x10 %s", qPrintable(name)) << 8 << 10 << paper << QString();
    }
}

void TestWorksheet::grid()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(QPageSize::PageSizeId, paper);
    QFETCH(QString, title);

    const Worksheet::Layout layout({columns, rows, paper, title, false}, aspect);
    const QSizeF page = QPageSize(paper).size(QPageSize::Point);
    QCOMPARE(layout.pageSize(), page);
    QCOMPARE(layout.perPage(), columns * rows);
    const QRectF content(Worksheet::Margin, Worksheet::Margin, page.width() - 2 * Worksheet::Margin,
                         page.height() - 2 * Worksheet::Margin);
    const QRectF title_ = layout.titleRect();
    const QRectF footer = layout.footerRect();
    QVERIFY(content.contains(footer));
    QCOMPARE(footer.bottom(), content.bottom());
    QCOMPARE(title_.height() > 0, !title.isEmpty());

    const QRectF first = layout.diagramRect(0);
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    captionFont.setPixelSize(qRound(Worksheet::CaptionPointSize));
    const QFontMetricsF captionMetrics(captionFont);
    // Never stretched, and as large as the grid allows: the gutters are the smallest across or
    // down.
    QVERIFY(near(first.width() / first.height(), aspect));
    QVERIFY(near(qMin(layout.gutterAcross(), layout.gutterDown()), Worksheet::MinimumGutter));
    QVERIFY(layout.gutterAcross() >= Worksheet::MinimumGutter - 0.01);
    QVERIFY(layout.gutterDown() >= Worksheet::MinimumGutter - 0.01);

    QList<QRectF> cells;
    for (int i = 0; i < layout.perPage(); ++i) {
        const QRectF diagram = layout.diagramRect(i);
        const QRectF caption = layout.captionRect(i);
        QCOMPARE(diagram.size(), first.size());
        // Under the board, as wide as its cell, gutters and all, and high enough for two lines.
        QCOMPARE(caption.top(), diagram.bottom());
        QCOMPARE(caption.width(), diagram.width() + layout.gutterAcross());
        QCOMPARE(caption.center().x(), diagram.center().x());
        QVERIFY(caption.height() >=
                Worksheet::CaptionSpace + Worksheet::CaptionLines * captionMetrics.lineSpacing());
        const QRectF cell = diagram.united(caption);
        QVERIFY(content.contains(cell));
        QVERIFY(cell.top() >= title_.bottom());
        QVERIFY(cell.bottom() <= footer.top());
        for (const QRectF &other : cells)
            QVERIFY(!cell.intersects(other));
        cells << cell;
        // Row by row, with even gutters between neighbours, and half gutters at the sides.
        if (i % columns > 0)
            QVERIFY(
                near(diagram.left() - layout.diagramRect(i - 1).right(), layout.gutterAcross()));
        if (i >= columns)
            QVERIFY(near(diagram.top() - layout.captionRect(i - columns).bottom(),
                         layout.gutterDown()));
    }
    QVERIFY(near(first.left() - content.left(), layout.gutterAcross() / 2));
    QVERIFY(
        near(content.right() - layout.diagramRect(columns - 1).right(), layout.gutterAcross() / 2));
    QVERIFY(near(first.top() - title_.bottom(), layout.gutterDown() / 2));
    QVERIFY(near(footer.top() - layout.captionRect(layout.perPage() - 1).bottom(),
                 layout.gutterDown() / 2));
    // The next page's cells are in the same places.
    QCOMPARE(layout.diagramRect(layout.perPage()), first);
}

void TestWorksheet::pages()
{
    const Worksheet::Layout layout({2, 3, QPageSize::A4, QString(), true}, aspect);
    QCOMPARE(layout.diagramPages(1), 1);
    QCOMPARE(layout.diagramPages(6), 1);
    QCOMPARE(layout.diagramPages(7), 2);
    QCOMPARE(layout.diagramPages(120), 20);
    const QRectF solutions = layout.solutionsArea();
    QVERIFY(solutions.top() > Worksheet::Margin);
    QCOMPARE(solutions.bottom(), layout.footerRect().top());
}

void TestWorksheet::captions()
{
    QCOMPARE(Worksheet::captionText(1, QString(), true), QStringLiteral("1. White to move"));
    QCOMPARE(Worksheet::captionText(12, QStringLiteral("Mate in two"), false),
             QStringLiteral("12. Mate in two — Black to move"));
    QCOMPARE(Worksheet::captionText(3, QStringLiteral(" Spread\n over  lines "), true),
             QStringLiteral("3. Spread over lines — White to move"));
}

void TestWorksheet::longCaptionsKeepWhatFits_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("width");
    const QString study = QStringLiteral(
        "White to play: the knight sacrifice on f7 opens the king, then the rook lift to the third "
        "rank decides, as in the game of the first round, which every club player should know");
    for (const qreal width : {120.0, 160.0, 240.0})
        QTest::addRow("a study's comment, %g points", width) << study << width;
    QTest::addRow("short words") << QStringLiteral(
                                        "a b c d e f g h i j k l m n o p q r s t u v w x y z "
                                        "a b c d e f g h i j k l m n o p q r s t u v w")
                                 << 150.0;
    QTest::addRow("one long word among short ones")
        << QStringLiteral("mate in Nebenvariantenuntersuchung two or three moves at most") << 110.0;
}

// A caption past its two lines keeps as many of its words as fit, and not one fewer, then an
// ellipsis; the number and the side to move stay whole.
void TestWorksheet::longCaptionsKeepWhatFits()
{
    QFETCH(QString, caption);
    QFETCH(qreal, width);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qRound(Worksheet::CaptionPointSize));
    const QFontMetricsF metrics(font);
    constexpr int Number = 12;

    const QStringList lines = Worksheet::captionLines(Number, caption, false, metrics, width);
    QVERIFY(lines.size() <= Worksheet::CaptionLines);
    for (const QString &line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    const QString shown = lines.join(u' ');
    const QString mover = QStringLiteral(" — Black to move");
    QVERIFY2(shown.startsWith(QStringLiteral("12. ")) &&
                 shown.endsWith(QStringLiteral("…") + mover),
             qPrintable(shown));

    // The words kept are the caption's first ones; one more would not fit.
    const QString kept = shown.mid(4, shown.size() - 4 - mover.size() - 1);
    const QStringList words = caption.split(u' ');
    const qsizetype count = kept.isEmpty() ? 0 : kept.split(u' ').size();
    QCOMPARE(kept, QStringList(words.mid(0, count)).join(u' '));
    QVERIFY(count < words.size());
    const QString oneMore = QStringList(words.mid(0, count + 1)).join(u' ') + u'…';
    QVERIFY2(
        !fitsOnCaptionLines(Worksheet::captionText(Number, oneMore, false), metrics, width),
        qPrintable(
            QStringLiteral("%1 of %2 words kept: %3").arg(count).arg(words.size()).arg(shown)));
}

// A caption says a game's first comment, else its event when that is known, and an EPD line's c0,
// else its id; the solution is the game's main line with its move numbers, or the line's bm.
void TestWorksheet::captionsAndSolutionsOfEntries()
{
    const QString pgn = QStringLiteral("[Event \"Mate in one\"]\n[FEN \"6k1/5ppp/8/8/8/8/8/R5K1 w "
                                       "- - 0 1\"]\n\n{ [%csl Ga8] } 1. Ra8# *\n\n"
                                       "[Event \"?\"]\n[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 0 "
                                       "1\"]\n\n{Castle, then what?} 1. O-O Kd7 2. Rd1+ *\n\n"
                                       "[Event \" ? \"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 b - - 0 "
                                       "12\"]\n\n12... Kd7 *\n");
    const auto games = Chess::Entries::readAll(pgn, Chess::Entries::Format::Pgn, 100,
                                               Chess::Entries::GamePosition::Start);
    QVERIFY(games && games->size() == 3);
    QCOMPARE(Worksheet::captionOf(*games->at(0).entry), QStringLiteral("Mate in one"));
    QCOMPARE(Worksheet::solutionOf(*games->at(0).entry), QStringLiteral("1. Ra8#"));
    QCOMPARE(Worksheet::captionOf(*games->at(1).entry), QStringLiteral("Castle, then what?"));
    QCOMPARE(Worksheet::solutionOf(*games->at(1).entry), QStringLiteral("1. O-O Kd7 2. Rd1+"));
    QCOMPARE(Worksheet::captionOf(*games->at(2).entry), QString());
    QCOMPARE(Worksheet::solutionOf(*games->at(2).entry), QStringLiteral("12... Kd7"));

    const QString lines =
        QStringLiteral("6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"back rank\";\n"
                       "4k3/8/8/8/8/8/8/4K2R w K - c0 \"Castle\"; id \"x\";\n"
                       "4k3/8/8/8/8/8/8/4K3 b - - 0 12\n");
    const auto positions = Chess::Entries::readAll(lines, Chess::Entries::Format::Lines, 100);
    QVERIFY(positions && positions->size() == 3);
    QCOMPARE(Worksheet::captionOf(*positions->at(0).entry), QStringLiteral("back rank"));
    QCOMPARE(Worksheet::solutionOf(*positions->at(0).entry), QStringLiteral("Ra8#"));
    QCOMPARE(Worksheet::captionOf(*positions->at(1).entry), QStringLiteral("Castle"));
    QCOMPARE(Worksheet::captionOf(*positions->at(2).entry), QString());
    QCOMPARE(Worksheet::solutionOf(*positions->at(2).entry), QString());
}

QTEST_MAIN(TestWorksheet)
#include "tst_worksheet.moc"
