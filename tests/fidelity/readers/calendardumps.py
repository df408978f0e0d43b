"""The calendars of Outlook and the Organizer, as their dump tools print them, as iCalendar 2.0
written by python3-icalendar. Times that a store keeps in a zone of its own are given in UTC, and a
repetition as the dates of its occurrences."""

import base64
import datetime
import struct

import icalendar
from dateutil import rrule as rrules

import outlookmeeting

UTC = datetime.timezone.utc
# A series without an end is listed this far.
LISTED_OCCURRENCES = 24


def new_calendar(name):
    calendar = icalendar.Calendar()
    calendar.add('PRODID', '-//Kavrel tests//%s calendar//EN' % name)
    calendar.add('VERSION', '2.0')
    return calendar


def add_elapsed_trigger(alarm, minutes):
    """The alarm's TRIGGER of the minutes from the start that a store keeps, which are elapsed
    time: a day or more of them in hours, "-PT24H", where python3-icalendar writes days, "-P1D",
    which are days on the clock."""
    offset = datetime.timedelta(minutes=minutes)
    if abs(offset) < datetime.timedelta(days=1):
        alarm.add('TRIGGER', offset)
        return
    seconds = int(abs(offset).total_seconds())
    hours, rest = divmod(seconds, 3600)
    text = 'PT%dH' % hours + ('%dM' % (rest // 60) if rest // 60 else '') + (
        '%dS' % (rest % 60) if rest % 60 else '')
    alarm['TRIGGER'] = icalendar.prop.vInline(
        ('-' if offset < datetime.timedelta(0) else '') + text)


def add_alarm(component, minutes_before, action='DISPLAY'):
    alarm = icalendar.Alarm()
    alarm.add('ACTION', action)
    add_elapsed_trigger(alarm, -minutes_before)
    component.add_component(alarm)


def add_file(component, data):
    """A file attached to the entry, as its bytes in Base64."""
    component.add('ATTACH', base64.b64encode(data).decode(),
                  parameters={'ENCODING': 'BASE64', 'VALUE': 'BINARY'})


def add_occurrences(component, starts, whole_days):
    """A series as the dates of its occurrences after the first."""
    if len(starts) > 1:
        component.add('RDATE', starts[1:], parameters={'VALUE': 'DATE'} if whole_days else None)


# Outlook: MAPI properties by their tag, named ones by their set and id.

APPOINTMENT = '{00062002-0000-0000-C000-000000000046}'
TASK = '{00062003-0000-0000-C000-000000000046}'
COMMON = '{00062008-0000-0000-C000-000000000046}'
PUBLIC_STRINGS = '{00020329-0000-0000-C000-000000000046}'

SUBJECT, BODY, IMPORTANCE, SENSITIVITY = '0037001F', '1000001F', '00170003', '00360003'
KEYWORDS = (PUBLIC_STRINGS, 'Keywords')
BUSY_STATUS = (APPOINTMENT, 0x8205)
# PR_SENSITIVITY as iCalendar's classes: normal, personal, private, confidential.
CLASSES = {2: 'PRIVATE', 3: 'CONFIDENTIAL'}
# How an appointment shows its time: free, tentative, busy, out of the office.
FREE, TENTATIVE = 0, 1
START, END = (APPOINTMENT, 0x820D), (APPOINTMENT, 0x820E)
LOCATION, ALL_DAY, RECURRENCE = (APPOINTMENT, 0x8208), (APPOINTMENT, 0x8215), (APPOINTMENT, 0x8216)
ZONE = (APPOINTMENT, 0x8233)
REMINDER_SET, REMINDER_DELTA = (COMMON, 0x8503), (COMMON, 0x8501)
REMINDER_TIME = (COMMON, 0x8502)
REMINDER_PLAY_SOUND = (COMMON, 0x851E)
TASK_START, TASK_DUE, TASK_COMPLETED = (TASK, 0x8104), (TASK, 0x8105), (TASK, 0x810F)
TASK_COMPLETE, TASK_RECURRENCE = (TASK, 0x811C), (TASK, 0x8116)
TASK_STATUS, TASK_SHARE_DONE = (TASK, 0x8101), (TASK, 0x8102)
# A task's state as a to-do's STATUS: in progress; not started says nothing, and complete is the
# task's own flag.
TASK_STATES = {1: 'IN-PROCESS'}
# PR_IMPORTANCE as iCalendar priorities: low, normal, high.
PRIORITIES = {0: 9, 1: 5, 2: 1}
# An appointment's importance as its priority: a normal one has none.
APPOINTMENT_PRIORITIES = {0: 9, 2: 1}

# The rule that a series given as its dates comes from, for the comparison.
LISTED_RULE = 'X-KAVREL-LISTED-RULE'

# Minutes of the recurrence structure count from the first day of 1601.
EPOCH = datetime.datetime(1601, 1, 1)
DAILY, WEEKLY, MONTHLY, YEARLY = 0x200A, 0x200B, 0x200C, 0x200D
END_BY_DATE, END_AFTER_COUNT = 0x2021, 0x2022
WEEKDAYS = ('SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA')


class Outlook:
    """One message's properties, named ones found through the dump's names."""

    def __init__(self, message, names):
        self.values = message['properties']
        self.entry = message.get('entryid', '')
        self.attachments = message.get('attachments', [])
        self.recipients = message.get('recipients', [])
        self.named = {}
        for tag, value in self.values.items():
            name = names.get(tag[:4], '')
            if '#' in name:
                guid, lid = name.split('#')
                self.named[(guid, int(lid))] = value
            elif ':' in name:
                guid, _, string = name.partition(':')
                self.named[(guid, string)] = value

    def get(self, key, default=None):
        if isinstance(key, tuple):
            return self.named.get(key, default)
        return self.values.get(key, default)

    def time(self, key):
        text = self.get(key)
        if not text:
            return None
        return datetime.datetime.fromisoformat(text[:19]).replace(tzinfo=UTC)

    def day(self, key):
        """A day that Outlook keeps as its midnight on the PC's clock, unconverted."""
        moment = self.time(key)
        return moment.date() if moment else None

    def binary(self, key):
        value = self.get(key)
        if value is None:
            return None
        return base64.b64decode(value)


class Reader:
    """Little-endian fields of a binary property, in order."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, form):
        values = struct.unpack_from('<' + form, self.data, self.at)
        self.at += struct.calcsize('<' + form)
        return values if len(values) > 1 else values[0]


class Zone:
    """The time zone structure of an appointment: its bias and the rules of its two seasons."""

    def __init__(self, data):
        if not data:
            self.bias, self.standard, self.daylight = 0, None, None
            return
        reader = Reader(data)
        self.bias, standard_bias, daylight_bias = reader.take('iii')
        reader.take('H')
        standard = reader.take('8H')
        reader.take('H')
        daylight = reader.take('8H')
        self.standard = (standard, self.bias + standard_bias)
        self.daylight = (daylight, self.bias + daylight_bias) if daylight[1] else None

    @staticmethod
    def change(rule, year):
        """When a season begins in a year: its month, its week (5 the last) and weekday, and its
        time, whose hour is signed and may lie beyond the day."""
        month, weekday, week, minute = rule[1], rule[2], rule[3], rule[5]
        hour = rule[4] - 0x10000 if rule[4] >= 0x8000 else rule[4]
        first = datetime.datetime(year, month, 1)
        day = first + datetime.timedelta(days=(weekday - (first.weekday() + 1) % 7) % 7)
        day += datetime.timedelta(weeks=week - 1)
        while day.month != month:
            day -= datetime.timedelta(weeks=1)
        return day + datetime.timedelta(hours=hour, minutes=minute)

    def bias_at(self, local):
        if not self.daylight:
            return self.standard[1] if self.standard else self.bias
        summer = self.change(self.daylight[0], local.year)
        winter = self.change(self.standard[0], local.year)
        in_summer = summer <= local < winter if summer < winter else not winter <= local < summer
        return self.daylight[1] if in_summer else self.standard[1]

    def to_utc(self, local):
        return (local + datetime.timedelta(minutes=self.bias_at(local))).replace(tzinfo=UTC)

    def to_local(self, moment):
        naive = moment.astimezone(UTC).replace(tzinfo=None)
        return naive - datetime.timedelta(minutes=self.bias_at(naive))


class PcClock:
    """The PC's own clock, as a zone of the recurrence pattern."""

    @staticmethod
    def to_utc(local):
        return local.astimezone(UTC)

    @staticmethod
    def to_local(moment):
        return moment.astimezone().replace(tzinfo=None)


def day_held(moment, zone):
    """The day of an all-day item's start or end, which Outlook keeps as its midnight in UTC: on
    the clock of the item's time zone structure, which holds the zone's rules of today, or, where
    that shows no midnight, on the PC's clock, which follows the zone's rules of that year, by
    which the PC reckons a past year's midnight: Moscow's 15 June 2012 began at 20:00 UTC, on
    +4, where the structure's +3 shows 23:00 of the day before."""
    local = zone.to_local(moment)
    on_pc = PcClock.to_local(moment)
    if local.time() != datetime.time() and on_pc.time() == datetime.time():
        return on_pc.date()
    return local.date()


def minutes(value):
    return EPOCH + datetime.timedelta(minutes=value)


def read_pattern(data, task=False):
    """The recurrence structure: its rule for dateutil, deleted and changed instances. A task's
    ends after the pattern's dates, with no times and no changed instances."""
    reader = Reader(data)
    reader.take('HH')
    frequency, kind, _calendar = reader.take('HHH')
    _first, period, _sliding = reader.take('III')
    days, week = 0, 0
    if kind in (1, 2, 4):
        days = reader.take('I')
    elif kind == 3:
        days, week = reader.take('II')
    end_type, count, _first_weekday = reader.take('III')
    deleted = [minutes(reader.take('I')) for _ in range(reader.take('I'))]
    modified = [minutes(reader.take('I')) for _ in range(reader.take('I'))]
    start_date, end_date = reader.take('II')
    start_offset, exceptions = 0, []
    if not task:
        _reader_version, writer_version = reader.take('II')
        start_offset, _end_offset = reader.take('II')
        exceptions = [read_exception(reader) for _ in range(reader.take('H'))]
        if writer_version >= WIDE_TEXTS_VERSION:
            read_wide_texts(reader, exceptions, writer_version)
    # A daily pattern on weekdays counts its period in weeks, as a weekly one does.
    if frequency == DAILY and kind == 1:
        frequency = WEEKLY
    rule = {'FREQ': {DAILY: 'DAILY', WEEKLY: 'WEEKLY', MONTHLY: 'MONTHLY',
                     YEARLY: 'YEARLY'}[frequency]}
    rule['INTERVAL'] = period // 1440 if frequency == DAILY else \
        period // 12 if frequency == YEARLY else period
    weekdays = [WEEKDAYS[day] for day in range(7) if days & (1 << day)]
    if kind == 1:
        rule['BYDAY'] = weekdays
    elif kind in (2, 4):
        rule['BYMONTHDAY'] = [-1 if kind == 4 or days == 31 else days]
    elif kind == 3 and len(weekdays) == 1:
        rule['BYDAY'] = ['%d%s' % (-1 if week == 5 else week, day) for day in weekdays]
    elif kind == 3:
        # The week's place among the days of the mask: the last weekday of the month.
        rule['BYDAY'] = weekdays
        rule['BYSETPOS'] = [-1 if week == 5 else week]
    if frequency == YEARLY:
        rule['BYMONTH'] = [minutes(start_date).month]
    offset = datetime.timedelta(minutes=start_offset)
    if end_type == END_AFTER_COUNT:
        rule['COUNT'] = count
    elif end_type == END_BY_DATE:
        rule['UNTIL'] = minutes(end_date) + offset
    return {'rule': rule, 'start': minutes(start_date) + offset,
            'deleted': [day + offset for day in deleted if day not in modified],
            'changed': exceptions}


# The first writer of a pattern that keeps its exceptions' subjects and places in their wide form
# too, and the first that gives each exception a highlight before them.
WIDE_TEXTS_VERSION, HIGHLIGHT_VERSION = 0x3008, 0x3009


def skip_block(reader):
    """A block that the reader passes over, by its size."""
    size = reader.take('I')
    reader.at += size


def read_wide_texts(reader, exceptions, writer_version):
    """The wide forms of the subjects and places of the exceptions, after all their fields, for
    the 8-bit ones, which lack what Windows-1252 lacks."""
    skip_block(reader)
    for changed in exceptions:
        if writer_version >= HIGHLIGHT_VERSION:
            skip_block(reader)
        skip_block(reader)
        if 'subject' not in changed and 'location' not in changed:
            continue
        reader.take('3I')
        for name in ('subject', 'location'):
            if name in changed:
                count = reader.take('H')
                wide = reader.data[reader.at:reader.at + 2 * count].decode('utf-16-le')
                reader.at += 2 * count
                changed[name] = wide or changed[name]
        skip_block(reader)


def read_text(reader):
    """A text of an exception: its length with and without the end, then its 8-bit bytes."""
    reader.take('H')
    length = reader.take('H')
    text = reader.data[reader.at:reader.at + length].decode('cp1252')
    reader.at += length
    return text


# What an exception overrides, in the order its fields follow, with the field's form: its subject,
# meeting type, the reminder's delta and whether it is set, its location, busy status,
# attachment, whether it lasts all day and its colour. Its description lives in its attachment.
EXCEPTION_FIELDS = ((0x0001, 'subject', 'text'), (0x0002, 'meeting type', 'I'),
                    (0x0004, 'reminder delta', 'i'), (0x0008, 'reminder set', 'I'),
                    (0x0010, 'location', 'text'), (0x0020, 'busy status', 'I'),
                    (0x0040, 'attachment', 'I'), (0x0080, 'all day', 'I'),
                    (0x0100, 'colour', 'I'))
OWN_DESCRIPTION = 0x0200


def read_exception(reader):
    """A changed instance: its new start and end, its original start, what it overrides and
    whether its description is its own."""
    start, end, original, flags = reader.take('IIIH')
    changed = {'start': minutes(start), 'end': minutes(end), 'original': minutes(original),
               'own description': bool(flags & OWN_DESCRIPTION)}
    for flag, name, form in EXCEPTION_FIELDS:
        if flags & flag:
            changed[name] = read_text(reader) if form == 'text' else reader.take(form)
    return changed


def local_occurrences(pattern):
    """The starts of a series in its zone's time, as many as a comparison reads once those left
    out and those moved are taken away."""
    rule = dict(pattern['rule'])
    text = icalendar.vRecur({name: value for name, value in rule.items() if name != 'UNTIL'})
    text = text.to_ical().decode()
    if 'UNTIL' in rule:
        text += ';UNTIL=' + rule['UNTIL'].strftime('%Y%m%dT%H%M%S')
    found = []
    for start in rrules.rrulestr(text, dtstart=pattern['start']):
        found.append(start)
        if len(found) == LISTED_OCCURRENCES + len(pattern['deleted']) + len(pattern['changed']):
            break
    return found


def outlook_marks(component, message):
    """The item's categories, and whether it is private or confidential."""
    if message.get(KEYWORDS):
        component.add('CATEGORIES', message.get(KEYWORDS))
    if message.get(SENSITIVITY) in CLASSES:
        component.add('CLASS', CLASSES[message.get(SENSITIVITY)])


def outlook_shown_as(event, message):
    """An appointment that shows its time as free takes none, and one shown as tentative is not
    yet confirmed; busy and out of the office say no more of the event."""
    if message.get(BUSY_STATUS) == FREE:
        event.add('TRANSP', 'TRANSPARENT')
    elif message.get(BUSY_STATUS) == TENTATIVE:
        event.add('STATUS', 'TENTATIVE')


def outlook_appointment(message, calendar):
    # The pattern of an appointment without a zone of its own is on the PC's clock.
    zone = Zone(message.binary(ZONE)) if message.binary(ZONE) else PcClock()
    whole_days = bool(message.get(ALL_DAY))
    start, end = message.time(START), message.time(END)
    event = icalendar.Event()
    event.add('UID', message.entry)
    event.add('SUMMARY', message.get(SUBJECT, ''))
    if message.get(BODY):
        event.add('DESCRIPTION', message.get(BODY))
    if message.get(LOCATION):
        event.add('LOCATION', message.get(LOCATION))
    if message.get(IMPORTANCE) in APPOINTMENT_PRIORITIES:
        event.add('PRIORITY', APPOINTMENT_PRIORITIES[message.get(IMPORTANCE)])
    outlook_marks(event, message)
    outlook_shown_as(event, message)
    outlookmeeting.add_people(event, message.values, message.recipients)
    outlook_files(event, message)
    day = (lambda moment: day_held(moment, zone)) if whole_days else (lambda moment: moment)
    if start:
        event.add('DTSTART', day(start))
    if end:
        event.add('DTEND', day(end))
    if message.get(REMINDER_SET):
        add_alarm(event, message.get(REMINDER_DELTA, 0), outlook_reminder_action(message))
    pattern = message.binary(RECURRENCE)
    if pattern:
        read = read_pattern(pattern)
        moment = (lambda local: local.date()) if whole_days else zone.to_utc
        starts = [moment(local) for local in local_occurrences(read)]
        add_occurrences(event, starts, whole_days)
        event.add(LISTED_RULE, icalendar.vRecur(read['rule']).to_ical().decode())
        for deleted in read['deleted']:
            event.add('EXDATE', moment(deleted))
        for changed in read['changed']:
            calendar.add_component(outlook_instance(message, event, changed, moment))
    calendar.add_component(event)


# An attachment's method and bytes: a file attached by value.
ATTACH_METHOD, ATTACH_DATA, BY_VALUE = '37050003', '37010102', 1


def outlook_files(event, message):
    """The files attached to an appointment by value; an exception's attachment, which holds an
    occurrence, is none."""
    for attachment in message.attachments:
        properties = attachment.get('properties', {})
        if properties.get(ATTACH_METHOD) == BY_VALUE and ATTACH_DATA in properties:
            add_file(event, base64.b64decode(properties[ATTACH_DATA]))


def outlook_reminder_action(message):
    """A reminder that plays a sound, or one that shows its window alone."""
    return 'AUDIO' if message.get(REMINDER_PLAY_SOUND) else 'DISPLAY'


def outlook_instance(message, master, changed, moment):
    """A changed occurrence as Outlook shows it: what its exception overrides, the rest its
    series', and its own description from the appointment that its attachment holds."""
    instance = icalendar.Event()
    instance.add('UID', master['UID'])
    instance.add('SUMMARY', changed.get('subject', master['SUMMARY']))
    instance.add('RECURRENCE-ID', moment(changed['original']))
    instance.add('DTSTART', moment(changed['start']))
    instance.add('DTEND', moment(changed['end']))
    location = changed.get('location', message.get(LOCATION, ''))
    if location:
        instance.add('LOCATION', location)
    description = (exception_body(message, changed) if changed['own description']
                   else message.get(BODY))
    if description:
        instance.add('DESCRIPTION', description)
    if 'PRIORITY' in master:
        instance.add('PRIORITY', master['PRIORITY'])
    if changed.get('reminder set', message.get(REMINDER_SET)):
        add_alarm(instance, changed.get('reminder delta', message.get(REMINDER_DELTA, 0)),
                  outlook_reminder_action(message))
    return instance


# An exception's attachment: the occurrence's start on the appointment's clock, and the
# appointment that it holds.
EXCEPTION_START = '7FFB0040'


def exception_body(message, changed):
    """The description of the appointment that the attachment of the exception holds, found by
    the occurrence's start."""
    start = changed['start'].strftime('%Y-%m-%dT%H:%M:%S')
    for attachment in message.attachments:
        if attachment['properties'].get(EXCEPTION_START, '').startswith(start):
            return attachment.get('message', {}).get('properties', {}).get(BODY)
    return None


def outlook_task(message):
    """A task, whose start, due and completion Outlook keeps as days."""
    todo = icalendar.Todo()
    todo.add('SUMMARY', message.get(SUBJECT, ''))
    if message.get(BODY):
        todo.add('DESCRIPTION', message.get(BODY))
    for key, name in ((TASK_START, 'DTSTART'), (TASK_DUE, 'DUE')):
        if message.day(key):
            todo.add(name, message.day(key))
    if message.get(TASK_COMPLETE):
        todo.add('STATUS', 'COMPLETED')
        # A completion is a moment in iCalendar: the day's midnight on the PC's clock.
        if message.day(TASK_COMPLETED):
            todo.add('COMPLETED', datetime.datetime.combine(
                message.day(TASK_COMPLETED), datetime.time()).astimezone().astimezone(UTC))
    else:
        outlook_task_progress(todo, message)
    if message.get(IMPORTANCE) in PRIORITIES:
        todo.add('PRIORITY', PRIORITIES[message.get(IMPORTANCE)])
    outlook_marks(todo, message)
    # A task's reminder is a moment of its own, not a time before its start.
    if message.get(REMINDER_SET) and message.time(REMINDER_TIME):
        alarm = icalendar.Alarm()
        alarm.add('ACTION', outlook_reminder_action(message))
        alarm.add('TRIGGER', message.time(REMINDER_TIME))
        todo.add_component(alarm)
    pattern = message.binary(TASK_RECURRENCE)
    if pattern and message.day(TASK_START):
        add_task_occurrences(todo, read_pattern(pattern, task=True), message.day(TASK_START))
    return todo


def outlook_task_progress(todo, message):
    """An open task's state and the share of it that is done, in whole per cent."""
    if message.get(TASK_STATUS) in TASK_STATES:
        todo.add('STATUS', TASK_STATES[message.get(TASK_STATUS)])
    share = message.get(TASK_SHARE_DONE) or 0
    if share:
        todo.add('PERCENT-COMPLETE', round(share * 100))


def add_task_occurrences(todo, pattern, start):
    """The starts of a task's instances after the first as RDATEs, its left-out ones as EXDATEs:
    the pattern's days, moved as far as the task's start lies from the pattern's first."""
    occurrences = [moment.date() for moment in local_occurrences(pattern)]
    if not occurrences:
        return
    shift = start - occurrences[0]
    add_occurrences(todo, [day + shift for day in occurrences], True)
    for deleted in pattern['deleted']:
        todo.add('EXDATE', deleted.date() + shift, parameters={'VALUE': 'DATE'})


def outlook_note(message):
    """A note of Outlook: its subject is the first line of its text."""
    journal = icalendar.Journal()
    text = message.get(BODY) or message.get(SUBJECT, '')
    summary, _, description = text.replace('\r\n', '\n').partition('\n')
    journal.add('SUMMARY', summary)
    if description:
        journal.add('DESCRIPTION', description)
    if message.get(KEYWORDS):
        journal.add('CATEGORIES', message.get(KEYWORDS))
    return journal


def outlook_calendar(folders):
    """The dumps of the Calendar, the Tasks and the Notes folder."""
    calendar = new_calendar('Outlook')
    for folder in folders:
        names = folder.get('names', {})
        for message in folder['messages']:
            item = Outlook(message, names)
            kind = item.get('001A001F', '')
            if kind.startswith('IPM.Appointment'):
                outlook_appointment(item, calendar)
            elif kind.startswith('IPM.Task'):
                calendar.add_component(outlook_task(item))
            elif kind.startswith('IPM.StickyNote'):
                calendar.add_component(outlook_note(item))
    return calendar


# The Organizer: sections of records whose fields have numbers, times in the PC's zone.

APPOINTMENTS, PLANNER, ANNIVERSARIES, TASKS, NOTEPAD, REMINDERS = 256, 512, 1536, 768, 1296, 1792
TITLE, FIRST, LAST, DONE, LEVEL, REPEATS_YEARLY, STATUS = 8, 6, 7, 16, 15, 16, 17
PRIVATE, CATEGORIES, TENTATIVE = 1, 2, 15
# A task's status field that says it is done.
TASK_DONE = 4
# An alarm's time, the offset from it and whether it rings that long before, and the offset's unit.
ALARM_TIME, ALARM_OFFSET, ALARM_BEFORE, ALARM_UNIT = 2, 4, 5, 12
ALARM_UNITS = {0: datetime.timedelta(minutes=1), 1: datetime.timedelta(hours=1),
               2: datetime.timedelta(days=1)}
PAGE_TITLE, PAGE_TEXT, PAGE_DATE = 6, 7, 12
# A task's priority field as iCalendar priorities: high, normal, low.
TASK_PRIORITIES = {0: 1, 1: 5, 2: 9}


def organizer_field(record, number):
    field = record['fields'].get(str(number), {})
    return field.get('text') or field.get('date') or ''


def organizer_time(text):
    """A time of the file, which the Organizer keeps in the PC's zone."""
    return datetime.datetime.fromisoformat(text).astimezone(UTC) if text else None


def organizer_second_pass(wall):
    """The later of the two moments at which the PC's clock shows the time, in the hour that it
    passes twice as its summer time ends; None where it shows it once or not at all."""
    first, second = (wall.replace(fold=fold).astimezone(UTC) for fold in (0, 1))
    shown_twice = second > first and all(
        moment.astimezone().replace(tzinfo=None) == wall for moment in (first, second))
    return second if shown_twice else None


def organizer_times(start_text, end_text):
    """An appointment's start and end, which the Organizer keeps on the PC's clock alone: each the
    first moment that the clock shows it, but the second where its two times call for it, as its
    engine reads them: an end that the first would put before the start, and a start from which
    only the second keeps the appointment as long as its two times say."""
    start, end = organizer_time(start_text), organizer_time(end_text)
    if start is None or end is None:
        return start, end
    start_wall, end_wall = (datetime.datetime.fromisoformat(text) for text in (start_text,
                                                                               end_text))
    if end < start:
        second_end = organizer_second_pass(end_wall)
        return start, second_end if second_end and second_end >= start else end
    second_start = organizer_second_pass(start_wall)
    length = end_wall - start_wall
    if second_start and end - start != length and end - second_start == length:
        return second_start, end
    return start, end


def organizer_day(text):
    """A day of the file, on the PC's clock, where the Organizer keeps it."""
    return datetime.datetime.fromisoformat(text).astimezone().date()


def title_and_description(text):
    """The title field holds "title [description]": the description opens at the bracket that
    balances the last one."""
    if not text.endswith(']'):
        return text, ''
    depth = 0
    for at in range(len(text) - 1, -1, -1):
        depth += {']': 1, '[': -1}.get(text[at], 0)
        if depth == 0:
            return text[:at].rstrip(' '), text[at + 1:-1]
    return text, ''


def organizer_texts(component, record):
    title, description = title_and_description(organizer_field(record, TITLE))
    component.add('SUMMARY', title)
    if description:
        component.add('DESCRIPTION', description)


def organizer_number(record, number):
    field = record['fields'].get(str(number), {})
    return field.get('number', field.get('short'))


def organizer_rings(alarm):
    """When an alarm record rings: its time, moved by its offset before or after it."""
    when = organizer_time(organizer_field(alarm, ALARM_TIME))
    if when is None:
        return None
    unit = ALARM_UNITS.get(organizer_number(alarm, ALARM_UNIT) or 0, ALARM_UNITS[0])
    offset = (organizer_number(alarm, ALARM_OFFSET) or 0) * unit
    return when - offset if organizer_number(alarm, ALARM_BEFORE) else when + offset


def organizer_alarm(component, record, reminders, start):
    """An alarm rings at a time of its own, moved by its offset: given from the start, or as that
    time on a task without one."""
    alarm = reminders.get(tuple(record.get('alarm', ())))
    when = organizer_rings(alarm) if alarm else None
    if when and start:
        add_alarm(component, (start - when).total_seconds() / 60)
    elif when:
        at = icalendar.Alarm()
        at.add('ACTION', 'DISPLAY')
        at.add('TRIGGER', when)
        component.add_component(at)


def organizer_marks(component, record):
    """Whether the entry is private, as the Organizer marks it."""
    if organizer_number(record, PRIVATE):
        component.add('CLASS', 'PRIVATE')


def organizer_categories(component, record):
    categories = record['fields'].get(str(CATEGORIES), {}).get('list', [])
    if categories:
        component.add('CATEGORIES', categories)


def organizer_event(record, reminders, whole_days):
    event = icalendar.Event()
    organizer_texts(event, record)
    organizer_categories(event, record)
    start, end = organizer_times(organizer_field(record, FIRST), organizer_field(record, LAST))
    if whole_days:
        event.add('DTSTART', organizer_day(organizer_field(record, FIRST)))
        # A planner entry names its last day.
        event.add('DTEND', organizer_day(organizer_field(record, LAST)) + datetime.timedelta(days=1))
    else:
        event.add('DTSTART', start)
        if end:
            event.add('DTEND', end)
        if organizer_number(record, TENTATIVE):
            event.add('STATUS', 'TENTATIVE')
    organizer_marks(event, record)
    organizer_alarm(event, record, reminders, start)
    return event


def organizer_anniversary(record, reminders):
    event = organizer_event(record, reminders, True)
    if record['fields'].get(str(REPEATS_YEARLY), {}).get('number'):
        event.add('RRULE', {'FREQ': 'YEARLY'})
    return event


def organizer_task(record, reminders):
    todo = icalendar.Todo()
    organizer_texts(todo, record)
    for number, name in ((FIRST, 'DTSTART'), (LAST, 'DUE'), (DONE, 'COMPLETED')):
        if organizer_field(record, number):
            todo.add(name, organizer_time(organizer_field(record, number)))
    if record['fields'].get(str(STATUS), {}).get('number') == TASK_DONE:
        todo.add('STATUS', 'COMPLETED')
    level = record['fields'].get(str(LEVEL), {}).get('number')
    if level in TASK_PRIORITIES:
        todo.add('PRIORITY', TASK_PRIORITIES[level])
    organizer_categories(todo, record)
    organizer_marks(todo, record)
    organizer_alarm(todo, record, reminders, organizer_time(organizer_field(record, FIRST)))
    return todo


def organizer_page(record):
    """A page of the Notepad, of the day that it is dated."""
    journal = icalendar.Journal()
    journal.add('SUMMARY', organizer_field(record, PAGE_TITLE))
    if organizer_field(record, PAGE_TEXT):
        journal.add('DESCRIPTION', organizer_field(record, PAGE_TEXT))
    if organizer_field(record, PAGE_DATE):
        journal.add('DTSTART', organizer_day(organizer_field(record, PAGE_DATE)))
    return journal


def organizer_calendar(dump):
    """Appointments, planner entries, anniversaries, tasks and notepad pages."""
    sections = {section['type']: section['records'] for section in dump['sections']}
    reminders = {tuple(record['id']): record for record in sections.get(REMINDERS, [])}
    makers = {
        APPOINTMENTS: lambda record: organizer_event(record, reminders, False),
        PLANNER: lambda record: organizer_event(record, reminders, True),
        ANNIVERSARIES: lambda record: organizer_anniversary(record, reminders),
        TASKS: lambda record: organizer_task(record, reminders),
        NOTEPAD: organizer_page,
    }
    calendar = new_calendar('Organizer')
    for kind, make in makers.items():
        for record in sections.get(kind, []):
            calendar.add_component(make(record))
    return calendar


CALENDARS = {'outlook-calendar': outlook_calendar, 'organizer-calendar': organizer_calendar}

