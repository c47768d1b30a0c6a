// Save Screenshot, driven through the real file dialog.

#include "testsupport.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Answers the file dialog with a name, as typed by the user, and accepts it.
std::function<void(QWidget *)> chooseFile(const QString &fileName, const QString &filter = {})
{
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        dialog->selectFile(fileName);
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    };
}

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

QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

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
    void pictureShowsNoSelection();

private:
    void saveAs(const QString &fileName, const QString &filter = {})
    {
        QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                              {chooseFile(fileName, filter)}),
                 1);
    }
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }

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
    QByteArray existing(20000, '\0');
    for (int i = 0; i < existing.size(); ++i)
        existing[i] = char(i * 7 + 3);
    {
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(existing), qint64(existing.size()));
    }

    BoxSeen confirm;
    BoxSeen error;
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(chosen), answerBox(&confirm, QMessageBox::Yes),
                           answerBox(&error, QMessageBox::Ok)}),
             3);
    QCOMPARE(error.title, QString("Error Saving Image"));
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == existing);
    // No temporary file is left behind either.
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::Files), QStringList {"board.bmp"});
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

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
