#!/usr/bin/env python3
"""What a screen reader sees of the real game, through AT-SPI.

Run inside dbus-run-session: starts a private Xvfb with openbox, the game with Qt's
accessibility bridge on, presses a cell with real pointer input and checks the names and the
change events that the reader receives.
Arguments: the game's executable.
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
import wm_ready
from gi.repository import GLib


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def wait_until(condition, seconds=15.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def start_x():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1030x776x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write_end])
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = ":" + numbers.readline().strip()
    os.environ["DISPLAY"] = display
    # As a login does: services the bus starts later, the accessibility bus among them, learn
    # the display. The bus launcher then publishes its address on the root window, which is
    # where Qt 5 looks for it.
    subprocess.run(["dbus-update-activation-environment", "DISPLAY"], check=True)
    manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL)
    error = wm_ready.wait_for_window_manager()
    if error:
        for helper in (manager, server):
            helper.kill()
        fail(error)
    return [manager, server]


def find_game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "vantorex":
            for child in app:
                if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                    return child
    return None


def press(cell, button):
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "mousedown", str(button)], check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "mouseup", str(button)], check=True)


def main():
    game_path = sys.argv[1]
    helpers = start_x()
    runtime = tempfile.TemporaryDirectory()
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       XDG_RUNTIME_DIR=runtime.name)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        environment.pop(name, None)
    # The reader is up before the game starts, as a screen reader is at login.
    pyatspi.Registry.getDesktop(0)
    game = subprocess.Popen([game_path], env=environment)
    try:
        frame = wait_until(find_game)
        if frame is None:
            fail("no frame of the game appeared on the accessibility bus")
        if frame.name != "Vantorex":
            fail("the frame is named %r" % frame.name)
        cells = [cell for cell in frame]
        if len(cells) != 225:
            fail("the frame has %d children" % len(cells))
        for index, cell in enumerate(cells):
            expected = "Row %d, column %d: covered" % (index // 15 + 1, index % 15 + 1)
            if cell.getRole() != pyatspi.ROLE_TABLE_CELL or cell.name != expected:
                fail("child %d is a %s named %r" % (index, cell.getRoleName(), cell.name))

        heard = []
        loop = GLib.MainLoop()

        def listener(event):
            heard.append((event.source.name, event.type))

        pyatspi.Registry.registerEventListener(listener,
                                               "object:property-change:accessible-name")
        # A right press marks the cell, whatever it hides.
        target = cells[7 * 15 + 4]
        GLib.timeout_add(500, lambda: press(target, 3) and False)
        GLib.timeout_add(4000, loop.quit)
        loop.run()
        pyatspi.Registry.deregisterEventListener(listener,
                                                 "object:property-change:accessible-name")

        if target.name != "Row 8, column 5: marked":
            fail("after a right press the cell is named %r" % target.name)
        if ("Row 8, column 5: marked", "object:property-change:accessible-name") not in heard:
            fail("no name change was announced; heard %r" % heard)
        print("PASS: frame 'Vantorex' with 225 named cells; a press announced %r"
              % target.name)

        # A reader's actions press without the mouse: the menu marks a cell, the press
        # uncovers the marked one, whatever it hides.
        def act(cell, wanted):
            action = cell.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            for i, name in enumerate(names):
                if name.lower() == wanted.lower():
                    action.doAction(i)
                    return
            fail("%r offers the actions %r, not %r" % (cell.name, names, wanted))

        neighbour = cells[7 * 15 + 5]
        act(neighbour, "showMenu")
        if not wait_until(lambda: neighbour.name == "Row 8, column 6: marked"):
            fail("after its menu action the cell is named %r" % neighbour.name)
        act(target, "press")
        if not wait_until(lambda: target.name.startswith("Row 8, column 5: uncovered")
                          or target.name == "Row 8, column 5: mine"):
            fail("after its press action the cell is named %r" % target.name)
        print("PASS: a cell's menu action marked it, its press action made it %r" % target.name)
    finally:
        game.terminate()
        game.wait(10)
        for helper in helpers:
            helper.terminate()
            helper.wait(10)


if __name__ == "__main__":
    main()
