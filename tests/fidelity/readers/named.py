"""named.py TABLE REPORT...: prints each name that a REPORT of `vphone import` gives a field that
the phone left out, which no row of the phone ("Phone", or "Phone without SyncML" for the
texts that such a phone keeps shorter) in the table of fields accounts for, and exits 1 when
there is one.

A REPORT is a line "FILE: left out, as the phone cannot keep them: NAME (COUNT), ...". A name has
a row where a row of the phone quotes it ("the group of TEL"), or where the name stands for a
field that a row lists: "ROLE" is `ROLE`, "CLASS of an event" `VEVENT.CLASS`, "DESCRIPTION of an
alarm" `VALARM.description` and "PREF of TEL;WORK" `TEL;PREF;WORK`, each matched as the
comparison matches a field of the table (table.py)."""

import re
import sys

import table

# The phone's own rows, of every model: a phone without SyncML keeps shorter texts.
PHONES = ('Phone', 'Phone without SyncML')
REPORT = re.compile(r'^.*?: left out, as the phone cannot keep them: (.*)$')
COUNTED = re.compile(r'(.*) \(\d+\)$')
KINDS = {'an event': 'VEVENT', 'a to-do': 'VTODO', 'a journal entry': 'VJOURNAL'}
# A property's name, with the kinds that a card gives it: "TEL;WORK".
PROPERTY = r'[A-Z][A-Z0-9-]*(?:;[A-Z0-9-]+)*'
OF_ITEM = re.compile(r'(%s) of (%s)' % (PROPERTY, '|'.join(KINDS)))
OF_ALARM = re.compile(r'([A-Z][A-Z0-9-]*) of an alarm')
OF_PROPERTY = re.compile(r'([A-Z][A-Z0-9-]*) of (%s)' % PROPERTY)
BARE = re.compile(PROPERTY)


def names_of(reports):
    """Every name that the reports give, once, in the order first met."""
    names = []
    for report in reports:
        found = REPORT.match(report.strip())
        if not found:
            continue
        for counted in found.group(1).split(', '):
            name = COUNTED.fullmatch(counted).group(1)
            if name not in names:
                names.append(name)
    return names


def field_of(name):
    """(kind, key) of the field that a name stands for, or None for a name in words."""
    if found := OF_ITEM.fullmatch(name):
        return KINDS[found.group(2)], found.group(1)
    if found := OF_ALARM.fullmatch(name):
        return None, 'VALARM.' + found.group(1).lower()
    if found := OF_PROPERTY.fullmatch(name):
        return None, found.group(2) + ';' + found.group(1)
    if BARE.fullmatch(name):
        return None, name
    return None


def phone_rows(path):
    """(fields, quotes) of each row of the phone: the fields that its first cell lists and every
    text that the row quotes."""
    rows = []
    for line in open(path, encoding='utf-8'):
        cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
        if len(cells) < 4 or cells[0] not in PHONES:
            continue
        rows.append((table.fields_of(cells[1]), re.findall(r'"([^"]+)"', line)))
    return rows


def names_field(listed, kind, key):
    """Whether a field that a row lists is the name's: of any kind for a name of none, a part of
    a field for the name of a part, "VALARM.description", and not one that names the later values
    of its key, "VALARM#2", which a name of a part of the first value is not."""
    return (listed.key is not None and listed.place is None
            and (kind is None or listed.kind in (None, kind))
            and ('.' in listed.key or '.' not in key) and table.matches(listed.key, key))


def has_row(name, rows):
    field = field_of(name)
    for fields, quotes in rows:
        if name in quotes:
            return True
        if field and any(names_field(listed, *field) for listed in fields):
            return True
    return False


def main():
    rows = phone_rows(sys.argv[1])
    missing = [name for name in names_of(sys.argv[2:]) if not has_row(name, rows)]
    for name in missing:
        print('no row of the phone for "%s"' % name)
    sys.exit(1 if missing else 0)


if __name__ == '__main__':
    main()
