// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name typed into a save dialog wins over a suffix that the dialog appended to it.

#include "savefiledialog.h"

#include <QTest>

class TestSaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void nameAsTyped_data();
    void nameAsTyped();
};

void TestSaveFileDialog::nameAsTyped_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");

    struct Case
    {
        const char *tag;
        const char *answer; // what the dialog answered
        const char *typed; // the name field's text
        const char *expected;
    };
    // clang-format off
    const Case cases[] = {
        // Windows' and Wine's dialogs with the first type, JPEG, chosen.
        {"image suffix", "C:/d/board.png.jpeg", "board.png", "C:/d/board.png"},
        {"other image suffix", "C:/d/board.bmp.jpeg", "board.bmp", "C:/d/board.bmp"},
        {"unregistered suffix", "C:/d/board.v2.jpeg", "board.v2", "C:/d/board.v2"},
        {"no suffix", "C:/d/board.jpeg", "board", "C:/d/board"},
        {"non-ASCII", "C:/d/brädet.png.jpeg", "brädet.png", "C:/d/brädet.png"},
        {"name ending in a dot", "C:/d/board..jpeg", "board.", "C:/d/board."},
        {"case of a file there", "C:/d/Board.png.jpeg", "board.png", "C:/d/board.png"},
        {"spaces around", "C:/d/board.png.jpeg", " board.png ", "C:/d/board.png"},
        // A path in the name field: the dialog answers in the folder it names.
        {"absolute path", "E:/e/board.png.bmp", "E:\\e\\board.png", "E:/e/board.png"},
        {"relative path", "C:/d/sub/board.jpeg", "sub\\board", "C:/d/sub/board"},
        {"forward slashes", "Z:/tmp/x.jpg.bmp", "Z:/tmp/x.jpg", "Z:/tmp/x.jpg"},
        // Nothing appended, or not one suffix appended to the typed name: the answer stands.
        {"as typed", "C:/d/board.png", "board.png", "C:/d/board.png"},
        {"in quotes", "C:/d/board.gif", "\"board.gif\"", "C:/d/board.gif"},
        {"nothing recorded", "C:/d/board.png.jpeg", "", "C:/d/board.png.jpeg"},
        {"another file", "C:/d/other.jpeg", "board", "C:/d/other.jpeg"},
        {"longer name", "C:/d/boards.jpeg", "board", "C:/d/boards.jpeg"},
        {"two suffixes", "C:/d/board.a.jpeg", "board", "C:/d/board.a.jpeg"},
        {"lone dot", "C:/d/board.", "board", "C:/d/board."},
        {"folder named like the file", "C:/board/x.jpeg", "board", "C:/board/x.jpeg"},
    };
    // clang-format on
    for (const Case &c : cases) {
        QTest::newRow(c.tag) << QString::fromUtf8(c.answer) << QString::fromUtf8(c.typed)
                             << QString::fromUtf8(c.expected);
    }
}

void TestSaveFileDialog::nameAsTyped()
{
    QFETCH(QString, answer);
    QFETCH(QString, typed);
    QFETCH(QString, expected);

    QCOMPARE(SaveFileDialog::nameAsTyped(answer, typed), expected);
}

QTEST_APPLESS_MAIN(TestSaveFileDialog)
#include "tst_savefiledialog.moc"
