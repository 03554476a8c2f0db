#!/usr/bin/env python3
"""Checks the files of the web page as it ships, then the same judgements given copies wrong in
one way each: the manifest installs the page as an app of its own ("display": "standalone") and
every icon it names is a file of the page; and the service worker is named by what the page's
files hold, so that a release that changes any byte of any of them is a new worker, which an
installed page takes up; and the captions' font, which the build writes into the page, holds an
outline for each caption, 1 to 8 and X. Each wrong copy must fail with its own fault's message.

Usage: check_page_files.py PAGE_FOLDER PROJECT_SOURCE CAPTIONS_FONT
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Failure, expect_failure  # noqa: E402
from fontTools import subset  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402


def manifest_holds(folder):
    """The manifest asks for a window of the page's own, and names only icons it has."""
    manifest = json.load(open(os.path.join(folder, 'vantorex.webmanifest'), encoding='utf-8'))
    if manifest.get('display') != 'standalone':
        raise Failure('the manifest asks for display %r, not "standalone"'
                      % manifest.get('display'))
    icons = [icon['src'] for icon in manifest.get('icons', [])]
    if not icons:
        raise Failure('the manifest names no icon')
    missing = [src for src in icons if not os.path.isfile(os.path.join(folder, src))]
    if missing:
        raise Failure('the manifest names icons the page does not have: %s' % ', '.join(missing))
    return icons


def worker_files(folder):
    """The files the worker keeps, as it lists them, and the document it holds itself."""
    worker = open(os.path.join(folder, 'sw.js'), encoding='utf-8').read()
    listed = re.search(r'const files = \{(.*?)\};', worker, re.S)
    if not listed:
        raise Failure('sw.js lists no files')
    return re.findall(r"'([^']+)': '[0-9a-f]{64}'", listed.group(1))


def release_of(worker):
    found = re.search(r"const release = '([^']+)'", worker)
    if not found:
        raise Failure('sw.js names no release')
    return found.group(1)


def write_worker(source, script, folder, files):
    subprocess.run(['cmake', '-DFOLDER=' + folder, '-DFILES=' + ';'.join(files),
                    '-DTEMPLATE=' + os.path.join(source, 'web', 'page', 'sw.js.in'),
                    '-P', script], check=True, capture_output=True)
    return open(os.path.join(folder, 'sw.js'), encoding='utf-8').read()


def worker_named_by_contents(folder, source, script, work):
    """The script that names the worker makes the shipped sw.js from the page's files, and a
    byte changed in any one of them names another release."""
    files = worker_files(folder)
    shipped = open(os.path.join(folder, 'sw.js'), encoding='utf-8').read()
    copy = os.path.join(work, 'same')
    shutil.copytree(folder, copy)
    if write_worker(source, script, copy, files) != shipped:
        raise Failure('the worker made again from the same files is not the shipped sw.js')
    release = release_of(shipped)
    for name in ['index.html'] + files:
        changed = os.path.join(work, 'changed-' + name.replace('/', '-'))
        shutil.copytree(folder, changed)
        path = os.path.join(changed, name)
        data = bytearray(open(path, 'rb').read())
        data[-1] ^= 1
        open(path, 'wb').write(bytes(data))
        if release_of(write_worker(source, script, changed, files)) == release:
            raise Failure('a byte changed in %s left the worker named %s' % (name, release))
    return release, files


CAPTIONS = '12345678X'


def font_holds_captions(path):
    """The captions' font, cut to the glyphs the captions use, holds an outline for each; one
    it lacks would be drawn from another font, and a count of 8 almost never shows."""
    font = TTFont(path)
    glyphs, outlines = font.getBestCmap(), font['glyf']
    missing = [c for c in CAPTIONS if ord(c) not in glyphs
               or outlines[glyphs[ord(c)]].numberOfContours == 0]
    if missing:
        raise Failure("the captions' font has no glyph for %s" % ', '.join(missing))


def font_without(font_file, into, left_out):
    os.makedirs(into)
    path = os.path.join(into, os.path.basename(font_file))
    font = TTFont(font_file)
    cut = subset.Subsetter()
    cut.populate(text=''.join(c for c in CAPTIONS if c not in left_out))
    cut.subset(font)
    font.flavor = 'woff2'
    font.save(path)
    return path


def wrong_manifest(folder, into, change):
    shutil.copytree(folder, into)
    path = os.path.join(into, 'vantorex.webmanifest')
    manifest = json.load(open(path, encoding='utf-8'))
    change(manifest)
    json.dump(manifest, open(path, 'w', encoding='utf-8'))
    return into


def main():
    folder, source, font = sys.argv[1:4]
    script = os.path.join(source, 'cmake', 'ServiceWorker.cmake')
    work = tempfile.mkdtemp(prefix='vantorex-page-files-')
    try:
        icons = manifest_holds(folder)
        print('PASS: the manifest asks for a window of its own, with icons %s' % ', '.join(icons))
        font_holds_captions(font)
        print("PASS: the captions' font holds %s" % ', '.join(CAPTIONS))
        release, files = worker_named_by_contents(folder, source, script, os.path.join(work, 'ok'))
        print('PASS: the worker, %s, is named anew by a byte changed in the page or any of its'
              ' %d files' % (release, len(files)))

        expect_failure('a manifest that leaves out "display"',
                       lambda: manifest_holds(wrong_manifest(
                           folder, os.path.join(work, 'no-display'),
                           lambda manifest: manifest.pop('display'))),
                       "the manifest asks for display None, not \"standalone\"")
        expect_failure('a manifest icon that names a missing file',
                       lambda: manifest_holds(wrong_manifest(
                           folder, os.path.join(work, 'missing-icon'),
                           lambda manifest: manifest['icons'][0].update(src='vantorex-180.png'))),
                       'the manifest names icons the page does not have: vantorex-180.png')
        expect_failure("a captions' font without 8",
                       lambda: font_holds_captions(font_without(
                           font, os.path.join(work, 'no-8'), '8')),
                       "the captions' font has no glyph for 8")
        # A page whose worker is named by the files' names alone, by the same wrong script.
        by_names = os.path.join(work, 'ServiceWorker.cmake')
        text = open(script, encoding='utf-8').read()
        named = text.replace('file(SHA256 ${FOLDER}/${file} digest)',
                             'string(SHA256 digest ${file})')
        if named == text:
            raise Failure('ServiceWorker.cmake has no digest of a file to take out')
        open(by_names, 'w', encoding='utf-8').write(named)
        wrong = os.path.join(work, 'named-page')
        shutil.copytree(folder, wrong)
        write_worker(source, by_names, wrong, files)
        expect_failure('a worker named from the files\' names, not their contents',
                       lambda: worker_named_by_contents(wrong, source, by_names,
                                                        os.path.join(work, 'by-names')),
                       'a byte changed in ')
    except Failure as failure:
        print('FAIL: %s' % failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
