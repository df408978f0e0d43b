"""Outlook's recurrence patterns, read and made from their published layout, and the
occurrences of a pattern and of an iCalendar rule as python3-dateutil counts them.

    patterns.py blob START PATTERN       the message of a series as Outlook makes it (JSON)
    patterns.py occurrences BLOB END     the starts of a stored series before END
    patterns.py rule START RULE CANCELLED MOVED END
                                         the starts of an iCalendar rule before END

START and END are local times "%Y%m%dT%H%M%S" on the machine's clock. PATTERN is JSON:
{"kind": "daily"|"weekly"|"weekdays"|"monthly"|"monthnth"|"yearly"|"yearlynth", "every": n
(days, weeks, months or years), "days": [weekday numbers, 0 Sunday], "day": day of the month,
"week": 1..5 (5 the last), "month": 1..12, "count": n, "until": "%Y%m%d", "cancelled": [starts],
"moved": [[start, new start]], "firstWeekday": 0..6}. CANCELLED and MOVED are starts joined by
",", a moved one as "start>new start". Each occurrence is printed as a start on its own line.
"""

import base64
import json
import struct
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

from dateutil import rrule as rr

EPOCH = datetime(1601, 1, 1)
FREQUENCIES = {0x200A: rr.DAILY, 0x200B: rr.WEEKLY, 0x200C: rr.MONTHLY, 0x200D: rr.YEARLY}
WEEKDAYS = (rr.SU, rr.MO, rr.TU, rr.WE, rr.TH, rr.FR, rr.SA)
NO_END = 0x5AE980DF
LOCAL = ZoneInfo("Europe/Berlin")


def moment(text):
    return datetime.strptime(text, "%Y%m%dT%H%M%S")


def text_of(when):
    return when.strftime("%Y%m%dT%H%M%S")


def minutes(when):
    return int((when - EPOCH).total_seconds() // 60)


def date_of(count):
    return EPOCH + timedelta(minutes=count)


def mask_of(days):
    return sum(1 << day for day in days)


def days_of(mask):
    return [WEEKDAYS[day] for day in range(7) if mask & (1 << day)]


def month_days(pattern):
    """The days of the month that Outlook gives a day number: a day that a month lacks is
    its last day."""
    day = pattern["day"]
    if day < 29:
        return {"bymonthday": day}
    return {"bymonthday": list(range(28, day + 1)), "bysetpos": -1}


def place(pattern):
    week = pattern["week"]
    return {"byweekday": days_of(pattern["mask"]), "bysetpos": -1 if week == 5 else week}


def series(pattern, start):
    """The dateutil rule of a pattern as Outlook repeats it."""
    kind = pattern["kind"]
    every = pattern["every"]
    wkst = WEEKDAYS[pattern.get("firstWeekday", 0)]
    options = {"dtstart": start, "wkst": wkst}
    if "count" in pattern:
        options["count"] = pattern["count"]
    if "until" in pattern:
        options["until"] = datetime.strptime(pattern["until"], "%Y%m%d") + timedelta(
            hours=23, minutes=59)
    if kind == "daily":
        return rr.rrule(rr.DAILY, interval=every, **options)
    if kind in ("weekly", "weekdays"):
        return rr.rrule(rr.WEEKLY, interval=every, byweekday=days_of(pattern["mask"]), **options)
    if kind == "monthly":
        return rr.rrule(rr.MONTHLY, interval=every, **month_days(pattern), **options)
    if kind == "monthnth":
        return rr.rrule(rr.MONTHLY, interval=every, **place(pattern), **options)
    if kind == "yearly":
        return rr.rrule(rr.YEARLY, interval=every, bymonth=pattern["month"], **month_days(pattern),
                        **options)
    return rr.rrule(rr.YEARLY, interval=every, bymonth=pattern["month"], **place(pattern),
                    **options)


def first_date_time(pattern, start):
    """FirstDateTime as Outlook sets it: the first period's start counted from 1601, a yearly
    pattern's the start of its month in 1601."""
    kind = pattern["kind"]
    every = pattern["every"]
    day = datetime(start.year, start.month, start.day)
    if kind.startswith("yearly"):
        return minutes(datetime(1601, pattern["month"], 1))
    if kind == "daily":
        return minutes(day) % (every * 1440)
    if kind in ("weekly", "weekdays"):
        return (minutes(day) // 10080 % every) * 10080
    months = ((start.year - 1601) * 12 + start.month - 1) % every
    return minutes(datetime(1601 + months // 12, months % 12 + 1, 1))


HEADS = {
    "daily": (0x200A, 0), "weekdays": (0x200A, 1), "weekly": (0x200B, 1),
    "monthly": (0x200C, 2), "monthnth": (0x200C, 3), "yearly": (0x200D, 2),
    "yearlynth": (0x200D, 3),
}


def pattern_block(pattern, start):
    kind = pattern["kind"]
    every = pattern["every"]
    period = {"daily": every * 1440, "yearly": every * 12, "yearlynth": every * 12}.get(kind, every)
    block = struct.pack("<III", first_date_time(pattern, start), period, 0)
    if kind in ("weekly", "weekdays"):
        block += struct.pack("<I", pattern["mask"])
    elif kind in ("monthly", "yearly"):
        block += struct.pack("<I", pattern["day"])
    elif kind in ("monthnth", "yearlynth"):
        block += struct.pack("<II", pattern["mask"], pattern["week"])
    return block


def blob(start, length, pattern):
    frequency, kind = HEADS[pattern["kind"]]
    planned = list(series(pattern, start))[:10000] if ("count" in pattern or "until" in pattern) \
        else []
    cancelled = [moment(text) for text in pattern.get("cancelled", [])]
    moved = [(moment(old), moment(new)) for old, new in pattern.get("moved", [])]
    midnight = lambda when: datetime(when.year, when.month, when.day)
    deleted = sorted({minutes(midnight(when)) for when in cancelled + [old for old, _ in moved]})
    modified = sorted({minutes(midnight(new)) for _, new in moved})
    if "until" in pattern:
        end_type, count, end = 0x2021, len(planned), minutes(midnight(planned[-1]))
    elif "count" in pattern:
        end_type, count, end = 0x2022, pattern["count"], minutes(midnight(planned[-1]))
    else:
        end_type, count, end = 0x2023, 10, NO_END
    data = struct.pack("<HHHHH", 0x3004, 0x3004, frequency, kind, 0)
    data += pattern_block(pattern, start)
    data += struct.pack("<IIII", end_type, count, pattern.get("firstWeekday", 0), len(deleted))
    data += b"".join(struct.pack("<I", day) for day in deleted)
    data += struct.pack("<I", len(modified)) + b"".join(struct.pack("<I", d) for d in modified)
    offset = start.hour * 60 + start.minute
    data += struct.pack("<II", minutes(midnight(start)), end)
    data += struct.pack("<IIIIH", 0x3006, 0x3006, offset, offset + length, len(moved))
    for old, new in sorted(moved):
        data += struct.pack("<IIIH", minutes(new), minutes(new) + length, minutes(old), 0)
    return data + struct.pack("<II", 0, 0)


def utc_text(when):
    utc = when.replace(tzinfo=LOCAL).astimezone(timezone.utc)
    return utc.strftime("%Y-%m-%dT%H:%M:%S") + ".0000000Z"


def message(start, pattern):
    appointment = "{00062002-0000-0000-C000-000000000046}"
    length = 60
    return {"properties": {
        "001A001F": "IPM.Appointment",
        "0037001F": "Series",
        appointment + "#33293/0040": utc_text(start),
        appointment + "#33294/0040": utc_text(start + timedelta(minutes=length)),
        appointment + "#33301/000B": False,
        appointment + "#33285/0003": 2,
        appointment + "#33315/000B": True,
        appointment + "#33302/0102": base64.b64encode(blob(start, length, pattern)).decode(),
    }}


def read_blob(data):
    """The pattern, the start and the changed occurrences of a stored blob."""
    at = 0

    def take(form):
        nonlocal at
        values = struct.unpack_from("<" + form, data, at)
        at += struct.calcsize("<" + form)
        return values

    reader, writer, frequency, kind, calendar = take("HHHHH")
    assert (reader, writer, calendar) == (0x3004, 0x3004, 0), "not a Gregorian pattern"
    first, period, _ = take("III")
    specific = take(("", "I", "I", "II")[kind])
    end_type, count, first_weekday, deleted = take("IIII")
    deleted_days = [date_of(day) for day in take("I" * deleted)]
    modified, = take("I")
    take("I" * modified)
    start_date, end_date = take("II")
    _, _, start_offset, _, changed = take("IIIIH")
    moved = []
    for _ in range(changed):
        new, _, old, flags = take("IIIH")
        assert flags == 0, "overrides are not read here"
        moved.append((date_of(old), date_of(new)))
    start = date_of(start_date) + timedelta(minutes=start_offset)
    wkst = WEEKDAYS[first_weekday]
    options = {"dtstart": start, "wkst": wkst}
    if end_type == 0x2021:
        options["until"] = date_of(end_date) + timedelta(hours=23, minutes=59)
    elif end_type == 0x2022:
        options["count"] = count
    freq = FREQUENCIES[frequency]
    if freq == rr.DAILY and kind == 0:
        rule = rr.rrule(rr.DAILY, interval=period // 1440, **options)
    elif kind == 1:
        rule = rr.rrule(rr.WEEKLY, interval=period, byweekday=days_of(specific[0]), **options)
    else:
        pattern = {"day": specific[0]} if kind == 2 else {"mask": specific[0], "week": specific[1]}
        chosen = month_days(pattern) if kind == 2 else place(pattern)
        if freq == rr.YEARLY:
            rule = rr.rrule(rr.YEARLY, interval=period // 12, bymonth=date_of(first).month,
                            **chosen, **options)
        else:
            rule = rr.rrule(rr.MONTHLY, interval=period, **chosen, **options)
    return rule, deleted_days, moved


def stored_occurrences(data, end):
    rule, deleted_days, moved = read_blob(data)
    days = {day.date() for day in deleted_days}
    found = [when for when in rule.between(rule._dtstart, end, inc=True)
             if when < end and when.date() not in days]
    found += [new for _, new in moved if new < end]
    return sorted(found)


def rule_occurrences(start, rule, cancelled, moved, end):
    skipped = {moment(text) for text in cancelled.split(",") if text}
    shifted = [pair.split(">") for pair in moved.split(",") if pair]
    skipped |= {moment(old) for old, _ in shifted}
    found = [when for when in rr.rrulestr(rule, dtstart=start).between(start, end, inc=True)
             if when < end and when not in skipped]
    return sorted(found + [moment(new) for _, new in shifted if moment(new) < end])


def main(command, *arguments):
    if command == "blob":
        start, pattern = arguments
        pattern = json.loads(pattern)
        pattern["mask"] = pattern.get("mask", mask_of(pattern.get("days", [])))
        print(json.dumps(message(moment(start), pattern)))
    elif command == "occurrences":
        data, end = arguments
        print("\n".join(text_of(w) for w in stored_occurrences(base64.b64decode(data), moment(end))))
    else:
        start, rule, cancelled, moved, end = arguments
        print("\n".join(text_of(w) for w in rule_occurrences(moment(start), rule, cancelled, moved,
                                                                 moment(end))))


if __name__ == "__main__":
    main(*sys.argv[1:])
