#!/usr/bin/env python3
"""Plays the game's web page on phones, in Chromium's mobile emulation with touch, and judges
every step by the rules, as the desktop tab's check does: at 360 x 640 and 412 x 915 CSS pixels
at three device pixels to each, upright and turned, loaded so and turned under the loaded page.
Then plays it offline, from what its service worker kept, having fetched each file once; takes
a new release's files, all of them, on the load after the one that found it; and refuses a
release its server holds only in part.

Usage: play_phone.py PAGE_FOLDER
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

import play_page  # noqa: E402
from browser import Browser, Failure, QuietHandler, Server, deadline  # noqa: E402
from play_page import expect, first_cell_failing  # noqa: E402
from web_page import (PHONES, SILVER, SIZE, VIEWPORT, YELLOW, PhonePage, ScaledLook,  # noqa: E402
                      digests_kept, digests_of, kept_files, release_of, wait_for_worker,
                      worker_anew)

def whole_board_shown(browser, page):
    """The whole board is in the phone's screen, centred across and down, and nothing scrolls."""
    shown = browser.evaluate(
        '(v => [v.offsetLeft, v.offsetTop, v.width, v.height, innerWidth, innerHeight, '
        'document.documentElement.scrollWidth, document.documentElement.scrollHeight])'
        '(visualViewport)')
    left, top, width, height, inner_width, inner_height, scroll_width, scroll_height = shown
    x, y = page.origin
    expect(left <= x and top <= y and x + SIZE <= left + width + 0.5
           and y + SIZE <= top + height + 0.5,
           'the board at %g, %g is not all within the screen\'s %g x %g at %g, %g' % (
               x, y, width, height, left, top))
    expect(abs(x + SIZE / 2 - (left + width / 2)) <= 1
           and abs(y + SIZE / 2 - (top + height / 2)) <= 1,
           'the board at %g, %g is not centred in the screen\'s %g x %g at %g, %g' % (
               x, y, width, height, left, top))
    expect(scroll_width <= inner_width and scroll_height <= inner_height,
           'the page scrolls over %d x %d in a window of %d x %d' % (
               scroll_width, scroll_height, inner_width, inner_height))
    return browser.evaluate('visualViewport.scale')


def touches_that_press_nothing(page, scale):
    """A drag is a scroll, not a press; nor is a touch of two fingers. A long press marks, and
    the next one takes the mark off."""
    browser = page.browser
    x, y = page.centre(8, 8)
    browser.drag(x, y, 40, 30)
    browser.touch('touchStart', (x, y), page.centre(9, 9))
    time.sleep(0.7)
    browser.touch('touchEnd')
    time.sleep(0.05)
    page.press(15, 15, 'right')
    board = page.wait_for(15, 15, YELLOW)
    changed = first_cell_failing(board, lambda i, j, look: (i, j) == (15, 15) or (
        look.colour == SILVER and not look.caption), ScaledLook)
    expect(changed is None, 'after a drag and a touch of two fingers, %s' % changed)
    page.press(15, 15, 'right')
    page.wait_for(15, 15, SILVER)
    now = browser.evaluate('visualViewport.scale')
    expect(abs(now - scale) < 1e-6, 'the touches zoomed the page from %g to %g' % (scale, now))


def two_quick_taps(page, scale):
    """Two quick taps on two cells are two presses, and a double tap does not zoom."""
    browser = page.browser
    browser.tap(*page.centre(1, 1), 0.04)
    browser.tap(*page.centre(1, 3), 0.04)
    for cell in ((1, 1), (1, 3)):
        page.wait_until('the tap on %d,%d was lost' % cell,
                        lambda board: ScaledLook(board, *cell).colour != SILVER)
    now = browser.evaluate('visualViewport.scale')
    expect(abs(now - scale) < 1e-6, 'quick taps zoomed the page from %g to %g' % (scale, now))


def holds_either_side_of_half_a_second(page):
    """A touch held just under half a second is a tap, which uncovers; one held just over it is
    a long press, which marks. Each hold is measured by the page's own clock, from the touch's
    events, so that a hold a busy machine drew out is tried again."""
    browser = page.browser
    browser.evaluate("window.holds = []; addEventListener('touchstart', () => window.touched = "
                     "performance.now(), true); addEventListener('touchend', () => window.holds"
                     ".push((performance.now() - window.touched) / 1000), true)")

    def held(cell, seconds):
        before = ScaledLook(page.board(), *cell)
        browser.tap(*page.centre(*cell), seconds)
        after = ScaledLook(page.wait_changed(*cell, before), *cell)
        return browser.evaluate('window.holds.pop()'), after

    covered = [(i, j) for i in range(15, 0, -1) for j in range(1, 16)
               if ScaledLook(page.board(), i, j).colour == SILVER]
    for cell in covered[:5]:
        if ScaledLook(page.board(), *cell).colour != SILVER:
            continue
        hold, look = held(cell, 0.4)
        if hold < 0.47:
            expect(look.colour != YELLOW, 'a touch held %.2f s marked cell %d,%d' % (
                hold, *cell))
            break
        if look.colour == YELLOW:
            page.press(*cell, 'right')
            page.wait_for(*cell, SILVER)
    else:
        raise Failure('no touch could be held under half a second, by the page\'s clock')
    cell = next(c for c in covered if ScaledLook(page.board(), *c).colour == SILVER)
    hold, look = held(cell, 0.6)
    expect(look.colour == YELLOW, 'a touch held %.2f s left cell %d,%d showing %s' % (
        hold, *cell, look))
    page.press(*cell, 'right')
    page.wait_for(*cell, SILVER)


def double_tap(browser, url):
    """A double tap on the board, as Chromium's touch emulation makes one from the mouse's, is
    two presses and no zoom, as a plain page of text zooms."""
    browser.send('Emulation.setEmitTouchEventsForMouse', enabled=True, configuration='mobile')
    try:
        page = PhonePage(browser, url)
        scale = browser.evaluate('visualViewport.scale')
        x, y = page.centre(8, 8)
        browser.send('Input.synthesizeTapGesture', x=x, y=y, tapCount=2,
                     gestureSourceType='mouse')
        page.wait_until('a double tap on cell 8,8 uncovered nothing',
                        lambda board: ScaledLook(board, 8, 8).colour != SILVER)
        # A zoom is animated, and may come a moment after the taps' presses.
        until = deadline(2)
        while time.monotonic() < until:
            now = browser.evaluate('visualViewport.scale')
            expect(abs(now - scale) < 1e-6, 'a double tap on cell 8,8 zoomed the page from %g '
                   'to %g' % (scale, now))
            time.sleep(0.1)
    finally:
        browser.send('Emulation.setEmitTouchEventsForMouse', enabled=False)


def turns(browser, page, width, height):
    """Turned under the loaded page and back, the phone shows the whole board again, centred,
    and a long press marks."""
    for w, h in ((height, width), (width, height)):
        browser.phone(w, h)
        until = deadline(20)
        while True:
            try:
                page.origin = tuple(browser.evaluate(
                    '(r => [r.x, r.y])(document.getElementById("board").getBoundingClientRect())'))
                whole_board_shown(browser, page)
                break
            except Failure as failure:
                if time.monotonic() > until:
                    raise Failure('turned to %d x %d, %s' % (w, h, failure))
                time.sleep(0.2)
        page.origin = page.wait_for_board()
        page.press(15, 15, 'right')
        page.wait_for(15, 15, YELLOW)
        page.press(15, 15, 'right')
        page.wait_for(15, 15, SILVER)


def play_on_phones(browser, folder):
    server = Server(folder)
    try:
        play_every_phone(browser, server.url('index.html'))
    finally:
        server.close()


def play_every_phone(browser, url):
    for width, height in PHONES:
        for w, h in ((width, height), (height, width)):
            name = '%d x %d' % (w, h)
            browser.phone(w, h)
            page = PhonePage(browser, url)
            scale = whole_board_shown(browser, page)
            turns(browser, page, w, h)
            touches_that_press_nothing(page, scale)
            two_quick_taps(page, scale)
            holds_either_side_of_half_a_second(page)
            play_page.uncover_everything(page, same_pixels=False)
            expect(whole_board_shown(browser, page) == scale, 'a game zoomed the page')
            print('ok: %s: the whole board at %.3f, centred, and again when turned; a game of '
                  'taps and long presses by the rules; drags and two-finger touches press '
                  'nothing' % (name, scale), flush=True)
    browser.phone(*PHONES[0])
    double_tap(browser, url)
    print('ok: a double tap uncovered its cell and did not zoom', flush=True)


def next_release(folder, into, template=None):
    """The page as a new release would bring it: its document and its icon changed, and its
    worker, from the project's or the one given, named anew."""
    shutil.copytree(folder, into)
    index = os.path.join(into, 'index.html')
    page = open(index, encoding='utf-8').read()
    open(index, 'w', encoding='utf-8').write(
        page.replace('<title>', '<meta name="release" content="next">\n<title>', 1))
    with open(os.path.join(into, 'vantorex.svg'), 'a', encoding='utf-8') as icon:
        icon.write('<!-- next -->\n')
    return worker_anew(into, template)


def first_visit(browser, server, url, release):
    """A first visit fetches each file once, the worker's own fetches counted, from a server
    that lets the browser keep nothing; the worker it installed serves that very page, which
    then links its icon and manifest; then the worker serves every file the page loads."""
    PhonePage(browser, url)
    wait_for_worker(browser, release, serving=False)
    until = deadline(30)
    linked = 'document.querySelector(\'link[rel="manifest"]\') !== null'
    while not (browser.evaluate('!!navigator.serviceWorker.controller')
               and browser.evaluate(linked)):
        if time.monotonic() > until:
            raise Failure("within 30 s of its worker's install, the first visit's page was %s "
                          "by it, and %s its manifest" % (
                              'served' if browser.evaluate('!!navigator.serviceWorker.controller')
                              else 'not served', 'linked' if browser.evaluate(linked)
                              else 'had not linked'))
        time.sleep(0.2)
    twice = sorted({path for path in server.asked if server.asked.count(path) > 1})
    expect(not twice, 'a first visit fetched %s twice: it asked for %s' % (twice, server.asked))
    del server.asked[:]
    PhonePage(browser, url)
    wait_for_worker(browser, release)
    fetched = [path for path in server.asked if path != '/sw.js']
    expect(not fetched, 'with the worker installed, a load fetched %s from the server' % fetched)


def worker_statuses(browser):
    """Each service worker version the browser knows, by its id, with its latest status."""
    browser.send('Page.getFrameTree')
    statuses = {}
    for event in browser.events:
        if event['method'] == 'ServiceWorker.workerVersionUpdated':
            for version in event['params']['versions']:
                statuses[version['versionId']] = version['status']
    return statuses


def new_workers_once(browser, known, states, what):
    """The statuses of the workers not in `known`, once one of them has reached one of `states`,
    within 30 s."""
    until = deadline(30)
    while True:
        new = {k: v for k, v in worker_statuses(browser).items() if k not in known}
        if any(status in states for status in new.values()):
            return new
        if time.monotonic() > until:
            raise Failure('within 30 s %s: %s' % (what, new))
        time.sleep(0.1)


def new_worker_waits(browser, url):
    """Loaded with its scripts held back, so that it never runs, the page that finds a new
    release leaves the new release's worker waiting: it takes over only when a running page,
    which has all of its own files, asks it to."""
    browser.send('ServiceWorker.enable')
    known = set(worker_statuses(browser))
    browser.send('Emulation.setScriptExecutionDisabled', value=True)
    try:
        browser.navigate(url)
        new_workers_once(browser, known, ('installed', 'activating', 'activated'),
                         "the new release's worker did not install")
        # As long as a worker's activation takes, and more.
        time.sleep(3)
        new = {k: v for k, v in worker_statuses(browser).items() if k not in known}
        taken = [status for status in new.values() if status in ('activating', 'activated')]
        expect(not taken, "a new release's worker took over before the page ran: %s" % new)
    finally:
        browser.send('Emulation.setScriptExecutionDisabled', value=False)
        browser.send('ServiceWorker.disable')


def half_release_refused(browser, url, kept, served):
    """A release its server holds only in part, its worker uploaded and its icon not yet, is
    not taken: its worker's install fails, and the release before it stays, whole."""
    browser.send('ServiceWorker.enable')
    known = set(worker_statuses(browser))
    try:
        PhonePage(browser, url)
        new = new_workers_once(browser, known, ('redundant', 'installed', 'activated'),
                               "the half release's worker neither installed nor failed")
        PhonePage(browser, url)
        caches = browser.evaluate('caches.keys()', wait=True)
        expect(caches == ['vantorex-' + kept] and list(new.values()) == ['redundant'],
               'a release the server held only in part was taken: the workers are %s, and '
               'the caches %s' % (new, caches))
    finally:
        browser.send('ServiceWorker.disable')
    names = kept_files(served)
    stale = [name for name, a, b in zip(names, digests_kept(browser, kept, names),
                                        digests_of(served, names)) if a != b]
    expect(not stale, 'beside a half release, the worker keeps %s not as its release has them'
           % stale)


class SwitchingHandler(QuietHandler):
    """Serves the server's first folder until it has answered the path it switches after, and
    its second from then on: a release that lands on the server while a page loads."""

    def do_GET(self):
        server = self.server
        self.directory = server.folders[1] if server.switched else server.folders[0]
        super().do_GET()
        if self.path == server.switch_after:
            server.switched = True


def release_during_first_visit(browser, folder, template=None):
    """A release that lands on the server during a first visit is kept whole or not at all:
    landing after the document, its worker keeps all of it; landing after the worker, it meets
    that worker's install, which fails, as the files are not its release's. Either way the load
    after runs the new release, every kept file as the server has it. The new release's worker is
    made from the project's, or from the one given."""
    work = tempfile.mkdtemp(prefix='vantorex-landing-release-')
    try:
        newer_folder = os.path.join(work, 'next')
        newer = next_release(folder, newer_folder, template)
        names = kept_files(newer_folder)
        browser.phone(*PHONES[0])
        browser.send('ServiceWorker.enable')
        for after, what in (('/', 'the document'), ('/sw.js', 'the worker')):
            server = Server(folder, no_store=True, handler=SwitchingHandler)
            server.httpd.folders, server.httpd.switched = (folder, newer_folder), False
            server.httpd.switch_after = after
            try:
                url = server.url('')
                known = set(worker_statuses(browser))
                PhonePage(browser, url)
                new = new_workers_once(browser, known, ('redundant', 'activated'),
                                       'the first worker neither took over nor failed')
                caches = browser.evaluate('caches.keys()', wait=True)
                kept = {name[len('vantorex-'):]: digests_kept(browser, name[len('vantorex-'):],
                                                              names) for name in caches}
                whole = {release_of(folder): digests_of(folder, names),
                         newer: digests_of(newer_folder, names)}
                expect(all(kept[r] == whole.get(r) for r in kept)
                       and (after == '/' or list(new.values()) == ['redundant']),
                       'a release that landed after %s on a first visit was kept in part: the '
                       'caches are %s, the workers %s' % (what, caches, new))
                PhonePage(browser, url)
                wait_for_worker(browser, newer)
                expect(digests_kept(browser, newer, names) == whole[newer],
                       'after a release landed during a first visit, its worker keeps files '
                       'not as the server has them')
                PhonePage(browser, url)
                expect(browser.evaluate('document.querySelector(\'meta[name="release"]\') '
                                        '!== null'),
                       'a release that landed after %s on a first visit was not run on the '
                       'loads after' % what)
            finally:
                server.close()
        browser.send('ServiceWorker.disable')
        print('ok: a release that landed during a first visit, after the document or after '
              'the worker, was kept whole or not at all, and run whole after', flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def offline_and_next_release(browser, folder, template=None):
    """After one load the page plays with its server gone; served a new release, the page
    takes all of it on the load after the one that found it. The new release's worker is made
    from the project's, or from the one given."""
    server = Server(folder, no_store=True)
    port = server.httpd.server_port
    url = server.url('')
    browser.phone(*PHONES[0])
    first_visit(browser, server, url, release_of(folder))
    print('ok: a first visit fetched each file once, and the next load none but the worker',
          flush=True)
    server.close()
    page = PhonePage(browser, url)
    page.press(8, 8)
    page.wait_until('offline, a tap uncovered nothing',
                    lambda board: ScaledLook(board, 8, 8).colour != SILVER)
    print('ok: with the server gone, a reload painted the board and played', flush=True)

    work = tempfile.mkdtemp(prefix='vantorex-next-release-')
    try:
        copy = os.path.join(work, 'page')
        newer = next_release(folder, copy, template)
        server = Server(copy, port, no_store=True)
        new_worker_waits(browser, url)
        # The load after, which runs, still runs the old release, whole.
        PhonePage(browser, url)
        marked = 'document.querySelector(\'meta[name="release"]\') !== null'
        expect(not browser.evaluate(marked), 'the load that found the new release ran its page')
        wait_for_worker(browser, newer)
        names = kept_files(copy)
        kept, served = digests_kept(browser, newer, names), digests_of(copy, names)
        stale = [name for name, a, b in zip(names, kept, served) if a != b]
        expect(not stale, 'the new release\'s worker keeps %s not as the server has them' % stale)
        page = PhonePage(browser, url)
        expect(browser.evaluate(marked), 'the load after the new release was found ran its old '
               'page')
        page.press(8, 8)
        page.wait_until('in the new release, a tap uncovered nothing',
                        lambda board: ScaledLook(board, 8, 8).colour != SILVER)
        print('ok: a new release served: the next load ran every file of it', flush=True)

        half = os.path.join(work, 'half')
        next_release(copy, half, template)
        shutil.copy(os.path.join(copy, 'vantorex.svg'), half)
        server.close()
        server = Server(half, port, no_store=True)
        half_release_refused(browser, url, newer, copy)
        print('ok: a release the server held only in part was not taken', flush=True)
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)


def main():
    folder = sys.argv[1]
    try:
        # Each part in a browser of its own: emulated touches of two fingers can leave a
        # touch behind that a page of another origin never sees end.
        for part in (play_on_phones, offline_and_next_release, release_during_first_visit):
            browser = Browser(*VIEWPORT)
            try:
                part(browser, folder)
                play_page.no_faults(browser)
            finally:
                browser.close()
    except Failure as failure:
        print('phone: %s' % failure, flush=True)
        return 1
    print('phone: every step passed in Chromium as a phone')
    return 0


if __name__ == '__main__':
    sys.exit(main())
