"""syncevolution.py INPUT OUT: carries the items of INPUT through syncevolution's own local sync
between two file stores, in a home of its own, and writes what the second store holds into OUT:
the same trip through another program, which tells the differences that the formats make from
those that a synchroniser makes."""

import os
import re
import subprocess
import sys
import tempfile

# The datastore and the type of its items, by the suffix of the input.
KINDS = {
    '.vcf': ('addressbook', 'text/x-vcard', 'VCARD'),
    '.vcs': ('calendar', 'text/x-vcalendar', 'VEVENT'),
    '.ics': ('calendar', 'text/calendar', 'VEVENT'),
}


def split_items(data, suffix):
    """Each item of the file as a text of its own; a calendar's items keep its zones."""
    if suffix == '.vcf':
        return ['BEGIN:VCARD' + part for part in data.split('BEGIN:VCARD')[1:]]
    head, _, rest = data.partition('BEGIN:VEVENT')
    zones = ''.join(re.findall(r'BEGIN:VTIMEZONE.*?END:VTIMEZONE\r?\n', head, re.S))
    opening = head[:head.find('BEGIN:VTIMEZONE')] if zones else head
    footer = 'END:VCALENDAR\r\n'
    items = re.findall(r'BEGIN:VEVENT.*?END:VEVENT\r?\n', data, re.S)
    return [opening + zones + item + footer for item in items]


def one_calendar(items, version):
    """The calendars of a store's items as one: each zone once, then every item."""
    zones, components = {}, []
    for item in items:
        for zone in re.findall(r'BEGIN:VTIMEZONE.*?END:VTIMEZONE\r?\n', item, re.S):
            zones.setdefault(re.search(r'TZID:(.*)', zone).group(1).strip(), zone)
        components += re.findall(r'BEGIN:(?:VEVENT|VTODO|VJOURNAL).*?END:(?:VEVENT|VTODO|VJOURNAL)\r?\n',
                                 item, re.S)
    return ('BEGIN:VCALENDAR\r\nVERSION:%s\r\nPRODID:-//Kavrel tests//syncevolution trip//EN\r\n'
            % version + ''.join(zones.values()) + ''.join(components) + 'END:VCALENDAR\r\n')


def run(home, *arguments):
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + '/config',
                       XDG_DATA_HOME=home + '/data', XDG_CACHE_HOME=home + '/cache')
    done = subprocess.run(['syncevolution', '--daemon=no'] + list(arguments), env=environment,
                          capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit('syncevolution %s failed:\n%s%s' % (' '.join(arguments), done.stdout,
                                                    done.stderr))


def main():
    source, out = sys.argv[1:3]
    suffix = os.path.splitext(source)[1].lower()
    store, mime, _ = KINDS[suffix]
    data = open(source, encoding='utf-8-sig', newline='').read()
    with tempfile.TemporaryDirectory() as home:
        first, second = os.path.join(home, 'first'), os.path.join(home, 'second')
        os.makedirs(first)
        os.makedirs(second)
        for number, item in enumerate(split_items(data, suffix)):
            with open(os.path.join(first, '%d%s' % (number, suffix)), 'w', encoding='utf-8',
                      newline='') as written:
                written.write(item)
        settings = ['backend=file', 'databaseFormat=' + mime]
        run(home, '--configure', '--template', 'none', *settings,
            'database=file://' + second, '@target', store)
        run(home, '--configure', '--template', 'SyncEvolution_Client', 'syncURL=local://@target',
            'sync=two-way', *settings, 'database=file://' + first, 'client@source', store)
        run(home, '--sync', 'slow', 'client@source', store)
        items = [open(os.path.join(second, name), encoding='utf-8-sig', newline='').read()
                 for name in sorted(os.listdir(second))]
        with open(out, 'w', encoding='utf-8', newline='') as written:
            if suffix == '.vcf':
                written.write(''.join(items))
            else:
                written.write(one_calendar(items, '1.0' if suffix == '.vcs' else '2.0'))

if __name__ == '__main__':
    main()
