// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Long sessions do not grow the editor's memory.

#include "testsupport.h"

#include <QFile>
#include <QRandomGenerator>

#include <unistd.h>

namespace {

// Resident set size, in bytes.
qint64 residentBytes()
{
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

constexpr qint64 AllowedGrowth = 1024 * 1024;

} // namespace

class TestMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void longSession();
};

void TestMemory::initTestCase()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer keeps freed memory in quarantine: resident size says nothing here");
#endif
    if (residentBytes() <= 0)
        QSKIP("no /proc/self/statm on this system");
}

void TestMemory::longSession()
{
    MainWindow w;
    MainWindowInspector inspect(w);
    QGraphicsScene *scene = inspect.scene();
    QRandomGenerator random(20261215);
    DebugLines lines;
    const QList<QAction *> arrows = arrowActions(w);

    const auto randomEdit = [&] {
        switch (random.bounded(5)) {
        case 0:
            selectTile(w, random.bounded(8u), random.bounded(8u));
            break;
        case 1:
            w.itemClicked(w.listWidget->item(random.bounded(12)));
            break;
        case 2:
            arrows.at(random.bounded(8))->trigger();
            break;
        case 3: {
            const QList<QGraphicsPolygonItem *> standing = itemsOfType<QGraphicsPolygonItem>(scene);
            if (!standing.isEmpty()) {
                scene->clearSelection();
                standing.at(random.bounded(int(standing.size())))->setSelected(true);
            }
            break;
        }
        case 4:
            w.deleteSelected();
            break;
        }
    };
    // Between two commands a user's event loop runs; without it the scene's pending update
    // regions would pile up, as they never do in the editor.
    const auto session = [&](int cycles) {
        for (int i = 0; i < cycles; ++i) {
            randomEdit();
            w.actNewBoard();
            QCoreApplication::processEvents();
            lines.take();
        }
    };

    // Warm up: caches and allocator pools settle first.
    session(1000);
    const qint64 before = residentBytes();
    session(10000);
    for (int i = 0; i < 10000; ++i) {
        randomEdit();
        QCoreApplication::processEvents();
        if (i % 100 == 0)
            lines.take();
    }
    w.actNewBoard();
    const qint64 growth = residentBytes() - before;
    qInfo("resident memory grew by %lld bytes", growth);
    QVERIFY2(growth < AllowedGrowth, qPrintable(QString("grew by %1 bytes").arg(growth)));
}

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
