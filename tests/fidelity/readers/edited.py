"""edited.py [--window-end=DAY] BEFORE AFTER [FIELD VALUE [REPORT [KINDS]]]: whether every item
of BEFORE is in AFTER with every field that it had, unchanged, once and no more; with FIELD, that
field of each item holds VALUE alone (an event's or a to-do's, where the items are calendar
entries, or those of the KINDS, such as "event" or "event,to-do,journal", or of no kind with
"none"; a journal entry keeps its own unless KINDS names it, and where it does, its DESCRIPTION
holds VALUE whatever FIELD is, since its text is all that its user can change), but in a
contact or a to-do that the run's REPORT, if not empty, names as one that the phone has no place
for FIELD of: that item keeps what it had, as does a series whose change on
the PC the REPORT names as kept there, and an entry that starts on DAY, the first day after the
synchronisation window, or later. Prints one line for each field that went missing, came new or
twice, and for each item that is not there once, and exits 1 when any did."""

import datetime
import re
import sys
from collections import Counter

import calendars
import contacts
import versit

import vobject

EDITED_KINDS = ('event', 'to-do')


def reader_of(path):
    return contacts if path.lower().endswith('.vcf') else calendars


NOT_HELD = re.compile(r'^log \d+ \([^)]*\): Phone (Contact|To-do)\n(.*)\n'
                      r'The phone has no place for these fields of the (?:contact|to-do), which '
                      r'the PC keeps: (.*)\.$', re.MULTILINE)


# A change of an occurrence of a series that the PC keeps as its occurrences, which stays there:
# the record holds the occurrence as vCalendar writes it.
KEPT_ON_THE_PC = re.compile(r'^log \d+ \([^)]*\): A change of one occurrence kept on the PC\n'
                            r'(BEGIN:VEVENT\n(?:.*\n)*?END:VEVENT)$', re.MULTILINE)


def kept_on_the_pc(text):
    """The identities of the occurrences whose change the report names as kept on the PC, read
    as the calendars' reader reads the vCalendar entry that each record holds."""
    return {calendars.vcalendar_identity(entry) for entry in KEPT_ON_THE_PC.findall(text)}


def not_held(report_path, field):
    """The contacts, by the name that the phone shows, and the to-dos, by their identity, that
    the run's report names as ones that the phone has no place for `field` of, and the series,
    by their identity, whose change the report names as kept on the PC."""
    if not report_path:
        return set()
    text = open(report_path, encoding='utf-8').read()
    unheld = {name if kind == 'Contact' else 'to-do ' + name
              for kind, name, fields in NOT_HELD.findall(text) if field in fields.split(', ')}
    return unheld | {SERIES + name for name in kept_on_the_pc(text)}


# How not_held names a series whose change stays on the PC, before the series' identity.
SERIES = 'series: '


def is_series(fields):
    return any(key.startswith(('occurrences', 'RRULE')) for key, _ in fields)


def held_apart(name, fields, module, unheld):
    """Whether the item keeps what it had of the edited field: the phone has no place for it, or
    the item is a series whose change stays on the PC."""
    if module is contacts:
        return shown_name(fields) in unheld
    return name in unheld or (SERIES + name in unheld and is_series(fields))


def shown_name(fields):
    """A contact's name as the phone shows it: its given name before its family name."""
    values = dict(fields)
    return ' '.join(part for part in (values.get('N.given', ''), values.get('N.family', ''))
                    if part) or values.get('FN', '')


def by_identity(items, module):
    found = {}
    for fields in items:
        found.setdefault(module.identity(fields), []).append(fields)
    return found


def is_edited(name, module, kinds=EDITED_KINDS):
    return module is contacts or name.split(' ')[0].lower() in kinds


# A journal entry, which a phone keeps as a note, has no place: its user changes its text.
JOURNAL_FIELD = 'DESCRIPTION'


def edited_field(name, field):
    """The field of the item that its user changed: a journal entry's text whatever FIELD is."""
    return JOURNAL_FIELD if name.split(' ')[0].lower() == 'journal' else field


def with_edit(fields, field, value):
    return [(key, old) for key, old in fields if key != field] + [(field, value)]


def differences(name, before, after):
    wanted, got = Counter(before), Counter(after)
    lines = []
    for (key, value), count in sorted((wanted - got).items()):
        lines.append('%s: %s missing: %r%s' % (name, key, value,
                                               ' (%d times)' % count if count > 1 else ''))
    for (key, value), count in sorted((got - wanted).items()):
        twice = wanted[(key, value)] > 0
        lines.append('%s: %s %s: %r' % (name, key, 'doubled' if twice else 'added', value))
    return lines


def own_fields(fields):
    """The item's fields without the name that the reader gave it."""
    return [pair for pair in fields if pair[0] != 'identity']


def start_of(fields):
    return dict(fields).get('DTSTART', '')


def picture_formats(path):
    """The format that each card of a vCard 3.0 file names its pictures by, by its identity."""
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not path.lower().endswith('.vcf') or 'VERSION:3.0' not in data.upper():
        return {}
    found = {}
    for card in vobject.readComponents(data):
        kinds = sorted(','.join(photo.params.get('TYPE', [])).upper()
                       for photo in card.contents.get('photo', []))
        found[contacts.identity(sorted(contacts._card30(card)))] = kinds
    return found


def card_uids(path):
    """Each card's UID by its identity; None for a card without one."""
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not path.lower().endswith('.vcf') or not data.strip():
        return {}
    if 'VERSION:2.1' in data.upper():
        return {contacts.identity(sorted(contacts._card21(card))):
                card.first('UID').value if card.first('UID') else None
                for card in versit.read(data) if card.name == 'VCARD'}
    return {contacts.identity(sorted(contacts._card30(card))):
            card.uid.value if 'uid' in card.contents else None
            for card in vobject.readComponents(data)}


def written_uids(before_path, after_path):
    """A card that had no UID gets none that nobody gave it."""
    before, after = card_uids(before_path), card_uids(after_path)
    return ['%s: UID written: %s' % (name, after[name]) for name in sorted(set(before) & set(after))
            if before[name] is None and after[name] is not None]


def format_changes(before_path, after_path):
    before, after = picture_formats(before_path), picture_formats(after_path)
    return ['%s: PHOTO format changed from %s to %s' % (name, before[name], after[name])
            for name in sorted(set(before) & set(after)) if before[name] != after[name]]


def window_end_of(arguments):
    """The first day after the synchronisation window, when an argument gives it."""
    for argument in arguments:
        if argument.startswith('--window-end='):
            return datetime.date.fromisoformat(argument.split('=', 1)[1])
    return None


def after_the_window(fields, module, window_end):
    """An entry that starts after the synchronisation window stays where it was, unedited."""
    return module is calendars and window_end is not None and calendars.starts_after(fields,
                                                                                     window_end)


def main():
    window_end = window_end_of(sys.argv[1:])
    arguments = [argument for argument in sys.argv[1:] if not argument.startswith('--')]
    before_path, after_path = arguments[:2]
    field, value, report_path, kinds = (arguments[2:6] + [None, None, None, None])[:4]
    kinds = tuple(kinds.split(',')) if kinds else EDITED_KINDS
    module = reader_of(before_path)
    unheld = not_held(report_path, field)
    before = by_identity(module.read(before_path), module)
    after = by_identity(module.read(after_path), module)
    report = []
    for name in sorted(set(before) | set(after)):
        old, new = before.get(name, []), after.get(name, [])
        if len(old) != len(new):
            report.append('%s: %d item(s) before, %d after' % (name, len(old), len(new)))
            continue
        for one, other in zip(sorted(old, key=start_of), sorted(new, key=start_of)):
            one, other = own_fields(one), own_fields(other)
            if field and is_edited(name, module, kinds) and not held_apart(
                    name, one, module, unheld) and not after_the_window(one, module, window_end):
                one = with_edit(one, edited_field(name, field), value)
            report += differences(name, one, other)
    report += format_changes(before_path, after_path) + written_uids(before_path, after_path)
    print('\n'.join(report))
    print('%d item(s) compared, %d difference(s)' % (len(before), len(report)))
    sys.exit(1 if report else 0)


if __name__ == '__main__':
    main()
