// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SCREENSHOTSUPPORT_H
#define SCREENSHOTSUPPORT_H

// Helpers of the screenshot suites: reading back what a save wrote, and files to save over.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include "testsupport.h"

inline QByteArray formatOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return "missing";
    const QByteArray head = file.read(8);
    if (head.startsWith("\xFF\xD8\xFF"))
        return "JPEG";
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return "PNG";
    if (head.startsWith("BM"))
        return "BMP";
    return "unknown";
}

inline QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// Bytes that no image writer would write.
inline QByteArray oldContents()
{
    QByteArray bytes(20000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Saves over the existing file `chosen` through the dialog and answers the dialog's question
// with Yes. Returns how many modal widgets came up, 3 when an error box followed, and what that
// box showed.
inline int replaceExisting(MainWindow &window, const QString &chosen, BoxSeen *error)
{
    BoxSeen confirm;
    return handleModals([&] { window.actionSave_Screenshot->trigger(); },
                        {chooseFile(chosen), answerBox(&confirm, QMessageBox::Yes),
                         answerBox(error, QMessageBox::Ok)});
}

// The cases of the question a save asks itself when it appends the chosen type's suffix to the
// name typed and a file of the completed name exists (the save dialog asks only about the name
// as typed): the name typed, the file there beforehand, the answer to the question if one is
// asked, and whether the file is written. For a save that appends `suffix`.
inline void addAppendedSuffixRows(const QString &suffix)
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::addRow("board over board%s, No", qPrintable(suffix))
        << "board"
        << "board" + suffix << QMessageBox::No << false;
    QTest::addRow("board over board%s, Yes", qPrintable(suffix))
        << "board"
        << "board" + suffix << QMessageBox::Yes << true;
    QTest::addRow("board.gif over board.gif%s, No", qPrintable(suffix))
        << "board.gif"
        << "board.gif" + suffix << QMessageBox::No << false;
    // No question of ours: a new file, or a name that the dialog itself asked about.
    QTest::addRow("board, no board%s", qPrintable(suffix)) << "board"
                                                           << "" << QMessageBox::NoButton << true;
    QTest::addRow("board, only board exists") << "board"
                                              << "board" << QMessageBox::NoButton << true;
}

// Saves through `command` with the name `typed` typed in the dialog, the file `existing` there
// beforehand (none when empty), answering the question with `answer`; checks the question as
// asked under the title `title`.
inline void saveWithAppendedSuffix(const std::function<void()> &command, const QString &title,
                                   const QString &folder, const QString &typed,
                                   const QString &existing, QMessageBox::StandardButton answer)
{
    const QString chosen = QDir(folder).filePath(typed);
    if (!existing.isEmpty())
        QVERIFY(writeFile(QDir(folder).filePath(existing), oldContents()));
    QList<std::function<void(QWidget *)>> handlers = {chooseFile(chosen)};
    BoxSeen question;
    if (existing == typed) // the dialog's own question, about the name as typed
        handlers << answerBox(&question, QMessageBox::Yes);
    else if (answer != QMessageBox::NoButton)
        handlers << answerBox(&question, answer);
    QCOMPARE(handleModals(command, handlers), int(handlers.size()));
    if (answer == QMessageBox::NoButton)
        return;
    QCOMPARE(question.title, title);
    QCOMPARE(question.text,
             QString("%1 already exists.\nDo you want to replace it?").arg(existing));
    QCOMPARE(question.icon, QMessageBox::Warning);
    QCOMPARE(question.buttons,
             QList<QMessageBox::StandardButton>({QMessageBox::Yes, QMessageBox::No}));
    QCOMPARE(question.defaultButton, QMessageBox::No);
    QCOMPARE(question.escapeButton, QMessageBox::No);
}

#endif // SCREENSHOTSUPPORT_H
