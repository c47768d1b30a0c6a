// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QTimer>

#include "app/commandline.h"
#include "app/console.h"
#include "app/mainwindow.h"

int main(int argc, char *argv[])
{
    Console::attachToParent();
    // A run that writes a file or prints help needs no display: Qt's offscreen platform, unless
    // the user chose one.
    if (CommandLine::runsWithoutWindow(argc, argv) &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANTA_VERSION));
    // Ties the window to the desktop entry, for the desktop's icon and menu.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVANTA_APP_ID));

    CommandLine::Opening opening;
    if (const int status = CommandLine::run(&opening); status >= 0)
        return status;

    MainWindow window;
    window.setDiagramStyle(opening.style);
    window.show();
    // Once the window shows, so that a message about the file stands over it.
    if (!opening.fileName.isEmpty())
        QTimer::singleShot(
            0, &window, [&window, opening] { window.openFile(opening.fileName, opening.entry); });
    return app.exec();
}
