#!/usr/bin/python3
"""Runs checks from a stand-in desktop and shows that none of them touches it: the desktop's X
display, session bus, accessibility bus and Wayland display are sockets that note every
connection and answer none. The checks must pass there, and the desktop must see no connection.
Usage: check_desktop_left.py BUILD_FOLDER CTEST_NAME_REGEX"""

import os
import socket
import subprocess
import sys
import tempfile
import threading


class StandIn:
    """A socket of the desktop's that notes who connects, and hangs up on them."""

    def __init__(self, what, path):
        self.what, self.path, self.connections = what, path, 0
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.bind(path)
        self.socket.listen(64)
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                peer, _ = self.socket.accept()
            except OSError:
                return
            self.connections += 1
            peer.close()

    def close(self):
        self.socket.close()
        os.unlink(self.path)


def free_display():
    """A display number that no X server has, held by its lock file as a server holds it."""
    os.makedirs("/tmp/.X11-unix", mode=0o1777, exist_ok=True)
    for number in range(150, 1000):
        lock = "/tmp/.X%d-lock" % number
        try:
            descriptor = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            continue
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            os.close(descriptor)
            os.unlink(lock)
            continue
        os.write(descriptor, b"%10d\n" % os.getpid())
        os.close(descriptor)
        return number, lock
    sys.exit("FAIL: no free X display number for the stand-in desktop")


def main():
    build, tests = sys.argv[1:3]
    home = tempfile.TemporaryDirectory(prefix="vantorex-desktop-")
    runtime = os.path.join(home.name, "runtime")
    os.makedirs(runtime, mode=0o700)
    number, lock = free_display()
    stand_ins = [StandIn("X display", "/tmp/.X11-unix/X%d" % number),
                 StandIn("session bus", os.path.join(home.name, "session-bus")),
                 StandIn("accessibility bus", os.path.join(home.name, "a11y-bus")),
                 StandIn("Wayland display", os.path.join(runtime, "wayland-desktop"))]
    desktop = dict(os.environ, DISPLAY=":%d" % number,
                   DBUS_SESSION_BUS_ADDRESS="unix:path=" + stand_ins[1].path,
                   AT_SPI_BUS_ADDRESS="unix:path=" + stand_ins[2].path,
                   XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY="wayland-desktop",
                   XDG_SESSION_TYPE="wayland", QT_QPA_PLATFORM="wayland",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_SCALE_FACTOR="2")
    try:
        ran = subprocess.run(["ctest", "--test-dir", build, "-R", tests, "--output-on-failure",
                              "--no-tests=error"], env=desktop)
    finally:
        for stand_in in stand_ins:
            stand_in.close()
        os.unlink(lock)
    touched = ["%d to the desktop's %s" % (s.connections, s.what) for s in stand_ins
               if s.connections]
    if touched:
        print("FAIL: run from a desktop, the checks opened %s" % ", ".join(touched))
        return 1
    if ran.returncode != 0:
        print("FAIL: run from a desktop, the checks failed")
        return 1
    print("PASS: run from a desktop, the checks passed and touched none of it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
