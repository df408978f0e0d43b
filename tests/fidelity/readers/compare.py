"""compare.py TABLE BEFORE AFTER [STORE | --allow=FIELD | --window-end=DAY]...: the items of
BEFORE and AFTER, field by field.

Prints one line for each field that changed, went missing or came new, naming the item, the
field and both values, and exits 1 when any did that the table of fields in TABLE does not
allow: a field that one of the STOREs along the way cannot hold ("dropped" in its row) may be
missing afterwards, one that a store makes where an item has none ("made from `X` where it has
none") may come with the values of X, one that it writes of its own ("added where it has none")
may come where the item had none, and nothing else may differ. A row may name several fields,
`ROLE`, `GEO` and `TZ`, and a name may end in "*", `X-EVOLUTION-*;*`. A store that keeps a series "as its occurrences"
keeps those that start before DAY, the first day after the synchronisation window."""

import datetime
import re
import sys

import calendars
import contacts


def read_rows(table, stores):
    """The rows of the table for the stores: (store, field, kept) as written, backticks and all."""
    rows = []
    for line in open(table, encoding='utf-8'):
        cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
        if len(cells) >= 3 and cells[0] in stores:
            rows.append((cells[0], cells[1], cells[2]))
    return rows


FIELD_LIST = re.compile(r'`[^`]+`(?:(?:, | and |, and )`[^`]+`)*')


def fields_of(cell):
    """The fields that a cell names when it is only a list of them, such as `TEL;CAR` or
    `ROLE`, `GEO` and `TZ`; none for a cell that says more of them."""
    if not FIELD_LIST.fullmatch(cell.strip()):
        return []
    return re.findall(r'`([^`]+)`', cell)


def single_field(cell):
    """The one field that a cell names, such as `TEL;CAR`; None for a cell of several or none."""
    found = fields_of(cell)
    return found[0] if len(found) == 1 else None


def is_dropped(kept):
    """Whether a row's second cell says that the store drops the field: "dropped", also as
    "dropped, named as a warning"."""
    return re.match(r'dropped\b', kept.strip().lower()) is not None


def read_dropped(rows):
    """The field patterns that the stores drop."""
    return [(store, pattern) for store, field, kept in rows if is_dropped(kept)
            for pattern in fields_of(field)]


def read_added(rows):
    """The field patterns that a store writes where an item has none: "added where it has none"."""
    return [(store, pattern) for store, field, kept in rows
            if kept.strip().lower().startswith('added where it has none')
            for pattern in fields_of(field)]


def read_renamed(rows):
    """The fields that a store keeps under another key, such as an address of a kind that it
    keeps without its kind: (store, pattern, key, whether it may be dropped). "kept as `X` or
    dropped" names a field that takes a place of X when one is free."""
    renames = []
    for store, field, kept in rows:
        target = re.fullmatch(r'kept as `([^`]+)`( or dropped)?', kept.strip())
        if target:
            renames += [(store, pattern, target.group(1), bool(target.group(2)))
                        for pattern in fields_of(field)]
    return renames


def read_made(rows):
    """The fields that a store makes where an item has none: (pattern, the field whose values it
    takes). "made from `SUMMARY` where it has none" names a field that comes with the summary's
    values when the item had no such field."""
    made = []
    for _, field, kept in rows:
        source = re.fullmatch(r'made from `([^`]+)` where it has none', kept.strip())
        if source and single_field(field):
            made.append((single_field(field), source.group(1)))
    return made


def renamed(fields, renames):
    """The fields as the stores keep them, (key, value, whether it may be missing); a part stays
    the same part of the new key."""
    result = []
    for key, value in fields:
        optional = False
        for _, pattern, target, droppable in renames:
            if matches(pattern, key):
                _, dot, part = key.partition('.')
                key = target if '.' in target else target + dot + part
                optional = optional or droppable
        result.append((key, value, optional))
    return result


def matches(pattern, key):
    """Whether a field of the table names the key: "TEL;CELL" names the key "TEL;CELL" and no
    other, "TEL;*" every TEL, "ADR;*.extended" that part of every ADR, "ADR" every part of an
    ADR of no kind, "X-EVOLUTION-*;*" every property whose name begins so, of any kind."""
    name, _, part = pattern.partition('.')
    key_name, _, key_part = key.partition('.')
    if part and part != key_part:
        return False
    wanted = name.split(';')
    have = key_name.split(';')
    if wanted[0].endswith('*') and have[0].startswith(wanted[0][:-1]):
        wanted[0] = have[0]
    if wanted[0] != have[0]:
        return False
    if '*' in wanted:
        return set(wanted[1:]) - {'*'} <= set(have[1:])
    return set(wanted[1:]) == set(have[1:])


def keeps_series_as_occurrences(rows):
    """Whether a store on the way keeps a series as its occurrences, each an item of its own."""
    return any(kept.startswith('kept as its occurrences') for _, _, kept in rows)


def day_of(moment):
    """The day on this PC's clock of a time as the calendar reader writes it."""
    if moment.startswith('date '):
        return datetime.date.fromisoformat(moment[len('date '):])
    if moment.startswith('floating '):
        return datetime.datetime.fromisoformat(moment[len('floating '):]).date()
    instant = datetime.datetime.strptime(moment, '%Y-%m-%dT%H:%M:%SZ')
    return instant.replace(tzinfo=datetime.timezone.utc).astimezone().date()


def in_window(occurrences, window_end):
    """The occurrences that start before the first day after the window."""
    if window_end is None:
        return occurrences
    times = re.findall(r'(?:(?:date|floating) )?\S+', occurrences)
    return ' '.join(when for when in times if day_of(when) < window_end)


def moment_of(text):
    """A time as the calendar reader writes it, as a datetime: a day at its midnight."""
    for prefix in ('date ', 'floating '):
        if text.startswith(prefix):
            return datetime.datetime.fromisoformat(text[len(prefix):])
    return datetime.datetime.strptime(text, '%Y-%m-%dT%H:%M:%SZ')


def time_field(fields, name):
    """The value of DTSTART or DTEND, whatever kind of time it is."""
    return next((value for key, value in fields if key.partition(';')[0] == name), None)


def shape_of(fields):
    """What every occurrence of one series has alike: its fields but its times, and its length."""
    start, end = time_field(fields, 'DTSTART'), time_field(fields, 'DTEND')
    length = moment_of(end) - moment_of(start) if start and end else None
    others = sorted((key, value) for key, value in fields
                    if key.partition(';')[0] not in ('DTSTART', 'DTEND'))
    return others + ([('lasting', '%d s' % length.total_seconds())] if length else [])


def unlike_occurrences(name, occurrences):
    """A line for each occurrence that differs from the first in more than its day."""
    first = shape_of(occurrences[0])
    return ['%s: the occurrence on %s differs from the first: %s, was %s'
            % (name, start_of(one), describe(shape_of(one)), describe(first))
            for one in occurrences[1:] if shape_of(one) != first]


def as_series(name, old, new, window_end):
    """The items of one name from a store that keeps a series as its occurrences: those that
    are not items of their own in the original, such as a moved occurrence, are the series again,
    with the fields of the first and the starts of all as its `occurrences`; the original keeps
    the occurrences of its series that lie in the window. Items that do not fold stay as they
    are. Also the lines for occurrences that differ from the first in more than their day."""
    series = [fields for fields in old if 'occurrences' in dict(fields)]
    if len(series) != 1 or len(new) <= len(old):
        return old, new, []
    occurrences = list(new)
    for single in old:
        same = [fields for fields in occurrences if start_of(fields) == start_of(single)]
        if single is not series[0] and not same:
            return old, new, []
        if single is not series[0]:
            occurrences.remove(same[0])
    occurrences.sort(key=start_of)
    starts = ' '.join(start_of(fields) for fields in occurrences[:calendars.OCCURRENCES])
    folded = occurrences[0] + [('occurrences', starts)]
    kept = [(key, in_window(value, window_end) if key == 'occurrences' else value)
            for key, value in series[0]]
    singles = [fields for fields in new if not any(fields is one for one in occurrences)]
    return ([kept if fields is series[0] else fields for fields in old], [folded] + singles,
            unlike_occurrences(name, occurrences))


def reader_of(path):
    return contacts if path.lower().endswith('.vcf') else calendars


def by_identity(items, module):
    found = {}
    for fields in items:
        found.setdefault(module.identity(fields), []).append(fields)
    return found


def start_of(fields):
    """Items of one name pair by their start."""
    return dict(fields).get('DTSTART', '')


def describe(values):
    text = repr(values)
    return text if len(text) <= 160 else text[:140] + '... (%d characters)' % len(text)


def describe_change(old, new):
    """Two values that differ: whole when short, else where they first part."""
    if len(old) != 1 or len(new) != 1 or len(repr(old + new)) <= 240:
        return 'from %s to %s' % (describe(old), describe(new))
    first, second = old[0], new[0]
    at = next((i for i, (a, b) in enumerate(zip(first, second)) if a != b),
              min(len(first), len(second)))
    return 'at character %d of %d: %r became %r' % (at, len(first), first[max(0, at - 20):at + 20],
                                                    second[max(0, at - 20):at + 20])


def without_missing_optional(old, new, optional):
    """The values wanted, less those that may be dropped and did not come."""
    kept = list(old)
    for value in optional:
        if value not in new:
            kept.remove(value)
    return kept


def is_made(key, old, new, wanted, made):
    """Whether a field that the item lacked came as a store makes it from another field."""
    return not old and any(matches(pattern, key) and new == sorted(wanted.get(source, []))
                           for pattern, source in made)


def compare_item(name, before, after, dropped, report, made=(), added=()):
    wanted = {}
    optional = {}
    for key, value, droppable in before:
        wanted.setdefault(key, []).append(value)
        if droppable:
            optional.setdefault(key, []).append(value)
    got = {}
    for key, value in after:
        got.setdefault(key, []).append(value)
    faults = 0
    for key in sorted(set(wanted) | set(got)):
        new = sorted(got.get(key, []))
        old = sorted(without_missing_optional(wanted.get(key, []), new, optional.get(key, [])))
        if old == new:
            continue
        if is_made(key, old, new, wanted, made):
            report.append('%s: %s made from the item: %s (allowed)' % (name, key, describe(new)))
            continue
        adding = [store for store, pattern in added if matches(pattern, key)]
        if adding and not old:
            report.append('%s: %s written by %s: %s (allowed)' % (name, key, adding[0],
                                                               describe(new)))
            continue
        allowing = [store for store, pattern in dropped if matches(pattern, key)]
        if allowing:
            # What a store cannot hold does not come back, or comes back as it makes it.
            report.append('%s: %s not held by %s: %s (allowed)' % (name, key, allowing[0],
                                                                 describe(new)))
            continue
        faults += 1
        if not new:
            report.append('%s: %s missing, was %s' % (name, key, describe(old)))
        elif not old:
            report.append('%s: %s added: %s' % (name, key, describe(new)))
        else:
            report.append('%s: %s changed %s' % (name, key, describe_change(old, new)))
    return faults


def main():
    table, before_path, after_path = sys.argv[1:4]
    stores = [store for store in sys.argv[4:] if not store.startswith('--')]
    allowed = [('the caller', arg.split('=', 1)[1]) for arg in sys.argv[4:]
               if arg.startswith('--allow=')]
    window_end = next((datetime.date.fromisoformat(arg.split('=', 1)[1]) for arg in sys.argv[4:]
                       if arg.startswith('--window-end=')), None)
    module = reader_of(before_path)
    if reader_of(after_path) is not module:
        sys.exit('%s and %s hold different kinds of items' % (before_path, after_path))
    rows = read_rows(table, stores)
    dropped = read_dropped(rows) + allowed
    renames = read_renamed(rows)
    made = read_made(rows)
    added = read_added(rows)
    before = by_identity(module.read(before_path), module)
    after = by_identity(module.read(after_path), module)
    report = []
    faults = 0
    folds = keeps_series_as_occurrences(rows)
    for name in sorted(set(before) | set(after)):
        old, new = before.get(name, []), after.get(name, [])
        if folds:
            old, new, unlike = as_series(name, old, new, window_end)
            faults += len(unlike)
            report += unlike
        kind = name.split(' ')[0].upper()
        item_kind = {'EVENT': 'VEVENT', 'TO-DO': 'VTODO', 'JOURNAL': 'VJOURNAL'}.get(kind)
        allowing = [store for store, pattern in dropped if pattern == item_kind]
        if allowing and not new:
            report.append('%s: not held by %s (allowed)' % (name, allowing[0]))
            continue
        if len(old) != len(new):
            faults += 1
            report.append('%s: %d item(s) before, %d after' % (name, len(old), len(new)))
            continue
        for one, other in zip(sorted(old, key=start_of), sorted(new, key=start_of)):
            faults += compare_item(name, renamed(one, renames), other, dropped, report, made,
                                   added)
    print('\n'.join(report))
    print('%d item(s) compared, %d field(s) differ' % (len(before), faults))
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
