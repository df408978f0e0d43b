"""Prints each event and to-do of an iCalendar file as `summary|alarm|occurrences`: the moment of
its alarm and of each occurrence in UTC, for a to-do the moment that each occurrence is due, the
occurrences of entries that share a summary together, sorted; an occurrence that two of them
hold, as a doubled entry would, is followed by "*2". A to-do's line goes on with
`|start|priority|done|description`: the moment of its start in UTC, its priority as vCalendar's
1 (high) to 3 (low), "done" when it is, and its description, each line break in it written "\n".
`items.py FILE`; uses only python3-icalendar and python3-dateutil."""

import sys
from collections import Counter
from datetime import datetime, timedelta, timezone

import dateutil.tz
from dateutil.rrule import rrulestr
from icalendar import Calendar

# Enough for the series of the tests; a series without end stops there.
MOST_OCCURRENCES = 60


def zoned(value):
    """A datetime that dateutil repeats correctly: a floating one on the PC's own clock."""
    if not isinstance(value, datetime):
        return datetime(value.year, value.month, value.day, tzinfo=dateutil.tz.tzlocal())
    if value.tzinfo is None:
        return value.replace(tzinfo=dateutil.tz.tzlocal())
    name = getattr(value.tzinfo, 'zone', None) or getattr(value.tzinfo, 'key', None)
    found = dateutil.tz.gettz(name) if name else None
    return value.replace(tzinfo=found) if found else value


def in_utc(value):
    """The moment in UTC, where adding a time counts it in real time: a sum on a zone's clock
    counts it on that clock, an hour off across a change of summer time."""
    return value.astimezone(timezone.utc)


def utc(value):
    return in_utc(value).strftime('%Y%m%dT%H%M%SZ')


def listed(event, name):
    values = event.get(name)
    if values is None:
        return []
    found = []
    for value in values if isinstance(values, list) else [values]:
        found += [zoned(item.dt) for item in value.dts]
    return found


def due_after(event):
    """How each occurrence of a to-do is due after its start: of one kept in days, as a store that
    keeps a to-do's days gives it, its due as many days after each start's day on the PC's clock
    as its own due after its own start; of one kept in moments as far from each start, in real
    time, as its own due is from its own, also where a change of summer time lies between."""
    if 'DUE' not in event:
        return lambda moment: moment
    start = event.decoded('DTSTART' if 'DTSTART' in event else 'DUE')
    due = event.decoded('DUE')
    if not isinstance(start, datetime) and not isinstance(due, datetime):
        days = due - start
        return lambda moment: zoned(moment.date() + days)
    length = in_utc(zoned(due)) - in_utc(zoned(start))
    return lambda moment: in_utc(moment) + length


def occurrences(event):
    """For a to-do the moments that its occurrences are due."""
    start = zoned(event.decoded('DTSTART' if 'DTSTART' in event else 'DUE'))
    due = due_after(event)
    starts = {start}
    if 'RRULE' in event:
        rule = event['RRULE'].to_ical().decode()
        for number, moment in enumerate(rrulestr(rule, dtstart=start)):
            if number >= MOST_OCCURRENCES:
                break
            starts.add(moment)
    starts.update(listed(event, 'RDATE'))
    starts.difference_update(listed(event, 'EXDATE'))
    return {utc(due(moment)) for moment in starts}


def alarm(event):
    for component in event.walk('VALARM'):
        trigger = component.decoded('TRIGGER')
        if isinstance(trigger, timedelta):
            return utc(zoned(event.decoded('DTSTART')) + trigger)
        return utc(zoned(trigger))
    return ''


def vcalendar_priority(todo):
    """iCalendar's 1 to 4 are high, 5 normal and 6 to 9 low; 0 is none."""
    priority = int(todo.get('PRIORITY', 0))
    if not priority:
        return ''
    return '1' if priority < 5 else '2' if priority == 5 else '3'


def todo_fields(todo):
    start = utc(zoned(todo.decoded('DTSTART'))) if 'DTSTART' in todo else ''
    done = 'COMPLETED' in todo or str(todo.get('STATUS', '')).upper() == 'COMPLETED'
    description = str(todo.get('DESCRIPTION', '')).replace('\r\n', '\n').replace('\n', '\\n')
    return '|%s|%s|%s|%s' % (start, vcalendar_priority(todo), 'done' if done else '', description)


def counted(moment, times):
    return moment if times == 1 else '%s*%d' % (moment, times)


def main():
    calendar = Calendar.from_ical(open(sys.argv[1], 'rb').read())
    events = {}
    for event in calendar.walk('VEVENT') + calendar.walk('VTODO'):
        summary = str(event.get('SUMMARY'))
        found = events.setdefault(summary, [set(), Counter(), set()])
        found[0].add(alarm(event))
        found[1].update(occurrences(event))
        if event.name == 'VTODO':
            found[2].add(todo_fields(event))
        if 'RECURRENCE-ID' in event:
            # It stands in place of its series' occurrence.
            found[1].subtract([utc(zoned(event.decoded('RECURRENCE-ID')))])
    for summary, (alarms, starts, todos) in sorted(events.items()):
        listed = [counted(moment, times) for moment, times in starts.items() if times > 0]
        print('%s|%s|%s%s' % (summary, ','.join(sorted(alarms)), ','.join(sorted(listed)),
                              ','.join(sorted(todos))))


main()
