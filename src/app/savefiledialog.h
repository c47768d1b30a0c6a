// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SAVEFILEDIALOG_H
#define SAVEFILEDIALOG_H

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Asking the user for the name of a file to write, in the dialog of the platform.
namespace SaveFileDialog {

struct Choice
{
    QString fileName; // the name the user gave, in the folder they chose; empty if they cancelled
    QString confirmedFileName; // the file whose replacement the dialog itself asked about, had it
                               // existed; another name only where the dialog's answer had a
                               // suffix of its own that was taken off again
    QString selectedFilter; // the entry of the filter whose type the user chose
};

// Like QFileDialog::getSaveFileName. On Windows the system's dialog appends the chosen type's
// suffix to some typed names, and Wine's to all of them; there the name as typed wins.
Choice getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                       const QString &filter);

// The system's own dialog, where the program shows it itself rather than through Qt (Windows);
// no answer where it does not, and Qt's dialog is shown instead.
std::optional<Choice> systemSaveFileName(QWidget *parent, const QString &caption,
                                         const QString &startPath, const QString &filter);

// The dialog's answer with one suffix that the dialog appended to the typed text taken off
// again; any other answer unchanged. The answer's folders are separated by '/'; the typed text
// may use '\\' too.
QString nameAsTyped(const QString &dialogAnswer, const QString &typedText);

// Asks whether the existing file may be replaced, with No as the safe answer: for a name other
// than the one the dialog itself asked about.
bool confirmReplacing(QWidget *parent, const QString &caption, const QString &fileName);

// The folder the first dialog opens in: empty for the current folder, where the user started the
// editor; but where that is a folder of installed programs, which users may not write to (an
// editor started from its Start menu shortcut runs in its own folder under Program Files), the
// user's Pictures folder.
QString firstFolder();

// The rule of firstFolder(): `pictures` when `current` lies in one of `programFolders`, compared
// as Windows compares paths; else empty.
QString firstFolderFor(const QString &current, const QStringList &programFolders,
                       const QString &pictures);

// The folders that hold installed programs: Program Files on Windows; none elsewhere, where the
// current folder is always the first one.
QStringList programFolders();

} // namespace SaveFileDialog

#endif // SAVEFILEDIALOG_H
