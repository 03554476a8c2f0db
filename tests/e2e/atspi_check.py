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
from gi.repository import GLib
from session import fail, start_x, wait_until


def find_game():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "vantorex":
            for child in app:
                if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                    return child
    return None


def text_of(cell):
    text = cell.queryText()
    return text.getText(0, text.characterCount)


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
    runtime = tempfile.TemporaryDirectory()
    helpers = start_x(runtime.name)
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
        children = [child for child in frame]
        if len(children) != 226:
            fail("the frame has %d children" % len(children))
        cells, announcement = children[:225], children[225]
        for index, cell in enumerate(cells):
            expected = "Row %d, column %d: covered" % (index // 15 + 1, index % 15 + 1)
            if cell.getRole() != pyatspi.ROLE_LABEL or cell.name != expected:
                fail("child %d is a %s named %r" % (index, cell.getRoleName(), cell.name))
            if text_of(cell) != "covered     ":
                fail("%r has the text %r" % (cell.name, text_of(cell)))
        if announcement.getRole() != pyatspi.ROLE_NOTIFICATION:
            fail("the frame's last child is a %s" % announcement.getRoleName())

        heard = []
        loop = GLib.MainLoop()
        kinds = ("object:property-change:accessible-name", "object:state-changed:showing")

        def listener(event):
            if event.type == kinds[0] or event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                heard.append((event.type, event.source.name))

        def listen(action, seconds=3.0):
            """Runs the action and returns what was heard within the next few seconds."""
            del heard[:]
            GLib.timeout_add(100, lambda: action() and False)
            GLib.timeout_add(int(seconds * 1000), loop.quit)
            loop.run()
            return list(heard)

        def announcements(events):
            return [name for kind, name in events if kind == kinds[1]]

        for kind in kinds:
            pyatspi.Registry.registerEventListener(listener, kind)

        # A right press marks the cell, whatever it hides.
        target = cells[7 * 15 + 4]
        events = listen(lambda: press(target, 3))
        if target.name != "Row 8, column 5: marked":
            fail("after a right press the cell is named %r" % target.name)
        if (kinds[0], "Row 8, column 5: marked") not in events:
            fail("no name change was announced; heard %r" % events)
        if announcements(events) != ["Row 8, column 5: marked"]:
            fail("a right press was announced as %r" % announcements(events))
        if text_of(target) != "marked      ":
            fail("a marked cell's text is %r" % text_of(target))
        print("PASS: frame 'Vantorex' with 225 named cells; a press announced %r"
              % target.name)

        # Left presses along the first row until one spreads: each is announced once, and a
        # spread with the number of cells it uncovered.
        for cell in cells[:15]:
            if not cell.name.endswith(": covered"):
                continue
            before = [c.name for c in cells]
            events = listen(lambda: press(cell, 1))
            opened = sum(1 for old, c in zip(before, cells)
                         if c.name.endswith("uncovered, empty") and old != c.name)
            expected = cell.name
            if opened:
                expected += "; 1 cell uncovered" if opened == 1 else "; %d cells uncovered" % opened
            if announcements(events) != [expected]:
                fail("a left press that made %r was announced as %r"
                     % (cell.name, announcements(events)))
            if opened:
                print("PASS: a spread was announced once, as %r" % expected)
                break
        else:
            fail("no cell of the first row spread")

        for kind in kinds:
            pyatspi.Registry.deregisterEventListener(listener, kind)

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
