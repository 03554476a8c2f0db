#!/usr/bin/python3
"""Runs a program as a screen reader's desktop would have it: on a private Xvfb with openbox,
with the accessibility registry up on the session bus, so that Qt's bridge to the readers is
active in the program. Run inside dbus-run-session.
Arguments: the program and its arguments."""
import os
import subprocess
import sys
import tempfile

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from session import start_x  # noqa: E402


def main():
    runtime = tempfile.TemporaryDirectory()
    helpers = start_x(runtime.name)
    # A reader is up before the program starts, as at a desktop.
    pyatspi.Registry.getDesktop(0)
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       XDG_RUNTIME_DIR=runtime.name)
    try:
        return subprocess.run(sys.argv[1:], env=environment).returncode
    finally:
        for helper in helpers:
            helper.terminate()
            helper.wait(10)


if __name__ == "__main__":
    sys.exit(main())
