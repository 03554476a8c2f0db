#!/usr/bin/env python3
"""Packs the web page and its notices into one folder of a zip. Whoever builds it, wherever and
whenever, the zip holds the same bytes: its entries are sorted, each with the same mode and no
owner, dated by the last commit, with no times of the files on disk.

Usage: pack_zip.py PAGE_FOLDER PROJECT_SOURCE ZIP EPOCH
"""

import os
import sys
import time
import zipfile


def main():
    page, project, path, epoch = sys.argv[1:5]
    top = os.path.basename(path)[:-len('.zip')]
    members = {name: os.path.join(page, name) for name in os.listdir(page)}
    members.update({'README.md': os.path.join(project, 'README.md'),
                    'LICENSE.txt': os.path.join(project, 'LICENSE'),
                    'DEJAVU-LICENSE.txt': os.path.join(project, 'data', 'web',
                                                       'DEJAVU-LICENSE.txt')})
    # A zip's times are to two seconds, and none before 1980.
    date = time.gmtime(max(int(epoch), 315532800))[:6]
    partial = path + '.part'
    with zipfile.ZipFile(partial, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in sorted(members):
            entry = zipfile.ZipInfo(top + '/' + name, date)
            entry.external_attr = 0o100644 << 16
            entry.create_system = 3
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(members[name], 'rb') as member:
                archive.writestr(entry, member.read())
    os.replace(partial, path)
    return 0


if __name__ == '__main__':
    sys.exit(main())
