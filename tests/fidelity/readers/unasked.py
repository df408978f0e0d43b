"""unasked.py STORE BEFORE AFTER [TEXT]: what a run wrote into a PC store that nobody asked for.
BEFORE and AFTER are the store's items as its own dump tool gives them (a Windows Calendar file
as it stands) before and after the run; STORE is "wincontacts", "addressbook", "outlook",
"notes", "organizer" or "ics". Every value that changed, came or went is named, but a value that
became TEXT (the field that the other side's user changed) and the store's own upkeep of a change:
its time of the last change, the check of its file, the sequence of its revisions. A calendar
entry that changed must say so in each of its marks: a new DTSTAMP goes with a new LAST-MODIFIED
and a higher SEQUENCE. Exits 1 when anything was named."""

import base64
import datetime
import json
import sys

import calendardumps
import dumps

from icalendar import Calendar

# What each store's dump gives as the upkeep of a change.
UPKEEP = {
    'addressbook': {'30080040'},
    'outlook': {'30080040', 'checksum'},
    'notes': {'modified', 'sequence', 'item $revisions', 'item $updatedby'},
}


def flattened(value, prefix=''):
    """A dump's item as {path: value} of its leaves."""
    if isinstance(value, dict):
        found = {}
        for key, inner in value.items():
            found.update(flattened(inner, '%s/%s' % (prefix, key) if prefix else key))
        return found
    return {prefix: value}


# Notes' kinds of value that it reads alike where a list holds one value: a time and a list of
# times, a text and a list of texts.
NOTES_ONE_OF_A_LIST = {'timelist': 'time', 'textlist': 'text'}


def notes_value(item):
    """An item's kind and value as Notes reads it: rich text by its text, as Notes keeps a comment
    in either form, and a list of one value as that value."""
    kind, value = item.get('type'), item.get('value', item.get('bytes'))
    if kind == 'richtext':
        return 'text', dumps.rich_text(base64.b64decode(item.get('bytes', '')))
    if kind in NOTES_ONE_OF_A_LIST and isinstance(value, list) and len(value) == 1:
        return NOTES_ONE_OF_A_LIST[kind], value[0]
    return kind, value


def notes_fields(note):
    """A note's fields; its items by their names, in any letter case, as Notes finds them."""
    fields = {key: value for key, value in note.items() if key != 'items'}
    for item in note.get('items', []):
        kind, value = notes_value(item)
        fields['item ' + item['name'].lower()] = (kind, item.get('flags'), value)
    return fields


# An appointment's recurrence pattern and its busy status, as a dump names them.
RECURRENCE_FIELD = calendardumps.APPOINTMENT + '#33302' + '0102'
BUSY_FIELD = calendardumps.APPOINTMENT + '#33285' + '0003'


def outlook_fields(message, names):
    """An Outlook message's properties by their names; an appointment's pattern as its rule and
    each exception's fields, so that an occurrence that the other side's user changed shows as
    that change."""
    named = lambda tag: names.get(tag[:4], tag) + tag[4:] if tag[:4] in names else tag
    fields = {named(tag): value for tag, value in message['properties'].items()}
    pattern = fields.pop(RECURRENCE_FIELD, None)
    if pattern is not None:
        fields.update(pattern_fields(calendardumps.Outlook(message, names), pattern,
                                     fields.get(BUSY_FIELD)))
    fields['checksum'] = message.get('checksum')
    return fields


def pattern_fields(item, pattern, busy):
    """A pattern's rule and the fields of its exceptions, by their original starts: what each
    overrides, but a busy status that the series has too, and its own description."""
    read = calendardumps.read_pattern(base64.b64decode(pattern))
    fields = {'pattern': repr((read['rule'], read['start'], read['deleted']))}
    for changed in read['changed']:
        prefix = 'exception %s/' % changed['original'].isoformat()
        for name, value in changed.items():
            if name in ('original', 'own description') or (name == 'busy status'
                                                           and value == busy):
                continue
            fields[prefix + name] = (value.isoformat() if isinstance(value, datetime.datetime)
                                     else value)
        if changed['own description']:
            fields[prefix + 'description'] = calendardumps.exception_body(item, changed)
    return fields


def items_of(store, dump):
    """The dump's items by what identifies them, each as {field: value}."""
    if store == 'wincontacts':
        return {item['id']: flattened({'values': item.get('values', {}),
                                       'labels': item.get('labels', {})}) for item in dump}
    if store == 'addressbook':
        return {item.get('0FFF0102'): flattened(item) for item in dump}
    if store == 'outlook':
        names = dump.get('names', {})
        return {message['entryid']: outlook_fields(message, names)
                for message in dump['messages']}
    if store == 'notes':
        return {note['unid']: notes_fields(note) for note in dump['notes']}
    if store == 'organizer':
        return {'%s %s' % (section['name'], record['id']): flattened(record['fields'])
                for section in dump['sections'] for record in section['records']}
    raise SystemExit('no such store: %s' % store)


def is_the_edit(new, text):
    """Whether a value is the text that the other side's user gave the field: the field itself,
    a Notes item's value, an Organizer title that holds it as its description, or the text of an
    Outlook note, whose first line is its subject, that holds it below that line."""
    if isinstance(new, tuple):
        new = new[2]
    if not isinstance(new, str):
        return new == text
    return new == text or new.endswith('[%s]' % text) or new.partition('\r\n')[2] == text


def changed_fields(name, before, after, text, upkeep):
    lines = []
    for field in sorted(set(before) | set(after)):
        old, new = before.get(field), after.get(field)
        if old == new or field in upkeep:
            continue
        if text is not None and is_the_edit(new, text):
            continue
        if old is None:
            lines.append('%s: %s written: %r' % (name, field, new))
        elif new is None:
            lines.append('%s: %s removed, was %r' % (name, field, old))
        else:
            lines.append('%s: %s changed from %r to %r' % (name, field, old, new))
    return lines


def ical_text(value):
    """A property's value as the file writes it; a property given several times, each."""
    if isinstance(value, list):
        return [ical_text(one) for one in value]
    return value.to_ical() if hasattr(value, 'to_ical') else str(value)


def calendar_items(path):
    calendar = Calendar.from_ical(open(path, 'rb').read())
    return {str(item.get('UID')): {key: ical_text(item.get(key)) for key in item.keys()}
            for item in calendar.walk() if item.name in ('VEVENT', 'VTODO', 'VJOURNAL')}


def calendar_marks(name, before, after):
    """An entry that changed says so in each of its marks."""
    if before == after:
        return []
    moved = [mark for mark in ('DTSTAMP', 'LAST-MODIFIED') if before.get(mark) != after.get(mark)]
    lines = []
    if moved and len(moved) < 2 and 'LAST-MODIFIED' in before:
        lines.append('%s: %s changed but %s did not' % (
            name, moved[0], ({'DTSTAMP', 'LAST-MODIFIED'} - set(moved)).pop()))
    if moved and 'SEQUENCE' in before and before.get('SEQUENCE') == after.get('SEQUENCE'):
        lines.append('%s: changed, its SEQUENCE stayed %s' % (name, before['SEQUENCE']))
    return lines


def main():
    store, before_path, after_path = sys.argv[1:4]
    text = sys.argv[4] if len(sys.argv) > 4 else None
    report = []
    if store == 'ics':
        before, after = calendar_items(before_path), calendar_items(after_path)
        upkeep = {'DTSTAMP', 'LAST-MODIFIED', 'SEQUENCE'}
        for name in sorted(set(before) | set(after)):
            if name not in before or name not in after:
                report.append('%s: %s' % (name, 'written' if name in after else 'removed'))
                continue
            report += changed_fields(name, before[name], after[name],
                                     text.encode() if text else None, upkeep)
            report += calendar_marks(name, before[name], after[name])
    else:
        before = items_of(store, json.load(open(before_path, encoding='utf-8')))
        after = items_of(store, json.load(open(after_path, encoding='utf-8')))
        for name in sorted(set(before) | set(after), key=str):
            if name not in before or name not in after:
                report.append('%s: %s' % (name, 'written' if name in after else 'removed'))
                continue
            report += changed_fields(name, before[name], after[name], text,
                                     UPKEEP.get(store, set()))
    print('\n'.join(report))
    sys.exit(1 if report else 0)


if __name__ == '__main__':
    main()
