// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save Screenshot where the system makes the save fail: a full file system, a file size limit,
// a folder the user may not write, a chosen file that may not be replaced. Each is made with
// what a POSIX system offers (mounts, resource limits, other users), in a child process of its
// own where it would touch the whole test.

#include "testsupport.h"

#include "app/screenshot.h"
#include "screenshotsupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

class TestScreenshotPosix : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedSaveKeepsExistingFile();
    void failedSaveKeepsExistingFileAnyUser_data();
    void failedSaveKeepsExistingFileAnyUser();
    void readOnlyFolderWritableFile();
    void failedReplaceKeepsExistingFile();

private:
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

void TestScreenshotPosix::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestScreenshotPosix::cleanup()
{
    w.reset();
    folder.reset();
}

void TestScreenshotPosix::failedSaveKeepsExistingFile()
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

    BoxSeen error;
    QCOMPARE(replaceExisting(*w, chosen, &error), 3);
    QCOMPARE(error.title, QString("Error Saving Image"));
    QVERIFY(contentsOf(chosen) == existing);
    // No temporary file is left behind either.
    QCOMPARE(filesIn(mountPoint.path()), QStringList {"board.bmp"});
}

void TestScreenshotPosix::failedSaveKeepsExistingFileAnyUser_data()
{
    // A picture larger than the limit fails while the writer writes it; one that fits in the
    // file's buffer fails only when the file is finished.
    QTest::addColumn<QString>("name");
    QTest::newRow("BMP, fails while it is written") << "board.bmp";
    QTest::newRow("PNG, fails when it is finished") << "board.png";
}

void TestScreenshotPosix::failedSaveKeepsExistingFileAnyUser()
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

void TestScreenshotPosix::readOnlyFolderWritableFile()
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

void TestScreenshotPosix::failedReplaceKeepsExistingFile()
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
                 "mount --bind \"$1\" \"$2\" || exit 99; exec \"$3\" \"$4\" \"$2\"", "sh", mounted,
                 chosen, QCoreApplication::applicationFilePath(), SaveChildArgument});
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

int main(int argc, char *argv[])
{
    return runSuiteOrChild<TestScreenshotPosix>(argc, argv, SaveChildArgument, saveChild);
}

#include "tst_screenshot_posix.moc"
