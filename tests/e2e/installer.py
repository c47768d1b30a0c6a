#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows installer under Wine, in a prefix of its own, as a user's machine would take it.

Installs silently (/S), checks the program folder under Program Files, the Start menu shortcut
and the entry in the list of installed programs, starts the installed editor in a virtual X
server and clicks its board, then uninstalls silently and checks that nothing of the program is
left: no file that the install added, no shortcut, no entry.

    installer.py --installer build-windows/Morvanta-0.1.0-win64.exe --out build-windows/e2e/installer
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

import e2e
from e2e import Failure, WINE_RUN, run, wait_for

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvanta"
# What Wine itself writes as programs run: its own folder, and temporary files.
WINE_CHURN = ("windows/", "users/root/Temp/", "users/root/AppData/Local/Temp/")


def files_under(folder):
    found = set()
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.relpath(os.path.join(root, name), folder)
            if os.path.isdir(os.path.join(root, name)):
                path += "/"
            if not path.startswith(WINE_CHURN):
                found.add(path)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    prefix = os.path.join(out, "prefix")
    drive_c = os.path.join(prefix, "drive_c")
    folder = os.path.join(drive_c, "Program Files", "Morvanta")
    shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                            "Morvanta", "Morvanta.lnk")

    session = e2e.Session(argparse.Namespace(binary=os.path.join(folder, "morvanta.exe"),
                                             out=os.path.join(out, "run"), wine=prefix, scale=1,
                                             docs=None, resources=None))

    def check():
        os.makedirs(session.out)
        session.runtime_dir = os.path.join(out, "runtime")
        os.makedirs(session.runtime_dir, mode=0o700)
        session.start_xvfb()
        env = session.env()
        run([WINE_RUN, "--prepare"], env, timeout=300)
        before = files_under(drive_c)

        run([WINE_RUN, os.path.abspath(args.installer), "/S"], env, timeout=300)
        for path in (os.path.join(folder, "morvanta.exe"), os.path.join(folder, "Qt6Widgets.dll"),
                     os.path.join(folder, "platforms", "qwindows.dll"), shortcut):
            if not os.path.exists(path):
                raise Failure(f"the install left no {os.path.relpath(path, drive_c)}")
        entry = run([WINE_RUN, "reg", "query", UNINSTALL_KEY], env, timeout=60)
        for wanted in ("DisplayName", "Morvanta", "DisplayVersion", "0.1.0", "Publisher",
                       "The Morvanta developers", "DisplayIcon", "morvanta.exe", "UninstallString",
                       "Uninstall.exe"):
            if wanted not in entry:
                raise Failure(f"the list of installed programs lacks '{wanted}': {entry}")

        # The installed editor opens its window and takes clicks.
        session.start_editor()
        _, _, width, height = session.geometry(session.window)
        if (width, height) != (680, 510):
            raise Failure(f"the installed editor's window is {width} by {height}, expected 680 by 510")
        wait_for("the board", session.try_locate_board, timeout=10, interval=0.2)
        session.click_square(3, 4)
        session.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4")
        session.quit_through_menu()

        # The uninstaller copies itself away and runs from there: wait for the folder to go.
        run([WINE_RUN, "C:\\Program Files\\Morvanta\\Uninstall.exe", "/S"], env, timeout=300)
        wait_for("the uninstaller to remove the program", lambda: not os.path.exists(folder), timeout=60)
        time.sleep(2)  # and to finish
        left = sorted(files_under(drive_c) - before)
        if left:
            raise Failure(f"the uninstaller left {left}")
        if os.path.exists(os.path.dirname(shortcut)):
            raise Failure("the uninstaller left the Start menu folder")
        query = subprocess.run([WINE_RUN, "reg", "query", UNINSTALL_KEY], env=env, capture_output=True,
                               text=True, timeout=60)
        if query.returncode == 0:
            raise Failure(f"the uninstaller left the entry in the list of installed programs: {query.stdout}")

    return e2e.report(session, check)


if __name__ == "__main__":
    sys.exit(main())
