"""The events, to-dos and journal entries of an iCalendar file as an Organizer user types them into
its sections, for fillcalendar.py: a list of {"section": NAME, "record": RECORD} and, for an entry
with an alarm, "reminder": REMINDER, each record in the form that `vorganizer add` takes. The
reminder is added first, to the "__REMINDER" section; the entry's record then names it.

An event of times is an appointment of the Calendar, one of whole days an entry of the Planner,
one of whole days that repeats yearly an anniversary; a to-do is a task of the To Do section and a
journal entry a page of the Notepad, of its day. Times are those of the PC's clock, as the Organizer keeps
them. The Organizer has no repeating entries of its own: its repeat window makes an entry for each
occurrence of a series, at its time on the clock of the series' zone, up to its end or, for one
without an end, for a year, leaving out those that the file cancels or moves; a moved occurrence
is an entry of its own. An alarm rings a number
of minutes before or after the entry's start, or for a task at a time of its own. What the windows
have no place for is not typed: a place, every alarm but the first, and every category of a task
but the first; an entry of the calendar gets each of its categories."""

import datetime

import fillcalendar as shared

TIME = '%Y-%m-%d %H:%M:%S'
# A task's priority: high, normal, low, none; from iCalendar's PRIORITY 1 to 4, 5, 6 to 9, 0.
PRIORITY_OF = [(4, 0), (5, 1), (9, 2)]
NO_PRIORITY = 3
# A task's status: overdue, current, not yet started, done.
OVERDUE, CURRENT, NOT_STARTED, DONE = 0, 1, 2, 4
# An alarm's unit of its offset: minutes.
MINUTES = 0
# A planner entry's key and its other value, as the Planner gives a new one.
PLANNER_KEY, PLANNER_VALUE = 1, 14
# An anniversary's packed date word: the month, the day, and the mark of one that does not repeat.
MONTH_SHIFT, DAY_SHIFT, ONCE = 28, 20, 1 << 16
# The first day of each month's second sign of the zodiac, and the sign before it, from January.
ZODIAC = [(21, 9), (20, 10), (21, 11), (21, 0), (22, 1), (22, 2), (24, 3), (24, 4), (24, 5),
          (24, 6), (23, 7), (22, 8)]


def text(given):
    return {'text': given}


def number(given):
    return {'number': given}


def date(wall):
    return {'date': wall.strftime(TIME)}


def title(component):
    """The title field: the title and, in brackets after it, the description."""
    summary = str(component.get('SUMMARY', ''))
    description = str(component.get('DESCRIPTION', ''))
    if not description:
        return text(summary)
    return text('%s [%s]' % (summary, description) if summary else '[%s]' % description)


def common_fields(component):
    return {'8': title(component), '1': number(1 if shared.is_private(component) else 0)}


def entry_fields(component):
    """What an appointment, a planner entry and an anniversary share: their title, whether they
    are private, and every category that the user picks for them."""
    fields = common_fields(component)
    categories = shared.categories(component)
    if categories:
        fields['2'] = {'list': categories}
    return fields


def reminder(rings, reference):
    """An alarm that rings at `rings`, given as minutes before or after `reference`."""
    minutes = int((reference - rings).total_seconds() // 60)
    return {'fields': {'2': date(reference), '4': {'short': abs(minutes)},
                       '5': {'short': 1 if minutes >= 0 else 0}, '12': {'short': MINUTES},
                       '6': text('Alarm Clock'), '7': text('')}}


def alarm_of(component, start_wall, end_wall):
    """The first alarm as a reminder from the entry's start; None without one."""
    alarm = shared.first_alarm(component)
    if alarm is None or 'TRIGGER' not in alarm or start_wall is None:
        return None
    rings = shared.pc_wall(shared.alarm_moment(alarm, start_wall, end_wall, component))
    return reminder(rings, start_wall)


def with_alarm(section, record, alarm):
    record['fields']['3'] = number(1 if alarm else 0)
    made = {'section': section, 'record': record}
    if alarm:
        made['reminder'] = alarm
    return made


def occurrences_of(component, start, moved):
    """The entry from `start`, or each occurrence of its series that takes place, as its start and
    end on the PC's clock: the series repeats on the clock of its own zone, and leaves out the
    occurrences that the file cancels or moves, whatever their time of day; each occurrence ends
    as iCalendar ends it (fillcalendar.occurrence_end), a day on the clock or elapsed time."""
    if 'RRULE' not in component or 'RECURRENCE-ID' in component:
        return [(start, max(shared.end_of(component, start), start))]
    found = []
    for one in shared.series_starts(component, moved):
        begins = shared.wall_start(one)
        found.append((begins, max(shared.wall_start(shared.occurrence_end(component, one)), begins)))
    return found


def zodiac_sign(month, day):
    first, sign = ZODIAC[month - 1]
    return sign if day < first else (sign + 1) % 12


def appointment(component, start, end):
    record = {'fields': dict(entry_fields(component), **{
        '6': date(start), '7': date(end),
        '15': number(1 if str(component.get('STATUS', '')).upper() == 'TENTATIVE' else 0)})}
    return with_alarm('Calendar', record, alarm_of(component, start, end))


def planner_entry(component, start, last_day):
    record = {'fields': dict(entry_fields(component), **{
        '6': date(start), '7': date(last_day), '15': {'short': PLANNER_KEY},
        '16': {'short': PLANNER_VALUE}})}
    return with_alarm('Planner', record, alarm_of(component, start, last_day))


def anniversary(component, day):
    packed = day.month << MONTH_SHIFT | day.day << DAY_SHIFT | day.year
    record = {'fields': dict(entry_fields(component), **{
        '6': date(day), '7': date(day), '15': number(packed), '16': number(1),
        '17': {'short': zodiac_sign(day.month, day.day)}})}
    return with_alarm('Anniversary', record, alarm_of(component, day, day))


def events(component, moved):
    given = component.decoded('DTSTART')
    start = shared.wall_start(given)
    whole_days = shared.is_day(given)
    rule = component.get('RRULE')
    if whole_days and rule and rule['FREQ'][0] == 'YEARLY' and set(rule) <= {'FREQ'}:
        return [anniversary(component, start)]
    made = []
    for one, end in occurrences_of(component, start, moved):
        if whole_days:
            last_day = max(end - datetime.timedelta(days=1), one)
            made.append(planner_entry(component, one, last_day))
        else:
            made.append(appointment(component, one, end))
    return made


def task_day(component, name):
    wall = shared.to_do_time(component, name)
    return datetime.datetime(wall.year, wall.month, wall.day) if wall else None


def task_status(start, due, done):
    """The status that the Organizer gives a task by its days and the PC's clock."""
    if done:
        return DONE
    now = datetime.datetime.now()
    if start and start > now:
        return NOT_STARTED
    if due and due < now:
        return OVERDUE
    return CURRENT


def task_priority(component):
    level = shared.priority_level(component, PRIORITY_OF)
    return NO_PRIORITY if level is None else level


def task(component):
    start, due = task_day(component, 'DTSTART'), task_day(component, 'DUE')
    done = str(component.get('STATUS', '')).upper() == 'COMPLETED' or 'COMPLETED' in component
    fields = dict(common_fields(component), **{
        '15': number(task_priority(component)),
        '17': number(task_status(start, due, done))})
    for number_of, day in (('6', start), ('7', due)):
        if day:
            fields[number_of] = date(day)
    # A task done with no time is done by its status alone, as the Organizer keeps one that came
    # so.
    if 'COMPLETED' in component:
        fields['16'] = date(shared.pc_wall(component.decoded('COMPLETED')))
    categories = component.get('CATEGORIES')
    if categories:
        first = categories[0] if isinstance(categories, list) else categories
        fields['2'] = {'list': [str(first.cats[0])]}
    return with_alarm('To Do', {'fields': fields}, alarm_of(component, start or due, due))


def page(component):
    """A page of the Notepad: its title, its text and its date."""
    fields = {'6': text(str(component.get('SUMMARY', '')))}
    if 'DESCRIPTION' in component:
        fields['7'] = text(str(component['DESCRIPTION']))
    if 'DTSTART' in component:
        fields['12'] = date(shared.wall_start(component.decoded('DTSTART')))
    return {'section': 'Notepad', 'record': {'fields': fields}}


def organizer_records(calendar):
    moved = shared.moved_occurrences(calendar)
    records = []
    for component in calendar.walk():
        if component.name == 'VEVENT' and 'DTSTART' in component:
            series_moved = [] if 'RECURRENCE-ID' in component else moved.get(
                str(component.get('UID')), [])
            records += events(component, series_moved)
        elif component.name == 'VTODO':
            records.append(task(component))
        elif component.name == 'VJOURNAL':
            records.append(page(component))
    return records
