#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Windows installer under Wine, in a prefix of its own, as a user's machine would take it.

Installs an older version silently (/S), built from the same tree with CPack under another
version number and with a file the new version does not ship; then the new version over it,
which must leave one entry in the list of installed programs and only its own files. Checks the
program folder under Program Files, the Start menu, and the entry. Starts the installed editor
through its Start menu shortcut in a virtual X server: its first save dialog opens in the user's
Pictures folder. While it runs, neither the installer nor the uninstaller may touch its files:
silently, both stop with a non-zero exit code. Then uninstalls silently and checks that nothing of
the program is left: no file that the install added, no shortcut, no entry.

    installer.py --installer build-windows/Morvanta-0.1.0-win64.exe \\
        --cpack-config build-windows/CPackConfig.cmake --out build-windows/e2e/installer
"""

import argparse
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

from desktop import Desktop, Failure, wait_for
from e2e import report
from editor import Editor

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvanta"
# What Wine itself writes as programs run: its own folder, temporary files, the user's folders.
WINE_CHURN = ("windows/", "users/")
OLD_VERSION = "0.0.1"
# What the installer and the uninstaller exit with when the editor is running.
EXIT_EDITOR_RUNNING = 2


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


def contents(folder):
    """Every file under the folder with a digest of its bytes."""
    result = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                result[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return result


def zip_files(path):
    """The files of the zip's program folder, by their paths inside it."""
    with zipfile.ZipFile(path) as archive:
        return {name.split("/", 1)[1] for name in archive.namelist() if not name.endswith("/")}


def build_old_installer(cpack_config, out):
    """The same program as version 0.0.1, with a file of its own that later versions dropped."""
    extra = os.path.join(out, "old-only")
    os.makedirs(extra)
    with open(os.path.join(extra, "dropped-in-0.1.txt"), "w") as f:
        f.write("shipped by 0.0.1 only\n")
    name = f"Morvanta-{OLD_VERSION}-win64"
    subprocess.run(["cpack", "--config", cpack_config, "-G", "NSIS", "-B", os.path.join(out, "cpack"),
                    "-D", f"CPACK_PACKAGE_VERSION={OLD_VERSION}", "-D", f"CPACK_PACKAGE_FILE_NAME={name}",
                    "-D", f"CPACK_INSTALLED_DIRECTORIES={extra};."],
                   check=True, capture_output=True, timeout=600)
    return os.path.join(out, "cpack", name + ".exe")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--installer", required=True)
    parser.add_argument("--cpack-config", required=True, help="the build's CPackConfig.cmake")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    prefix = os.path.join(out, "prefix")
    drive_c = os.path.join(prefix, "drive_c")
    folder = os.path.join(drive_c, "Program Files", "Morvanta")
    start_menu = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs")
    shortcut = os.path.join(start_menu, "Morvanta.lnk")
    uninstaller = "C:\\Program Files\\Morvanta\\Uninstall.exe"

    desktop = Desktop(os.path.join(out, "run"), os.path.join(out, "runtime"), wine_prefix=prefix)
    editor = Editor(desktop, os.path.join(folder, "morvanta.exe"), wine=True)

    def install(installer, what):
        result = desktop.wine(os.path.abspath(installer), "/S", check=False)
        if result.returncode != 0:
            raise Failure(f"installing {what} failed with exit code {result.returncode}")

    def entry():
        return desktop.wine("reg", "query", UNINSTALL_KEY, timeout=60).stdout

    def check():
        os.makedirs(desktop.out)
        os.makedirs(desktop.runtime_dir, mode=0o700)
        old_installer = build_old_installer(os.path.abspath(args.cpack_config), out)
        desktop.start()
        desktop.prepare_wine()
        before = files_under(drive_c)

        # The old version, then the new one over it.
        install(old_installer, OLD_VERSION)
        if not os.path.exists(os.path.join(folder, "dropped-in-0.1.txt")):
            raise Failure(f"the {OLD_VERSION} installer did not install its own file")
        if not re.search(rf"DisplayVersion\s+REG_SZ\s+{re.escape(OLD_VERSION)}$", entry(), re.M):
            raise Failure(f"no entry for {OLD_VERSION} in the list of installed programs: {entry()}")
        install(args.installer, "the new version over the old")
        for path in (os.path.join(folder, "morvanta.exe"), os.path.join(folder, "Qt6Widgets.dll"),
                     os.path.join(folder, "platforms", "qwindows.dll"), shortcut):
            if not os.path.exists(path):
                raise Failure(f"the install left no {os.path.relpath(path, drive_c)}")
        if os.path.exists(os.path.join(folder, "dropped-in-0.1.txt")):
            raise Failure(f"the upgrade left the file that only {OLD_VERSION} shipped")
        # The folder holds what the zip of the new version holds, and the uninstaller. (The bytes
        # differ: each package's DLLs are stripped as it is staged, and strip stamps them anew.)
        installed = set(contents(folder)) - {"Uninstall.exe"}
        shipped = zip_files(os.path.abspath(args.installer)[:-4] + ".zip")
        if installed != shipped:
            raise Failure(f"after the upgrade the folder differs from the new version's: "
                          f"{sorted(installed ^ shipped)}")

        # The uninstaller says what it is, as the installer does.
        with open(os.path.join(folder, "Uninstall.exe"), "rb") as f:
            data = f.read()
        for key, value in (("ProductName", "Morvanta"), ("ProductVersion", "0.1.0"),
                           ("CompanyName", "The Morvanta developers")):
            if (key + "\0").encode("utf-16-le") not in data or value.encode("utf-16-le") not in data:
                raise Failure(f"the uninstaller has no version resource with {key} {value}")

        # One entry, the new version's, with everything Windows' list of programs reads.
        listing = entry()
        keys = desktop.wine("reg", "query", r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall",
                            timeout=60).stdout
        if len(re.findall(r"\\Uninstall\\.*Morvanta", keys, re.I)) != 1:
            raise Failure(f"the list of installed programs holds Morvanta other than once: {keys}")
        for pattern in (r"DisplayName\s+REG_SZ\s+Morvanta$", r"DisplayVersion\s+REG_SZ\s+0\.1\.0$",
                        r"Publisher\s+REG_SZ\s+The Morvanta developers$",
                        r"DisplayIcon\s+REG_SZ\s+.*morvanta\.exe$",
                        r"InstallLocation\s+REG_SZ\s+C:\\Program Files\\Morvanta$",
                        r"UninstallString\s+REG_SZ\s+\"C:\\Program Files\\Morvanta\\Uninstall\.exe\"$",
                        r"QuietUninstallString\s+REG_SZ\s+\"C:\\Program Files\\Morvanta\\Uninstall\.exe\" /S$",
                        r"EstimatedSize\s+REG_DWORD\s+0x[0-9a-f]+$"):
            if not re.search(pattern, listing, re.M | re.I):
                raise Failure(f"the list of installed programs lacks {pattern}: {listing}")
        size = int(re.search(r"EstimatedSize\s+REG_DWORD\s+(0x[0-9a-f]+)", listing, re.I).group(1), 16)
        actual = sum(os.path.getsize(os.path.join(r, n)) for r, _, ns in os.walk(folder) for n in ns) // 1024
        if not actual * 0.9 <= size <= actual * 1.1:
            raise Failure(f"EstimatedSize is {size} KB, the folder holds {actual} KB")
        # The Start menu: the editor's shortcut, and no shortcut to uninstall it.
        shortcuts = sorted(os.path.relpath(p, start_menu)
                           for p in glob.glob(os.path.join(start_menu, "**", "*.lnk"), recursive=True))
        if shortcuts != ["Morvanta.lnk"]:
            raise Failure(f"the Start menu holds {shortcuts}, expected the editor's shortcut alone")

        # The installed editor, started through its shortcut: its window takes clicks, and its
        # first save dialog opens in the user's Pictures folder, not in its own folder.
        editor.start(["start", "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Morvanta.lnk"],
                     launcher=True)
        _, _, width, height = desktop.geometry(editor.window)
        if (width, height) != (680, 510):
            raise Failure(f"the installed editor's window is {width} by {height}, expected 680 by 510")
        wait_for("the board", editor.try_locate_board, timeout=10, interval=0.2)
        editor.click_square(3, 4)
        before_dialog, _ = editor.open_save_dialog(timeout=20)
        time.sleep(1)
        desktop.type("first-save", delay=30)
        desktop.key("Return")
        pictures = glob.glob(os.path.join(drive_c, "users", "*", "Pictures"))
        saved = wait_for("the first picture in the Pictures folder",
                         lambda: [p for p in pictures if os.path.exists(os.path.join(p, "first-save.png"))],
                         timeout=20)
        if os.path.exists(os.path.join(folder, "first-save.png")):
            raise Failure("the first picture went into the program's folder")
        wait_for("the dialog to close", lambda: not (desktop.visible_windows("Save Screenshot") - before_dialog),
                 timeout=20)
        os.remove(os.path.join(saved[0], "first-save.png"))

        # While the editor runs, installing over it and uninstalling it change nothing.
        kept = contents(folder)
        # Run in place (_?=), the uninstaller answers with its exit code. Its folder must follow
        # unquoted, which Wine's command line would quote for its space: a batch file runs it.
        with open(os.path.join(drive_c, "uninstall-in-place.bat"), "w", newline="\r\n") as f:
            f.write(f'@"{uninstaller}" /S _?=C:\\Program Files\\Morvanta\n@exit /b %ERRORLEVEL%\n')
        for what, command in (("installing over it", [os.path.abspath(args.installer), "/S"]),
                              ("uninstalling it", ["cmd", "/c", "C:\\uninstall-in-place.bat"])):
            result = desktop.wine(*command, check=False)
            if result.returncode != EXIT_EDITOR_RUNNING:
                raise Failure(f"{what} while the editor runs exited with {result.returncode}, expected "
                              f"{EXIT_EDITOR_RUNNING}")
            if contents(folder) != kept or not os.path.exists(shortcut):
                raise Failure(f"{what} while the editor runs changed its files")
        # The uninstaller as the list of programs starts it copies itself away and runs from there.
        desktop.wine(uninstaller, "/S", check=False)
        time.sleep(5)
        if contents(folder) != kept or "Morvanta" not in entry():
            raise Failure("the quiet uninstall while the editor runs changed its files")
        editor.quit_through_menu()
        os.remove(os.path.join(drive_c, "uninstall-in-place.bat"))

        desktop.wine(uninstaller, "/S")
        wait_for("the uninstaller to remove the program", lambda: not os.path.exists(folder), timeout=60)
        time.sleep(2)  # and to finish
        left = sorted(files_under(drive_c) - before)
        if left:
            raise Failure(f"the uninstaller left {left}")
        if os.path.exists(shortcut):
            raise Failure("the uninstaller left the Start menu shortcut")
        query = desktop.wine("reg", "query", UNINSTALL_KEY, timeout=60, check=False)
        if query.returncode == 0:
            raise Failure(f"the uninstaller left the entry in the list of installed programs: {query.stdout}")

    return report(editor, check)


if __name__ == "__main__":
    sys.exit(main())
