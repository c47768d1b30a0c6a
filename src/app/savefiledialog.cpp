// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name that the user typed into a save dialog, against the name the dialog answered; and the
// question before a file is replaced.

#include "app/savefiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>

namespace SaveFileDialog {

Choice getSaveFileName(QWidget *parent, const QString &caption, const QString &startPath,
                       const QString &filter)
{
    if (std::optional<Choice> choice = systemSaveFileName(parent, caption, startPath, filter))
        return *choice;
    // Qt's dialogs, its own or the desktop's, answer with the name as typed, and ask about
    // replacing that very file.
    QString selectedFilter;
    const QString fileName =
        QFileDialog::getSaveFileName(parent, caption, startPath, filter, &selectedFilter);
    return {fileName, fileName, selectedFilter};
}

bool confirmReplacing(QWidget *parent, const QString &caption, const QString &fileName)
{
    // The file dialog asked about the file it answered with; the name with ".png" appended, or
    // with the dialog's own suffix taken off, is another file, and the same question is asked
    // for it, with No as the safe answer.
    QMessageBox box(
        QMessageBox::Warning, caption,
        QCoreApplication::translate("MainWindow", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(fileName).fileName()),
        QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString nameAsTyped(const QString &dialogAnswer, const QString &typedText)
{
    // The name field may hold a path, relative or not, with either of Windows' separators: the
    // dialog answers in the folder it names, so only the last part is compared.
    QString typed = typedText.trimmed();
    typed.replace(u'\\', u'/');
    typed.remove(0, typed.lastIndexOf(u'/') + 1);
    // Windows' dialog takes a name in quotes as it stands.
    if (typed.size() > 1 && typed.startsWith(u'"') && typed.endsWith(u'"'))
        typed = typed.mid(1, typed.size() - 2);
    if (typed.isEmpty())
        return dialogAnswer;

    const qsizetype folderEnd = dialogAnswer.lastIndexOf(u'/') + 1;
    const QStringView answered = QStringView(dialogAnswer).mid(folderEnd);
    const QStringView appended = answered.mid(typed.size());
    // Windows compares names without regard to case, and may answer with the case of a file
    // that is already there.
    if (!answered.startsWith(typed, Qt::CaseInsensitive) || appended.size() < 2 ||
        appended.front() != u'.' || appended.mid(1).contains(u'.'))
        return dialogAnswer;
    return dialogAnswer.left(folderEnd) + typed;
}

QString firstFolder()
{
    const QStringList folders = programFolders();
    if (folders.isEmpty())
        return {};
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath();
    return firstFolderFor(QDir::currentPath(), folders, pictures);
}

QString firstFolderFor(const QString &current, const QStringList &programFolders,
                       const QString &pictures)
{
    // Windows' separators either way, wherever the rule is tested.
    const auto clean = [](QString path) { return QDir::cleanPath(path.replace(u'\\', u'/')); };
    const QString folder = clean(current);
    for (const QString &programs : programFolders) {
        const QString root = clean(programs);
        if (root.isEmpty())
            continue;
        // Windows' paths ignore case. "C:/Program Files Extra" is not inside "C:/Program Files".
        if (folder.compare(root, Qt::CaseInsensitive) == 0 ||
            folder.startsWith(root + u'/', Qt::CaseInsensitive))
            return pictures;
    }
    return {};
}

} // namespace SaveFileDialog
