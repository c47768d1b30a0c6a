#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end test of the real morvanta binary in a virtual X server.

Starts Xvfb, launches the editor, and acts as a user through the X server with xdotool: clicks
squares and palette entries, presses the arrow keys with and without Shift and Ctrl, deletes a
piece and an arrow, saves screenshots through Record > Save Screenshot, and quits through
File > Quit. Checks the debug lines on standard error, the window's size hints, the pixels on
the screen (ImageMagick's import) and in the saved files, and the exit status.

Every wait has a deadline; Xvfb and the editor are stopped whatever happens.

    e2e.py --binary build/src/morvanta --out build/tests/e2e [--docs docs/editor.png]
    e2e.py --binary build/src/morvanta --out build/tests/e2e-2x --scale 2

With --wine PREFIX the binary is the Windows morvanta.exe, in the folder the installer and the
zip hold, run under Wine in that prefix through the windows platform plugin, its debug lines
carried to standard error (QT_FORCE_STDERR_LOGGING); --scale 1.5 then sets Wine's desktop to
144 dots per inch. A session of its own saves PNG, JPEG and BMP pictures through the Windows file
dialog, one of them under a name with non-ASCII letters.

With --scale 2 (or 1.5) the editor runs with QT_SCALE_FACTOR=2 (1.5), as on a high-density
screen, and a shorter session checks that a piece is drawn device pixel for device pixel from the
artwork made for that ratio (at 1.5, the 92 by 92 artwork scaled to 69 by 69), on the screen and
in a saved picture, and that clicks pick what they pick at 100%.
"""

import argparse
import math
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "wine-run.sh")
TILE = 50
WHITE = (255, 255, 255)
GRAY = (160, 160, 164)
GREEN = (0, 255, 0)
# The debug lines the program writes; anything else on standard error is the toolkit's.
PROGRAM_LINES = ("Selection changed", "Selected Tile ID ", "Piece selected.", "Arrow selected",
                 "Size of pieceNames: ", "Item data conversion ", "Type: ", "Add Up arrow",
                 "Adding...", "deleteSelected() called", "sPiece selected", "sArrow selected")


def is_dark(pixel):
    return max(pixel) < 80


class Failure(Exception):
    pass


def wait_for(what, predicate, timeout=10.0, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def run(args, env, timeout=20, check=True):
    result = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
    if check and result.returncode != 0:
        raise Failure(f"{' '.join(args)} failed ({result.returncode}): {result.stderr.strip()}")
    return result.stdout


class Picture:
    """An RGB picture read from a binary PPM."""

    def __init__(self, data):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise Failure("unexpected picture format")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def crop(self, left, top, width, height):
        return [self.pixels[3 * ((top + y) * self.width + left):3 * ((top + y) * self.width + left + width)]
                for y in range(height)]


class Session:
    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        self.xvfb = None
        self.editor = None
        self.display = None
        self.errors_path = os.path.join(self.out, "editor-stderr.txt")
        self.seen = 0  # debug lines already checked
        self.origin = None  # screen position of the scene's point (0, 0)
        self.scale = args.scale  # device pixels per unit

    # --- set-up and tear-down ---

    def start_xvfb(self):
        """Starts Xvfb on a display it picks itself (-displayfd), so that end-to-end runs side by
        side never share one."""
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "1024x768x24" if self.scale == 1 else "1600x1200x24", "-noreset", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
                chunk = os.read(read_end, 16) if ready else b""
                if not chunk:
                    raise Failure("Xvfb did not name its display within 10 s")
                number += chunk
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.display = f":{int(number)}"
        wait_for("Xvfb to accept clients", lambda: self.xvfb.poll() is None and subprocess.run(
            ["xdotool", "getdisplaygeometry"], env=self.env(), capture_output=True).returncode == 0,
            timeout=10)

    def env(self):
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME",
                            "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER")}
        env["DISPLAY"] = self.display
        env["QT_FORCE_STDERR_LOGGING"] = "1"
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        if self.args.wine:
            # The windows platform plugin, at Wine's desktop DPI; no scale factor of Qt's own.
            env["WINEPREFIX"] = os.path.abspath(self.args.wine)
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
            if self.scale != 1:
                env["QT_SCALE_FACTOR"] = str(self.scale)
        return env

    def start_editor(self, command=None):
        """Starts the binary, or the command given (under Wine, a Windows command line)."""
        self.errors = open(self.errors_path, "w")
        command = list(command or [os.path.abspath(self.args.binary)])
        if self.args.wine:
            command.insert(0, WINE_RUN)
            # Wine's desktop DPI is Windows' display scale: 144 is 150%.
            run([WINE_RUN, "--prepare"], self.env(), timeout=300)
            run([WINE_RUN, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                 "REG_DWORD", "/d", str(self.pixels(96)), "/f"], self.env(), timeout=60)
            run(["wineserver", "--wait"], self.env(), timeout=60)
        self.editor = subprocess.Popen(command, cwd=self.out, env=self.env(),
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=self.errors)
        self.window = wait_for("the editor's window", self.find_window, timeout=20, interval=0.1)

    def find_window(self):
        if self.editor.poll() is not None:
            raise Failure(f"the editor exited early with status {self.editor.returncode}")
        ids = run(["xdotool", "search", "--onlyvisible", "--name", "^Morvanta$"], self.env(), check=False).split()
        for window in ids:
            geometry = self.geometry(window)
            if geometry and geometry[2] > 100:
                return window
        return None

    def geometry(self, window):
        out = run(["xdotool", "getwindowgeometry", "--shell", window], self.env(), check=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except KeyError:
            return None

    @staticmethod
    def stop(process):
        if process and process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait(timeout=5)

    # --- the user's hands and eyes ---

    def xdotool(self, *args):
        run(["xdotool", *args], self.env())

    def click_screen(self, x, y):
        self.xdotool("mousemove", str(int(x)), str(int(y)), "click", "1")

    def pixels(self, units):
        return round(units * self.scale)

    def scene_point(self, x, y):
        return self.origin[0] + self.pixels(x), self.origin[1] + self.pixels(y)

    def click_scene(self, x, y):
        self.click_screen(*self.scene_point(x, y))

    def click_square(self, column, row):
        self.click_scene(TILE * column + TILE // 2, TILE * row + TILE // 2)

    def key(self, keys):
        self.xdotool("key", "--clearmodifiers", keys)

    def screenshot(self, name="screen"):
        path = os.path.join(self.out, name + ".ppm")
        run(["import", "-window", "root", "-depth", "8", path], self.env())
        with open(path, "rb") as f:
            return Picture(f.read())

    def pixel(self, picture, x, y):
        return picture.at(*[int(v) for v in self.scene_point(x, y)])

    def debug_lines(self):
        with open(self.errors_path) as f:
            return [line.rstrip("\n") for line in f if line.startswith(PROGRAM_LINES)]

    def expect_lines(self, expected, what):
        def arrived():
            return len(self.debug_lines()) >= self.seen + len(expected)
        try:
            wait_for(f"the debug lines of {what}", arrived, timeout=10)
        except Failure:
            pass
        time.sleep(0.1)  # and nothing more than those
        got = self.debug_lines()[self.seen:]
        self.seen += len(got)
        if got != expected:
            raise Failure(f"{what}: expected debug lines {expected}, got {got}")

    def count_in_square(self, picture, column, row, test):
        left, top = self.scene_point(TILE * column + 2, TILE * row + 2)
        size = self.pixels(46)
        return sum(1 for y in range(top, top + size) for x in range(left, left + size) if test(picture.at(x, y)))

    def expect_square(self, what, column, row, test, minimum, maximum=TILE * TILE):
        def shows():
            return minimum <= self.count_in_square(self.screenshot(), column, row, test) <= maximum
        try:
            wait_for(what, shows, timeout=5, interval=0.1)
        except Failure:
            count = self.count_in_square(self.screenshot(), column, row, test)
            raise Failure(f"{what}: {count} pixels of the square match, expected {minimum} to {maximum}")

    def expect_colour(self, what, x, y, colour, timeout=5):
        def shows():
            return self.pixel(self.screenshot(), x, y) == colour
        try:
            wait_for(what, shows, timeout=timeout, interval=0.1)
        except Failure:
            raise Failure(f"{what}: the screen shows {self.pixel(self.screenshot(), x, y)} at scene "
                          f"({x}, {y}), expected {colour}")

    # --- the session ---

    def locate_board(self):
        """Finds the board on the screen: the dark squares span it from edge to edge."""
        picture = self.screenshot()
        left, top, width, height = self.geometry(self.window)
        xs, ys = [], []
        for y in range(top, top + height, 2):
            for x in range(left, left + width, 2):
                if picture.at(x, y) == GRAY:
                    xs.append(x)
                    ys.append(y)
        if not xs:
            raise Failure("no board on the screen")
        # The samples step by two pixels: walk back to the first gray column (in a7) and the
        # first gray row (in b8). The outermost gray pixels lie one pixel inside the outline.
        left_x = min(xs)
        row_y = ys[xs.index(left_x)]
        while picture.at(left_x - 1, row_y) == GRAY:
            left_x -= 1
        top_y = min(ys)
        column_x = xs[ys.index(top_y)]
        while picture.at(column_x, top_y - 1) == GRAY:
            top_y -= 1
        self.origin = (left_x - 1, top_y - 1)
        span = max(xs) - self.origin[0]
        if not self.pixels(395) <= span <= self.pixels(400):
            raise Failure(f"the board spans {span} pixels, expected {self.pixels(400)}")
        # The checkered colours, square by square.
        for column in range(8):
            for row in range(8):
                expected = WHITE if (column + row) % 2 == 0 else GRAY
                got = self.pixel(picture, TILE * column + 10, TILE * row + 10)
                if got != expected:
                    raise Failure(f"square ({column}, {row}) shows {got}, expected {expected}")
        return picture

    def palette_rows(self, picture):
        """Row centres of the palette, found by its alternating row colours."""
        # The palette stands right of the view: 460 units right of it, level with its top.
        view_left, view_top = self.view_corner()
        x = view_left + self.pixels(650)
        runs, start, colour = [], view_top + 1, picture.at(x, view_top + 1)
        for y in range(view_top + 2, view_top + self.pixels(449)):
            if picture.at(x, y) != colour:
                runs.append((start, y - start))
                start, colour = y, picture.at(x, y)
        runs = [run for run in runs if run[1] > 4]  # not the frame's lines
        if len(runs) < 11:
            raise Failure(f"cannot make out the palette's rows: {runs}")
        # Between whole ratios the rows are not all of one height: each row's own run gives its
        # centre, and the last row, whose run may not end, follows the one before.
        centres = [start + length // 2 for start, length in runs[:11]]
        centres.append(2 * centres[10] - centres[9])
        return [(view_left + self.pixels(560), y) for y in centres]

    def view_corner(self):
        """The screen position of the board view's top-left corner, 25 units before the scene's."""
        return self.origin[0] - self.pixels(25), self.origin[1] - self.pixels(25)

    def place_piece(self, rows, column, row, entry):
        """Clicks the square, then palette entry `entry`, and checks the debug lines of both."""
        self.click_square(column, row)
        self.expect_lines(["Selection changed", f"Selected Tile ID {8 * row + column}"],
                          f"clicking square ({column}, {row})")
        self.click_screen(*rows[entry])
        self.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", f"Type: {entry}"],
                          f"clicking palette entry {entry}")

    def delete_right_arrow_of_d4(self):
        """Clicks the right arrow of d4 and deletes it with the Delete key: e4 shows again."""
        self.click_scene(205, 225)
        self.expect_lines(["Selection changed", "Arrow selected"], "clicking the right arrow")
        self.key("Delete")
        self.expect_lines(["deleteSelected() called", "sArrow selected", "Selection changed"],
                          "Delete on the arrow")
        self.expect_colour("e4 after the arrow was deleted", 205, 225, WHITE)

    def open_menu_command(self, keys):
        """Clicks the title of the File menu, the first one, then goes on with the keyboard."""
        left, top, _, _ = self.geometry(self.window)
        self.click_screen(left + self.pixels(15), top + self.pixels(10))
        for key in keys:
            time.sleep(0.3)
            self.key(key)

    def visible_windows(self, name="."):
        return set(run(["xdotool", "search", "--onlyvisible", "--name", name], self.env(), check=False).split())

    def save_screenshot(self, name, answer=None):
        """Saves through Record > Save Screenshot, typing the name. With an answer, a question
        must follow the dialog, and is answered with those keys; without, none may come."""
        path = os.path.join(self.out, name)
        before, dialogs = self.open_save_dialog(timeout=10)
        time.sleep(0.5)
        self.xdotool("key", "--clearmodifiers", "ctrl+a")
        self.xdotool("type", "--delay", "20", path)
        self.key("Return")
        if answer is None:
            written = path if os.path.splitext(path)[1] else path + ".png"
            wait_for(f"{name} to be written", lambda: os.path.exists(written) and os.path.getsize(written) > 0,
                     timeout=10)
            time.sleep(0.3)
            if self.visible_windows("Save Screenshot") - before:
                raise Failure(f"saving {name} asked a question")
            return written
        self.answer_question(before | dialogs, f"{name}.png", answer, timeout=10)
        return path + ".png"

    def open_save_dialog(self, timeout):
        """Opens Record > Save Screenshot. Returns the windows that were there before and the
        dialog's."""
        before = self.visible_windows()
        # Right opens the Record menu with its first command, Save Screenshot, active.
        self.open_menu_command(["Right", "Return"])
        try:
            dialogs = wait_for("the Save Screenshot dialog",
                               lambda: self.visible_windows("Save Screenshot") - before, timeout=timeout)
        except Failure:
            self.screenshot("no-dialog")
            raise
        return before, dialogs

    def answer_question(self, seen, name, answer, timeout):
        """Answers the question about replacing `name`, a window not among `seen`, with keys."""
        box = wait_for(f"the question about replacing {name}",
                       lambda: self.visible_windows("Save Screenshot") - seen, timeout=timeout).pop()
        # No window manager gives the box the focus: a click on its margin does.
        left, top, _, _ = self.geometry(box)
        self.click_screen(left + 4, top + 4)
        time.sleep(0.3)
        self.key(answer)
        wait_for("the question to close", lambda: box not in self.visible_windows(), timeout=10)
        time.sleep(0.3)

    def picture_file(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, timeout=20,
                              check=True).stdout
        return Picture(data)

    def run(self):
        os.makedirs(self.out, exist_ok=True)
        for name in os.listdir(self.out):
            if name.startswith("e2e-"):
                os.remove(os.path.join(self.out, name))
        self.runtime_dir = tempfile.mkdtemp(prefix="morvanta-e2e-")
        os.chmod(self.runtime_dir, 0o700)
        self.start_xvfb()
        self.start_editor()

        # The window: its size, and size hints that forbid resizing it.
        _, _, width, height = self.geometry(self.window)
        size = f"{self.pixels(680)} by {self.pixels(510)}"
        if f"{width} by {height}" != size:
            raise Failure(f"the window is {width} by {height}, expected {size}")
        # Wine gives an X server without a window manager no size hints: Windows' own frame keeps
        # the window's size there.
        if not self.args.wine:
            hints = run(["xprop", "-id", self.window, "WM_NORMAL_HINTS"], self.env())
            for wanted in (f"minimum size: {size}", f"maximum size: {size}"):
                if wanted not in hints:
                    raise Failure(f"the window's size hints lack '{wanted}': {hints}")

        picture = wait_for("the board", lambda: self.try_locate_board(), timeout=10, interval=0.2)
        rows = self.palette_rows(picture)
        self.expect_lines([], "start-up")
        if self.args.wine:
            self.run_windows(rows)
            return
        if self.scale != 1:
            self.run_scaled(rows)
            return

        # A piece on a8: the black queen.
        self.click_square(0, 0)
        self.expect_lines(["Selection changed", "Selected Tile ID 0"], "clicking a8")
        self.click_screen(*rows[1])
        self.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", "Type: 1"],
                          "clicking Black Queen")
        self.expect_square("the black queen on a8", 0, 0, is_dark, 150)

        # Off the board nothing is added; the up command still says it was asked.
        self.key("Up")
        self.expect_lines(["Add Up arrow"], "Up on a8")
        for keys in ("Left", "shift+Left", "ctrl+Left", "shift+Right"):
            self.key(keys)
        self.expect_lines([], "refused arrows on a8")

        # Arrows on d4, with and without Shift and Ctrl; and a white knight there.
        self.click_square(3, 4)
        self.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4")
        self.key("Up")
        self.key("Right")
        self.key("shift+Right")
        self.key("ctrl+Left")
        self.key("Down")
        self.expect_lines(["Add Up arrow", "Adding..."], "the arrow keys on d4")
        self.click_screen(*rows[9])
        self.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", "Type: 9"],
                          "clicking White Knight")
        arrow_heads = {"up": (175, 195), "right": (205, 225), "up-right": (203, 197),
                       "down-left": (147, 253), "down": (175, 255)}
        for name, (x, y) in arrow_heads.items():
            self.expect_colour(f"the {name} arrow of d4", x, y, GREEN)
        # An arrow on h1 in the corner, and none off the board.
        self.click_square(7, 7)
        self.expect_lines(["Selection changed", "Selected Tile ID 63"], "clicking h1")
        self.key("shift+Left")
        self.key("Right")
        self.key("ctrl+Right")
        self.expect_colour("the up-left arrow of h1", 347, 347, GREEN)
        self.expect_lines([], "arrows on h1")

        # Delete the piece on a8, then the right arrow of d4; both come back.
        self.click_square(0, 0)
        self.expect_lines(["Selection changed", "Piece selected."], "clicking the queen")
        self.key("Delete")
        self.expect_lines(["deleteSelected() called", "sPiece selected"], "Delete on the queen")
        self.expect_square("a8 after the queen was deleted", 0, 0, is_dark, 0, 0)
        self.delete_right_arrow_of_d4()
        self.key("Delete")
        self.expect_lines(["deleteSelected() called"], "Delete with nothing selected")
        # A blank piece shows nothing and cannot be clicked: a click on a8 selects the square.
        self.click_square(0, 0)
        self.expect_lines(["Selection changed", "Selected Tile ID 0"], "clicking a8 with its piece deleted")
        self.click_square(3, 4)
        self.expect_lines(["Selection changed", "Piece selected."], "clicking the knight on d4")
        self.click_scene(151, 225)  # d4's margin, beside the knight
        self.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4 beside the knight")
        self.key("Right")
        self.expect_colour("the right arrow of d4, added again", 205, 225, GREEN)
        self.click_square(0, 0)
        self.expect_lines(["Selection changed", "Selected Tile ID 0"], "clicking a8 again")
        self.click_screen(*rows[6])
        self.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", "Type: 6"],
                          "clicking White King")
        self.expect_square("the white king on a8", 0, 0, is_dark, 60)
        self.expect_square("the white king's light body", 0, 0, lambda p: p == (250, 248, 240), 150)

        # A few more pieces, for the picture.
        for (column, row), entry in (((4, 0), 0), ((5, 1), 5), ((6, 7), 8), ((2, 5), 10)):
            self.place_piece(rows, column, row, entry)
            self.expect_square(f"palette entry {entry} on square ({column}, {row})", column, row, is_dark, 60)

        # Save Screenshot: PNG and JPEG by name; the selected square shows no outline.
        png = self.save_screenshot("e2e-board.png")
        self.expect_lines(["Selection changed"], "saving the PNG screenshot")
        with open(png, "rb") as f:
            if not f.read(8).startswith(b"\x89PNG"):
                raise Failure(f"{png} is not a PNG file")
        saved = self.picture_file(png)
        if (saved.width, saved.height) != (450, 450):
            raise Failure(f"the screenshot is {saved.width} by {saved.height}, expected 450 by 450")
        screen = self.screenshot()
        view_left, view_top = self.origin[0] - 25, self.origin[1] - 25
        if screen.crop(view_left, view_top, 450, 450) != saved.crop(0, 0, 450, 450):
            raise Failure("the saved PNG differs from the board view on the screen")
        if saved.at(25 + 25, 25 + 5) != WHITE:
            raise Failure("the saved picture shows a8 as selected")
        for name, (x, y) in arrow_heads.items():
            if saved.at(x + 25, y + 25) != GREEN:
                raise Failure(f"the saved picture lacks the {name} arrow of d4")

        jpeg = self.save_screenshot("e2e-board.JPG")
        self.expect_lines([], "saving the JPEG screenshot")
        with open(jpeg, "rb") as f:
            if not f.read(3) == b"\xFF\xD8\xFF":
                raise Failure(f"{jpeg} is not a JPEG file")
        # A name without a known suffix whose ".png" file exists: asked first. No (Escape) keeps the
        # file as it was; Yes puts a new file in its place; a new name saves without a question.
        kept = os.stat(png)
        with open(png, "rb") as f:
            old = f.read()
        self.save_screenshot("e2e-board", answer="Escape")
        self.expect_lines([], "declining to replace e2e-board.png")
        with open(png, "rb") as f:
            if f.read() != old or os.stat(png).st_ino != kept.st_ino:
                raise Failure("answering No still replaced e2e-board.png")
        self.save_screenshot("e2e-board", answer="alt+y")
        self.expect_lines([], "replacing e2e-board.png")
        wait_for("e2e-board.png to be replaced", lambda: os.stat(png).st_ino != kept.st_ino, timeout=10)
        if self.picture_file(png).crop(0, 0, 450, 450) != saved.crop(0, 0, 450, 450):
            raise Failure("the replaced e2e-board.png differs from the board")
        self.save_screenshot("e2e-board-new")
        self.expect_lines([], "saving under a new name")

        if self.args.docs:
            left, top, width, height = self.geometry(self.window)
            run(["convert", os.path.join(self.out, "screen.ppm"), "-crop", f"{width}x{height}+{left}+{top}",
                 "+repage", "-strip", self.args.docs], self.env())

        self.quit_through_menu()

    def shifts(self):
        """Between whole ratios the board's corner falls between two device pixels, so where a
        piece lands is known to a pixel."""
        return [0] if self.scale == int(self.scale) else [-1, 0, 1]

    def expect_knight(self, picture, left, top, where, square=WHITE):
        """The white knight, drawn pixel for pixel from the artwork for the ratio, over its
        square's colour: at a whole ratio the artwork drawn for it; in between, the next one scaled down
        by averaging, as Qt's smooth scaling does."""
        size = self.pixels(46)
        artwork = os.path.join(self.args.resources, f"white_knight@{math.ceil(self.scale)}x.png")
        if self.scale == 1:
            artwork = os.path.join(self.args.resources, "white_knight.png")
        expected = Picture(subprocess.run(
            ["convert", "-size", f"{size}x{size}", "xc:rgb({},{},{})".format(*square),
             "(", artwork, "-scale", f"{size}x{size}", ")",
             "-composite", "-depth", "8", "ppm:-"],
            capture_output=True, timeout=20, check=True).stdout)
        # Qt and ImageMagick round the blend of a half-transparent edge differently, by a level or
        # two; anything drawn from another image, or scaled up from a smaller one, differs by far
        # more.
        worst = min(max(abs(a - b)
                        for y in range(size) for x in range(size)
                        for a, b in zip(picture.at(left + dx + x, top + dy + y), expected.at(x, y)))
                    for dx in self.shifts() for dy in self.shifts())
        if worst > 3:
            raise Failure(f"the knight {where} is not drawn pixel for pixel from {artwork} "
                          f"(a pixel differs by {worst})")

    def expect_view(self, screen, saved, what):
        """A saved picture shows the board view as the screen does, device pixel for pixel.
        Between whole ratios the picture is drawn from the view's corner while the screen has the
        view between two device pixels, so each item rounds its place on its own, and an arrow's
        edge may fall on the next pixel: there each square's inside is compared at the best of
        the nine one-pixel shifts, with 2% of its pixels allowed to differ (an arrow missing from
        a square, or a piece drawn from other artwork, differs in far more)."""
        side = self.pixels(450)
        view_left, view_top = self.view_corner()
        if self.scale == int(self.scale):
            if screen.crop(view_left, view_top, side, side) != saved.crop(0, 0, side, side):
                raise Failure(f"{what} differs from the board view on the screen")
            return
        inside = self.pixels(TILE) - 6
        for column in range(8):
            for row in range(8):
                left = self.pixels(25 + TILE * column) + 3
                top = self.pixels(25 + TILE * row) + 3
                differing = min(sum(1 for y in range(top, top + inside) for x in range(left, left + inside)
                                    if screen.at(view_left + dx + x, view_top + dy + y) != saved.at(x, y))
                                for dx in self.shifts() for dy in self.shifts())
                if differing > inside * inside // 50:
                    raise Failure(f"{what} differs from the screen in square ({column}, {row}): "
                                  f"{differing} pixels")

    def run_scaled(self, rows):
        """A white knight on d5, drawn from the artwork for the ratio on the screen and in a
        picture; then clicks around it pick what they pick at 100%, and an arrow is added from
        the clear corner of its square."""
        self.place_piece(rows, 3, 3, 9)
        self.expect_square("the white knight on d5", 3, 3, is_dark, self.pixels(10) ** 2)

        self.expect_knight(self.screenshot(), *self.scene_point(152, 152), "on the screen")
        png = self.save_screenshot("e2e-board.png")
        self.expect_lines(["Selection changed"], "saving the screenshot")
        saved = self.picture_file(png)
        side = self.pixels(450)
        if (saved.width, saved.height) != (side, side):
            raise Failure(f"the screenshot is {saved.width} by {saved.height}, expected {side} by {side}")
        self.expect_knight(saved, self.pixels(177), self.pixels(177), "in the saved picture")
        self.expect_view(self.screenshot(), saved, "the saved PNG")

        # Clicks as at 100%: the knight's body selects the knight; the clear corner of its image,
        # and the squares to its right and below, select their squares.
        self.click_scene(177, 185)
        self.expect_lines(["Selection changed", "Piece selected."], "clicking the knight's body")
        self.click_scene(201, 175)
        self.expect_lines(["Selection changed", "Selected Tile ID 28"], "clicking e5 beside the knight")
        self.click_scene(175, 201)
        self.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4 below the knight")
        self.click_scene(154, 154)
        self.expect_lines(["Selection changed", "Selected Tile ID 27"],
                          "clicking the clear corner of the knight's image")
        self.key("Up")
        self.expect_lines(["Add Up arrow", "Adding..."], "Up on d5")
        self.expect_colour("the up arrow of d5", 175, 145, GREEN)

        self.quit_through_menu()

    def save_windows(self, typed, file_type, written, answer=None):
        """Saves through Record > Save Screenshot in the Windows file dialog: `typed` typed into
        the name field, then the type chosen (0 JPEG, 1 PNG, 2 BMP). Without an answer, the
        file `written` must be written and no question may follow; with one, the question
        about replacing `written` must follow, and is answered with those keys. Returns the
        path of `written`."""
        path = os.path.join(self.out, written)
        before, dialogs = self.open_save_dialog(timeout=20)
        time.sleep(1)
        # The name field proposes the last name: Windows' edit field selects it all with
        # Shift+Home from its end, not with Ctrl+A.
        self.key("End")
        self.key("shift+Home")
        windows_path = "Z:" + os.path.join(self.out, typed).replace("/", "\\")
        # Letters beyond the keyboard's map are typed through a key that xdotool maps for each
        # one: slowly, so that Wine sees every new mapping.
        self.xdotool("type", "--delay", "30" if windows_path.isascii() else "150", windows_path)
        # The file type list follows the name; Down steps to the next type, and Wine's dialog
        # then puts that type's suffix on the name in the field.
        self.key("Tab")
        for _ in range(file_type):
            time.sleep(0.2)
            self.key("Down")
        time.sleep(0.3)
        self.key("Return")
        if answer is None:
            wait_for(f"{path} to be written", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                     timeout=20)
            try:
                wait_for("the dialog to close", lambda: not (self.visible_windows("Save Screenshot") - before),
                         timeout=20)
            except Failure:
                self.screenshot("dialog-open")
                raise
            time.sleep(0.5)
            if self.visible_windows("Save Screenshot") - before:
                raise Failure(f"saving {written} asked a question")
            return path
        self.answer_question(before | dialogs, written, answer, timeout=20)
        return path

    def run_windows(self, rows):
        """The Windows program: a piece, an arrow, Delete, and pictures saved through the Windows
        file dialog, checked pixel for pixel against the board on the screen."""
        self.place_piece(rows, 3, 4, 9)
        self.expect_square("the white knight on d4", 3, 4, is_dark, self.pixels(10) ** 2)
        self.expect_knight(self.screenshot(), *self.scene_point(152, 202), "on the screen", GRAY)
        # The knight's body selects the knight; the clear corner of its image, the square.
        self.click_scene(177, 235)
        self.expect_lines(["Selection changed", "Piece selected."], "clicking the knight")
        self.click_scene(154, 204)
        self.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking the corner of d4")
        self.key("Up")
        self.key("Right")
        self.expect_lines(["Add Up arrow", "Adding..."], "Up and Right on d4")
        self.expect_colour("the up arrow of d4", 175, 195, GREEN)
        self.expect_colour("the right arrow of d4", 205, 225, GREEN)
        # Delete the right arrow, then the knight.
        self.delete_right_arrow_of_d4()
        self.click_scene(177, 235)
        self.expect_lines(["Selection changed", "Piece selected."], "clicking the knight")
        self.key("Delete")
        self.expect_lines(["deleteSelected() called", "sPiece selected"], "Delete on the knight")
        self.expect_colour("d4 after the knight was deleted", 177, 235, GRAY)
        # A black rook on a8 and a white pawn on h1, for the pictures.
        for (column, row), entry in (((0, 0), 2), ((7, 7), 11)):
            self.place_piece(rows, column, row, entry)
            self.expect_square(f"palette entry {entry} on square ({column}, {row})", column, row, is_dark,
                               self.pixels(8) ** 2)

        side = self.pixels(450)
        # Typed names win over the suffix of the type chosen, JPEG first: Wine's dialog appends it
        # to every other name, and Windows' to a name without a suffix of a known file type. A
        # name without one gets ".png", as on Linux.
        pictures = [("e2e-board", 1, "e2e-board.png", b"\x89PNG"),
                    ("e2e-board.jpeg", 0, "e2e-board.jpeg", b"\xFF\xD8\xFF"),
                    ("e2e-board.bmp", 0, "e2e-board.bmp", b"BM"),
                    ("e2e-bare", 0, "e2e-bare.png", b"\x89PNG"),
                    ("e2e-brädet-åäö.png", 0, "e2e-brädet-åäö.png", b"\x89PNG")]
        for index, (typed, file_type, name, magic) in enumerate(pictures):
            written = self.save_windows(typed, file_type, name)
            # The first save clears the selection of h1; the next ones find nothing selected.
            self.expect_lines(["Selection changed"] if index == 0 else [], f"saving {written}")
            with open(written, "rb") as f:
                if not f.read(len(magic)) == magic:
                    raise Failure(f"{written} is not of the type its name gives")
            saved = self.picture_file(written)
            if (saved.width, saved.height) != (side, side):
                raise Failure(f"{written} is {saved.width} by {saved.height}, expected {side} by {side}")
            if magic == b"\xFF\xD8\xFF":
                # JPEG is lossy: the board's colours, square by square, near enough.
                for column in range(8):
                    for row in range(8):
                        x, y = self.pixels(TILE * column + 25 + 10), self.pixels(TILE * row + 25 + 10)
                        expected = WHITE if (column + row) % 2 == 0 else GRAY
                        if max(abs(a - b) for a, b in zip(saved.at(x, y), expected)) > 16:
                            raise Failure(f"{written} shows {saved.at(x, y)} in square ({column}, {row})")
            else:
                self.expect_view(self.screenshot(), saved, written)
        # Escape cancels the dialog: nothing is written, nothing asked.
        before, dialogs = self.open_save_dialog(timeout=20)
        time.sleep(1)
        self.key("Escape")
        wait_for("the cancelled dialog to close", lambda: not (self.visible_windows() & dialogs), timeout=20)
        time.sleep(0.5)
        if self.visible_windows("Save Screenshot") - before:
            raise Failure("cancelling the Save Screenshot dialog opened another window")
        self.expect_lines([], "cancelling the Save Screenshot dialog")
        # The dialog asked about the name with its suffix, which is not there; the editor asks
        # about the typed one, which is, and No keeps it.
        kept = os.path.join(self.out, "e2e-board.png")
        with open(kept, "rb") as f:
            kept_data = f.read()
        self.save_windows("e2e-board.png", 0, "e2e-board.png", answer="Escape")
        self.expect_lines([], "declining to replace e2e-board.png")
        with open(kept, "rb") as f:
            if f.read() != kept_data:
                raise Failure("declining to replace e2e-board.png changed it")
        # The dialog's own question: the name of a file that is there, with the chosen type's own
        # suffix, which no dialog appends to. No keeps the file and goes back to the dialog, which
        # Escape then cancels: nothing is written.
        before = self.visible_windows()
        self.save_windows("e2e-board.png", 1, "e2e-board.png", answer="n")
        dialogs = self.visible_windows("Save Screenshot") - before
        if not dialogs:
            raise Failure("answering No to the dialog's question closed the dialog")
        left, top, _, _ = self.geometry(next(iter(dialogs)))
        self.click_screen(left + 4, top + 4)
        self.key("Escape")
        wait_for("the dialog to close", lambda: not (self.visible_windows() & dialogs), timeout=20)
        time.sleep(0.5)
        self.expect_lines([], "declining the dialog's question about e2e-board.png")
        with open(kept, "rb") as f:
            if f.read() != kept_data:
                raise Failure("declining the dialog's question about e2e-board.png changed it")
        doubled = [name for name in os.listdir(self.out)
                   if re.search(r"\.(png|jpe?g|bmp)\.(png|jpeg|bmp)$", name, re.IGNORECASE)]
        if doubled:
            raise Failure(f"files with a suffix appended to the typed name: {doubled}")
        self.quit_through_menu()

    def quit_through_menu(self):
        """File > Quit, the last command of the File menu: the editor ends with status 0."""
        self.open_menu_command(["Up", "Return"])
        try:
            status = self.editor.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the editor did not quit through File > Quit")
        if status != 0:
            raise Failure(f"the editor quit with status {status}, expected 0")

    def try_locate_board(self):
        try:
            return self.locate_board()
        except Failure:
            return None

    def close(self):
        self.stop(self.editor)
        if self.args.wine and self.display:
            subprocess.run(["wineserver", "--kill"], env=self.env(), capture_output=True, timeout=30)
        self.stop(self.xvfb)
        if getattr(self, "errors", None):
            self.errors.close()
        if getattr(self, "runtime_dir", None):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--docs", help="also write a picture of the window here")
    parser.add_argument("--scale", type=float, choices=(1, 1.5, 2), default=1,
                        help="device pixels per unit (QT_SCALE_FACTOR)")
    parser.add_argument("--wine", metavar="PREFIX",
                        help="the binary is morvanta.exe: run it under Wine, in this prefix")
    parser.add_argument("--resources", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                            "..", "..", "resources"),
                        help="the folder of the piece images")
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "xprop", "import", "convert"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed (make test installs it)", file=sys.stderr)
            return 1
    session = Session(args)
    return report(session, session.run)


def report(session, body):
    """Runs body(), stops what the session started, and says how it went: the closing line,
    or why it failed. Returns the exit status."""
    try:
        body()
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        print(f"(the editor's standard error is in {session.errors_path})", file=sys.stderr)
        return 1
    finally:
        session.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
