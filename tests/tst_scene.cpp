// The board scene turns Delete into deleteSelected(), and only Delete.

#include "testsupport.h"

#include <QListWidget>
#include <QSignalSpy>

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

    MainWindow w;
};

void TestScene::initTestCase()
{
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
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
    w.graphicsView->setFocus();
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    DebugLines lines;
    type(Qt::Key_Delete, modifiers);
    QCOMPARE(spy.size(), 1);
    // Nothing is selected: the window looks and finds nothing to delete.
    QCOMPARE(lines.take(), QStringList({"deleteSelected() called"}));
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
    QTest::newRow("Insert") << Qt::Key_Insert;
    QTest::newRow("Clear") << Qt::Key_Clear;
}

void TestScene::otherKeys()
{
    QFETCH(Qt::Key, key);
    w.graphicsView->setFocus();
    QSignalSpy spy(MainWindowInspector(w).scene(), &ChessBoardScene::deleteSelected);
    type(key);
    type(key, Qt::ShiftModifier);
    QCOMPARE(spy.size(), 0);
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
