#!/usr/bin/env python3
"""What a screen reader sees of the real game, through AT-SPI.

Run inside dbus-run-session: starts a private Xvfb with openbox, the game with Qt's
accessibility bridge on, presses cells with real pointer input and checks the names, the texts
and the change events that the reader receives, and that each event comes once the screen
already shows the change.
Arguments: the game's executable, and a locale ("de_DE.UTF-8") to start it in as LANG, whose
catalogue's words it must then say; without one, the game speaks English.
"""
import ctypes
import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from session import DEADLINE, fail, start_x, wait_until  # noqa: E402
import reader_words  # noqa: E402

# The words the game must say: English, or the catalogue's of the locale it is started in.
words = reader_words.ENGLISH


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


class Screen:
    """Reads pixels of the X display, as a person looking at it would see them."""

    def __init__(self):
        self.x = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetPixel.restype = ctypes.c_ulong
        self.x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(os.environ["DISPLAY"].encode())
        self.root = self.x.XDefaultRootWindow(self.display)

    def pixel(self, x, y):
        all_planes, z_pixmap = 0xFFFFFFFF, 2
        image = self.x.XGetImage(self.display, self.root, x, y, 1, 1, all_planes, z_pixmap)
        colour = self.x.XGetPixel(image, 0, 0) & 0xFFFFFF
        self.x.XDestroyImage(image)
        return colour


def centre(cell):
    extents = cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def press(cell, button):
    x, y = centre(cell)
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "mousedown", str(button)], check=True)
    time.sleep(0.05)
    subprocess.run(["xdotool", "mouseup", str(button)], check=True)


def main():
    global words
    game_path = sys.argv[1]
    runtime = tempfile.TemporaryDirectory()
    helpers = start_x(runtime.name)
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       XDG_RUNTIME_DIR=runtime.name)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "LANGUAGE", "LC_ALL", "LC_MESSAGES"):
        environment.pop(name, None)
    if len(sys.argv) > 2:
        environment["LANG"] = sys.argv[2]
        words = reader_words.in_language(sys.argv[2])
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
            expected = words.name(index // 15 + 1, index % 15 + 1, words.COVERED)
            if cell is None:
                fail("the frame's child %d, %r, is missing" % (index, expected))
            if cell.getRole() != pyatspi.ROLE_LABEL or cell.name != expected:
                fail("child %d is a %s named %r" % (index, cell.getRoleName(), cell.name))
            if text_of(cell) != words.glance(words.COVERED):
                fail("%r has the text %r" % (cell.name, text_of(cell)))
        if announcement is None:
            fail("the frame's last child, the announcement of presses, is missing")
        if announcement.getRole() != pyatspi.ROLE_NOTIFICATION:
            fail("the frame's last child is a %s" % announcement.getRoleName())
        # A review reads a cell's text a character or a word at a time.
        text = cells[0].queryText()
        glance = words.glance(words.COVERED)
        size = len(glance)
        if (text.characterCount != size or text.getText(0, 1) != glance[0]
                or text.getText(size - 5, size) != glance[-5:]):
            fail("the text %r of %d characters gives %r for its first and %r for its last five"
                 % (text_of(cells[0]), text.characterCount, text.getText(0, 1),
                    text.getText(size - 5, size)))
        screen = Screen()

        heard = []
        loop = GLib.MainLoop()
        kinds = ("object:property-change:accessible-name", "object:state-changed:showing")

        # Where the press shows: a reader must not hear of it before the screen shows it.
        watched = {}

        def listener(event):
            if event.type == kinds[0] or event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                shown = screen.pixel(*watched["at"]) if watched else None
                heard.append((event.type, event.source.name))
                if watched:
                    # When, after the press, it came, and whether the screen showed it yet.
                    watched["log"].append("%.3f s: %s %r%s" % (
                        time.monotonic() - watched["pressed"], event.type, event.source.name,
                        ", the screen as before" if shown == watched["before"] else ""))
                    if event.type == kinds[0]:
                        watched["renamed"].append(event.source.getIndexInParent())
                    if shown == watched["before"]:
                        watched["early"].append(event.source.name)

        def listen(action, announced=False):
            """Runs the action and returns what was heard: within the next three seconds, or,
            where the action is announced, until the announcement, however long a loaded
            machine takes. The game tells a press's renames before its announcement."""
            del heard[:]
            GLib.timeout_add(100, lambda: action() and False)
            if announced:
                deadline = time.monotonic() + DEADLINE

                def heard_yet():
                    if announcements(heard) or time.monotonic() > deadline:
                        loop.quit()
                        return False
                    return True
                GLib.timeout_add(50, heard_yet)
            else:
                GLib.timeout_add(3000, loop.quit)
            loop.run()
            return list(heard)

        def announcements(events):
            return [name for kind, name in events if kind == kinds[1]]

        def listen_on_screen(cell, action):
            """Listens as the action changes the cell on the screen; fails where an event
            came while the screen still showed the cell as before."""
            def pressed():
                watched["pressed"] = time.monotonic()
                return action()

            watched.update(at=centre(cell), before=screen.pixel(*centre(cell)), early=[],
                           renamed=[], log=[], pressed=time.monotonic())
            events = listen(pressed, announced=True)
            early, renamed, log = watched["early"], watched["renamed"], watched["log"]
            watched.clear()
            if early:
                fail("%r was heard before the screen showed the change; heard: %s"
                     % (early, "; ".join(log)))
            # Each cell a press changes is renamed once, when it shows; a second rename is one
            # that came too soon, whatever the screen showed when it arrived.
            twice = sorted({index for index in renamed if renamed.count(index) > 1})
            if twice:
                fail("one press renamed the cells %r more than once; heard: %s"
                     % (twice, "; ".join(log)))
            return events

        for kind in kinds:
            pyatspi.Registry.registerEventListener(listener, kind)

        # A middle press changes nothing, so a reader hears nothing of it.
        target = cells[7 * 15 + 4]
        events = listen(lambda: press(target, 2))
        if events or target.name != words.name(8, 5, words.COVERED):
            fail("a middle press made the cell %r and was heard as %r" % (target.name, events))

        # A right press marks the cell, whatever it hides; the next takes the mark off, and the
        # one after marks it again: each change is heard, once the screen shows it.
        for state in (words.MARKED, words.COVERED, words.MARKED):
            wanted = words.name(8, 5, state)
            events = listen_on_screen(target, lambda: press(target, 3))
            if target.name != wanted:
                fail("after a right press the cell is named %r, not %r" % (target.name, wanted))
            if (kinds[0], wanted) not in events:
                fail("no name change to %r was heard; heard %r" % (wanted, events))
            if announcements(events) != [wanted]:
                fail("a right press was announced as %r" % announcements(events))
        if text_of(target) != words.glance(words.MARKED):
            fail("a marked cell's text is %r" % text_of(target))
        print("PASS: frame 'Vantorex' with 225 named cells; presses announced as they showed, "
              "the last as %r" % target.name)

        # Left presses along the first row until one spreads: each is announced once, and a
        # spread with the number of cells it uncovered.
        def covered(index):
            return cells[index].name == words.name(index // 15 + 1, index % 15 + 1,
                                                   words.COVERED)

        for index, cell in enumerate(cells[:15]):
            if not covered(index):
                continue
            before = [c.name for c in cells]
            events = listen_on_screen(cell, lambda: press(cell, 1))
            opened = sum(1 for old, c in zip(before, cells)
                         if c.name.endswith(words.EMPTY) and old != c.name)
            expected = words.announcement(cell.name, opened)
            if announcements(events) != [expected]:
                fail("a left press that made %r was announced as %r"
                     % (cell.name, announcements(events)))
            if opened:
                print("PASS: a spread was announced once, as %r" % expected)
                break
        else:
            fail("no cell of the first row spread")

        # The press after a spread counts only what it uncovers: a covered cell beside the
        # empty region holds a number, and uncovering it uncovers nothing else.
        names = [c.name for c in cells]
        beside = next((c for i, c in enumerate(cells) if covered(i)
                       and any(names[j].endswith(words.EMPTY)
                               for j in (i - 15, i + 15) if 0 <= j < 225)),
            None)
        if beside is None:
            fail("no covered cell lies beside the empty region")
        events = listen_on_screen(beside, lambda: press(beside, 1))
        if announcements(events) != [beside.name] or words.uncovered("") not in beside.name:
            fail("a left press beside the spread made %r and was announced as %r"
                 % (beside.name, announcements(events)))
        print("PASS: the press after the spread was announced as %r" % beside.name)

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
        if not wait_until(lambda: neighbour.name == words.name(8, 6, words.MARKED)):
            fail("after its menu action the cell is named %r" % neighbour.name)
        act(target, "press")
        if not wait_until(lambda: target.name.startswith(words.name(8, 5, words.uncovered("")))
                          or target.name == words.name(8, 5, words.MINE)):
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
