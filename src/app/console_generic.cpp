// SPDX-FileCopyrightText: 2026 The Morvanta developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Standard output and error are the terminal's, or what they were redirected to, already.

#include "app/console.h"

void Console::attachToParent() { }
