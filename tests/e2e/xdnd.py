# SPDX-FileCopyrightText: 2027 The Morvanta developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A drop from another program as the X server carries it: the XDND protocol's source side,
spoken through libX11 itself (ctypes), so that the test needs no toolkit of its own. The target
sees what a file manager's or a browser's drag gives it: XdndEnter with the offered types,
XdndPosition over the point, XdndDrop, and the data through the XdndSelection selection."""

import ctypes
import ctypes.util
import select
import time

from desktop import Failure

# The X protocol's numbers.
CLIENT_MESSAGE, SELECTION_REQUEST, SELECTION_NOTIFY = 33, 30, 31
CURRENT_TIME, NONE = 0, 0
PROP_MODE_REPLACE = 0
XA_ATOM = 4
XDND_VERSION = 5


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong),
                ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessage), ("request", SelectionRequest),
                ("notify", SelectionNotify), ("pad", ctypes.c_long * 24)]


def _library():
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetAtomName.restype = ctypes.c_void_p
    x11.XGetAtomName.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XCreateSimpleWindow.restype = ctypes.c_ulong
    x11.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                        ctypes.c_ulong]
    x11.XSetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                       ctypes.c_ulong]
    x11.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(Event)]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
    x11.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
        ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_void_p)]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x11


class _Drag:
    def __init__(self, display_name):
        self.x11 = _library()
        self.display = self.x11.XOpenDisplay(display_name.encode())
        if not self.display:
            raise Failure(f"the drag cannot open the display {display_name}")
        root = self.x11.XDefaultRootWindow(self.display)
        self.source = self.x11.XCreateSimpleWindow(self.display, root, 0, 0, 1, 1, 0, 0, 0)

    def atom(self, name):
        return self.x11.XInternAtom(self.display, name.encode(), 0)

    def atom_name(self, atom):
        pointer = self.x11.XGetAtomName(self.display, atom)
        name = ctypes.string_at(pointer).decode() if pointer else ""
        if pointer:
            self.x11.XFree(pointer)
        return name

    def xdnd_version(self, window):
        """The version of XDND that the window takes, from its XdndAware property; None when it
        takes none."""
        kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        self.x11.XGetWindowProperty(self.display, window, self.atom("XdndAware"), 0, 1, 0, XA_ATOM,
                                    ctypes.byref(kind), ctypes.byref(format_), ctypes.byref(count),
                                    ctypes.byref(after), ctypes.byref(data))
        version = None
        if data.value and count.value:
            version = ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[0]
        if data.value:
            self.x11.XFree(data)
        return version

    def send(self, window, message, words):
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.atom(message)
        event.client.format = 32
        for i, word in enumerate(words):
            event.client.l[i] = word
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)

    def serve(self, request, offers):
        """Answers the target's request for the data in one of the offered types."""
        name = self.atom_name(request.target)
        prop = request.property or request.target
        if name in offers:
            data = offers[name]
            buffer = ctypes.create_string_buffer(data, len(data))
            self.x11.XChangeProperty(self.display, request.requestor, prop, request.target, 8,
                                     PROP_MODE_REPLACE, buffer, len(data))
        elif name == "TARGETS":
            atoms = (ctypes.c_ulong * (len(offers) + 1))(*[self.atom(t) for t in offers],
                                                        self.atom("TARGETS"))
            self.x11.XChangeProperty(self.display, request.requestor, prop, XA_ATOM, 32,
                                     PROP_MODE_REPLACE, atoms, len(offers) + 1)
        else:
            prop = NONE
        event = Event()
        event.notify.type = SELECTION_NOTIFY
        event.notify.requestor = request.requestor
        event.notify.selection = request.selection
        event.notify.target = request.target
        event.notify.property = prop
        event.notify.time = request.time
        self.x11.XSendEvent(self.display, request.requestor, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)

    def next_event(self, deadline):
        while not self.x11.XPending(self.display):
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.x11.XConnectionNumber(self.display)], [], [], left)
        event = Event()
        self.x11.XNextEvent(self.display, ctypes.byref(event))
        return event

    def close(self):
        self.x11.XDestroyWindow(self.display, self.source)
        self.x11.XCloseDisplay(self.display)


def drop(display_name, target, x, y, offers, timeout=15):
    """Drags `offers` ({MIME type: bytes}, in the order of preference) onto the window `target`
    (an X window id) at the point x, y of the screen, and drops them there. Gives whether the
    target accepted the drop; fails when it never answers or never finishes."""
    drag = _Drag(display_name)
    try:
        version = drag.xdnd_version(target)
        if version is None:
            raise Failure(f"window {target:#x} takes no drop (no XdndAware)")
        version = min(version, XDND_VERSION)
        types = [drag.atom(name) for name in offers]
        listed = (ctypes.c_ulong * len(types))(*types)
        drag.x11.XChangeProperty(drag.display, drag.source, drag.atom("XdndTypeList"), XA_ATOM, 32,
                                 PROP_MODE_REPLACE, listed, len(types))
        selection = drag.atom("XdndSelection")
        drag.x11.XSetSelectionOwner(drag.display, selection, drag.source, CURRENT_TIME)
        first = (types + [NONE, NONE, NONE])[:3]
        drag.send(target, "XdndEnter", [drag.source, (version << 24) | (1 if len(types) > 3 else 0), *first])
        copy = drag.atom("XdndActionCopy")
        drag.send(target, "XdndPosition", [drag.source, 0, (int(x) << 16) | int(y), CURRENT_TIME, copy])
        deadline = time.monotonic() + timeout
        accepted = None
        while True:
            event = drag.next_event(deadline)
            if event is None:
                raise Failure("the drop's target " + ("never finished" if accepted else "never answered"))
            if event.type == SELECTION_REQUEST:
                drag.serve(event.request, offers)
            elif event.type == CLIENT_MESSAGE:
                message = drag.atom_name(event.client.message_type)
                if message == "XdndStatus" and accepted is None:
                    accepted = bool(event.client.l[1] & 1)
                    if not accepted:
                        drag.send(target, "XdndLeave", [drag.source, 0, 0, 0, 0])
                        return False
                    drag.send(target, "XdndDrop", [drag.source, 0, CURRENT_TIME, 0, 0])
                elif message == "XdndFinished":
                    return True
    finally:
        drag.close()
