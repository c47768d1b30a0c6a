// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The marks' model: squares and arrows toggled, recoloured and removed, and arrows with a
// direction.

#include <QTest>

#include "chess/marks.h"

using namespace Chess;

namespace {

Square at(const char *name) { return *squareNamed(QString::fromLatin1(name)); }

} // namespace

class TestMarkModel : public QObject
{
    Q_OBJECT

private slots:
    void toggled();
};

void TestMarkModel::toggled()
{
    Marks marks;
    QVERIFY(marks.isEmpty());
    // The same mark again removes it; another colour recolours it.
    QCOMPARE(marks.toggleSquare(at("d5"), MarkColour::Green), Marks::Change::Added);
    QCOMPARE(marks.square(at("d5")), MarkColour::Green);
    QCOMPARE(marks.toggleSquare(at("d5"), MarkColour::Red), Marks::Change::Recoloured);
    QCOMPARE(marks.square(at("d5")), MarkColour::Red);
    QCOMPARE(marks.toggleSquare(at("d5"), MarkColour::Red), Marks::Change::Removed);
    QCOMPARE(marks.square(at("d5")), std::nullopt);
    QVERIFY(marks.isEmpty());

    // Arrows have a direction: e2 to e4 and e4 to e2 are two marks.
    QCOMPARE(marks.toggleArrow(at("e2"), at("e4"), MarkColour::Green), Marks::Change::Added);
    QCOMPARE(marks.toggleArrow(at("e4"), at("e2"), MarkColour::Green), Marks::Change::Added);
    QCOMPARE(marks.arrows().size(), 2);
    QCOMPARE(marks.toggleArrow(at("e2"), at("e4"), MarkColour::Blue), Marks::Change::Recoloured);
    QCOMPARE(marks.arrow(at("e2"), at("e4")), MarkColour::Blue);
    QCOMPARE(marks.arrow(at("e4"), at("e2")), MarkColour::Green);
    QCOMPARE(marks.toggleArrow(at("e4"), at("e2"), MarkColour::Green), Marks::Change::Removed);
    QCOMPARE(marks.arrow(at("e4"), at("e2")), std::nullopt);
    // No arrow from a square to itself.
    QCOMPARE(marks.toggleArrow(at("c3"), at("c3"), MarkColour::Red), std::nullopt);
    QCOMPARE(marks.arrows().size(), 1);

    // A square and an arrow are marks apart.
    marks.toggleSquare(at("e4"), MarkColour::Yellow);
    QCOMPARE(marks.squares().size(), 1);
    QCOMPARE(marks.arrows().size(), 1);
    marks.clear();
    QVERIFY(marks.isEmpty());
}

QTEST_APPLESS_MAIN(TestMarkModel)
#include "tst_markmodel.moc"
