// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Shows a window and writes "painted" on standard output once its first frame has been
// painted, then quits. run.py times it from process start to that line.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#ifdef STARTUP_EDITOR
#include "app/mainwindow.h"
#else
#include <QMainWindow>
#include <QMenuBar>
#endif

namespace {

// The first paint event of the window: the whole frame is painted and flushed within the
// same pass, so a zero timer fires once it is on screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : window(window) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!done && event->type() == QEvent::Paint && watched == window) {
            done = true;
            QTimer::singleShot(0, [] {
                std::puts("painted");
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget *window;
    bool done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
#ifdef STARTUP_EDITOR
    MainWindow window;
#else
    QMainWindow window;
    window.setFixedSize(680, 510);
    for (const char *title : {"File", "Record", "Actions", "Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title));
#endif
    FirstPaint firstPaint(&window);
    app.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
