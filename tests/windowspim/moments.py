# Prints the moments of a calendar's events and to-dos in UTC, one "reader|summary|moment" a line,
# sorted: the occurrences of each event less the cancelled and the moved ones, each moved one at
# its own start, and the due time of each to-do, as python3-icalendar with python3-dateutil reads
# them ("icalendar") and as python3-vobject does ("vobject"). Either reader failing on the file
# fails here.
import sys
from datetime import datetime, timezone

import dateutil.tz
import vobject
from dateutil.rrule import rrulestr
from icalendar import Calendar

# Enough for the series of the tests.
MOST_OCCURRENCES = 60


def utc(value):
    if not isinstance(value, datetime):
        return value.strftime("%Y%m%d")
    return value.astimezone(timezone.utc).strftime("%Y%m%dT%H%M%SZ")


def repeatable(value):
    """A time whose zone dateutil follows across daylight changes, where it knows the zone."""
    if not isinstance(value, datetime) or value.tzinfo is None:
        return value
    name = getattr(value.tzinfo, "zone", None) or getattr(value.tzinfo, "key", None)
    found = dateutil.tz.gettz(name) if name else None
    return value.replace(tzinfo=found) if found else value


def listed(event, name):
    found = event.get(name)
    if found is None:
        return []
    lists = found if isinstance(found, list) else [found]
    return [item.dt for one in lists for item in one.dts]


def by_icalendar(data):
    calendar = Calendar.from_ical(data)
    moved = {}
    for event in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in event:
            moved.setdefault(str(event["UID"]), []).append(event)
    lines = []
    for event in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in event:
            continue
        summary = str(event.get("SUMMARY", ""))
        start = repeatable(event.decoded("DTSTART"))
        moments = {utc(start)}
        if "RRULE" in event:
            rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start)
            moments = {utc(moment) for _, moment in zip(range(MOST_OCCURRENCES), rule)}
        moments -= {utc(value) for value in listed(event, "EXDATE")}
        for instance in moved.get(str(event["UID"]), []):
            moments.discard(utc(instance.decoded("RECURRENCE-ID")))
            moments.add(utc(instance.decoded("DTSTART")))
        lines += ["icalendar|%s|%s" % (summary, moment) for moment in moments]
    for todo in calendar.walk("VTODO"):
        lines.append("icalendar|%s|%s" % (todo.get("SUMMARY", ""), utc(todo.decoded("DUE"))))
    return lines


def by_vobject(text):
    calendar = vobject.readOne(text)
    events = calendar.contents.get("vevent", [])
    moved = {}
    for event in events:
        if "recurrence-id" in event.contents:
            moved.setdefault(event.uid.value, []).append(event)
    lines = []
    for event in events:
        if "recurrence-id" in event.contents:
            continue
        summary = event.summary.value
        rules = event.getrruleset(addRDate=True)
        moments = {utc(moment) for moment in rules} if rules else {utc(event.dtstart.value)}
        for instance in moved.get(event.uid.value, []):
            moments.discard(utc(instance.recurrence_id.value))
            moments.add(utc(instance.dtstart.value))
        lines += ["vobject|%s|%s" % (summary, moment) for moment in moments]
    for todo in calendar.contents.get("vtodo", []):
        lines.append("vobject|%s|%s" % (todo.summary.value, utc(todo.due.value)))
    return lines


data = open(sys.argv[1], "rb").read()
print("\n".join(sorted(by_icalendar(data) + by_vobject(data.decode("utf-8")))))
