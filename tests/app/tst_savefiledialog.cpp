// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name typed into a save dialog wins over a suffix that the dialog appended to it; the first
// dialog opens where the user can write.

#include "app/savefiledialog.h"

#include <QTest>

class TestSaveFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void nameAsTyped_data();
    void nameAsTyped();
    void firstFolder_data();
    void firstFolder();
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
        // A name in quotes is the name without them, should a dialog append to it all the same.
        {"in quotes, suffix appended", "C:/d/board.png.jpeg", "\"board.png\"", "C:/d/board.png"},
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

void TestSaveFileDialog::firstFolder_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("expected");

    const QString pictures = QStringLiteral("C:/Users/ann/Pictures");
    // clang-format off
    const struct { const char *tag; const char *current; bool pictures; } cases[] = {
        // Started from the Start menu: the program's own folder, which the user cannot write.
        {"installed", "C:/Program Files/Morvanta", true},
        {"in another case", "c:\\program files\\morvanta", true},
        {"32-bit programs", "C:/Program Files (x86)/Tool", true},
        {"Program Files itself", "C:/Program Files", true},
        {"trailing separator", "C:/Program Files/Morvanta/", true},
        // Started where the user chose: the current folder, as anywhere else.
        {"unpacked zip", "C:/Users/ann/Downloads/Morvanta-0.1.0-win64", false},
        {"a terminal", "D:/diagrams", false},
        {"a folder named alike", "C:/Program Files Extra/Morvanta", false},
        {"Program Files elsewhere", "D:/Program Files/Morvanta", false},
    };
    // clang-format on
    for (const auto &c : cases) {
        QTest::newRow(c.tag) << QString::fromUtf8(c.current) << (c.pictures ? pictures : QString());
    }
}

void TestSaveFileDialog::firstFolder()
{
    QFETCH(QString, current);
    QFETCH(QString, expected);

    const QStringList programFolders = {QStringLiteral("C:/Program Files"),
                                        QStringLiteral("C:\\Program Files (x86)")};
    QCOMPARE(SaveFileDialog::firstFolderFor(current, programFolders,
                                            QStringLiteral("C:/Users/ann/Pictures")),
             expected);
    // Without folders of installed programs, as away from Windows, the current folder it is.
    QCOMPARE(SaveFileDialog::firstFolderFor(current, {}, QStringLiteral("C:/Users/ann/Pictures")),
             QString());
}

QTEST_APPLESS_MAIN(TestSaveFileDialog)
#include "tst_savefiledialog.moc"
