"""The events and to-dos of an iCalendar file as a Lotus Notes user types them into the calendar of
a mail database, for fillcalendar.py: a list of {"note": DOCUMENT} and, for a series, {"note":
INSTANCE, "parent": PARENT}, each document in the form that `vnotes add` takes. The parent of a
series, which holds its rule, is added first; its instance document, which lists the dates that
take place, then gets the parent's universal id as its ApptUNID and $REF.

An event of times is an appointment, or a meeting where it has attendees or an organiser, whose
people notesmeeting.py types; one of whole days an all-day event, one of whole days that repeats
yearly an anniversary; an event that leaves its time free is pencilled in, and one that holds
files has them attached. A to-do is a to-do,
whose days Notes keeps at 12:01 on the PC's clock. A series gets the rule of Notes' repeat window
(daily, weekly on weekdays, monthly on days or on one week of the month, yearly) and lists the
dates of its instances, 250 at most, leaving out those that the file cancels or moves; a moved
occurrence is an appointment of its own. A series whose rule the window cannot say repeats on the
custom list of the dates that take place. What the windows have no place for is not typed: a
series of several occurrences on one day, whose first occurrence that takes place is typed alone,
a to-do's repeat, a journal entry, every alarm but the first, a to-do's alarm without a start,
an attachment by address, which is no file."""

import base64
import datetime
import itertools

import icalendar
from dateutil import rrule as rrules

import calendars
import fill
import fillcalendar as shared
import notesmeeting

import edit

UTC = datetime.timezone.utc
# Notes lists the dates of 250 instances at most.
MOST_INSTANCES = 250
# The kinds of appointment: an appointment, an anniversary, an all-day event.
APPOINTMENT, ANNIVERSARY, ALL_DAY_EVENT = '0', '1', '2'
# Notes' importance: high, normal, low; from iCalendar's PRIORITY 1 to 4, 5, 6 to 9.
IMPORTANCE_OF = [(4, '1'), (5, '2'), (9, '3')]
# A to-do's state in Notes: open, and done.
DUE_OPEN, DUE_DONE = 1, 9
# The unit of a repetition on dates that its user picks.
CUSTOM = 'C'
WEEKDAY_NUMBERS = {'SU': 0, 'MO': 1, 'TU': 2, 'WE': 3, 'TH': 4, 'FR': 5, 'SA': 6}
# A rule's parts that Notes' repeat window can say.
SAID_PARTS = {'FREQ', 'INTERVAL', 'COUNT', 'UNTIL', 'BYDAY', 'BYMONTHDAY', 'BYMONTH', 'BYSETPOS',
              'WKST'}


def value(name, kind, given):
    """An item as Notes' user types it: each line of a text ended as Notes ends it."""
    if kind == 'text':
        given = fill.notes_lines(str(given))
    return edit.notes_value(name, kind, given)


def utc_text(wall):
    """A time of the PC's clock as Notes keeps it, in UTC."""
    return edit.notes_time(shared.utc_of_wall(wall))


def day_text(day):
    """A day without a time, as Notes keeps the days of an all-day event."""
    return day.isoformat()


def common_items(component):
    """The subject, description, importance and privacy, as both windows keep them."""
    items = [value('Subject', 'text', str(component.get('SUMMARY', '')))]
    if 'DESCRIPTION' in component:
        items.append(edit.notes_rich_text('Body', str(component['DESCRIPTION'])))
    level = shared.priority_level(component, IMPORTANCE_OF)
    if level:
        items.append(value('Importance', 'text', level))
    if shared.is_private(component):
        items.append(value('OrgConfidential', 'text', '1'))
    return items


def alarm_items(minutes):
    return [value('$Alarm', 'number', 1), value('Alarms', 'text', '1'),
            value('$AlarmUnit', 'text', 'M'), value('$AlarmOffset', 'number', minutes)]


def alarm_minutes(component, start_wall, end_wall):
    """When the first alarm rings, in minutes from the start: None without one."""
    alarm = shared.first_alarm(component)
    if alarm is None or 'TRIGGER' not in alarm:
        return None
    rings = shared.alarm_moment(alarm, start_wall, end_wall, component)
    return int((rings - shared.utc_of_wall(start_wall)).total_seconds() // 60)


class NotTyped(Exception):
    """Notes' repeat window cannot say the rule."""


def weekday_entries(days, start):
    named = [shared.place_and_day(text) for text in days] or [(None, shared.start_weekday(start))]
    if any(place for place, _ in named):
        raise NotTyped()
    return sorted({str(WEEKDAY_NUMBERS[day]) for _, day in named}, key=int)


def position_entries(rule, days):
    named = [shared.place_and_day(text) for text in days]
    if 'BYSETPOS' in rule:
        if any(place for place, _ in named) or len(named) != 1 or len(rule['BYSETPOS']) != 1:
            raise NotTyped()
        named = [(rule['BYSETPOS'][0], named[0][1])]
    entries = []
    for place, day in named:
        if place not in (1, 2, 3, 4, -1):
            raise NotTyped()
        entries.append('%d.%d' % (5 if place == -1 else place, WEEKDAY_NUMBERS[day]))
    return entries


def repeat_unit(rule, start):
    """Notes' unit of the rule and its adjust entries: the weekdays, days or weeks it repeats on."""
    if set(rule) - SAID_PARTS:
        raise NotTyped()
    frequency = rule['FREQ'][0]
    days, month_days = rule.get('BYDAY', []), rule.get('BYMONTHDAY', [])
    if 'BYMONTH' in rule and (frequency != 'YEARLY' or rule['BYMONTH'] != [start.month]):
        raise NotTyped()
    if frequency == 'DAILY' and not days and not month_days:
        return 'D', []
    if frequency == 'WEEKLY' and not month_days and 'BYSETPOS' not in rule:
        return 'W', weekday_entries(days, start)
    if frequency == 'MONTHLY' and days and not month_days:
        return 'MP', position_entries(rule, days)
    if frequency == 'MONTHLY' and all(day > 0 for day in month_days):
        return 'MD', [str(day) for day in sorted(month_days or [start.day])]
    if frequency == 'YEARLY' and not days and month_days in ([], [start.day]):
        return 'YD', []
    raise NotTyped()


def series_starts(component, start):
    """Every start of the series on the PC's clock, as Notes lists them."""
    rule = component['RRULE']
    listed = shared.occurrences(start, rule)
    if listed is None:
        text = icalendar.vRecur(rule).to_ical().decode()
        listed = list(itertools.islice(rrules.rrulestr(text, dtstart=start), MOST_INSTANCES))
    return listed[:MOST_INSTANCES]


def taking_place(component, starts, moved):
    """The starts whose day the file neither cancels nor moves."""
    left_out = set(shared.left_out_days(component, moved))
    return [start for start in starts
            if start.replace(hour=0, minute=0, second=0) not in left_out]


def repeat_items(component, unit, entries, starts):
    """The parent's repeat items: its rule as the window sets it, and every date it gives."""
    rule = component['RRULE']
    interval = shared.single(rule, 'INTERVAL') or 1
    items = [value('RepeatUnit', 'text', unit), value('RepeatInterval', 'text', str(interval)),
             value('RepeatStartDate', 'time', utc_text(starts[0])),
             value('RepeatWeekends', 'text', 'D')]
    if entries:
        items.append(value('RepeatAdjust', 'textlist', entries))
    if 'UNTIL' in rule:
        items += [value('RepeatHow', 'text', 'U'),
                  value('RepeatUntil', 'time', utc_text(starts[-1]))]
    else:
        # The window repeats for so many units, each of which holds an instance of every entry.
        units = (len(starts) - 1) // max(len(entries), 1) + 1
        items += [value('RepeatHow', 'text', 'F'), value('RepeatForUnit', 'text', unit),
                  value('RepeatFor', 'number', units * interval)]
    return items


class Series:
    """A repeating appointment as Notes keeps it: the parent with the rule, and the instance
    document that lists the dates that take place."""

    def __init__(self, component, length, whole_days, rule, starts, kept):
        """`rule` holds the unit of the repeat window and its adjust entries; `starts` are all
        the starts that it gives on the PC's clock, and `kept` those that take place; `length`,
        a calendars.Duration, is how long each instance lasts (instance_length)."""
        if not kept:
            raise NotTyped()
        self.unit, self.entries = rule
        self.starts, self.kept = starts, kept
        self.component, self.length, self.whole_days = component, length, whole_days

    @classmethod
    def by_rule(cls, component, start, length, moved, whole_days):
        """A series whose rule the repeat window says; `moved` holds the original starts of the
        occurrences that the file moves."""
        rule = repeat_unit(component['RRULE'], start)
        starts = series_starts(component, start)
        return cls(component, length, whole_days, rule, starts,
                   taking_place(component, starts, moved))

    @classmethod
    def of_dates(cls, component, length, moved, whole_days):
        """A series whose rule the repeat window cannot say, as the custom list of the dates of
        its occurrences that take place, each at its time on the PC's clock; `moved` holds the
        components that move its occurrences. The list holds days: a series of several
        occurrences on one day has none."""
        kept = [shared.wall_start(one) for one in shared.series_starts(component, moved)]
        days = [one.date() for one in kept]
        if len(set(days)) != len(days):
            raise NotTyped()
        return cls(component, length, whole_days, (CUSTOM, []), kept, kept)

    def times(self, starts):
        if self.whole_days:
            return ([day_text(start.date()) for start in starts],
                    [day_text(start.date() + self.length.days) for start in starts])
        return [utc_text(start) for start in starts], [utc_text(self.end_of(start))
                                                       for start in starts]

    def end_of(self, start):
        """The end of the instance from `start` on the PC's clock."""
        return max(shared.after_duration(start, self.length), start)

    def rule_items(self):
        if self.unit != CUSTOM:
            return repeat_items(self.component, self.unit, self.entries, self.starts)
        starts, _ = self.times(self.starts)
        return [value('RepeatUnit', 'text', CUSTOM),
                value('RepeatStartDate', 'time', utc_text(self.starts[0])),
                value('RepeatCustom', 'timelist', starts)]

    def documents(self, entry):
        every, _ = self.times(self.starts)
        starts, ends = self.times(self.kept)
        instance = dict(entry, items=[item for item in entry['items'] if item['name'] not in
                                      ('StartDateTime', 'EndDateTime', 'CalendarDateTime')])
        instance['items'] += [
            value('StartDateTime', 'timelist', starts), value('EndDateTime', 'timelist', ends),
            value('CalendarDateTime', 'timelist', starts),
            value('RepeatInstanceDates', 'timelist', starts), value('$CSFlags', 'text', 'i'),
            value('Repeats', 'text', '1'), value('OrgRepeat', 'text', '1')]
        parent = {'items': [dict(item) for item in entry['items']
                            if item['name'] in edit.NOTES_PARENT_ITEMS]}
        parent['items'] += self.rule_items()
        parent['items'] += [value('$CSFlags', 'text', 'c'), value('Repeats', 'text', '1'),
                            value('OrgRepeat', 'text', '1'),
                            value('RepeatDates', 'timelist', every),
                            value('RepeatInstanceDates', 'timelist', starts)]
        return {'note': instance, 'parent': parent}


def appointment_kind(component, whole_days):
    rule = component.get('RRULE')
    if whole_days and rule and rule['FREQ'][0] == 'YEARLY':
        return ANNIVERSARY
    if whole_days:
        return ALL_DAY_EVENT
    if 'ATTENDEE' in component or 'ORGANIZER' in component:
        return notesmeeting.MEETING
    return APPOINTMENT


def appointment(component, moved):
    """The documents of an event; `moved` holds the components that move occurrences of its
    series. A series whose rule the repeat window cannot say repeats on the dates that take
    place, or where several fall on one day, is its first occurrence that takes place alone."""
    given = component.decoded('DTSTART')
    whole_days = shared.is_day(given)
    start = shared.wall_start(given)
    end = max(shared.end_of(component, start), start)
    entry = entry_at(component, start, end, whole_days)
    if 'RRULE' not in component or 'RECURRENCE-ID' in component:
        return {'note': entry}
    originals = [one.decoded('RECURRENCE-ID') for one in moved]
    length = instance_length(component, start, end, whole_days)
    try:
        return Series.by_rule(component, start, length, originals, whole_days).documents(entry)
    except NotTyped:
        pass
    try:
        return Series.of_dates(component, length, moved, whole_days).documents(entry)
    except NotTyped:
        return {'note': entry_at(component, *first_taking_place(component, moved, start, end),
                                 whole_days)}


def instance_length(component, start, end, whole_days):
    """How long each instance of a series lasts, a calendars.Duration: the days from the start of
    an all-day series to its last day, which its instances name, as the entry does; else as each
    occurrence of the entry lasts (fillcalendar.lasting), so that on the PC's clock an instance
    of a day keeps a day and one of 24 hours, or of an end, its elapsed time across a change of
    summer time."""
    if whole_days:
        last = max(end - datetime.timedelta(days=1), start)
        return calendars.Duration(last - start, datetime.timedelta(0))
    zero = datetime.timedelta(0)
    return shared.lasting(component) or calendars.Duration(zero, zero)


def first_taking_place(component, moved, start, end):
    """The start and end of the series' first occurrence that is neither cancelled nor moved, on
    the PC's clock, ending as iCalendar ends it (fillcalendar.occurrence_end); its own where none
    is."""
    taking_place = shared.series_starts(component, moved)
    if not taking_place:
        return start, end
    first = shared.wall_start(taking_place[0])
    return first, max(shared.wall_start(shared.occurrence_end(component, taking_place[0])), first)


def entry_at(component, start, end, whole_days):
    """The appointment document of an entry from `start` to `end` on the PC's clock."""
    minutes = alarm_minutes(component, start, end)
    if whole_days:
        # An all-day event names its last day.
        end = max(end - datetime.timedelta(days=1), start)
        times = (day_text(start.date()), day_text(end.date()))
    else:
        times = (utc_text(start), utc_text(end))
    items = [value('Form', 'text', 'Appointment'),
             value('AppointmentType', 'text', appointment_kind(component, whole_days))]
    items += common_items(component)
    if 'LOCATION' in component:
        items.append(value('Location', 'text', str(component['LOCATION'])))
    if categories_of(component):
        items.append(value('Categories', 'textlist', categories_of(component)))
    items += notesmeeting.typed_items(component, value)
    items += [value('StartDateTime', 'timelist', [times[0]]),
              value('EndDateTime', 'timelist', [times[1]]),
              value('CalendarDateTime', 'timelist', [times[0]]),
              value('StartDate', 'time', times[0]), value('EndDate', 'time', times[1]),
              value('$CSVersion', 'text', '2')]
    if minutes is not None:
        items += alarm_items(minutes)
    return with_files({'items': items}, component)


def with_files(document, component):
    """The document with the files that its user attaches: a "$FILE" item for each, which names
    the document's object that holds the file's bytes, numbered from 1."""
    for number, (name, data, _) in enumerate(shared.attached_files(component), 1):
        document['items'].append(fill.notes_file_item(name.encode('utf-8'), number, len(data)))
        document.setdefault('objects', {})[str(number)] = base64.b64encode(data).decode()
    return document


def categories_of(component):
    """The categories of the entry, each once, in the file's order."""
    given = component.get('CATEGORIES')
    if given is None:
        return []
    found = []
    for one in given if isinstance(given, list) else [given]:
        found += [str(category) for category in one.cats if str(category) not in found]
    return found


def to_do_day(component, name):
    time = shared.to_do_time(component, name)
    return time.date() if time else None


def to_do(component):
    """A to-do, its days at 12:01 on the PC's clock."""
    items = [value('Form', 'text', 'Task'), value('ORGTABLE', 'text', 'T0')]
    items += common_items(component)
    due, start = to_do_day(component, 'DUE'), to_do_day(component, 'DTSTART')
    for name, day in (('Due', due), ('Start', start)):
        if day is not None:
            items += [value(name + 'DateTime', 'timelist', [edit.notes_day(day)]),
                      value(name + 'Date', 'time', edit.notes_day(day))]
    if start or due:
        items.append(value('CalendarDateTime', 'timelist', [edit.notes_day(start or due)]))
    done = str(component.get('STATUS', '')).upper() == 'COMPLETED' or 'COMPLETED' in component
    # A to-do done with no time is done in its state alone, as Notes keeps one that came so.
    if 'COMPLETED' in component:
        finished = component.decoded('COMPLETED')
        items.append(value('COMPLETEDDATETIME', 'time', edit.notes_time(finished.astimezone(UTC))))
    categories = categories_of(component)
    if categories:
        items.append(value('Categories', 'textlist', categories))
    items += [value('DueState', 'number', DUE_DONE if done else DUE_OPEN),
              value('$CSVersion', 'text', '2')]
    if done:
        items.append(value('AssignState', 'number', DUE_DONE))
    if start is not None:
        wall = datetime.datetime(start.year, start.month, start.day, *edit.NOTES_TASK_TIME)
        due_wall = datetime.datetime(due.year, due.month, due.day, *edit.NOTES_TASK_TIME) \
            if due else None
        minutes = alarm_minutes(component, wall, due_wall)
        if minutes is not None:
            items += alarm_items(minutes)
    return {'note': {'items': items}}


def notes_documents(calendar):
    moved = shared.moved_occurrences(calendar)
    documents = []
    for component in calendar.walk():
        if component.name == 'VEVENT' and 'DTSTART' in component:
            series_moved = [] if 'RECURRENCE-ID' in component else moved.get(
                str(component.get('UID')), [])
            documents.append(appointment(component, series_moved))
        elif component.name == 'VTODO':
            documents.append(to_do(component))
    return documents
