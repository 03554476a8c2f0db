#!/usr/bin/env python3
"""Reads the game's web page as a browser's assistive technology does, through Chromium's own
accessibility tree, and judges by the rules every cell's name and everything the page says.

The board is pressed with the mouse and through the cells a reader finds, as a
reader's click and context menu reach them, and the pixels are judged beside the names.

Usage: read_page.py PAGE_FOLDER FAILING_PAGE_FOLDER
The second folder holds the same page whose first press on a cell fails, for the error dialog.
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Browser, Failure, Server, deadline  # noqa: E402
from play_page import Steps, covered_board, dialog_buttons, expect, no_faults  # noqa: E402
from web_page import RED, SILVER, VIEWPORT, WHITE, YELLOW, Look, Page  # noqa: E402
import reader_words as words  # noqa: E402

CELLS = [(i, j) for i in range(1, 16) for j in range(1, 16)]
# Notes what the live region says, line by line, as it says it; and every name or line that
# came in the frame that changed a cell's look, before the board could show the change.
LISTEN = """
(() => {
  const region = document.getElementById('said');
  window.heard = [];
  window.early = [];
  let frame = 0, changed = -1;
  const count = () => {
    frame++;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
  new MutationObserver((records) => records.forEach((record) => {
    if (record.attributeName === 'style')
      changed = frame;
    else if (frame === changed)
      early.push(record.target.getAttribute('aria-label'));
  })).observe(document.getElementById('board'),
              {subtree: true, attributes: true, attributeFilter: ['style', 'aria-label']});
  new MutationObserver((records) => records.forEach((record) => record.addedNodes.forEach(
      (line) => {
        heard.push(line.textContent);
        if (frame === changed)
          early.push(line.textContent);
      }))).observe(region, {childList: true});
})()
"""


def cell_script(cell, then):
    """A script that does `then` to the cell a reader finds at that row and column."""
    return 'document.querySelectorAll("[role=row]")[%d].children[%d].%s' % (
        cell[0] - 1, cell[1] - 1, then)


def ax_value(node, key):
    return node.get(key, {}).get('value')


class Reader:
    """The page as the accessibility tree shows it."""

    def __init__(self, browser):
        self.browser = browser

    def tree(self):
        nodes = self.browser.send('Accessibility.getFullAXTree')['nodes']
        return {node['nodeId']: node for node in nodes}

    def board(self):
        """The grid's cells, by row and column, from the grid's own rows; fails where the tree
        holds anything but one grid of 15 rows of 15 cells."""
        nodes = self.tree()
        grids = [n for n in nodes.values() if ax_value(n, 'role') == 'grid' and not n['ignored']]
        expect(len(grids) == 1, 'the page shows %d grids to a reader' % len(grids))
        grid = grids[0]
        expect(ax_value(grid, 'name') == 'The Vantorex board',
               'the grid is named %r' % ax_value(grid, 'name'))
        rows = [nodes[c] for c in grid.get('childIds', []) if not nodes[c]['ignored']]
        expect([ax_value(r, 'role') for r in rows] == ['row'] * 15,
               'the grid holds %s' % [ax_value(r, 'role') for r in rows])
        names = {}
        for i, row in enumerate(rows, 1):
            cells = [nodes[c] for c in row.get('childIds', []) if not nodes[c]['ignored']]
            expect([ax_value(c, 'role') for c in cells] == ['gridcell'] * 15,
                   'row %d holds %s' % (i, [ax_value(c, 'role') for c in cells]))
            for j, cell in enumerate(cells, 1):
                names[(i, j)] = ax_value(cell, 'name') or ''
        return names

    def board_once_shown(self):
        """The grid's cells, once a reader finds the grid, within 20 s."""
        until = deadline(20)
        while True:
            try:
                return self.board()
            except Failure:
                if time.monotonic() > until:
                    raise
                time.sleep(0.05)

    def heard(self):
        return self.browser.evaluate('heard')

    def live_region(self):
        nodes = self.tree().values()
        return [n for n in nodes if any(p['name'] == 'live' and p['value']['value'] == 'polite'
                                        for p in n.get('properties', []))
                and ax_value(n, 'role') != 'grid']


def state_of(name, cell):
    prefix = words.name(*cell, '')
    expect(name.startswith(prefix), 'cell %d,%d is named %r' % (*cell, name))
    state = name[len(prefix):]
    expect(words.STATE.match(state), 'cell %d,%d is named %r' % (*cell, name))
    return state


def judge_names(names, board, captions):
    """Each name says what the cell shows, and a cell's number, once shown, stays: captions holds
    what each cell's name has said its caption is."""
    for cell in CELLS:
        state = state_of(names[cell], cell)
        look = Look(board, *cell)
        kind, _, caption = state.partition(', ')
        if kind == words.MINE:
            kind, caption = words.MINE, words.MINE
        wanted = {SILVER: words.COVERED, WHITE: words.UNCOVERED, YELLOW: words.MARKED,
                  RED: words.MINE}.get(
            look.colour)
        expect(kind == wanted, 'cell %d,%d shows %s and is named %r' % (*cell, look,
                                                                          names[cell]))
        shown = caption not in ('', 'empty')
        expect(shown == look.caption, 'cell %d,%d shows %s and is named %r' % (
            *cell, look, names[cell]))
        if shown:
            known = captions.setdefault(cell, caption)
            expect(known == caption, 'cell %d,%d was named with %s, and now with %s' % (
                *cell, known, caption))


class Play:
    """Presses one at a time, each judged: what the page says of it, the names, the pixels."""

    def __init__(self, page):
        self.page = page
        self.reader = Reader(page.browser)
        self.captions = {}
        self.said = 0
        page.browser.evaluate(LISTEN)

    def wait_for_saying(self, count, what):
        until = deadline(20)
        while True:
            heard = self.reader.heard()
            if len(heard) >= count:
                return heard
            if time.monotonic() > until:
                raise Failure('%s: the page said %s and nothing more within 20 s' % (what,
                                                                                     heard))
            time.sleep(0.05)

    def press(self, cell, how):
        """Presses the cell: 'left', 'right', 'middle' with the mouse, 'click' or
        'menu' as a reader does on the cell it finds, 'double right' twice at once."""
        before_board, before_names = self.page.board(), self.reader.board()
        said = len(self.reader.heard())
        if how in ('left', 'right', 'middle'):
            self.page.press(*cell, how)
        elif how == 'double right':
            self.page.browser.double_press(*self.page.centre(*cell), 'right')
        else:
            event = ('click()' if how == 'click' else
                     "dispatchEvent(new MouseEvent('contextmenu', "
                     "{bubbles: true, cancelable: true}))")
            self.page.browser.evaluate(cell_script(cell, event))
        presses = {'middle': 0, 'double right': 2}.get(how, 1)
        what = '%s press on %d,%d' % (how, *cell)
        if presses == 0:
            return self.after_nothing(what, said)
        # What is said comes after the renaming and the repaint that it follows.
        heard = self.wait_for_saying(said + presses, what)
        names, board = self.reader.board(), self.page.board()
        judge_names(names, board, self.captions)
        opened = [c for c in CELLS if names[c].endswith(': ' + words.EMPTY)
                  and not before_names[c].endswith(': ' + words.EMPTY)]
        wanted = words.announcement(names[cell], len(opened))
        expect(heard[-1] == wanted, 'after a %s the page said %r, not %r' % (
            what, heard[-1], wanted))
        if how == 'double right':
            expect(Look(board, *cell) == Look(before_board, *cell),
                   'a double right press left %d,%d showing %s' % (*cell, Look(board, *cell)))
            expect(heard[-2] != heard[-1], 'a double right press said %s' % heard[-2:])
        changed = [c for c in CELLS if c != cell and Look(board, *c).colour != SILVER
                   and Look(before_board, *c).colour == SILVER and c not in opened]
        expect(not changed, 'a %s changed %s too' % (what, changed))
        expect(len(self.reader.heard()) == said + presses, 'a %s was said %d times: %s' % (
            what, len(self.reader.heard()) - said, self.reader.heard()[said:]))
        lines = self.page.browser.evaluate('document.getElementById("said").children.length')
        expect(lines == 1, 'after a %s the live region holds %d lines' % (what, lines))
        early = self.page.browser.evaluate('early')
        expect(not early, 'a reader was told %r before the board showed the change' % early[:1])
        before, after = Look(before_board, *cell), Look(board, *cell)
        if how in ('right', 'menu'):
            wanted = SILVER if before.colour == YELLOW else YELLOW
            expect(after.colour == wanted, 'a %s left the cell showing %s' % (what, after))
        elif how in ('left', 'click') and before.colour == SILVER:
            expect(after.colour in (WHITE, RED), 'a %s left the cell showing %s' % (what, after))
        return heard[-1]

    def after_nothing(self, what, said):
        # A mark and its removal, after the press, prove that the press has been handled.
        marker = next(c for c in CELLS if Look(self.page.board(), *c).colour == SILVER)
        self.page.press(*marker, 'right')
        self.page.press(*marker, 'right')
        heard = self.wait_for_saying(said + 2, 'the marks after a %s' % what)
        expect(len(heard) == said + 2 and heard[said].endswith(': marked'),
               'after a %s and a mark, the page said %s' % (what, heard[said:]))


def the_grid(page):
    reader = Reader(page.browser)
    # The cells join the page just after the board first shows.
    names = reader.board_once_shown()
    wrong = [(c, names[c]) for c in CELLS if names[c] != words.name(*c, words.COVERED)]
    expect(not wrong, 'at first, the cells are named %s' % wrong[:3])
    regions = reader.live_region()
    expect(len(regions) == 1, 'the page has %d polite live regions besides the board' %
           len(regions))
    # Where a reader's pointer commands click, the cell they name is under it.
    places = page.browser.evaluate(
        '[...document.querySelectorAll("[role=gridcell]")].map(c => (r => [r.x, r.y, r.width, '
        'r.height])(c.getBoundingClientRect()))')
    for cell, place in zip(CELLS, places):
        left, top = page.centre(*cell)
        wanted = [left - 15, top - 15, 30, 30]
        expect([round(v) for v in place] == wanted, 'the reader finds cell %d,%d at %s, '
               'not over the cell drawn at %s' % (*cell, place, wanted))


def presses_by_the_rules(page):
    """Every kind of press, with the mouse and as a reader presses, then every cell pressed."""
    play = Play(page)
    play.press((3, 3), 'right')
    play.press((3, 3), 'menu')
    play.press((3, 4), 'menu')
    play.press((3, 4), 'right')
    play.press((5, 5), 'double right')
    play.press((5, 7), 'middle')
    play.press((5, 7), 'click')
    # The same press again changes nothing, and says so again.
    first = play.press((5, 7), 'left')
    expect(play.press((5, 7), 'left') == first, 'a second press on 5,7 said otherwise')
    kinds = set()
    for n, cell in enumerate(CELLS):
        if Look(page.board(), *cell).colour != SILVER:
            continue
        said = play.press(cell, 'click' if n % 2 else 'left')
        kinds.add('mine' if said.endswith(': ' + words.MINE) else 'spread' if '; ' in said
                  else 'empty' if said.endswith(': ' + words.EMPTY) else 'number')
    expect({'mine', 'number'} <= kinds, 'the presses found only %s' % sorted(kinds))
    # Every count a name has said is the count of mines around the cell.
    names = play.reader.board()
    mines = {c for c in CELLS if names[c].endswith(': ' + words.MINE)}
    for (i, j), caption in play.captions.items():
        around = sum((i + di, j + dj) in mines for di in (-1, 0, 1) for dj in (-1, 0, 1))
        expect(caption == (words.MINE if (i, j) in mines else str(around)),
               'cell %d,%d has %d mines around and was named with %s' % (i, j, around,
                                                                         caption))
    empty = [c for c in CELLS if names[c].endswith('empty')]
    for i, j in empty:
        around = sum((i + di, j + dj) in mines for di in (-1, 0, 1) for dj in (-1, 0, 1))
        expect(around == 0, 'cell %d,%d has %d mines around and is named empty' % (i, j, around))
    # A mark on an uncovered cell keeps its caption in the name.
    play.press(min(mines), 'menu')
    play.press(min(mines), 'right')


def reader_waits_for_the_dialog(browser, url):
    """A dialog that waits for its answer holds back a reader's presses, as it does the
    mouse's, and is all a reader finds until it is answered."""
    page = Page(browser, url)
    reader = Reader(browser)
    page.press(8, 8)
    buttons = dialog_buttons(browser)
    for cell in ((15, 1), (1, 15)):
        browser.evaluate(cell_script(cell, 'click()'))
    time.sleep(1)
    grids = [n for n in reader.tree().values() if ax_value(n, 'role') == 'grid'
             and not n['ignored']]
    expect(not grids, 'beside the error dialog, a reader still finds the board')
    expect(Look(page.board(), 15, 1).colour == SILVER, 'a reader\'s press beside the error '
           'dialog uncovered 15,1')
    browser.press(*buttons['OK'])
    names = reader.board_once_shown()
    expect(names[(15, 1)] == words.name(15, 1, words.COVERED)
           and names[(1, 15)] == words.name(1, 15, words.COVERED),
           'beside the error dialog, a reader\'s press reached a cell: %s, %s' % (
               names[(15, 1)], names[(1, 15)]))


def main():
    page_folder, failing_folder = sys.argv[1:3]
    pages, failing = Server(page_folder), Server(failing_folder)
    browser = Browser(*VIEWPORT)
    try:
        step = Steps()
        page = Page(browser, pages.url('index.html'))
        step('a reader finds a grid of 15 rows of 15 covered cells, each where it is drawn', lambda:
             the_grid(page))
        step('the grid adds nothing to the covered board\'s pixels', lambda: covered_board(page))
        step('every press is said once, and names follow the board, by the rules', lambda:
             presses_by_the_rules(page))
        step('the error dialog holds back a reader\'s presses', lambda:
             reader_waits_for_the_dialog(browser, failing.url('index.html')))
        step('no request failed, and the console showed no error', lambda: no_faults(browser))
    except Failure as failure:
        print('web reader tree: %s' % failure, flush=True)
        return 1
    finally:
        browser.close()
        pages.close()
        failing.close()
    print('web reader tree: all %d steps passed in headless Chromium' % len(step.passed))
    return 0


if __name__ == '__main__':
    sys.exit(main())
