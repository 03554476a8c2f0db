#!/usr/bin/env python3
"""Checks that the release's web zip holds the page and its notices in one folder and nothing
else, each entry dated by the last commit and given the same mode, as a zip made anywhere at
any time must be; then the same judgement given zips wrong in one way each, one dated by the
files on disk and one with an entry of another mode, each of which must fail it; and unpacks
the zip, for the page to be played as it ships.

Usage: unpack_zip.py ZIP EPOCH INTO
"""

import os
import shutil
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'harness'))

from browser import Failure, expect_failure  # noqa: E402

NAMES = ['DEJAVU-LICENSE.txt', 'LICENSE.txt', 'README.md', 'index.html', 'sw.js',
         'vantorex-192.png', 'vantorex-32.png', 'vantorex.svg', 'vantorex.webmanifest']
MODE = 0o100644


def judge(path, epoch):
    top = os.path.basename(path)[:-len('.zip')]
    # A zip's times are to two seconds, and none before 1980.
    year, month, day, hour, minute, second = time.gmtime(max(epoch, 315532800))[:6]
    dated = (year, month, day, hour, minute, second // 2 * 2)
    with zipfile.ZipFile(path) as archive:
        entries = archive.infolist()
    names = [entry.filename for entry in entries]
    wanted = [top + '/' + name for name in NAMES]
    if sorted(names) != wanted:
        raise Failure('%s holds %s instead of %s' % (os.path.basename(path), names, wanted))
    for entry in entries:
        if entry.date_time != dated:
            raise Failure('%s is dated %s, not by the last commit, %s' % (
                entry.filename, entry.date_time, dated))
        if entry.external_attr >> 16 != MODE or entry.create_system != 3:
            raise Failure('%s has mode %o from system %d, not %o from Unix' % (
                entry.filename, entry.external_attr >> 16, entry.create_system, MODE))


def wrong_zip(folder, path, mode=None):
    """The unpacked page zipped again as a plain zip tool would, with the files' own times and
    modes; or, with a mode given, dated 2000-01-01 and the document given that mode."""
    top = os.path.basename(path)[:-len('.zip')]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name in NAMES:
            if mode is None:
                archive.write(os.path.join(folder, name), top + '/' + name)
            else:
                entry = zipfile.ZipInfo(top + '/' + name, (2000, 1, 1, 0, 0, 0))
                entry.external_attr = (mode if name == 'index.html' else MODE) << 16
                entry.create_system = 3
                archive.writestr(entry, open(os.path.join(folder, name), 'rb').read())
    return path


def main():
    path, epoch, into = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    name = os.path.basename(path)
    top = name[:-len('.zip')]
    work = tempfile.mkdtemp(prefix='vantorex-web-zip-')
    try:
        judge(path, epoch)
        shutil.rmtree(into, ignore_errors=True)
        os.makedirs(into)
        with zipfile.ZipFile(path) as archive:
            archive.extractall(into)
        unpacked = os.path.join(into, top)
        expect_failure('a zip dated by the files on disk',
                       lambda: judge(wrong_zip(unpacked, os.path.join(work, name)), epoch),
                       top + '/DEJAVU-LICENSE.txt is dated ')
        expect_failure('a zip with an entry of another mode',
                       lambda: judge(wrong_zip(unpacked, os.path.join(work, name), 0o100755),
                                     946684800), top + '/index.html has mode 100755 ')
    except Failure as failure:
        print('FAIL: %s' % failure)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print('%s holds the page and its notices, dated by the last commit, unpacked in %s' % (
        name, unpacked))
    return 0


if __name__ == '__main__':
    sys.exit(main())
