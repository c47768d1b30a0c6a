// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Save Screenshot, driven through the real file dialog.

#include "testsupport.h"

#include "app/screenshot.h"
#include "screenshotsupport.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>

// Saves pictures of the board into a temporary folder and checks the files written, the name
// remembered for the next dialog and the selection afterwards. init() makes that folder the
// current one and shows a new window, so no test sees the files or the remembered name of another.
// The tests trigger the Save Screenshot action inside handleModals(), which answers the dialogs in
// the order of its handlers and returns a count to compare. A save clears the selection, even when
// writing fails; a cancelled dialog or a refused replacement leaves it alone.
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
    void readOnlyFileKept();
    void pictureShowsNoSelection();
    void appendedSuffixAsksBeforeReplacing_data();
    void appendedSuffixAsksBeforeReplacing();

private:
    // Exactly one dialog may appear, so an unexpected question or error box fails here. A failed
    // QCOMPARE returns from this helper only, and the calling test goes on.
    void saveAs(const QString &fileName, const QString &filter = {})
    {
        QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                              {chooseFile(fileName, filter)}),
                 1);
    }
    // Built anew for the present window, since init() replaces it; w must not be null.
    MainWindowInspector inspect() const { return MainWindowInspector(*w); }
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> w;
};

// Qt Test runs init() and cleanup() around each data row too, so the exact file lists in the tests
// hold for a single save.
void TestScreenshot::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    // cancel() relies on this: a window that has saved nothing opens its dialog in the current
    // folder.
    QVERIFY(QDir::setCurrent(folder->path()));
    w = std::make_unique<MainWindow>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
}

void TestScreenshot::cleanup()
{
    // The window goes first, then the current folder moves away, and only then is the temporary
    // folder removed: Windows does not remove a folder that is some process's current one.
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
    // The suffix is matched without regard to case, and the file keeps the name as typed.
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
    // Without a suffix the picture is a PNG, and .png is added to the name.
    QTest::newRow("board") << "board"
                           << ""
                           << "board.png" << QByteArray("PNG");
    // An unknown suffix counts as part of the name: it stays, and .png follows it.
    QTest::newRow("board.gif") << "board.gif"
                               << ""
                               << "board.gif.png" << QByteArray("PNG");
    // The suffix in the name decides the format, not the filter chosen in the dialog.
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
    // The full list is compared, so a second file, such as an empty board.gif beside
    // board.gif.png, would fail.
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList {written});
    QCOMPARE(formatOf(folder->filePath(written)), format);
    QCOMPARE(QImage(folder->filePath(written)).size(), w->graphicsView->size());
    // Despite its name, screenshotDir() holds the path of the chosen file, without an added
    // suffix: for "board" it ends in board, although board.png was written.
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
                              // Copied out while the dialog is open, to be compared once it has
                              // closed.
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
    // The square at column 2, row 2 has the id 8 * 2 + 2 = 18. Cancelling keeps it selected,
    // whereas a save would clear it.
    QCOMPARE(inspect().sTile(), tileItem(inspect().scene(), 18));
    QVERIFY(inspect().sTile()->isSelected());
}

void TestScreenshot::nextDialogProposesLastName()
{
    // Moves the current folder away, so that the second dialog can open in the temporary folder
    // only by the remembered name.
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
    // The name is proposed as it was chosen, without the .png added on writing.
    QCOMPARE(proposed, QStringList {chosen});
    QCOMPARE(inspect().screenshotDir().path(), chosen);
}

void TestScreenshot::unwritableLocation()
{
    // The parent folder does not exist, so writing the file must fail.
    const QString chosen = folder->filePath("no-such-folder/board.png");
    selectTile(*w, 1, 1);
    BoxSeen box;
    // Two modals: the file dialog, then the error box.
    QCOMPARE(handleModals([&] { w->actionSave_Screenshot->trigger(); },
                          {chooseFile(chosen), answerBox(&box, QMessageBox::Ok)}),
             2);
    QCOMPARE(box.title, QString("Error Saving Image"));
    QCOMPARE(box.text,
             QString("An error occurred while trying to save the screenshot to the "
                     "specified location."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QList<QMessageBox::StandardButton> {QMessageBox::Ok});
    // The failed save must not create the missing folder either.
    QVERIFY(!QFileInfo::exists(QFileInfo(chosen).path()));
    // The name is kept, the selection stays cleared, the board as it was.
    QCOMPARE(inspect().screenshotDir().path(), chosen);
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
    QCOMPARE(inspect().scene()->items().size(), 96);
}

void TestScreenshot::readOnlyFileKept()
{
    // A file the user may not write: the dialog asks about replacing it, then the error box
    // comes, and the file is as it was.
    const QString chosen = folder->filePath("board.png");
    const QByteArray existing = oldContents();
    QVERIFY(writeFile(chosen, existing));
    QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ReadUser));
    // Runs on every way out, the skip and a failed check included. The file is made writable again
    // because Windows refuses to delete read-only files, and the temporary folder has to be
    // removed.
    const auto unlock =
        qScopeGuard([&] { QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner); });
    if (QFileInfo(chosen).isWritable())
        QSKIP("this user writes read-only files (root): tst_screenshot_posix saves as nobody");

    BoxSeen error;
    // Three modals: the file dialog, its question about replacing, and the error box.
    QCOMPARE(replaceExisting(*w, chosen, &error), 3);
    QCOMPARE(error.title, QString("Error Saving Image"));
    QVERIFY(contentsOf(chosen) == existing);
    // No partly written or temporary file may stay beside the old one.
    QCOMPARE(filesIn(folder->path()), QStringList {"board.png"});
}

void TestScreenshot::pictureShowsNoSelection()
{
    // Taken before anything is selected; the saved picture has to match it although a square is
    // selected when the save starts.
    const QImage unselected = rgb(w->graphicsView->grab().toImage());
    selectTile(*w, 3, 4);
    const QImage selected = rgb(w->graphicsView->grab().toImage());
    QVERIFY(selected != unselected); // the outline shows on screen

    const QString chosen = folder->filePath("board.png");
    saveAs(chosen);
    QCOMPARE(rgb(QImage(chosen)), unselected);
    // The selection is dropped in the scene itself, not just left out of the picture.
    QVERIFY(inspect().scene()->selectedItems().isEmpty());
    QCOMPARE(inspect().recordsSet(), 0);
}

void TestScreenshot::appendedSuffixAsksBeforeReplacing_data() { addAppendedSuffixRows(".png"); }

void TestScreenshot::appendedSuffixAsksBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, replaced);

    const QString chosen = folder->filePath(typed);
    // The file at risk is not the one typed: for "board" it is board.png, so the question has to
    // be about the name with its suffix.
    const QString written = chosen + ".png";
    selectTile(*w, 2, 3);
    saveWithAppendedSuffix([&] { w->actionSave_Screenshot->trigger(); }, "Save Screenshot...",
                           folder->path(), typed, existing, answer);
    // A failed check inside the helper returns from the helper alone; without this test the
    // comparisons below would run on a save that went wrong.
    if (QTest::currentTestFailed())
        return;

    // The name is remembered whatever the answer.
    QCOMPARE(inspect().screenshotDir().path(), chosen);
    if (replaced) {
        // The old contents were no picture, so finding a PNG shows that the file was really
        // replaced.
        QCOMPARE(formatOf(written), QByteArray("PNG"));
        QVERIFY(inspect().scene()->selectedItems().isEmpty());
    } else {
        QVERIFY(contentsOf(written) == oldContents());
        // Refusing must not write under another name, such as the typed one without its suffix.
        QCOMPARE(filesIn(folder->path()), QStringList {existing});
        // Nothing else happened: the square is still selected.
        QCOMPARE(inspect().sTile(), tileItem(inspect().scene(), 26));
    }
}

QTEST_MAIN(TestScreenshot)
#include "tst_screenshot.moc"
