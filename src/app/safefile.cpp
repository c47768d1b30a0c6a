// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing a file whole or not at all.

#include "app/safefile.h"

#include <QBuffer>
#include <QSaveFile>

namespace SafeFile {

bool write(const QString &fileName, const std::function<bool(QIODevice *)> &writer)
{
    // The whole file is made in memory first, so that a disk that refuses a write is heard of
    // here, in one place, whichever writer made the file: not every writer stops at a write that
    // its device refused.
    QByteArray contents;
    QBuffer buffer(&contents);
    if (!buffer.open(QIODevice::WriteOnly) || !writer(&buffer))
        return false;
    buffer.close();

    // QSaveFile writes to a temporary file beside the target and renames it over the target
    // only on commit(). In a folder where no temporary file can be made, a file that the user
    // may write is written in place, as a plain writer would.
    QSaveFile file(fileName);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A disk that fills part of the way takes a short write; and a small file can sit whole in
    // the file's buffer, so that the disk refuses it only when the buffer is flushed, which
    // commit() does without reporting that failure, putting the short file in place of the old
    // one. So all of it must be taken and flushed before the commit.
    if (file.write(contents) != contents.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace SafeFile
