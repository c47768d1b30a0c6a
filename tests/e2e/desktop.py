# SPDX-FileCopyrightText: 2026 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""The desktop that the end-to-end tests use the editor on: a virtual X server of its own, with
Wine on it for the Windows program; the user's hands (xdotool), eyes (ImageMagick's import) and
clipboard (xclip). Knows nothing of the editor.

Every wait has a deadline."""

import os
import re
import select
import signal
import subprocess
import time

WINE_RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "wine-run.sh")
TOOLS = ("Xvfb", "xdotool", "xprop", "xclip", "import", "convert")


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


def stop(process):
    """Ends a process that may still run: politely, then for good."""
    if process and process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)


class Picture:
    """An RGB picture read from a binary PPM."""

    def __init__(self, data):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", data)
        if not header:
            raise Failure("unexpected picture format")
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    @staticmethod
    def read(path_or_data):
        """Any picture ImageMagick reads, from a file or from its bytes."""
        source = "-" if isinstance(path_or_data, bytes) else path_or_data
        data = subprocess.run(["convert", source, "-depth", "8", "ppm:-"], capture_output=True, timeout=20,
                              check=True, input=path_or_data if source == "-" else None).stdout
        return Picture(data)

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def crop(self, left, top, width, height):
        return [self.pixels[3 * ((top + y) * self.width + left):3 * ((top + y) * self.width + left + width)]
                for y in range(height)]


class Desktop:
    """A virtual X server, and under --wine a Wine prefix that shows its windows there."""

    def __init__(self, out, runtime_dir, large=False, wine_prefix=None):
        self.out = out
        self.runtime_dir = runtime_dir
        self.large = large
        self.wine_prefix = os.path.abspath(wine_prefix) if wine_prefix else None
        self.xvfb = None
        self.display = None

    def start(self):
        """Starts Xvfb on a display it picks itself (-displayfd), so that end-to-end runs side by
        side never share one."""
        read_end, write_end = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                 "1600x1200x24" if self.large else "1024x768x24", "-noreset", "-nolisten", "tcp"],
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
        """The environment of everything started on this desktop: its display, none of the host's
        desktop, and Qt's debug lines on standard error."""
        env = {k: v for k, v in os.environ.items()
               if k not in ("WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME",
                            "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER")}
        env["DISPLAY"] = self.display
        env["QT_FORCE_STDERR_LOGGING"] = "1"
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        if self.wine_prefix:
            env["WINEPREFIX"] = self.wine_prefix
        return env

    def wine(self, *command, timeout=300, check=True):
        """Runs a Windows command line under Wine in the prefix; returns how it ended."""
        result = subprocess.run([WINE_RUN, *command], env=self.env(), capture_output=True, text=True,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} under Wine failed ({result.returncode}): "
                          f"{result.stderr.strip()[-500:]}")
        return result

    def prepare_wine(self, dots_per_inch=96):
        """Makes the prefix, and sets Wine's desktop to the scale given: 144 dots per inch is
        Windows' 150%."""
        run([WINE_RUN, "--prepare"], self.env(), timeout=300)
        # Wine reads the setting when its server starts: a server that runs is ended first (it
        # saves the registry as it ends), and the setting is made straight through Wine, so that
        # the server ends with the command and the programs after it start a new one.
        env = dict(self.env(), WINEDEBUG="-all")
        run(["wineserver", "--kill"], env, timeout=60, check=False)
        run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
             "/d", str(dots_per_inch), "/f"], env, timeout=60)
        run(["wineserver", "--wait"], env, timeout=60)

    # --- hands ---

    def xdotool(self, *args):
        run(["xdotool", *args], self.env())

    def click(self, x, y, button=1, keys=()):
        """A click, with keys held (xdotool's names: shift, ctrl, alt) around it."""
        for key in keys:
            self.xdotool("keydown", key)
        self.xdotool("mousemove", str(int(x)), str(int(y)), "click", str(button))
        for key in reversed(keys):
            self.xdotool("keyup", key)

    def drag(self, start, end, button=1, keys=(), steps=6):
        """A drag with a mouse button from one point of the screen to another, through points
        between, with keys held (xdotool's names: shift, ctrl, alt) from before the press to after
        the release."""
        for key in keys:
            self.xdotool("keydown", key)
        self.xdotool("mousemove", str(int(start[0])), str(int(start[1])), "mousedown", str(button))
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step / steps
            y = start[1] + (end[1] - start[1]) * step / steps
            self.xdotool("mousemove", str(int(x)), str(int(y)))
            time.sleep(0.02)
        self.xdotool("mouseup", str(button))
        for key in reversed(keys):
            self.xdotool("keyup", key)

    def key(self, keys):
        self.xdotool("key", "--clearmodifiers", keys)

    def type(self, text, delay=20):
        self.xdotool("type", "--delay", str(delay), text)

    # --- eyes ---

    def screenshot(self, name="screen"):
        path = os.path.join(self.out, name + ".ppm")
        run(["import", "-window", "root", "-depth", "8", path], self.env())
        with open(path, "rb") as f:
            return Picture(f.read())

    def geometry(self, window):
        out = run(["xdotool", "getwindowgeometry", "--shell", window], self.env(), check=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])
        except KeyError:
            return None

    def visible_windows(self, name=".", by="name"):
        """The visible windows whose name (or class) matches; popup menus have a class but no name."""
        return set(run(["xdotool", "search", "--onlyvisible", f"--{by}", name], self.env(), check=False).split())

    # --- the clipboard, as another program sees it ---

    def clipboard_targets(self):
        return run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], self.env(), check=False).split()

    def clipboard(self, target):
        """The clipboard's data in one format, as bytes."""
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target], env=self.env(),
                                capture_output=True, timeout=20)
        if result.returncode != 0:
            raise Failure(f"the clipboard holds no {target}: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout

    def set_clipboard(self, data, target="UTF8_STRING"):
        """Puts data on the clipboard from another program: xclip stays behind to serve it until
        another program takes the clipboard, or the X server ends."""
        subprocess.run(["xclip", "-selection", "clipboard", "-i", "-t", target], env=self.env(),
                       input=data.encode() if isinstance(data, str) else data, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=20, check=True)
        wait_for("the clipboard to take the data", lambda: target in self.clipboard_targets(), timeout=10)

    def close(self):
        if self.wine_prefix and self.display:
            subprocess.run(["wineserver", "--kill"], env=self.env(), capture_output=True, timeout=30)
        stop(self.xvfb)
