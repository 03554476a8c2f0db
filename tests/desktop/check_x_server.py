#!/usr/bin/python3
"""Holds harness/x_server.sh to what the checks rely on. Two servers started at the same moment,
as two contributors' runs or two ctest jobs start them, each pick a display of their own and
take clients side by side. And a server stays as it is when its last client leaves: a root
window property one client set and left is still there for the next, who is let in, as a
check's one-shot tools (xrandr splitting the screen, a resource set) rely on. Says what it saw
and exits with 1 where either does not hold."""

import ctypes
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
X_SERVER = os.path.join(HERE, "..", "..", "harness", "x_server.sh")
# Far beyond what a loaded machine needs: each wait polls and ends as soon as it holds.
DEADLINE = 60.0 * max(1, int(os.environ.get("VANTOREX_TIME_SCALE", "1")))
PROPERTY = b"_VANTOREX_KEPT"
STRING = 31

x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                              ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                 ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_char_p)]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

faults = []


def start_servers(count):
    """Starts the servers at once, and returns each with the display it said, or None."""
    servers = [subprocess.Popen(["bash", X_SERVER, "640x480"], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True) for _ in range(count)]
    return [(server, server.stdout.readline().strip() or None) for server in servers]


def stop(servers):
    for server, _ in servers:
        server.kill()
        server.wait()


def said(server):
    """The last line a server that ended wrote to its error output."""
    lines = [line for line in server.stderr.read().splitlines() if line.strip()]
    return lines[-1] if lines else "nothing"


def side_by_side():
    servers = start_servers(2)
    try:
        for server, display in servers:
            if display is None:
                faults.append("a server started beside another ended before it said its display "
                              f"(status {server.wait()}), saying '{said(server)}'")
        displays = [display for _, display in servers if display]
        if len(displays) == 2 and displays[0] == displays[1]:
            faults.append(f"both servers said display :{displays[0]}")
        for server, display in servers:
            if display is None:
                continue
            connection = x.XOpenDisplay(f":{display}".encode())
            if not connection:
                faults.append(f"the server of display :{display} took no client")
                continue
            x.XCloseDisplay(connection)
            if server.poll() is not None:
                faults.append(f"the server of display :{display} ended (status "
                              f"{server.returncode}), saying '{said(server)}'")
        if not faults:
            print(f"two servers started side by side, on :{displays[0]} and :{displays[1]}, "
                  "and each took a client")
    finally:
        stop(servers)


def connect(display):
    """A client of the display, polled for until the deadline, or None."""
    deadline = time.monotonic() + DEADLINE
    while time.monotonic() < deadline:
        connection = x.XOpenDisplay(display)
        if connection:
            return connection
        time.sleep(0.1)
    return None


def kept_after_the_last_client():
    servers = start_servers(1)
    try:
        (server, number), = servers
        if number is None:
            faults.append(f"the server ended before it said its display, saying '{said(server)}'")
            return
        display = f":{number}".encode()
        # One client sets the property and leaves, the only one the server has.
        first = connect(display)
        if not first:
            faults.append("the server took no first client")
            return
        value = b"set by the last client that left"
        x.XChangeProperty(first, x.XDefaultRootWindow(first),
                          x.XInternAtom(first, PROPERTY, 0), STRING, 8, 0, value, len(value))
        x.XSync(first, 0)
        x.XCloseDisplay(first)
        # The next client comes straight away, as a check's next one-shot tool does.
        second = x.XOpenDisplay(display)
        if not second:
            faults.append("the server refused the client that came straight after the last one "
                          "left")
            return
        kind, form = ctypes.c_ulong(), ctypes.c_int()
        items, left = ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_char_p()
        x.XGetWindowProperty(second, x.XDefaultRootWindow(second),
                             x.XInternAtom(second, PROPERTY, 0), 0, 1024, 0, STRING,
                             ctypes.byref(kind), ctypes.byref(form), ctypes.byref(items),
                             ctypes.byref(left), ctypes.byref(data))
        found = data.value if items.value else None
        x.XCloseDisplay(second)
        if found != value:
            faults.append("the root window's property, set by the last client that left, was "
                          f"{'gone' if found is None else repr(found)} for the next client: "
                          "the server reset")
        else:
            print("the server stayed as it was when its last client left")
    finally:
        stop(servers)


side_by_side()
kept_after_the_last_client()
for fault in faults:
    print("FAIL: " + fault)
sys.exit(1 if faults else 0)
