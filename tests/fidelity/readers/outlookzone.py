"""The clock on which an Outlook appointment's recurrence pattern counts: the PC's, or the zone
that its user picks in the window's Time Zones box for a series of a zone's own, which Outlook
keeps as the appointment's time zone structure (PidLidTimeZoneStruct): the zone's bias from UTC
and, for a zone with summer time, the month, week, weekday and time of day of each change on the
zone's clock."""

import calendar
import datetime
import struct

UTC = datetime.timezone.utc
# A change of the clock at the last of a weekday in its month counts as its fifth week.
LAST_WEEK = 5
DAYS_PER_WEEK = 7


def day_on_pc(value):
    """A day's midnight; a time as the PC's clock shows it, a floating time already so."""
    if not isinstance(value, datetime.datetime):
        return datetime.datetime(value.year, value.month, value.day)
    if value.tzinfo is None:
        return value
    return value.astimezone().replace(tzinfo=None)


def utc_of_pc_midnight(day):
    """The moment in UTC at which a day begins on the PC's clock: its midnight, or, where the
    clock skips from the day before into the day's first hour, the end of that skip, as the
    stores reckon a time that the clock skips, by the offset in force before the change. Beirut's
    clock went from 23:59:59 on 27 March 2027 to 01:00 on 28 March: that day began at 22:00 UTC,
    where the offset after the change would give 21:00, an hour of 27 March."""
    midnight = datetime.datetime(day.year, day.month, day.day)
    moments = {midnight.replace(fold=fold).astimezone(UTC) for fold in (0, 1)}
    return min(moment for moment in moments if moment.astimezone().date() == day)


class Clock:
    """The PC's clock, or with a zone that zone's: a time as the clock shows it, and the time zone
    structure that an appointment on a zone's clock keeps."""

    def __init__(self, zone=None):
        self.zone = zone

    def wall(self, value):
        """The value on this clock, without a zone: a day is its midnight, a floating time stays
        as it is."""
        if self.zone is None or not isinstance(value, datetime.datetime) or value.tzinfo is None:
            return day_on_pc(value)
        return value.astimezone(self.zone).replace(tzinfo=None)

    def structure(self, year):
        """The zone's time zone structure in the year; None on the PC's clock."""
        if self.zone is None:
            return None
        return zone_structure(self.zone, year)


PC_CLOCK = Clock()


def clock_of(start):
    """The clock of a series that starts at `start`: its own zone's for a time in a zone, the
    PC's for a day or a floating time."""
    if not isinstance(start, datetime.datetime) or start.tzinfo is None:
        return PC_CLOCK
    return Clock(start.tzinfo)


def offset_minutes(zone, moment):
    return int(moment.astimezone(zone).utcoffset().total_seconds() // 60)


def changes_of(zone, year):
    """The changes of the zone's clock in the year: (the moment in UTC, the offset before, the
    offset after), in minutes, found hour by hour."""
    moment = datetime.datetime(year, 1, 1, tzinfo=UTC)
    end = datetime.datetime(year + 1, 1, 1, tzinfo=UTC)
    before = offset_minutes(zone, moment)
    found = []
    while moment < end:
        moment += datetime.timedelta(hours=1)
        after = offset_minutes(zone, moment)
        if after != before:
            found.append((moment, before, after))
        before = after
    return found


def system_time(wall):
    """When a change happens every year, as a SYSTEMTIME of no year: the month, the weekday
    (Sunday 0), the week of the month, and the time of day on the clock before the change."""
    days_in_month = calendar.monthrange(wall.year, wall.month)[1]
    week = (wall.day - 1) // DAYS_PER_WEEK + 1
    if wall.day + DAYS_PER_WEEK > days_in_month:
        week = LAST_WEEK
    weekday = (wall.weekday() + 1) % DAYS_PER_WEEK
    return struct.pack('<8H', 0, wall.month, weekday, week, wall.hour, wall.minute, 0, 0)


def zone_structure(zone, year):
    """The bias of the zone's standard time, the biases of its seasons from it, and the changes
    to standard and to summer time; a zone without summer time has no changes."""
    changes = changes_of(zone, year)
    to_summer = next(((moment, old) for moment, old, new in changes if new > old), None)
    to_standard = next(((moment, old) for moment, old, new in changes if new < old), None)
    no_change = struct.pack('<8H', *[0] * 8)
    if to_summer is None or to_standard is None:
        bias = -offset_minutes(zone, datetime.datetime(year, 1, 1, tzinfo=UTC))
        return struct.pack('<3i', bias, 0, 0) + struct.pack('<H', 0) + no_change \
            + struct.pack('<H', 0) + no_change
    standard = to_summer[1]
    summer = to_standard[1]
    standard_date = system_time(to_standard[0].replace(tzinfo=None)
                                + datetime.timedelta(minutes=summer))
    summer_date = system_time(to_summer[0].replace(tzinfo=None)
                              + datetime.timedelta(minutes=standard))
    return (struct.pack('<3i', -standard, 0, standard - summer) + struct.pack('<H', 0)
            + standard_date + struct.pack('<H', 0) + summer_date)
