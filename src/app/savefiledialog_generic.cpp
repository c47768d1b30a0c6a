// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Away from Windows, Qt shows the platform's save dialog.

#include "app/savefiledialog.h"

namespace SaveFileDialog {

std::optional<Choice> systemSaveFileName(QWidget *, const QString &, const QString &,
                                         const QString &)
{
    return std::nullopt;
}

QStringList programFolders() { return {}; }

} // namespace SaveFileDialog
