#!/usr/bin/env python3
"""The game's web page beside a floor page, a bare page of the same board's 225 plain elements
with no rules and a service worker of its own that keeps it, in the same run: what a first
visit moves, and how long a phone on a slow network takes to show the board and the first
press, on a first and a repeat visit, the two pages' visits taken in turn; then Lighthouse's
scores, where Lighthouse is given. Each
figure is printed with its ratio to the floor's, and each target's line says whether it holds:
the board and the first press within 1.25 times the floor's on either visit, a first visit of
at most 60,000 bytes that fetches no URL twice, and Lighthouse's 100 in every category, on a
phone and on a desktop.

The network is one shared link, as a phone's is: the pages and the service worker are served by
one server that sends every connection's bytes through the same 1.6 Mbps, takes requests
through 750 kbps, answers each request a round trip of 150 ms after it comes and each new
connection one round trip after it opens; it gzips what a static host gzips, and tells the
browser to keep nothing, so that its own cache stands in for no worker. The CPU is slowed 4x.

Usage: web_load.py PAGE_FOLDER [VISITS] [LIGHTHOUSE_CLI]
"""

import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'harness'))
from browser import Browser, Failure, QuietHandler, Server, chromium_path, deadline  # noqa: E402
from web_page import PHONES, cell_rect, release_of, wait_for_worker  # noqa: E402

DOWN_BPS, UP_BPS, ROUND_TRIP = 1_600_000, 750_000, 0.150
COMPRESSED = ('.html', '.js', '.wasm', '.webmanifest', '.json', '.svg')

# The floor: the board's 225 cells where the game's page draws them, with the page's title and
# description, and nothing else but a worker that keeps it, registered once the board shows, as
# the game's is, so that a repeat visit of each comes from its worker. A tap colours the cell it
# falls on as the finger lifts, which is when the game's tap presses (a touch held is its
# other press), so that the first press shows as the game's does.
FLOOR = '''<!doctype html>
<html lang="en"><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>Floor</title>
<meta name="description" content="The board's cells, and nothing else.">
<style>body{margin:0;background:#808080}main{display:flex;min-height:100vh}
#board{position:relative;flex:none;margin:auto;width:505px;height:505px;background:#efefef}
#board div{position:absolute;width:30px;height:30px;background:#c0c0c0}
h1{position:absolute;top:8px;left:12px;margin:0;font-size:20px}</style></head>
<body><main><h1>Floor</h1><div id="board" role="grid" aria-label="Board">%s</div></main>
<script>document.getElementById('board').addEventListener('pointerup',
(e) => { if (e.target !== e.currentTarget) e.target.style.background = '#fff'; });
addEventListener('load', () => navigator.serviceWorker.register('sw.js'));</script>
</body></html>
'''

# The floor's worker: it keeps the document it is given on its install, serves from what it
# keeps first, and serves the page that installed it at once.
FLOOR_WORKER = '''
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open('floor').then((cache) => cache.add('./')));
});
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));
self.addEventListener('fetch', (event) => {
  event.respondWith(caches.match(event.request).then((kept) => kept || fetch(event.request)));
});
'''

# Runs in every page before its own scripts: notes when a frame first has the 225 cells shown,
# and when a frame first shows cell 8,8 changed, in milliseconds from the navigation.
PROBE = '''
(() => {
  window.shown = {};
  const cells = () => document.querySelectorAll('#board [role="gridcell"]');
  const watch = () => {
    const all = cells(), board = document.getElementById('board');
    if (!shown.board && all.length === 225 && board && !board.hidden && board.offsetWidth)
      shown.board = performance.now();
    const cell = all[7 * 15 + 7];
    if (shown.board && !shown.press && cell) {
      const look = getComputedStyle(cell).backgroundColor;
      shown.covered = shown.covered || look;
      if (look !== shown.covered)
        shown.press = performance.now();
    }
    if (!shown.press)
      requestAnimationFrame(watch);
  };
  requestAnimationFrame(watch);
})();
'''


class Link:
    """One link's two directions, shared by every connection: each byte waits its turn."""

    def __init__(self):
        self.lock = threading.Lock()
        self.free = {'down': 0.0, 'up': 0.0}

    def send(self, direction, size):
        rate = DOWN_BPS if direction == 'down' else UP_BPS
        with self.lock:
            start = max(time.monotonic(), self.free[direction])
            self.free[direction] = start + size * 8 / rate
            done = self.free[direction]
        time.sleep(max(0.0, done - time.monotonic()))


class SlowHandler(QuietHandler):
    # Connections are kept open, as a static host keeps them.
    protocol_version = 'HTTP/1.1'

    def setup(self):
        super().setup()
        # The connection's own handshake.
        time.sleep(ROUND_TRIP)

    def do_GET(self):
        self.server.link.send('up', len(self.requestline) + sum(
            len(k) + len(v) + 4 for k, v in self.headers.items()))
        time.sleep(ROUND_TRIP)
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404)
            return
        body = open(path, 'rb').read()
        packed = 'gzip' in self.headers.get('Accept-Encoding', '') and path.endswith(COMPRESSED)
        if packed:
            body = gzip.compress(body, 9, mtime=0)
        self.server.asked.append(self.path)
        self.server.moved[self.path] = self.server.moved.get(self.path, 0) + len(body)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Cache-Control', 'no-store')
        if packed:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        for start in range(0, len(body), 1460):
            chunk = body[start:start + 1460]
            self.server.link.send('down', len(chunk))
            self.wfile.write(chunk)


class SlowServer(Server):
    def __init__(self, folder):
        super().__init__(folder, handler=SlowHandler)
        self.httpd.link = Link()
        self.httpd.moved = self.moved = {}


def floor_folder(work):
    folder = os.path.join(work, 'floor')
    os.makedirs(folder)
    cells = ''.join('<div role="gridcell" style="left:%dpx;top:%dpx"></div>' % cell_rect(i, j)[:2]
                    for i in range(1, 16) for j in range(1, 16))
    open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8').write(FLOOR % cells)
    open(os.path.join(folder, 'sw.js'), 'w', encoding='utf-8').write(FLOOR_WORKER)
    return folder


def wait_for_floor_worker(browser):
    until = deadline(60)
    while not browser.evaluate('!!navigator.serviceWorker.controller'):
        if time.monotonic() > until:
            raise Failure("within 60 s the floor's worker served nothing")
        time.sleep(0.2)


def visit(browser, url):
    """Milliseconds from the navigation to the board shown and to the first press shown."""
    browser.navigate(url)
    until = deadline(180)
    while True:
        shown = browser.evaluate('window.shown || {}')
        if shown.get('board'):
            break
        if time.monotonic() > until:
            raise Failure('%s showed no board within 180 s' % url)
        time.sleep(0.01)
    rect = browser.evaluate('(r => [r.x, r.y, r.width])(document.getElementById("board")'
                            '.getBoundingClientRect())')
    scale = rect[2] / 505
    left, top, _, _ = cell_rect(8, 8)
    browser.tap(rect[0] + (left + 15) * scale, rect[1] + (top + 15) * scale)
    while True:
        shown = browser.evaluate('window.shown')
        if shown.get('press'):
            return shown['board'], shown['press']
        if time.monotonic() > until:
            raise Failure('%s showed no press within 180 s' % url)
        time.sleep(0.01)


def visits(pages, count, language=None):
    """First and repeat visits of each page, each pair in a browser of its own (in the language,
    where given), the pages taken in turn, so that a load on the machine that changes over the
    run falls on each alike. Pages are (folder, release) pairs: the game's worker is named by its
    release, the floor's by none. For each page: its times, and what its last first visit moved,
    fetched twice and fetched."""
    found = [{'first': [], 'repeat': [], 'moved': 0, 'twice': [], 'fetched': []} for _ in pages]
    for _ in range(count):
        for (folder, release), seen in zip(pages, found):
            server = SlowServer(folder)
            browser = Browser(*PHONES[0], language=language)
            try:
                browser.phone(*PHONES[0])
                browser.send('Emulation.setCPUThrottlingRate', rate=4)
                browser.send('Page.addScriptToEvaluateOnNewDocument', source=PROBE)
                url = server.url('')
                seen['first'].append(visit(browser, url))
                if release:
                    wait_for_worker(browser, release)
                else:
                    wait_for_floor_worker(browser)
                # What the page links once the worker serves it comes through the worker.
                time.sleep(2)
                seen['moved'] = sum(server.moved.values())
                seen['fetched'] = [(path, server.moved[path]) for path in server.asked]
                seen['twice'] = sorted({p for p in server.asked if server.asked.count(p) > 1})
                seen['repeat'].append(visit(browser, url))
            finally:
                browser.close()
                server.close()
    return found


def largest_language():
    """The browser's name of the language whose catalogue compiles to the most bytes."""
    po = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'po')
    with open(os.path.join(po, 'LINGUAS')) as linguas:
        codes = linguas.read().split()
    sizes = {}
    with tempfile.TemporaryDirectory() as folder:
        for code in codes:
            mo = os.path.join(folder, code + '.mo')
            subprocess.run(['msgfmt', '-o', mo, os.path.join(po, code + '.po')], check=True)
            sizes[code] = os.path.getsize(mo)
    return max(codes, key=sizes.get).replace('_', '-')


def lighthouse(cli, folder, work, runs=3):
    """Median scores of each preset, and the audits that errored in any run."""
    server = Server(folder)
    scores, errored = {}, set()
    try:
        for preset in ('mobile', 'desktop'):
            found = []
            for _ in range(runs):
                out = os.path.join(work, 'lighthouse.json')
                flags = '--headless=new --no-sandbox' if os.geteuid() == 0 else '--headless=new'
                command = ['node', cli, server.url(''), '--quiet', '--output=json',
                           '--output-path=' + out, '--chrome-flags=' + flags]
                if preset == 'desktop':
                    command.append('--preset=desktop')
                ran = subprocess.run(command, env={**os.environ, 'CHROME_PATH': chromium_path()},
                                     capture_output=True, text=True)
                if ran.returncode != 0:
                    raise Failure('Lighthouse could not rate %s: %s' % (
                        folder, ran.stderr.strip().splitlines()[-1:]))
                report = json.load(open(out, encoding='utf-8'))
                os.unlink(out)
                found.append({k: round(c['score'] * 100) for k, c in report['categories'].items()})
                errored |= {k for k, a in report['audits'].items()
                            if a.get('scoreDisplayMode') == 'error'}
            scores[preset] = {k: statistics.median(f[k] for f in found) for k in found[0]}
    finally:
        server.close()
    return scores, sorted(errored)


def row(label, game, floor, target, holds):
    ratio = '%.2f' % (game / floor) if floor else ''
    print('| %-50s | %10s | %10s | %6s | %-12s | %-6s |' % (
        label, '{:,}'.format(round(game)), '{:,}'.format(round(floor)), ratio, target,
        'holds' if holds else 'MISSED'))


def main():
    folder = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    cli = sys.argv[3] if len(sys.argv) > 3 else None
    work = tempfile.mkdtemp(prefix='vantorex-web-load-')
    try:
        floor_page = floor_folder(work)
        game, floor = visits([(folder, release_of(folder)), (floor_page, None)], count)
        game_moved, floor_moved, twice = game['moved'], floor['moved'], game['twice']
        print('| %-50s | %10s | %10s | %6s | %-12s | %-6s |' % (
            'web page, %d visits each, median' % count, 'game', 'floor', 'ratio', 'target',
            ''))
        print('|%s|%s|%s|%s|%s|%s|' % ('-' * 52, '-' * 12, '-' * 12, '-' * 8, '-' * 14, '-' * 8))
        row('bytes a first visit moves, gzipped', game_moved, floor_moved, '<= 60,000',
            game_moved <= 60000)
        # Every language is in the page's module, so the player's changes what it says alone.
        largest = largest_language()
        largest_moved = visits([(folder, release_of(folder))], 1, largest)[0]['moved']
        row('  the same in %s, the largest language' % largest, largest_moved, floor_moved,
            '<= 60,000', largest_moved <= 60000)
        print('| %-50s | %10s | %10s | %6s | %-12s | %-6s |' % (
            'URLs fetched twice on a first visit', len(twice), 0, '', 'none',
            'holds' if not twice else 'MISSED'))
        for kind in ('first', 'repeat'):
            for k, what in ((0, 'board shown'), (1, 'first press shown')):
                ours = statistics.median(t[k] for t in game[kind])
                floor_median = statistics.median(t[k] for t in floor[kind])
                row('%s visit: navigation to %s, ms' % (kind, what), ours, floor_median,
                    '<= 1.25x', ours <= 1.25 * floor_median)
        print('a first visit of the game fetched: %s' % ', '.join(
            '%s %s' % (path, '{:,}'.format(size)) for path, size in game['fetched']))
        if twice:
            print('fetched twice: %s' % ', '.join(twice))
        if cli:
            print()
            targets = {'performance': 100, 'accessibility': 100, 'best-practices': 100,
                       'seo': 100}
            try:
                game_scores, game_errored = lighthouse(cli, folder, work)
                floor_scores, floor_errored = lighthouse(cli, floor_page, work)
            except Failure as failure:
                print(failure)
                return 1
            print('| %-50s | %10s | %10s | %6s | %-12s | %-6s |' % (
                'Lighthouse 12.2.3, median of 3', 'game', 'floor', '', 'target', ''))
            print('|%s|%s|%s|%s|%s|%s|' % ('-' * 52, '-' * 12, '-' * 12, '-' * 8, '-' * 14,
                                           '-' * 8))
            for preset in ('mobile', 'desktop'):
                for category, target in targets.items():
                    score = game_scores[preset][category]
                    row('%s, %s' % (preset, category), score, floor_scores[preset][category],
                        '>= %d' % target, score >= target)
            print('audits that errored, counted neither way: on the game\'s page %s; on the '
                  'floor %s' % (', '.join(game_errored) or 'none',
                                ', '.join(floor_errored) or 'none'))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
