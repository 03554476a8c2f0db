"""The game's web page as the checks and the benchmark open it in Chromium: its board and
cells as a desktop tab and a phone show them, pressed with the mouse or by touch, and its
service worker's release."""

import hashlib
import os
import re
import subprocess
import time

from PIL import Image

from browser import Failure, deadline

PROJECT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')

SILVER, WHITE, RED, YELLOW = (192, 192, 192), (255, 255, 255), (255, 0, 0), (255, 255, 0)
BLACK = (0, 0, 0)
SIZE = 505
# Odd, so that the centred board lies on whole pixels, as the browser would place it anyway.
VIEWPORT = (801, 701)


def cell_rect(row, column):
    return (20 + 31 * (column - 1), 20 + 31 * (row - 1), 30, 30)


def luminance(colour):
    """WCAG's relative luminance of an RGB colour."""
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def is_covered(board):
    """Every cell shows silver, read where a cell's colour is read, at its corner."""
    return all(board.getpixel((cell_rect(i, j)[0] + 2, cell_rect(i, j)[1] + 2)) == SILVER
               for i in range(1, 16) for j in range(1, 16))


class Look:
    def __init__(self, board, row, column):
        left, top, width, height = cell_rect(row, column)
        self.pixels = board.crop((left, top, left + width, top + height)).tobytes()
        self.colour = board.getpixel((left + 2, top + 2))
        cell = board.crop((left + 1, top + 1, left + width - 1, top + height - 1))
        self.caption = any(p != self.colour for p in cell.getdata())
        self.dark = any(p == BLACK for p in cell.getdata())

    def __eq__(self, other):
        return self.pixels == other.pixels

    def __str__(self):
        return '#%02x%02x%02x%s' % (*self.colour, ' with caption' if self.caption else '')


class Page:
    """The game's page in a desktop tab, played with the mouse."""
    Look = Look

    def __init__(self, browser, url=None, origin=None):
        """Loads the page from the url, or takes the one the tab shows, once its board is
        dealt; or, given the board's place, takes the page as it is."""
        self.browser = browser
        if url:
            browser.navigate(url)
        self.origin = origin or self.wait_for_board()

    def wait_for_board(self):
        """The board's place once the page shows it covered, in the page's pixels."""
        until = deadline(120)
        seen = 'nothing'
        while time.monotonic() < until:
            # The board shows before the module has dealt it, busy until then.
            place = self.browser.evaluate(
                '(b => b && !b.ariaBusy && (r => [r.x, r.y, r.width, r.height])'
                '(b.getBoundingClientRect()))(document.getElementById("board"))')
            if not place:
                seen = 'a page with no board dealt'
                time.sleep(0.1)
                continue
            x, y, width, height = place
            if (width, height) == (SIZE, SIZE):
                board = self.capture(x, y)
                if is_covered(board):
                    return x, y
                seen = 'a board whose cell 1,1 shows %s' % Look(board, 1, 1)
            else:
                seen = 'a board of %g x %g' % (width, height)
            time.sleep(0.1)
        raise Failure('no covered board within 120 s; the page showed %s, and said: %s' % (
            seen, self.browser.evaluate('document.body.innerText')))

    def capture(self, x, y):
        """The board's pixels, one for each of its CSS pixels, with its corner at x, y."""
        return self.browser.screenshot((x, y, SIZE, SIZE))

    def board(self):
        return self.capture(*self.origin)

    def centre(self, row, column):
        left, top, _, _ = cell_rect(row, column)
        return self.origin[0] + left + 15, self.origin[1] + top + 15

    def press(self, row, column, button='left'):
        self.browser.press(*self.centre(row, column), button)

    def double_press(self, row, column):
        self.browser.double_press(*self.centre(row, column))

    def wait_until(self, what, check):
        until = deadline(20)
        while True:
            board = self.board()
            if check(board):
                return board
            if time.monotonic() > until:
                raise Failure('within 20 s: %s' % what)
            time.sleep(0.05)

    def wait_for(self, row, column, colour):
        name = {SILVER: 'silver', WHITE: 'white', RED: 'red', YELLOW: 'yellow'}[colour]
        return self.wait_until('cell %d,%d did not turn %s' % (row, column, name),
                               lambda board: self.Look(board, row, column).colour == colour)

    def wait_changed(self, row, column, before):
        return self.wait_until('cell %d,%d did not react' % (row, column),
                               lambda board: self.Look(board, row, column) != before)


PHONES = [(360, 640), (412, 915)]


class ScaledLook(Look):
    """A cell as a scaled page shows it: its colour inside its edges, which the scaling blurs,
    and its caption as any black there."""

    def __init__(self, board, row, column):
        left, top, width, height = cell_rect(row, column)
        cell = board.crop((left + 3, top + 3, left + width - 3, top + height - 3))
        self.pixels = cell.tobytes()
        self.colour = board.getpixel((left + 3, top + 3))
        self.caption = self.dark = any(max(p) < 100 for p in cell.getdata())


class PhonePage(Page):
    """The page on a phone's screen, played by touch: a tap is a left press, a touch held for
    a second a right press."""
    Look = ScaledLook

    def capture(self, x, y):
        # The screenshot has the device's pixels; one sample of each CSS pixel, at its middle.
        return self.browser.screenshot((x, y, SIZE, SIZE)).resize((SIZE, SIZE), Image.NEAREST)

    def press(self, row, column, button='left'):
        held = {'left': 0.06, 'right': 1.0}[button]
        self.browser.tap(*self.centre(row, column), held)

    def double_press(self, row, column):
        """Two quick taps: two presses, and no zoom."""
        for _ in range(2):
            self.browser.tap(*self.centre(row, column), 0.04)


def wait_for_worker(browser, release, serving=True):
    """Waits until the page's service worker is that release's, and its files are kept; and,
    unless told otherwise, until it serves the page."""
    until = deadline(60)
    while time.monotonic() < until:
        kept = browser.evaluate('caches.keys()', wait=True)
        controlled = browser.evaluate('!!navigator.serviceWorker.controller')
        if kept == ['vantorex-' + release] and (controlled or not serving):
            return
        time.sleep(0.2)
    workers = browser.evaluate(
        'navigator.serviceWorker.getRegistration().then((r) => r ? [r.installing, r.waiting, '
        'r.active].map((w) => w && w.state) : null)', wait=True)
    raise Failure('within 60 s the worker of release %s kept nothing; the caches are %s, and '
                  'the workers installing, waiting and active are %s' % (release, kept, workers))


def release_of(folder):
    for line in open(os.path.join(folder, 'sw.js'), encoding='utf-8'):
        if line.startswith("const release = 'vantorex-"):
            return line.split("'")[1][len('vantorex-'):]
    raise Failure('%s/sw.js names no release' % folder)


def kept_files(folder):
    """The files the page's service worker keeps besides the document, as it names them."""
    return re.findall(r"^  '([^']+)': '[0-9a-f]{64}',$",
                      open(os.path.join(folder, 'sw.js'), encoding='utf-8').read(), re.M)


def worker_anew(folder, template=None):
    """Writes the page's service worker again from the folder's files, as the build does, for a
    page whose files were changed, from the project's worker or the one given; returns its
    release."""
    template = template or os.path.join(PROJECT, 'web', 'page', 'sw.js.in')
    subprocess.run(['cmake', '-DFOLDER=' + folder, '-DFILES=' + ';'.join(kept_files(folder)),
                    '-DTEMPLATE=' + template,
                    '-P', os.path.join(PROJECT, 'cmake', 'ServiceWorker.cmake')], check=True)
    return release_of(folder)


def digests_kept(browser, release, names):
    """The SHA-256 of each file as that release's cache holds it, or None where it has none."""
    return browser.evaluate(
        'caches.open(%r).then((cache) => Promise.all(%r.map((name) => cache.match(name).then('
        '(kept) => kept && kept.arrayBuffer().then((body) => crypto.subtle.digest("SHA-256", '
        'body)).then((d) => Array.from(new Uint8Array(d), (b) => b.toString(16).padStart(2, '
        '"0")).join(""))))))' % ('vantorex-' + release, names), wait=True)


def digests_of(folder, names):
    return [hashlib.sha256(open(os.path.join(folder, name), 'rb').read()).hexdigest()
            for name in names]
