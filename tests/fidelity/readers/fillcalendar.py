"""fillcalendar.py STORE INPUT OUT: the events, to-dos and journal entries of the iCalendar file
INPUT as a PC store's user would type them into its own windows, as a JSON list in the form that
the store's tool adds them. STORE is "notes" or "organizer", whose typists fillnotes.py and
fillorganizer.py describe, or "outlook", whose items are {"folder": FOLDER, "properties": {...},
"attachments": [...]} for `vmapi add PROFILE FOLDER FILE`: an event becomes an appointment of the
Calendar folder, a to-do a task of the Tasks folder and a journal entry a note of the Notes folder.
An item gets its categories and, where private or confidential, its Private box; an appointment
shows its time as free, tentative or busy, a meeting has its attendees and organiser as
outlookmeeting.py says, an appointment has the files that the entry holds attached, and a task
has its state and the share of it done.
Times are typed on the PC's clock; a series that Outlook's window can repeat gets its pattern and
the days it leaves out, and an occurrence moved by RECURRENCE-ID is changed in its series as the
window changes one: an exception of the pattern, with what it says other than the series, and an
attachment that holds the occurrence as an appointment of its own. A series whose rule the window
cannot repeat, by the hour or the minute, or on several weeks or days of the month, is typed as
its occurrences, each an appointment of its own (those of the coming year for one without end),
its moved ones at their times and its cancelled ones left out. What the window has no place for
is not typed: every alarm but the first, a reminder after the start, which rings at the start,
and an attachment by address, which is no file. Uses the builders of the tests' editor and nothing of the suite."""

import base64
import datetime
import json
import mimetypes
import os
import struct
import sys

import icalendar
from dateutil import rrule as rrules

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'slowrun'))
import calendars  # noqa: E402
import edit  # noqa: E402
from icalvalues import as_list  # noqa: E402
import outlookmeeting  # noqa: E402
from outlookzone import PC_CLOCK, clock_of, utc_of_pc_midnight  # noqa: E402

UTC = datetime.timezone.utc
LOCATION = edit.APPOINTMENT + '#33288'
PLAY_SOUND = edit.COMMON + '#34078'
# The copies that Outlook keeps of a task's state beside its own: done, its status, done again.
TASK_STATE_COPIES = (edit.TASK + '#33033', edit.TASK + '#33042', edit.TASK + '#33054')
NEVER_ENDS = 0x2023
END_BY_DATE = 0x2021
# The last day of a pattern that never ends, as Outlook writes it.
NEVER_LAST_DAY = 0x5AE980DF
# Outlook counts a series that never ends as ten occurrences.
NEVER_COUNT = 10
FREQUENCIES = {'DAILY': 0x200A, 'WEEKLY': 0x200B, 'MONTHLY': 0x200C, 'YEARLY': 0x200D}
DAY_PATTERN, WEEK_PATTERN, MONTH_PATTERN, MONTH_NTH_PATTERN = 0, 1, 2, 3
WEEKDAY_BITS = {'SU': 0, 'MO': 1, 'TU': 2, 'WE': 3, 'TH': 4, 'FR': 5, 'SA': 6}
# The recurrence types of an appointment: daily, weekly, monthly, yearly.
RECURRENCE_TYPES = {0x200A: 1, 0x200B: 2, 0x200C: 3, 0x200D: 4}
MINUTES_PER_DAY = 1440
# PRIORITY 1 to 4 is high, 5 normal, 6 to 9 low.
IMPORTANCE_OF = [(4, 2), (5, 1), (9, 0)]
JOURNAL_FOLDER = 'Notes'
# How far ahead the user types the occurrences of a series without end that the window cannot
# repeat.
TYPED_AHEAD = datetime.timedelta(days=365)
# What an exception of a pattern says other than its series, in the order of its fields.
SUBJECT_OVERRIDE, REMINDER_DELTA_OVERRIDE, REMINDER_OVERRIDE = 0x0001, 0x0004, 0x0008
LOCATION_OVERRIDE, ALL_DAY_OVERRIDE = 0x0010, 0x0080
BODY_OVERRIDE = 0x0200
# A file attached by value: its bytes, its long name and its type; one of no type is of bytes.
BY_VALUE, ATTACH_DATA, ATTACH_LONG_NAME, ATTACH_TYPE = 1, '37010102', '3707001F', '370E001F'
DEFAULT_FILE_TYPE = 'application/octet-stream'
# The state of an appointment: a meeting, with attendees and an organiser.
STATE_FLAGS, MEETING = edit.APPOINTMENT + '#33303', 0x1
# The categories of an item, and whether it is private.
KEYWORDS = '{00020329-0000-0000-C000-000000000046}:Keywords'
SENSITIVITY, PRIVATE = '00360003', 2
# How an appointment shows its time: free, tentative or busy.
FREE, TENTATIVE, BUSY = 0, 1, 2
# A task's state in its window beside not started and complete, by the to-do's STATUS.
TASK_STATES = {'IN-PROCESS': 1}


class NotTyped(Exception):
    """The window has no place for the rule."""


class Typed(edit.OutlookItem):
    """An item as the user types it, with the attachments that Outlook gives it."""

    def __init__(self, properties):
        super().__init__(properties)
        self.attachments = []
        self.recipients = []

    def message(self):
        return {'properties': self.properties, 'recipients': self.recipients,
                'attachments': self.attachments}


def pc_wall(value):
    """A time as the PC's clock shows it, without a zone; a floating time is already that."""
    if value.tzinfo is None:
        return value
    return value.astimezone().replace(tzinfo=None)


def utc_of_wall(wall):
    return wall.astimezone().astimezone(UTC)


def is_day(value):
    return not isinstance(value, datetime.datetime)


def wall_start(value):
    """The start of an entry on the PC's clock: a day's is its midnight."""
    if is_day(value):
        return datetime.datetime(value.year, value.month, value.day)
    return pc_wall(value)


def importance(priority):
    for highest, level in IMPORTANCE_OF:
        if 1 <= priority <= highest:
            return level
    return 1


def to_do_time(component, name):
    """A to-do's DTSTART or DUE on the PC's clock: one given a start and a duration is due that
    long after it starts. None where it has neither."""
    if name in component:
        return wall_start(component.decoded(name))
    if name == 'DUE' and 'DTSTART' in component and 'DURATION' in component:
        return wall_start(after_duration(component.decoded('DTSTART'), duration_text(component)))
    return None


def duration_text(component):
    """The entry's DURATION as its file says it, which tells 24 hours from a day, where the
    typist was given its text (calendars.keep_duration_texts); else as python3-icalendar reads
    it."""
    text = getattr(component, 'duration_text', None)
    return text if text is not None else component.decoded('DURATION')


def lasting(component):
    """How long each occurrence of the entry lasts, as iCalendar counts it (calendars.lasting)."""
    text = getattr(component, 'duration_text', None)
    return calendars.lasting(component, {'DURATION': text} if text is not None else None)


def occurrence_end(component, start):
    """The end of the entry's occurrence that starts at `start`, a time or a day of its file,
    as iCalendar counts it: as long after the start as each occurrence lasts (`lasting`), so that
    a series of a day keeps a day on the clock and one of 24 hours or of an end keeps its
    elapsed time across a change of summer time; a day's is the day after, and of an entry that
    says no end its start."""
    length = lasting(component)
    if length is None:
        return start + datetime.timedelta(days=1) if is_day(start) else start
    return after_duration(start, length)


def priority_level(component, levels):
    """A store's level of the entry's PRIORITY from `levels`, (highest PRIORITY, level) in
    order; None for an entry without one."""
    priority = int(component.get('PRIORITY', 0))
    return next((level for highest, level in levels if 1 <= priority <= highest), None)


def is_private(component):
    """Whether a store that marks entries private alone marks this one so."""
    return str(component.get('CLASS', '')).upper() in ('PRIVATE', 'CONFIDENTIAL')


def single(rule, name):
    values = rule.get(name, [])
    return values[0] if values else None


def place_and_day(text):
    """"2MO" -> (2, "MO"), "MO" -> (None, "MO")."""
    text = str(text)
    return (int(text[:-2]) if len(text) > 2 else None), text[-2:]


def pattern_block(rule, start):
    """The pattern's type, its frequency, period and the fields of its type, for Outlook's window
    that repeats by the day, the week, the day or one week of the month, or of the year."""
    frequency = FREQUENCIES.get(rule['FREQ'][0])
    if not frequency or set(rule) - {'FREQ', 'INTERVAL', 'COUNT', 'UNTIL', 'BYDAY',
                                     'BYMONTHDAY', 'BYMONTH', 'BYSETPOS', 'WKST'}:
        raise NotTyped()
    interval = single(rule, 'INTERVAL') or 1
    days = rule.get('BYDAY', [])
    day = start.replace(hour=0, minute=0, second=0)
    if frequency == FREQUENCIES['DAILY']:
        if days or 'BYMONTHDAY' in rule or 'BYMONTH' in rule:
            raise NotTyped()
        period = MINUTES_PER_DAY * interval
        return frequency, DAY_PATTERN, period, edit.pattern_minutes(day) % period, ()
    if frequency == FREQUENCIES['WEEKLY']:
        if 'BYMONTHDAY' in rule or 'BYMONTH' in rule or 'BYSETPOS' in rule:
            raise NotTyped()
        named = [place_and_day(text) for text in days] or [(None, start_weekday(start))]
        if any(place for place, _ in named):
            raise NotTyped()
        sunday = day - datetime.timedelta(days=(day.weekday() + 1) % 7)
        first = edit.pattern_minutes(sunday) % (edit.MINUTES_PER_WEEK * interval)
        return frequency, WEEK_PATTERN, interval, first, (weekday_mask(named),)
    months = interval * (12 if frequency == FREQUENCIES['YEARLY'] else 1)
    if frequency == FREQUENCIES['YEARLY'] and rule.get('BYMONTH', [start.month]) != [start.month]:
        raise NotTyped()
    first = first_month_minutes(start, months)
    month_days = rule.get('BYMONTHDAY', [])
    if month_days and (days or month_days != [start.day]):
        raise NotTyped()
    if not days:
        return frequency, MONTH_PATTERN, months, first, (start.day,)
    named = [place_and_day(text) for text in days]
    places = {place for place, _ in named}
    if 'BYSETPOS' in rule:
        if places != {None} or len(rule['BYSETPOS']) != 1:
            raise NotTyped()
        places = set(rule['BYSETPOS'])
    if len(places) != 1 or None in places or list(places)[0] not in (1, 2, 3, 4, -1):
        raise NotTyped()
    week = list(places)[0]
    return frequency, MONTH_NTH_PATTERN, months, first, (weekday_mask(named), 5 if week == -1
                                                         else week)


def start_weekday(start):
    return ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[start.weekday()]


def weekday_mask(named):
    mask = 0
    for _, name in named:
        mask |= 1 << WEEKDAY_BITS[name]
    return mask


def first_month_minutes(start, months):
    """Where a pattern by the month begins in its first period, counted from 1601."""
    since = ((start.year - 1601) * 12 + start.month - 1) % months
    return edit.pattern_minutes(datetime.datetime(1601 + since // 12, since % 12 + 1, 1))


def occurrences(start, rule, clock=PC_CLOCK):
    """The starts of the series on the clock of its pattern, as far as it ends; None for one
    without an end."""
    text = icalendar.vRecur(rule).to_ical().decode()
    if 'UNTIL' in rule:
        wall = clock.wall(rule['UNTIL'][0])
        text = icalendar.vRecur({key: value for key, value in rule.items() if key != 'UNTIL'})
        text = text.to_ical().decode() + ';UNTIL=' + wall.strftime('%Y%m%dT%H%M%S')
    elif 'COUNT' not in rule:
        return None
    return list(rrules.rrulestr(text, dtstart=start))


def left_out_days(component, moved, clock=PC_CLOCK):
    """The days of the occurrences that the series leaves out or that moved, on the clock of its
    pattern."""
    days = set()
    exdates = component.get('EXDATE', [])
    for entry in exdates if isinstance(exdates, list) else [exdates]:
        for when in entry.dts:
            days.add(clock.wall(when.dt).replace(hour=0, minute=0, second=0))
    for when in moved:
        days.add(clock.wall(when).replace(hour=0, minute=0, second=0))
    return sorted(days)


def pattern_bytes(component, start, minutes_long, task, moved, exceptions=(), clock=PC_CLOCK):
    """The recurrence pattern of the entry's rule, its days left out, and of an appointment the
    times of day of its occurrences and its exceptions, `MovedOccurrence`s in the order of
    their original starts; `start` and every day of the pattern are on `clock`."""
    rule = component['RRULE']
    frequency, kind, period, first, fields = pattern_block(rule, start)
    listed = occurrences(start, rule, clock)
    day = start.replace(hour=0, minute=0, second=0)
    if listed is None:
        end_type, count, last = NEVER_ENDS, NEVER_COUNT, NEVER_LAST_DAY
    else:
        if not listed:
            raise NotTyped()
        end_type = edit.END_AFTER_COUNT if 'COUNT' in rule else END_BY_DATE
        count = len(listed)
        last = edit.pattern_minutes(listed[-1].replace(hour=0, minute=0, second=0))
    deleted = [edit.pattern_minutes(one) for one in left_out_days(component, moved, clock)]
    blob = struct.pack('<5H', edit.PATTERN_VERSION, edit.PATTERN_VERSION, frequency, kind, 0)
    blob += struct.pack('<3I', first, period, 0)
    blob += struct.pack('<%dI' % len(fields), *fields)
    blob += struct.pack('<4I', end_type, count, 0, len(deleted))
    blob += struct.pack('<%dI' % len(deleted), *deleted)
    modified = sorted(exception.start_day() for exception in exceptions)
    blob += struct.pack('<I%dI' % len(modified), len(modified), *modified)
    blob += struct.pack('<2I', edit.pattern_minutes(day), last)
    if not task:
        offset = edit.pattern_minutes(start) - edit.pattern_minutes(day)
        # Written as Outlook 2003 and later write it, which give each exception a highlight and
        # keep its subject and place in their wide form too, after the fields of every exception.
        blob += struct.pack('<4IH', edit.PATTERN_VERSION2, edit.HIGHLIGHT_VERSION, offset,
                            offset + minutes_long, len(exceptions))
        blob += b''.join(exception.block() for exception in exceptions)
        blob += edit.EMPTY_BLOCK + b''.join(exception.wide_block() for exception in exceptions)
        blob += edit.EMPTY_BLOCK
    return blob, frequency, listed


def first_alarm(component):
    alarms = [child for child in component.subcomponents if child.name == 'VALARM']
    return alarms[0] if alarms else None


def alarm_moment(alarm, start, end, component):
    """When the alarm of the component rings, in UTC: its own moment, or a time before or after
    the start or the end, its days on the clock of the component's own start and the rest in
    elapsed time, as iCalendar counts them (calendars.trigger_elapsed)."""
    trigger = alarm.decoded('TRIGGER')
    if isinstance(trigger, datetime.datetime):
        return trigger.astimezone(UTC)
    related = alarm['TRIGGER'].params.get('RELATED', 'START')
    base = end if related == 'END' and end is not None else start
    return utc_of_wall(base) + calendars.trigger_elapsed(alarm, component)


def set_texts(item, component):
    item.properties[edit.SUBJECT] = str(component.get('SUMMARY', ''))
    if 'DESCRIPTION' in component:
        item.properties[edit.BODY] = str(component['DESCRIPTION']).replace('\n', '\r\n')
    if 'PRIORITY' in component and int(component['PRIORITY']):
        item.properties[edit.IMPORTANCE] = importance(int(component['PRIORITY']))
    set_marks(item, component)


def attached_files(component):
    """The files that the user attaches to the entry, (name, bytes, type), from the disk: those
    that the file holds as Base64, named as it names them or by their number and type. One by
    address is no file, which no window attaches."""
    files = []
    for number, attached in enumerate(as_list(component.get('ATTACH')), 1):
        params = attached.params
        if not (str(params.get('VALUE', '')).upper() == 'BINARY'
                or str(params.get('ENCODING', '')).upper() == 'BASE64'):
            continue
        kind = str(params.get('FMTTYPE', DEFAULT_FILE_TYPE))
        name = params.get('FILENAME') or params.get('X-FILENAME') or 'attachment %d%s' % (
            number, mimetypes.guess_extension(kind) or '')
        files.append((str(name), base64.b64decode(str(attached)), kind))
    return files


def file_attachment(name, data, kind):
    """A file attached to an Outlook item, as the window attaches it: by value."""
    return {'properties': {edit.ATTACH_METHOD: BY_VALUE, ATTACH_DATA: base64.b64encode(data).decode(),
                           ATTACH_LONG_NAME: name, edit.DISPLAY_NAME: name, ATTACH_TYPE: kind,
                           edit.RENDERING_POSITION: -1}}


def categories(component):
    """The entry's categories, in their order, from every CATEGORIES line."""
    found = []
    for listed in as_list(component.get('CATEGORIES')):
        found += [str(value) for value in listed.cats]
    return found


def set_marks(item, component):
    """The categories that the user picks for the item, and its Private box, which the user ticks
    for a confidential entry too."""
    if categories(component):
        item.set(KEYWORDS, '101F', categories(component))
    if is_private(component):
        item.properties[SENSITIVITY] = PRIVATE


def shown_as(component):
    """How the appointment shows its time: free where it takes none, tentative where it is not
    yet confirmed, busy otherwise."""
    if str(component.get('TRANSP', '')).upper() == 'TRANSPARENT':
        return FREE
    if str(component.get('STATUS', '')).upper() == 'TENTATIVE':
        return TENTATIVE
    return BUSY


def set_reminder(item, component, start, end, task):
    alarm = first_alarm(component)
    if alarm is None or 'TRIGGER' not in alarm:
        return
    rings = alarm_moment(alarm, start, end, component)
    item.set(edit.REMINDER_SET, '000B', True)
    item.set(PLAY_SOUND, '000B', str(alarm.get('ACTION', '')).upper() == 'AUDIO')
    item.set(edit.REMINDER_TIME, '0040', edit.outlook_time(rings))
    if task:
        item.set(edit.REMINDER_DUE, '0040', edit.outlook_time(rings))
        return
    lead = lead_of(start, rings)
    item.set(edit.REMINDER_TIME, '0040', edit.outlook_time(utc_of_wall(start) -
                                                          datetime.timedelta(minutes=lead)))
    item.set(edit.REMINDER_MINUTES, '0003', lead)
    item.set(edit.REMINDER_DUE, '0040', edit.outlook_time(utc_of_wall(start)))


class NoSuchTime(Exception):
    """A time that the clock it is on never shows, which no window can take."""


def end_of(component, start):
    """The end of an entry that starts at `start` on the PC's clock, on that clock: its DTEND, or
    its DTSTART and DURATION, or for a day the day after."""
    if 'DTEND' in component:
        return wall_start(component.decoded('DTEND'))
    if 'DURATION' in component:
        return wall_start(after_duration(component.decoded('DTSTART'), duration_text(component)))
    return start + datetime.timedelta(days=1) if is_day(component.decoded('DTSTART')) else start


def after_duration(given, duration):
    """The time a DURATION after `given`, as iCalendar counts it (calendars.after_duration), the
    DURATION as its text, a timedelta or a calendars.Duration; a time that the clock that its
    days and weeks are counted on never shows fails, since no window takes it. Without days the
    end is counted in elapsed time alone, which every clock shows."""
    lasting = calendars.duration_of(duration)
    if not is_day(given) and lasting.days:
        wall = given.replace(tzinfo=None) + lasting.days
        if clock_time(calendars.days_after(given, lasting), given.tzinfo) != wall:
            raise NoSuchTime('%s, %s after %s, is no time of the clock of %s'
                             % (wall, duration, given, given.tzinfo or 'this PC'))
    return calendars.after_duration(given, lasting)


def clock_time(moment, zone):
    """The moment as the clock of the zone shows it, without the zone; None is the PC's."""
    shown = moment.astimezone(zone)
    normalize = getattr(zone, 'normalize', None)
    return (normalize(shown) if normalize else shown).replace(tzinfo=None)


def appointment(component, moved):
    """The appointment of an event; `moved` holds the components that move occurrences of its
    series."""
    given = component.decoded('DTSTART')
    start = wall_start(given)
    end = max(end_of(component, start), start)
    whole_days = is_day(given)
    item = Typed({edit.MESSAGE_CLASS: 'IPM.Appointment'})
    set_texts(item, component)
    if 'LOCATION' in component:
        item.set(LOCATION, '001F', str(component['LOCATION']))
    moments = ((utc_of_pc_midnight(start.date()), utc_of_pc_midnight(end.date())) if whole_days
               else (utc_of_wall(start), utc_of_wall(end)))
    item.properties[edit.START_DATE] = edit.outlook_time(moments[0])
    item.properties[edit.END_DATE] = edit.outlook_time(moments[1])
    for name, kind, value in ((edit.START, '0040', edit.outlook_time(moments[0])),
                              (edit.END, '0040', edit.outlook_time(moments[1])),
                              (edit.DURATION, '0003', minutes_between(start, end)),
                              (edit.BUSY_STATUS, '0003', shown_as(component)),
                              (edit.ALL_DAY, '000B', whole_days),
                              (edit.RECURRING, '000B', False),
                              (edit.REMINDER_SET, '000B', False)):
        item.set(name, kind, value)
    set_reminder(item, component, start, end, task=False)
    set_meeting(item, component)
    if 'RRULE' in component and window_repeats(component):
        add_appointment_pattern(item, component, minutes_between(start, end), moved)
    item.attachments += [file_attachment(*attached) for attached in attached_files(component)]
    return item


def set_meeting(item, component):
    """An event with attendees or an organiser is a meeting, which its organiser's user types
    with its attendees and sends."""
    if 'ATTENDEE' not in component and 'ORGANIZER' not in component:
        return
    item.recipients, properties = outlookmeeting.typed_people(component)
    item.properties.update(properties)
    item.set(STATE_FLAGS, '0003', MEETING)


def minutes_between(start, end):
    return int((end - start).total_seconds() // 60)


def add_appointment_pattern(item, component, minutes_long, moved):
    """The pattern of a series, on the clock of its own zone, which its user picks for it, or
    the PC's for a series of days or of floating times."""
    clock = clock_of(component.decoded('DTSTART'))
    start = clock.wall(component.decoded('DTSTART'))
    exceptions = sorted((MovedOccurrence(component, one, clock) for one in moved),
                        key=lambda exception: exception.original)
    originals = [one.decoded('RECURRENCE-ID') for one in moved]
    blob, frequency, listed = pattern_bytes(component, start, minutes_long, False, originals,
                                            exceptions, clock)
    structure = clock.structure(start.year)
    if structure is not None:
        item.set(edit.ZONE_STRUCTURE, '0102', base64.b64encode(structure).decode())
    item.attachments = [exception.attachment() for exception in exceptions]
    item.set(edit.RECURRENCE, '0102', base64.b64encode(blob).decode())
    item.set(edit.RECURRING, '000B', True)
    item.set(edit.RECURRENCE_TYPE, '0003', RECURRENCE_TYPES[frequency])
    item.set(edit.SIDE_EFFECTS, '0003', edit.REPEATING_SIDE_EFFECTS)
    item.properties[edit.ICON] = edit.REPEATING_ICON
    day = start.replace(hour=0, minute=0, second=0, tzinfo=UTC)
    item.set(edit.CLIP_START, '0040', edit.outlook_time(day))
    last = listed[-1] if listed else datetime.datetime(4500, 8, 31, 23, 59)
    clip_end = last.replace(hour=0, minute=0, second=0, tzinfo=UTC)
    item.set(edit.CLIP_END, '0040', edit.outlook_time(clip_end))


def reminder_lead(component, start, end):
    """The minutes that an appointment's reminder rings before its start, as the window sets
    them; None without one."""
    alarm = first_alarm(component)
    if alarm is None or 'TRIGGER' not in alarm:
        return None
    return lead_of(start, alarm_moment(alarm, start, end, component))


def lead_of(start, rings):
    """The window sets a reminder at the start or before it: one that rings later rings at the
    start."""
    return max(0, int((utc_of_wall(start) - rings).total_seconds() // 60))


class MovedOccurrence:
    """An occurrence that a component with a RECURRENCE-ID moves, as Outlook keeps it: an
    exception of its series' pattern, with its times on the clock of the pattern and what it says
    other than the series, and an attachment that holds it as an appointment of its own."""

    def __init__(self, series, moved, clock=PC_CLOCK):
        self.series, self.moved = series, moved
        self.original = clock.wall(moved.decoded('RECURRENCE-ID'))
        self.start = clock.wall(moved.decoded('DTSTART'))
        self.end = max(clock.wall(occurrence_end(moved, moved.decoded('DTSTART'))), self.start)

    def pc_start(self):
        return wall_start(self.moved.decoded('DTSTART'))

    def pc_end(self):
        return max(end_of(self.moved, self.pc_start()), self.pc_start())

    def start_day(self):
        return edit.pattern_minutes(self.start.replace(hour=0, minute=0, second=0))

    def differs(self, name):
        return str(self.moved.get(name, '')) != str(self.series.get(name, ''))

    def overrides(self):
        """The fields that the exception overrides, by their flag, with their values."""
        fields = []
        if self.differs('SUMMARY'):
            text = str(self.moved.get('SUMMARY', ''))
            fields.append((SUBJECT_OVERRIDE, edit.eight_bit_text(text)))
        series_start = wall_start(self.series.decoded('DTSTART'))
        series_lead = reminder_lead(self.series, series_start,
                                    end_of(self.series, series_start))
        lead = reminder_lead(self.moved, self.pc_start(), self.pc_end())
        if lead is not None and lead != series_lead:
            fields.append((REMINDER_DELTA_OVERRIDE, struct.pack('<i', lead)))
        if (lead is None) != (series_lead is None):
            fields.append((REMINDER_OVERRIDE, struct.pack('<I', lead is not None)))
        if self.differs('LOCATION'):
            text = str(self.moved.get('LOCATION', ''))
            fields.append((LOCATION_OVERRIDE, edit.eight_bit_text(text)))
        whole_days = is_day(self.moved.decoded('DTSTART'))
        if whole_days != is_day(self.series.decoded('DTSTART')):
            fields.append((ALL_DAY_OVERRIDE, struct.pack('<I', whole_days)))
        return fields

    def block(self):
        fields = self.overrides()
        flags = sum(flag for flag, _ in fields) | (BODY_OVERRIDE if self.differs('DESCRIPTION')
                                                    else 0)
        return edit.exception_block(*self.minutes(), flags, [value for _, value in fields])

    def wide_block(self):
        """The exception's part after every exception's fields, with the subject or place that it
        says of its own in their wide form."""
        flags = sum(flag for flag, _ in self.overrides())
        texts = [str(self.moved.get(name, '')) for flag, name in
                 ((SUBJECT_OVERRIDE, 'SUMMARY'), (LOCATION_OVERRIDE, 'LOCATION')) if flags & flag]
        return edit.extended_exception(*self.minutes(), texts)

    def minutes(self):
        """Its start, its end and the start that it replaces, in minutes on the pattern's clock."""
        return (edit.pattern_minutes(self.start), edit.pattern_minutes(self.end),
                edit.pattern_minutes(self.original))

    def attachment(self):
        """The attachment of the exception: the occurrence as an appointment, which holds its
        description, found by the occurrence's times on the PC's clock."""
        occurrence = appointment(self.moved, [])
        occurrence.properties[edit.MESSAGE_CLASS] = edit.EXCEPTION_CLASS
        replaced = utc_of_wall(wall_start(self.moved.decoded('RECURRENCE-ID')))
        occurrence.set(edit.REPLACED_START, '0040', edit.outlook_time(replaced))
        return edit.exception_attachment(self.start, self.end, str(self.moved.get('SUMMARY', '')),
                                         occurrence.message())


def task(component):
    """A task, due where its to-do is due or, given a start and a duration, that long after it
    starts, as its user reads the to-do."""
    start = to_do_time(component, 'DTSTART')
    due = to_do_time(component, 'DUE')
    item = Typed({edit.MESSAGE_CLASS: 'IPM.Task', edit.ICON: edit.TASK_ICON})
    set_texts(item, component)
    done = str(component.get('STATUS', '')).upper() == 'COMPLETED' or 'COMPLETED' in component
    state = task_state(component, done)
    for name, kind, value in ((edit.TASK_STATUS, '0003', state),
                              (edit.TASK_SHARE_DONE, '0005', share_done(component, done)),
                              (edit.TASK_DONE, '000B', done), (edit.TASK_RECURRING, '000B', False),
                              (edit.REMINDER_SET, '000B', False)):
        item.set(name, kind, value)
    done_copy, status_copy, done_second_copy = TASK_STATE_COPIES
    item.set(done_copy, '000B', done)
    item.set(status_copy, '0003', state)
    item.set(done_second_copy, '000B', done)
    if due is not None:
        item.set(edit.TASK_DUE, '0040', edit.outlook_day(due.date()))
        item.set(edit.COMMON_END, '0040', edit.outlook_time(utc_of_pc_midnight(due.date())))
    if start is not None:
        item.set(edit.TASK_START, '0040', edit.outlook_day(start.date()))
        item.set(edit.COMMON_START, '0040', edit.outlook_time(utc_of_pc_midnight(start.date())))
    if done and 'COMPLETED' in component:
        completed = pc_wall(component.decoded('COMPLETED')).date()
        item.set(edit.TASK_DONE_ON, '0040', edit.outlook_day(completed))
    if start is not None or due is not None:
        set_reminder(item, component, start or due, due, task=True)
    if 'RRULE' in component and start is not None:
        day = start.replace(hour=0, minute=0, second=0)
        try:
            blob, _, _ = pattern_bytes(component, day, 0, True, [])
        except NotTyped:
            return item
        item.set(edit.TASK_RECURRENCE, '0102', base64.b64encode(blob).decode())
        item.set(edit.TASK_RECURRING, '000B', True)
    return item


def task_state(component, done):
    """The task's state as its window offers it: complete, in progress or not started."""
    if done:
        return edit.COMPLETE
    return TASK_STATES.get(str(component.get('STATUS', '')).upper(), edit.NOT_STARTED)


def share_done(component, done):
    """The share of the task that is done, which its window takes in whole per cent."""
    if done:
        return 1.0
    return int(component.get('PERCENT-COMPLETE', 0)) / 100


# What Outlook's note window gives every note that its user makes: its colour, yellow, and the
# width, height, left and top of the window, by their numbers among the notes' properties.
NOTE = '{0006200E-0000-0000-C000-000000000046}'
NOTE_LAYOUT = ((35584, 3), (35586, 240), (35587, 180), (35588, 120), (35589, 90))


def note(component):
    """A note of Outlook holds its text and its categories: the summary is its first line."""
    text = str(component.get('SUMMARY', ''))
    if 'DESCRIPTION' in component:
        text += '\n' + str(component['DESCRIPTION'])
    item = Typed({edit.MESSAGE_CLASS: 'IPM.StickyNote', edit.SUBJECT: text.split('\n')[0],
                  edit.BODY: text.replace('\n', '\r\n')})
    for number, value in NOTE_LAYOUT:
        item.set('%s#%d' % (NOTE, number), '0003', value)
    if categories(component):
        item.set(KEYWORDS, '101F', categories(component))
    return item


def moved_occurrences(calendar):
    """The components that move occurrences of a series, by the UID of their series."""
    found = {}
    for component in calendar.walk():
        if component.name == 'VEVENT' and 'RECURRENCE-ID' in component:
            found.setdefault(str(component['UID']), []).append(component)
    return found


def window_repeats(component):
    """Whether Outlook's window repeats the event's rule, on the clock of the series."""
    clock = clock_of(component.decoded('DTSTART'))
    start = clock.wall(component.decoded('DTSTART'))
    try:
        pattern_bytes(component, start, 0, False, [], clock=clock)
    except NotTyped:
        return False
    return True


def as_moment(value):
    """A start or an exception, to compare with others: a day as its midnight."""
    if is_day(value):
        return datetime.datetime(value.year, value.month, value.day)
    return value.astimezone(UTC) if value.tzinfo else value


def series_starts(component, moved):
    """The starts of a series that take place where they were planned, on its own clock: its
    cancelled and moved occurrences left out, one without end as far ahead as the user types."""
    given = component.decoded('DTSTART')
    whole_days = is_day(given)
    first = wall_start(given) if whole_days else given.replace(tzinfo=None)
    zone = None if whole_days else given.tzinfo
    rule = component['RRULE']
    ends = 'COUNT' in rule or 'UNTIL' in rule
    left_out = {as_moment(when.dt) for entry in as_list(component.get('EXDATE'))
                for when in entry.dts}
    left_out |= {as_moment(one.decoded('RECURRENCE-ID')) for one in moved}
    starts = []
    for wall in planned_walls(rule, first, ends):
        start = wall.date() if whole_days else calendars.in_zone(wall, zone)
        if as_moment(start) not in left_out:
            starts.append(start)
    return starts


def planned_walls(rule, first, ends):
    """The planned starts of a series on its own clock, its start the first of them whether or
    not its rule gives it."""
    walls = []
    for wall in rrules.rrulestr(rule.to_ical().decode(), dtstart=first, ignoretz=True):
        if not ends and wall > first + TYPED_AHEAD:
            break
        walls.append(wall)
    if not walls or walls[0] != first:
        walls.insert(0, first)
        if 'COUNT' in rule:
            walls = walls[:int(rule['COUNT'][0])]
    return walls


def at_start(component, start):
    """The event's occurrence at another start, without its rule, ending as iCalendar ends it
    (`occurrence_end`)."""
    end = occurrence_end(component, start)
    copy = icalendar.Event.from_ical(component.to_ical())
    for name in ('RRULE', 'EXDATE', 'RDATE', 'DTSTART', 'DTEND', 'DURATION'):
        copy.pop(name, None)
    copy.add('DTSTART', start)
    copy.add('DTEND', end)
    return copy


def appointments(component, moved):
    """The appointments that the user types for an event: a series with its moved occurrences
    where the window repeats its rule, else each occurrence as an appointment of its own."""
    if 'RRULE' not in component:
        return [appointment(component, [])]
    if window_repeats(component):
        return [appointment(component, moved)]
    return ([appointment(at_start(component, start), [])
             for start in series_starts(component, moved)]
            + [appointment(one, []) for one in moved])


def outlook_items(calendar):
    moved = moved_occurrences(calendar)
    items = []
    for component in calendar.walk():
        if component.name == 'VEVENT' and 'DTSTART' in component:
            if 'RECURRENCE-ID' not in component:
                series_moved = moved.get(str(component.get('UID')), [])
                items += [('Calendar', one) for one in appointments(component, series_moved)]
        elif component.name == 'VTODO':
            items.append((edit.TASKS_FOLDER, task(component)))
        elif component.name == 'VJOURNAL':
            items.append((JOURNAL_FOLDER, note(component)))
    return [dict(item.message(), folder=folder) for folder, item in items]


def typists():
    """Each store's typist: the calendar's entries as the store's user types them."""
    import fillnotes
    import fillorganizer
    return {'outlook': outlook_items, 'notes': fillnotes.notes_documents,
            'organizer': fillorganizer.organizer_records}


def main():
    store, input_path, output_path = sys.argv[1:4]
    typist = typists().get(store)
    if typist is None:
        sys.exit('no user of %s types calendar entries here' % store)
    data = open(input_path, 'rb').read()
    calendar = edit.read_calendar(data)
    calendars.keep_duration_texts(calendar, data.decode('utf-8-sig'))
    # The typists of Lotus Notes and the Organizer import this file as a module of its own, whose
    # failures are of its own class.
    import fillcalendar as shared
    try:
        typed = typist(calendar)
    except (NoSuchTime, shared.NoSuchTime) as failure:
        sys.exit('no window of %s takes the time: %s' % (store, failure))
    with open(output_path, 'w', encoding='utf-8') as output:
        json.dump(typed, output, ensure_ascii=False, indent=1)


if __name__ == '__main__':
    main()
