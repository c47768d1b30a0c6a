// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/collection.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include "app/safefile.h"
#include "chess/gamefile.h"

namespace {

QString tr(const char *text) { return QCoreApplication::translate("Collection", text); }

// The most a collection may hold before a diagram is added to it: a book's worth of diagrams
// is a few hundred kilobytes.
constexpr qint64 largestCollection = 256 * 1024 * 1024;

// Why the file as it is now cannot take a diagram, or nothing.
QString unfit(const QString &fileName)
{
    Chess::GameFile file(fileName);
    if (!file.open())
        return file.problem();
    while (file.indexMore(largestCollection)) { }
    if (!file.problem().isEmpty())
        return file.problem();
    if (file.entries().isEmpty())
        return {}; // blank
    // A game that cannot be read is kept as it is; but a file without any that can is no
    // collection, and is not written to.
    if (file.format() == Chess::Entries::Format::Pgn) {
        for (qsizetype i = 0; i < file.entries().size(); ++i) {
            if (file.read(i).entry)
                return {};
        }
    }
    return tr("it holds text, but no game of PGN");
}

} // namespace

namespace Collection {

QString add(const QString &fileName, const QString &game)
{
    QByteArray old;
    if (QFileInfo::exists(fileName)) {
        if (QFileInfo(fileName).size() > largestCollection)
            return tr("it is larger than a collection can be");
        if (const QString problem = unfit(fileName); !problem.isEmpty())
            return problem;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return tr("it cannot be read: %1").arg(file.errorString());
        old = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return tr("it cannot be read: %1").arg(file.errorString());
    }
    // The file's bytes stay as they are, with a blank line between games, as PGN's export format
    // keeps them, and the new game in the file's encoding. A file of Latin-1 that the game does not
    // fit is written in UTF-8 whole, the same text.
    QByteArray bytes = old;
    QByteArray added = game.toUtf8();
    QStringDecoder utf8(QStringDecoder::Utf8);
    (void)utf8(old);
    if (utf8.hasError()) {
        const bool fits =
            std::all_of(game.cbegin(), game.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        if (fits)
            added = game.toLatin1();
        else
            bytes = QString::fromLatin1(old).toUtf8();
    }
    if (!bytes.isEmpty()) {
        if (!bytes.endsWith('\n'))
            bytes += '\n';
        bytes += '\n';
    }
    bytes += added;
    const bool written = SafeFile::write(
        fileName, [&bytes](QIODevice *device) { return device->write(bytes) == bytes.size(); });
    return written ? QString() : tr("it cannot be written");
}

} // namespace Collection
