"""storefiles.py FOLDER OUT: the items of a file store of syncevolution, one file each, as one
file: the cards one after the other, or one calendar with each zone once."""

import os
import sys

import syncevolution


def main():
    folder, out = sys.argv[1:3]
    items = [open(os.path.join(folder, name), encoding='utf-8-sig', newline='').read()
             for name in sorted(os.listdir(folder))]
    with open(out, 'w', encoding='utf-8', newline='') as written:
        if out.lower().endswith('.vcf'):
            written.write(''.join(items))
        else:
            version = '2.0' if any('VERSION:2.0' in item for item in items) else '1.0'
            written.write(syncevolution.one_calendar(items, version))


if __name__ == '__main__':
    main()
