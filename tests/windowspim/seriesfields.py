# Prints what a calendar file's repeating events mean, one field a line: their summaries,
# descriptions and locations, their occurrences in UTC less the cancelled ones (every EXDATE line
# counted), and their alarms' triggers, first as python3-icalendar reads the file, then the texts
# and exception dates as python3-vobject reads it. Either reader failing on the file fails here.
import sys
from datetime import datetime, timezone

import vobject
from dateutil.rrule import rrulestr
from icalendar import Calendar


def in_zone(value, zone):
    """A time of the zone, placed by its own rules, whatever kind of zone it is."""
    naive = value.replace(tzinfo=None)
    return zone.localize(naive) if hasattr(zone, "localize") else naive.replace(tzinfo=zone)


def utc(value):
    return value.astimezone(timezone.utc).strftime("%Y%m%dT%H%M%SZ")


def cancelled(event):
    found = event.get("EXDATE")
    if found is None:
        return set()
    lists = found if isinstance(found, list) else [found]
    return {utc(item.dt) for one in lists for item in one.dts}


def by_icalendar(data):
    lines = []
    for event in Calendar.from_ical(data).walk("VEVENT"):
        for name in ("SUMMARY", "DESCRIPTION", "LOCATION"):
            lines.append("%s|%r" % (name, str(event.get(name, ""))))
        start = event.decoded("DTSTART")
        rule = rrulestr(event["RRULE"].to_ical().decode(), dtstart=start.replace(tzinfo=None))
        skipped = cancelled(event)
        for occurrence in rule:
            instant = utc(in_zone(occurrence, start.tzinfo))
            if instant not in skipped:
                lines.append("occurrence|" + instant)
        for alarm in event.walk("VALARM"):
            lines.append("trigger|" + alarm["TRIGGER"].to_ical().decode())
    return lines


def by_vobject(text):
    lines = []
    for event in vobject.readOne(text).vevent_list:
        for name in ("summary", "description", "location"):
            if hasattr(event, name):
                lines.append("%s|%r" % (name.upper(), getattr(event, name).value))
        dates = [value for line in event.contents.get("exdate", []) for value in line.value]
        lines.append("cancelled|%d" % len(dates))
    return lines


data = open(sys.argv[1], "rb").read()
print("\n".join(by_icalendar(data) + ["--"] + by_vobject(data.decode("utf-8"))))
