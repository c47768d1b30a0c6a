// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A windowed program on Windows starts without standard output and error. Started from a
// console, it takes that console's, so that --help, --version and the command line's messages
// reach it; redirected handles (a pipe, a file) are kept as they are.

#include "app/console.h"

#include <cstdio>
#include <windows.h>

namespace {

bool leadsSomewhere(DWORD handle)
{
    const HANDLE h = GetStdHandle(handle);
    return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

} // namespace

void Console::attachToParent()
{
    const bool output = leadsSomewhere(STD_OUTPUT_HANDLE);
    const bool error = leadsSomewhere(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!error)
        std::freopen("CONOUT$", "w", stderr);
}
