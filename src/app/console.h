// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CONSOLE_H
#define CONSOLE_H

namespace Console {

// Connects standard output and error to the console the program was started from, where the
// platform gives a windowed program none (Windows); elsewhere, and where they already lead
// somewhere (a pipe, a file), nothing changes.
void attachToParent();

} // namespace Console

#endif // CONSOLE_H
