#!/usr/bin/env python3
"""Plays the game's web page in headless Chromium with real presses and judges every step by
the rules, as the X11 end-to-end test judges the desktop game.

Usage: play_page.py PAGE_FOLDER FAILING_PAGE_FOLDER
The second folder holds the same page whose first press on a cell fails, for the error dialog.
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Browser, Failure, Server, deadline  # noqa: E402
from web_page import (RED, SILVER, SIZE, VIEWPORT, WHITE, YELLOW, Look, Page,  # noqa: E402
                      cell_rect, contrast)

# The window's button face, as Qt's Fusion style gives it on the desktop without a colour scheme.
BUTTON_FACE = (239, 239, 239)

# Runs in every page before the page's own scripts: notes each call of the clipboard's API by the
# page, and keeps the API apart for the check's own use.
CLIPBOARD_SPY = """
(() => {
  const clipboard = navigator.clipboard;
  window.clipboardCalls = [];
  window.checkClipboard = {};
  for (const name of ['read', 'readText', 'write', 'writeText']) {
    const real = clipboard[name].bind(clipboard);
    window.checkClipboard[name] = real;
    clipboard[name] = (...args) => {
      window.clipboardCalls.push(name);
      return real(...args);
    };
  }
})();
"""


def covered_pixel(x, y, background):
    in_cell = (20 <= x < 484 and 20 <= y < 484 and (x - 20) % 31 < 30 and (y - 20) % 31 < 30)
    return SILVER if in_cell else background


def first_cell_failing(board, check, look_of=Look):
    for i in range(1, 16):
        for j in range(1, 16):
            look = look_of(board, i, j)
            if not check(i, j, look):
                return 'cell %d,%d shows %s' % (i, j, look)
    return None


def expect(condition, message):
    if not condition:
        raise Failure(message)


def title_and_place(browser, page):
    title = browser.evaluate('document.title')
    expect(title == 'Vantorex', 'the page is titled %r' % title)
    width, height = VIEWPORT
    centred = ((width - SIZE) // 2, (height - SIZE) // 2)
    place = tuple(int(v) for v in page.origin)
    expect(place == centred, 'the board is at %s, not centred at %s' % (place, centred))


def covered_board(page):
    board = page.board()
    background = board.getpixel((0, 0))
    expect(background == BUTTON_FACE, 'the window shows #%02x%02x%02x around the cells' %
           background)
    for y in range(SIZE):
        for x in range(SIZE):
            shown = board.getpixel((x, y))
            if shown != covered_pixel(x, y, background):
                raise Failure('pixel %d,%d of the covered board is #%02x%02x%02x' % (
                    x, y, *shown))


# Tabs of odd and of even sizes: in an even one the centred board would lie at half a pixel.
TABS = [(1024, 768), (1023, 767)]


def painted_cells(shot):
    """Each cell's rectangle as the covered board is painted in the tab's screenshot, found
    from its silver pixels alone, by row and column."""
    width, height = shot.size
    pixels = shot.load()
    columns = [any(pixels[x, y] == SILVER for y in range(0, height, 1)) for x in range(width)]
    rows = [any(pixels[x, y] == SILVER for x in range(0, width, 1)) for y in range(height)]

    def runs(marks):
        found, start = [], None
        for k, mark in enumerate(marks + [False]):
            if mark and start is None:
                start = k
            elif not mark and start is not None:
                found.append((start, k))
                start = None
        return found

    across, down = runs(columns), runs(rows)
    expect(len(across) == 15 and len(down) == 15
           and all(b - a == 30 for a, b in across + down),
           'the covered board is painted in columns %s and rows %s, not 15 of 30 pixels each'
           % (across, down))
    return {(i, j): (across[j - 1][0], down[i - 1][0]) for i in range(1, 16)
            for j in range(1, 16)}


def painted_colour(shot, corner):
    return shot.getpixel((corner[0] + 2, corner[1] + 2))


# Cells at the board's corners and edges, by its middle, and the cell a press on a gap next to
# it once reached in a tab of an even size.
PIXEL_CELLS = [(1, 1), (1, 15), (15, 1), (15, 15), (8, 8), (14, 11), (2, 7), (9, 14)]


def cursor_at(browser, x, y):
    return browser.evaluate('(e => e && getComputedStyle(e).cursor)(document.elementFromPoint('
                            '%r, %r))' % (x, y))


def presses_by_the_pixel(browser, url):
    """In tabs of odd and even sizes, every press on a painted pixel of a cell's edge reaches
    that cell, and one on the painted gap or margin just beside it none; the pointer is a
    pointing hand over the one and the arrow over the other. The places are read from the
    screenshot, and each press is at its pixel's top left corner, which the browser rounds to
    no other pixel's."""
    try:
        for tab in TABS:
            browser.viewport(*tab)
            Page(browser, url)
            shot = browser.screenshot()
            cells = painted_cells(shot)
            where = 'in a %d x %d tab, ' % tab
            inside, beside = [], []
            for cell in PIXEL_CELLS:
                left, top = cells[cell]
                middle_x, middle_y = left + 15, top + 15
                inside += [(cell, (left, middle_y)), (cell, (left + 29, middle_y)),
                           (cell, (middle_x, top)), (cell, (middle_x, top + 29))]
                beside += [(cell, (left - 1, middle_y)), (cell, (left + 30, middle_y)),
                           (cell, (middle_x, top - 1)), (cell, (middle_x, top + 30))]
            for cell, (x, y) in beside:
                expect(painted_colour(shot, (x - 2, y - 2)) != SILVER,
                       '%sthe pixel %d,%d beside cell %d,%d is painted as a cell' % (
                           where, x, y, *cell))
                browser.press(x, y, 'left')
                browser.press(x, y, 'right')
            # The marker proves that every press before it has been handled.
            marker = (8, 1)
            marker_x, marker_y = cells[marker][0] + 15, cells[marker][1] + 15
            browser.press(marker_x, marker_y, 'right')
            now = wait_for_painted(browser, cells, marker, YELLOW, where)
            changed = [cell for cell in cells if cell != marker
                       and painted_colour(now, cells[cell]) != SILVER]
            expect(not changed, '%spresses on the gaps\' and margin\'s pixels beside cells '
                   'reached %s' % (where, ', '.join('%d,%d' % cell for cell in changed[:5])))
            browser.press(marker_x, marker_y, 'right')
            wait_for_painted(browser, cells, marker, SILVER, where)
            for cell, (x, y) in inside:
                browser.press(x, y, 'right')
                wait_for_painted(browser, cells, cell, YELLOW, where, 'a right press on its '
                                 'pixel %d,%d' % (x, y))
                browser.press(x, y, 'right')
                wait_for_painted(browser, cells, cell, SILVER, where, 'a second right press '
                                 'on its pixel %d,%d' % (x, y))
            for points, wanted, what in ((inside, 'pointer', 'a pointing hand'),
                                         (beside, 'default', 'the arrow')):
                for cell, (x, y) in points:
                    shown = cursor_at(browser, x, y)
                    expect(shown == wanted, '%sthe pointer at %d,%d, by cell %d,%d, is %r, '
                           'not %s' % (where, x, y, *cell, shown, what))
    finally:
        browser.viewport(*VIEWPORT)


def wait_for_painted(browser, cells, cell, colour, where, after='the presses'):
    until = deadline(20)
    while True:
        shot = browser.screenshot()
        if painted_colour(shot, cells[cell]) == colour:
            return shot
        if time.monotonic() > until:
            raise Failure('%swithin 20 s of %s, cell %d,%d did not show #%02x%02x%02x' % (
                where, after, *cell, *colour))
        time.sleep(0.05)


PALETTES = ('light', 'dark')


def contrast_theme(browser, palette):
    """Emulates a contrast theme, as a browser applies a Windows one, in its light or dark
    palette; None ends it."""
    features = [] if palette is None else [{'name': 'forced-colors', 'value': 'active'},
                                           {'name': 'prefers-color-scheme', 'value': palette}]
    browser.send('Emulation.setEmulatedMedia', features=features)


def theme_colour(browser, name):
    """A system colour of the theme, as the page's computed style gives it."""
    shown = browser.evaluate(
        '(e => { e.style.color = %r; document.body.append(e); const c = getComputedStyle(e)'
        '.color; e.remove(); return c.match(/[0-9.]+/g).slice(0, 3).map(Number); })'
        '(document.createElement("i"))' % name)
    return tuple(shown)


def state_of(look):
    """A cell's state as the game's own colours show it."""
    if look.colour == YELLOW:
        return 'marked'
    if look.colour == RED:
        return 'a mine'
    if look.colour == WHITE:
        return 'a count' if look.caption else 'empty'
    return 'covered' if look.colour == SILVER and not look.caption else str(look)


def cell_pixels(board, cell):
    left, top, width, height = cell_rect(*cell)
    return list(board.crop((left, top, left + width, top + height)).getdata())


def strongest(pixels, background):
    return max(contrast(p, background) for p in pixels)


def themed_board(page, before):
    """The board once the theme has repainted it, and it holds still."""
    last = page.wait_until('the board did not change with the theme',
                           lambda board: board.tobytes() != before.tobytes())
    until = deadline(20)
    while True:
        time.sleep(0.2)
        board = page.board()
        if board.tobytes() == last.tobytes():
            return board
        if time.monotonic() > until:
            raise Failure('within 20 s the themed board did not hold still')
        last = board


def contrast_themes(browser, url):
    """In both palettes of a contrast theme, each cell's state, after a game's presses, is read
    back from the screen alone: cells of one state look alike, and cells of different states
    differ, each from each other somewhere in the cell by 3:1 or more; the captions stand out
    from their cells by 4.5:1, the gaps and margin from every cell's edge by 3:1, and the title
    from the theme's own background by 4.5:1."""
    page = Page(browser, url)
    # Left presses on cells spread over the board, until it shows an empty cell, a count and a
    # mine, then marks on cells still covered.
    order = sorted(((i, j) for i in range(1, 16) for j in range(1, 16)),
                   key=lambda cell: (cell[0] * 7 + cell[1] * 11) % 23)
    for cell in order:
        board = page.board()
        states = {state_of(Look(board, i, j)) for i in range(1, 16) for j in range(1, 16)}
        if {'empty', 'a count', 'a mine'} <= states:
            break
        if Look(board, *cell).colour == SILVER:
            page.press(*cell)
            page.wait_changed(*cell, Look(board, *cell))
    covered = [(i, j) for i in range(1, 16) for j in range(1, 16)
               if state_of(Look(board, i, j)) == 'covered']
    for cell in covered[::max(1, len(covered) // 4)][:3]:
        page.press(*cell, 'right')
        board = page.wait_for(*cell, YELLOW)
    looks = {(i, j): Look(board, i, j) for i in range(1, 16) for j in range(1, 16)}
    states = {cell: state_of(look) for cell, look in looks.items()}
    expect(set(states.values()) == {'covered', 'empty', 'a count', 'marked', 'a mine'},
           'a game left cells in the states %s' % sorted(set(states.values())))
    # Cells of different counts are told apart by their digits.
    kinds = {cell: (state, looks[cell].pixels if state == 'a count' else None)
             for cell, state in states.items()}
    try:
        for palette in PALETTES:
            where = 'in the %s contrast theme, ' % palette
            contrast_theme(browser, palette)
            themed = themed_board(page, board)
            shown, seen = {}, {}
            for cell, kind in kinds.items():
                pixels = cell_pixels(themed, cell)
                key = bytes(v for p in pixels for v in p)
                other = shown.setdefault(kind, (cell, key))
                expect(other[1] == key, '%scells %d,%d and %d,%d, both %s, look different' % (
                    where, *other[0], *cell, kind[0]))
                other = seen.setdefault(key, (cell, kind))
                expect(other[1] == kind, '%scell %d,%d, %s, looks as cell %d,%d, %s' % (
                    where, *cell, kind[0], *other[0], other[1][0]))
            one = {}
            for kind, (cell, _) in shown.items():
                one.setdefault(kind[0], cell)
            for first in one:
                for second in one:
                    if first >= second:
                        continue
                    a, b = cell_pixels(themed, one[first]), cell_pixels(themed, one[second])
                    best = max(contrast(p, q) for p, q in zip(a, b))
                    expect(best >= 3, '%scells %s and %s differ by %.2f:1 at most' % (
                        where, first, second, best))
            for kind, (cell, _) in shown.items():
                pixels = cell_pixels(themed, cell)
                if looks[cell].caption:
                    inner = [p for k, p in enumerate(pixels) if 8 <= k % 30 < 22
                             and 8 <= k // 30 < 22]
                    background = max(set(inner), key=inner.count)
                    caption = strongest(inner, background)
                    expect(caption >= 4.5, '%sthe caption of cell %d,%d, %s, stands out from '
                           'it by %.2f:1' % (where, *cell, kind[0], caption))
            for (i, j), (left, top, width, height) in ((c, cell_rect(*c)) for c in kinds):
                middle_x, middle_y = left + width // 2, top + height // 2
                for edge, beside in (((left, middle_y), (left - 1, middle_y)),
                                     ((left + width - 1, middle_y), (left + width, middle_y)),
                                     ((middle_x, top), (middle_x, top - 1)),
                                     ((middle_x, top + height - 1), (middle_x, top + height))):
                    gap = contrast(themed.getpixel(edge), themed.getpixel(beside))
                    expect(gap >= 3, '%sthe gap beside cell %d,%d, %s, stands out from it by '
                           '%.2f:1' % (where, i, j, states[(i, j)], gap))
            canvas = theme_colour(browser, 'Canvas')
            title = browser.evaluate('(r => [r.x, r.y, r.width, r.height])(document.'
                                     'querySelector("h1").getBoundingClientRect())')
            left, top, width, height = (int(v) for v in title)
            shot = browser.screenshot((left, top, width, height))
            expect(shot.getpixel((0, 0)) == canvas, '%sthe title is on #%02x%02x%02x, not the '
                   "theme's background" % (where, *shot.getpixel((0, 0))))
            best = strongest(shot.getdata(), canvas)
            expect(best >= 4.5, '%sthe title stands out by %.2f:1' % (where, best))
            print('ok: %s: every cell read back, states apart by 3:1, captions by 4.5:1' %
                  palette, flush=True)
            board = themed
    finally:
        contrast_theme(browser, None)


def marks_and_other_presses(page):
    # A right press marks a cell, and opens no menu of the browser's over the board.
    page.browser.evaluate("window.menus = []; window.addEventListener('contextmenu', "
                          "(event) => window.menus.push(event.defaultPrevented))")
    page.press(3, 3, 'right')
    page.wait_for(3, 3, YELLOW)
    menus = page.browser.evaluate('window.menus')
    expect(menus == [True], "a right press left the browser's menus %s to open" % menus)
    page.press(3, 3, 'right')
    page.wait_for(3, 3, SILVER)
    # Each press of a double click toggles once, so the cell ends as it began.
    page.browser.double_press(*page.centre(5, 5), 'right')
    # A middle press's own action, an autoscroll where the browser has it, is stopped; this
    # browser may have none to show.
    page.browser.evaluate("window.middles = []; window.addEventListener('mousedown', (event) => "
                          "{ if (event.button === 1) window.middles.push(event.defaultPrevented); "
                          "})")
    page.press(5, 7, 'middle')
    # The extra buttons would take the tab back and forward, and the game with it.
    address = page.browser.evaluate('location.href')
    for button in ('back', 'forward'):
        page.press(6, 6, button)
        time.sleep(0.5)
        now = page.browser.evaluate('location.href')
        expect(now == address, 'a %s press took the tab from %s to %s' % (button, address, now))
    for gap in ((50, 115), (65, 143), (143, 143), (10, 10), (495, 300)):
        at = (page.origin[0] + gap[0], page.origin[1] + gap[1])
        page.browser.press(*at, 'left')
        page.browser.press(*at, 'right')
    # The marker proves that every press before it has been handled.
    page.press(15, 15, 'right')
    board = page.wait_for(15, 15, YELLOW)
    changed = first_cell_failing(board, lambda i, j, look: (i, j) == (15, 15) or (
        look.colour == SILVER and not look.caption))
    expect(changed is None, 'after marks, middle, back and forward presses and presses between '
           'the cells, %s' % changed)
    middles = page.browser.evaluate('window.middles')
    expect(middles == [True], "middle presses left the browser its own action: %s" % middles)
    page.press(15, 15, 'right')
    page.wait_for(15, 15, SILVER)


def page_with_history(browser, url):
    """The page in a tab that can go both back and forward, for the mouse's extra buttons. The
    pages either side ask for no icon, which the server has not."""
    other = 'data:text/html,<title>%s</title><link rel="icon" href="data:,">'
    browser.navigate(other % 'before')
    browser.navigate(url)
    browser.navigate(other % 'after')
    browser.go(-1)
    history = browser.send('Page.getNavigationHistory')
    at, entries = history['currentIndex'], history['entries']
    expect(0 < at < len(entries) - 1 and entries[at]['url'] == url,
           'the tab went back to %s, not to the page between two others' % entries[at]['url'])
    return Page(browser)


def middle_presses_leave_the_clipboard(page):
    """The middle button does nothing, and the page neither reads nor writes the player's
    clipboard, which on Linux the browser pastes from with that button."""
    browser = page.browser
    text = "the player's own text"
    browser.evaluate('checkClipboard.writeText(%s)' % json.dumps(text), wait=True)
    for at in (page.centre(7, 7), page.centre(1, 15), page.centre(15, 8),
               (page.origin[0] + 143, page.origin[1] + 143)):
        browser.press(*at, 'middle')
    # The marker proves that every press before it has been handled.
    page.press(15, 1, 'right')
    board = page.wait_for(15, 1, YELLOW)
    changed = first_cell_failing(board, lambda i, j, look: (i, j) == (15, 1) or (
        look.colour == SILVER and not look.caption))
    expect(changed is None, 'after middle presses, %s' % changed)
    page.press(15, 1, 'right')
    page.wait_for(15, 1, SILVER)
    calls = browser.evaluate('clipboardCalls')
    expect(calls == [], 'middle presses made the page call the clipboard: %s' % calls)
    kept = browser.evaluate('checkClipboard.readText()', wait=True)
    expect(kept == text, 'after middle presses the clipboard holds %r, not %r' % (kept, text))


def chorded_presses(page, board):
    """A press of one button while the other is held reaches the cell as the press it is: left
    held, a right press marks an uncovered cell; right held, a left press uncovers it again."""
    looks = {(i, j): Look(board, i, j) for i in range(1, 16) for j in range(1, 16)}
    number = next(cell for cell, look in looks.items() if look.colour == WHITE and look.caption)
    empty = next((cell for cell, look in looks.items()
                  if look.colour == WHITE and not look.caption), None)
    for cell in filter(None, (number, empty)):
        before = looks[cell]
        page.browser.chord(*page.centre(*cell), 'left', 'right')
        marked = Look(page.wait_for(*cell, YELLOW), *cell)
        expect(marked.caption == before.caption,
               'marked with the left button held, cell %d,%d shows %s' % (*cell, marked))
        page.browser.chord(*page.centre(*cell), 'right', 'left')
        page.wait_until('cell %d,%d, unmarked and pressed with the right button held, did not '
                        'show %s again' % (*cell, before),
                        lambda shown: Look(shown, *cell) == before)


def uncover_everything(page, same_pixels=True):
    """Presses every covered cell, judging each press, and returns the board it leaves. Where
    the page shows the board at its own size, cells of the same count show the same pixels."""
    board = page.board()
    regions = {}
    for i in range(1, 16):
        for j in range(1, 16):
            if page.Look(board, i, j).colour != SILVER:
                continue
            # A double click uncovers twice, which shows the same as once.
            if (i + j) % 3 == 0:
                page.double_press(i, j)
            else:
                page.press(i, j)
            after = page.wait_changed(i, j, page.Look(board, i, j))
            opened = {(r, c) for r in range(1, 16) for c in range(1, 16)
                      if page.Look(board, r, c).colour == SILVER
                      and page.Look(after, r, c).colour != SILVER}
            look = page.Look(after, i, j)
            if look.colour == WHITE and not look.caption:
                regions[(i, j)] = opened
            else:
                expect(opened == {(i, j)}, 'a left press on %d,%d uncovered %s' % (
                    i, j, sorted(opened)))
            if look.colour == YELLOW:
                raise Failure('a left press marked cell %d,%d' % (i, j))
            board = after

    mines = set()

    def uncovered(i, j, look):
        if look.colour == RED:
            mines.add((i, j))
        return look.colour == WHITE or (look.colour == RED and look.dark)

    failing = first_cell_failing(board, uncovered, page.Look)
    expect(failing is None, 'with every cell pressed, %s' % failing)
    expect(0 < len(mines) <= 15, '%d mines were found' % len(mines))

    glyphs, empty = {}, set()
    for i in range(1, 16):
        for j in range(1, 16):
            if (i, j) in mines:
                continue
            around = sum((i + di, j + dj) in mines for di in (-1, 0, 1) for dj in (-1, 0, 1))
            look = page.Look(board, i, j)
            expect(look.caption == (around > 0), 'cell %d,%d has %d mines around and shows %s' %
                   (i, j, around, look))
            if around == 0:
                empty.add((i, j))
                continue
            expect(look.dark, 'cell %d,%d shows its count in no black' % (i, j))
            # Cells with the same count show the same digit, and different counts differ.
            known = glyphs.setdefault(around, look.pixels)
            expect(not same_pixels or known == look.pixels,
                   'cells with %d mines around show different digits' % around)
    expect(not same_pixels or len(set(glyphs.values())) == len(glyphs),
           'two different counts look the same')

    # Each press on an empty cell opened exactly its side-by-side region of empty cells.
    for start, opened in regions.items():
        expected, todo = {start}, [start]
        while todo:
            r, c = todo.pop()
            for step in ((r - 1, c), (r, c + 1), (r + 1, c), (r, c - 1)):
                if step in empty and step not in expected:
                    expected.add(step)
                    todo.append(step)
        expect(opened == expected, 'a press on the empty cell %d,%d opened %s, not %s' % (
            *start, sorted(opened), sorted(expected)))

    # Marks toggle between yellow and silver on an uncovered cell too, leaving its caption.
    mine = min(mines)
    page.press(*mine, 'right')
    expect(page.Look(page.wait_for(*mine, YELLOW), *mine).dark,
           'a mark hid the X of %d,%d' % mine)
    page.press(*mine, 'right')
    expect(page.Look(page.wait_for(*mine, SILVER), *mine).dark,
           'an unmarked mine %d,%d shows no X' % mine)
    return board


def new_board_each_load(browser, url, first):
    """Another load brings another board: a cell soon shows what it did not on the first."""
    page = Page(browser, url)
    for i in range(1, 16):
        for j in range(1, 16):
            board = page.board()
            if Look(board, i, j).colour != SILVER:
                continue
            page.press(i, j)
            shown = Look(page.wait_changed(i, j, Look(board, i, j)), i, j)
            if shown != Look(first, i, j):
                return
    raise Failure('a second load brought the same board back')


# Holds the page's module back until the check lets it go, as a slow phone would: the covered
# board shows, busy, meanwhile.
HELD_MODULE = """
(() => {
  const instantiate = WebAssembly.instantiate;
  let release;
  const released = new Promise((resolve) => { release = resolve; });
  window.releaseModule = release;
  WebAssembly.instantiate = (...given) => released.then(() => instantiate(...given));
})();
"""


def press_before_the_module(browser, url):
    """A press on the covered board made before the module is ready is played once it is."""
    held = browser.send('Page.addScriptToEvaluateOnNewDocument', source=HELD_MODULE)
    try:
        browser.navigate(url)
        board = ('(b => b && [b.ariaBusy, ...(r => [r.x, r.y, r.width])'
                 '(b.getBoundingClientRect())])(document.getElementById("board"))')
        until = deadline(60)
        while True:
            shown = browser.evaluate(board)
            if shown and shown[0] == 'true' and shown[3] == SIZE:
                break
            if time.monotonic() > until:
                raise Failure('within 60 s the held module\'s page showed no busy board: %s'
                              % shown)
            time.sleep(0.1)
        page = Page(browser, origin=tuple(shown[1:3]))
        before = Look(page.board(), 8, 8)
        expect(before.colour == SILVER, 'cell 8,8 of the busy board shows %s' % before)
        page.press(8, 8)
        time.sleep(0.5)
        expect(browser.evaluate('document.getElementById("board").ariaBusy') == 'true',
               'the board was ready before the module was let go')
        browser.evaluate('releaseModule()')
        try:
            page.wait_changed(8, 8, before)
        except Failure:
            raise Failure('a press made while the module loaded was lost: cell 8,8 still '
                          'shows %s' % Look(page.board(), 8, 8))
    finally:
        browser.send('Page.removeScriptToEvaluateOnNewDocument', identifier=held['identifier'])


def small_window_scrolls(browser, page):
    board = page.board()
    browser.viewport(300, 240)
    try:
        size = browser.evaluate('[document.documentElement.scrollWidth, '
                                'document.documentElement.scrollHeight]')
        expect(size[0] >= SIZE and size[1] >= SIZE,
               'a 300 x 240 page scrolls over %s, less than the board' % size)
        rect = browser.evaluate('(r => [r.width, r.height])(document.getElementById("board")'
                                '.getBoundingClientRect())')
        expect(rect == [SIZE, SIZE], 'in a 300 x 240 page the board is %s' % rect)
        # Scrolled to either end, the page shows that corner of the board as it was, unscaled.
        browser.evaluate('window.scrollTo(0, 0)')
        shown = browser.screenshot().crop((0, 0, 200, 200))
        expect(shown.tobytes() == board.crop((0, 0, 200, 200)).tobytes(),
               "scrolled to its start, the page does not show the board's corner as it was")
        browser.evaluate('window.scrollTo(10000, 10000)')
        shown = browser.screenshot().crop((100, 40, 300, 240))
        expect(shown.tobytes() == board.crop((305, 305, SIZE, SIZE)).tobytes(),
               "scrolled to its end, the page does not show the board's corner as it was")
    finally:
        browser.viewport(*VIEWPORT)
        browser.evaluate('window.scrollTo(0, 0)')


DIALOG_LINES = ['Press OK to ignore and risk data corruption.', 'Press Cancel to kill the program.']


def dialog_buttons(browser):
    """The error dialog's buttons, by their places on the page, once the dialog is open; its
    title and lines are judged on the way."""
    until = deadline(20)
    while time.monotonic() < until:
        shown = browser.evaluate(
            '(d => d && d.open ? {title: d.querySelector("h2").textContent, text: '
            'd.querySelector("p").textContent, buttons: [...d.querySelectorAll("button")].map('
            'b => (r => [b.textContent, r.x + r.width / 2, r.y + r.height / 2])('
            'b.getBoundingClientRect()))} : null)(document.querySelector("dialog"))')
        if shown:
            expect(shown['title'] == 'vantorex', "the error dialog is titled %r, not the "
                   "program's name, vantorex" % shown['title'])
            lines = shown['text'].split('\n')
            expect(len(lines) == 4 and lines[0].endswith('.') and lines[1] == ''
                   and lines[2:] == DIALOG_LINES, 'the error dialog says %r' % shown['text'])
            buttons = {name: (int(x), int(y)) for name, x, y in shown['buttons']}
            expect(list(buttons) == ['OK', 'Cancel'], 'the error dialog offers %s' %
                   list(buttons))
            return buttons
        time.sleep(0.1)
    raise Failure('no error dialog came up: the page shows %r' %
                  browser.evaluate('document.body.innerText'))


def dialog_open(browser):
    return browser.evaluate('document.querySelector("dialog").open')


def error_dialog(browser, url):
    page = Page(browser, url)
    page.press(8, 8)
    buttons = dialog_buttons(browser)
    (left, top), (right, _) = buttons['OK'], buttons['Cancel']
    answers = (left - 45, top - 20, right + 45, top + 20)
    with_dialog = browser.screenshot().crop(answers)
    # The dialog waits for its answer: a press on the board beside it neither reaches a cell
    # nor hides the dialog behind the board.
    page.press(15, 1, 'right')
    page.press(15, 1)
    time.sleep(1)
    expect(Look(page.board(), 15, 1).colour == SILVER,
           'a press on the board beside the error dialog reached the cell')
    expect(browser.screenshot().crop(answers).tobytes() == with_dialog.tobytes(),
           "after a press beside it, the error dialog's buttons are no longer shown")
    browser.press(*buttons['OK'])
    until = deadline(20)
    while dialog_open(browser):
        if time.monotonic() > until:
            raise Failure('the dialog did not close on OK')
        time.sleep(0.1)
    # OK goes on with the game: the dialog is gone and the board takes presses again.
    page.press(1, 1, 'right')
    page.wait_for(1, 1, YELLOW)

    for answer in ('Cancel', 'Escape'):
        page = Page(browser, url)
        page.press(8, 8)
        buttons = dialog_buttons(browser)
        if answer == 'Escape':
            browser.key('Escape', 27)
        else:
            browser.press(*buttons['Cancel'])
        game_ended(browser, answer)


def game_ended(browser, answer):
    """Cancel, and Escape, which is Cancel as on the desktop, end the game: the page says it has
    ended and shows no board to go on with."""
    ended = 'The game has ended. Reload the page to play again.'
    until = deadline(20)
    said = 'document.getElementById("notice").innerText.trim()'
    while browser.evaluate(said) != ended:
        if time.monotonic() > until:
            raise Failure('after %s on the error dialog the page says %r' % (
                answer, browser.evaluate(said)))
        time.sleep(0.1)
    expect(browser.evaluate('document.getElementById("board").hidden'),
           'after %s on the error dialog the board is still shown' % answer)


def themed_dialog(browser, url):
    """In both palettes of a contrast theme, the error dialog and the page's closing line are
    in the theme's colours: each on the theme's background, its words, title and buttons
    standing out by 4.5:1."""
    try:
        for palette in PALETTES:
            where = 'in the %s contrast theme, ' % palette
            contrast_theme(browser, None)
            page = Page(browser, url)
            contrast_theme(browser, palette)
            page.press(8, 8)
            buttons = dialog_buttons(browser)
            canvas = theme_colour(browser, 'Canvas')
            time.sleep(0.5)
            for part in ('#error h2', '#error-text', '#error button'):
                box = browser.evaluate('(r => [r.x, r.y, r.width, r.height])(document.'
                                       'querySelector(%r).getBoundingClientRect())' % part)
                shot = browser.screenshot(tuple(int(v) for v in box))
                background = shot.getpixel((1, 1))
                best = strongest(shot.getdata(), background)
                expect(best >= 4.5, "%sthe error dialog's %s stands out by %.2f:1" % (
                    where, part, best))
                if part != '#error button':
                    expect(background == canvas, "%sthe error dialog's %s is on #%02x%02x%02x, "
                           "not the theme's background" % (where, part, *background))
            browser.press(*buttons['Cancel'])
            game_ended(browser, 'Cancel')
            box = browser.evaluate('(r => [r.x, r.y, r.width, r.height])(document.'
                                   'getElementById("notice").getBoundingClientRect())')
            shot = browser.screenshot(tuple(int(v) for v in box))
            best = strongest(shot.getdata(), canvas)
            expect(shot.getpixel((0, 0)) == canvas and best >= 4.5, "%sthe closing line is on "
                   "#%02x%02x%02x and stands out by %.2f:1" % (where, *shot.getpixel((0, 0)),
                                                               best))
    finally:
        contrast_theme(browser, None)


class Steps:
    """A check's steps: each one run, and said with its time once it has passed."""

    def __init__(self):
        self.passed = []

    def __call__(self, name, run):
        started = time.monotonic()
        result = run()
        self.passed.append(name)
        print('ok: %s (%.1f s)' % (name, time.monotonic() - started), flush=True)
        return result


def no_faults(browser):
    expect(not browser.faults, 'over the loads: %s' % '; '.join(browser.faults))


def main():
    page_folder, failing_folder = sys.argv[1:3]
    pages, failing = Server(page_folder), Server(failing_folder)
    browser = Browser(*VIEWPORT)
    try:
        browser.send('Page.addScriptToEvaluateOnNewDocument', source=CLIPBOARD_SPY)
        # The check's own clipboard text needs the page's permission and focus, as a player's
        # tab has them.
        browser.send('Browser.grantPermissions',
                     permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
        browser.send('Emulation.setFocusEmulationEnabled', enabled=True)
        step = Steps()
        url = pages.url('index.html')
        page = page_with_history(browser, url)
        step('the page is titled Vantorex, with the board centred', lambda:
             title_and_place(browser, page))
        step('the covered board, pixel for pixel', lambda: covered_board(page))
        step('right, double right, middle and extra buttons\' presses, and presses between '
             'cells', lambda:
             marks_and_other_presses(page))
        step('in tabs of odd and even sizes, presses on the painted pixels beside the cells '
             'reach none, and those on the cells\' edges reach them; a pointing hand over the '
             'cells and the arrow beside them', lambda: presses_by_the_pixel(browser, url))
        step('in both palettes of a contrast theme, every cell read back from the screen',
             lambda: contrast_themes(browser, url))
        page = Page(browser, url)
        step("middle presses leave the player's clipboard alone", lambda:
             middle_presses_leave_the_clipboard(page))
        uncovered = step('left presses uncover by the rules: numbers, spreads and mines', lambda:
                         uncover_everything(page))
        step('a press of one button while the other is held reaches the cell', lambda:
             chorded_presses(page, uncovered))
        step('a page smaller than the board scrolls, and the board keeps its size', lambda:
             small_window_scrolls(browser, page))
        step('another load brings another board', lambda:
             new_board_each_load(browser, url, uncovered))
        step('a press made before the module is ready is played once it is', lambda:
             press_before_the_module(browser, url))
        step("the error dialog, titled vantorex: its OK goes on and its Cancel and Escape end "
             "the game", lambda: error_dialog(browser, failing.url('index.html')))
        step('in both palettes of a contrast theme, the error dialog and the closing line '
             'in its colours', lambda: themed_dialog(browser, failing.url('index.html')))
        step('no request failed, and the console showed no error', lambda: no_faults(browser))
    except Failure as failure:
        print('web page: %s' % failure, flush=True)
        return 1
    finally:
        browser.close()
        pages.close()
        failing.close()
    print('web page: all %d steps passed in headless Chromium' % len(step.passed))
    return 0


if __name__ == '__main__':
    sys.exit(main())
