#!/usr/bin/env python3
"""The web page in the player's language: Chromium started in German and in Arabic (--lang)
finds the document's lang and dir set, the grid, every cell's name and the live region in the
catalogue's words, and the board's pixels exactly as in English, before a press and after it;
with its server gone, the page reloaded from its service worker still speaks German. Each
judgement is then given a page wrong in one way, which must fail it.

Usage: language_page.py PAGE_FOLDER
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Browser, Failure, Server, deadline, expect_failure  # noqa: E402
from web_page import VIEWPORT, Page, release_of, wait_for_worker  # noqa: E402
import reader_words  # noqa: E402

# Every language gets the same board: the page seeds it from the clock.
SAME_BOARD = 'Date.now = () => 1767225600000;'
PRESSED = (8, 8)


def expect(condition, message):
    if not condition:
        raise Failure(message)


def ax_value(node, key):
    return node.get(key, {}).get('value')


def visit(url, language, put_in=''):
    """The page in a browser started in the language: what it says and shows, before the press
    and after it."""
    browser = Browser(*VIEWPORT, language=language)
    try:
        browser.send('Page.addScriptToEvaluateOnNewDocument', source=SAME_BOARD + put_in)
        page = Page(browser, url)
        seen = {'languages': browser.evaluate('navigator.languages'),
                'lang': browser.evaluate('document.documentElement.lang'),
                'dir': browser.evaluate('document.documentElement.dir'),
                'covered': page.board().tobytes()}
        nodes = browser.send('Accessibility.getFullAXTree')['nodes']
        grids = [n for n in nodes if ax_value(n, 'role') == 'grid' and not n['ignored']]
        seen['grids'] = [ax_value(n, 'name') for n in grids]
        names = 'Array.from(document.querySelectorAll("[role=gridcell]"), c => c.ariaLabel)'
        seen['names'] = browser.evaluate(names)
        page.press(*PRESSED)
        until = deadline(20)
        while not browser.evaluate('document.getElementById("said").textContent'):
            expect(time.monotonic() < until, 'the live region said nothing of the press')
            time.sleep(0.05)
        seen['said'] = browser.evaluate('document.getElementById("said").textContent')
        time.sleep(0.5)
        seen['pressed'] = page.board().tobytes()
        seen['names after'] = browser.evaluate(names)
        return seen
    finally:
        browser.close()


def judge(seen, english, locale, code, direction):
    """What the page in the language must be, beside the same page in English."""
    words = reader_words.in_language(locale)
    expect(seen['languages'][:1] == [code.split('_')[0]] or seen['languages'][:1] == [code],
           'the browser asks for %r' % seen['languages'])
    expect(seen['lang'] == code.replace('_', '-'), 'the document says lang=%r' % seen['lang'])
    expect(seen['dir'] == direction, 'the document says dir=%r' % seen['dir'])
    board_name = words._('The Vantorex board')
    expect(seen['grids'] == [board_name], 'a reader finds the grids %r, not [%r]'
           % (seen['grids'], board_name))
    covered = [words.name(i, j, words.COVERED) for i in range(1, 16) for j in range(1, 16)]
    expect(seen['names'] == covered, 'the cells are named %r ...' % seen['names'][:3])
    expect(seen['covered'] == english['covered'], 'the covered board is not as in English')
    expect(seen['pressed'] == english['pressed'], 'the pressed board is not as in English')
    # The press said the pressed cell's new name, and the count of a spread in its plural form.
    pressed = seen['names after'][(PRESSED[0] - 1) * 15 + PRESSED[1] - 1]
    heard = [words.announcement(pressed, n) for n in range(226)]
    expect(seen['said'] in heard, 'the live region said %r after the cell became %r'
           % (seen['said'], pressed))
    expect(pressed != covered[(PRESSED[0] - 1) * 15 + PRESSED[1] - 1],
           'the pressed cell is still named %r' % pressed)
    print('ok: %s: lang=%s dir=%s, grid %r, %r' % (locale, seen['lang'], seen['dir'],
                                                  board_name, seen['said']), flush=True)


def offline(folder, language, locale):
    """The page loaded once in the language, then again with its server gone."""
    words = reader_words.in_language(locale)
    server = Server(folder)
    browser = Browser(*VIEWPORT, language=language)
    try:
        url = server.url('')
        Page(browser, url)
        wait_for_worker(browser, release_of(folder))
        server.close()
        Page(browser, url)
        lang = browser.evaluate('document.documentElement.lang')
        name = browser.evaluate('document.querySelector("[role=gridcell]").ariaLabel')
        expect(lang == language and name == words.name(1, 1, words.COVERED),
               'offline, the page says lang=%r and names cell 1,1 %r' % (lang, name))
        print('ok: offline, the page reloaded in %s: %r' % (language, name), flush=True)
    finally:
        browser.close()
        server.close()


def main():
    server = Server(sys.argv[1])
    try:
        url = server.url('index.html')
        english = visit(url, 'en-US')
        expect(english['lang'] == 'en' and english['dir'] == 'ltr',
               'in English the document says lang=%r dir=%r' % (english['lang'], english['dir']))
        german, arabic = visit(url, 'de'), visit(url, 'ar')
        judge(german, english, 'de_DE.UTF-8', 'de', 'ltr')
        judge(arabic, english, 'ar_EG.UTF-8', 'ar', 'rtl')
        offline(sys.argv[1], 'de', 'de_DE.UTF-8')

        # Pages wrong in one way each.
        expect_failure('the English page judged as German',
                       lambda: judge(english, english, 'de_DE.UTF-8', 'de', 'ltr'),
                       'the browser asks for')
        expect_failure('German judged as Arabic', lambda: judge(german, english, 'ar_EG.UTF-8',
                                                                'ar', 'rtl'),
                       'the browser asks for')
        mirror = ('addEventListener("DOMContentLoaded", () => '
                  'document.getElementById("board").style.transform = "scaleX(-1)");')
        mirrored = visit(url, 'ar', put_in=mirror)
        expect_failure('an Arabic page whose board is mirrored',
                       lambda: judge(mirrored, english, 'ar_EG.UTF-8', 'ar', 'rtl'),
                       'the covered board is not as in English')
        wrong = dict(german, said=english['said'])
        expect_failure('a German page whose live region speaks English',
                       lambda: judge(wrong, english, 'de_DE.UTF-8', 'de', 'ltr'),
                       'the live region said')
    finally:
        server.close()


if __name__ == '__main__':
    try:
        main()
    except Failure as failure:
        sys.exit('FAIL: %s' % failure)
