// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save Screenshot, driven through the real file dialog.

#include "testsupport.h"

#include "screenshot.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray formatOf(const QString &fileName)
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

QByteArray contentsOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// Bytes that no image writer would write.
QByteArray oldContents()
{
    QByteArray bytes(20000, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + 3);
    return bytes;
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The unprivileged user that a child run as root becomes.
constexpr uid_t NobodyId = 65534;

const char SaveChildArgument[] = "--save-child";

// Run in a child process: saves a screenshot as FILE through the real dialog, with the limits
// named after it, and answers every message box with its first button. The exit status is the
// number of modal dialogs that came up: 1 when the picture was saved without a word, 2 when an
// error box followed the dialog.
//     --max-file-size BYTES  no file may grow past BYTES (RLIMIT_FSIZE, SIGXFSZ ignored)
//     --unprivileged         when run as root, save as user nobody
int saveChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    MainWindow w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return 100;

    // Limits take effect only now, so that starting the toolkit is not touched by them.
    const qsizetype limitAt = args.indexOf("--max-file-size");
    if (limitAt > 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t bytes = args.value(limitAt + 1).toULongLong();
        const rlimit limit {bytes, bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 101;
    }
    if (args.contains("--unprivileged") && geteuid() == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0)
            return 102;
        // Changing user makes the process undumpable, and LeakSanitizer then cannot inspect it.
        prctl(PR_SET_DUMPABLE, 1);
    }

    BoxSeen box;
    const int modals = handleModals([&] { w.actionSave_Screenshot->trigger(); },
                                    {chooseFile(args.value(2)), answerBox(&box)});
    std::fprintf(stderr, "box: %s\n", qPrintable(box.title));
    return modals;
}

} // namespace

class TestScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formatByName_data();
    void formatByName();
    void cancel();
    void nextDialogProposesLastName();
    void unwritableLocation();
    void failedSaveKeepsExistingFile();
    void failedSaveKeepsExistingFileAnyUser_data();
    void failedSaveKeepsExistingFileAnyUser();
    void readOnlyFolderWritableFile();
    void failedReplaceKeepsExistingFile();
    void pictureShowsNoSelection();
    void appendedSuffixAsksBeforeReplacing_data();
    void appendedSuffixAsksBeforeReplacing();

private:
    void saveAs(const QString &fileName, const QString &filter = {})
    {
        QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                              {chooseFile(fileName, filter)}),
                 1);
    }
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    // Saves FILE in a child process (see saveChild()); returns its exit status, or -1.
    int saveInChild(const QString &fileName, const QStringList &options)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    QStringList {SaveChildArgument, fileName} + options);
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished();
            return -1;
        }
        qInfo("child: %s", child.readAllStandardError().trimmed().constData());
        return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> w;
};

void TestScreenshot::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    QVERIFY(QDir::setCurrent(folder->path()));
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestScreenshot::cleanup()
{
    w.reset();
    QDir::setCurrent(QDir::tempPath());
    folder.reset();
}

void TestScreenshot::formatByName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("board.JPG") << "board.JPG"
                               << ""
                               << "board.JPG" << QByteArray("JPEG");
    QTest::newRow("board.jpeg") << "board.jpeg"
                                << ""
                                << "board.jpeg" << QByteArray("JPEG");
    QTest::newRow("board.Jpeg") << "board.Jpeg"
                                << ""
                                << "board.Jpeg" << QByteArray("JPEG");
    QTest::newRow("board.bmp") << "board.bmp"
                               << ""
                               << "board.bmp" << QByteArray("BMP");
    QTest::newRow("board.png") << "board.png"
                               << ""
                               << "board.png" << QByteArray("PNG");
    QTest::newRow("board") << "board"
                           << ""
                           << "board.png" << QByteArray("PNG");
    QTest::newRow("board.gif") << "board.gif"
                               << ""
                               << "board.gif.png" << QByteArray("PNG");
    QTest::newRow("x.jpg, BMP filter") << "x.jpg"
                                       << "BMP Image (*.bmp)"
                                       << "x.jpg" << QByteArray("JPEG");
}

void TestScreenshot::formatByName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, filter);
    QFETCH(QString, written);
    QFETCH(QByteArray, format);

    const QString path = folder->filePath(chosen);
    saveAs(path, filter);
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList {written});
    QCOMPARE(formatOf(folder->filePath(written)), format);
    QCOMPARE(QImage(folder->filePath(written)).size(), w->graphicsView->size());
    QCOMPARE(inspect().screenshotDir().path(), path);
}

void TestScreenshot::cancel()
{
    // The first dialog opens in the current folder.
    QString openedIn;
    selectTile(*w, 2, 2);
    const QDir before = inspect().screenshotDir();
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); }, {[&](QWidget *modal) {
                              auto *dialog = qobject_cast<QFileDialog *>(modal);
                              openedIn = dialog->directory().absolutePath();
                              QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
                              QCOMPARE(dialog->windowTitle(), QString("Save Screenshot..."));
                              QCOMPARE(dialog->nameFilters(),
                                       QStringList({"JPEG Image (*.jpeg)", "PNG Image (*.png)",
                                                    "BMP Image (*.bmp)"}));
                              dialog->reject();
                          }}),
             1);
    QCOMPARE(openedIn, QDir(folder->path()).absolutePath());
    QVERIFY(QDir(folder->path()).entryList(QDir::Files).isEmpty());
    QCOMPARE(inspect().screenshotDir(), before);
    QCOMPARE(inspect().sTile(), tileItem(inspect().scene(), 18));
    QVERIFY(inspect().sTile()->isSelected());
}

void TestScreenshot::nextDialogProposesLastName()
{
    QDir::setCurrent(QDir::rootPath());
    const QString chosen = folder->filePath("board");
    saveAs(chosen);
    QVERIFY(QFile::exists(chosen + ".png"));

    QStringList proposed;
    QString openedIn;
    handleModals([&] { w->actionSave_Screenshot->trigger(); }, {[&](QWidget *modal) {
                     auto *dialog = qobject_cast<QFileDialog *>(modal);
                     proposed = dialog->selectedFiles();
                     openedIn = dialog->directory().absolutePath();
                     dialog->reject();
                 }});
    QCOMPARE(openedIn, QDir(folder->path()).absolutePath());
    QCOMPARE(proposed, QStringList {chosen});
    QCOMPARE(inspect().screenshotDir().path(), chosen);
}

void TestScreenshot::unwritableLocation()
{
    const QString chosen = folder->filePath("no-such-folder/board.png");
    selectTile(*w, 1, 1);
    BoxSeen box;
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(chosen), answerBox(&box, QMessageBox::Ok)}),
             2);
    QCOMPARE(box.title, QString("Error Saving Image"));
    QCOMPARE(box.text,
             QString("An error occurred while trying to save the screenshot to the "
                     "specified location."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton> {QMessageBox::Ok});
    QVERIFY(!QFileInfo::exists(QFileInfo(chosen).path()));
    // The name is kept, the selection stays cleared, the board as it was.
    QCOMPARE(inspect().screenshotDir().path(), chosen);
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
    QCOMPARE(inspect().scene()->items().size(), 96);
}

void TestScreenshot::failedSaveKeepsExistingFile()
{
    // A file system too small for the picture: the writer fails part-way through.
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint.path()});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
        mount.exitCode() != 0)
        QSKIP("cannot mount a small tmpfs here (needs root); the part-way failure is not tried");
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {mountPoint.path()}); });

    const QString chosen = mountPoint.filePath("board.bmp");
    const QByteArray existing = oldContents();
    QVERIFY(writeFile(chosen, existing));

    BoxSeen confirm;
    BoxSeen error;
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(chosen), answerBox(&confirm, QMessageBox::Yes),
                           answerBox(&error, QMessageBox::Ok)}),
             3);
    QCOMPARE(error.title, QString("Error Saving Image"));
    QVERIFY(contentsOf(chosen) == existing);
    // No temporary file is left behind either.
    QCOMPARE(filesIn(mountPoint.path()), QStringList {"board.bmp"});
}

void TestScreenshot::failedSaveKeepsExistingFileAnyUser_data()
{
    // A picture larger than the limit fails while the writer writes it; one that fits in the
    // file's buffer fails only when the file is finished.
    QTest::addColumn<QString>("name");
    QTest::newRow("BMP, fails while it is written") << "board.bmp";
    QTest::newRow("PNG, fails when it is finished") << "board.png";
}

void TestScreenshot::failedSaveKeepsExistingFileAnyUser()
{
    // The same as above without mounting anything: the child may not grow a file past half
    // the size of the PNG picture.
    QFETCH(QString, name);
    const QString probe = folder->filePath("probe.png");
    QVERIFY(Screenshot::write(w->graphicsView->grab(), Screenshot::targetFor(probe)));
    const qint64 pngSize = QFileInfo(probe).size();
    QVERIFY(QFile::remove(probe));

    const QString chosen = folder->filePath(name);
    const QByteArray existing = oldContents();
    QVERIFY(writeFile(chosen, existing));
    // The dialog's own question about the existing file comes first, then the error box.
    QCOMPARE(saveInChild(chosen, {"--max-file-size", QString::number(pngSize / 2)}), 3);
    QVERIFY(contentsOf(chosen) == existing);
    QCOMPARE(filesIn(folder->path()), QStringList {name});
}

void TestScreenshot::readOnlyFolderWritableFile()
{
    // A file the user may write, in a folder the user may not: saved in place, with no error.
    const QString locked = folder->filePath("locked");
    QVERIFY(QDir(folder->path()).mkdir("locked"));
    const QString chosen = locked + "/board.png";
    QVERIFY(writeFile(chosen, oldContents()));

    QStringList options;
    if (geteuid() == 0) {
        // As root, the child becomes nobody: the folder stays root's, the file is anyone's.
        options << "--unprivileged";
        QVERIFY(chmod(QFile::encodeName(folder->path()).constData(), 0755) == 0);
        QVERIFY(chmod(QFile::encodeName(locked).constData(), 0755) == 0);
        QVERIFY(chmod(QFile::encodeName(chosen).constData(), 0666) == 0);
    } else {
        QVERIFY(chmod(QFile::encodeName(locked).constData(), 0555) == 0);
    }
    const auto unlock = qScopeGuard([&] { chmod(QFile::encodeName(locked).constData(), 0755); });

    QCOMPARE(saveInChild(chosen, options), 2); // the dialog, and its question about the file
    QCOMPARE(formatOf(chosen), QByteArray("PNG"));
    QCOMPARE(QImage(chosen).size(), w->graphicsView->size());
    QCOMPARE(filesIn(locked), QStringList {"board.png"});
}

void TestScreenshot::failedReplaceKeepsExistingFile()
{
    // Only the last step fails: the chosen file is a mount point, which a finished picture may
    // not be renamed over, while opening it, and writing the picture beside it, work. The
    // child runs in a mount namespace of its own, as root of a user namespace when not root.
    const QString chosen = folder->filePath("board.png");
    const QString mounted = folder->filePath("mounted.png");
    QVERIFY(writeFile(chosen, "hidden under the mount"));
    const QByteArray existing = oldContents();
    QVERIFY(writeFile(mounted, existing));

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    child.start("unshare",
                {"--mount", "--map-root-user", "--propagation", "private", "sh", "-c",
                 "mount --bind \"$1\" \"$2\" || exit 99; exec \"$3\" \"$4\" \"$2\"", "sh",
                 mounted, chosen, QCoreApplication::applicationFilePath(), SaveChildArgument});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY(child.exitStatus() == QProcess::NormalExit);
    const QByteArray errors = child.readAllStandardError();
    if (child.exitCode() == 99 || errors.contains("unshare failed"))
        QSKIP(qPrintable("no mount namespace to be had here: " + errors.trimmed()));
    // The dialog, its question about the existing file, and the error box.
    QCOMPARE(child.exitCode(), 3);
    QVERIFY(contentsOf(mounted) == existing);
    QCOMPARE(contentsOf(chosen), QByteArray("hidden under the mount"));
    QCOMPARE(filesIn(folder->path()), QStringList({"board.png", "mounted.png"}));
}

void TestScreenshot::pictureShowsNoSelection()
{
    const QImage unselected = rgb(w->graphicsView->grab().toImage());
    selectTile(*w, 3, 4);
    const QImage selected = rgb(w->graphicsView->grab().toImage());
    QVERIFY(selected != unselected); // the outline shows on screen

    const QString chosen = folder->filePath("board.png");
    saveAs(chosen);
    QCOMPARE(rgb(QImage(chosen)), unselected);
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
    QCOMPARE(inspect().recordsSet(), 0);
}

void TestScreenshot::appendedSuffixAsksBeforeReplacing_data()
{
    // The name typed, the file that exists beforehand, and the answer to the question, if one
    // is asked.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("board over board.png, No") << "board"
                                              << "board.png" << QMessageBox::No << false;
    QTest::newRow("board over board.png, Yes") << "board"
                                               << "board.png" << QMessageBox::Yes << true;
    QTest::newRow("board.gif over board.gif.png, No")
        << "board.gif"
        << "board.gif.png" << QMessageBox::No << false;
    // No question of ours: a new file, or a name that the dialog itself asked about.
    QTest::newRow("board, no board.png") << "board"
                                         << "" << QMessageBox::NoButton << true;
    QTest::newRow("board, only board exists") << "board"
                                              << "board" << QMessageBox::NoButton << true;
}

void TestScreenshot::appendedSuffixAsksBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, replaced);

    const QString chosen = folder->filePath(typed);
    const QString written = chosen + ".png";
    const QByteArray old = oldContents();
    if (!existing.isEmpty())
        QVERIFY(writeFile(folder->filePath(existing), old));
    selectTile(*w, 2, 3);

    QList<std::function<void(QWidget *)>> handlers = {chooseFile(chosen)};
    BoxSeen question;
    if (existing == typed) // the dialog's own question, about the name as typed
        handlers << answerBox(&question, QMessageBox::Yes);
    else if (answer != QMessageBox::NoButton)
        handlers << answerBox(&question, answer);
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); }, handlers),
             int(handlers.size()));

    if (answer != QMessageBox::NoButton) {
        QCOMPARE(question.title, QString("Save Screenshot..."));
        QCOMPARE(question.text,
                 QString("%1 already exists.\nDo you want to replace it?").arg(existing));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons,
                 QList<QMessageBox::StandardButton>({QMessageBox::Yes, QMessageBox::No}));
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QCOMPARE(question.escapeButton, QMessageBox::No);
    }
    // The name is remembered whatever the answer.
    QCOMPARE(inspect().screenshotDir().path(), chosen);
    if (replaced) {
        QCOMPARE(formatOf(written), QByteArray("PNG"));
        QVERIFY(inspect().scene()->selectedItems().isEmpty());
    } else {
        QVERIFY(contentsOf(written) == old);
        QCOMPARE(filesIn(folder->path()), QStringList {existing});
        // Nothing else happened: the square is still selected.
        QCOMPARE(inspect().sTile(), tileItem(inspect().scene(), 26));
    }
}

int main(int argc, char *argv[])
{
    return runSuiteOrChild<TestScreenshot>(argc, argv, SaveChildArgument, saveChild);
}

#include "tst_screenshot.moc"
