// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "mainwindow.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Ties the window to the desktop entry, for the desktop's icon and menu.
    QGuiApplication::setDesktopFileName(QStringLiteral(MORVANTA_APP_ID));
    MainWindow window;
    window.show();
    return app.exec();
}
