// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(MORVANTA_VERSION));
    // Ties the window to the desktop entry, for the desktop's icon and menu.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVANTA_APP_ID));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("main", "A chess diagram editor."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QCoreApplication::translate(
            "main", "A .pgn, .fen or .epd file whose first game or position to show."),
        QStringLiteral("[FILE]"));
    parser.process(app);

    MainWindow window;
    window.show();
    // Once the window shows, so that a message about the file has a window to stand over.
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty())
        QTimer::singleShot(0, &window, [&window, file = files.first()] { window.openFile(file); });
    return app.exec();
}
