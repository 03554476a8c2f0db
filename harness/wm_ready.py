#!/usr/bin/python3
"""Waits until the window manager on $DISPLAY manages windows: openbox claims the screen early
in its start, and a window whose map is asked for before the start is over can stay unmapped for
good, while openbox sits idle. So a probe window is mapped again and again until openbox frames
it, and until it has dropped the probe from its list once the probe is gone. Exits with 0
once it has, or says what went wrong and exits with 1, after a minute at most. Imported,
wait_for_window_manager() does the same and returns what went wrong, or "". The C++ checks'
X session runs it too, so that there is one wait."""

import ctypes
import os
import sys
import time


def deadline_seconds():
    """A minute, longer on a slow machine, such as an emulated PC, by the factor it gives."""
    return 60.0 * max(1, int(os.environ.get("VANTOREX_TIME_SCALE", "1")))


def wait_for_window_manager():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 \
        + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                     ctypes.c_long, ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.POINTER(ctypes.c_void_p)]
    for name in ("XMapWindow", "XDestroyWindow"):
        getattr(x, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    for name in ("XFlush", "XCloseDisplay"):
        getattr(x, name).argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]

    display = x.XOpenDisplay(None)
    if not display:
        return "cannot open the display"
    root = x.XDefaultRootWindow(display)
    probe = x.XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0)
    extents = x.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
    client_list = x.XInternAtom(display, b"_NET_CLIENT_LIST", 0)

    def cardinals(window, atom, most):
        kind, width = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x.XGetWindowProperty(display, window, atom, 0, most, 0, 0, ctypes.byref(kind),
                             ctypes.byref(width), ctypes.byref(count), ctypes.byref(left),
                             ctypes.byref(data))
        values = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value]) \
            if data else []
        if data:
            x.XFree(data)
        return values

    def framed():
        return len(cardinals(probe, extents, 4)) == 4

    deadline = deadline_seconds()
    start = time.monotonic()
    polls = 0
    while not framed() and time.monotonic() - start < deadline:
        if polls % 10 == 0:
            x.XMapWindow(display, probe)
            x.XFlush(display)
        polls += 1
        time.sleep(0.05)
    done = framed()
    x.XDestroyWindow(display, probe)
    x.XSync(display, 0)
    if not done:
        x.XCloseDisplay(display)
        return f"the window manager framed no window within {deadline:.0f} s"
    # The probe leaves the window manager's list too, where a check looks for its own windows.
    while probe in cardinals(root, client_list, 4096):
        if time.monotonic() - start > 2 * deadline:
            x.XCloseDisplay(display)
            return "the window manager kept a destroyed window in its list"
        time.sleep(0.02)
    x.XCloseDisplay(display)
    return ""


if __name__ == "__main__":
    error = wait_for_window_manager()
    if error:
        print(error)
        sys.exit(1)
