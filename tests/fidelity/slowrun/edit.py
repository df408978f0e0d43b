"""Changes one calendar entry of a PC store as the store's own application would, in the files
where it keeps it: `edit.py STORE PATH SUMMARY alarm MINUTES` gives the entry an alarm that many
minutes before its start, `edit.py STORE PATH SUMMARY no-alarm 0` takes its alarm away, and
`new START` makes an entry of an hour from START, seconds since 1970 in UTC, through the store's
own tool. In a Windows Calendar file and in Outlook `weekly N` makes the entry repeat weekly N
times, `count N` makes a series end after N occurrences and `exception N` leaves out its
occurrence N days after the first. In Outlook, Notes and the Organizer `move N` moves a series'
occurrence N days after the first two hours later, as their windows keep a moved occurrence:
in Outlook an exception of the series' pattern with an attachment that holds the occurrence, in
Notes an appointment of its own, left out of the series, in the Organizer, which keeps each
occurrence as an entry, the entry of that day. `todo DUE` makes a to-do of high priority, not
done, due then: in a Windows Calendar file at that moment, starting an hour before; in Outlook,
Notes and the Organizer, which keep a to-do's days, on that moment's day on the PC's clock,
starting the day before. `description TEXT` gives a to-do, or an appointment, that description,
`length MINUTES` makes an appointment end that many minutes after its start, in every store,
`priority N` makes its priority N (1 high, 2 normal, 3 low), `due N` makes it due N days later, `done 1` marks it done today and `done 0`
opens it again, as one not yet started, in every store; `alarm MINUTES` gives a to-do of a
Windows Calendar file, Outlook or Notes an alarm that many minutes before it starts, and
`weekly N` and `count N` repeat one of a Windows Calendar file, Outlook or Notes; in a Windows
Calendar file `zone NAME` gives the entry the zone of that tz name, keeping its moments. A
SUMMARY of "*" changes every entry: `location TEXT` gives every entry of a Windows Calendar
file and every appointment of Outlook or Notes that place, and `description TEXT` every entry of
any store that description, and every notepad page of the Organizer that text; either gives the
text of every note of Outlook below its first line that text. STORE is "ics" (a Windows Calendar file), "outlook"
(a profile's Calendar folder, beside its Tasks folder), "notes" (a mail database's folder) or
"organizer" (an Organizer file).

A contact is changed by `edit.py STORE PATH FAMILY title TEXT`, which gives the contact of that
family name the job title TEXT, or `note TEXT`, its note; a FAMILY of "*" changes every contact.
STORE is then "wincontacts" (the folder of .contact files), "addressbook" (the folder of an address
book), "outlook" (a profile's Contacts folder), "notes" (an address book database's folder) or
"organizer" (an Organizer file).

Several edits, each a kind and its number or text, are made one after the other. Uses
python3-icalendar for the calendar file, the stores' tools vmapi, vnotes and vorganizer, found on
the PATH, for a new entry, and nothing else of the suite."""

import base64
import glob
import hashlib
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
from datetime import datetime, timedelta, timezone

import dateutil.tz
import pytz
from icalendar import Alarm, Calendar, Event, Todo, vRecur, vText
from icalendar.prop import vCategory


def now():
    return datetime.now(timezone.utc).replace(microsecond=0)


# python3-icalendar undoes the escape of a backslash twice, so that a text "C:\\new" would read as
# "C:" and a line break: each escaped backslash goes in as a mark that it leaves alone, and the
# mark becomes the backslash again in what it read. A value of another kind, which escapes none,
# keeps both backslashes.
BACKSLASH_MARK = '\ue000'
# It splits a list of texts, such as CATEGORIES, at an escaped comma too, so that "A\,B,C" would
# read as three texts: each escaped comma goes in as a mark of its own, which becomes the comma
# again in what it read.
COMMA_MARK = '\ue001'
FOLD = re.compile(rb'\r?\n[ \t]')


def with_backslashes(value):
    """A value as the file holds it, its backslashes in place of the marks."""
    if isinstance(value, list):
        return [with_backslashes(one) for one in value]
    if isinstance(value, vCategory):
        value.cats = [with_backslashes(one) for one in value.cats]
        return value
    if not isinstance(value, str) or (BACKSLASH_MARK not in value and COMMA_MARK not in value):
        return value
    text = isinstance(value, vText)
    backslash, comma = ('\\', ',') if text else ('\\\\', '\\,')
    restored = type(value)(value.replace(BACKSLASH_MARK, backslash).replace(COMMA_MARK, comma))
    restored.params = value.params
    return restored


def read_calendar(data):
    """The calendar of an iCalendar file's bytes, each text as the file escapes it, without the
    byte-order mark that some programs begin the file with."""
    unfolded = FOLD.sub(b'', data).decode('utf-8-sig')
    marked = unfolded.replace('\\\\', BACKSLASH_MARK).replace('\\,', COMMA_MARK)
    calendar = Calendar.from_ical(marked)
    for component in calendar.walk():
        for name, value in list(component.items()):
            component[name] = with_backslashes(value)
    return calendar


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
        item.add('PRIORITY', ICS_PRIORITIES[HIGH])
        item.add('STATUS', 'NEEDS-ACTION')
    item.add('DTSTAMP', now())
    calendar.add_component(item)


# A to-do's priorities, as edit.py numbers them: high, normal, low; and as iCalendar's numbers.
HIGH, NORMAL, LOW = 1, 2, 3
ICS_PRIORITIES = {HIGH: 1, NORMAL: 5, LOW: 9}


def days_later_on_the_pc(moment, days):
    """That many days later at the same time of day on the PC's clock, as a calendar's window
    moves a date, in the moment's own zone."""
    if not isinstance(moment, datetime) or moment.tzinfo is None:
        return moment + timedelta(days=days)
    later = moment.astimezone(dateutil.tz.tzlocal()) + timedelta(days=days)
    return later.astimezone(moment.tzinfo)


def days_later_on_its_clock(moment, days):
    """That many days later at the same time of day on the clock of the moment's own zone, where
    a series in that zone repeats."""
    zone = getattr(getattr(moment, 'tzinfo', None), 'zone', None)
    if zone:
        return pytz.timezone(zone).localize(moment.replace(tzinfo=None) + timedelta(days=days))
    return moment + timedelta(days=days)


def minutes_later(moment, minutes):
    """That many minutes later in elapsed time, as a calendar's window counts an entry's length,
    on the clock of the moment's own zone, or of this PC for a floating time: across a change of
    summer time the clock moves by an hour more or less."""
    if moment.tzinfo is None:
        return (moment.astimezone() + timedelta(minutes=minutes)).astimezone().replace(tzinfo=None)
    return (moment.astimezone(timezone.utc) + timedelta(minutes=minutes)).astimezone(moment.tzinfo)


def change_ics_todo(todo, kind, value):
    """What a calendar program's to-do window changes."""
    if kind == 'description':
        todo.pop('DESCRIPTION', None)
        todo.add('DESCRIPTION', value)
    elif kind == 'priority':
        todo.pop('PRIORITY', None)
        todo.add('PRIORITY', ICS_PRIORITIES[value])
    elif kind == 'due':
        due = days_later_on_the_pc(todo.decoded('DUE'), value)
        todo.pop('DUE')
        todo.add('DUE', due)
    elif kind == 'done':
        for name in ('STATUS', 'COMPLETED', 'PERCENT-COMPLETE'):
            todo.pop(name, None)
        if value:
            todo.add('STATUS', 'COMPLETED')
            todo.add('COMPLETED', now())
            todo.add('PERCENT-COMPLETE', 100)
        else:
            todo.add('STATUS', 'NEEDS-ACTION')


def put_in_zone(item, name):
    """Its times on the clock of that zone, as python3-icalendar writes them: beside the zone's
    name."""
    zone = pytz.timezone(name)
    for key in ('DTSTART', 'DTEND', 'DUE'):
        if key in item:
            moment = item.decoded(key).astimezone(zone)
            del item[key]
            item.add(key, moment)


def pc_zone_name():
    """The tz name of the PC's own zone, or None where it has none that names a zone."""
    name = os.environ.get('TZ', '').lstrip(':')
    if not name:
        link = os.path.realpath('/etc/localtime')
        name = link.split('/zoneinfo/', 1)[1] if '/zoneinfo/' in link else ''
    return name if name in pytz.all_timezones_set else None


def is_utc(moment):
    return isinstance(moment, datetime) and moment.tzinfo is not None and moment.tzname() == 'UTC'


def edit_ics(path, summary, kind, value):
    calendar = read_calendar(open(path, 'rb').read())
    if kind in ('new', 'todo'):
        new_item(calendar, summary, kind, value)
    events = [item for item in calendar.subcomponents
              if item.name in ('VEVENT', 'VTODO') and summary in ('*', str(item.get('SUMMARY')))]
    if summary == '*' and kind in ('description', 'location'):
        for event in events:
            if kind == 'location':
                event.pop('LOCATION', None)
                event.add('LOCATION', value)
            else:
                change_ics_todo(event, kind, value)
            event.pop('LAST-MODIFIED', None)
            event.add('LAST-MODIFIED', now())
        open(path, 'wb').write(calendar.to_ical())
        return
    if len(events) != 1:
        sys.exit('%d entries called %s' % (len(events), summary))
    event = events[0]
    if kind in ('alarm', 'no-alarm'):
        for component in list(event.subcomponents):
            if component.name == 'VALARM':
                event.subcomponents.remove(component)
    if kind in ('description', 'priority', 'due', 'done'):
        change_ics_todo(event, kind, value)
    elif kind == 'length':
        event.pop('DURATION', None)
        event.pop('DTEND', None)
        event.add('DTEND', minutes_later(event.decoded('DTSTART'), value))
    elif kind == 'exception':
        event.add('EXDATE', days_later_on_its_clock(event.decoded('DTSTART'), value))
    elif kind == 'zone':
        put_in_zone(event, value)
    elif kind == 'alarm':
        alarm = Alarm()
        alarm.add('ACTION', 'DISPLAY')
        alarm.add('DESCRIPTION', 'Reminder')
        alarm.add('TRIGGER', timedelta(minutes=-value))
        event.add_component(alarm)
    elif kind == 'weekly':
        # The calendar's window makes a series repeat at the time of day that its user typed on
        # the PC's clock: in the PC's zone, where the entry was given in UTC.
        if is_utc(event.decoded('DTSTART')) and pc_zone_name():
            put_in_zone(event, pc_zone_name())
        event['RRULE'] = vRecur({'FREQ': 'WEEKLY', 'COUNT': value})
    elif kind == 'count':
        rule = vRecur(event['RRULE'])
        rule.pop('UNTIL', None)
        rule['COUNT'] = [value]
        event['RRULE'] = rule
    event.pop('LAST-MODIFIED', None)
    event.add('LAST-MODIFIED', now())
    open(path, 'wb').write(calendar.to_ical())


def add_with_tool(item, *command):
    """Gives the store's tool the item, in the form of its dump, as a file after the command;
    what the tool prints of the new item."""
    with tempfile.NamedTemporaryFile('w', suffix='.json', encoding='utf-8') as file:
        json.dump(item, file, ensure_ascii=False)
        file.flush()
        return subprocess.run(command + (file.name,), check=True, stdout=subprocess.PIPE,
                              text=True).stdout.strip()


def hour_from(moment):
    start = datetime.fromtimestamp(moment, timezone.utc)
    return start, start + timedelta(hours=1)


# The named properties of an appointment, as the profile's list of names gives them.
APPOINTMENT = '{00062002-0000-0000-C000-000000000046}'
COMMON = '{00062008-0000-0000-C000-000000000046}'
START = APPOINTMENT + '#33293'
END = APPOINTMENT + '#33294'
BUSY_STATUS = APPOINTMENT + '#33285'
ALL_DAY = APPOINTMENT + '#33301'
RECURRENCE = APPOINTMENT + '#33302'
LOCATION = APPOINTMENT + '#33288'
RECURRING = APPOINTMENT + '#33315'
RECURRENCE_TYPE = APPOINTMENT + '#33329'
CLIP_START, CLIP_END = APPOINTMENT + '#33333', APPOINTMENT + '#33334'
REMINDER_SET = COMMON + '#34051'
REMINDER_MINUTES = COMMON + '#34049'
REMINDER_TIME = COMMON + '#34144'
REMINDER_DUE = COMMON + '#34050'
SIDE_EFFECTS = COMMON + '#34064'
SUBJECT = '0037001F'
LAST_MODIFIED = '30080040'
MESSAGE_CLASS, START_DATE, END_DATE, ICON = '001A001F', '00600040', '00610040', '10800003'
# What Outlook sets on a repeating appointment beside its pattern.
WEEKLY_TYPE, REPEATING_SIDE_EFFECTS, REPEATING_ICON = 2, 0x171, 0x401

# The recurrence pattern: its dates are minutes since 1601 on the appointment's clock, which,
# without a zone of its own, is the PC's.
PATTERN_EPOCH = datetime(1601, 1, 1)
PATTERN_VERSION, PATTERN_VERSION2 = 0x3004, 0x3006
WEEKLY_FREQUENCY, WEEK_PATTERN = 0x200B, 1
END_AFTER_COUNT = 0x2022
MINUTES_PER_WEEK = 10080
# The pattern block's size after the head, by the pattern's type: day, week, month, month by place.
PATTERN_BLOCK = {0: 12, 1: 16, 2: 16, 3: 20}
HEAD_SIZE = 10


def outlook_time(moment):
    return moment.strftime('%Y-%m-%dT%H:%M:%S.0000000Z')


def pattern_minutes(local):
    return int((local - PATTERN_EPOCH).total_seconds()) // 60


def weekly_pattern(start, count):
    """Every week on the start's weekday, `count` times, nothing left out yet."""
    day = start.replace(hour=0, minute=0, second=0)
    sunday = day - timedelta(days=(day.weekday() + 1) % 7)
    weekday = 1 << ((day.weekday() + 1) % 7)
    offset = pattern_minutes(start) - pattern_minutes(day)
    last = day + timedelta(weeks=count - 1)
    return (struct.pack('<5H', PATTERN_VERSION, PATTERN_VERSION, WEEKLY_FREQUENCY, WEEK_PATTERN, 0)
            + struct.pack('<4I', pattern_minutes(sunday) % MINUTES_PER_WEEK, 1, 0, weekday)
            + struct.pack('<4I', END_AFTER_COUNT, count, 0, 0) + struct.pack('<I', 0)
            + struct.pack('<2I', pattern_minutes(day), pattern_minutes(last))
            + struct.pack('<4IH', PATTERN_VERSION2, PATTERN_VERSION2, offset, offset + 60, 0))


# The exceptions of an appointment's pattern: what an exception overrides, by its flag, and the
# size of each value, a text's being its length after two of its own.
SUBJECT_OVERRIDE, LOCATION_OVERRIDE = 0x0001, 0x0010
OVERRIDE_SIZES = ((0x0001, None), (0x0002, 4), (0x0004, 4), (0x0008, 4), (0x0010, None),
                  (0x0020, 4), (0x0040, 4), (0x0080, 4), (0x0100, 4))
# The first writer of a pattern that keeps each exception's texts in their wide form too, after
# every exception's fields, and the first that gives each exception a highlight before them.
WIDE_TEXTS_VERSION, HIGHLIGHT_VERSION = 0x3008, 0x3009
# An empty reserved block, as Outlook leaves each one, by its size.
EMPTY_BLOCK = struct.pack('<I', 0)
# The highlight of an exception that the user did not set: its size and its value.
NO_HIGHLIGHT = struct.pack('<2I', 4, 0)
MINUTES_PER_DAY = 1440


def eight_bit_text(text):
    """A text of an exception: its length with and without an end, then its 8-bit bytes."""
    data = text.encode('cp1252', errors='replace')
    return struct.pack('<2H', len(data) + 1, len(data)) + data


def wide_text(text):
    """A text of an exception in its wide form: its count of UTF-16 units, then those."""
    data = text.encode('utf-16-le')
    return struct.pack('<H', len(data) // 2) + data


def exception_block(start, end, original, flags, values):
    """An exception among the pattern's: its start, its end and the start that it replaces, in
    minutes on the pattern's clock, the flags of what it overrides and those values in their
    order."""
    return struct.pack('<3IH', start, end, original, flags) + b''.join(values)


def extended_exception(start, end, original, wide_texts):
    """An exception's part after every exception's fields, as a writer of highlights keeps it: its
    highlight, and with a subject or place of its own its times again and `wide_texts`, those
    texts in their wide form."""
    block = NO_HIGHLIGHT + EMPTY_BLOCK
    if not wide_texts:
        return block
    return (block + struct.pack('<3I', start, end, original)
            + b''.join(wide_text(text) for text in wide_texts) + EMPTY_BLOCK)


def sized_block(blob, at):
    """Where a block given by its size ends."""
    size, = struct.unpack_from('<I', blob, at)
    return at + 4 + size


class Exceptions:
    """The tail of an appointment's pattern: its times of day and its exceptions, each its block
    and its part after them as they were stored."""

    def __init__(self, tail):
        self.versions = tail[:8]
        writer, = struct.unpack_from('<I', tail, 4)
        self.start_offset, self.end_offset, count = struct.unpack_from('<2IH', tail, 8)
        self.blocks, at = [], 18
        for _ in range(count):
            end = self.block_end(tail, at)
            self.blocks.append(tail[at:end])
            at = end
        self.extended = [] if writer >= WIDE_TEXTS_VERSION else None
        self.highlights = writer >= HIGHLIGHT_VERSION
        if self.extended is not None:
            first = sized_block(tail, at)
            self.reserved_first, at = tail[at:first], first
            for block in self.blocks:
                end = self.extended_end(tail, at, block)
                self.extended.append(tail[at:end])
                at = end
        self.rest = tail[at:]

    @staticmethod
    def block_end(tail, at):
        flags, = struct.unpack_from('<H', tail, at + 12)
        at += 14
        for flag, size in OVERRIDE_SIZES:
            if flags & flag:
                at += size if size else 4 + struct.unpack_from('<H', tail, at + 2)[0]
        return at

    def extended_end(self, tail, at, block):
        flags, = struct.unpack_from('<H', block, 12)
        if self.highlights:
            at = sized_block(tail, at)
        at = sized_block(tail, at)
        if not flags & (SUBJECT_OVERRIDE | LOCATION_OVERRIDE):
            return at
        at += 12
        for flag in (SUBJECT_OVERRIDE, LOCATION_OVERRIDE):
            if flags & flag:
                at += 2 + 2 * struct.unpack_from('<H', tail, at)[0]
        return sized_block(tail, at)

    @staticmethod
    def original_of(block):
        return struct.unpack_from('<I', block, 8)[0]

    def add(self, start, end, original):
        """An exception that moves the occurrence of `original` and overrides nothing else, among
        the others in the order of the starts that they replace."""
        at = sum(1 for block in self.blocks if self.original_of(block) < original)
        self.blocks.insert(at, exception_block(start, end, original, 0, []))
        if self.extended is not None:
            part = extended_exception(start, end, original, [])
            self.extended.insert(at, part if self.highlights else part[len(NO_HIGHLIGHT):])

    def encode(self):
        tail = (self.versions + struct.pack('<2IH', self.start_offset, self.end_offset,
                                            len(self.blocks)) + b''.join(self.blocks))
        if self.extended is not None:
            tail += self.reserved_first + b''.join(self.extended)
        return tail + self.rest


class Pattern:
    """A stored pattern's end, left-out days and exceptions, changed in place; the rest stays as it
    is."""

    def __init__(self, blob):
        self.blob = blob
        kind, = struct.unpack_from('<H', blob, 6)
        frequency, = struct.unpack_from('<H', blob, 4)
        period, = struct.unpack_from('<I', blob, HEAD_SIZE + 4)
        # A day's period counts minutes, a week's weeks.
        self.step = period if frequency & 0xFF == 0x0A else period * MINUTES_PER_WEEK
        self.range_at = HEAD_SIZE + PATTERN_BLOCK[kind]
        self.end_type, self.count, _, deleted = struct.unpack_from('<4I', blob, self.range_at)
        self.deleted = list(struct.unpack_from('<%dI' % deleted, blob, self.range_at + 16))
        modified_at = self.range_at + 16 + 4 * deleted
        modified, = struct.unpack_from('<I', blob, modified_at)
        self.modified = list(struct.unpack_from('<%dI' % modified, blob, modified_at + 4))
        dates_at = modified_at + 4 + 4 * modified
        self.first_day, self.last_day = struct.unpack_from('<2I', blob, dates_at)
        # A task's pattern ends after its dates.
        tail = blob[dates_at + 8:]
        self.exceptions = Exceptions(tail) if tail else None

    def end_after(self, count):
        """The series ends after `count` occurrences."""
        self.end_type, self.count = END_AFTER_COUNT, count
        self.last_day = self.first_day + (count - 1) * self.step

    def move(self, days, later):
        """The occurrence `days` after the first takes place `later` minutes later, as an
        exception of the pattern: the minutes of its start, its end and the start that it
        replaces, or None where the series has no such occurrence."""
        day = self.first_day + days * MINUTES_PER_DAY
        within = self.first_day <= day <= self.last_day
        if self.exceptions is None or day in self.deleted or not within:
            return None
        original = day + self.exceptions.start_offset
        start = original + later
        end = start + self.exceptions.end_offset - self.exceptions.start_offset
        self.exceptions.add(start, end, original)
        self.deleted.append(day)
        self.modified.append(start - start % MINUTES_PER_DAY)
        return start, end, original

    def encode(self):
        head = bytearray(self.blob[:self.range_at + 16])
        struct.pack_into('<2I', head, self.range_at, self.end_type, self.count)
        struct.pack_into('<I', head, self.range_at + 12, len(self.deleted))
        modified = sorted(self.modified)
        return (bytes(head) + b''.join(struct.pack('<I', day) for day in sorted(self.deleted))
                + struct.pack('<I%dI' % len(modified), len(modified), *modified)
                + struct.pack('<2I', self.first_day, self.last_day)
                + (self.exceptions.encode() if self.exceptions else b''))


class OutlookItem:
    """An appointment's properties, a named one found by its name: through the profile's list of
    names in a stored message, and by the name and its type in one that vmapi is to add."""

    def __init__(self, properties, names=None):
        self.properties, self.names = properties, names

    def key(self, name, kind):
        if self.names is None:
            return '%s/%s' % (name, kind)
        return '%04X%s' % (0x8000 + self.names.index(name), kind)

    def get(self, name, kind):
        return self.properties[self.key(name, kind)]

    def has(self, name, kind):
        named = self.names is None or name in self.names
        return named and self.key(name, kind) in self.properties

    def set(self, name, kind, value):
        self.properties[self.key(name, kind)] = value

    def start(self):
        return datetime.fromisoformat(self.get(START, '0040')[:19]).replace(tzinfo=timezone.utc)

    def local_start(self):
        return self.start().astimezone().replace(tzinfo=None)


def new_outlook(summary, moment):
    """An appointment as Outlook makes it: its times as the message's and as the calendar's
    named properties, busy, neither all day nor repeating, its reminder off 15 minutes ahead."""
    start, end = hour_from(moment)
    item = OutlookItem({MESSAGE_CLASS: 'IPM.Appointment', SUBJECT: summary,
                        START_DATE: outlook_time(start), END_DATE: outlook_time(end)})
    lead = timedelta(minutes=15)
    for name, kind, value in ((START, '0040', outlook_time(start)),
                              (END, '0040', outlook_time(end)), (BUSY_STATUS, '0003', 2),
                              (ALL_DAY, '000B', False), (RECURRING, '000B', False),
                              (REMINDER_SET, '000B', False),
                              (REMINDER_MINUTES, '0003', lead.seconds // 60),
                              (REMINDER_DUE, '0040', outlook_time(start)),
                              (REMINDER_TIME, '0040', outlook_time(start - lead))):
        item.set(name, kind, value)
    return item


def change_outlook(item, kind, value):
    """One edit, as Outlook's windows make it."""
    if kind == 'description':
        item.properties[BODY] = value.replace('\n', '\r\n')
    elif kind == 'location':
        item.set(LOCATION, '001F', value)
    elif kind == 'length':
        end = item.start() + timedelta(minutes=value)
        item.properties[END_DATE] = outlook_time(end)
        item.set(END, '0040', outlook_time(end))
        if item.has(DURATION, '0003'):
            item.set(DURATION, '0003', value)
    elif kind in ('alarm', 'no-alarm'):
        item.set(REMINDER_SET, '000B', kind == 'alarm')
        if kind == 'alarm':
            item.set(REMINDER_MINUTES, '0003', value)
            item.set(REMINDER_TIME, '0040', outlook_time(item.start() - timedelta(minutes=value)))
    elif kind == 'weekly':
        start = item.local_start()
        item.set(RECURRENCE, '0102', base64.b64encode(weekly_pattern(start, value)).decode())
        item.set(RECURRING, '000B', True)
        item.set(RECURRENCE_TYPE, '0003', WEEKLY_TYPE)
        item.set(SIDE_EFFECTS, '0003', REPEATING_SIDE_EFFECTS)
        item.properties[ICON] = REPEATING_ICON
        day = start.replace(hour=0, minute=0, second=0, tzinfo=timezone.utc)
        item.set(CLIP_START, '0040', outlook_time(day))
        item.set(CLIP_END, '0040', outlook_time(day + timedelta(weeks=value - 1)))
    elif kind in ('count', 'exception'):
        pattern = Pattern(base64.b64decode(item.get(RECURRENCE, '0102')))
        if kind == 'count':
            pattern.end_after(value)
        else:
            day = item.local_start().replace(hour=0, minute=0, second=0)
            pattern.deleted.append(pattern_minutes(day + timedelta(days=value)))
        item.set(RECURRENCE, '0102', base64.b64encode(pattern.encode()).decode())
    else:
        sys.exit('Outlook makes no edit %s here' % kind)


# A task's named properties, and Outlook's numbers of its states and importance.
TASK = '{00062003-0000-0000-C000-000000000046}'
TASK_STATUS, TASK_SHARE_DONE = TASK + '#33025', TASK + '#33026'
TASK_START, TASK_DUE, TASK_DONE_ON = TASK + '#33028', TASK + '#33029', TASK + '#33039'
TASK_DONE, TASK_RECURRING = TASK + '#33052', TASK + '#33062'
TASK_RECURRENCE = TASK + '#33046'
COMMON_START, COMMON_END = COMMON + '#34070', COMMON + '#34071'
BODY, IMPORTANCE, TASK_ICON = '1000001F', '00170003', 0x500
NOT_STARTED, COMPLETE = 0, 2
# A task's recurrence ends after its pattern's first and last day: it has no times of day and no
# changed instances.
TASK_PATTERN_TAIL = 18
OUTLOOK_IMPORTANCE = {HIGH: 2, NORMAL: 1, LOW: 0}
TASKS_FOLDER = 'Tasks'
NOTES_FOLDER = 'Notes'


def outlook_day(day):
    """A task's day as Outlook keeps it: midnight of the day on the PC's clock, unconverted."""
    return outlook_time(datetime(day.year, day.month, day.day))


def local_midnight(day):
    return datetime(day.year, day.month, day.day).astimezone(timezone.utc)


def new_outlook_task(summary, moment):
    """A task as Outlook makes it: due on the moment's day on the PC's clock, starting the day
    before, not started, of high importance, without a reminder."""
    due = datetime.fromtimestamp(moment, timezone.utc).astimezone().date()
    start = due - timedelta(days=1)
    item = OutlookItem({MESSAGE_CLASS: 'IPM.Task', SUBJECT: summary, ICON: TASK_ICON,
                        IMPORTANCE: OUTLOOK_IMPORTANCE[HIGH]})
    for name, kind, value in ((TASK_DUE, '0040', outlook_day(due)),
                              (TASK_START, '0040', outlook_day(start)),
                              (COMMON_END, '0040', outlook_time(local_midnight(due))),
                              (COMMON_START, '0040', outlook_time(local_midnight(start))),
                              (TASK_STATUS, '0003', NOT_STARTED), (TASK_SHARE_DONE, '0005', 0.0),
                              (TASK_DONE, '000B', False), (TASK_RECURRING, '000B', False),
                              (REMINDER_SET, '000B', False)):
        item.set(name, kind, value)
    return item


def change_outlook_task(item, kind, value):
    """One edit, as Outlook's task window makes it."""
    if kind == 'description':
        item.properties[BODY] = value.replace('\n', '\r\n')
    elif kind == 'priority':
        item.properties[IMPORTANCE] = OUTLOOK_IMPORTANCE[value]
    elif kind == 'due':
        due = datetime.fromisoformat(item.get(TASK_DUE, '0040')[:10]).date()
        due += timedelta(days=value)
        item.set(TASK_DUE, '0040', outlook_day(due))
        item.set(COMMON_END, '0040', outlook_time(local_midnight(due)))
    elif kind == 'done' and not value:
        item.set(TASK_DONE, '000B', False)
        item.set(TASK_STATUS, '0003', NOT_STARTED)
        item.set(TASK_SHARE_DONE, '0005', 0.0)
        item.properties.pop(item.key(TASK_DONE_ON, '0040'), None)
    elif kind == 'done':
        item.set(TASK_DONE, '000B', True)
        item.set(TASK_STATUS, '0003', COMPLETE)
        item.set(TASK_SHARE_DONE, '0005', 1.0)
        item.set(TASK_DONE_ON, '0040', outlook_day(datetime.now().date()))
    elif kind == 'alarm':
        # A task's reminder is a moment of its own, here that many minutes before it starts.
        start = datetime.fromisoformat(item.get(TASK_START, '0040')[:10]).date()
        reminder = outlook_time(local_midnight(start) - timedelta(minutes=value))
        item.set(REMINDER_SET, '000B', True)
        item.set(REMINDER_DUE, '0040', reminder)
        item.set(REMINDER_TIME, '0040', reminder)
    elif kind == 'weekly':
        start = datetime.fromisoformat(item.get(TASK_START, '0040')[:10])
        pattern = weekly_pattern(start, value)[:-TASK_PATTERN_TAIL]
        item.set(TASK_RECURRENCE, '0102', base64.b64encode(pattern).decode())
        item.set(TASK_RECURRING, '000B', True)
    elif kind == 'count':
        pattern = Pattern(base64.b64decode(item.get(TASK_RECURRENCE, '0102')))
        pattern.end_after(value)
        item.set(TASK_RECURRENCE, '0102', base64.b64encode(pattern.encode()).decode())
    else:
        sys.exit('Outlook makes no edit %s of a task here' % kind)


def edit_outlook(folder, summary, edits):
    profile = os.path.basename(os.path.dirname(folder))
    tasks = os.path.join(os.path.dirname(folder), TASKS_FOLDER)
    if edits[0][0] in ('new', 'todo'):
        is_task = edits[0][0] == 'todo'
        item = (new_outlook_task if is_task else new_outlook)(summary, edits[0][1])
        for kind, value in edits[1:]:
            (change_outlook_task if is_task else change_outlook)(item, kind, value)
        add_with_tool({'properties': item.properties}, 'vmapi', 'add', profile,
                      os.path.basename(tasks if is_task else folder))
        return
    names = json.load(open(os.path.join(folder, '..', 'names.json'), encoding='utf-8'))
    changed = False
    for path in sorted(glob.glob(os.path.join(folder, '*.msg'))
                       + glob.glob(os.path.join(tasks, '*.msg'))):
        message = json.load(open(path, encoding='utf-8'))
        if not each_or_named(summary, [message['properties'].get(SUBJECT)]):
            continue
        item = OutlookItem(message['properties'], names)
        is_task = message['properties'].get(MESSAGE_CLASS) == 'IPM.Task'
        if edits[0][0] == 'move':
            if not is_task and is_outlook_series(item):
                move_outlook_occurrence(path, message, names, edits[0][1])
                return
            continue
        # A task has no place: Outlook's task window changes none.
        if is_task and summary == '*' and edits[0][0] == 'location':
            continue
        for kind, value in edits:
            (change_outlook_task if is_task else change_outlook)(item, kind, value)
        save_outlook_message(path, message)
        changed = True
        if summary != '*':
            return
    # A note has no place: its text is all that its user can change.
    if summary == '*' and edits[0][0] in ('description', 'location'):
        changed = edit_every_outlook_note(os.path.join(os.path.dirname(folder), NOTES_FOLDER),
                                          edits[0][1]) or changed
    # Every entry of a calendar that holds tasks alone changes no place.
    if not changed and summary != '*':
        sys.exit('no appointment called %s' % summary)


# The attachment of an exception: how it is attached, the occurrence's start and end on the
# appointment's clock, hidden from the user, marked as an exception, where it is shown and its
# name; and the class of the appointment that it holds, with the start that the occurrence
# replaces and how long it lasts.
ATTACH_METHOD, EMBEDDED_MESSAGE = '37050003', 5
EXCEPTION_START, EXCEPTION_END = '7FFB0040', '7FFC0040'
ATTACHMENT_HIDDEN, ATTACHMENT_FLAGS, AN_EXCEPTION = '7FFE000B', '7FFD0003', 2
RENDERING_POSITION, DISPLAY_NAME = '370B0003', '3001001F'
EXCEPTION_CLASS = 'IPM.OLE.CLASS.{00061055-0000-0000-C000-000000000046}'
REPLACED_START = APPOINTMENT + '#33320'
DURATION = APPOINTMENT + '#33299'


def exception_attachment(start, end, summary, occurrence):
    """The attachment of an exception, which holds the occurrence, `occurrence` its message, as an
    appointment of its own; `start` and `end` are on the clock of the appointment's pattern."""
    properties = {ATTACH_METHOD: EMBEDDED_MESSAGE,
                  EXCEPTION_START: outlook_time(start), EXCEPTION_END: outlook_time(end),
                  ATTACHMENT_HIDDEN: True, ATTACHMENT_FLAGS: AN_EXCEPTION,
                  RENDERING_POSITION: -1, DISPLAY_NAME: summary}
    return {'properties': properties, 'message': occurrence}


def moved_occurrence(series, start, end, replaced):
    """The appointment that an exception's attachment holds: the series' texts, reminder and
    busy status at the occurrence's own times, moments in UTC, and the start that it replaces."""
    occurrence = OutlookItem({}, series.names)
    for tag in (SUBJECT, BODY):
        if tag in series.properties:
            occurrence.properties[tag] = series.properties[tag]
    occurrence.properties[MESSAGE_CLASS] = EXCEPTION_CLASS
    occurrence.properties[START_DATE] = outlook_time(start)
    occurrence.properties[END_DATE] = outlook_time(end)
    for name, kind in ((LOCATION, '001F'), (BUSY_STATUS, '0003'), (ALL_DAY, '000B'),
                       (REMINDER_SET, '000B'), (REMINDER_MINUTES, '0003')):
        if series.has(name, kind):
            occurrence.set(name, kind, series.get(name, kind))
    for name, kind, value in ((START, '0040', outlook_time(start)),
                              (END, '0040', outlook_time(end)),
                              (DURATION, '0003', int((end - start).total_seconds()) // 60),
                              (RECURRING, '000B', False),
                              (REPLACED_START, '0040', outlook_time(replaced))):
        occurrence.set(name, kind, value)
    return {'properties': occurrence.properties, 'recipients': [], 'attachments': []}


def is_outlook_series(item):
    return item.has(RECURRENCE, '0102')


# The time zone structure of a series of a zone's own (PidLidTimeZoneStruct): the zone's bias
# from UTC, the biases of its standard and its summer time from that, and each change of its
# clock as a SYSTEMTIME of no year, the change to standard time first.
ZONE_STRUCTURE = APPOINTMENT + '#33331'
ZONE_BIASES, TO_STANDARD_AT, TO_SUMMER_AT = 0, 14, 32
DAYS_PER_WEEK = 7


def change_of_clock(year, when):
    """The time on the clock before it at which a zone's clock changes in the year, from its
    SYSTEMTIME of no year: the month, the weekday (Sunday 0), the week of the month (5 for the
    last) and the time of day."""
    _, month, weekday, week, hour, minute = struct.unpack_from('<6H', when)
    first = datetime(year, month, 1, hour, minute)
    day = first + timedelta(days=(weekday - (first.weekday() + 1)) % DAYS_PER_WEEK
                            + DAYS_PER_WEEK * (week - 1))
    while day.month != month:
        day -= timedelta(weeks=1)
    return day


def on_the_zones_clock(structure):
    """A time of the zone's clock as the moment in UTC, by the zone's time zone structure."""
    bias, standard_bias, summer_bias = struct.unpack_from('<3i', structure, ZONE_BIASES)
    to_standard = structure[TO_STANDARD_AT:TO_STANDARD_AT + 16]
    to_summer = structure[TO_SUMMER_AT:TO_SUMMER_AT + 16]

    def in_utc(wall):
        minutes = bias + standard_bias
        if struct.unpack_from('<H', to_summer, 2)[0]:
            summer, standard = (change_of_clock(wall.year, when) for when in (to_summer, to_standard))
            in_summer = summer <= wall < standard if summer < standard \
                else not standard <= wall < summer
            if in_summer:
                minutes = bias + summer_bias
        return (wall + timedelta(minutes=minutes)).replace(tzinfo=timezone.utc)
    return in_utc


def on_the_pcs_clock(wall):
    return wall.astimezone(timezone.utc)


def series_clock(series):
    """How a time of the series' pattern, on its own clock, becomes the moment in UTC: the
    clock of its zone where it has one of its own, the PC's otherwise, each at that time's
    season."""
    if series.has(ZONE_STRUCTURE, '0102'):
        return on_the_zones_clock(base64.b64decode(series.get(ZONE_STRUCTURE, '0102')))
    return on_the_pcs_clock


def move_outlook_occurrence(path, message, names, days):
    """As Outlook's window saves an occurrence of a series moved two hours later: an exception of
    the series' pattern, which leaves the occurrence's day out and moves it, and an attachment
    that holds it as an appointment of its own."""
    series = OutlookItem(message['properties'], names)
    unnamed = [name for name in (DURATION, REPLACED_START) if name not in names]
    if unnamed:
        sys.exit('the profile has no name for %s' % ', '.join(unnamed))
    pattern = Pattern(base64.b64decode(series.get(RECURRENCE, '0102')))
    moved = pattern.move(days, int(MOVED_LATER.total_seconds()) // 60)
    if moved is None:
        sys.exit('%s has no occurrence %d days after its first'
                 % (message['properties'][SUBJECT], days))
    start, end, original = (PATTERN_EPOCH + timedelta(minutes=one) for one in moved)
    # The pattern counts on the series' clock, whose offset from UTC is that of the moved
    # occurrence's own season, which may differ from its first occurrence's.
    in_utc = series_clock(series)
    occurrence = moved_occurrence(series, in_utc(start), in_utc(end), in_utc(original))
    attachment = exception_attachment(start, end, message['properties'][SUBJECT], occurrence)
    attachment['number'] = 1 + max((one['number'] for one in message['attachments']), default=0)
    message['attachments'].append(attachment)
    series.set(RECURRENCE, '0102', base64.b64encode(pattern.encode()).decode())
    save_outlook_message(path, message)


def edit_every_outlook_note(folder, text):
    """Each note's text below its first line, which is its subject, becomes the text, as the note's
    window saves it; whether there was a note to change."""
    changed = False
    for path in sorted(glob.glob(os.path.join(folder, '*.msg'))):
        message = json.load(open(path, encoding='utf-8'))
        if message['properties'].get(MESSAGE_CLASS) != 'IPM.StickyNote':
            continue
        first = message['properties'].get(BODY, '').replace('\r\n', '\n').split('\n')[0]
        message['properties'][BODY] = first + '\r\n' + text.replace('\n', '\r\n')
        save_outlook_message(path, message)
        changed = True
    return changed


def notes_item(note, name):
    """The note's item of that name, in any letter case, as Notes finds it."""
    for item in note['items']:
        if item['name'].lower() == name.lower():
            return item
    return None


def set_notes_item(note, name, kind, value):
    item = notes_item(note, name)
    if item is None:
        item = {'flags': 4, 'name': name, 'type': kind}
        note['items'].append(item)
    item['value'] = value


def notes_time(moment):
    return moment.strftime('%Y-%m-%dT%H:%M:%S.00Z')


def notes_moment(text):
    return datetime.fromisoformat(text.replace('Z', '+00:00')[:19]).replace(tzinfo=timezone.utc)


def notes_value(name, kind, value):
    return {'flags': 4, 'name': name, 'type': kind, 'value': value}


def new_notes(summary, moment):
    """An appointment as Notes 8 makes it, of an hour."""
    return notes_appointment(summary, *hour_from(moment))


def notes_appointment(summary, start, end):
    """An appointment as Notes 8 makes it: its times as its one instance and as its range."""
    return {'items': [notes_value('Form', 'text', 'Appointment'),
                      notes_value('AppointmentType', 'text', '0'),
                      notes_value('Subject', 'text', summary),
                      notes_value('StartDateTime', 'timelist', [notes_time(start)]),
                      notes_value('EndDateTime', 'timelist', [notes_time(end)]),
                      notes_value('CalendarDateTime', 'timelist', [notes_time(start)]),
                      notes_value('StartDate', 'time', notes_time(start)),
                      notes_value('EndDate', 'time', notes_time(end)),
                      notes_value('$CSVersion', 'text', '2')]}


# Notes keeps a to-do's days at 12:01 on the PC's clock, and its importance as "1" to "3".
NOTES_TASK_TIME = (12, 1)
# A rich text item's records: a paragraph, and a run of text in the default font.
SIG_CD_PARAGRAPH, SIG_CD_TEXT, DEFAULT_FONT = 0xFF81, 0xFF85, 0x0A000001


def notes_day(day):
    moment = datetime(day.year, day.month, day.day, *NOTES_TASK_TIME)
    return notes_time(moment.astimezone(timezone.utc))


def notes_rich_text(name, text):
    """A rich text item as Notes writes it: a paragraph record for each line."""
    records = b''
    for line in text.split('\n'):
        run = line.encode('utf-8')
        records += struct.pack('<HH', SIG_CD_PARAGRAPH, 4)
        records += struct.pack('<HHI', SIG_CD_TEXT, 8 + len(run), DEFAULT_FONT) + run
    return {'bytes': base64.b64encode(records).decode(), 'flags': 4, 'name': name,
            'type': 'richtext'}


def new_notes_task(summary, moment):
    """A to-do as Notes 8 makes it: due on the moment's day on the PC's clock, starting the day
    before, of high importance."""
    due = datetime.fromtimestamp(moment, timezone.utc).astimezone().date()
    start = due - timedelta(days=1)
    return {'items': [notes_value('Form', 'text', 'Task'),
                      notes_value('ORGTABLE', 'text', 'T0'),
                      notes_value('Subject', 'text', summary),
                      notes_value('DueDateTime', 'timelist', [notes_day(due)]),
                      notes_value('StartDateTime', 'timelist', [notes_day(start)]),
                      notes_value('CalendarDateTime', 'timelist', [notes_day(start)]),
                      notes_value('DueDate', 'time', notes_day(due)),
                      notes_value('StartDate', 'time', notes_day(start)),
                      notes_value('DueState', 'number', 1),
                      notes_value('Importance', 'text', str(HIGH)),
                      notes_value('$CSVersion', 'text', '2')]}


def change_notes_task(note, kind, value):
    """One edit, as Notes' to-do window makes it."""
    if kind == 'description':
        note['items'] = [item for item in note['items'] if item['name'] != 'Body']
        note['items'].append(notes_rich_text('Body', value))
    elif kind == 'priority':
        set_notes_item(note, 'Importance', 'text', str(value))
    elif kind == 'due':
        due = notes_moment(notes_item(note, 'DueDateTime')['value'][0]).astimezone().date()
        due += timedelta(days=value)
        set_notes_item(note, 'DueDateTime', 'timelist', [notes_day(due)])
        set_notes_item(note, 'DueDate', 'time', notes_day(due))
    elif kind == 'done' and not value:
        # As a to-do that Notes makes: due, and in no state of assignment.
        gone = ('COMPLETEDDATETIME', 'AssignState')
        note['items'] = [item for item in note['items'] if item['name'] not in gone]
        set_notes_item(note, 'DueState', 'number', 1)
    elif kind == 'done':
        set_notes_item(note, 'COMPLETEDDATETIME', 'time', notes_time(now()))
        for name, state in (('DueState', 9), ('AssignState', 9)):
            set_notes_item(note, name, 'number', state)
    elif kind == 'alarm':
        notes_alarm(note, value)
    else:
        sys.exit('Notes makes no edit %s of a to-do here' % kind)


def notes_alarm(note, minutes):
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


def notes_instance_lists(note):
    """The instances of a series, kept alike in its instance document and, the first of them, in
    the parent that holds its rule: their dates and starts, and their ends, of a to-do the days
    that they are due."""
    end = 'DueDateTime' if is_notes_task(note) else 'EndDateTime'
    return ('RepeatInstanceDates', 'CalendarDateTime', 'StartDateTime', end)


# What a series' parent keeps of the entry that it repeats.
NOTES_PARENT_ITEMS = ('Form', 'AppointmentType', 'ORGTABLE', 'Subject', 'StartDate', 'EndDate',
                      'DueDate', 'Importance', '$CSVersion')


class NotesSeries:
    """A repeating appointment or to-do as Notes 8 keeps it: a parent document with the rule and
    every date of the repetition, and an instance document that lists the dates that take
    place. A to-do repeats on the weekday that it is due."""

    def __init__(self, entry, parent):
        self.entry, self.parent = entry, parent

    @staticmethod
    def weekly(entry, count):
        lists = notes_instance_lists(entry)
        start = notes_moment(notes_item(entry, 'StartDateTime')['value'][0])
        end = notes_moment(notes_item(entry, lists[-1])['value'][0])
        # Its user's window repeats it at the same time of day on the PC's clock each week.
        weeks = [7 * week for week in range(count)]
        starts = [days_later_on_the_pc(start, days) for days in weeks]
        dates = [notes_time(moment) for moment in starts]
        ends = [notes_time(days_later_on_the_pc(end, days)) for days in weeks]
        weekday = ((end if is_notes_task(entry) else start).astimezone().weekday() + 1) % 7
        for name, values in zip(lists, (dates, dates, dates, ends)):
            set_notes_item(entry, name, 'timelist', values)
        for name, value in (('$CSFlags', 'i'), ('Repeats', '1'), ('OrgRepeat', '1')):
            set_notes_item(entry, name, 'text', value)
        parent = {'items': [dict(item) for item in entry['items']
                            if item['name'] in NOTES_PARENT_ITEMS]}
        for name, value in (('$CSFlags', 'c'), ('Repeats', '1'), ('OrgRepeat', '1'),
                            ('RepeatUnit', 'W'), ('RepeatForUnit', 'W'), ('RepeatHow', 'F'),
                            ('RepeatInterval', '1'), ('RepeatWeekends', 'D')):
            set_notes_item(parent, name, 'text', value)
        set_notes_item(parent, 'RepeatAdjust', 'textlist', [str(weekday)])
        set_notes_item(parent, 'RepeatFor', 'number', count)
        set_notes_item(parent, 'RepeatStartDate', 'time', dates[0])
        set_notes_item(parent, 'RepeatDates', 'timelist', dates)
        set_notes_item(parent, 'RepeatInstanceDates', 'timelist', list(dates))
        return NotesSeries(entry, parent)

    def keep(self, taking_place):
        """Leaves only the instances for which `taking_place` holds of their start."""
        starts = notes_item(self.entry, 'StartDateTime')['value']
        kept = [index for index, start in enumerate(starts) if taking_place(notes_moment(start))]
        for name in notes_instance_lists(self.entry):
            item = notes_item(self.entry, name)
            item['value'] = [item['value'][index] for index in kept]
        set_notes_item(self.parent, 'RepeatInstanceDates', 'timelist',
                       list(notes_item(self.entry, 'RepeatInstanceDates')['value']))

    def leave_out(self, days):
        first = notes_moment(notes_item(self.parent, 'RepeatDates')['value'][0])
        self.keep(lambda start: start != days_later_on_the_pc(first, days))

    def end_after(self, count):
        dates = notes_item(self.parent, 'RepeatDates')['value'][:count]
        set_notes_item(self.parent, 'RepeatDates', 'timelist', dates)
        set_notes_item(self.parent, 'RepeatFor', 'number', count)
        last = notes_moment(dates[-1])
        self.keep(lambda start: start <= last)


def notes_reference(unid):
    """The $REF of an instance document: one note reference, its parent's universal id."""
    words = [int(unid[at:at + 8], 16) for at in range(0, 32, 8)]
    packed = struct.pack('<H4I', 1, words[1], words[0], words[3], words[2])
    return {'bytes': base64.b64encode(packed).decode(), 'flags': 4, 'name': '$REF',
            'type': 'noterefs'}


def notes_note_files(database):
    for path in glob.glob(os.path.join(database, 'notes', '*.json')):
        yield path, json.load(open(path, encoding='utf-8'))


def save_notes_note(path, note):
    note['modified'] = notes_time(now())
    note['sequence'] += 1
    json.dump(note, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)


def add_notes_series(database, series):
    """The parent first, which names itself and its instance document."""
    tool = ('vnotes', 'add', '--ini', os.path.join(os.path.dirname(database), 'notes.ini'),
            os.path.basename(database))
    unid = add_with_tool(series.parent, *tool)
    for path, note in notes_note_files(database):
        if note['unid'] == unid:
            set_notes_item(note, 'ApptUNID', 'text', unid)
            save_notes_note(path, note)
    set_notes_item(series.entry, 'ApptUNID', 'text', unid)
    series.entry['items'].append(notes_reference(unid))
    add_with_tool(series.entry, *tool)


def notes_length(note, series, minutes):
    """Each instance of the appointment ends that many minutes after its start, and so does the
    appointment in its parent, where a series has one."""
    start = notes_item(note, 'StartDateTime')
    # The engine writes a time of one instance as a time, Notes' window as a list of one.
    starts = start['value'] if isinstance(start['value'], list) else [start['value']]
    ends = [notes_time(notes_moment(one) + timedelta(minutes=minutes)) for one in starts]
    set_notes_item(note, 'EndDateTime', start['type'],
                   ends if isinstance(start['value'], list) else ends[0])
    for document in (note, series.parent if series else note):
        set_notes_item(document, 'EndDate', 'time', ends[0])


def change_notes(note, series, kind, value):
    if kind in ('alarm', 'no-alarm'):
        notes_alarm(note, value if kind == 'alarm' else None)
    elif kind == 'description':
        note['items'] = [item for item in note['items'] if item['name'] != 'Body']
        note['items'].append(notes_rich_text('Body', value))
    elif kind == 'length':
        notes_length(note, series, value)
    elif kind == 'weekly':
        return NotesSeries.weekly(note, value)
    elif kind == 'exception':
        series.leave_out(value)
    elif kind == 'count':
        series.end_after(value)
    else:
        sys.exit('Notes makes no edit %s here' % kind)
    return series


def is_notes_task(note):
    form = notes_item(note, 'Form')
    return bool(form) and form['value'] == 'Task'


def change_notes_entry(note, series, kind, value):
    """One edit of an appointment or a to-do; the series that the entry is part of after it."""
    if is_notes_task(note) and kind not in ('weekly', 'exception', 'count'):
        change_notes_task(note, kind, value)
        return series
    return change_notes(note, series, kind, value)


# What Notes' window changes in every appointment and to-do of a mail database: its
# description, a rich text, or its place.
NOTES_TEXTS = {'description': lambda text: notes_rich_text('Body', text),
               'location': lambda text: notes_value('Location', 'text', text)}


def edit_every_notes_entry(database, kind, text):
    """Each appointment and to-do gets the text, in each document that Notes keeps of it: a
    series' instance document and its parent alike. A to-do has no place: a database of to-dos
    alone changes none."""
    forms = ('Appointment', 'Task') if kind == 'description' else ('Appointment',)
    for path, note in notes_note_files(database):
        form = notes_item(note, 'Form')
        if not form or form['value'] not in forms:
            continue
        name = 'Body' if kind == 'description' else 'Location'
        note['items'] = [item for item in note['items'] if item['name'] != name]
        note['items'].append(NOTES_TEXTS[kind](text))
        save_notes_note(path, note)


# How much later a moved occurrence takes place.
MOVED_LATER = timedelta(hours=2)


def move_notes_occurrence(database, summary, days):
    """The series' occurrence `days` after its first goes from its instances and becomes an
    appointment of its own, two hours later."""
    notes = dict(notes_note_files(database))
    for path, note in notes.items():
        subject = notes_item(note, 'Subject')
        parent_unid = notes_item(note, 'ApptUNID')
        if not subject or subject['value'] != summary or not parent_unid:
            continue
        parents = [(other_path, other) for other_path, other in notes.items()
                   if other['unid'] == parent_unid['value'] and other_path != path]
        if not parents:
            continue
        series = NotesSeries(note, parents[0][1])
        first = notes_moment(notes_item(series.parent, 'RepeatDates')['value'][0])
        starts = [notes_moment(one) for one in notes_item(note, 'StartDateTime')['value']]
        ends = [notes_moment(one) for one in notes_item(note, 'EndDateTime')['value']]
        moved = days_later_on_the_pc(first, days)
        if moved not in starts:
            sys.exit('%s has no occurrence %d days after its first' % (summary, days))
        length = ends[starts.index(moved)] - moved
        series.leave_out(days)
        save_notes_note(path, note)
        save_notes_note(*parents[0])
        add_with_tool(notes_appointment(summary, moved + MOVED_LATER,
                                        moved + MOVED_LATER + length),
                      'vnotes', 'add', '--ini',
                      os.path.join(os.path.dirname(database), 'notes.ini'),
                      os.path.basename(database))
        return
    sys.exit('no series called %s' % summary)


def edit_notes(database, summary, edits):
    if edits[0][0] == 'move':
        move_notes_occurrence(database, summary, edits[0][1])
        return
    if summary == '*' and edits[0][0] in NOTES_TEXTS:
        edit_every_notes_entry(database, *edits[0])
        return
    if edits[0][0] in ('todo', 'new'):
        make = new_notes_task if edits[0][0] == 'todo' else new_notes
        note, series = make(summary, edits[0][1]), None
        for kind, value in edits[1:]:
            series = change_notes_entry(note, series, kind, value)
        if series:
            add_notes_series(database, series)
        else:
            add_with_tool(note, 'vnotes', 'add', '--ini',
                          os.path.join(os.path.dirname(database), 'notes.ini'),
                          os.path.basename(database))
        return
    notes = dict(notes_note_files(database))
    for path, note in notes.items():
        subject = notes_item(note, 'Subject')
        flags = notes_item(note, '$CSFlags')
        if not subject or subject['value'] != summary or (flags and flags['value'] == 'c'):
            continue
        parent_unid = notes_item(note, 'ApptUNID')
        parents = [(other_path, other) for other_path, other in notes.items()
                   if parent_unid and other['unid'] == parent_unid['value']]
        series = NotesSeries(note, parents[0][1]) if parents else None
        for kind, value in edits:
            series = change_notes_entry(note, series, kind, value)
        save_notes_note(path, note)
        if parents:
            save_notes_note(*parents[0])
        return
    sys.exit('no appointment called %s' % summary)


ORGANIZER_TITLE, ORGANIZER_FIRST, ORGANIZER_LAST, ORGANIZER_ALARM_TIME = '8', '6', '7', '2'
ORGANIZER_TIME = '%Y-%m-%d %H:%M:%S'
# The record's numbers that a new appointment has unset.
ORGANIZER_NUMBERS = ('1', '3', '15')


def new_organizer(path, summary, moment):
    """An appointment as Organizer makes it, on the PC's clock."""
    start, end = (time.astimezone().strftime(ORGANIZER_TIME) for time in hour_from(moment))
    fields = {number: {'number': 0} for number in ORGANIZER_NUMBERS}
    fields.update({ORGANIZER_FIRST: {'date': start}, ORGANIZER_LAST: {'date': end},
                   ORGANIZER_TITLE: {'text': summary}})
    add_with_tool({'fields': fields}, 'vorganizer', 'add', path, 'Calendar')


# A task's fields beside its days and title: its priority (0 high to 2 low), the day it was done
# and its state.
ORGANIZER_PRIORITY, ORGANIZER_DONE_ON, ORGANIZER_STATE = '15', '16', '17'
ORGANIZER_PRIVATE, ORGANIZER_HAS_ALARM = '1', '3'
NOT_YET_STARTED, DONE = 2, 4


def organizer_day(day):
    return datetime(day.year, day.month, day.day).strftime(ORGANIZER_TIME)


def organizer_title(title, description):
    """The title field holds the title and, in brackets after it, the description."""
    return '%s [%s]' % (title, description) if description else title


def new_organizer_task(summary, moment):
    """A task as Organizer makes it: due on the moment's day on the PC's clock, starting the day
    before, of high priority, not yet started."""
    due = datetime.fromtimestamp(moment, timezone.utc).astimezone().date()
    fields = {ORGANIZER_FIRST: {'date': organizer_day(due - timedelta(days=1))},
              ORGANIZER_LAST: {'date': organizer_day(due)},
              ORGANIZER_TITLE: {'text': summary},
              ORGANIZER_PRIORITY: {'number': HIGH - 1},
              ORGANIZER_STATE: {'number': NOT_YET_STARTED},
              ORGANIZER_PRIVATE: {'number': 0}, ORGANIZER_HAS_ALARM: {'number': 0}}
    return {'fields': fields}


def change_organizer_task(record, summary, kind, value):
    """One edit, as Organizer's task window makes it."""
    fields = record['fields']
    if kind == 'description':
        fields[ORGANIZER_TITLE] = {'text': organizer_title(summary, value)}
    elif kind == 'priority':
        fields[ORGANIZER_PRIORITY] = {'number': value - 1}
    elif kind == 'due':
        due = datetime.strptime(fields[ORGANIZER_LAST]['date'], ORGANIZER_TIME)
        fields[ORGANIZER_LAST] = {'date': organizer_day(due + timedelta(days=value))}
    elif kind == 'done' and not value:
        fields.pop(ORGANIZER_DONE_ON, None)
        fields[ORGANIZER_STATE] = {'number': NOT_YET_STARTED}
    elif kind == 'done':
        fields[ORGANIZER_DONE_ON] = {'date': organizer_day(datetime.now().date())}
        fields[ORGANIZER_STATE] = {'number': DONE}
    else:
        sys.exit('Organizer makes no edit %s of a task here' % kind)


def change_organizer_appointment(record, summary, kind, value):
    """One edit, as Organizer's appointment window makes it."""
    fields = record['fields']
    if kind == 'description':
        fields[ORGANIZER_TITLE] = {'text': organizer_title(summary, value)}
    elif kind == 'length':
        start = datetime.strptime(fields[ORGANIZER_FIRST]['date'], ORGANIZER_TIME)
        fields[ORGANIZER_LAST] = {'date': (start + timedelta(minutes=value))
                                  .strftime(ORGANIZER_TIME)}
    else:
        sys.exit('Organizer makes no edit %s of an appointment here' % kind)


def is_organizer_title(record, summary):
    text = record['fields'].get(ORGANIZER_TITLE, {}).get('text', '')
    return text == summary or text.startswith(summary + ' [')


# The edits of a task, and of an appointment, by the Organizer's section that holds each.
ORGANIZER_EDITS_BY_SECTION = (('To Do', change_organizer_task),
                              ('Calendar', change_organizer_appointment))


def edit_organizer_titled(path, summary, edits):
    """Makes a task, or edits the task or the appointment of that title."""
    if edits[0][0] == 'todo':
        record = new_organizer_task(summary, edits[0][1])
        for kind, value in edits[1:]:
            change_organizer_task(record, summary, kind, value)
        add_with_tool(record, 'vorganizer', 'add', path, 'To Do')
        return
    diary = json.load(open(path, encoding='utf-8'))
    changes = dict(ORGANIZER_EDITS_BY_SECTION)
    for section in diary['sections']:
        change = changes.get(section.get('name'))
        for record in section['records']:
            if not change or not is_organizer_title(record, summary):
                continue
            for kind, value in edits:
                change(record, summary, kind, value)
            if os.path.exists(path + '.journal'):
                os.remove(path + '.journal')
            json.dump(diary, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)
            return
    sys.exit('no task or appointment called %s' % summary)


# The Organizer's sections that hold entries with a title and a description: appointments, planner
# entries, anniversaries and tasks.
ORGANIZER_ENTRY_SECTIONS = (256, 512, 1536, 768)
# The Notepad, whose pages have a title and a text of their own.
ORGANIZER_NOTEPAD_SECTION = 1296
ORGANIZER_PAGE_TEXT = '7'


def organizer_title_alone(text):
    """The title of a title field that holds "title [description]": what stands before the
    bracket that balances the last one."""
    if not text.endswith(']'):
        return text
    depth = 0
    for at in range(len(text) - 1, -1, -1):
        depth += {']': 1, '[': -1}.get(text[at], 0)
        if depth == 0:
            return text[:at].rstrip(' ')
    return text


def edit_every_organizer_entry(path, text):
    """Each entry's description, which stands in brackets after its title, becomes the text, and
    so does the text of each notepad page, below its title."""
    if os.path.exists(path + '.journal'):
        sys.exit('the Organizer file has writes in its journal')
    diary = json.load(open(path, encoding='utf-8'))
    changed = False
    for section in diary['sections']:
        if section.get('type') == ORGANIZER_NOTEPAD_SECTION:
            for record in section['records']:
                record['fields'][ORGANIZER_PAGE_TEXT] = {'text': text}
                changed = True
        if section.get('type') not in ORGANIZER_ENTRY_SECTIONS:
            continue
        for record in section['records']:
            given = record['fields'].get(ORGANIZER_TITLE, {}).get('text', '')
            title = organizer_title_alone(given)
            record['fields'][ORGANIZER_TITLE] = {'text': organizer_title(title, text)}
            changed = True
    if not changed:
        sys.exit('no entry to change')
    json.dump(diary, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)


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


# The Organizer's section of appointments.
ORGANIZER_CALENDAR_SECTION = 256


def move_organizer_occurrence(path, summary, days):
    """The entry of the series' occurrence `days` after its first, as the Organizer keeps each
    occurrence, takes place two hours later, its alarm with it."""
    if os.path.exists(path + '.journal'):
        sys.exit('the Organizer file has writes in its journal')
    diary = json.load(open(path, encoding='utf-8'))
    records = [record for section in diary['sections'] for record in section['records']]
    occurrences = [record for section in diary['sections']
                   if section.get('type') == ORGANIZER_CALENDAR_SECTION
                   for record in section['records']
                   if organizer_title_alone(record['fields'].get(ORGANIZER_TITLE, {})
                                            .get('text', '')) == summary]

    def start_of(record):
        return datetime.strptime(record['fields'][ORGANIZER_FIRST]['date'], ORGANIZER_TIME)

    if not occurrences:
        sys.exit('no appointment called %s' % summary)
    first = min(start_of(record).date() for record in occurrences)
    day = first + timedelta(days=days)
    moved = [record for record in occurrences if start_of(record).date() == day]
    if len(moved) != 1:
        sys.exit('%s has no one occurrence %d days after its first' % (summary, days))
    fields = moved[0]['fields']
    for name in (ORGANIZER_FIRST, ORGANIZER_LAST):
        later = datetime.strptime(fields[name]['date'], ORGANIZER_TIME) + MOVED_LATER
        fields[name] = {'date': later.strftime(ORGANIZER_TIME)}
    for reminder in records:
        if 'alarm' in moved[0] and reminder['id'] == moved[0]['alarm']:
            ring = reminder['fields'][ORGANIZER_ALARM_TIME]
            ring['date'] = (datetime.strptime(ring['date'], ORGANIZER_TIME)
                            + MOVED_LATER).strftime(ORGANIZER_TIME)
    json.dump(diary, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)


CONTACT_NAMESPACE = 'http://schemas.kavrel.com/2026/contact'


def each_or_named(family, families):
    """Whether a contact of those family names is one to change."""
    return family == '*' or family in families


def edit_windows_contact(folder, family, kind, text):
    """As Windows Contacts saves a contact: its file written whole, the job title in the business
    position, the note in the contact's own notes."""
    ElementTree.register_namespace('c', CONTACT_NAMESPACE)
    tag = lambda name: '{%s}%s' % (CONTACT_NAMESPACE, name)
    changed = False
    for path in sorted(glob.glob(os.path.join(folder, '*.contact'))):
        tree = ElementTree.parse(path)
        families = [element.text for element in tree.iter(tag('FamilyName'))]
        if not each_or_named(family, families):
            continue
        root = tree.getroot()
        if kind == 'note':
            notes = root.find(tag('Notes'))
            if notes is None:
                notes = ElementTree.SubElement(root, tag('Notes'))
            notes.text = text
        else:
            windows_job_title(root, tag, text)
        tree.write(path, encoding='UTF-8', xml_declaration=True)
        changed = True
        if family != '*':
            return
    if not changed:
        sys.exit('no contact of the family name %s' % family)


def windows_job_title(root, tag, title):
    positions = root.find(tag('PositionCollection'))
    if positions is None:
        positions = ElementTree.SubElement(root, tag('PositionCollection'))
    position = positions.find(tag('Position'))
    if position is None:
        position = ElementTree.SubElement(positions, tag('Position'))
        labels = ElementTree.SubElement(position, tag('LabelCollection'))
        ElementTree.SubElement(labels, tag('Label')).text = 'Business'
    job = position.find(tag('JobTitle'))
    if job is None:
        job = ElementTree.SubElement(position, tag('JobTitle'))
    job.text = title


# A contact's MAPI properties: its family name, its job title and its note.
SURNAME, JOB_TITLE, BODY = '3A11001F', '3A17001F', '1000001F'
# The address book keeps a contact's note as its comment.
COMMENT = '3004001F'


def edit_address_book_contact(folder, family, kind, text):
    """An entry changed by hand: the address book takes the time of its file for its change."""
    changed = False
    for path in sorted(glob.glob(os.path.join(folder, '**', '*.wabentry'), recursive=True)):
        entry = json.load(open(path, encoding='utf-8'))
        if not each_or_named(family, [entry['properties'].get(SURNAME)]):
            continue
        entry['properties'][COMMENT if kind == 'note' else JOB_TITLE] = text
        with open(path, 'w', encoding='utf-8') as written:
            json.dump(entry, written, ensure_ascii=False, indent=4)
        stamp_now(path)
        changed = True
        if family != '*':
            return
    if not changed:
        sys.exit('no contact of the family name %s' % family)


def stamp_now(path):
    """Gives the file the time of its change on the clock of the PC's user, as a file written on
    that PC has it: under a clock set to another day, such as faketime's, the file system would
    give it the time of the machine's own clock, which the store would take for its change."""
    changed = time.time()
    os.utime(path, (changed, changed))


def as_the_store_writes(value):
    """The value with each whole number of a fraction's type as the store's compact form writes
    it, "1" and not "1.0", so that the digest of a message that Outlook saved is the store's own."""
    if isinstance(value, dict):
        return {key: as_the_store_writes(item) for key, item in value.items()}
    if isinstance(value, list):
        return [as_the_store_writes(item) for item in value]
    if isinstance(value, float) and value.is_integer():
        return int(value)
    return value


def save_outlook_message(path, message):
    """As Outlook saves a message: its last change now, and the store's own check of its file, a
    digest of its compact form."""
    message['properties'][LAST_MODIFIED] = outlook_time(now())
    message.pop('checksum')
    compact = json.dumps(as_the_store_writes(message), sort_keys=True, separators=(',', ':'),
                         ensure_ascii=False)
    message['checksum'] = hashlib.sha256(compact.encode('utf-8')).hexdigest()[:32]
    json.dump(message, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)


def edit_outlook_contact(folder, family, kind, text):
    changed = False
    for path in sorted(glob.glob(os.path.join(folder, '*.msg'))):
        message = json.load(open(path, encoding='utf-8'))
        if not each_or_named(family, [message['properties'].get(SURNAME)]):
            continue
        message['properties'][BODY if kind == 'note' else JOB_TITLE] = text
        save_outlook_message(path, message)
        changed = True
        if family != '*':
            return
    if not changed:
        sys.exit('no contact of the family name %s' % family)


def edit_notes_person(database, family, kind, text):
    changed = False
    for path, note in sorted(notes_note_files(database)):
        last = notes_item(note, 'LastName')
        form = notes_item(note, 'Form')
        if note.get('deleted') or not form or form['value'] != 'Person':
            continue
        if not each_or_named(family, [last['value'] if last else None]):
            continue
        name = 'Comment' if kind == 'note' else 'JobTitle'
        # A note of rich text becomes plain text, as the person form saves an edited comment.
        note['items'] = [item for item in note['items']
                         if item['name'] != name or item['type'] == 'text']
        set_notes_item(note, name, 'text', text)
        save_notes_note(path, note)
        changed = True
        if family != '*':
            return
    if not changed:
        sys.exit('no person of the family name %s' % family)


# An Organizer contact's fields: its family name, its job title and its notes.
ORGANIZER_FAMILY, ORGANIZER_JOB_TITLE, ORGANIZER_NOTES = '8', '10', '23'
ORGANIZER_ADDRESS_SECTION = 1024


def edit_organizer_contact(path, family, kind, text):
    """As the Organizer saves its file: whole, its journal of writes taken in first."""
    if os.path.exists(path + '.journal'):
        sys.exit('the Organizer file has writes in its journal')
    diary = json.load(open(path, encoding='utf-8'))
    changed = False
    for section in diary['sections']:
        if section.get('type') != ORGANIZER_ADDRESS_SECTION:
            continue
        for record in section['records']:
            if not each_or_named(family, [record['fields'].get(ORGANIZER_FAMILY, {}).get('text')]):
                continue
            field = ORGANIZER_NOTES if kind == 'note' else ORGANIZER_JOB_TITLE
            record['fields'][field] = {'text': text}
            changed = True
            if family != '*':
                break
        if changed and family != '*':
            break
    if not changed:
        sys.exit('no contact of the family name %s' % family)
    json.dump(diary, open(path, 'w', encoding='utf-8'), ensure_ascii=False, indent=4)


CONTACT_EDITS = {'wincontacts': edit_windows_contact, 'addressbook': edit_address_book_contact,
                 'outlook': edit_outlook_contact, 'notes': edit_notes_person,
                 'organizer': edit_organizer_contact}


def edit(store, path, summary, kind, value):
    if store == 'ics':
        edit_ics(path, summary, kind, value)
    elif kind == 'new':
        new_organizer(path, summary, value)
    elif kind not in ('alarm', 'no-alarm'):
        sys.exit('only an entry and its alarm are made in that store')
    else:
        edit_organizer(path, summary, value if kind == 'alarm' else None)


# The edits of a to-do of every store, and of the title and times of an Organizer appointment.
TODO_EDITS = ('todo', 'description', 'priority', 'due', 'done')
ORGANIZER_TITLED_EDITS = TODO_EDITS + ('length',)


def main():
    store, path, summary = sys.argv[1:4]
    # A description, a location, a zone, a title and a note are texts, every other edit has a
    # number.
    texts = ('description', 'location', 'zone', 'title', 'note')
    edits = [(sys.argv[index], sys.argv[index + 1] if sys.argv[index] in texts
              else int(sys.argv[index + 1])) for index in range(4, len(sys.argv), 2)]
    if edits[0][0] in ('title', 'note'):
        CONTACT_EDITS[store](path, summary, edits[0][0], edits[0][1])
        return
    if store in ('outlook', 'notes'):
        # Outlook and Notes save an appointment whole when its window closes.
        {'outlook': edit_outlook, 'notes': edit_notes}[store](path, summary, edits)
        return
    if store == 'organizer' and edits[0][0] == 'move':
        move_organizer_occurrence(path, summary, edits[0][1])
        return
    if store == 'organizer' and summary == '*' and edits[0][0] == 'description':
        edit_every_organizer_entry(path, edits[0][1])
        return
    if store == 'organizer' and edits[0][0] in ORGANIZER_TITLED_EDITS:
        edit_organizer_titled(path, summary, edits)
        return
    for kind, value in edits:
        edit(store, path, summary, kind, value)


if __name__ == '__main__':
    main()
