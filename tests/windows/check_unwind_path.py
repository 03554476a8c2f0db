#!/usr/bin/env python3
"""Checks that a 32-bit Windows game can unwind an event handler's exception up to the
application's notify, which reports it in the error dialog: every Qt function between the two
must have DWARF unwind data in the executable, or the exception ends the program instead.

Usage: check_unwind_path.py EXE (unstripped, as linked)"""

import re
import subprocess
import sys

# What lies between the application's notify and a handler of the game's: Widgets' notify, the
# event functions the game's classes hand events on to, and Core's delivery of timers, signals
# and queued calls.
PATH = [
    "QApplication::notify(QObject*, QEvent*)",
    "QApplicationPrivate::notify_helper(QObject*, QEvent*)",
    "QObject::event(QEvent*)",
    "QWidget::event(QEvent*)",
    "QFrame::event(QEvent*)",
    "QLabel::event(QEvent*)",
    "QTimer::timerEvent(QTimerEvent*)",
    "QSingleShotTimer::timerEvent(QTimerEvent*)",
    "QMetaObject::activate(QObject*, QMetaObject const*, int, void**)",
    "QMetaCallEvent::placeMetaCall(QObject*)",
    "QMetaObject::metacall(QObject*, QMetaObject::Call, int, void**)",
]


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def main():
    exe = sys.argv[1]
    ranges = [
        (int(start, 16), int(end, 16))
        for start, end in re.findall(r"FDE cie=\w+ pc=([0-9a-f]+)\.\.([0-9a-f]+)",
                                     run("i686-w64-mingw32-objdump", "--dwarf=frames", exe))
    ]
    addresses = {}
    for address, name in re.findall(r"^([0-9a-f]+) [Tt] (.+)$",
                                    run("i686-w64-mingw32-nm", "--demangle", exe), re.M):
        addresses.setdefault(name, int(address, 16))
    missing = [name for name in PATH if name not in addresses]
    if missing:
        sys.exit(f"{exe} has no {', '.join(missing)}, so its unwind path cannot be checked")
    bare = [name for name in PATH
            if not any(start <= addresses[name] < end for start, end in ranges)]
    if bare:
        sys.exit(f"{exe}: an exception from an event handler cannot unwind through "
                 f"{', '.join(bare)}, which have no unwind data")
    print(f"{exe}: unwind data for all {len(PATH)} functions between the application's "
          f"notify and the game's handlers, among {len(ranges)} functions with unwind data")


if __name__ == "__main__":
    main()
