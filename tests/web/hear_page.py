#!/usr/bin/env python3
"""Plays the game's web page by ear: Orca, Debian's screen reader, reads the page in headful
Chromium on a private display, and the check judges what it spoke and what the board shows.

Run inside dbus-run-session, as the desktop Orca check is, and like it in a process namespace
of its own, so that it runs beside a player's Orca. Orca's own keys are pressed through XTest at
a person's pace; the board's pixels come from the browser.
Arguments: the page's folder, then a folder for Orca's log.
"""
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'desktop'))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

import pyatspi  # noqa: E402
from browser import Browser, Failure, Server  # noqa: E402
from orca_check import start_session, stop_session  # noqa: E402
from session import fail  # noqa: E402
from web_page import SILVER, YELLOW, Look, Page  # noqa: E402
import reader_words as words  # noqa: E402

# Within the display, with room for the board and the browser's own bars.
WINDOW = (900, 700)
# A cell just uncovered, with the cells its press spread to.
UNCOVERED = r"(%s, (\d|empty)(%s)?|%s)" % (words.UNCOVERED, words.SPREAD, words.MINE)


def find_cell(name):
    """The browser's cell of that name, searched for through AT-SPI as a reader searches."""
    desktop = pyatspi.Registry.getDesktop(0)
    todo = [app for app in desktop if app is not None and 'chrom' in (app.name or '').lower()]
    while todo:
        node = todo.pop()
        try:
            if node.getRole() == pyatspi.ROLE_TABLE_CELL and node.name == name:
                return node
            todo.extend(child for child in node if child is not None)
        except Exception:
            continue
    return None


def covered_cell(browser):
    """The start of the first covered cell's name: "Row 2, column 3: "."""
    name = browser.evaluate('[...document.querySelectorAll("[role=gridcell]")].map((c) => '
                            'c.getAttribute("aria-label")).find((n) => n.endsWith(": %s"))'
                            % words.COVERED)
    return name[:-len(words.COVERED)]


def live_region_messages(log):
    with open(log, errors="replace") as lines:
        return sum(line.startswith("vvvvv PRESENT LIVE REGION MESSAGE") for line in lines)


def click_beside_the_board(browser):
    left, top = browser.evaluate('[window.screenX + window.outerWidth - window.innerWidth, '
                                 'window.screenY + window.outerHeight - window.innerHeight]')
    x, y = left + 20, top + browser.evaluate('window.innerHeight') // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    time.sleep(0.1)
    subprocess.run(["xdotool", "click", "1"], check=True)


def main():
    folder, work = sys.argv[1], sys.argv[2]
    environment, orca, helpers = start_session(work)
    server = Server(folder)
    browser = None
    try:
        # The browser is the player's: it runs in Orca's session, with its home.
        os.environ.update(environment)
        browser = Browser(*WINDOW, headful=True)
        orca.set_mark()
        page = Page(browser, server.url("index.html"))
        orca.await_speech(r"^Finished loading Vantorex\.$", "the page's load")
        # The new tab's address bar has the keys; a click on the page beside the board gives
        # them to the page, as a person's would, a moment after the load. Orca may say nothing
        # of it, where its caret is in the page already: the caret's first step down, into the
        # board or onto the title above it, shows that the page has the keys.
        time.sleep(1)
        click_beside_the_board(browser)

        # Orca's caret goes down into the board, one cell at a time.
        orca.keys("Down")
        first = r"^%s\b" % words.name(1, 1, words.COVERED)
        # From above the title, the title comes first.
        orca.await_speech(r"^Vantorex\.$|" + first, "the first line down")
        if not any(re.search(first, said) for said in orca.heard_since_mark()):
            orca.keys("Down")
            orca.await_speech(first, "the line below the title")
        orca.keys("Right")
        orca.await_speech(r"^%s\b" % words.name(1, 2, words.COVERED), "a step right")
        print("PASS: the caret went to row 1, column 1, and one step right to column 2")

        # Orca's right click marks the cell it is on, and Orca says so unprompted.
        orca.keys("KP_Multiply")
        orca.await_speech(r"^%s$" % words.name(1, 2, words.MARKED), "after KP_Multiply")
        page.wait_for(1, 2, YELLOW)
        orca.expect_one_click("KP_Multiply")
        print("PASS: marking was heard, and the board shows the mark")

        # Its left click uncovers it, whatever it hides.
        orca.keys("KP_Divide")
        orca.await_speech(r"^%s$" % words.name(1, 2, UNCOVERED), "after KP_Divide")
        shown = Look(page.board(), 1, 2)
        if shown.colour in (SILVER, YELLOW):
            fail("after KP_Divide cell 1,2 shows %s" % shown)
        orca.expect_one_click("KP_Divide")
        print("PASS: uncovering was heard, and the board shows the cell uncovered")

        # The cells' own actions, a browser's click and context menu, as NVDA and other readers
        # press through them, reach the game too, and Orca speaks what they did.
        for action_name, wanted in (("showContextMenu", words.MARKED), ("click", UNCOVERED)):
            place = covered_cell(browser)
            cell = find_cell(place + words.COVERED)
            if cell is None:
                fail("no cell named %r in the browser's accessibility tree"
                     % (place + words.COVERED))
            actions = cell.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            if action_name not in names:
                fail("the cell %r offers the actions %s" % (place + words.COVERED, names))
            orca.set_mark()
            actions.doAction(names.index(action_name))
            orca.await_speech(r"^%s%s$" % (re.escape(place), wanted),
                              "after the action %s on %s" % (action_name, place))
            print("PASS: the cell's action %s on %swas heard" % (action_name, place))
        said = live_region_messages(orca.log)
        if said != 4:
            fail("Orca presented %d live region messages over the four presses" % said)
    except Failure as failure:
        fail(str(failure))
    finally:
        if browser:
            browser.close()
        server.close()
        stop_session(orca, helpers)


if __name__ == "__main__":
    main()
