"""Calendar items as fields for the comparison: events, to-dos and journal entries, each under
its summary, with its times as UTC instants, dates
or floating times, its rule in iCalendar's terms, its exceptions, an event's alarms as offsets
from its start and a to-do's as the moments they ring, and its first occurrences as instants. iCalendar 2.0 is read by python3-icalendar, after
python3-vobject has read the whole file too; vCalendar 1.0 by versit.py."""

import datetime
import re
from collections import namedtuple

import icalendar
import pytz
import vobject
from dateutil import rrule as rrules
from dateutil import tz

import versit

UTC = datetime.timezone.utc
PC_ZONE = tz.tzlocal()
DAY = 86400
# The seconds by which a zone's changes of summer time move an occurrence on another zone's clock,
# at most.
SHIFTS_OF_SUMMER_TIME = 3 * 3600
OCCURRENCES = 12
KINDS = {'VEVENT': 'event', 'VTODO': 'to-do', 'VJOURNAL': 'journal'}
TEXTS = ('SUMMARY', 'DESCRIPTION', 'LOCATION', 'CLASS', 'PRIORITY', 'STATUS', 'TRANSP', 'URL',
         'CONTACT', 'COMMENT', 'PERCENT-COMPLETE', 'RELATED-TO')
LISTS = ('CATEGORIES', 'RESOURCES')
# What an item may hold several of, each value whole: its attachments, by address or as Base64.
MANY = ('ATTACH',)
TIMES = ('DTSTART', 'DTEND', 'DUE', 'COMPLETED')
PEOPLE = ('ORGANIZER', 'ATTENDEE')
# What describes the calendar's record, or is read under a field of its own above.
# A series that a store's reader gives as its dates carries the rule that they come from here, so
# that the comparison knows whether a phone repeats it.
LISTED_RULE = 'X-KAVREL-LISTED-RULE'
# The rule of a series that repeats on dates that its user picked, which no phone repeats by.
LISTED_DATES = 'DATES'
RECORD = {'UID', 'DTSTAMP', 'CREATED', 'LAST-MODIFIED', 'SEQUENCE', 'RECURRENCE-ID', 'RRULE',
          'EXDATE', 'RDATE', 'GEO', 'DURATION', LISTED_RULE}


def _text(value):
    return str(value).replace('\r\n', '\n').replace('\r', '\n')


def _moment(value):
    """A date, a UTC instant, or a floating time, as text that says which."""
    if isinstance(value, datetime.datetime):
        if value.tzinfo is None:
            return 'floating ' + value.isoformat()
        return value.astimezone(UTC).strftime('%Y-%m-%dT%H:%M:%SZ')
    return 'date ' + value.isoformat()


def _rule_text(rule):
    """An iCalendar rule, its parts sorted, INTERVAL=1 left out, UNTIL as an instant."""
    parts = {}
    for name, values in rule.items():
        values = values if isinstance(values, list) else [values]
        if name == 'UNTIL':
            values = [_moment(value) for value in values]
        text = ','.join(str(value) for value in values)
        if name == 'INTERVAL' and text == '1':
            continue
        parts[name] = text
    return ';'.join('%s=%s' % item for item in sorted(parts.items()))


def _wall_time(moment, zone):
    """A moment as the clock of the zone shows it; None is this PC's zone."""
    return moment.astimezone(zone).replace(tzinfo=None)


def in_zone(wall, zone):
    """A time of the zone's clock as a moment, with the offset of its own day; a floating time
    stays one. A time that the clock shows twice, in the hour that it passes again as its summer
    time ends, is the first of its two moments, and one that the clock skips as its summer time
    begins has the offset in force before the change, as the stores read such a time."""
    if zone is None:
        return wall
    localize = getattr(zone, 'localize', None)
    if localize is None:
        return wall.replace(tzinfo=zone, fold=0)
    try:
        return localize(wall, is_dst=None)
    except pytz.AmbiguousTimeError:
        return localize(wall, is_dst=True)
    except pytz.NonExistentTimeError:
        return localize(wall, is_dst=False)


def _as_read(when):
    """A time of a zone's clock that python3-icalendar decoded, which takes the second of two
    moments that the clock shows the time at, as `in_zone` reads it; any other value as it is."""
    zone = getattr(when, 'tzinfo', None)
    if not isinstance(when, datetime.datetime) or getattr(zone, 'localize', None) is None:
        return when
    return in_zone(when.replace(tzinfo=None), zone)


def _decoded(component, name):
    """The value of the component's property, a time of a zone's clock as the stores read it."""
    return _as_read(component.decoded(name))


def _wall_until(found, zone):
    until = datetime.datetime.strptime(found.group(1), '%Y%m%dT%H%M%S').replace(tzinfo=UTC)
    return 'UNTIL=' + _wall_time(until, zone).strftime('%Y%m%dT%H%M%S')


def _occurrences(start, rule_text, exceptions):
    """A series' first occurrences as text."""
    return ' '.join(_moment(when) for when in _occurrence_times(start, rule_text, exceptions))


def _occurrence_times(start, rule_text, exceptions):
    """A series repeats at the time of day of its start's zone, whose offset changes with summer
    time; one of floating times or dates repeats on this PC's clock. Its end and its exceptions
    count on that clock too."""
    whole_days = not isinstance(start, datetime.datetime)
    if whole_days:
        start = datetime.datetime.combine(start, datetime.time())
    zone = start.tzinfo
    rule_text = re.sub(r'UNTIL=(\d{8}T\d{6})Z', lambda found: _wall_until(found, zone), rule_text)
    rule = rrules.rrulestr(rule_text, dtstart=start.replace(tzinfo=None), forceset=True)
    for exception in exceptions:
        rule.exdate(_zone_wall(exception, zone))
    found = []
    for occurrence in rule:
        found.append(occurrence.date() if whole_days else in_zone(occurrence, zone))
        if len(found) == OCCURRENCES:
            break
    return found


def _listed_times(start, component, exceptions):
    """The occurrences of a series that lists its dates that take place."""
    dates = [start]
    for rdate in _as_list(component.get('RDATE')):
        dates += [_as_read(when.dt) for when in rdate.dts]
    return [when for when in sorted(dates, key=_moment) if when not in exceptions]


def _listed_repeats_on_a_phone(component):
    """Whether a phone repeats the series that lists its dates: one without its rule does, and
    one of dates that its user picked does not."""
    rule = component.get(LISTED_RULE)
    if rule is None:
        return True
    return str(rule) != LISTED_DATES and phone_repeats(str(rule))


def _listed_by_its_rule(component, start):
    """Whether a series lists the dates that its rule gives in the zone of its start, as a store's
    reader writes a series that the store keeps in a zone of its own."""
    return component.get(LISTED_RULE) is not None and isinstance(start, datetime.datetime) \
        and start.tzinfo is not None


def _listed_on_this_pc(start, when):
    """A listed occurrence of a series by its rule as a phone keeps it: on its day, at the start's
    time of day on this PC's clock. The days count from the start, which a change of summer time
    in the series' zone moves by an hour or two; one at another time of day stays as it is."""
    days, rest = divmod((when - start).total_seconds() + SHIFTS_OF_SUMMER_TIME, DAY)
    if rest > 2 * SHIFTS_OF_SUMMER_TIME:
        return when
    return in_zone(_wall_time(start, PC_ZONE) + datetime.timedelta(days=days), PC_ZONE)


def _listed_fields(fields, component, start, exceptions, texts):
    """A series that lists its dates, as a rule's would be: its `occurrences`, or where a phone
    cannot repeat its rule, its first occurrence that takes place and the ones after it,
    `occurrences;LATER`. Those of a series that lists the dates of its rule in a zone are on this
    PC's clock, and where they differ, those in the zone are `occurrences;ZONE`."""
    dates = _listed_times(start, component, exceptions)
    if _listed_repeats_on_a_phone(component):
        in_its_zone = ' '.join(_moment(when) for when in dates[:OCCURRENCES])
        if not _listed_by_its_rule(component, start):
            return fields + [('occurrences', in_its_zone)]
        on_this_pc = ' '.join(_moment(_listed_on_this_pc(start, when))
                              for when in dates[:OCCURRENCES])
        fields = fields + [('occurrences', on_this_pc)]
        return fields + ([('occurrences;ZONE', in_its_zone)] if in_its_zone != on_this_pc else [])
    if not dates:
        return fields
    shifted = _at_occurrence(fields, component, dates[0], texts)
    return shifted + [('occurrences;LATER', ' '.join(_moment(when)
                                                     for when in dates[1:OCCURRENCES]))]


UTC_UNTIL = re.compile(r'\bUNTIL=(\d{8}T\d{6})Z')


def _pc_wall(when):
    """An exception as a time of this PC's clock; a date is its midnight, a floating time stays."""
    return _zone_wall(when, PC_ZONE)


def _zone_wall(when, zone):
    """An exception as a time of the zone's clock, None being this PC's; a date is its midnight,
    a floating time stays."""
    if not isinstance(when, datetime.datetime):
        return datetime.datetime.combine(when, datetime.time())
    return _wall_time(when, zone) if when.tzinfo is not None else when


def _utc_until(rule_text):
    """A rule's end in UTC as a moment, and the rule without it; None where it has none."""
    found_until = UTC_UNTIL.search(rule_text)
    if not found_until:
        return None, rule_text
    until = datetime.datetime.strptime(found_until.group(1), '%Y%m%dT%H%M%S').replace(tzinfo=UTC)
    return until, ';'.join(part for part in rule_text.split(';') if not part.startswith('UNTIL='))


def _days_on_this_pc(start, rule_text):
    """The occurrences of a series whose start has a zone, without its end, as a phone keeps
    them: each as (its time on the clock of the start's zone, its time on this PC's clock), the
    days that the zone's clock gives, each at the start's time of day on this PC's clock."""
    own_start = start.replace(tzinfo=None)
    first = _wall_time(start, PC_ZONE)
    for occurrence in rrules.rrulestr(rule_text, dtstart=own_start):
        days = (occurrence.date() - own_start.date()).days
        yield occurrence, first + datetime.timedelta(days=days)


def _names(exception, occurrence, zone):
    """Whether an exception names the occurrence, (its time on the clock of the start's zone, its
    time on this PC's clock): a phone, which has no zones, holds it at the occurrence's time on
    this PC's clock; the file that gave the series names it at its time on the clock of its start,
    the series' zone or, for a phone's start in UTC, UTC, which after a change of summer time that
    the PC does not share is an hour away from it."""
    in_its_zone, on_this_pc = occurrence
    return _pc_wall(exception) == on_this_pc or _zone_wall(exception, zone) == in_its_zone


def _named_occurrence(exception, start, rule_text):
    """The occurrence that an exception names, as `_days_on_this_pc` gives it; None where it
    names none up to the day after its own."""
    zone = start.tzinfo
    last = _zone_wall(exception, zone) + datetime.timedelta(days=1)
    for occurrence in _days_on_this_pc(start, _utc_until(rule_text)[1]):
        if occurrence[0] > last:
            return None
        if _names(exception, occurrence, zone):
            return occurrence
    return None


def exceptions_on_this_pc(start, rule_text, exceptions):
    """A series' exceptions as `EXDATE`s, each at the moment on this PC's clock of the occurrence
    that it cancels, where a phone holds it: a series in UTC, or in a zone whose summer time
    changes on other days than the PC's, names an occurrence after the PC's or its zone's change
    an hour away from where a phone, rightly, keeps the same exception. An exception that names
    no occurrence stays as it is, and so do those of a series of dates or floating times, which
    repeats on this PC's clock."""
    fields = []
    for exception in exceptions:
        named = None
        if isinstance(start, datetime.datetime) and start.tzinfo is not None:
            named = _named_occurrence(exception, start, rule_text)
        when = in_zone(named[1], PC_ZONE) if named else exception
        fields.append(('EXDATE', _moment(when)))
    return fields


def _taking_place(start, rule_text, exceptions, on_this_pc):
    """A series' occurrences that take place: `on_this_pc`, as a phone, which has no zones, keeps
    them, on the days that its own clock gives, each at its start's time of day on this PC's
    clock; otherwise at their times on the clock of its start. An end in UTC ends occurrences on
    that clock, and an exception cancels the occurrence that it names on either (`_names`)."""
    if not isinstance(start, datetime.datetime) or start.tzinfo is None:
        return _occurrences(start, rule_text, exceptions)
    until, rule_text = _utc_until(rule_text)
    found = []
    for occurrence in _days_on_this_pc(start, rule_text):
        wall, zone = (occurrence[1], PC_ZONE) if on_this_pc else (occurrence[0], start.tzinfo)
        moment = in_zone(wall, zone)
        if until is not None and moment > until:
            break
        if not any(_names(exception, occurrence, start.tzinfo) for exception in exceptions):
            found.append(_moment(moment))
        if len(found) == OCCURRENCES:
            break
    return ' '.join(found)


PHONE_WEEKS = {'1', '2', '3', '4', '-1'}
WEEKDAY_CODES = {'MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'}
PLACED_DAY = re.compile(r'^([+-]?\d+)?([A-Z]{2})$')


def _rule_parts(rule):
    """An iCalendar rule's parts by name, each a list of its values."""
    parts = {}
    for part in rule.upper().split(';'):
        name, _, value = part.partition('=')
        parts[name] = value.split(',')
    return parts


def _weeks_a_phone_repeats_on(parts):
    """The weeks of the month that a monthly or yearly BYDAY names, a BYSETPOS on one weekday
    being that weekday's week; None where a position picks among several days."""
    days = [PLACED_DAY.match(day.strip()) for day in parts.get('BYDAY', [])]
    if not all(days):
        return None
    if 'BYSETPOS' in parts:
        if len(days) != 1 or days[0].group(1) or 'BYMONTHDAY' in parts:
            return None
        return {str(int(position)) for position in parts['BYSETPOS']}
    return {str(int(day.group(1))) if day.group(1) else 'every' for day in days}


def phone_repeats(rule):
    """Whether a phone repeats by the iCalendar rule as it stands: by days or weeks, or by one
    week of the month (the first to the fourth, or the last), one day of the month from its
    start, or one month of the year. By the hour, on the fifth week, on the second week from the
    end, on several weeks, days of the month or months, or on a day picked by its place among
    several, it would repeat on other dates."""
    parts = _rule_parts(rule)
    frequency = parts.get('FREQ', [''])[0]
    if frequency not in ('DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'):
        return False
    if frequency == 'WEEKLY':
        return 'BYSETPOS' not in parts
    if frequency == 'DAILY':
        # Every day of some weekdays is a weekly rule on them.
        by_weekday = 'BYDAY' in parts and parts.get('INTERVAL', ['1']) == ['1'] and all(
            day.strip() in WEEKDAY_CODES for day in parts['BYDAY'])
        return not set(parts) & {'BYSETPOS', 'BYMONTHDAY', 'BYMONTH'} and (
            by_weekday or 'BYDAY' not in parts)
    if 'BYDAY' in parts:
        weeks = _weeks_a_phone_repeats_on(parts)
        if weeks is None or len(weeks) != 1 or not weeks <= PHONE_WEEKS:
            return False
    elif 'BYSETPOS' in parts:
        return False
    month_days = parts.get('BYMONTHDAY', [])
    if len(month_days) > 1 or any(day.startswith('-') for day in month_days):
        return False
    return len(parts.get('BYMONTH', [])) <= 1


def _on_first_taking_place(fields, component, rule, exceptions, texts):
    """A series that a phone cannot repeat stands there for its first occurrence that takes
    place: a cancelled or moved start is left out, and the start and end are that
    occurrence's, which lasts as each occurrence does (`lasting`)."""
    start = _decoded(component, 'DTSTART')
    times = _occurrence_times(start, rule, exceptions)
    if not times or not _starts_its_rule(start, rule) or _moment(times[0]) == _moment(start):
        return fields
    return _at_occurrence(fields, component, times[0], texts)


def _at_occurrence(fields, component, start, texts):
    """The fields of a series with its start and end those of its occurrence at `start`."""
    shifted = []
    for name, value in fields:
        if name == 'DTSTART':
            name, value = _time_field(name, start)
        elif name == 'DTEND':
            name, value = _time_field(name, ends_after(start, component, texts))
        shifted.append((name, value))
    return shifted


def _starts_its_rule(start, rule):
    """Whether the series' start is the first occurrence that its rule gives: a start off its
    rule is what a phone gets, whatever the rule's exceptions."""
    return _occurrences(start, rule, []).split(' ')[0] == _moment(start)


def _later_occurrences(start, rule, exceptions):
    """A series' occurrences after the one that the phone gets, in the start's own zone."""
    days = _occurrences(start, rule, exceptions)
    return days.partition(' ')[2] if _starts_its_rule(start, rule) else days


def _rule_fields(start, rule, text, exceptions, phone_form=False):
    """A rule by the occurrences it gives, since one series has many rules: a count or an end,
    the start's day named or not. `occurrences` are those on this PC's clock, and where the
    start's own zone changes to summer time on other days, those in that zone are
    `occurrences;ZONE`. A series that a phone cannot repeat is its start and the occurrences
    after it, `occurrences;LATER`, which a phone drops and a calendar keeps. A phone's own rule
    (`phone_form`) is one that it repeats by, on this PC's clock."""
    if start is None:
        return [('RRULE', text)]
    if not phone_form and not phone_repeats(rule):
        return [('occurrences;LATER', _later_occurrences(start, rule, exceptions))]
    on_this_pc = _taking_place(start, rule, exceptions, on_this_pc=True)
    fields = [('occurrences', on_this_pc)]
    in_its_zone = _taking_place(start, rule, exceptions, on_this_pc=False)
    if in_its_zone != on_this_pc:
        fields.append(('occurrences;ZONE', in_its_zone))
    return fields


def _time_field(name, when):
    """A floating time is the moment it names in this PC's zone, under `DTSTART;FLOATING`: a
    store that keeps it in that zone keeps its moment."""
    if isinstance(when, datetime.datetime) and when.tzinfo is None:
        return (name + ';FLOATING', _moment(when.astimezone(UTC)))
    return (name, _moment(when))


def _identity(kind, summary):
    return '%s %s' % (kind, summary)


def _without_sayings_of_nothing(kind, fields):
    """A to-do that needs action says no more than one of no status, which the phone writes for
    every to-do. Nothing of a to-do done says more than that it is done, as a share of it done
    of 100 does not, and nothing done says no more than nothing at all. A to-do done at a time
    and of no status is of the status done, which a store may give it. A start at the due time
    stays: a store may keep it, and the table says where one may go."""
    if kind != 'to-do':
        return fields
    fields = [(name, value) for name, value in fields
              if not (name == 'STATUS' and value.replace('-', ' ') == 'NEEDS ACTION')]
    names = {name.partition(';')[0] for name, _ in fields}
    if 'COMPLETED' in names and 'STATUS' not in names:
        fields.append(('STATUS', 'COMPLETED'))
    done = dict(fields).get('STATUS') == 'COMPLETED'
    return [(name, value) for name, value in fields
            if not (name == 'PERCENT-COMPLETE' and value == ('100' if done else '0'))]


# iCalendar 2.0

def _ical_component(component, moved, texts):
    """`moved` holds, by UID, the occurrences that components of their own have moved; `texts`
    the component's texts as python3-vobject reads them."""
    kind = KINDS[component.name]
    fields = []
    for name in TEXTS:
        if component.get(name) is not None:
            fields.append((name, _text(texts.get(name, component.get(name)))))
    for name in LISTS + MANY:
        fields += [(name, _text(value)) for value in texts.get(name, [])]
    if component.get('GEO') is not None:
        geo = component.get('GEO')
        fields.append(('GEO', '%s;%s' % (geo.latitude, geo.longitude)))
    for name in PEOPLE:
        for person in _as_list(component.get(name)):
            fields += _person(name, str(person), dict(person.params))
    fields += _other_ical_properties(component)
    for name in TIMES:
        if component.get(name) is not None:
            fields.append(_time_field(name, _decoded(component, name)))
    fields += _end_by_duration(kind, component, texts)
    exceptions = _exceptions_of(component, moved)
    rule = component.get('RRULE')
    repeats_on_a_phone = (phone_repeats(rule.to_ical().decode()) if rule is not None
                          else _listed_repeats_on_a_phone(component))
    start = _decoded(component, 'DTSTART') if component.get('DTSTART') is not None else None
    if repeats_on_a_phone:
        # A series that a phone cannot repeat counts its exceptions in its later occurrences.
        fields += _exception_fields(component, start, rule, exceptions)
    if rule is not None and start is not None and not phone_repeats(rule.to_ical().decode()):
        fields = _on_first_taking_place(fields, component, rule.to_ical().decode(), exceptions,
                                        texts)
    if rule is not None:
        fields += _rule_fields(start, rule.to_ical().decode(), _rule_text(rule), exceptions)
    elif component.get('RDATE') is not None and start is not None:
        fields = _listed_fields(fields, component, start, exceptions, texts)
    alarms = [child for child in component.subcomponents if child.name == 'VALARM']
    for alarm, trigger_text in zip(alarms, texts.get('TRIGGERS', [None] * len(alarms))):
        alarm.trigger_text = trigger_text
        fields += _ical_alarm(alarm, component, start, texts)
    summary = _text(texts.get('SUMMARY', component.get('SUMMARY', '')))
    return _identity(kind, summary), sorted(_without_sayings_of_nothing(kind, fields))


def _exceptions_of(component, moved):
    """The occurrences that a series leaves out: its exceptions and, of a series by a rule or of
    dates, the ones that components of their own move (`moved`, by UID)."""
    exceptions = []
    for exdate in _as_list(component.get('EXDATE')):
        exceptions += [_as_read(when.dt) for when in exdate.dts]
    if component.get('RRULE') is not None or component.get('RDATE') is not None:
        exceptions += moved.get(str(component.get('UID', '')), [])
    # An occurrence moved to another day is left out of its series on its own day once.
    return list(dict.fromkeys(exceptions))


def _series_on_this_pc(path):
    """The event series by the day or longer of the iCalendar file that a phone cannot repeat and
    whose start is the first occurrence of its rule: (name, component, start, the occurrences
    that take place, its texts as python3-vobject reads them), as a store that repeats every
    series on this PC's clock holds them."""
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not data.strip() or _is_vcal(data):
        return
    calendar = icalendar.Calendar.from_ical(data)
    moved = _moved_occurrences(calendar)
    events = calendar.walk('VEVENT')
    for component, texts in zip(events, _vobject_texts(data).get('VEVENT', [{}] * len(events))):
        rule = component.get('RRULE')
        if rule is None or component.get('RECURRENCE-ID') is not None \
                or component.get('DTSTART') is None:
            continue
        text, start = rule.to_ical().decode(), _decoded(component, 'DTSTART')
        if phone_repeats(text) or not _is_moment(start) or not _starts_its_rule(start, text):
            continue
        times = _occurrence_times(start, text, _exceptions_of(component, moved))
        if not times or not _at_the_time_of_day_of(times[0], start):
            continue
        yield _identity('event', str(component.get('SUMMARY', ''))), component, start, times, texts


def firsts_on_this_pc(path):
    """The first occurrence that takes place of each event series by the day or longer of the
    iCalendar file that a phone cannot repeat, where that is not its start, at the start's time
    of day on this PC's clock, as a store that repeats every series on that clock holds it:
    (start, end) as moments, by the name of the series, for those where that is another moment
    than the occurrence's own, as after a change of summer time that the series' zone and the PC
    do not share. The end is as long after the start as each occurrence lasts (`lasting`): the
    days of a DURATION on this PC's clock, so that a day lasts 23 or 25 hours across its change
    of summer time, and its hours, or the time from DTSTART to DTEND, in elapsed time."""
    found = {}
    for name, component, start, times, texts in _series_on_this_pc(path):
        first = _listed_on_this_pc(start, times[0])
        if _moment(first) == _moment(times[0]):
            continue
        length = lasting(component, texts)
        found[name] = (_moment(first),
                       _moment(after_duration(first, length)) if length is not None else None)
    return found


def later_on_this_pc(path):
    """The occurrences after the first that takes place of each event series by the day or
    longer of the iCalendar file that a phone cannot repeat, each on its day at the start's time
    of day on this PC's clock, as a store that repeats every series on that clock holds them and
    as `occurrences;LATER` lists them, by the name of the series, for those where one of them is
    another moment than the occurrence's own."""
    found = {}
    for name, _, start, times, _ in _series_on_this_pc(path):
        later = ' '.join(_moment(_listed_on_this_pc(start, when)) for when in times[1:])
        if later != ' '.join(_moment(when) for when in times[1:]):
            found[name] = later
    return found


# How far the lengths of a series' occurrences are listed: further than a store's user types the
# occurrences of a series without end.
LISTED_LENGTHS = 500


def lengths_of_occurrences(path):
    """The elapsed length of each occurrence of each event series of the iCalendar file whose
    occurrences do not all last as long as one another in elapsed time, as those of a DURATION
    of days across a change of summer time of their zone: by the name of the series, its
    occurrences' lengths, as timedeltas, by their starts as the reader writes them."""
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not data.strip() or _is_vcal(data):
        return {}
    calendar = icalendar.Calendar.from_ical(data)
    events = calendar.walk('VEVENT')
    found = {}
    for component, texts in zip(events, _vobject_texts(data).get('VEVENT', [{}] * len(events))):
        rule = component.get('RRULE')
        length = lasting(component, texts)
        if rule is None or component.get('RECURRENCE-ID') is not None or length is None \
                or not length.days or not _is_moment(_decoded(component, 'DTSTART')):
            continue
        lengths = {}
        for start in _every_occurrence(_decoded(component, 'DTSTART'), rule.to_ical().decode()):
            lengths[_moment(start)] = _elapsed(start, after_duration(start, length))
        if len(set(lengths.values())) > 1:
            found[_identity('event', str(component.get('SUMMARY', '')))] = lengths
    return found


def _every_occurrence(start, rule_text):
    """The occurrences of a series whose start has a zone, at the time of day of that zone, as
    far as LISTED_LENGTHS."""
    zone = start.tzinfo
    rule_text = re.sub(r'UNTIL=(\d{8}T\d{6})Z', lambda found: _wall_until(found, zone), rule_text)
    rule = rrules.rrulestr(rule_text, dtstart=start.replace(tzinfo=None))
    for number, occurrence in enumerate(rule):
        if number == LISTED_LENGTHS:
            return
        yield in_zone(occurrence, zone)


def _at_the_time_of_day_of(occurrence, start):
    """Whether the occurrence is at the start's time of day on the clock of the start's zone, as
    one of a series by the day or longer is, and one by the hour or the minute is not."""
    zone = start.tzinfo
    return _wall_time(occurrence, zone).time() == _wall_time(start, zone).time()


def lasting(component, texts=None):
    """How long each occurrence of an event or a to-do lasts, as iCalendar counts it, a Duration:
    its DURATION as the file says it (`texts`, as python3-vobject reads them, which tell 24 hours
    from a day), whose days and weeks are nominal and the rest exact, or the exact time from its
    DTSTART to its DTEND or DUE, whole days for days; None where it says neither. An occurrence
    of a series with an end lasts as long as the first in elapsed time, across a change of
    summer time too, and one with a DURATION of a day lasts a day on the clock."""
    end_name = 'DUE' if component.name == 'VTODO' else 'DTEND'
    if component.get('DTSTART') is None:
        return None
    start = _decoded(component, 'DTSTART')
    if component.get(end_name) is not None:
        end = _decoded(component, end_name)
        if not isinstance(start, datetime.datetime):
            return Duration(end - start, datetime.timedelta(0))
        return Duration(datetime.timedelta(0), end.astimezone(UTC) - start.astimezone(UTC))
    if component.get('DURATION') is not None:
        return duration_of((texts or {}).get('DURATION') or component.decoded('DURATION'))
    return None


def ends_after(start, component, texts=None):
    """The end of the entry's occurrence that starts at `start`, as iCalendar counts it
    (`lasting`); None for an entry that says no end."""
    length = lasting(component, texts)
    return after_duration(start, length) if length is not None else None


def _exception_fields(component, start, rule, exceptions):
    """The exceptions of a series at the occurrences that they cancel on this PC's clock: by its
    rule, or by the rule whose dates it lists in a zone; those of a series of other dates as they
    stand."""
    if rule is not None and start is not None:
        return exceptions_on_this_pc(start, rule.to_ical().decode(), exceptions)
    if _listed_by_its_rule(component, start):
        return [('EXDATE', _moment(_listed_on_this_pc(start, when) if _is_moment(when) else when))
                for when in exceptions]
    return [('EXDATE', _moment(when)) for when in exceptions]


def _elapsed(start, end):
    """The elapsed time from a start to an end, on this PC's clock for floating times; whole days
    for days."""
    if not isinstance(start, datetime.datetime):
        return end - start
    return end.astimezone(UTC) - start.astimezone(UTC)


def _is_moment(when):
    return isinstance(when, datetime.datetime) and when.tzinfo is not None


def _end_by_duration(kind, component, texts):
    """An event that lasts for a DURATION ends, and a to-do that does is due, that long after its
    start, its DURATION as the file says it (`texts`, as python3-vobject reads them): a store
    that keeps the end in place of the duration keeps it."""
    end = 'DUE' if kind == 'to-do' else 'DTEND'
    if component.get(end) is not None or component.get('DTSTART') is None \
            or component.get('DURATION') is None:
        return []
    lasting = duration_of(texts.get('DURATION') or component.decoded('DURATION'))
    return [_time_field(end, after_duration(_decoded(component, 'DTSTART'), lasting))]


# A DURATION as iCalendar counts it: its days and weeks, which are nominal, and the rest, which is
# exact; each a timedelta with the duration's sign.
Duration = namedtuple('Duration', 'days exact')
DURATION_TEXT = re.compile(r'([+-])?P(?:(\d+)W)?(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?')


def duration_of(value):
    """A DURATION of its text, where "PT24H" is 24 hours and "P1D" a day, or of a timedelta,
    which tells them apart no more than python3-icalendar does: its whole days are days. A
    Duration stays as it is."""
    if isinstance(value, Duration):
        return value
    if isinstance(value, datetime.timedelta):
        days = datetime.timedelta(days=abs(value).days)
        days = -days if value < datetime.timedelta(0) else days
        return Duration(days, value - days)
    found = DURATION_TEXT.fullmatch(value.strip().upper())
    if not found:
        raise ValueError('"%s" is no DURATION' % value)
    sign = -1 if found.group(1) == '-' else 1
    weeks, days, hours, minutes, seconds = (int(part or 0) for part in found.groups()[1:])
    return Duration(sign * datetime.timedelta(weeks=weeks, days=days),
                    sign * datetime.timedelta(hours=hours, minutes=minutes, seconds=seconds))


def days_after(given, duration):
    """The moment that the days and weeks of a Duration give after a time, on the clock that the
    time is on: its zone's, UTC's, or for a floating time this PC's. A time that the clock skips
    has the offset of the clock before the skip, as iCalendar reads it."""
    wall = given.replace(tzinfo=None) + duration.days
    zone = given.tzinfo
    return in_zone(wall, zone) if zone is not None else wall.astimezone()


def after_duration(given, duration):
    """The time a Duration after `given`, as iCalendar counts it: its days and weeks on the clock
    that the time is on (days_after), and the rest in elapsed time, so that a day after 10:00 in
    Berlin is 10:00 on the next day there also across its change of summer time, and an hour and
    a half after 01:00 on the night that the clock skips from 02:00 to 03:00 is 03:30. A day moves
    by days alone; a floating time stays one."""
    if not isinstance(given, datetime.datetime):
        return given + duration.days
    end = days_after(given, duration).astimezone(UTC) + duration.exact
    return end if given.tzinfo is not None else end.astimezone().replace(tzinfo=None)


def _as_list(value):
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


# The parameters of an attendee that say what one without them is: an individual, required, not
# yet answered, and asked for no answer.
PERSON_DEFAULTS = {('CUTYPE', 'INDIVIDUAL'), ('ROLE', 'REQ-PARTICIPANT'),
                   ('PARTSTAT', 'NEEDS-ACTION'), ('RSVP', 'FALSE')}


def _person(name, address, params):
    """An organiser or an attendee: its address, and each of its parameters as a part of its
    own, "ATTENDEE.PARTSTAT", whose value names the address; a parameter that says no more than
    its absence is left out."""
    fields = [(name, address)]
    for param, value in sorted(params.items()):
        if (param.upper(), str(value).upper()) in PERSON_DEFAULTS:
            continue
        fields.append(('%s.%s' % (name, param.upper()), '%s: %s' % (address, value)))
    return fields


def _other_ical_properties(component):
    """The properties that no field above reads, such as X- properties of other programs, with
    their parameters in the key."""
    known = set(TEXTS) | set(LISTS) | set(MANY) | set(TIMES) | set(PEOPLE) | RECORD
    fields = []
    for name, value in component.property_items(recursive=False):
        if name in known or name in ('BEGIN', 'END'):
            continue
        params = ''.join(';%s=%s' % item for item in sorted(value.params.items()))
        fields.append((name + params, _text(value)))
    return fields


def _ical_alarm(alarm, component, start, texts=None):
    """An alarm as its time, `VALARM`, and what it does at that time: its action, text,
    recipient, sound and repetition, each a field of its own whose value names the time;
    `texts` are the component's, as python3-vobject reads them."""
    when = _ical_trigger(alarm, start, component, texts)
    fields = [('VALARM', when)]
    for name in ('ACTION', 'DESCRIPTION', 'SUMMARY', 'ATTENDEE', 'ATTACH'):
        for value in _as_list(alarm.get(name)):
            fields.append(('VALARM.' + name.lower(), '%s: %s' % (when, _text(value))))
    if alarm.get('REPEAT') is not None:
        every = alarm.decoded('DURATION') if alarm.get('DURATION') is not None else None
        fields.append(('VALARM.repeat', '%s: %s times every %s s' % (
            when, alarm.get('REPEAT'), int(every.total_seconds()) if every else '?')))
    return fields


def _ringing(when):
    """The moment a to-do's alarm rings, as text: a date at its midnight and a floating time on
    this PC's clock."""
    if not isinstance(when, datetime.datetime):
        when = datetime.datetime.combine(when, datetime.time())
    return 'at ' + _moment(when.astimezone(UTC))


def trigger_offset(alarm):
    """An alarm's TRIGGER of an offset as iCalendar counts it, a Duration: its text as the file
    says it (`trigger_text`, as python3-vobject reads it), whose days and weeks are nominal and
    the rest exact, as a DURATION's; None for a trigger of its own moment."""
    trigger = alarm.decoded('TRIGGER')
    if not isinstance(trigger, datetime.timedelta):
        return None
    return duration_of(getattr(alarm, 'trigger_text', None) or trigger)


def rings_after(base, offset):
    """When an alarm of the offset (a Duration) from a time rings: its days on the time's clock,
    the rest in elapsed time (after_duration), a day from its midnight on this PC's clock."""
    if not isinstance(base, datetime.datetime):
        base = datetime.datetime.combine(base, datetime.time())
    return after_duration(base, offset)


def _alarm_base(alarm, component):
    """The time that an alarm's offset counts from: the entry's first start, or for an alarm
    related to the end an event's end (`ends_after`) or a to-do's due time; None where the entry
    lacks it."""
    related = alarm['TRIGGER'].params.get('RELATED', 'START').upper() == 'END'
    if component.name == 'VTODO':
        name = 'DUE' if related else 'DTSTART'
        return _decoded(component, name) if component.get(name) is not None else None
    if component.get('DTSTART') is None:
        return None
    start = _decoded(component, 'DTSTART')
    if not related:
        return start
    return ends_after(start, component, {'DURATION': getattr(component, 'duration_text', None)})


def trigger_elapsed(alarm, component):
    """The elapsed time from the time that an alarm of an offset counts from (_alarm_base) to
    when it rings (rings_after), with the texts of the entry's DURATION and TRIGGER
    (keep_duration_texts); a day from a day is 24 hours."""
    offset = trigger_offset(alarm)
    base = _alarm_base(alarm, component)
    if not isinstance(base, datetime.datetime):
        return offset.days + offset.exact
    return _elapsed(base, rings_after(base, offset))


def _todo_trigger(alarm, component):
    """A to-do's alarm as the moment it rings, which is what a store that keeps a to-do's start as
    its day, or gives it one of its own, keeps: its own time, or its offset from the start or,
    related to the end, from the due time (rings_after). An offset from a time that the to-do
    lacks stays one, a day as 24 hours."""
    offset = trigger_offset(alarm)
    if offset is None:
        return _ringing(alarm.decoded('TRIGGER'))
    related = alarm['TRIGGER'].params.get('RELATED', 'START').upper()
    base_name = 'DUE' if related == 'END' else 'DTSTART'
    if component.get(base_name) is None:
        return 'at %+d s' % (offset.days + offset.exact).total_seconds()
    return _ringing(rings_after(_decoded(component, base_name), offset))


def _ical_trigger(alarm, start, component=None, texts=None):
    """An event's alarm as its offset from the start in elapsed time, one related to the end
    counted from the end as iCalendar counts it (`ends_after`), or as its own moment. An offset
    of days from a time rings at that time of the clock that many days away (rings_after), a day
    before 09:00 the morning after a change of summer time 23 or 25 hours before; one from a day
    counts a day as 24 hours."""
    if component is not None and component.name == 'VTODO':
        return _todo_trigger(alarm, component)
    offset = trigger_offset(alarm)
    if offset is None:
        trigger = alarm.decoded('TRIGGER')
        if _is_moment(start):
            return 'at %+d s' % (trigger - start).total_seconds()
        return 'at ' + _moment(trigger)
    related = alarm['TRIGGER'].params.get('RELATED', 'START').upper()
    end = ends_after(start, component, texts) if (
        related == 'END' and component is not None and start is not None) else None
    base = end if end is not None else start
    if not isinstance(base, datetime.datetime):
        seconds = (offset.days + offset.exact).total_seconds()
        if end is not None:
            seconds += _elapsed(start, end).total_seconds()
        return 'at %+d s' % seconds
    return 'at %+d s' % _elapsed(start, rings_after(base, offset)).total_seconds()


def _moved_occurrences(calendar):
    """The occurrences that components with a RECURRENCE-ID move, by the UID of their series."""
    moved = {}
    for component in calendar.walk():
        if component.name in KINDS and component.get('RECURRENCE-ID') is not None:
            moved.setdefault(str(component.get('UID', '')), []).append(
                _decoded(component, 'RECURRENCE-ID'))
    return moved


def _vobject_texts(data):
    """The texts of each event, to-do and journal entry as python3-vobject reads them, by kind in
    the file's order, and the texts of each list, all its lines' in turn: python3-icalendar
    undoes a backslash's escape twice, so that "C:\\new" would read as a line break, and splits a
    list at an escaped comma too, so that "A\\,B,C" would read as three texts; and a DURATION's
    text, which python3-icalendar reads as a timedelta, whose 24 hours are a day."""
    found = {}
    # Read untransformed, a DURATION keeps its text, which tells 24 hours from a day.
    untransformed = vobject.readOne(data, transform=False).getChildren()
    for child, raw in zip(vobject.readOne(data).getChildren(), untransformed):
        if child.name in KINDS:
            texts = {name: child.contents[name.lower()][0].value for name in TEXTS
                     if name.lower() in child.contents}
            if 'duration' in raw.contents:
                texts['DURATION'] = raw.contents['duration'][0].value
            texts['TRIGGERS'] = [_trigger_text(alarm) for alarm in raw.contents.get('valarm', [])]
            for name in LISTS:
                texts[name] = [text for line in child.contents.get(name.lower(), [])
                               for text in _as_list(line.value)]
            for name in MANY:
                texts[name] = [line.value for line in child.contents.get(name.lower(), [])]
            found.setdefault(child.name, []).append(texts)
    return found


def _trigger_text(alarm):
    """The text of an alarm's TRIGGER as the file says it, None without one."""
    if 'trigger' not in alarm.contents:
        return None
    return alarm.contents['trigger'][0].value


def keep_duration_texts(calendar, data):
    """Gives each event, to-do and journal entry of the calendar that python3-icalendar read from
    the iCalendar text `data` the text of its DURATION, `duration_text`, None for one without,
    and each of its alarms the text of its TRIGGER, `trigger_text`: python3-icalendar reads
    "PT24H" as the timedelta of a day, which a change of summer time tells apart."""
    texts = _vobject_texts(data)
    for kind in KINDS:
        components = calendar.walk(kind)
        of_kind = texts.get(kind, [])
        if len(of_kind) != len(components):
            raise ValueError('python3-vobject and python3-icalendar read different components')
        for component, its_texts in zip(components, of_kind):
            component.duration_text = its_texts.get('DURATION')
            alarms = [child for child in component.subcomponents if child.name == 'VALARM']
            for alarm, text in zip(alarms, its_texts.get('TRIGGERS', [])):
                alarm.trigger_text = text


def _read_ical(data):
    """A moved occurrence counts as what it is: a day that its series leaves out, and an event
    of its own, as a store without moved occurrences keeps it. The file must be whole for
    python3-vobject too."""
    texts = _vobject_texts(data)
    calendar = icalendar.Calendar.from_ical(data)
    moved = _moved_occurrences(calendar)
    components = [component for component in calendar.walk() if component.name in KINDS]
    read = []
    for component in components:
        of_kind = texts.get(component.name, [])
        if not of_kind:
            raise ValueError('python3-vobject and python3-icalendar read different components')
        read.append(_ical_component(component, moved, of_kind.pop(0)))
    return read


# vCalendar 1.0

WEEKDAYS = ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')


def _vcal_time(text):
    text = text.strip()
    if re.fullmatch(r'\d{8}', text):
        return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:8]))
    moment = datetime.datetime.strptime(text.rstrip('Z'), '%Y%m%dT%H%M%S')
    return moment.replace(tzinfo=UTC) if text.endswith('Z') else moment


def _vcal_rule(text):
    """A vCalendar 1.0 rule in iCalendar's terms."""
    words = text.split()
    head = re.fullmatch(r'(D|W|MP|MD|YM|YD)(\d+)', words[0])
    if not head:
        return 'unreadable ' + text
    kind, interval = head.groups()
    parts = {'FREQ': {'D': 'DAILY', 'W': 'WEEKLY', 'MP': 'MONTHLY', 'MD': 'MONTHLY',
                      'YM': 'YEARLY', 'YD': 'YEARLY'}[kind], 'INTERVAL': interval}
    days, numbers, weeks = [], [], []
    for word in words[1:]:
        if word.startswith('#'):
            if word != '#0':
                parts['COUNT'] = word[1:]
        elif re.fullmatch(r'\d{8}(T\d{6}Z?)?', word):
            parts['UNTIL'] = _vcal_time(word)
        elif word in WEEKDAYS:
            days.append(word)
        elif re.fullmatch(r'\d+[+-]?|LD', word):
            numbers.append(word)
    if kind == 'MP':
        weeks = ['-' + n[:-1] if n.endswith('-') else n.rstrip('+') for n in numbers]
        parts['BYDAY'] = [w + d for w in weeks for d in days]
    elif kind == 'W' and days:
        parts['BYDAY'] = days
    elif kind == 'MD' and numbers:
        parts['BYMONTHDAY'] = ['-1' if n == 'LD' else
                               ('-' + n[:-1] if n.endswith('-') else n.rstrip('+'))
                               for n in numbers]
    elif kind == 'YM' and numbers:
        parts['BYMONTH'] = numbers
    elif kind == 'YD' and numbers:
        parts['BYYEARDAY'] = numbers
    return parts


def _is_day_entry(component):
    """The phone's entries of whole days: they start on their first day and end on the day after
    their last, at midnight."""
    kind = component.first('X-VELOAGENDAENTRYTYPE')
    return kind is not None and kind.value.strip().upper() == 'EVENT'


def _day_of(when, name):
    """A day entry's start or end as iCalendar's dates."""
    return when.date() if isinstance(when, datetime.datetime) else when


def _like(until, start):
    """An end of a rule in the kind of its start, as a rule needs it."""
    if isinstance(start, datetime.datetime) and not isinstance(until, datetime.datetime):
        until = datetime.datetime.combine(until, datetime.time(23, 59, 59), start.tzinfo)
    if isinstance(until, datetime.datetime) and isinstance(start, datetime.datetime):
        if start.tzinfo is None:
            until = until.replace(tzinfo=None)
        elif until.tzinfo is None:
            until = until.replace(tzinfo=UTC)
    return until


# vCalendar's alarms by the action of iCalendar's that does the same, and the name that iCalendar
# gives the last part of each.
VCAL_ALARMS = {'AALARM': ('AUDIO', 'attach'), 'DALARM': ('DISPLAY', 'description'),
               'MALARM': ('EMAIL', 'attendee'), 'PALARM': ('PROCEDURE', 'attach')}


def _vcal_alarm(name, prop, start, todo=False):
    """A vCalendar alarm, "time;snooze;repeats;content" (an e-mail alarm's content is its
    address and then its note), as iCalendar's fields: an event's time from its start, a
    to-do's as the moment it rings."""
    parts = prop.value.split(';')
    if not parts[0].strip():
        return []
    if todo:
        when = _ringing(_vcal_time(parts[0]))
    elif isinstance(start, datetime.datetime):
        when = 'at %+d s' % (_vcal_time(parts[0]) - start).total_seconds()
    else:
        return []
    action, last = VCAL_ALARMS[name]
    fields = [('VALARM', when), ('VALARM.action', '%s: %s' % (when, action))]
    snooze, repeats = (parts + ['', ''])[1:3]
    if repeats.strip() and repeats.strip() != '0':
        every = _vcal_duration(snooze)
        fields.append(('VALARM.repeat', '%s: %s times every %s s' % (
            when, repeats.strip(), every if every is not None else '?')))
    if len(parts) > 3 and parts[3].strip():
        fields.append(('VALARM.' + last, '%s: %s' % (when, _text(versit.unescape(parts[3])))))
    if name == 'MALARM' and len(parts) > 4 and parts[4].strip():
        fields.append(('VALARM.description', '%s: %s' % (when, _text(parts[4]))))
    return fields


def _vcal_duration(text):
    """The seconds of a vCalendar snooze time, such as "PT5M"; None when it names none."""
    found = re.fullmatch(r'P(?:(\d+)D)?(?:T(?:(\d+)H)?(?:(\d+)M)?(?:(\d+)S)?)?', text.strip())
    if not text.strip() or not found:
        return None
    days, hours_, minutes, seconds = (int(value or 0) for value in found.groups())
    return ((days * 24 + hours_) * 60 + minutes) * 60 + seconds


def _vcal_attendee(prop):
    """A vCalendar attendee as iCalendar's: the organiser is the attendee of that role."""
    params = {key: value for key, value in prop.params if key}
    name = 'ORGANIZER' if params.get('ROLE', '').upper() == 'ORGANIZER' else 'ATTENDEE'
    if name == 'ORGANIZER':
        params.pop('ROLE')
    address = prop.value.strip()
    if ':' not in address:
        address = 'mailto:' + address
    return _person(name, address, params)


def _vcal_component(component):
    kind = KINDS[component.name]
    fields = []
    for name in TEXTS:
        prop = component.first(name)
        if prop is not None:
            fields.append((name, _text(versit.unescape(prop.value))))
    for name in LISTS:
        for prop in component.all(name):
            fields += [(name, c.strip()) for c in re.split(r'[;,]', prop.value) if c.strip()]
    for prop in component.all('ATTENDEE'):
        fields += _vcal_attendee(prop)
    start = None
    whole_days = _is_day_entry(component)
    for name in TIMES:
        prop = component.first(name)
        if prop is not None and prop.value.strip():
            when = _vcal_time(prop.value)
            if whole_days and name in ('DTSTART', 'DTEND'):
                when = _day_of(when, name)
            start = when if name == 'DTSTART' else start
            fields.append(_time_field(name, when))
    exceptions = []
    for prop in component.all('EXDATE'):
        exceptions += [_vcal_time(t) for t in re.split(r'[;,]', prop.value) if t.strip()]
    rule = component.first('RRULE')
    parts = _vcal_rule(rule.value) if rule is not None else None
    if isinstance(parts, dict):
        if 'UNTIL' in parts:
            parts['UNTIL'] = _like(parts['UNTIL'], start)
        ical = icalendar.vRecur(parts).to_ical().decode()
        fields += exceptions_on_this_pc(start, ical, exceptions)
        fields += _rule_fields(start, ical, _rule_text(parts), exceptions, phone_form=True)
    else:
        fields += [('EXDATE', _moment(when)) for when in exceptions]
        if rule is not None:
            fields.append(('RRULE', parts))
    for name in VCAL_ALARMS:
        for prop in component.all(name):
            fields += _vcal_alarm(name, prop, start, todo=kind == 'to-do')
    summary = component.first('SUMMARY')
    summary = _text(versit.unescape(summary.value)) if summary is not None else ''
    return _identity(kind, summary), sorted(_without_sayings_of_nothing(kind, fields))


def _vnote_component(note):
    """A vNote, as a phone writes its notes, as the journal entry it keeps: its first line the
    summary and the lines after it the description."""
    body = note.first('BODY') or note.first('SUMMARY')
    text = _text(versit.unescape(body.value)) if body is not None else ''
    summary, _, description = text.partition('\n')
    fields = [('SUMMARY', summary)]
    if description:
        fields.append(('DESCRIPTION', description))
    return _identity('journal', summary), sorted(fields)


def _read_vcal(data):
    found = []
    for top in versit.read(data):
        if top.name == 'VNOTE':
            found.append(_vnote_component(top))
        else:
            found += [_vcal_component(c) for c in top.children if c.name in KINDS]
    return found


def vcalendar_identity(entry):
    """The identity of one vCalendar entry, "BEGIN:VEVENT" to its end, outside a calendar."""
    return _vcal_component(versit.read(entry)[0])[0]


def _is_vcal(data):
    """vCalendar 1.0, or the vNotes that a phone writes beside it."""
    upper = data.upper()
    return 'VERSION:1.0' in upper or 'BEGIN:VNOTE' in upper


def is_vcalendar(path):
    """Whether the file holds vCalendar 1.0, or a phone's vNotes."""
    return _is_vcal(open(path, encoding='utf-8-sig', newline='').read())


def day_of(moment):
    """The day on this PC's clock of a time as this reader writes it."""
    if moment.startswith('date '):
        return datetime.date.fromisoformat(moment[len('date '):])
    if moment.startswith('floating '):
        return datetime.datetime.fromisoformat(moment[len('floating '):]).date()
    instant = datetime.datetime.strptime(moment, '%Y-%m-%dT%H:%M:%SZ')
    return instant.replace(tzinfo=UTC).astimezone().date()


def starts_after(fields, window_end):
    """Whether an entry starts on the first day after a synchronisation window or later, so
    that no synchronisation carries it: a series too, whose every occurrence comes after its
    start."""
    start = next((value for key, value in fields if key.partition(';')[0] == 'DTSTART'), None)
    return start is not None and day_of(start) >= window_end


def read(path):
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not data.strip():
        return []
    items = _read_vcal(data) if _is_vcal(data) else _read_ical(data)
    return [fields + [('identity', name)] for name, fields in items]


def identity(fields):
    return dict(fields)['identity']
