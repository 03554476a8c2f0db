#!/usr/bin/python3
"""Runs wm_ready.py's wait against a stand-in window manager that loses the first map it is
asked for, as openbox does when the map comes while it is still starting: the wait must map its
probe again, see it framed, and report the window manager ready. With no window manager at all,
the wait gives up after a minute grown by the machine's time scale, on a clock of its own. With
a window manager that keeps the destroyed probe in its list of clients, the wait fails, saying
so. With --window-manager [keeps], runs the stand-in itself on $DISPLAY."""

import ctypes
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

import session  # noqa: E402
import wm_ready  # noqa: E402

MAP_REQUEST = 20
SUBSTRUCTURE_REDIRECT = 1 << 20
CARDINAL = 6


def window_manager(keeps):
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                  ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                                  ctypes.c_int]
    x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x.XOpenDisplay(None)
    x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_REDIRECT)
    x.XSync(display, 0)
    extents = x.XInternAtom(display, b"_NET_FRAME_EXTENTS", 0)
    frame = (ctypes.c_long * 4)(1, 1, 20, 1)
    client_list = x.XInternAtom(display, b"_NET_CLIENT_LIST", 0)
    window_type = 33
    print("ready", flush=True)
    event = (ctypes.c_long * 24)()
    requests = 0
    while True:
        x.XNextEvent(display, event)
        if ctypes.c_int.from_buffer(event).value != MAP_REQUEST:
            continue
        # XMapRequestEvent: type, serial, send_event, display, parent, window.
        window = event[5]
        requests += 1
        print("map request %d" % requests, flush=True)
        if requests == 1:
            continue
        x.XChangeProperty(display, window, extents, CARDINAL, 32, 0, frame, 4)
        if keeps:
            clients = (ctypes.c_long * 1)(window)
            x.XChangeProperty(display, x.XDefaultRootWindow(display), client_list, window_type,
                              32, 0, clients, 1)
        x.XMapWindow(display, window)
        x.XSync(display, 0)


class Clock:
    """Time that passes only as the wait sleeps, so that a wait of minutes takes a moment."""

    def __init__(self):
        self.now = 0.0

    def monotonic(self):
        return self.now

    def sleep(self, seconds):
        self.now += seconds


class FastClock(Clock):
    """Time that runs twenty times as fast as the real time the wait sleeps."""

    def sleep(self, seconds):
        time.sleep(seconds)
        self.now += 20 * seconds


def kept_in_the_list():
    manager = subprocess.Popen([sys.executable, __file__, "--window-manager", "keeps"],
                               stdout=subprocess.PIPE, text=True)
    real_time = wm_ready.time
    wm_ready.time = FastClock()
    try:
        if manager.stdout.readline().strip() != "ready":
            print("FAIL: the stand-in window manager that keeps windows did not start")
            return 1
        error = wm_ready.wait_for_window_manager()
    finally:
        wm_ready.time = real_time
        manager.kill()
        manager.wait()
    if error != "the window manager kept a destroyed window in its list":
        print("FAIL: a window manager that keeps a destroyed window in its list was said as %r"
              % error)
        return 1
    print("PASS: a window manager that keeps a destroyed window in its list was said so")
    return 0


def give_up_in_scaled_time():
    os.environ["VANTOREX_TIME_SCALE"] = "3"
    clock = Clock()
    real_time = wm_ready.time
    wm_ready.time = clock
    try:
        error = wm_ready.wait_for_window_manager()
    finally:
        wm_ready.time = real_time
        del os.environ["VANTOREX_TIME_SCALE"]
    wanted = "the window manager framed no window within 180 s"
    if error != wanted or not 180 <= clock.now < 181:
        print("FAIL: with no window manager and a time scale of 3, the wait said %r after %.1f s"
              % (error, clock.now))
        return 1
    print("PASS: with no window manager, the wait gave up after 180 s at a time scale of 3")
    return 0


def main():
    if sys.argv[1:2] == ["--window-manager"]:
        window_manager(sys.argv[2:] == ["keeps"])
        return 0
    # The cases set the time scale they test; the caller's is not theirs.
    os.environ.pop("VANTOREX_TIME_SCALE", None)
    server = session.x_server("640x480")
    manager = subprocess.Popen([sys.executable, __file__, "--window-manager"],
                               stdout=subprocess.PIPE, text=True)
    try:
        if manager.stdout.readline().strip() != "ready":
            print("FAIL: the stand-in window manager did not start")
            return 1
        error = wm_ready.wait_for_window_manager()
        if error:
            print("FAIL: with a window manager that loses the first map: " + error)
            return 1
        print("PASS: a window manager that lost the first map was still seen ready")
        manager.kill()
        manager.wait()
        return kept_in_the_list() or give_up_in_scaled_time()
    finally:
        manager.kill()
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
