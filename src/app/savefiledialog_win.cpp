// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The save dialog on Windows: the system's dialog, shown by the program itself.
//
// Qt's helper gives the dialog the first type's suffix as its default extension, which the
// dialog then appends to a typed name without a suffix, or with another one ("board.v2" becomes
// "board.v2.jpeg"); Wine's dialog appends the chosen type's suffix to every name that ends
// otherwise ("board.png" becomes "board.png.jpeg"). Shown here with no default extension,
// Windows answers with the name as typed. The text of the name field is kept when the user
// accepts, and a suffix that a dialog appended all the same is taken off again.

#include "app/savefiledialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include <string>
#include <vector>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

using Microsoft::WRL::ComPtr;

namespace {

// Keeps the name field's text as it stood when the user accepted: once the dialog has closed,
// IFileDialog::GetFileName() no longer reads the field (Wine's gives the proposed name).
class NameFieldRecorder final : public IFileDialogEvents
{
public:
    QString typedText;

    IFACEMETHODIMP QueryInterface(REFIID iid, void **object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IFileDialogEvents)) {
            *object = static_cast<IFileDialogEvents *>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The recorder lives on the stack of the call that shows the dialog, and is unregistered
    // before that call returns: the dialog's references never own it.
    IFACEMETHODIMP_(ULONG) AddRef() override { return 2; }
    IFACEMETHODIMP_(ULONG) Release() override { return 1; }

    IFACEMETHODIMP OnFileOk(IFileDialog *dialog) override
    {
        PWSTR text = nullptr;
        if (SUCCEEDED(dialog->GetFileName(&text)) && text) {
            typedText = QString::fromWCharArray(text);
            CoTaskMemFree(text);
        }
        return S_OK;
    }
    // The rest keep the dialog's own behaviour.
    IFACEMETHODIMP OnFolderChanging(IFileDialog *, IShellItem *) override { return E_NOTIMPL; }
    IFACEMETHODIMP OnFolderChange(IFileDialog *) override { return E_NOTIMPL; }
    IFACEMETHODIMP OnSelectionChange(IFileDialog *) override { return E_NOTIMPL; }
    IFACEMETHODIMP OnShareViolation(IFileDialog *, IShellItem *,
                                    FDE_SHAREVIOLATION_RESPONSE *) override
    {
        return E_NOTIMPL;
    }
    IFACEMETHODIMP OnTypeChange(IFileDialog *) override { return E_NOTIMPL; }
    IFACEMETHODIMP OnOverwrite(IFileDialog *, IShellItem *, FDE_OVERWRITE_RESPONSE *) override
    {
        return E_NOTIMPL;
    }
};

// "JPEG Image (*.jpeg);;PNG Image (*.png)" as the dialog's types: each entry's text as shown,
// and the patterns in its parentheses joined by ';'.
struct FileTypes
{
    std::vector<std::wstring> texts;
    std::vector<COMDLG_FILTERSPEC> specs;
};

void fillFileTypes(FileTypes &types, const QString &filter)
{
    const QStringList entries = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    for (const QString &entry : entries) {
        const QString text = entry.trimmed();
        QString patterns = text;
        const qsizetype open = text.lastIndexOf(u'(');
        if (open >= 0 && text.endsWith(u')'))
            patterns = text.mid(open + 1, text.size() - open - 2);
        types.texts.push_back(text.toStdWString());
        types.texts.push_back(patterns.split(spaces, Qt::SkipEmptyParts).join(u';').toStdWString());
    }
    // Pointers into the strings are taken only once all of them are in place.
    for (size_t i = 0; i + 1 < types.texts.size(); i += 2)
        types.specs.push_back({types.texts[i].c_str(), types.texts[i + 1].c_str()});
}

QString filePath(IShellItem *item)
{
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path)
        return {};
    const QString result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}

QString knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}

} // namespace

namespace SaveFileDialog {

QStringList programFolders()
{
    // The 64-bit and the 32-bit Program Files; a 64-bit program's FOLDERID_ProgramFiles is the
    // first.
    QStringList folders;
    for (const QString &folder :
         {knownFolder(FOLDERID_ProgramFiles), knownFolder(FOLDERID_ProgramFilesX86)}) {
        if (!folder.isEmpty())
            folders.append(folder);
    }
    return folders;
}

std::optional<Choice> systemSaveFileName(QWidget *parent, const QString &caption,
                                         const QString &startPath, const QString &filter)
{
    // Where Qt would not show the system's dialog (the offscreen platform of the tests, or an
    // application that wants Qt's own), Qt's dialog is shown. The windows platform has set up
    // COM on this thread.
    if (QGuiApplication::platformName() != QLatin1String("windows") ||
        QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
        return std::nullopt;

    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog))))
        return std::nullopt;

    // The options of Qt's save dialog: an existing folder, a file that may be written, and a
    // question before one is replaced.
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PATHMUSTEXIST | FOS_NOREADONLYRETURN | FOS_OVERWRITEPROMPT |
                       FOS_FORCEFILESYSTEM);
    dialog->SetTitle(caption.toStdWString().c_str());
    FileTypes types;
    fillFileTypes(types, filter);
    if (!types.specs.empty()) {
        dialog->SetFileTypes(UINT(types.specs.size()), types.specs.data());
        dialog->SetFileTypeIndex(1);
    }

    // As in Qt's dialog: a folder opens as it is, a file's name is proposed in its folder, and
    // no path at all means the current folder.
    const QFileInfo start(startPath.isEmpty() ? QDir::currentPath() : startPath);
    const QString folder = start.isDir() ? start.absoluteFilePath() : start.absolutePath();
    const std::wstring nativeFolder = QDir::toNativeSeparators(folder).toStdWString();
    ComPtr<IShellItem> folderItem;
    if (SUCCEEDED(
            SHCreateItemFromParsingName(nativeFolder.c_str(), nullptr, IID_PPV_ARGS(&folderItem))))
        dialog->SetFolder(folderItem.Get());
    if (!start.isDir())
        dialog->SetFileName(start.fileName().toStdWString().c_str());

    NameFieldRecorder recorder;
    DWORD cookie = 0;
    const bool advised = SUCCEEDED(dialog->Advise(&recorder, &cookie));
    const HWND owner = parent ? reinterpret_cast<HWND>(parent->window()->winId()) : nullptr;
    const HRESULT shown = dialog->Show(owner);
    if (advised)
        dialog->Unadvise(cookie);

    Choice choice;
    ComPtr<IShellItem> result;
    if (SUCCEEDED(shown) && SUCCEEDED(dialog->GetResult(&result))) {
        choice.confirmedFileName = filePath(result.Get());
        choice.fileName = nameAsTyped(choice.confirmedFileName, recorder.typedText);
        UINT type = 0;
        const QStringList entries = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        if (SUCCEEDED(dialog->GetFileTypeIndex(&type)) && type >= 1 && type <= UINT(entries.size()))
            choice.selectedFilter = entries.at(type - 1).trimmed();
    }
    // Cancelled, or no file system path: an empty choice, as from Qt's dialog.
    if (choice.confirmedFileName.isEmpty())
        choice = {};
    return choice;
}

} // namespace SaveFileDialog
