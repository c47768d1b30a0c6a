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

inline bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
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

#endif // SCREENSHOTSUPPORT_H
