// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The board scene turns Delete into deleteSelected(), and only Delete.

#include "testsupport.h"

#include <QListWidget>
#include <QSignalSpy>

namespace {

// A focusable item that notes the keys the scene hands it.
class KeyRecorder : public QGraphicsRectItem
{
public:
    KeyRecorder() : QGraphicsRectItem(0, 0, 10, 10) { setFlag(ItemIsFocusable); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys << event->key(); }
};

} // namespace

class TestScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deleteKey_data();
    void deleteKey();
    void autoRepeat();
    void otherKeys_data();
    void otherKeys();
    void onlyWithViewFocus();

private:
    // Key presses go to whichever widget has the focus, as typed on a keyboard.
    static void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
    }

    // Gives the keyboard focus to the view and, in the scene, to a fresh recorder.
    void focusRecorder()
    {
        w.graphicsView->setFocus();
        recorder.keys.clear();
        recorder.setFocus();
        QCOMPARE(MainWindowInspector(w).scene()->focusItem(), &recorder);
    }

    MainWindow w;
    KeyRecorder recorder;
};

void TestScene::initTestCase()
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Off the board, where no test clicks.
    recorder.setPos(-100, -100);
    MainWindowInspector(w).scene()->addItem(&recorder);
}

void TestScene::deleteKey_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("plain") << Qt::KeyboardModifiers();
    QTest::newRow("Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("Meta") << Qt::KeyboardModifiers(Qt::MetaModifier);
    QTest::newRow("keypad") << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Ctrl+Shift") << (Qt::ControlModifier | Qt::ShiftModifier);
}

void TestScene::deleteKey()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    focusRecorder();
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    DebugLines lines;
    type(Qt::Key_Delete, modifiers);
    QCOMPARE(spy.size(), 1);
    // Nothing is selected: the window looks and finds nothing to delete.
    QCOMPARE(lines.take(), QStringList({"deleteSelected() called"}));
    // The scene keeps Delete to itself: the item with the focus sees the modifier keys alone.
    QVERIFY(!recorder.keys.contains(Qt::Key_Delete));
}

void TestScene::autoRepeat()
{
    w.graphicsView->setFocus();
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(w.graphicsView, &press);
    }
    QCOMPARE(spy.size(), 3);
}

void TestScene::otherKeys_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Backspace") << Qt::Key_Backspace;
    QTest::newRow("D") << Qt::Key_D;
    QTest::newRow("Escape") << Qt::Key_Escape;
    QTest::newRow("Space") << Qt::Key_Space;
    // Not Insert: Shift+Insert is the platform's Paste, which the window takes.
    QTest::newRow("Home") << Qt::Key_Home;
    QTest::newRow("Clear") << Qt::Key_Clear;
}

void TestScene::otherKeys()
{
    QFETCH(Qt::Key, key);
    focusRecorder();
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    type(key);
    type(key, Qt::ShiftModifier);
    QCOMPARE(spy.size(), 0);
    // Passed on to the scene's own handling, which hands keys to the item with the focus.
    QCOMPARE(recorder.keys, QList<int>({key, Qt::Key_Shift, key}));
}

void TestScene::onlyWithViewFocus()
{
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    w.listWidget->setFocus();
    QVERIFY(w.listWidget->hasFocus());
    type(Qt::Key_Delete);
    QCOMPARE(spy.size(), 0);

    w.graphicsView->setFocus();
    type(Qt::Key_Delete);
    QCOMPARE(spy.size(), 1);
}

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
