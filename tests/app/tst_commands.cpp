// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The simple commands: the unimplemented ones, About and Quit.

#include "testsupport.h"

#include <QProcess>
#include <QTextDocument>

#include <cstdio>

namespace {

// Checks the simple menu commands by the message boxes and side effects they produce. The box
// tests build a MainWindow, trigger a command through handleModal and compare what answerBox
// stored in a BoxSeen. Quit ends its own process, so its test starts this same executable again
// with the argument below; main then hands control to quitChild, and the parent judges the child
// by its exit code and by what it wrote to standard error.
const char QuitChildArgument[] = "--quit-child";

// Run in a child process: builds the window, quits through the menu command, and says on
// standard error if anything runs that Quit should have cut short.
int quitChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto *window = new MainWindow;
    QObject::connect(window, &QObject::destroyed, [] { std::fputs("window destroyed\n", stderr); });
    window->show();
    // A zero timer fires only once exec() is running, so Quit is triggered from inside the event
    // loop.
    QTimer::singleShot(0, window->actionQuit, &QAction::trigger);
    app.exec();
    std::fputs("event loop returned\n", stderr);
    delete window;
    // Differs from the 0 the parent expects, so getting this far fails the test by exit code as
    // well as by output.
    return 3;
}

} // namespace

class TestCommands : public QObject
{
    Q_OBJECT

private slots:
    void unimplemented_data();
    void unimplemented();
    void unimplementedKeys_data();
    void unimplementedKeys();
    void about();
    void quitEndsProcessAtOnce();
};

void TestCommands::unimplemented_data()
{
    QTest::addColumn<QString>("action");
    for (const char *name : {"actionLoad_Board", "actionSave_Board", "actionOptions",
                             "actionAuto_Record", "actionUndo", "actionRedo", "actionManual"})
        QTest::newRow(name) << name;
}

void TestCommands::unimplemented()
{
    QFETCH(QString, action);
    MainWindow w;
    MainWindowInspector inspect(w);
    w.itemClicked(w.listWidget->item(7)); // no square selected: places nothing
    selectTile(w, 3, 4);
    w.listWidget->item(7)->setSelected(true);
    // Counted after the setup, so a later difference can come only from the command.
    const int items = inspect.scene()->items().size();

    BoxSeen seen;
    QVERIFY(handleModal([&] { w.findChild<QAction *>(action)->trigger(); }, answerBox(&seen)));
    QCOMPARE(seen.title, QString("Unimplemented"));
    QCOMPARE(seen.text, QString("Not implemented yet."));
    QCOMPARE(seen.icon, QMessageBox::Information);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton> {QMessageBox::Ok});

    // Nothing else changed: board, selection and records.
    QCOMPARE(inspect.scene()->items().size(), items);
    // Column 3, row 4 is id 4 * 8 + 3 = 35.
    QCOMPARE(inspect.sTile(), tileItem(inspect.scene(), 35));
    QCOMPARE(inspect.scene()->selectedItems().size(), 1);
    QCOMPARE(inspect.recordsSet(), 1);
    QCOMPARE(w.listWidget->selectedItems().size(), 1);
    QCOMPARE(w.listWidget->count(), 12);
}

void TestCommands::unimplementedKeys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::newRow("Undo") << QKeySequence(QKeySequence::Undo);
    QTest::newRow("Redo") << QKeySequence(QKeySequence::Redo);
}

void TestCommands::unimplementedKeys()
{
    QFETCH(QKeySequence, keys);
    MainWindow w;
    w.show();
    // Shortcuts are matched against the active window, so keys sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.graphicsView->setFocus();

    BoxSeen seen;
    QVERIFY(handleModal([&] { QTest::keySequence(&w, keys); }, answerBox(&seen)));
    QCOMPARE(seen.title, QString("Unimplemented"));
    QCOMPARE(seen.text, QString("Not implemented yet."));
}

void TestCommands::about()
{
    MainWindow w;
    BoxSeen seen;
    QVERIFY(handleModal([&] { w.actionAbout->trigger(); }, answerBox(&seen)));
    QCOMPARE(seen.title, QString("About"));
    const QStringList lines = seen.text.split('\n');
    // split() keeps empty parts, so the blank second line counts: name, blank, version and
    // licence, artwork.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QString("Morvanta Editor"));
    QCOMPARE(lines.at(1), QString());
    // The credits: the version and the licence, then the artwork.
    QVERIFY2(lines.at(2).contains(QString("Version %1,").arg(MORVANTA_VERSION)),
             qPrintable(lines.at(2)));
    QVERIFY(lines.at(2).contains("GNU General Public License, version 3 or later"));
    QVERIFY(lines.at(3).contains("DejaVu Sans"));
    QVERIFY(lines.at(3).contains("Bitstream Vera"));
    // Text taken for rich text would have its newlines collapsed into spaces.
    QVERIFY(!Qt::mightBeRichText(seen.text));
}

void TestCommands::quitEndsProcessAtOnce()
{
    // exit() cannot be watched from inside: run the window in a child process.
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QuitChildArgument});
    // Also false when the child could not be started, not only after 30 seconds.
    QVERIFY2(child.waitForFinished(30000), "the child did not end");
    const QByteArray errors = child.readAllStandardError();
    // Checked first because an exit code means something only after a normal exit.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(!errors.contains("event loop returned"), errors.constData());
    QVERIFY2(!errors.contains("window destroyed"), errors.constData());
}

int main(int argc, char *argv[])
{
    // quitChild creates its own QApplication, and a process may hold only one at a time.
    return runSuiteOrChild<TestCommands>(argc, argv, QuitChildArgument, quitChild);
}

#include "tst_commands.moc"
