#!/usr/bin/env python3
"""The game's web page beside a bare 225-label window's, built with the same Qt: what each page
transfers, raw and gzipped, and how long headless Chromium takes from navigation to showing the
covered board, over alternated loads with the browser's cache and the pages' service workers
off. Then the game's page on a phone (360 x 640 CSS pixels, three device pixels to each): the
same time from the network, and from what its service worker kept after the first load.

Usage: web_load.py GAME_PAGE_FOLDER BARE_PAGE_FOLDER [LOADS_OF_EACH]
"""

import gzip
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'harness'))
from browser import Browser, Failure, Server, deadline  # noqa: E402
from web_page import (PHONES, SIZE, VIEWPORT, PhonePage, is_covered, release_of,  # noqa: E402
                      wait_for_worker)


def page_files(folder, program):
    """Every file of the page, its program's code first: the worker and what it keeps."""
    code = open(os.path.join(folder, 'sw.js'), encoding='utf-8').read()
    kept = re.search(r'^const files = \[(.*)\];$', code, re.M).group(1)
    names = [name.strip(" '") for name in kept.split(',')]
    rest = [name for name in names if name not in ('./', program + '.wasm')]
    return [os.path.join(folder, name) for name in [program + '.wasm', 'sw.js'] + rest]


def sizes(files):
    raw = sum(os.path.getsize(f) for f in files)
    packed = sum(len(gzip.compress(open(f, 'rb').read(), 9, mtime=0)) for f in files)
    return raw, packed


def load_time(browser, url):
    """Milliseconds from asking for the page to a screenshot showing its covered board."""
    origin = ((VIEWPORT[0] - SIZE) // 2, (VIEWPORT[1] - SIZE) // 2)
    browser.navigate('about:blank')
    started = time.monotonic()
    browser.navigate(url)
    until = deadline(120)
    while True:
        try:
            if is_covered(browser.screenshot((*origin, SIZE, SIZE))):
                return (time.monotonic() - started) * 1000
        except Failure as failure:
            # While the new page is being committed, the tab has no page to capture.
            if 'Not attached to an active page' not in str(failure):
                raise
        if time.monotonic() > until:
            raise Failure('%s showed no covered board within 120 s' % url)


def phone_load_time(browser, url):
    """Milliseconds from asking for the page to a screenshot of the phone's screen showing its
    covered board, wherever the page lays it out."""
    browser.navigate('about:blank')
    started = time.monotonic()
    PhonePage(browser, url)
    return (time.monotonic() - started) * 1000


def phone_loads(browser, folder, url, loads):
    """The phone's loads from the network, then from the service worker's cache."""
    def timed(served_by_worker):
        took = phone_load_time(browser, url)
        if browser.evaluate('!!navigator.serviceWorker.controller') != served_by_worker:
            raise Failure('a load meant to be %s was not' % (
                'served by the worker' if served_by_worker else 'from the network'))
        return took

    browser.phone(*PHONES[0])
    browser.send('Network.setCacheDisabled', cacheDisabled=True)
    browser.send('Network.setBypassServiceWorker', bypass=True)
    phone_load_time(browser, url)
    network = [timed(False) for _ in range(loads)]
    browser.send('Network.setBypassServiceWorker', bypass=False)
    browser.navigate(url)
    wait_for_worker(browser, release_of(folder))
    kept = [timed(True) for _ in range(loads)]
    return network, kept


def main():
    game_folder, bare_folder = sys.argv[1:3]
    loads = int(sys.argv[3]) if len(sys.argv) > 3 else 31
    game_files, bare_files = page_files(game_folder, 'vantorex'), page_files(bare_folder,
                                                                              'bench_baseline')
    game, bare = Server(game_folder), Server(bare_folder)
    browser = Browser(*VIEWPORT)
    times = {'game': [], 'bare': []}
    try:
        browser.send('Network.enable')
        browser.send('Network.setCacheDisabled', cacheDisabled=True)
        browser.send('Network.setBypassServiceWorker', bypass=True)
        # One load of each first, which the figures leave out, as the machine warms up.
        load_time(browser, game.url('index.html'))
        load_time(browser, bare.url('index.html'))
        for _ in range(loads):
            times['game'].append(load_time(browser, game.url('index.html')))
            times['bare'].append(load_time(browser, bare.url('index.html')))
    finally:
        browser.close()
        game.close()
        bare.close()
    game, browser = Server(game_folder), Browser(*VIEWPORT)
    try:
        network, kept = phone_loads(browser, game_folder, game.url(''), loads)
    finally:
        browser.close()
        game.close()

    game_wasm, bare_wasm = sizes(game_files[:1]), sizes(bare_files[:1])
    game_page, bare_page = sizes(game_files), sizes(bare_files)
    game_median, bare_median = statistics.median(times['game']), statistics.median(times['bare'])
    rows = [
        ('.wasm, bytes', game_wasm[0], bare_wasm[0], '5,000,000'),
        ('.wasm, gzipped', game_wasm[1], bare_wasm[1], ''),
        ('the page (%d files), bytes' % len(game_files), game_page[0], bare_page[0], ''),
        ('the page, gzipped', game_page[1], bare_page[1], '2,000,000'),
        ('navigation to covered board, median ms', round(game_median), round(bare_median), ''),
        ('  fastest ms', round(min(times['game'])), round(min(times['bare'])), ''),
        ('  slowest ms', round(max(times['game'])), round(max(times['bare'])), ''),
    ]
    print('| %-40s | %12s | %12s | %10s |' % (
        'web page, %d alternated loads each' % loads, 'game', 'bare window', 'target'))
    print('|%s|%s|%s|%s|' % ('-' * 42, '-' * 14, '-' * 14, '-' * 12))
    for label, game_value, bare_value, target in rows:
        print('| %-40s | %12s | %12s | %10s |' % (label, '{:,}'.format(game_value),
                                                  '{:,}'.format(bare_value), target))
    print('| %-40s | %12.3f | %12s | %10s |' % ('median time against the bare window',
                                                game_median / bare_median, '1', '1.05'))
    print()
    print('| %-40s | %12s | %12s |' % ('the page on a %d x %d phone, %d loads' % (
        *PHONES[0], loads), 'network', 'worker'))
    print('|%s|%s|%s|' % ('-' * 42, '-' * 14, '-' * 14))
    for label, pick in (('navigation to covered board, median ms', statistics.median),
                        ('  fastest ms', min), ('  slowest ms', max)):
        print('| %-40s | %12s | %12s |' % (label, '{:,}'.format(round(pick(network))),
                                           '{:,}'.format(round(pick(kept)))))
    print('| %-40s | %12s | %12.3f |' % ("median from the worker's cache, against", '1',
                                         statistics.median(kept) / statistics.median(network)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
