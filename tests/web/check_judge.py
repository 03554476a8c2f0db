#!/usr/bin/env python3
"""Gives the web check's judging pages that are wrong in one way each, and shows that it fails each
with the fault's own message: a board that is not centred, one centred across but not down, cells
without the pointing hand, a board at half a pixel in a tab of an even size, a contrast theme
that paints all cells alike, the same board at every load, a press of one button while another
is held that never reaches the cell, a press made before the module is ready that is dropped,
a back button that takes the tab back, a forward button
that takes it forward, a middle press whose own action is left to the browser, a middle press
that writes to the clipboard, an error dialog titled otherwise than the program, one on which
Escape goes on with the game, one that keeps its own colours in a contrast theme, and a request
that fails; on a phone, a page that leaves the phone its own width, one that centres the board
across but not down, one that does not fit again when the phone turns, one that hears no touch,
one that takes a touch held 0.3 s for a long press, one that a double tap zooms, one without its
service worker, one whose worker fetches from the network first, one that links its icons before
its worker serves it and so fetches them twice on a first visit, one whose first worker leaves
the page that installed it unserved, one whose worker keeps what the server has without checking
it against its release (fed a release held in part, and a release that lands during a first
visit), and one whose new worker takes over
before the page runs; for a reader, a board hidden from it, cells away from where they are
drawn, names that do not follow the board, a press said twice, a spread said without its count,
a live region that gains a line per press, a reader told before the board shows the change, and
a context menu that uncovers; and, for axe-core, a page that names no language. Each wrong page
is the release's page with a script or a style put in, or a text taken out or changed, and its
worker made again around it.

Usage: check_judge.py PAGE_FOLDER FAILING_PAGE_FOLDER AXE_SCRIPT
"""

import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

import check_axe  # noqa: E402
import play_page  # noqa: E402
import play_phone  # noqa: E402
import read_page  # noqa: E402
from browser import Browser, Failure, Server, deadline, expect_failure  # noqa: E402
from play_page import CLIPBOARD_SPY  # noqa: E402
from web_page import (PHONES, PROJECT, SILVER, SIZE, VIEWPORT, Page, PhonePage,  # noqa: E402
                      worker_anew)
import reader_words as words  # noqa: E402

HEAD_END = '</head>'


def wrong_copy(folder, into, put_in='', take_out=None, change=None, worker_change=None):
    """A copy of the page with a script or style put in before its own, lines taken out, or a
    text changed for another, and its worker made again around it, from the project's worker
    or from one with a text changed for another, which is left beside the copy as
    FOLDER-sw.js.in for its next releases."""
    shutil.copytree(folder, into)
    index = os.path.join(into, 'index.html')
    page = open(index, encoding='utf-8').read()
    if take_out:
        kept = re.sub(take_out, '', page)
        if kept == page:
            raise Failure('the page has no line like %r to take out' % take_out)
        page = kept
    if change:
        if change[0] not in page:
            raise Failure('the page has no %r to change' % change[0])
        page = page.replace(*change)
    page = page.replace(HEAD_END, put_in + HEAD_END, 1)
    open(index, 'w', encoding='utf-8').write(page)
    template = None
    if worker_change:
        worker = open(os.path.join(PROJECT, 'web', 'page', 'sw.js.in'), encoding='utf-8').read()
        if worker_change[0] not in worker:
            raise Failure('the worker has no %r to change' % worker_change[0])
        template = into + '-sw.js.in'
        open(template, 'w', encoding='utf-8').write(worker.replace(*worker_change))
    worker_anew(into, template)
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

    def turned(browser, url, _):
        play_phone.turns(browser, PhonePage(browser, url), *PHONES[0])

    # The document asks for the board's width from its first layout, as the fit does upright.
    on_phone('unfitted', 'a page that leaves a phone its own width', shown,
             'the board at 0, ',
             take_out=r"\n    this.fit\(\);\n    addEventListener\('resize', "
                      r"\(\) => this.fit\(\)\);",
             change=('content="width=%d"' % SIZE,
                     'content="width=device-width, initial-scale=1"'))
    on_phone('not-down', 'a board centred across but not down', shown, 'the board at ',
             put_in='<style>#board, #notice { margin: 0 auto !important; }</style>')
    on_phone('no-refit', 'a page that does not fit again when the phone turns', turned,
             'turned to 640 x 360, the board at ',
             change=("addEventListener('resize', () => this.fit());", ''))
    on_phone('untouched', 'a page that hears no touch', touched,
             'within 20 s: cell 15,15 did not turn yellow',
             put_in='<script>for (const type of ["touchstart", "touchend"]) addEventListener('
             'type, (event) => event.stopImmediatePropagation(), true);</script>')
    on_phone('short-hold', 'a touch held 0.3 s taken for a long press',
             lambda browser, url, _: play_phone.holds_either_side_of_half_a_second(
                 PhonePage(browser, url)), 'a touch held 0.',
             change=('holdMs: 500', 'holdMs: 300'))
    on_phone('double-tap-zooms', 'a board a double tap zooms',
             lambda browser, url, _: play_phone.double_tap(browser, url),
             'a double tap on cell 8,8 zoomed the page from ',
             put_in='<style>#board { touch-action: auto !important; }</style>',
             change=('event.preventDefault();\n      this.end();', 'this.end();'))
    on_phone('no-worker', 'a page without its service worker',
             lambda browser, _, folder: play_phone.offline_and_next_release(browser, folder),
             'within 60 s the worker of release ',
             put_in='<script>navigator.serviceWorker.register = () => new Promise(() => {});'
             '</script>')
    def with_its_worker(browser, _, folder):
        play_phone.offline_and_next_release(browser, folder, folder + '-sw.js.in')

    on_phone('network-first', 'a worker that fetches from the network first', with_its_worker,
             # Its first fetches are the browser's own, of the icons and the manifest.
             'a first visit fetched ',
             worker_change=('.then((cache) => cache.match(event.request, {ignoreSearch: true}))\n'
                            '    .then((kept) => kept || fetch(event.request)));',
                            '.then((cache) => fetch(event.request).catch(() => cache.match('
                            'event.request, {ignoreSearch: true}))));'))
    on_phone('fetched-twice', 'a page that links its icons before its worker serves it',
             lambda browser, _, folder: play_phone.offline_and_next_release(browser, folder),
             'a first visit fetched ',
             change=('    if (service.controller)\n      this.link();\n    else\n',
                     '    this.link();\n    if (!service.controller)\n'))
    on_phone('unclaimed', "a first worker that leaves the page that installed it unserved",
             with_its_worker, "within 30 s of its worker's install, the first visit's page was "
             'not served by it', worker_change=('.then(() => self.clients.claim())', ''))
    unchecked = ('digestOf(response) !== files[name]', "digestOf(response) === ''")
    on_phone('unchecked', "a worker that keeps what the server has, not its release's files",
             with_its_worker, 'a release the server held only in part was taken',
             worker_change=unchecked)
    on_phone('unchecked-landing', "a worker that keeps what the server has, as a release lands "
             'during a first visit',
             lambda browser, _, folder: play_phone.release_during_first_visit(
                 browser, folder, folder + '-sw.js.in'),
             'a release that landed after the worker on a first visit was kept in part',
             worker_change=unchecked)
    on_phone('taken-over', "a new release's worker that takes over before the page runs",
             with_its_worker, "a new release's worker took over before the page ran",
             worker_change=("self.addEventListener('install', (event) => {",
                            "self.addEventListener('install', (event) => {\n  "
                            "self.skipWaiting();"))


def judge_reader(page_folder, work):
    """The reader check's judgements, each given a page that is wrong for a reader."""
    browser = Browser(*VIEWPORT)
    servers = []

    def judge(name, what, run, wanted, **change):
        servers.append(Server(wrong_copy(page_folder, os.path.join(work, name), **change)))
        page = Page(browser, servers[-1].url('index.html'))
        expect_failure(what, lambda: run(page), wanted)

    def two_marks(page):
        play = read_page.Play(page)
        play.press((3, 3), 'right')
        play.press((3, 3), 'right')

    def first_spread(page):
        play = read_page.Play(page)
        for cell in read_page.CELLS:
            if read_page.Look(page.board(), *cell).colour == SILVER:
                play.press(cell, 'left')

    try:
        judge('board-hidden', 'a board hidden from a reader', read_page.the_grid,
              'the page shows 0 grids to a reader',
              change=('role="grid"', 'role="grid" aria-hidden="true"'))
        judge('cells-away', 'cells away from where they are drawn', read_page.the_grid,
              'the reader finds cell 1,1 at [',
              put_in='<style>#board [role="gridcell"] { margin-left: 1px; }</style>')
        judge('not-renamed', 'names that do not follow the board',
              lambda page: read_page.Play(page).press((3, 3), 'right'),
              "cell 3,3 shows #ffff00 and is named %r" % words.name(3, 3, words.COVERED),
              change=('      this.nameAll();\n      const line', '      const line'))
        judge('said-twice', 'a press said twice',
              lambda page: read_page.Play(page).press((3, 3), 'menu'),
              'a menu press on 3,3 was said 2 times',
              change=('this.said.replaceChildren(line);', 'this.said.replaceChildren(line); '
                      'this.said.replaceChildren(line.cloneNode(true));'))
        judge('no-count', 'a spread said without its count', first_spread, 'after a left press '
              'on ', change=('line.textContent = announcement;',
                             "line.textContent = announcement.replace(/; .*/, '');"))
        judge('line-per-press', 'a live region that gains a line per press', two_marks,
              'after a right press on 3,3 the live region holds 2 lines',
              change=('this.said.replaceChildren(line);', 'this.said.append(line);'))
        judge('told-early', 'a reader told before the board shows the change',
              lambda page: read_page.Play(page).press((3, 3), 'right'), 'a reader was told ',
              change=('requestAnimationFrame(() => setTimeout(() => {',
                      '[0].forEach(() => [0].forEach(() => {'))
        judge('menu-uncovers', "a reader's context menu that uncovers",
              lambda page: read_page.Play(page).press((3, 3), 'menu'),
              'a menu press on 3,3 left the cell showing ',
              change=("this.pressAt(event.target, 'mark');",
                      "this.pressAt(event.target, 'uncover');"))
    finally:
        browser.close()
        for server in servers:
            server.close()


def main():
    page_folder, failing_folder, axe = sys.argv[1:4]
    work = tempfile.mkdtemp(prefix='vantorex-wrong-pages-')
    browser = Browser(*VIEWPORT)
    servers = []

    def serve(name, folder=page_folder, **change):
        """Serves a wrong copy of the page; returns its address."""
        servers.append(Server(wrong_copy(folder, os.path.join(work, name), **change)))
        return servers[-1].url('index.html')

    def load(name, folder=page_folder, **change):
        """Serves a wrong copy of the page and loads it; returns the page and its address."""
        url = serve(name, folder, **change)
        return Page(browser, url), url

    try:
        browser.send('Page.addScriptToEvaluateOnNewDocument', source=CLIPBOARD_SPY)
        browser.send('Browser.grantPermissions',
                     permissions=['clipboardReadWrite', 'clipboardSanitizedWrite'])
        browser.send('Emulation.setFocusEmulationEnabled', enabled=True)

        page, _ = load('not-centred', put_in='<style>#board { margin: 0 !important; }</style>')
        expect_failure('a board at the corner of the page',
                       lambda: play_page.title_and_place(browser, page),
                       'the board is at (0, 0), not centred at (148, 98)')

        # The seed comes from the wall clock, which the wrong page stops; chorded presses it
        # takes for moves, as a pointer's events come to a page unchanged.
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

        url = serve('dropped', change=('      this.waiting.push([[row, column], action]);\n', ''))
        expect_failure('a press made before the module is ready that is dropped',
                       lambda: play_page.press_before_the_module(browser, url),
                       'a press made while the module loaded was lost')

        page, _ = load('not-down-tab', put_in='<style>#board, #notice { margin: 0 auto '
                       '!important; }</style>')
        expect_failure('a board centred across but not down in a desktop tab',
                       lambda: play_page.title_and_place(browser, page),
                       'the board is at (148, 0), not centred at (148, 98)')

        url = serve('arrow', put_in='<style>#board [role="gridcell"] { cursor: default '
                    '!important; }</style>')
        expect_failure('cells without the pointing hand',
                       lambda: play_page.presses_by_the_pixel(browser, url),
                       "in a 1024 x 768 tab, the pointer at ")
        url = serve('half-pixel', change=('  align() {\n', '  align() {\n    return;\n'))
        expect_failure('a board at half a pixel in a tab of an even size',
                       lambda: play_page.presses_by_the_pixel(browser, url),
                       "in a 1024 x 768 tab, presses on the gaps' and margin's pixels beside "
                       "cells reached ")
        url = serve('alike', put_in='<style>@media (forced-colors: active) { #board '
                    '[role="gridcell"] { background: Canvas !important; box-shadow: none '
                    '!important; } }</style>')
        expect_failure('a contrast theme that paints all cells alike',
                       lambda: play_page.contrast_themes(browser, url),
                       'in the light contrast theme, cell ')

        for name, what, wanted, change in (
                ('history', 'a back button that takes the tab back', 'a back press took the tab '
                 'from ', ('event.button === 3 || event.button === 4', 'event.button === 9')),
                ('forward', 'a forward button that takes the tab forward', 'a forward press '
                 'took the tab from ', ('event.button === 3 || event.button === 4',
                                        'event.button === 3')),
                ('middle', "a middle press left its own action", 'middle presses left the '
                 "browser its own action: [False]", ('if (event.button === 1)\n        '
                                                     'event.preventDefault();', ''))):
            url = serve(name, change=change)
            page = play_page.page_with_history(browser, url)
            expect_failure(what, lambda: play_page.marks_and_other_presses(page), wanted)

        page, _ = load('clipboard', put_in="<script>window.addEventListener('mousedown', (e) => {"
                       '  if (e.button === 1) navigator.clipboard.write([]);'
                       '});</script>')
        expect_failure('a middle press that writes to the clipboard',
                       lambda: play_page.middle_presses_leave_the_clipboard(page),
                       "middle presses made the page call the clipboard: ['write'")

        page, _ = load('this-program', failing_folder,
                       change=('<h2 id="error-title">vantorex</h2>',
                               '<h2 id="error-title">this.program</h2>'))
        page.press(8, 8)
        expect_failure('an error dialog titled otherwise than the program',
                       lambda: play_page.dialog_buttons(browser),
                       "the error dialog is titled 'this.program'")

        url = serve('escape-goes-on', failing_folder,
                    change=("if (this.element.returnValue !== 'ok')",
                            "if (this.element.returnValue === 'cancel')"))
        expect_failure('Escape on the error dialog that goes on with the game',
                       lambda: play_page.error_dialog(browser, url),
                       'after Escape on the error dialog the page says ')
        url = serve('dialog-unthemed', failing_folder,
                    put_in='<style>#error { forced-color-adjust: none; }</style>')
        expect_failure('an error dialog that keeps its own colours in a contrast theme',
                       lambda: play_page.themed_dialog(browser, url),
                       "in the light contrast theme, the error dialog's #error-text is on #f0f0f0")

        browser.faults.clear()
        load('no-icon', take_out=r'<link rel="icon"[^>]*>\n')
        expect_failure('a page that names no icon', lambda: no_failed_request(browser),
                       'http://127.0.0.1:%d/favicon.ico answered 404'
                       % servers[-1].httpd.server_port)
        browser.close()
        judge_phones(page_folder, work)
        judge_reader(page_folder, work)
        # The page names the language it chose itself, as well as English in its markup.
        expect_failure('a page that names no language', lambda: check_axe.judge(wrong_copy(
            page_folder, os.path.join(work, 'no-language'),
            take_out=r'\n *if \(page\.lang !== lang\)\n *page\.lang = lang;',
            change=('<html lang="en" dir="ltr">', '<html dir="ltr">')), axe),
            'on a 360 x 640 phone, axe-core finds html-has-lang')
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
