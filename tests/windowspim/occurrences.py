# Prints the occurrences of a calendar's events between two dates, one "summary|start" a line
# in UTC (dates of all-day events as they stand), sorted, then its to-dos and the count of alarms
# of each event. Uses only python3-icalendar and python3-dateutil.
import sys
from datetime import date, datetime, timezone

import dateutil.tz
from dateutil.rrule import rrulestr
from icalendar import Calendar

FLOATING = dateutil.tz.gettz("Europe/Berlin")


def normal(value):
    """A datetime that dateutil repeats correctly across daylight changes, or a naive date."""
    if isinstance(value, datetime):
        if value.tzinfo is None:
            return value.replace(tzinfo=FLOATING)
        name = getattr(value.tzinfo, "zone", None) or str(value.tzinfo)
        return value.replace(tzinfo=dateutil.tz.gettz(name))
    return datetime(value.year, value.month, value.day)


def text(value):
    if value.tzinfo is None:
        return value.strftime("%Y%m%d")
    return value.astimezone(timezone.utc).strftime("%Y%m%dT%H%M%SZ")


def exdates(event):
    found = event.get("EXDATE")
    if found is None:
        return []
    lists = found if isinstance(found, list) else [found]
    return [normal(item.dt) for one in lists for item in one.dts]


def occurrences(calendar, first, last):
    overrides = {}
    for event in calendar.walk("VEVENT"):
        if "RECURRENCE-ID" in event:
            overrides.setdefault(str(event["UID"]), []).append(event)
    lines = []
    for event in calendar.walk("VEVENT"):
        summary = str(event.get("SUMMARY", ""))
        start = normal(event.decoded("DTSTART"))
        if "RRULE" not in event or "RECURRENCE-ID" in event:
            lines.append(summary + "|" + text(start))
            continue
        rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start, forceset=True)
        for excluded in exdates(event):
            rule.exdate(excluded)
        for moved in overrides.get(str(event["UID"]), []):
            rule.exdate(normal(moved.decoded("RECURRENCE-ID")))
        aware = start.tzinfo is not None
        window = [datetime(*first), datetime(*last)]
        if aware:
            window = [moment.replace(tzinfo=timezone.utc) for moment in window]
        lines += [summary + "|" + text(moment) for moment in rule.between(*window, inc=True)]
    return sorted(lines)


calendar = Calendar.from_ical(open(sys.argv[1], "rb").read())
for line in occurrences(calendar, (2024, 1, 1), (2025, 12, 31)):
    print(line)
for todo in calendar.walk("VTODO"):
    print("todo|" + str(todo.get("SUMMARY", "")))
for event in calendar.walk("VEVENT"):
    alarms = event.walk("VALARM")
    if alarms:
        print("alarms|%s|%d" % (event.get("SUMMARY", ""), len(alarms)))
