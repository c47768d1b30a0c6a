#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end test of the real morvanta binary in a virtual X server.

Starts Xvfb, launches the editor, and acts as a user through the X server with xdotool: clicks
squares and palette entries, presses the arrow keys with and without Shift and Ctrl, deletes a
piece and an arrow, saves screenshots through Record > Save Screenshot, copies the board as a
picture and as FEN and pastes positions through the clipboard, with the keys and from the
board's context menu, turns the board to Black's side with F and from that menu and uses it
turned, pastes a game's position with Black to move and shows the side to move beside the board,
marks the board with arrows between squares and a coloured square, and quits through File >
Quit. Checks the debug lines on standard error, the window's size hints, the pixels on the
screen (ImageMagick's import), in the saved files and on the clipboard (xclip), and the exit
status.

Every wait has a deadline; Xvfb and the editor are stopped whatever happens.

    e2e.py --binary build/src/morvanta --out build/tests/e2e [--docs docs/editor.png]
    e2e.py --binary build/src/morvanta --out build/tests/e2e-2x --scale 2

With --wine PREFIX the binary is the Windows morvanta.exe, in the folder the installer and the
zip hold, run under Wine in that prefix through the windows platform plugin, its debug lines
carried to standard error (QT_FORCE_STDERR_LOGGING); --scale 1.5 then sets Wine's desktop to
144 dots per inch. A session of its own saves PNG, JPEG and BMP pictures through the Windows file
dialog, one of them under a name with non-ASCII letters, and uses the clipboard, which Wine
shares with the X server.

With --scale 2 (or 1.5) the editor runs with QT_SCALE_FACTOR=2 (1.5), as on a high-density
screen, and a shorter session checks that a piece is drawn device pixel for device pixel from the
artwork made for that ratio (at 1.5, the 92 by 92 artwork scaled to 69 by 69), on the screen and
in a saved picture, and that clicks pick what they pick at 100%.

The desktop driver is desktop.py, the editor's page object editor.py; the scenarios are here.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from desktop import TOOLS, Desktop, Failure, Picture, run, wait_for
from editor import BLACK, GRAY, GREEN, MENU, TILE, WHITE, Editor, is_dark
import xdnd


def check_window(editor):
    """The window: its size, and size hints that forbid resizing it."""
    _, _, width, height = editor.desktop.geometry(editor.window)
    size = f"{editor.pixels(680)} by {editor.pixels(510)}"
    if f"{width} by {height}" != size:
        raise Failure(f"the window is {width} by {height}, expected {size}")
    # Wine gives an X server without a window manager no size hints: Windows' own frame keeps
    # the window's size there.
    if not editor.wine:
        hints = run(["xprop", "-id", editor.window, "WM_NORMAL_HINTS"], editor.desktop.env())
        for wanted in (f"minimum size: {size}", f"maximum size: {size}"):
            if wanted not in hints:
                raise Failure(f"the window's size hints lack '{wanted}': {hints}")


def delete_right_arrow_of_d4(editor):
    """Clicks the right arrow of d4 and deletes it with the Delete key: e4 shows again."""
    editor.click_scene(205, 225)
    editor.expect_lines(["Selection changed", "Arrow selected"], "clicking the right arrow")
    editor.desktop.key("Delete")
    editor.expect_lines(["deleteSelected() called", "sArrow selected", "Selection changed"],
                        "Delete on the arrow")
    editor.expect_colour("e4 after the arrow was deleted", 205, 225, WHITE)


def linux_session(editor, rows, docs=None):
    """The Linux program at 100%: pieces, arrows with and without Shift and Ctrl, Delete,
    pictures saved by name, and the clipboard."""
    # A piece on a8: the black queen.
    editor.place_piece(rows, 0, 0, 1)
    editor.expect_square("the black queen on a8", 0, 0, is_dark, 150)

    # Off the board nothing is added; the up command still says it was asked.
    editor.desktop.key("Up")
    editor.expect_lines(["Add Up arrow"], "Up on a8")
    for keys in ("Left", "shift+Left", "ctrl+Left", "shift+Right"):
        editor.desktop.key(keys)
    editor.expect_lines([], "refused arrows on a8")

    # Arrows on d4, with and without Shift and Ctrl; and a white knight there.
    editor.click_square(3, 4)
    editor.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4")
    editor.desktop.key("Up")
    editor.desktop.key("Right")
    editor.desktop.key("shift+Right")
    editor.desktop.key("ctrl+Left")
    editor.desktop.key("Down")
    editor.expect_lines(["Add Up arrow", "Adding..."], "the arrow keys on d4")
    editor.desktop.click(*rows[9])
    editor.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", "Type: 9"],
                        "clicking White Knight")
    arrow_heads = {"up": (175, 195), "right": (205, 225), "up-right": (203, 197),
                   "down-left": (147, 253), "down": (175, 255)}
    for name, (x, y) in arrow_heads.items():
        editor.expect_colour(f"the {name} arrow of d4", x, y, GREEN)
    # An arrow on h1 in the corner, and none off the board.
    editor.click_square(7, 7)
    editor.expect_lines(["Selection changed", "Selected Tile ID 63"], "clicking h1")
    editor.desktop.key("shift+Left")
    editor.desktop.key("Right")
    editor.desktop.key("ctrl+Right")
    editor.expect_colour("the up-left arrow of h1", 347, 347, GREEN)
    editor.expect_lines([], "arrows on h1")

    # Delete the piece on a8, then the right arrow of d4; both come back.
    editor.click_square(0, 0)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the queen")
    editor.desktop.key("Delete")
    editor.expect_lines(["deleteSelected() called", "sPiece selected"], "Delete on the queen")
    editor.expect_square("a8 after the queen was deleted", 0, 0, is_dark, 0, 0)
    delete_right_arrow_of_d4(editor)
    editor.desktop.key("Delete")
    editor.expect_lines(["deleteSelected() called"], "Delete with nothing selected")
    # A blank piece shows nothing and cannot be clicked: a click on a8 selects the square.
    editor.click_square(0, 0)
    editor.expect_lines(["Selection changed", "Selected Tile ID 0"], "clicking a8 with its piece deleted")
    editor.click_square(3, 4)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the knight on d4")
    editor.click_scene(151, 225)  # d4's margin, beside the knight
    editor.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4 beside the knight")
    editor.desktop.key("Right")
    editor.expect_colour("the right arrow of d4, added again", 205, 225, GREEN)
    # A white king where the queen was deleted.
    editor.place_piece(rows, 0, 0, 6)
    editor.expect_square("the white king on a8", 0, 0, is_dark, 60)
    editor.expect_square("the white king's light body", 0, 0, lambda p: p == (250, 248, 240), 150)

    # A few more pieces, for the picture.
    for (column, row), entry in (((4, 0), 0), ((5, 1), 5), ((6, 7), 8), ((2, 5), 10)):
        editor.place_piece(rows, column, row, entry)
        editor.expect_square(f"palette entry {entry} on square ({column}, {row})", column, row, is_dark, 60)

    # Save Screenshot: PNG and JPEG by name; the selected square shows no outline.
    png = editor.save_screenshot("e2e-board.png")
    editor.expect_lines(["Selection changed"], "saving the PNG screenshot")
    with open(png, "rb") as f:
        if not f.read(8).startswith(b"\x89PNG"):
            raise Failure(f"{png} is not a PNG file")
    saved = Picture.read(png)
    if (saved.width, saved.height) != (450, 450):
        raise Failure(f"the screenshot is {saved.width} by {saved.height}, expected 450 by 450")
    screen = editor.desktop.screenshot()
    view_left, view_top = editor.origin[0] - 25, editor.origin[1] - 25
    if screen.crop(view_left, view_top, 450, 450) != saved.crop(0, 0, 450, 450):
        raise Failure("the saved PNG differs from the board view on the screen")
    if saved.at(25 + 25, 25 + 5) != WHITE:
        raise Failure("the saved picture shows a8 as selected")
    for name, (x, y) in arrow_heads.items():
        if saved.at(x + 25, y + 25) != GREEN:
            raise Failure(f"the saved picture lacks the {name} arrow of d4")

    jpeg = editor.save_screenshot("e2e-board.JPG")
    editor.expect_lines([], "saving the JPEG screenshot")
    with open(jpeg, "rb") as f:
        if not f.read(3) == b"\xFF\xD8\xFF":
            raise Failure(f"{jpeg} is not a JPEG file")
    # A name without a known suffix whose ".png" file exists: asked first. No (Escape) keeps the
    # file as it was; Yes puts a new file in its place; a new name saves without a question.
    kept = os.stat(png)
    with open(png, "rb") as f:
        old = f.read()
    editor.save_screenshot("e2e-board", answer="Escape")
    editor.expect_lines([], "declining to replace e2e-board.png")
    with open(png, "rb") as f:
        if f.read() != old or os.stat(png).st_ino != kept.st_ino:
            raise Failure("answering No still replaced e2e-board.png")
    editor.save_screenshot("e2e-board", answer="alt+y")
    editor.expect_lines([], "replacing e2e-board.png")
    wait_for("e2e-board.png to be replaced", lambda: os.stat(png).st_ino != kept.st_ino, timeout=10)
    if Picture.read(png).crop(0, 0, 450, 450) != saved.crop(0, 0, 450, 450):
        raise Failure("the replaced e2e-board.png differs from the board")
    latest = editor.save_screenshot("e2e-board-new")
    editor.expect_lines([], "saving under a new name")

    if docs:
        left, top, width, height = editor.desktop.geometry(editor.window)
        run(["convert", os.path.join(editor.out, "screen.ppm"), "-crop", f"{width}x{height}+{left}+{top}",
             "+repage", "-strip", docs], editor.desktop.env())

    use_clipboard(editor, "K3k3/5p2/8/8/3N4/2B5/8/6R1 w - - 0 1", latest)
    turned_board(editor, rows, editor.save_screenshot)
    side_to_move(editor, editor.save_screenshot)
    marks(editor, editor.save_screenshot)
    exports(editor)
    dragging(editor, rows)
    games(editor)
    stepping(editor, rows)
    files(editor)
    styles(editor)
    board_from_picture(editor)
    editor.quit_through_menu()
    opened_from_command_line(editor)


def scaled_session(editor, rows):
    """A white knight on d5, drawn from the artwork for the ratio on the screen and in a
    picture; then clicks around it pick what they pick at 100%, and an arrow is added from
    the clear corner of its square."""
    editor.place_piece(rows, 3, 3, 9)
    editor.expect_square("the white knight on d5", 3, 3, is_dark, editor.pixels(10) ** 2)

    editor.expect_knight(editor.desktop.screenshot(), *editor.scene_point(152, 152), "on the screen")
    png = editor.save_screenshot("e2e-board.png")
    editor.expect_lines(["Selection changed"], "saving the screenshot")
    saved = Picture.read(png)
    side = editor.pixels(450)
    if (saved.width, saved.height) != (side, side):
        raise Failure(f"the screenshot is {saved.width} by {saved.height}, expected {side} by {side}")
    editor.expect_knight(saved, editor.pixels(177), editor.pixels(177), "in the saved picture")
    editor.expect_view(editor.desktop.screenshot(), saved, "the saved PNG")

    # Seen from Black's side the knight stands upright on d5, drawn from the same artwork; F
    # again turns the board back.
    editor.focus()
    editor.desktop.key("f")
    editor.turned = True
    editor.expect_square("the white knight on d5, turned", 3, 3, is_dark, editor.pixels(10) ** 2)
    editor.expect_knight(editor.desktop.screenshot(), *editor.scene_point(198, 198),
                         "upright on the turned board")
    editor.desktop.key("f")
    editor.turned = False
    editor.expect_square("the white knight on d5, turned back", 3, 3, is_dark, editor.pixels(10) ** 2)

    # Clicks as at 100%: the knight's body selects the knight; the clear corner of its image,
    # and the squares to its right and below, select their squares.
    editor.click_scene(177, 185)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the knight's body")
    editor.click_scene(201, 175)
    editor.expect_lines(["Selection changed", "Selected Tile ID 28"], "clicking e5 beside the knight")
    editor.click_scene(175, 201)
    editor.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking d4 below the knight")
    editor.click_scene(154, 154)
    editor.expect_lines(["Selection changed", "Selected Tile ID 27"],
                        "clicking the clear corner of the knight's image")
    editor.desktop.key("Up")
    editor.expect_lines(["Add Up arrow", "Adding..."], "Up on d5")
    editor.expect_colour("the up arrow of d5", 175, 145, GREEN)

    editor.desktop.key("f")
    editor.turned = True
    editor.expect_colour("the up arrow of d5, below it on the turned board", 175, 145, GREEN)

    # On the turned board, the knight dragged from d5 lands on c3, the square under the pointer,
    # drawn from the artwork for the ratio.
    editor.desktop.drag(editor.square_middle(3, 3), editor.square_middle(2, 5))
    editor.expect_lines(["Selection changed", "Piece selected.", "Selection changed", "Piece selected."],
                        "dragging the knight from d5 to c3")
    # Only the outline of its up arrow is left there.
    editor.expect_square("d5 left without its knight", 3, 3, is_dark, 0, editor.pixels(8) ** 2)
    editor.expect_square("the knight on c3", 2, 5, is_dark, editor.pixels(10) ** 2)
    # Another square selected, so that no selection outline crosses the knight's box.
    editor.click_square(7, 0)
    editor.expect_lines(["Selection changed", "Selected Tile ID 7"], "clicking h8")
    editor.expect_knight(editor.desktop.screenshot(), *editor.scene_point(148, 298),
                         "upright on c3 on the turned board", square=GRAY)
    editor.quit_through_menu()


def windows_session(editor, rows):
    """The Windows program: a piece, an arrow, Delete, and pictures saved through the Windows
    file dialog, checked pixel for pixel against the board on the screen."""
    editor.place_piece(rows, 3, 4, 9)
    editor.expect_square("the white knight on d4", 3, 4, is_dark, editor.pixels(10) ** 2)
    editor.expect_knight(editor.desktop.screenshot(), *editor.scene_point(152, 202), "on the screen", GRAY)
    # The knight's body selects the knight; the clear corner of its image, the square.
    editor.click_scene(177, 235)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the knight")
    editor.click_scene(154, 204)
    editor.expect_lines(["Selection changed", "Selected Tile ID 35"], "clicking the corner of d4")
    editor.desktop.key("Up")
    editor.desktop.key("Right")
    editor.expect_lines(["Add Up arrow", "Adding..."], "Up and Right on d4")
    editor.expect_colour("the up arrow of d4", 175, 195, GREEN)
    editor.expect_colour("the right arrow of d4", 205, 225, GREEN)
    # Delete the right arrow, then the knight.
    delete_right_arrow_of_d4(editor)
    editor.click_scene(177, 235)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the knight")
    editor.desktop.key("Delete")
    editor.expect_lines(["deleteSelected() called", "sPiece selected"], "Delete on the knight")
    editor.expect_colour("d4 after the knight was deleted", 177, 235, GRAY)
    # A black rook on a8 and a white pawn on h1, for the pictures.
    for (column, row), entry in (((0, 0), 2), ((7, 7), 11)):
        editor.place_piece(rows, column, row, entry)
        editor.expect_square(f"palette entry {entry} on square ({column}, {row})", column, row, is_dark,
                             editor.pixels(8) ** 2)

    side = editor.pixels(450)
    # Typed names win over the suffix of the type chosen, JPEG first: Wine's dialog appends it
    # to every other name, and Windows' to a name without a suffix of a known file type. A
    # name without one gets ".png", as on Linux.
    pictures = [("e2e-board", 1, "e2e-board.png", b"\x89PNG"),
                ("e2e-board.jpeg", 0, "e2e-board.jpeg", b"\xFF\xD8\xFF"),
                ("e2e-board.bmp", 0, "e2e-board.bmp", b"BM"),
                ("e2e-bare", 0, "e2e-bare.png", b"\x89PNG"),
                ("e2e-brädet-åäö.png", 0, "e2e-brädet-åäö.png", b"\x89PNG")]
    for index, (typed, file_type, name, magic) in enumerate(pictures):
        written = editor.save_windows(typed, file_type, name)
        # The first save clears the selection of h1; the next ones find nothing selected.
        editor.expect_lines(["Selection changed"] if index == 0 else [], f"saving {written}")
        with open(written, "rb") as f:
            if not f.read(len(magic)) == magic:
                raise Failure(f"{written} is not of the type its name gives")
        saved = Picture.read(written)
        if (saved.width, saved.height) != (side, side):
            raise Failure(f"{written} is {saved.width} by {saved.height}, expected {side} by {side}")
        if magic == b"\xFF\xD8\xFF":
            # JPEG is lossy: the board's colours, square by square, near enough.
            for column in range(8):
                for row in range(8):
                    x, y = editor.pixels(TILE * column + 25 + 10), editor.pixels(TILE * row + 25 + 10)
                    expected = WHITE if (column + row) % 2 == 0 else GRAY
                    if max(abs(a - b) for a, b in zip(saved.at(x, y), expected)) > 16:
                        raise Failure(f"{written} shows {saved.at(x, y)} in square ({column}, {row})")
        else:
            editor.expect_view(editor.desktop.screenshot(), saved, written)
    # Escape cancels the dialog: nothing is written, nothing asked.
    before, dialogs = editor.open_save_dialog(timeout=20)
    time.sleep(1)
    editor.desktop.key("Escape")
    wait_for("the cancelled dialog to close", lambda: not (editor.desktop.visible_windows() & dialogs), timeout=20)
    time.sleep(0.5)
    if editor.desktop.visible_windows("Save Screenshot") - before:
        raise Failure("cancelling the Save Screenshot dialog opened another window")
    editor.expect_lines([], "cancelling the Save Screenshot dialog")
    # The dialog asked about the name with its suffix, which is not there; the editor asks
    # about the typed one, which is, and No keeps it.
    kept = os.path.join(editor.out, "e2e-board.png")
    with open(kept, "rb") as f:
        kept_data = f.read()
    editor.save_windows("e2e-board.png", 0, "e2e-board.png", answer="Escape")
    editor.expect_lines([], "declining to replace e2e-board.png")
    with open(kept, "rb") as f:
        if f.read() != kept_data:
            raise Failure("declining to replace e2e-board.png changed it")
    # The dialog's own question: the name of a file that is there, typed after its type was
    # chosen, so that it keeps the type's own suffix, which no dialog appends to. No keeps the file and goes back to the dialog, which
    # Escape then cancels: nothing is written.
    before = editor.desktop.visible_windows()
    editor.save_windows("e2e-board.png", 1, "e2e-board.png", answer="n", type_first=True)
    dialogs = editor.desktop.visible_windows("Save Screenshot") - before
    if not dialogs:
        raise Failure("answering No to the dialog's question closed the dialog")
    left, top, _, _ = editor.desktop.geometry(next(iter(dialogs)))
    editor.desktop.click(left + 4, top + 4)
    editor.desktop.key("Escape")
    wait_for("the dialog to close", lambda: not (editor.desktop.visible_windows() & dialogs), timeout=20)
    time.sleep(0.5)
    editor.expect_lines([], "declining the dialog's question about e2e-board.png")
    with open(kept, "rb") as f:
        if f.read() != kept_data:
            raise Failure("declining the dialog's question about e2e-board.png changed it")
    doubled = [name for name in os.listdir(editor.out)
               if re.search(r"\.(png|jpe?g|bmp)\.(png|jpeg|bmp)$", name, re.IGNORECASE)]
    if doubled:
        raise Failure(f"files with a suffix appended to the typed name: {doubled}")
    use_clipboard(editor, "r7/8/8/8/8/8/8/7P w - - 0 1", os.path.join(editor.out, "e2e-brädet-åäö.png"))
    turned_board(editor, rows, lambda name: editor.save_windows(name, 0, name))
    side_to_move(editor, lambda name: editor.save_windows(name, 0, name))
    marks(editor, lambda name: editor.save_windows(name, 0, name))
    exports(editor)
    dragging(editor, rows)
    games(editor)
    stepping(editor, rows)
    styles(editor)
    board_from_picture(editor)
    editor.quit_through_menu()
    opened_from_command_line(editor)


def answer_warning(editor, what, title, windows):
    """Waits for a warning titled `title` that is not among `windows`, and presses its OK."""
    box = wait_for(what, lambda: editor.desktop.visible_windows(title) - windows, timeout=10).pop()
    left, top, _, _ = editor.desktop.geometry(box)
    editor.desktop.click(left + 4, top + 4)
    time.sleep(0.3)
    editor.desktop.key("Return")
    wait_for("the warning to close", lambda: box not in editor.desktop.visible_windows(), timeout=10)
    time.sleep(0.3)


def use_clipboard(editor, fen, saved):
    """The clipboard, read and set by another program: the board copied as a picture, equal to
    the picture `saved` of it, and as `fen`; positions pasted, good and bad; then each entry of
    the board's context menu once. Nothing is selected when it starts."""
    side = editor.pixels(450)
    editor.focus()
    editor.desktop.key("ctrl+c")
    wait_for("the picture on the clipboard",
                      lambda: "image/png" in editor.desktop.clipboard_targets(), timeout=10)
    picture = Picture.read(editor.desktop.clipboard("image/png"))
    if (picture.width, picture.height) != (side, side):
        raise Failure(f"the copied picture is {picture.width} by {picture.height}, expected {side} by {side}")
    if picture.crop(0, 0, side, side) != Picture.read(saved).crop(0, 0, side, side):
        raise Failure(f"the copied picture differs from {os.path.basename(saved)}")
    editor.desktop.key("ctrl+shift+c")
    wait_for("the position on the clipboard", lambda: editor.desktop.clipboard("UTF8_STRING").decode() == fen,
             timeout=10)
    editor.expect_lines([], "copying the picture and the position")

    # A position pasted from another program: the pieces on the screen, and no arrow left.
    editor.desktop.set_clipboard("  8/8/8/8/8/8/8/r6Q w - - 0 1\n")
    editor.desktop.key("ctrl+v")
    editor.expect_square("the pasted black rook on a1", 0, 7, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("the pasted white queen on h1", 7, 7, is_dark, editor.pixels(8) ** 2)
    for column, row, colour in ((3, 4, GRAY), (3, 3, WHITE), (4, 4, WHITE), (0, 0, WHITE)):
        editor.expect_square(f"square ({column}, {row}) after the paste", column, row,
                             lambda p, colour=colour: p != colour, 0, 0)
    editor.expect_lines([], "pasting a position")

    # A game with a move that cannot be made: a warning, and the board as it was.
    before = editor.board_picture()
    windows = editor.desktop.visible_windows()
    editor.desktop.set_clipboard("1. e4 e5 2. Ke3")
    editor.desktop.key("ctrl+v")
    answer_warning(editor, "the warning about the clipboard", "Paste Position", windows)
    editor.focus()
    if editor.board_picture() != before:
        raise Failure("pasting text that is no position changed the board")
    editor.expect_lines([], "pasting text that is no position")

    # The board's menu, by mouse: Copy Position as FEN, Paste Position, Copy Picture.
    editor.choose_from_board_menu(MENU.index("Copy Position as FEN"))
    wait_for("the position from the menu",
             lambda: editor.desktop.clipboard("UTF8_STRING").decode() == "8/8/8/8/8/8/8/r6Q w - - 0 1",
             timeout=10)
    editor.desktop.set_clipboard("4k3/8/8/8/8/8/8/8")
    editor.choose_from_board_menu(MENU.index("Paste Position"))
    editor.expect_square("the black king pasted from the menu on e8", 4, 0, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("a1 after pasting from the menu", 0, 7, lambda p: p != GRAY, 0, 0)
    editor.choose_from_board_menu(MENU.index("Copy Picture"))
    wait_for("the picture from the menu", lambda: "image/png" in editor.desktop.clipboard_targets(), timeout=10)
    editor.expect_view(editor.desktop.screenshot(), Picture.read(editor.desktop.clipboard("image/png")),
                       "the picture copied from the menu")
    editor.expect_lines([], "the board's menu")


# A study chapter as a server exports it: set up from a FEN, seen from Black's side, with marks
# after its last move among other commands.
STUDY = ('[Event "Endgames: Chapter 1"]\n[Site "?"]\n[Result "*"]\n[Variant "From Position"]\n'
         '[FEN "8/8/4k3/8/4P3/4K3/8/8 w - - 0 1"]\n[SetUp "1"]\n[Orientation "black"]\n\n'
         '{ Opposition [%csl Ge4] } 1. Kd3 { [%csl Rd5] } 1... Kd6 '
         '{ Black keeps it. [%csl Gd6,Yd4][%cal Gd6d5,Bd3e3] [%clk 0:10:00] } *\n')
STUDY_COPIED = ('[Event "?"]\n[Site "?"]\n[Date "????.??.??"]\n[Round "?"]\n[White "?"]\n[Black "?"]\n'
                '[Result "*"]\n[SetUp "1"]\n[FEN "8/8/3k4/8/4P3/3K4/8/8 w - - 2 2"]\n'
                '[Orientation "black"]\n\n{ [%csl Gd6,Yd4][%cal Gd6d5,Bd3e3] } *\n')
HERE = os.path.dirname(os.path.abspath(__file__))


def pgn_extract(pgn):
    """What Debian's pgn-extract makes of PGN text: its output and its complaints."""
    program = shutil.which("pgn-extract") or "/usr/games/pgn-extract"
    result = subprocess.run([program, "-s", "-F", "--nocomments", "-w100000"], input=pgn.encode(),
                            capture_output=True, check=True)
    complaints = re.sub(r"Warning: Result of \* is inconsistent with [^\n]*\n[^\n]*\n[^\n]*\n", "",
                        result.stderr.decode())
    return result.stdout.decode(), complaints


def games(editor):
    """PGN through the real clipboard: a study chapter with its marks, seen from Black's side as
    its Orientation asks, copied back as PGN; a whole game, whose position must be the one
    pgn-extract reaches; and what Copy Position as PGN gives, read by pgn-extract. The board is
    seen from White's side when it starts and when it ends."""
    # Nothing selected, so that the new board's scene reports no change of selection; what the
    # click itself reports is the last scenario's.
    editor.focus()
    editor.click_scene(-15, 200)
    time.sleep(0.3)
    editor.seen = len(editor.debug_lines())
    editor.desktop.set_clipboard(STUDY)
    editor.desktop.key("ctrl+v")
    editor.turned = True
    editor.expect_square("the white king on d3, from Black's side", 3, 5, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("the black king on d6, from Black's side", 3, 2, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("d6 coloured green", 3, 2, greenish, editor.pixels(10) ** 2, editor.pixels(TILE) ** 2)
    editor.desktop.key("ctrl+alt+c")
    wait_for("the chapter copied as PGN",
             lambda: editor.desktop.clipboard("UTF8_STRING").decode() == STUDY_COPIED, timeout=10)
    editor.expect_lines([], "a study chapter pasted and copied as PGN")

    # A whole game, from the engine's games: the position after its last move, as pgn-extract
    # plays it.
    with open(os.path.join(HERE, "..", "chess", "pgn", "engine-games.pgn")) as f:
        game = "[Event" + f.read().split("[Event")[1]
    expected = re.search(r'\{ "([^"]+)" \}', pgn_extract(game)[0]).group(1)
    editor.desktop.set_clipboard(game)
    editor.desktop.key("ctrl+v")
    time.sleep(0.3)
    editor.desktop.key("ctrl+shift+c")
    wait_for("the game's last position as FEN",
             lambda: editor.desktop.clipboard("UTF8_STRING").decode() == expected, timeout=10)

    # The diagram as PGN, with a marker and a mark added: pgn-extract reads it without a
    # complaint, and finds the same position.
    editor.desktop.key("f")
    editor.turned = False
    editor.desktop.key("ctrl+alt+c")
    wait_for("the game copied as PGN",
             lambda: "[FEN \"" + expected + "\"]" in editor.desktop.clipboard("UTF8_STRING").decode(), timeout=10)
    output, complaints = pgn_extract(editor.desktop.clipboard("UTF8_STRING").decode())
    if complaints or "[FEN \"" + expected + "\"]" not in output:
        raise Failure(f"pgn-extract read the copied PGN as: {output} {complaints}")
    editor.expect_lines([], "a game pasted and copied as PGN")


COACHED = ('[Event "Lesson"]\n[Site "?"]\n[Date "2026.12.17"]\n[Round "1"]\n[White "A"]\n'
           '[Black "B"]\n[Result "*"]\n\n{ The centre. [%csl Ge4,Gd4] } 1. e4 { [%cal Gg1f3] } 1... e5 '
           '2. Nf3 $1 { Develops. [%csl Re5][%cal Gf3e5] } 2... Nc6 3. Bb5 { [%cal Bb5c6] } a6 *\n')


def positions_of(pgn):
    """Every position of a game's main line as pgn-extract plays it: after each move."""
    program = shutil.which("pgn-extract") or "/usr/games/pgn-extract"
    result = subprocess.run([program, "-s", "--fencomments", "--nocomments", "--novars", "-w100000"],
                            input=pgn.encode(), capture_output=True, check=True)
    return re.findall(r"\{ ([^}]+) \}", result.stdout.decode())


def stepping(editor, rows):
    """A coach's game pasted, then stepped through by its keys with the focus on the board and on
    the palette, and by the mouse wheel: each position copied as FEN against pgn-extract's, each
    move's marks on the board, and the whole game copied back and read by pgn-extract."""
    start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
    fens = [start] + positions_of(COACHED)

    def expect_ply(ply, how):
        editor.desktop.key("ctrl+shift+c")
        wait_for(f"the position after {ply} half-moves, {how}",
                 lambda: editor.desktop.clipboard("UTF8_STRING").decode() == fens[ply], timeout=10)

    editor.focus()
    editor.desktop.set_clipboard(COACHED)
    editor.desktop.key("ctrl+v")
    expect_ply(6, "as pasted")
    editor.desktop.key("Prior")
    expect_ply(5, "after Page Up")
    editor.desktop.key("Home")
    expect_ply(0, "after Home")
    # The marks of the starting position: d4 and e4 coloured green.
    editor.expect_square("d4 coloured green at the start", 3, 4, greenish, editor.pixels(10) ** 2,
                         editor.pixels(TILE) ** 2)
    # The palette takes the focus with a click; the game's keys still step.
    editor.desktop.click(*rows[0])
    time.sleep(0.3)
    editor.desktop.key("Next")
    expect_ply(1, "after Page Down with the focus on the palette")
    editor.desktop.key("Next")
    editor.desktop.key("Next")
    expect_ply(3, "after two more")
    editor.expect_square("e5 coloured red after 2. Nf3", 4, 3, reddish, editor.pixels(10) ** 2,
                         editor.pixels(TILE) ** 2)
    # The wheel over the board: toward the user steps forward, away steps back.
    x, y = editor.square_middle(3, 3)
    editor.desktop.click(x, y, button=5)
    expect_ply(4, "after the wheel turned toward the user")
    editor.desktop.click(x, y, button=4)
    editor.desktop.click(x, y, button=4)
    expect_ply(2, "after the wheel turned away twice")
    editor.desktop.key("End")
    expect_ply(6, "after End")
    # The whole game copied back: pgn-extract reads it without a complaint, to the same end.
    editor.desktop.key("ctrl+alt+g")
    wait_for("the game copied as PGN",
             lambda: "[%cal Gf3e5]" in editor.desktop.clipboard("UTF8_STRING").decode(), timeout=10)
    copied = editor.desktop.clipboard("UTF8_STRING").decode()
    output, complaints = pgn_extract(copied)
    if complaints or f'"{fens[6]}"' not in output:
        raise Failure(f"pgn-extract read the copied game as: {output} {complaints}")
    if positions_of(copied) != fens[1:]:
        raise Failure(f"the copied game's positions are not the pasted game's: {copied}")
    # What the palette's click reported is its own; nothing else was said.
    editor.seen = len(editor.debug_lines())


def lesson_file():
    """Twenty games of a lesson, five of them Yılmaz's, from the engine's games."""
    with open(os.path.join(HERE, "..", "chess", "pgn", "engine-games.pgn")) as f:
        movetexts = ["\n\n".join(game.split("\n\n")[1:]).strip()
                     for game in ("[Event" + g for g in f.read().split("[Event")[1:])]
    games = []
    for number in range(1, 21):
        white = "Yılmaz, Ayşe" if number % 4 == 0 else f"Student {number}"
        games.append(f'[Event "Lesson"]\n[Date "2026.03.{number:02}"]\n[White "{white}"]\n'
                     f'[Black "Coach"]\n[Result "*"]\n\n{movetexts[number % len(movetexts)]}\n')
    return games


def files(editor):
    """Open on a file of twenty games: the game list, a filter typed, the arrow key and Enter,
    the game shown as pgn-extract plays it; Next and Previous Game through the filtered list; and
    the diagram saved as PGN, which pgn-extract reads."""
    games = lesson_file()
    path = os.path.join(editor.out, "e2e-lesson.pgn")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(games))

    def expect_game(number, how):
        fen = positions_of(games[number - 1])[-1]
        editor.desktop.key("ctrl+shift+c")
        wait_for(f"the end of game {number}, {how}",
                 lambda: editor.desktop.clipboard("UTF8_STRING").decode() == fen, timeout=10)

    editor.focus()
    before = editor.desktop.visible_windows()
    editor.desktop.key("ctrl+o")
    wait_for("the Open dialog", lambda: editor.desktop.visible_windows("Open") - before, timeout=10)
    time.sleep(0.5)
    editor.desktop.xdotool("key", "--clearmodifiers", "ctrl+a")
    editor.desktop.xdotool("type", "--delay", "20", path)
    editor.desktop.key("Return")
    wait_for("the game list", lambda: editor.desktop.visible_windows("^Games in e2e-lesson.pgn$") - before,
             timeout=10)
    time.sleep(0.5)
    editor.desktop.xdotool("type", "--delay", "50", "yilmaz")
    wait_for("the list filtered", lambda: editor.desktop.visible_windows(
        r"^Games in e2e-lesson.pgn \(5 of 20\)$") - before, timeout=10)
    # The filter keeps the focus; Down moves from game 4 to game 8.
    editor.desktop.key("Down")
    editor.desktop.key("Return")
    wait_for("the game list to close", lambda: not (editor.desktop.visible_windows("^Games in ") - before),
             timeout=10)
    editor.focus()
    expect_game(8, "chosen in the list")
    editor.desktop.key("ctrl+Next")
    expect_game(12, "after Next Game")
    editor.desktop.key("ctrl+Prior")
    editor.desktop.key("ctrl+Prior")
    expect_game(4, "after Previous Game twice")

    # Save Diagram As: the file pgn-extract reads, in the same position.
    saved = os.path.join(editor.out, "e2e-diagram.pgn")
    before = editor.desktop.visible_windows()
    editor.desktop.key("ctrl+s")
    wait_for("the Save Diagram As dialog", lambda: editor.desktop.visible_windows("Save Diagram As") - before,
             timeout=10)
    time.sleep(0.5)
    editor.desktop.xdotool("key", "--clearmodifiers", "ctrl+a")
    editor.desktop.xdotool("type", "--delay", "20", saved)
    editor.desktop.key("Return")
    wait_for("the diagram saved", lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, timeout=10)
    with open(saved, encoding="utf-8") as f:
        output, complaints = pgn_extract(f.read())
    fen = positions_of(games[3])[-1]
    if complaints or f'[FEN "{fen}"]' not in output:
        raise Failure(f"pgn-extract read the saved diagram as: {output} {complaints}")
    editor.expect_lines([], "a file of games opened, listed and saved from")


def styles(editor):
    """The Style menu worked from the keyboard, as a user would: a new board hatched, its dark
    squares lines of ink on white; the coordinates inside the squares, where a click on a1's digit
    selects a1; then the default style again, the board as it was."""
    def choose(keys, lines, what):
        # Up from no entry is the menu's last, Style; Right opens a submenu at its first entry.
        before = editor.desktop.visible_windows(by="class")
        editor.desktop.click(*editor.scene_point(375, 25), button=3)
        wait_for("the board's menu", lambda: editor.desktop.visible_windows(by="class") - before, timeout=10)
        for key in ["Up", "Right"] + keys + ["Return"]:
            time.sleep(0.3)
            editor.desktop.key(key)
        wait_for("the board's menu to close",
                 lambda: not (editor.desktop.visible_windows(by="class") - before), timeout=10)
        editor.expect_lines(lines, what)

    editor.open_menu_command(["Down", "Return"])  # File > New board
    editor.expect_lines([], "New board")
    choose(["Down", "Right"] + ["Down"] * 5, [], "Style > Board > Hatched")

    def hatched(picture):
        # b8, a dark square: about a fifth of it ink, the rest white.
        ink = editor.count_in_square(picture, 1, 0, is_dark)
        white = editor.count_in_square(picture, 1, 0, lambda p: min(p) > 235)
        area = editor.pixels(46) ** 2
        return 0.1 * area <= ink <= 0.35 * area and white >= 0.5 * area
    wait_for("b8 hatched", lambda: hatched(editor.desktop.screenshot()), timeout=10)

    choose(["Down", "Down", "Right", "Down", "Down"], [], "Style > Coordinates > Inside")
    editor.click_scene(6, 358)
    editor.expect_lines(["Selection changed", "Selected Tile ID 56"], "clicking a1's digit inside a1")

    choose(["Down", "Right"], ["Selection changed"], "Style > Board > Grey")
    choose(["Down", "Down", "Right"], [], "Style > Coordinates > Outside")
    editor.expect_colour("b8 grey again", 75, 25, GRAY)


# A diagram as the program draws it in its book set, from Black's side: a picture of a board as
# another program's would be, in a piece set the square classifier was not trained on.
BOARD_PICTURE = os.path.join(HERE, "black-side.png")


def board_from_picture(editor):
    """A picture of a board pasted from another program, as a screenshot tool or a browser's Copy
    Image puts it on the clipboard: its position on the board, turned as the picture is; then a
    picture with no board, a warning and the board as it was."""
    editor.open_menu_command(["Down", "Return"])  # File > New board
    editor.expect_lines([], "New board")
    with open(BOARD_PICTURE, "rb") as f:
        editor.desktop.set_clipboard(f.read(), "image/png")
    editor.focus()
    editor.desktop.key("ctrl+v")
    editor.turned = True
    editor.expect_square("the white king read on e1", 4, 7, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("the black king read on g8", 6, 0, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("the white pawn read on d4", 3, 4, is_dark, editor.pixels(4) ** 2)
    editor.expect_square("e4, empty in the picture", 4, 4, lambda p: p != WHITE, 0, 0)
    editor.expect_lines([], "pasting a picture")

    before = editor.board_picture()
    windows = editor.desktop.visible_windows()
    blank = subprocess.run(["convert", "-size", "300x200", "xc:white", "png:-"], check=True,
                           capture_output=True).stdout
    editor.desktop.set_clipboard(blank, "image/png")
    editor.desktop.key("ctrl+v")
    answer_warning(editor, "the warning about the picture", "Paste Position", windows)
    editor.focus()
    if editor.board_picture() != before:
        raise Failure("pasting a picture with no board changed the board")
    editor.expect_lines([], "pasting a picture with no board")
    dropped_pictures(editor, blank)
    # Back to White's side, for what follows.
    editor.desktop.key("f")
    editor.turned = False
    editor.expect_square("the white king on e1 from White's side", 4, 7, is_dark, editor.pixels(8) ** 2)
    editor.expect_lines([], "Flip Board")


def dropped_pictures(editor, blank):
    """Pictures dropped on the board from another program through the X server's own drag and
    drop, which Wine carries to a Windows program too: a picture's file, as a file manager drags
    it, read as its paste was; and image data with no board, refused with the drop's warning and
    the board kept."""
    editor.open_menu_command(["Down", "Return"])  # File > New board
    editor.expect_lines([], "New board")
    editor.turned = False
    editor.expect_square("d4 empty on a new board", 3, 4, is_dark, 0, 0)
    window = int(editor.window)
    at = editor.square_middle(3, 3)
    uri = "file://" + os.path.abspath(BOARD_PICTURE).replace(" ", "%20") + "\r\n"
    if not xdnd.drop(editor.desktop.display, window, *at, {"text/uri-list": uri.encode()}):
        raise Failure("the board refused a picture's file dropped on it")
    editor.turned = True
    editor.expect_square("the white pawn read on d4 from the dropped file", 3, 4, is_dark,
                         editor.pixels(4) ** 2)
    editor.expect_square("the black king read on g8 from the dropped file", 6, 0, is_dark,
                         editor.pixels(8) ** 2)
    editor.expect_lines([], "dropping a picture's file")
    before = editor.board_picture()
    windows = editor.desktop.visible_windows()
    if not xdnd.drop(editor.desktop.display, window, *at, {"image/png": blank}):
        raise Failure("the board refused a picture dropped on it")
    answer_warning(editor, "the warning about the dropped picture", "Drop", windows)
    editor.focus()
    if editor.board_picture() != before:
        raise Failure("dropping a picture with no board changed the board")
    editor.expect_lines([], "dropping a picture with no board")


def opened_from_command_line(editor):
    """`morvanta FILE`: the chapter's file shown as its paste was, from Black's side."""
    path = os.path.join(editor.out, "e2e-chapter.pgn")
    with open(path, "w") as f:
        f.write(STUDY)
    argument = "Z:" + path.replace("/", "\\") if editor.wine else path
    # A process of its own, whose debug lines are read from the start.
    editor.seen = 0
    editor.start([os.path.abspath(editor.binary), argument])
    # The window stands where the last one stood, and so does the board.
    editor.turned = True
    editor.expect_square("the white king on d3 of the opened file", 3, 5, is_dark, editor.pixels(8) ** 2)
    editor.focus()
    editor.desktop.key("ctrl+alt+c")
    wait_for("the opened chapter copied as PGN",
             lambda: editor.desktop.clipboard("UTF8_STRING").decode() == STUDY_COPIED, timeout=10)
    editor.expect_lines([], "a file opened from the command line")
    editor.turned = False
    editor.quit_through_menu()


def turned_board(editor, rows, save):
    """Flip Board from its key, a new board used from Black's side (a click, a piece, two arrows,
    a saved picture and the FEN), then Flip Board from the board's menu. `save` saves a picture
    under a name and returns its path."""
    editor.open_menu_command(["Down", "Return"])  # File > New board
    editor.expect_lines([], "New board")
    editor.focus()
    editor.desktop.key("f")
    editor.turned = True
    # Rank 1 is at the top now, h1 at the left: the second square of the top row is g1.
    editor.click_square(6, 7)
    editor.expect_lines(["Selection changed", "Selected Tile ID 62"], "clicking g1 on the turned board")
    editor.desktop.click(*rows[9])
    editor.expect_lines(["Size of pieceNames: 12", "Item data conversion succeeded", "Type: 9"],
                        "clicking White Knight for g1")
    editor.expect_square("the white knight on g1", 6, 7, is_dark, editor.pixels(10) ** 2)
    editor.expect_knight(editor.desktop.screenshot(), *editor.scene_point(348, 398), "upright on g1", GRAY)
    # The keys follow the screen: Up points off the board, Down toward g2, Right toward f1.
    editor.desktop.key("Up")
    editor.expect_lines(["Add Up arrow"], "Up on g1, at the top of the turned board")
    editor.desktop.key("Down")
    editor.desktop.key("Right")
    editor.expect_colour("the arrow from g1 to g2, below it", 325, 345, GREEN)
    editor.expect_colour("the arrow from g1 to f1, right of it", 295, 375, GREEN)
    editor.expect_lines([], "Down and Right on g1")

    saved = save("e2e-turned.png")
    editor.expect_lines(["Selection changed"], "saving the turned board")
    picture = Picture.read(saved)
    side = editor.pixels(450)
    if (picture.width, picture.height) != (side, side):
        raise Failure(f"{saved} is {picture.width} by {picture.height}, expected {side} by {side}")
    editor.expect_view(editor.desktop.screenshot(), picture, "the turned board's picture")

    editor.focus()
    editor.desktop.key("ctrl+shift+c")
    wait_for("the turned board's position on the clipboard",
             lambda: editor.desktop.clipboard("UTF8_STRING").decode() == "8/8/8/8/8/8/8/6N1 w - - 0 1",
             timeout=10)

    # Flip Board, the last entry of the board's menu, turns it back: the knight at the bottom.
    editor.choose_from_board_menu(MENU.index("Flip Board"))
    editor.turned = False
    editor.expect_lines([], "Flip Board from the board's menu")
    editor.expect_square("the white knight on g1, back at the bottom", 6, 7, is_dark, editor.pixels(10) ** 2)
    editor.expect_colour("the arrow from g1 to g2, above it", 325, 345, GREEN)


def side_to_move(editor, save):
    """A game's position pasted with Black to move, castling rights and a move number; the side to
    move shown beside the board, in a saved picture too; the FEN copied back as it was pasted; then
    White to move, and the marker hidden again. `save` saves a picture under a name and returns
    its path."""
    fen = "rnbqk2r/1pp1pp1p/3p1n1b/p5p1/3P2P1/2P2N1P/PP2PP1R/RNBQKB2 b Qkq - 1 6"
    editor.desktop.set_clipboard(fen)
    editor.focus()
    editor.desktop.key("ctrl+v")
    editor.expect_square("the pasted black king on e8", 4, 0, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("the pasted white rook on h2", 7, 6, is_dark, editor.pixels(8) ** 2)

    # Black to move: a black disc at the top right, beyond h8; nothing at the bottom right.
    editor.choose_from_board_menu(MENU.index("Show Side to Move"))
    top_right, bottom_right = (412, -12), (412, 412)
    editor.expect_colour("the black disc at the top right", *top_right, BLACK)
    def outlined(picture):
        # The disc's rim, a device pixel wide, within a pixel or two of its radius.
        x, y = editor.scene_point(bottom_right[0] + 7, bottom_right[1])
        return any(is_dark(picture.at(x + dx, y + dy)) for dx in range(-2, 3) for dy in range(-2, 3))

    if outlined(editor.desktop.screenshot()):
        raise Failure("a marker at the bottom right with Black to move")
    saved = Picture.read(save("e2e-black-to-move.png"))
    # The view's frame and margin put the scene's (0, 0) 25 units from its corner.
    at = [editor.pixels(25 + v) for v in top_right]
    if saved.at(*at) != BLACK:
        raise Failure(f"the saved picture shows {saved.at(*at)} where the black disc is")
    editor.expect_view(editor.desktop.screenshot(), saved, "the picture with Black to move")
    editor.focus()
    editor.desktop.key("ctrl+shift+c")
    wait_for("the pasted position copied back", lambda: editor.desktop.clipboard("UTF8_STRING").decode() == fen,
             timeout=10)

    # White to move: a white disc with a dark outline at the bottom right, beyond h1.
    editor.choose_from_board_menu(MENU.index("White to Move"))
    editor.expect_colour("the white disc at the bottom right", *bottom_right, WHITE)
    wait_for("the white disc's outline", lambda: outlined(editor.desktop.screenshot()), timeout=5)
    editor.expect_colour("the top right without the black disc", *top_right, WHITE)
    editor.focus()
    editor.desktop.key("ctrl+shift+c")
    wait_for("White to move in the FEN", lambda: editor.desktop.clipboard("UTF8_STRING").decode() ==
             fen.replace(" b ", " w "), timeout=10)
    editor.choose_from_board_menu(MENU.index("Show Side to Move"))
    wait_for("the marker to go", lambda: not outlined(editor.desktop.screenshot()), timeout=5)
    editor.expect_lines([], "the side to move")


def greenish(pixel):
    return pixel[1] > pixel[0] + 60 and pixel[1] > pixel[2] + 60


def reddish(pixel):
    return pixel[0] > pixel[1] + 100 and pixel[0] > pixel[2] + 100


def marks(editor, save):
    """Marks made with the mouse: a green arrow from e2 to e4 with a right drag, a red knight's
    arrow from g1 to f3 with Shift, d5 coloured with Alt and a click; a click on the knight under
    its arrow selects the knight; a saved picture against the screen; then the board's menu from a
    right click, and Clear Marks. `save` saves a picture under a name and returns its path."""
    editor.desktop.set_clipboard("8/8/8/8/8/8/4P3/6N1 w - - 0 1")
    editor.focus()
    editor.desktop.key("ctrl+v")
    editor.expect_square("the pasted knight on g1", 6, 7, is_dark, editor.pixels(8) ** 2)
    # Where the shafts and the coloured square show: e3 between e2 and e4, g2 on the way from g1
    # to f3, and a corner of d5.
    e3, g1_f3, d5 = (225, 275), (305, 335), (155, 155)
    editor.desktop.drag(editor.square_middle(4, 6), editor.square_middle(4, 4), button=3)
    editor.expect_pixel("the green arrow from e2 to e4", *e3, greenish)
    editor.desktop.drag(editor.square_middle(6, 7), editor.square_middle(5, 5), button=3, keys=("shift",))
    editor.expect_pixel("the red arrow from g1 to f3", *g1_f3, reddish)
    editor.desktop.click(*editor.square_middle(3, 3), keys=("alt",))
    editor.expect_pixel("d5 coloured green", *d5, greenish)
    editor.expect_lines([], "marking the board")

    # The knight's body under the red arrow, a little way from g1's middle toward f3.
    editor.click_scene(322, 369)
    editor.expect_lines(["Selection changed", "Piece selected."], "clicking the knight under its arrow")
    saved = Picture.read(save("e2e-marks.png"))
    editor.expect_lines(["Selection changed"], "saving the marked board")
    for (x, y), test, what in ((e3, greenish, "e2 to e4"), (g1_f3, reddish, "g1 to f3"), (d5, greenish, "d5")):
        pixel = saved.at(editor.pixels(25 + x), editor.pixels(25 + y))
        if not test(pixel):
            raise Failure(f"the saved picture shows {pixel} where the mark {what} is")
    # Two long smoothed edges cross f2 and g2: a share of their pixels differs between ratios.
    editor.expect_view(editor.desktop.screenshot(), saved, "the picture with marks", share=12)

    # A right click without a drag opens the board's menu; Clear Marks takes every mark off.
    editor.choose_from_board_menu(MENU.index("Clear Marks"))
    editor.expect_colour("e3 without its arrow", *e3, GRAY)
    editor.expect_colour("d5 without its colour", *d5, WHITE)
    if reddish(editor.pixel(editor.desktop.screenshot(), *g1_f3)):
        raise Failure("the arrow from g1 to f3 is still there after Clear Marks")
    editor.expect_lines([], "Clear Marks")


def exported_picture(path, width, env):
    """The picture of an exported diagram, `width` pixels wide, on white: an SVG drawn by
    rsvg-convert, a PDF by pdftoppm, a PNG as it is; none of them Qt."""
    picture = path + ".ppm"
    if path.endswith(".svg"):
        run(["rsvg-convert", "-w", str(width), "-b", "white", "-o", path + ".drawn.png", path], env)
        source = path + ".drawn.png"
    elif path.endswith(".pdf"):
        # A strict reader first: qpdf finds what poppler forgives, such as a stream's wrong length.
        checked = subprocess.run(["qpdf", "--check", path], env=env, capture_output=True, text=True,
                                 timeout=60)
        if checked.returncode != 0:
            raise Failure(f"qpdf --check finds faults in {path}:\n{checked.stdout}{checked.stderr}")
        run(["pdftoppm", "-png", "-singlefile", "-scale-to-x", str(width), "-scale-to-y", "-1", path,
             path + ".drawn"], env)
        source = path + ".drawn.png"
    else:
        source = path
    run(["convert", source, "-background", "white", "-flatten", "-depth", "8", picture], env)
    return Picture.read(picture)


def mean(picture, left, top, width, height):
    pixels = [picture.at(x, y) for y in range(top, top + height) for x in range(left, left + width)]
    return tuple(sum(p[i] for p in pixels) / len(pixels) for i in range(3))


def exports(editor):
    """A game's position with Black to move, a mark and the side to move shown, exported through
    the real dialogs as SVG, PDF and PNG at 1600 pixels; each file read by a program other than Qt
    and compared with the screen square by square, the disc and the mark found in it."""
    fen = "rnbqk2r/1pp1pp1p/3p1n1b/p5p1/3P2P1/2P2N1P/PP2PP1R/RNBQKB2 b Qkq - 1 6"
    editor.desktop.set_clipboard(fen)
    editor.focus()
    editor.desktop.key("ctrl+v")
    editor.expect_square("the pasted black king on e8", 4, 0, is_dark, editor.pixels(8) ** 2)
    editor.choose_from_board_menu(MENU.index("Show Side to Move"))
    editor.expect_colour("the black disc at the top right", 412, -12, BLACK)
    editor.desktop.drag(editor.square_middle(2, 7), editor.square_middle(5, 4), button=3, keys=("shift",))
    editor.expect_pixel("the red arrow from c1 to f4", 175, 325, reddish)
    editor.expect_lines([], "setting up the diagram")

    svg = editor.export_diagram("e2e-diagram.svg")
    pdf = editor.export_diagram("e2e-diagram.pdf")
    png = editor.export_diagram("e2e-diagram.png", width=1600)
    editor.expect_lines([], "exporting")
    with open(svg) as f:
        text = f.read()
    if "<image" in text:
        raise Failure("the SVG holds a picture")
    view_box = re.search(r'viewBox="([-\d.]+) ([-\d.]+) ([\d.]+) ([\d.]+)"', text)
    if not view_box:
        raise Failure("the SVG has no view box")
    x0, y0, units_wide, _ = (float(v) for v in view_box.groups())
    with open(pdf, "rb") as f:
        if re.search(rb"/Subtype\s*/Image", f.read()):
            raise Failure("the PDF holds a picture")
    if Picture.read(png).width != 1600:
        raise Failure("the PNG is not 1600 pixels wide")

    screen = editor.desktop.screenshot()
    scale = 1600 / units_wide
    for path in (svg, pdf, png):
        picture = exported_picture(path, 1600, editor.desktop.env())
        what = os.path.basename(path)

        def at(x, y):
            return round((x - x0) * scale), round((y - y0) * scale)

        for row in range(8):
            for column in range(8):
                inset = 6
                left, top = editor.scene_point(column * TILE + inset, row * TILE + inset)
                side = editor.pixels(TILE - 2 * inset)
                shown = mean(screen, left, top, side, side)
                ex, ey = at(column * TILE + inset, row * TILE + inset)
                exported = mean(picture, ex, ey, round((TILE - 2 * inset) * scale),
                                round((TILE - 2 * inset) * scale))
                if max(abs(a - b) for a, b in zip(shown, exported)) > 16:
                    raise Failure(f"{what} differs from the screen in square ({column}, {row}): "
                                  f"{exported} against {shown}")
        if picture.at(*at(412, -12)) != BLACK:
            raise Failure(f"{what} shows {picture.at(*at(412, -12))} where the black disc is")
        if not reddish(picture.at(*at(175, 325))):
            raise Failure(f"{what} shows no red arrow from c1 to f4")
        # The labels: ink beside the first rank and below the h file.
        for x, y, label in ((-15, 372, "1"), (378, 430, "h")):
            ink = [picture.at(*at(x + dx, y + dy)) for dx in range(-4, 5) for dy in range(-4, 5)]
            if not any(is_dark(p) for p in ink):
                raise Failure(f"{what} lacks the label {label}")
    editor.choose_from_board_menu(MENU.index("Show Side to Move"))


def dragging(editor, rows):
    """A position set up by dragging with xdotool's mousedown, mousemove and mouseup: a knight
    from g1 to f3, then taking the pawn on e5; a queen from the palette onto d4; a rook off the
    board onto the palette; a drag given up with Escape; then every square against the FEN
    copied afterwards."""
    editor.desktop.set_clipboard("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2")
    editor.focus()
    editor.desktop.key("ctrl+v")
    editor.expect_square("the pasted knight on g1", 6, 7, is_dark, editor.pixels(8) ** 2)
    editor.expect_lines([], "pasting the opening")
    piece = ["Selection changed", "Piece selected."]

    editor.desktop.drag(editor.square_middle(6, 7), editor.square_middle(5, 5))
    editor.expect_lines(piece + piece, "dragging the knight from g1 to f3")
    editor.expect_square("the knight on f3", 5, 5, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("g1 left empty", 6, 7, is_dark, 0, 0)
    # The knight is selected already: only the drop changes the selection.
    editor.desktop.drag(editor.square_middle(5, 5), editor.square_middle(4, 3))
    editor.expect_lines(piece, "the knight taking the pawn on e5")
    editor.expect_square("the white knight's light body on e5", 4, 3, lambda p: p == (250, 248, 240),
                         editor.pixels(10) ** 2)

    editor.desktop.drag(rows[7], editor.square_middle(3, 4), steps=12)
    editor.expect_lines(["Selection changed", "Selected Tile ID 35", "Size of pieceNames: 12",
                         "Item data conversion succeeded", "Type: 7"], "the White Queen dragged onto d4")
    editor.expect_square("the queen on d4", 3, 4, is_dark, editor.pixels(8) ** 2)

    editor.desktop.drag(editor.square_middle(0, 7), rows[2])
    editor.expect_lines(piece, "the rook on a1 dragged onto the palette")
    editor.expect_square("a1 without its rook", 0, 7, is_dark, 0, 0)

    # Escape while the bishop on f1 is carried over f4: it stays on f1.
    start, over = editor.square_middle(5, 7), editor.square_middle(5, 4)
    editor.desktop.xdotool("mousemove", str(start[0]), str(start[1]), "mousedown", "1")
    for step in range(1, 7):
        editor.desktop.xdotool("mousemove", str(start[0] + (over[0] - start[0]) * step // 6),
                               str(start[1] + (over[1] - start[1]) * step // 6))
        time.sleep(0.02)
    editor.expect_square("f1 empty while its bishop is carried", 5, 7, is_dark, 0, 0)
    # Without --clearmodifiers, which would let go of the button first.
    editor.desktop.xdotool("key", "Escape")
    editor.desktop.xdotool("mouseup", "1")
    editor.expect_lines(piece, "the bishop's drag given up")
    editor.expect_square("the bishop back on f1", 5, 7, is_dark, editor.pixels(8) ** 2)
    editor.expect_square("f4 still empty", 5, 4, is_dark, 0, 0)

    fen = "rnbqkbnr/pppp1ppp/8/4N3/3QP3/8/PPPP1PPP/1NBQKB1R w Kkq - 0 2"
    editor.focus()
    editor.desktop.key("ctrl+shift+c")
    wait_for("the position set up by dragging", lambda: editor.desktop.clipboard("UTF8_STRING").decode() == fen,
             timeout=10)
    picture = editor.desktop.screenshot()
    ranks = [rank for rank in fen.split()[0].split("/")]
    for row, rank in enumerate(ranks):
        squares = "".join("." * int(c) if c.isdigit() else c for c in rank)
        for column, letter in enumerate(squares):
            dark = editor.count_in_square(picture, column, row, is_dark)
            if (letter != ".") != (dark > editor.pixels(8) ** 2):
                raise Failure(f"square ({column}, {row}) shows {dark} dark pixels, the FEN has "
                              f"{letter!r} there")
    editor.expect_lines([], "copying the position")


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
    for tool in TOOLS:
        if not shutil.which(tool):
            print(f"FAIL: {tool} is not installed (make test installs it)", file=sys.stderr)
            return 1
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name.startswith("e2e-"):
            os.remove(os.path.join(out, name))
    runtime_dir = tempfile.mkdtemp(prefix="morvanta-e2e-")
    os.chmod(runtime_dir, 0o700)
    desktop = Desktop(out, runtime_dir, large=args.scale != 1, wine_prefix=args.wine)
    editor = Editor(desktop, args.binary, args.scale, wine=bool(args.wine), resources=args.resources)

    def session():
        desktop.start()
        editor.start()
        check_window(editor)
        picture = wait_for("the board", editor.try_locate_board, timeout=10, interval=0.2)
        rows = editor.palette_rows(picture)
        editor.expect_lines([], "start-up")
        if args.wine:
            windows_session(editor, rows)
        elif args.scale != 1:
            scaled_session(editor, rows)
        else:
            linux_session(editor, rows, args.docs)

    try:
        return report(editor, session)
    finally:
        shutil.rmtree(runtime_dir, ignore_errors=True)


def report(editor, body):
    """Runs body(), stops what it started, and says how it went: the closing line, or why it
    failed. Returns the exit status."""
    try:
        body()
    except (Failure, subprocess.SubprocessError, OSError) as error:
        print(f"FAIL: {error}", file=sys.stderr)
        print(f"(the editor's standard error is in {editor.errors_path})", file=sys.stderr)
        return 1
    finally:
        editor.stop()
        editor.desktop.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
