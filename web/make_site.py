#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lays the site out anew, so that no file of an earlier build stays in it, then zips it inside a
folder of its own name: the same files give the same zip, with one fixed time, fixed
permissions and no owner, in the order given.
  make_site.py SITE_FOLDER ZIP FOLDER_IN_ZIP FILE..."""

import os
import shutil
import sys
import zipfile

FixedTime = (2000, 1, 1, 0, 0, 0)


def main():
    site, archive, folder, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    for path in files:
        shutil.copyfile(path, os.path.join(site, os.path.basename(path)))
    partial = archive + '.partial'
    with zipfile.ZipFile(partial, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as zipped:
        for path in files:
            entry = zipfile.ZipInfo(folder + '/' + os.path.basename(path), FixedTime)
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, whose permissions the entry carries
            with open(path, 'rb') as data:
                zipped.writestr(entry, data.read())
    os.replace(partial, archive)


if __name__ == '__main__':
    main()
