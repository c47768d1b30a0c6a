# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The editor as the end-to-end tests see it on the desktop: its window, the board and the
palette on the screen, its menus and dialogs, and the debug lines it writes. The tests act
through it; it acts through the desktop's hands and eyes."""

import math
import os
import subprocess
import time

from desktop import WINE_RUN, Failure, Picture, run, stop, wait_for

TILE = 50
WHITE = (255, 255, 255)
GRAY = (160, 160, 164)
GREEN = (0, 255, 0)
BLACK = (0, 0, 0)
# The entries of the board's context menu, in order; separators are not entries.
MENU = ("Copy Picture", "Export Diagram...", "Copy Position as FEN", "Copy Position as PGN", "Copy Game as PGN",
        "Paste Position", "White to Move", "Black to Move", "Show Side to Move", "Game", "Previous Game",
        "Next Game", "Game List...", "Files", "Show Last Move", "Mark Square", "Clear Marks", "Flip Board",
        "Style")
# The debug lines the program writes; anything else on standard error is the toolkit's.
PROGRAM_LINES = ("Selection changed", "Selected Tile ID ", "Piece selected.", "Arrow selected",
                 "Size of pieceNames: ", "Item data conversion ", "Type: ", "Add Up arrow",
                 "Adding...", "deleteSelected() called", "sPiece selected", "sArrow selected")


def is_dark(pixel):
    return max(pixel) < 80


class Editor:
    """The running editor, the Linux program or, with `wine`, the Windows one, at `scale` device
    pixels per unit."""

    def __init__(self, desktop, binary, scale=1, wine=False, resources=None):
        self.desktop = desktop
        self.binary = binary
        self.scale = scale
        self.wine = wine
        self.resources = resources
        self.out = desktop.out
        self.process = None
        self.launcher = False
        self.window = None
        self.errors = None
        self.errors_path = os.path.join(self.out, "editor-stderr.txt")
        self.seen = 0  # debug lines already checked
        self.origin = None  # screen position of the scene's point (0, 0) seen from White's side
        self.turned = False  # the board seen from Black's side (Flip Board)

    def start(self, command=None, launcher=False):
        """Starts the binary, or the command given (under Wine, a Windows command line), and
        waits for its window. A `launcher` command (Windows' start, which opens a shortcut as the
        Start menu does) only starts the editor: its own end says nothing of the editor's."""
        self.launcher = launcher
        self.errors = open(self.errors_path, "w")
        env = self.desktop.env()
        command = list(command or [os.path.abspath(self.binary)])
        if self.wine:
            # The windows platform plugin, at Wine's desktop DPI; no scale factor of Qt's own.
            command.insert(0, WINE_RUN)
            self.desktop.prepare_wine(self.pixels(96))
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
            if self.scale != 1:
                env["QT_SCALE_FACTOR"] = str(self.scale)
        self.process = subprocess.Popen(command, cwd=self.out, env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = wait_for("the editor's window", self.find_window, timeout=20, interval=0.1)

    def stop(self):
        stop(self.process)
        if self.errors:
            self.errors.close()
    def find_window(self):
        if not self.launcher and self.process.poll() is not None:
            raise Failure(f"the editor exited early with status {self.process.returncode}")
        ids = run(["xdotool", "search", "--onlyvisible", "--name", "^Morvanta$"], self.desktop.env(),
                  check=False).split()
        for window in ids:
            geometry = self.desktop.geometry(window)
            if geometry and geometry[2] > 100:
                return window
        return None

    def pixels(self, units):
        return round(units * self.scale)

    def scene_point(self, x, y):
        """Where a point of the scene is on the screen. Seen from Black's side the view turns the
        scene around the middle of the board: (0, 0) is at the bottom right."""
        if self.turned:
            x, y = 8 * TILE - x, 8 * TILE - y
        return self.origin[0] + self.pixels(x), self.origin[1] + self.pixels(y)

    def click_scene(self, x, y):
        self.desktop.click(*self.scene_point(x, y))

    def click_square(self, column, row):
        self.click_scene(TILE * column + TILE // 2, TILE * row + TILE // 2)

    def square_middle(self, column, row):
        """Where the middle of a square is on the screen."""
        return self.scene_point(TILE * column + TILE // 2, TILE * row + TILE // 2)

    def expect_pixel(self, what, x, y, test, timeout=5):
        """Waits until the screen's pixel at a point of the scene passes `test`."""
        try:
            wait_for(what, lambda: test(self.pixel(self.desktop.screenshot(), x, y)), timeout=timeout,
                     interval=0.1)
        except Failure:
            raise Failure(f"{what}: the screen shows {self.pixel(self.desktop.screenshot(), x, y)} at "
                          f"scene ({x}, {y})")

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
        # The 46 by 46 units where a piece stands: turned with the board, seen from Black's side.
        corner = TILE - 2 if self.turned else 2
        left, top = self.scene_point(TILE * column + corner, TILE * row + corner)
        size = self.pixels(46)
        return sum(1 for y in range(top, top + size) for x in range(left, left + size) if test(picture.at(x, y)))

    def expect_square(self, what, column, row, test, minimum, maximum=TILE * TILE):
        def shows():
            return minimum <= self.count_in_square(self.desktop.screenshot(), column, row, test) <= maximum
        try:
            wait_for(what, shows, timeout=5, interval=0.1)
        except Failure:
            count = self.count_in_square(self.desktop.screenshot(), column, row, test)
            raise Failure(f"{what}: {count} pixels of the square match, expected {minimum} to {maximum}")

    def expect_colour(self, what, x, y, colour, timeout=5):
        def shows():
            return self.pixel(self.desktop.screenshot(), x, y) == colour
        try:
            wait_for(what, shows, timeout=timeout, interval=0.1)
        except Failure:
            raise Failure(f"{what}: the screen shows {self.pixel(self.desktop.screenshot(), x, y)} at scene "
                          f"({x}, {y}), expected {colour}")

    def locate_board(self):
        """Finds the board on the screen: the dark squares span it from edge to edge."""
        picture = self.desktop.screenshot()
        left, top, width, height = self.desktop.geometry(self.window)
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

    def try_locate_board(self):
        try:
            return self.locate_board()
        except Failure:
            return None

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
        self.desktop.click(*rows[entry])
        self.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", f"Type: {entry}"],
                          f"clicking palette entry {entry}")

    def open_menu_command(self, keys):
        """Clicks the title of the File menu, the first one, then goes on with the keyboard."""
        left, top, _, _ = self.desktop.geometry(self.window)
        self.desktop.click(left + self.pixels(15), top + self.pixels(10))
        for key in keys:
            time.sleep(0.3)
            self.desktop.key(key)

    def open_save_dialog(self, timeout):
        """Opens Record > Save Screenshot. Returns the windows that were there before and the
        dialog's."""
        before = self.desktop.visible_windows()
        # Right opens the Record menu with its first command, Save Screenshot, active.
        self.open_menu_command(["Right", "Return"])
        try:
            dialogs = wait_for("the Save Screenshot dialog",
                               lambda: self.desktop.visible_windows("Save Screenshot") - before, timeout=timeout)
        except Failure:
            self.desktop.screenshot("no-dialog")
            raise
        return before, dialogs

    def answer_question(self, seen, name, answer, timeout):
        """Answers the question about replacing `name`, a window not among `seen`, with keys."""
        box = wait_for(f"the question about replacing {name}",
                       lambda: self.desktop.visible_windows("Save Screenshot") - seen, timeout=timeout).pop()
        # No window manager gives the box the focus: a click on its margin does.
        left, top, _, _ = self.desktop.geometry(box)
        self.desktop.click(left + 4, top + 4)
        time.sleep(0.3)
        self.desktop.key(answer)
        wait_for("the question to close", lambda: box not in self.desktop.visible_windows(), timeout=10)
        time.sleep(0.3)

    def save_screenshot(self, name, answer=None):
        """Saves through Record > Save Screenshot, typing the name. With an answer, a question
        must follow the dialog, and is answered with those keys; without, none may come."""
        path = os.path.join(self.out, name)
        before, dialogs = self.open_save_dialog(timeout=10)
        time.sleep(0.5)
        self.desktop.xdotool("key", "--clearmodifiers", "ctrl+a")
        self.desktop.xdotool("type", "--delay", "20", path)
        self.desktop.key("Return")
        if answer is None:
            written = path if os.path.splitext(path)[1] else path + ".png"
            wait_for(f"{name} to be written", lambda: os.path.exists(written) and os.path.getsize(written) > 0,
                     timeout=10)
            time.sleep(0.3)
            if self.desktop.visible_windows("Save Screenshot") - before:
                raise Failure(f"saving {name} asked a question")
            return written
        self.answer_question(before | dialogs, f"{name}.png", answer, timeout=10)
        return path + ".png"

    def export_diagram(self, name, width=None):
        """Exports through Ctrl+E, typing the name into the dialog (Wine's Windows dialog under
        --wine); for a PNG, `width` is typed into the PNG Size dialog that follows. Returns the
        path written."""
        path = os.path.join(self.out, name)
        before = self.desktop.visible_windows()
        self.focus()
        self.desktop.key("ctrl+e")
        timeout = 20 if self.wine else 10
        wait_for("the Export Diagram dialog", lambda: self.desktop.visible_windows("Export Diagram") - before,
                 timeout=timeout)
        time.sleep(1 if self.wine else 0.5)
        if self.wine:
            # Windows' name field selects all with Shift+Home from its end; the dialog appends the
            # chosen type's suffix, which the editor takes off the typed name again.
            self.desktop.key("End")
            self.desktop.key("shift+Home")
            self.desktop.xdotool("type", "--delay", "30", "Z:" + path.replace("/", "\\"))
        else:
            self.desktop.xdotool("key", "--clearmodifiers", "ctrl+a")
            self.desktop.xdotool("type", "--delay", "20", path)
        self.desktop.key("Return")
        if width is not None:
            size = wait_for("the PNG Size dialog", lambda: self.desktop.visible_windows("PNG Size") - before,
                            timeout=timeout).pop()
            # No window manager gives the dialog the focus: a click on its margin does.
            left, top, _, _ = self.desktop.geometry(size)
            self.desktop.click(left + 4, top + 4)
            time.sleep(0.3)
            self.desktop.xdotool("key", "--clearmodifiers", "ctrl+a")
            self.desktop.xdotool("type", "--delay", "20", str(width))
            self.desktop.key("Return")
        wait_for(f"{name} to be written", lambda: os.path.exists(path) and os.path.getsize(path) > 0, timeout=20)
        wait_for("the dialogs to close", lambda: not (self.desktop.visible_windows("Export Diagram") - before)
                 and not (self.desktop.visible_windows("PNG Size") - before), timeout=20)
        return path

    def save_windows(self, typed, file_type, written, answer=None, type_first=False):
        """Saves through Record > Save Screenshot in the Windows file dialog: `typed` typed into
        the name field, then the type chosen (0 JPEG, 1 PNG, 2 BMP); with `type_first`, the type
        is chosen before the name is typed, so that the name stays as typed. Without an answer,
        the file `written` must be written and no question may follow; with one, the question
        about replacing `written` must follow, and is answered with those keys. Returns the
        path of `written`."""
        path = os.path.join(self.out, written)
        before, dialogs = self.open_save_dialog(timeout=20)
        time.sleep(1)

        def choose_type():
            # The file type list follows the name; Down steps to the next type, and Wine's dialog
            # then puts that type's suffix on the name in the field.
            self.desktop.key("Tab")
            for _ in range(file_type):
                time.sleep(0.2)
                self.desktop.key("Down")
            time.sleep(0.3)

        if type_first:
            choose_type()
            self.desktop.key("shift+Tab")
            time.sleep(0.3)
        # The name field proposes the last name: Windows' edit field selects it all with
        # Shift+Home from its end, not with Ctrl+A.
        self.desktop.key("End")
        self.desktop.key("shift+Home")
        windows_path = "Z:" + os.path.join(self.out, typed).replace("/", "\\")
        # Letters beyond the keyboard's map are typed through a key that xdotool maps for each
        # one: slowly, so that Wine sees every new mapping.
        self.desktop.xdotool("type", "--delay", "30" if windows_path.isascii() else "150", windows_path)
        if not type_first:
            choose_type()
        self.desktop.key("Return")
        if answer is None:
            wait_for(f"{path} to be written", lambda: os.path.exists(path) and os.path.getsize(path) > 0,
                     timeout=20)
            try:
                wait_for("the dialog to close", lambda: not (self.desktop.visible_windows("Save Screenshot") - before),
                         timeout=20)
            except Failure:
                self.desktop.screenshot("dialog-open")
                raise
            time.sleep(0.5)
            if self.desktop.visible_windows("Save Screenshot") - before:
                raise Failure(f"saving {written} asked a question")
            return path
        self.answer_question(before | dialogs, written, answer, timeout=20)
        return path

    def quit_through_menu(self):
        """File > Quit, the last command of the File menu: the editor ends with status 0."""
        self.open_menu_command(["Up", "Return"])
        if self.launcher:
            wait_for("the editor to quit through File > Quit",
                     lambda: self.window not in self.desktop.visible_windows(), timeout=10)
            return
        try:
            status = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the editor did not quit through File > Quit")
        if status != 0:
            raise Failure(f"the editor quit with status {status}, expected 0")

    def shifts(self):
        """Between whole ratios the board's corner falls between two device pixels, so where a
        piece lands is known to a pixel."""
        return [0] if self.scale == int(self.scale) else [-1, 0, 1]

    def expect_knight(self, picture, left, top, where, square=WHITE):
        """The white knight, drawn pixel for pixel from the artwork for the ratio, over its
        square's colour: at a whole ratio the artwork drawn for it; in between, the next one scaled down
        by averaging, as Qt's smooth scaling does."""
        size = self.pixels(46)
        artwork = os.path.join(self.resources, f"white_knight@{math.ceil(self.scale)}x.png")
        if self.scale == 1:
            artwork = os.path.join(self.resources, "white_knight.png")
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

    def expect_view(self, screen, saved, what, share=50):
        """A saved picture shows the board view as the screen does, device pixel for pixel.
        Between whole ratios the picture is drawn from the view's corner while the screen has the
        view between two device pixels, so each item rounds its place on its own, and an arrow's
        edge may fall on the next pixel: there each square's inside is compared at the best of
        the nine one-pixel shifts, with one pixel in `share` allowed to differ (an arrow missing
        from a square, or a piece drawn from other artwork, differs in far more). The smoothed
        edges of marks are drawn half a pixel apart there too, and take a smaller share."""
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
                if differing > inside * inside // share:
                    raise Failure(f"{what} differs from the screen in square ({column}, {row}): "
                                  f"{differing} pixels")

    def focus(self):
        """Gives the window the keyboard focus, as a click on its status bar does: the X server has
        no window manager to give it back after a dialog."""
        left, top, width, height = self.desktop.geometry(self.window)
        self.desktop.click(left + width // 2, top + height - self.pixels(4))
        time.sleep(0.2)

    def choose_from_board_menu(self, entry, x=375, y=25):
        """Right-clicks the board at a point of the scene (h8 by default) and clicks entry
        `entry` of the menu that opens, found by its line of text; returns the menu's geometry."""
        before = self.desktop.visible_windows(by="class")
        self.desktop.click(*self.scene_point(x, y), button=3)
        menu = wait_for("the board's menu", lambda: self.desktop.visible_windows(by="class") - before,
                        timeout=10)
        left, top, width, height = self.desktop.geometry(menu.pop())
        time.sleep(0.3)
        # Each entry is a band of rows with text in them, dark or, when disabled, grey; a
        # separator is a line a pixel or two high.
        picture = self.desktop.screenshot()
        dark_rows = [y for y in range(top, top + height)
                     if any(max(picture.at(x, y)) < 200 for x in range(left + 2, left + width - 2))]
        bands = []
        for y in dark_rows:
            if bands and y <= bands[-1][1] + 2:
                bands[-1][1] = y
            else:
                bands.append([y, y])
        bands = [band for band in bands if band[1] - band[0] >= 3]
        if entry >= len(bands):
            raise Failure(f"the board's menu shows {len(bands)} entries, not entry {entry}")
        self.desktop.click(left + width // 2, (bands[entry][0] + bands[entry][1]) // 2)
        wait_for("the board's menu to close",
                 lambda: not (self.desktop.visible_windows(by="class") - before), timeout=10)
        return left, top, width, height

    def board_picture(self):
        """The board view on the screen, as a saved picture of it holds it."""
        side = self.pixels(450)
        left, top = self.view_corner()
        return self.desktop.screenshot().crop(left, top, side, side)
