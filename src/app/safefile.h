// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SAFEFILE_H
#define SAFEFILE_H

#include <QString>

#include <functional>

class QIODevice;

// Every file the program writes: pictures, diagrams and worksheets.
namespace SafeFile {

// Writes the file whose contents `writer` writes to the device it is given. An existing file at
// that name is replaced only once the whole new one has been written, so a failed write leaves
// it as it was; except in a folder where no file can be created, where a writable file is
// written in place.
bool write(const QString &fileName, const std::function<bool(QIODevice *)> &writer);

} // namespace SafeFile

#endif // SAFEFILE_H
