#!/usr/bin/env python3
"""Runs axe-core, the accessibility rules' engine, on the game's web page in Chromium: on a
phone of 360 x 640 CSS pixels, and in a desktop tab of 1024 x 768. It must find no violation.

Usage: check_axe.py PAGE_FOLDER AXE_SCRIPT
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Browser, Failure, Server  # noqa: E402
from web_page import Page, PhonePage  # noqa: E402

# Each violation as its rule, its impact and the first element it names.
RUN = '''axe.run(document).then((result) => result.violations.map((violation) =>
    [violation.id, violation.impact, violation.nodes.length,
     violation.nodes[0].target.join(' ')]))'''


def violations(folder, axe, phone):
    """What axe-core finds on the loaded page, at a phone's size or a desktop tab's."""
    server = Server(folder)
    browser = Browser(*(phone or (1024, 768)))
    try:
        if phone:
            browser.phone(*phone)
            PhonePage(browser, server.url('index.html'))
        else:
            Page(browser, server.url('index.html'))
        browser.evaluate(open(axe, encoding='utf-8').read())
        return browser.evaluate(RUN, wait=True)
    finally:
        browser.close()
        server.close()


def judge(folder, axe):
    for name, phone in (('a 360 x 640 phone', (360, 640)), ('a 1024 x 768 tab', None)):
        found = violations(folder, axe, phone)
        if found:
            raise Failure('on %s, axe-core finds %s' % (name, '; '.join(
                '%s (%s, %d elements, the first %s)' % tuple(v) for v in found)))
        print('ok: on %s, axe-core finds no violation' % name, flush=True)


def main():
    folder, axe = sys.argv[1:3]
    try:
        judge(folder, axe)
    except Failure as failure:
        print('axe: %s' % failure, flush=True)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
