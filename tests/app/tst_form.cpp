// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's form: widgets, geometry, menus, actions and shortcuts.

#include "testsupport.h"

#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

class TestForm : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void centralWidgets();
    void menus();
    void actions_data();
    void actions();
    void actionsHaveNoDecorations();

private:
    MainWindow w;
};

void TestForm::window()
{
    QCOMPARE(w.objectName(), QString("MainWindow"));
    QCOMPARE(w.windowTitle(), QString("Morvanta"));
    QCOMPARE(w.size(), QSize(680, 510));
    QCOMPARE(w.minimumSize(), QSize(680, 510));
    QCOMPARE(w.maximumSize(), QSize(680, 510));
    QCOMPARE(w.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!w.parentWidget());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(900, 700);
    QCOMPARE(w.size(), QSize(680, 510));

    QCOMPARE(w.mainToolBar->parent(), &w);
    QCOMPARE(w.toolBarArea(w.mainToolBar), Qt::TopToolBarArea);
    QVERIFY(w.mainToolBar->actions().isEmpty());
    QCOMPARE(w.Ui::MainWindow::statusBar, w.QMainWindow::statusBar());
    QVERIFY(w.Ui::MainWindow::statusBar->currentMessage().isEmpty());
}

void TestForm::centralWidgets()
{
    QCOMPARE(w.Ui::MainWindow::centralWidget, w.QMainWindow::centralWidget());
    QCOMPARE(w.listWidget->parentWidget(), w.Ui::MainWindow::centralWidget);
    QCOMPARE(w.listWidget->geometry(), QRect(470, 0, 200, 451));
    QCOMPARE(w.listWidget->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(w.listWidget->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    QVERIFY(w.listWidget->alternatingRowColors());
    QCOMPARE(w.listWidget->iconSize(), QSize(32, 32));

    QCOMPARE(w.graphicsView->parentWidget(), w.Ui::MainWindow::centralWidget);
    QVERIFY(w.graphicsView->isEnabled());
    QCOMPARE(w.graphicsView->geometry(), QRect(10, 0, 450, 450));
    QCOMPARE(w.graphicsView->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.graphicsView->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(w.graphicsView->minimumSize(), QSize(450, 450));
    QCOMPARE(w.graphicsView->baseSize(), QSize(450, 450));
    QCOMPARE(w.graphicsView->dragMode(), QGraphicsView::NoDrag);
    QCOMPARE(w.graphicsView->scene(), MainWindowInspector(w).scene());
    QCOMPARE(w.graphicsView->sceneRect(), QRectF(0, 0, 400, 400));
}

void TestForm::menus()
{
    QCOMPARE(w.Ui::MainWindow::menuBar, w.QMainWindow::menuBar());
    const QList<QAction *> bar = w.Ui::MainWindow::menuBar->actions();
    const QList<QMenu *> expected = {w.menuFile, w.menuRecord, w.menuActions, w.menuHelp};
    QCOMPARE(bar.size(), expected.size());
    const QStringList titles = {"File", "Record", "Actions", "Help"};
    for (int i = 0; i < bar.size(); ++i) {
        QCOMPARE(bar.at(i)->menu(), expected.at(i));
        QCOMPARE(expected.at(i)->title(), titles.at(i));
    }

    // Separators stand where the menus group their commands, and only there.
    const auto separatorPositions = [](QMenu *menu) {
        QList<int> positions;
        const QList<QAction *> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i)->isSeparator())
                positions << i + 1;
        }
        return positions;
    };
    QCOMPARE(separatorPositions(w.menuFile), QList<int>({5, 7}));
    QCOMPARE(separatorPositions(w.menuRecord), QList<int>());
    QCOMPARE(separatorPositions(w.menuActions), QList<int>({3}));
    QCOMPARE(separatorPositions(w.menuHelp), QList<int>({2}));
    QCOMPARE(w.menuFile->actions().size(), 8);
    QCOMPARE(w.menuRecord->actions().size(), 2);
    QCOMPARE(w.menuActions->actions().size(), 11);
    QCOMPARE(w.menuHelp->actions().size(), 3);
}

void TestForm::actions_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    const QKeySequence none;
    QTest::newRow("actionNew_board") << "menuFile" << 1 << "New board" << none;
    QTest::newRow("actionLoad_Board") << "menuFile" << 2 << "Load Board" << none;
    QTest::newRow("actionSave_Board") << "menuFile" << 3 << "Save Board" << none;
    QTest::newRow("actionReset") << "menuFile" << 4 << "Reset" << none;
    QTest::newRow("actionOptions") << "menuFile" << 6 << "Options..." << none;
    QTest::newRow("actionQuit") << "menuFile" << 8 << "Quit" << none;
    QTest::newRow("actionSave_Screenshot") << "menuRecord" << 1 << "Save Screenshot" << none;
    QTest::newRow("actionAuto_Record") << "menuRecord" << 2 << "Auto Record" << none;
    QTest::newRow("actionUndo") << "menuActions" << 1 << "Undo" << QKeySequence(QKeySequence::Undo);
    QTest::newRow("actionRedo") << "menuActions" << 2 << "Redo" << QKeySequence(QKeySequence::Redo);
    QTest::newRow("actionAdd_Arrow_Left")
        << "menuActions" << 4 << "Add Arrow Left" << QKeySequence(Qt::Key_Left);
    QTest::newRow("actionAdd_Arrow_Right")
        << "menuActions" << 5 << "Add Arrow Right" << QKeySequence(Qt::Key_Right);
    QTest::newRow("actionAdd_Arrow_Up")
        << "menuActions" << 6 << "Add Arrow Up" << QKeySequence(Qt::Key_Up);
    QTest::newRow("actionAdd_Arrow_Down")
        << "menuActions" << 7 << "Add Arrow Down" << QKeySequence(Qt::Key_Down);
    QTest::newRow("actionAdd_Up_Left")
        << "menuActions" << 8 << "Add Up Left" << QKeySequence(Qt::SHIFT | Qt::Key_Left);
    QTest::newRow("actionAdd_Up_Right")
        << "menuActions" << 9 << "Add Up Right" << QKeySequence(Qt::SHIFT | Qt::Key_Right);
    QTest::newRow("actionAdd_Down_Left")
        << "menuActions" << 10 << "Add Down Left" << QKeySequence(Qt::CTRL | Qt::Key_Left);
    QTest::newRow("actionAdd_Down_Right")
        << "menuActions" << 11 << "Add Down Right" << QKeySequence(Qt::CTRL | Qt::Key_Right);
    QTest::newRow("actionManual") << "menuHelp" << 1 << "Manual" << none;
    QTest::newRow("actionAbout") << "menuHelp" << 3 << "About" << none;
}

void TestForm::actions()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    auto *action = w.findChild<QAction *>(QTest::currentDataTag());
    QVERIFY(action);
    QCOMPARE(action->parent(), &w);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    QCOMPARE(action->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);

    auto *owner = w.findChild<QMenu *>(menu);
    QVERIFY(owner);
    QCOMPARE(owner->actions().value(position - 1), action);
    // An action stands in exactly one menu.
    const QList<QMenu *> menus = {w.menuFile, w.menuRecord, w.menuActions, w.menuHelp};
    for (QMenu *other : menus)
        QCOMPARE(other->actions().contains(action), other == owner);
}

void TestForm::actionsHaveNoDecorations()
{
    const QList<QAction *> actions = w.findChildren<QAction *>(Qt::FindDirectChildrenOnly);
    int named = 0;
    for (QAction *action : actions) {
        if (!action->objectName().startsWith("action"))
            continue;
        ++named;
        QVERIFY2(action->icon().isNull(), qPrintable(action->objectName()));
        QVERIFY(action->statusTip().isEmpty());
        QVERIFY(!action->isCheckable());
    }
    QCOMPARE(named, 20);
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
