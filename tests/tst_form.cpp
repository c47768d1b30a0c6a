#include <QtTest>
#include "mainwindow.h"
class TestForm : public QObject { Q_OBJECT
private slots:
    void title() { MainWindow w; QCOMPARE(w.windowTitle(), QString("Morvanta")); }
};
QTEST_MAIN(TestForm)
#include "tst_form.moc"
