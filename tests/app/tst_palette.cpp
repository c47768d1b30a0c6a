// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The piece palette and the piece images compiled into the program.

#include "testsupport.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QListWidget>
#include <QResource>

// Checks the twelve palette entries one by one, from the list item to the image file behind it.
// entries_data() builds a table of row, name and resource path, and entries() runs once per table
// row with a new MainWindow. The expected values come from the table alone, so the order of its
// loops must match the order of the list.
class TestPalette : public QObject
{
    Q_OBJECT

private slots:
    void entries_data();
    void entries();
};

void TestPalette::entries_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    const char *const pieces[] = {"King", "Queen", "Rook", "Knight", "Bishop", "Pawn"};
    int row = 0;
    for (const char *colour : {"Black", "White"}) {
        for (const char *piece : pieces) {
            const QString name = QString("%1 %2").arg(colour, piece);
            // The row runs on across both colours: "Black King" is row 0 with ":/black_king.png",
            // and "White King" is row 6 with ":/white_king.png".
            QTest::newRow(qPrintable(name))
                << row++ << name << QString(":/%1.png").arg(name.toLower().replace(' ', '_'));
        }
    }
}

void TestPalette::entries()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, path);

    MainWindow w;
    QCOMPARE(w.listWidget->count(), 12);
    // The program selects no row.
    QVERIFY(w.listWidget->selectedItems().isEmpty());
    QCOMPARE(MainWindowInspector(w).pieceNames().size(), 12);
    QCOMPARE(MainWindowInspector(w).pieceNames().at(row), path);

    QListWidgetItem *entry = w.listWidget->item(row);
    QCOMPARE(entry->type(), int(QListWidgetItem::Type));
    QCOMPARE(entry->text(), name);
    QCOMPARE(entry->data(Qt::UserRole).typeId(), QMetaType::UInt);
    // The stored number must equal the row, so reordering the list means renumbering the data as
    // well.
    QCOMPARE(entry->data(Qt::UserRole).toUInt(), quint32(row));
    QCOMPARE(entry->flags(), QListWidgetItem().flags());
    QVERIFY(!entry->icon().isNull());
    QVERIFY(!entry->icon().pixmap(32, 32).isNull());

    // The image itself: a 46 by 46 PNG with alpha, corners fully transparent, stored as is.
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QCOMPARE(image.size(), QSize(46, 46));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.depth(), 32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(45, 0), QPoint(0, 45), QPoint(45, 45)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QVERIFY(QFile(path).open(QIODevice::ReadOnly));
    QCOMPARE(QResource(path).compressionAlgorithm(), QResource::NoCompression);

    // The piece is drawn, and centred.
    int opaque = 0;
    // Starts null and grows to the smallest rectangle around the pixels with alpha above 128, so
    // faint edge pixels do not shift the centre.
    QRect drawn;
    for (int y = 0; y < 46; ++y) {
        for (int x = 0; x < 46; ++x) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                ++opaque;
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY2(opaque > 300, qPrintable(QString::number(opaque)));
    // Columns run from 0 to 45 and QRect::center() rounds down, which makes 22 the middle. A
    // drawing from column 5 to 40 has its centre at 22; centres from 20 to 24 pass.
    QVERIFY(qAbs(drawn.center().x() - 22) <= 2);
}

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
