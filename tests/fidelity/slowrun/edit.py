"""Changes one calendar entry of a PC store as the store's own application would, in the files
where it keeps it: `edit.py STORE PATH SUMMARY alarm MINUTES` gives the entry an alarm that many
minutes before its start, `edit.py STORE PATH SUMMARY no-alarm 0` takes its alarm away; in a
Windows Calendar file `new START` makes an entry of an hour from START, seconds since 1970 in
UTC, `todo DUE` a to-do due then that starts an hour before, `weekly N` makes it repeat weekly N times, `count N` makes a series end after N
occurrences and `exception N` leaves out its occurrence N days after the first. STORE is "ics"
(a Windows Calendar file), "outlook" (a profile's Calendar folder), "notes" (a mail database's
folder) or "organizer" (an Organizer file). Several edits, each a kind and its number, are made
one after the other. Uses python3-icalendar for the calendar file and nothing of the suite."""

import glob
import hashlib
import json
import os
import sys
from datetime import datetime, timedelta, timezone

from icalendar import Alarm, Calendar, Event, Todo, vRecur


def now():
    return datetime.now(timezone.utc).replace(microsecond=0)


def new_item(calendar, summary, kind, moment):
    item = Event() if kind == 'new' else Todo()
    item.add('UID', '%s-%d@slowrun' % (summary.replace(' ', '-'), moment))
    item.add('SUMMARY', summary)
    # In UTC as python3-icalendar writes a time of its UTC zone: "TZID=UTC" beside the Z.
    given = datetime.fromtimestamp(moment, timezone.utc)
    if kind == 'new':
        item.add('DTSTART', given)
        item.add('DTEND', given + timedelta(hours=1))
    else:
        item.add('DTSTART', given - timedelta(hours=1))
        item.add('DUE', given)
    item.add('DTSTAMP', now())
    calendar.add_component(item)


def edit_ics(path, summary, kind, value):
    calendar = Calendar.from_ical(open(path, 'rb').read())
    if kind in ('new', 'todo'):
        new_item(calendar, summary, kind, value)
    events = [item for item in calendar.subcomponents
              if item.name in ('VEVENT', 'VTODO') and str(item.get('SUMMARY')) == summary]
    if len(events) != 1:
        sys.exit('%d entries called %s' % (len(events), summary))
    event = events[0]
    if kind in ('alarm', 'no-alarm'):
        for component in list(event.subcomponents):
            if component.name == 'VALARM':
                event.subcomponents.remove(component)
    if kind == 'exception':
        event.add('EXDATE', event.decoded('DTSTART') + timedelta(days=value))
    elif kind == 'alarm':
        alarm = Alarm()
        alarm.add('ACTION', 'DISPLAY')
        alarm.add('DESCRIPTION', 'Reminder')
        alarm.add('TRIGGER', timedelta(minutes=-value))
        event.add_component(alarm)
    elif kind == 'weekly':
        event['RRULE'] = vRecur({'FREQ': 'WEEKLY', 'COUNT': value})
    elif kind == 'count':
        rule = vRecur(event['RRULE'])
        rule.pop('UNTIL', None)
        rule['COUNT'] = [value]
        event['RRULE'] = rule
    event.pop('LAST-MODIFIED', None)
    event.add('LAST-MODIFIED', now())
    open(path, 'wb').write(calendar.to_ical())


# The named properties of an appointment, as the profile's list of names gives them.
START = '{00062002-0000-0000-C000-000000000046}#33293'
REMINDER_SET = '{00062008-0000-0000-C000-000000000046}#34051'
REMINDER_MINUTES = '{00062008-0000-0000-C000-000000000046}#34049'
REMINDER_TIME = '{00062008-0000-0000-C000-000000000046}#34144'
SUBJECT = '0037001F'
LAST_MODIFIED = '30080040'


def outlook_time(moment):
    return moment.strftime('%Y-%m-%dT%H:%M:%S.0000000Z')


def edit_outlook(folder, summary, minutes):
    names = json.load(open(os.path.join(folder, '..', 'names.json'), encoding='utf-8'))

    def tag(name, kind):
        return '%04X%s' % (0x8000 + names.index(name), kind)

    for path in glob.glob(os.path.join(folder, '*.msg')):
        message = json.load(open(path, encoding='utf-8'))
        properties = message['properties']
        if properties.get(SUBJECT) != summary:
            continue
        start = datetime.fromisoformat(properties[tag(START, '0040')][:19]).replace(
            tzinfo=timezone.utc)
        properties[tag(REMINDER_SET, '000B')] = minutes is not None
        if minutes is not None:
            properties[tag(REMINDER_MINUTES, '0003')] = minutes
            properties[tag(REMINDER_TIME, '0040')] = outlook_time(
                start - timedelta(minutes=minutes))
        properties[LAST_MODIFIED] = outlook_time(now())
        # The store's own check of a message file: a digest of its compact form.
        message.pop('checksum')
        compact = json.dumps(message, sort_keys=True, separators=(',', ':'), ensure_ascii=False)
        message['checksum'] = hashlib.sha256(compact.encode('utf-8')).hexdigest()[:32]
        json.dump(message, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)
        return
    sys.exit('no appointment called %s' % summary)


def notes_item(note, name):
    for item in note['items']:
        if item['name'] == name:
            return item
    return None


def set_notes_item(note, name, kind, value):
    item = notes_item(note, name)
    if item is None:
        item = {'flags': 4, 'name': name, 'type': kind}
        note['items'].append(item)
    item['value'] = value


def edit_notes(database, summary, minutes):
    for path in glob.glob(os.path.join(database, 'notes', '*.json')):
        note = json.load(open(path, encoding='utf-8'))
        subject = notes_item(note, 'Subject')
        if not subject or subject['value'] != summary:
            continue
        if minutes is None:
            # As Notes 8 takes an alarm away: its items go, and the alarm is marked off.
            gone = ('$Alarm', '$AlarmTime', '$AlarmOffset', '$AlarmDescription')
            note['items'] = [item for item in note['items'] if item['name'] not in gone]
            set_notes_item(note, 'Alarms', 'text', '0')
            set_notes_item(note, '$AlarmDisabled', 'text', '1')
        else:
            set_notes_item(note, '$Alarm', 'number', 1)
            set_notes_item(note, 'Alarms', 'text', '1')
            set_notes_item(note, '$AlarmUnit', 'text', 'M')
            set_notes_item(note, '$AlarmOffset', 'number', -minutes)
        note['modified'] = now().strftime('%Y-%m-%dT%H:%M:%S.00Z')
        note['sequence'] += 1
        json.dump(note, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)
        return
    sys.exit('no appointment called %s' % summary)


ORGANIZER_TITLE, ORGANIZER_FIRST, ORGANIZER_ALARM_TIME = '8', '6', '2'
ORGANIZER_TIME = '%Y-%m-%d %H:%M:%S'


def edit_organizer(path, summary, minutes):
    diary = json.load(open(path, encoding='utf-8'))
    records = [record for section in diary['sections'] for record in section['records']]
    for record in records:
        if record['fields'].get(ORGANIZER_TITLE, {}).get('text') != summary:
            continue
        start = datetime.strptime(record['fields'][ORGANIZER_FIRST]['date'], ORGANIZER_TIME)
        reminder = next(found for found in records if found['id'] == record['alarm'])
        if minutes is None:
            del record['alarm']
            for section in diary['sections']:
                if reminder in section['records']:
                    section['records'].remove(reminder)
        else:
            reminder['fields'][ORGANIZER_ALARM_TIME]['date'] = (
                start - timedelta(minutes=minutes)).strftime(ORGANIZER_TIME)
        if os.path.exists(path + '.journal'):
            os.remove(path + '.journal')
        json.dump(diary, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)
        return
    sys.exit('no appointment called %s' % summary)


def edit(store, path, summary, kind, value):
    if store == 'ics':
        edit_ics(path, summary, kind, value)
    elif kind not in ('alarm', 'no-alarm'):
        sys.exit('only an alarm is changed in that store')
    else:
        minutes = value if kind == 'alarm' else None
        {'outlook': edit_outlook, 'notes': edit_notes, 'organizer': edit_organizer}[store](
            path, summary, minutes)


def main():
    store, path, summary = sys.argv[1:4]
    edits = sys.argv[4:]
    for index in range(0, len(edits), 2):
        edit(store, path, summary, edits[index], int(edits[index + 1]))


main()
