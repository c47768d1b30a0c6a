// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <QString>

#include "board/diagramstyle.h"

// The program's command line: a file to show in the window, or a diagram (--export) or a
// worksheet (--worksheet) written without one.
namespace CommandLine {

// The exit statuses of a run without the window.
constexpr int Written = 0;
constexpr int BadInput = 1;
constexpr int UsageError = 2;

// Whether the arguments ask for a run without the window: a file written, or help or the
// version printed. Such a run needs no display. Read before the application exists.
bool runsWithoutWindow(int argc, char *argv[]);

// What the window opens at its start: a file, and which of its games or positions it shows,
// counted from 1.
struct Opening
{
    QString fileName; // none: the window starts with its own board
    int entry = 1;
    DiagramStyle style; // what the window's board is drawn with
};

// Parses the application's arguments and does what they ask. Returns the exit status of a run
// without the window; or -1 for the window, with what it opens in `opening`.
int run(Opening *opening);

} // namespace CommandLine

#endif // COMMANDLINE_H
