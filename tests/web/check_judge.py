#!/usr/bin/env python3
"""Gives the web check's judging pages that are wrong in one way each, and shows that it fails
each with the fault's own message: a board that is not centred, the same board at every load,
a press of one button while another is held that never reaches the cell, a middle press that
writes to the clipboard, an error dialog titled as the runtime names every program, and a request
that fails; and, on a phone, a page that leaves the phone its own width, one that centres the
board across but not down, one that hears no touch, and one without its service worker; and,
for a reader, a canvas it can find beside the grid, cells away from the canvas's, names that do
not follow the board, a press said twice, and a spread said without its count. Each wrong page
is the release's page with a script or a style put in, or a line taken out.

Usage: check_judge.py PAGE_FOLDER FAILING_PAGE_FOLDER
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

import play_page  # noqa: E402
import play_phone  # noqa: E402
import read_page  # noqa: E402
from browser import Browser, Failure, Server, deadline, expect_failure  # noqa: E402
from play_page import CLIPBOARD_SPY  # noqa: E402
from web_page import PHONES, SILVER, VIEWPORT, Page, PhonePage  # noqa: E402
import reader_words as words  # noqa: E402

HEAD_END = '</head>'


def wrong_copy(folder, into, put_in='', take_out=None):
    """A copy of the page with a script or style put in before its own, or lines taken out."""
    shutil.copytree(folder, into)
    index = os.path.join(into, 'index.html')
    page = open(index, encoding='utf-8').read()
    if take_out:
        kept = re.sub(take_out, '', page)
        if kept == page:
            raise Failure('the page has no line like %r to take out' % take_out)
        page = kept
    page = page.replace(HEAD_END, put_in + HEAD_END, 1)
    open(index, 'w', encoding='utf-8').write(page)
    return into


def no_failed_request(browser):
    # The browser asks for the page's icon once the page has loaded.
    until = deadline(20)
    while time.monotonic() < until and not browser.faults:
        browser.evaluate('0')
        time.sleep(0.2)
    play_page.expect(not browser.faults, '; '.join(browser.faults))


def judge_phones(page_folder, work):
    """The phone check's judgements, each given a page that is wrong for phones, each in a
    browser of its own."""
    def on_phone(name, what, judge, wanted, **change):
        folder = wrong_copy(page_folder, os.path.join(work, name), **change)
        server = Server(folder)
        browser = Browser(*VIEWPORT)
        try:
            browser.phone(*PHONES[0])
            expect_failure(what, lambda: judge(browser, server.url('index.html'), folder),
                           wanted)
        finally:
            browser.close()
            server.close()

    def shown(browser, url, _):
        play_phone.whole_board_shown(browser, PhonePage(browser, url))

    def touched(browser, url, _):
        page = PhonePage(browser, url)
        play_phone.touches_that_press_nothing(page, browser.evaluate('visualViewport.scale'))

    on_phone('unfitted', 'a page that leaves a phone its own width', shown,
             'the board at 0, ',
             take_out=r"\n  fit\(\);\n  addEventListener\('resize', fit\);")
    on_phone('not-down', 'a board centred across but not down', shown, 'the board at ',
             put_in='<style>#play, #notice { margin: 0 auto !important; }</style>')
    on_phone('untouched', 'a page that hears no touch', touched,
             'within 20 s: cell 15,15 did not turn yellow',
             put_in='<script>for (const type of ["touchstart", "touchend"]) addEventListener('
             'type, (event) => event.stopImmediatePropagation(), true);</script>')
    on_phone('no-worker', 'a page without its service worker',
             lambda browser, _, folder: play_phone.offline_and_next_release(browser, folder),
             'within 60 s the worker of release ',
             put_in='<script>navigator.serviceWorker.register = () => new Promise(() => {});'
             '</script>')


# Puts a wrong page's change into the board's mirror as the page makes it.
MIRROR_CHANGE = """<script>
Object.defineProperty(window, 'boardMirror', {
  get() { return this.changedMirror; },
  set(mirror) { %s; this.changedMirror = mirror; },
});
</script>"""


def judge_reader(page_folder, work):
    """The reader check's judgements, each given a page that is wrong for a reader."""
    browser = Browser(*VIEWPORT)
    servers = []

    def judge(name, what, run, wanted, **change):
        servers.append(Server(wrong_copy(page_folder, os.path.join(work, name), **change)))
        page = Page(browser, servers[-1].url('index.html'))
        expect_failure(what, lambda: run(page), wanted)

    def first_spread(page):
        play = read_page.Play(page)
        for cell in read_page.CELLS:
            if read_page.Look(page.board(), *cell).colour == SILVER:
                play.press(cell, 'left')

    try:
        judge('canvas-read', 'a canvas that a reader finds', read_page.the_grid,
              'the canvas shows to a reader', take_out=r' aria-hidden="true"')
        judge('cells-away', "cells away from the canvas's", read_page.the_grid,
              'the reader finds cell 1,1 at [171, 118, 30, 30], not over',
              put_in='<style>#cells { left: 3px !important; }</style>')
        judge('not-renamed', 'names that do not follow the board',
              lambda page: read_page.Play(page).press((3, 3), 'right'),
              "cell 3,3 shows #ffff00 and is named %r" % words.name(3, 3, words.COVERED),
              put_in=MIRROR_CHANGE % 'mirror.rename = () => {}')
        judge('said-twice', 'a press said twice',
              lambda page: read_page.Play(page).press((3, 3), 'menu'),
              'a menu press on 3,3 was said 2 times',
              put_in=MIRROR_CHANGE % 'const say = mirror.say; mirror.say = (text) => '
              '{ say(text); say(text); }')
        judge('no-count', 'a spread said without its count', first_spread, 'after a left press '
              'on ', put_in=MIRROR_CHANGE % "const say = mirror.say; mirror.say = (text) => "
              "say(text.replace(/; .*/, ''))")
    finally:
        browser.close()
        for server in servers:
            server.close()


def main():
    page_folder, failing_folder = sys.argv[1:3]
    work = tempfile.mkdtemp(prefix='vantorex-wrong-pages-')
    browser = Browser(*VIEWPORT)
    servers = []

    def load(name, folder=page_folder, **change):
        """Serves a wrong copy of the page and loads it; returns the page and its address."""
        servers.append(Server(wrong_copy(folder, os.path.join(work, name), **change)))
        url = servers[-1].url('index.html')
        return Page(browser, url), url

    try:
        browser.send('Page.addScriptToEvaluateOnNewDocument', source=CLIPBOARD_SPY)
        browser.send('Browser.grantPermissions',
                     permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
        browser.send('Emulation.setFocusEmulationEnabled', enabled=True)

        page, _ = load('not-centred', put_in='<style>#play { margin: 0 !important; }</style>')
        expect_failure('a board at the corner of the page',
                       lambda: play_page.title_and_place(browser, page),
                       'the board is at (0, 0), not centred at (148, 98)')

        # The seed comes from the wall clock, which the wrong page stops; chorded presses it
        # takes for moves, as the pointer's events come to Qt unchanged.
        page, url = load('same-board', put_in='<script>Date.now = () => 1767225600000;'
                         "window.addEventListener('pointermove', (event) => {"
                         '  if (event.button >= 0) event.stopImmediatePropagation();'
                         '}, true);</script>')
        uncovered = play_page.uncover_everything(page)
        expect_failure('chorded presses taken for moves',
                       lambda: play_page.chorded_presses(page, uncovered), 'within 20 s: cell ')
        expect_failure('the same board at every load',
                       lambda: play_page.new_board_each_load(browser, url, uncovered),
                       'a second load brought the same board back')

        page, _ = load('clipboard', put_in="<script>window.addEventListener('mousedown', (e) => {"
                       '  if (e.button === 1) navigator.clipboard.write([]);'
                       '});</script>')
        expect_failure('a middle press that writes to the clipboard',
                       lambda: play_page.middle_presses_leave_the_clipboard(page),
                       "middle presses made the page call the clipboard: ['write'")

        # Qt's output reaches the console through console.log, which the wrong page renames in.
        page, _ = load('this-program', failing_folder,
                       put_in='<script>const log = console.log; console.log = (...words) =>'
                       " log(...words.map((w) => w === 'title vantorex' ?"
                       " 'title this.program' : w));</script>")
        page.press(8, 8)
        expect_failure('an error dialog titled as the runtime names every program',
                       lambda: play_page.dialog_buttons(browser),
                       "the error dialog is titled ['this.program']")

        browser.faults.clear()
        load('no-icon', take_out=r'<link rel="icon"[^>]*>\n')
        expect_failure('a page that names no icon', lambda: no_failed_request(browser),
                       'http://127.0.0.1:%d/favicon.ico answered 404'
                       % servers[-1].httpd.server_port)
        browser.close()
        judge_phones(page_folder, work)
        judge_reader(page_folder, work)
    except Failure as failure:
        print('web judge: %s' % failure, flush=True)
        return 1
    finally:
        browser.close()
        for server in servers:
            server.close()
        shutil.rmtree(work, ignore_errors=True)
    print('web judge: every wrong page failed the check with its own fault')
    return 0


if __name__ == '__main__':
    sys.exit(main())
