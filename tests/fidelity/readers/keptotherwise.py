"""What the stores keep otherwise than it came, as the rules of the table of fields say: the
values of the item before its trip, as a store that keeps them so gives them back. Each function
takes an item's (key, value) fields and answers them changed."""

import datetime
import re
from collections import Counter

import contacts
from table import matches

UTC = datetime.timezone.utc
ALARM_TIME = re.compile(r'^at ([+-]\d+) s')
# The phone's three levels of priority in the vCalendar that it writes, and the calendar's
# scale of nine, on which 1 to 4 are high, 5 normal and 6 to 9 low.
VCALENDAR_LEVELS = {'1': 'high', '2': 'normal', '3': 'low'}


def in_codepage(fields, pattern):
    """Every character that Windows-1252 lacks as "?"."""
    return [(key, value.encode('cp1252', 'replace').decode('cp1252')
             if matches(pattern, key) else value) for key, value in fields]


# How a store that keeps a name or an address in one field joins its parts: the parts in the
# order in which it shows them, and what stands between each two. A name's title and suffix, which
# it does not show, go.
JOINS = {
    'N': (('given', 'middle', 'family'), ' '),
    'ADR': (('pobox', 'extended', 'street', 'city', 'region', 'code', 'country'), ', '),
}
# The characters of a number that a phone dials: the rest it leaves out.
DIALLED = set('+0123456789*#pw')


def _properties(fields, pattern):
    """The parts of each name or address that the pattern names, a dictionary for each property,
    from fields in the order of the card: a part that does not follow the one before it in the
    order of the reader begins another property."""
    properties = []
    last = None
    for key, value in fields:
        if not matches(pattern, key):
            continue
        whole, _, part = key.partition('.')
        order = contacts.COMPOUND.get(whole.split(';')[0], ())
        place = order.index(part) if part in order else -1
        if last is None or last[0] != whole or place <= last[1]:
            properties.append({})
        properties[-1][part] = value
        last = (whole, place)
    return properties


def joined(fields, pattern, target):
    """The parts of each name or address that a store keeps in one field as that field, one value
    for each property that had them."""
    properties = _properties(fields, pattern)
    if not properties:
        return fields
    kept = [(key, value) for key, value in fields if not matches(pattern, key)]
    order, between = JOINS[target.partition('.')[0]]
    for parts in properties:
        text = between.join(parts[part] for part in order if parts.get(part))
        if text:
            kept.append((target, text))
    return kept


def _dialled(value):
    return ''.join(character for character in value if character in DIALLED)


def as_dialled(fields, after, pattern):
    """A number that a store keeps as a phone dials it, its digits, "+", "*", "#", "p" and "w"
    alone, as the store gave it back where it did so; one that came as it was stays."""
    got = {value for key, value in after if matches(pattern, key)}
    return [(key, _dialled(value) if matches(pattern, key) and value not in got
             and _dialled(value) in got else value) for key, value in fields]


def _one_line(value):
    return ' '.join(value.replace('\r\n', '\n').split('\n'))


def on_one_line(fields, after, pattern):
    """A text that a store keeps on one line, a blank for each line end, as the store gave it
    back where it did so; one that came as it was stays."""
    got = {value for key, value in after if matches(pattern, key)}
    return [(key, _one_line(value) if matches(pattern, key) and value not in got
             and _one_line(value) in got else value) for key, value in fields]


def _untied(value):
    """A label without what it labels: ": Telescope hut" of "+44 1223 000014: Telescope hut"."""
    return ': ' + value.partition(': ')[2]


def untied(fields, after, pattern):
    """A label of a grouped property that a store keeps without the property that it labels, as
    the store gave it back where it did so; one that came as it was stays."""
    got = {value for key, value in after if matches(pattern, key)}
    return [(key, _untied(value) if matches(pattern, key) and value not in got
             and _untied(value) in got else value) for key, value in fields]


EXTENDED_DATE = re.compile(r'(\d{4})-(\d{2})-(\d{2})')


def _basic_date(value):
    """A date of the extended form in the basic one: "20040506" of "2004-05-06"."""
    return EXTENDED_DATE.sub(r'\1\2\3', value) if EXTENDED_DATE.fullmatch(value) else value


def in_basic_form(fields, after, pattern):
    """A date that a store keeps in the basic form, as the store gave it back where it did so; one
    that came as it was stays."""
    got = {value for key, value in after if matches(pattern, key)}
    return [(key, _basic_date(value) if matches(pattern, key) and value not in got
             and _basic_date(value) in got else value) for key, value in fields]


def _with_commas(value):
    return ','.join(value.split(' '))


def names_with_commas(fields, after, pattern):
    """A part of a name that lists several names, which the reader gives one after the other,
    that a store keeps as one name with commas between them, as the store gave it back where it
    did so; one that came as it was stays."""
    got = {value for key, value in after if matches(pattern, key)}
    return [(key, _with_commas(value) if matches(pattern, key) and value not in got
             and _with_commas(value) in got else value) for key, value in fields]


def came_whole(fields, after, pattern):
    """Whether the item came back with the fields of the pattern as they were, where a store on
    the way kept them whole."""
    return sorted(pair for pair in fields if matches(pattern, pair[0])) == sorted(
        pair for pair in after if matches(pattern, pair[0]))


def phone_cut(text, units):
    """The beginning of the text that a phone which holds `units` UTF-16 code units of it keeps:
    a character beyond the Basic Multilingual Plane that would be split goes whole."""
    kept = 0
    for index, character in enumerate(text):
        kept += 2 if ord(character) > 0xFFFF else 1
        if kept > units:
            return text[:index]
    return text


def _cut_to(value, values, units, ahead):
    """The value as a store gave it back cut at the phone's length, where one of `values` is that
    cut; else the value itself. `ahead` is what the phone holds before it in the same text, a
    journal entry's summary and its line end, where the phone keeps each line end as one
    character."""
    text = value if ahead is None else value.replace('\r\n', '\n')
    cut = phone_cut((ahead or '') + text, units)[len(ahead or ''):]
    if cut == text:
        return value
    # A store on the way gives a text back without the blanks that it ends with.
    forms = {cut, cut.rstrip()} - {''}
    same = (lambda held: held) if ahead is None else (lambda held: held.replace('\r\n', '\n'))
    return next((held for held in values if same(held) in forms), value)


def shortened(fields, after, pattern, units, kept_under=lambda key: [], ahead=None):
    """A text that a store keeps up to `units` characters as the store gave it back, where it
    gave back that cut, under its own key or one that `kept_under` names for it, where the next
    store keeps it as another field; one that came whole stays as it was, and any other
    beginning of it is a difference. `ahead`, where the phone keeps the text after another in one
    field, is that other with what stands between them."""
    got = {}
    for key, value in after:
        got.setdefault(key, []).append(value)
    result = []
    for key, value in fields:
        if not matches(pattern, key):
            result.append((key, value))
            continue
        held = [value for other in [key] + kept_under(key) for value in got.get(other, [])]
        result.append((key, value if value in held else _cut_to(value, held, units, ahead)))
    return result


def level_of(value, vcalendar):
    if vcalendar:
        return VCALENDAR_LEVELS.get(value.strip(), value)
    if not value.strip().isdigit() or not 1 <= int(value) <= 9:
        return value
    number = int(value)
    return 'high' if number <= 4 else 'normal' if number == 5 else 'low'


def as_levels(fields, pattern, vcalendar):
    """A priority as its level, read on the scale of the file that holds it."""
    return [(key, level_of(value, vcalendar) if matches(pattern, key) else value)
            for key, value in fields]


def without_normal(fields, pattern):
    """Priorities as their levels with a normal one as none, as a store keeps them that holds no
    item without a level."""
    return [(key, value) for key, value in fields
            if not matches(pattern, key) or value != 'normal']


def done_or_not(fields, pattern):
    """A status that says whether a to-do is done: one that says something else, in process or
    cancelled, as one not done, which says nothing."""
    return [(key, value) for key, value in fields
            if not matches(pattern, key) or value.upper() == 'COMPLETED']


def private_or_not(fields, pattern):
    """A class as a store that marks an item private or not keeps it: a confidential item as a
    private one, and a public one as one of no class, which says the same."""
    kept = []
    for key, value in fields:
        if matches(pattern, key) and value.upper() == 'PUBLIC':
            continue
        if matches(pattern, key) and value.upper() == 'CONFIDENTIAL':
            value = 'PRIVATE'
        kept.append((key, value))
    return kept


def _alarm_offset(value):
    found = ALARM_TIME.match(value)
    return int(found.group(1)) if found else None


def _with_alarm_time(value, time):
    return ALARM_TIME.sub(lambda _: time, value, count=1)


def _is_alarm(key):
    return key.partition('.')[0] == 'VALARM'


def at_the_start(fields, pattern):
    """An alarm set after the start, "at +600 s", at the start, and what it does with it."""
    moved = []
    for key, value in fields:
        offset = _alarm_offset(value) if _is_alarm(key) and matches(pattern, key) else None
        if offset is not None and offset > 0:
            value = _with_alarm_time(value, 'at +0 s')
        moved.append((key, value))
    return moved


def _start_instant(fields):
    """The moment at which an item starts, or None for one that starts on a day or not at all."""
    for key, value in fields:
        if key.split(';')[0] == 'DTSTART':
            return _instant(value)
    return None


def _on_the_start_day(offset, start):
    """An alarm's offset from the start as a calendar server rings it: after the start at the
    start, before the start's day at its midnight on this PC's clock."""
    if offset > 0:
        return 0
    if start is None:
        return offset
    day = start.astimezone().date()
    midnight = datetime.datetime.combine(day, datetime.time()).astimezone()
    return max(offset, int((midnight - start).total_seconds()))


def on_the_start_day(fields, after, pattern):
    """An alarm that a store rings on its entry's start day, at the start at the latest, where
    the store gave it back so: one set after the start at the start, one on a day before the
    start's day at that day's midnight on this PC's clock. Where it gave the alarm back as it was
    set, as it was."""
    got = Counter((key, value) for key, value in after if matches(pattern, key))
    start = _start_instant(fields)
    kept = []
    for key, value in fields:
        offset = _alarm_offset(value) if _is_alarm(key) and matches(pattern, key) else None
        if offset is not None:
            moved = _with_alarm_time(value, 'at %+d s' % _on_the_start_day(offset, start))
            if got[(key, moved)]:
                value = moved
        kept.append((key, value))
    return kept


def _instant(text):
    try:
        return datetime.datetime.strptime(text, '%Y-%m-%dT%H:%M:%SZ').replace(tzinfo=UTC)
    except ValueError:
        return None


def _as_text(moment):
    return moment.astimezone(UTC).strftime('%Y-%m-%dT%H:%M:%SZ')


def _floating(text):
    """A floating time as the moment that it names on this PC's clock; None for another text."""
    if not text.startswith('floating '):
        return None
    try:
        return datetime.datetime.fromisoformat(text[len('floating '):]).astimezone()
    except ValueError:
        return None


def _server_ends(start):
    """The ends that a phone's calendar server gives an entry of that start: half an hour after
    a meeting's start, or 23:59 on its day where the item server keeps it; a day-long entry's
    own day, or the day after it, where the end is the first moment after the entry."""
    moment = _instant(start or '') or _floating(start or '')
    if moment is not None:
        day = moment.astimezone().date()
        last = datetime.datetime.combine(day, datetime.time(23, 59)).astimezone()
        return [_as_text(moment + datetime.timedelta(minutes=30)), _as_text(last)]
    if (start or '').startswith('date '):
        day = datetime.date.fromisoformat(start[len('date '):])
        return ['date ' + day.isoformat(), 'date ' + (day + datetime.timedelta(days=1)).isoformat()]
    return []


def _first_pass(moment):
    """The first moment that this PC's clock shows the moment's time at: an hour earlier in the
    hour that the clock passes twice as its summer time ends, where it is the second."""
    clock = moment.astimezone().replace(tzinfo=None)
    return clock.replace(fold=0).astimezone(UTC)


def at_the_first_pass(fields, after, pattern):
    """A time that a store keeps on this PC's clock alone, which names the first of the two
    moments that it shows the time at, as the store gave it back where it did so."""
    got = {value for key, value in after if matches(pattern, key)}
    changed = []
    for key, value in fields:
        moment = _instant(value) if matches(pattern, key) else None
        first = _as_text(_first_pass(moment)) if moment is not None else value
        changed.append((key, first if value not in got and first in got else value))
    return changed


def at_midnight(text):
    """A day as its midnight on this PC's clock, as a phone that keeps a time where a store keeps a
    day gets it; any other time as it is."""
    if not text.startswith('date '):
        return text
    day = datetime.date.fromisoformat(text[len('date '):])
    return _as_text(datetime.datetime.combine(day, datetime.time()).astimezone())


def _first_of(fields, name):
    """The value of the item's first field of that name, of any kind, such as a floating start;
    None where it has none."""
    return next((value for key, value in fields if key.split(';')[0] == name), None)


def server_end(fields, after, pattern):
    """An entry's end that a phone's calendar server keeps as its own, half an hour or a day
    after the start, as the store gave it back where it did so, a floating one too; any other
    end is a difference."""
    def named(key):
        return matches(pattern, key) or matches(pattern, key.split(';')[0])

    got = {value for key, value in after if named(key)}
    forms = _server_ends(_first_of(fields, 'DTSTART'))
    kept = next((form for form in forms if form in got), None)
    return [(key, kept if kept and named(key) and value not in got else value)
            for key, value in fields]


def done_at_its_completion(fields, after, pattern):
    """A done to-do's due date that a phone keeps as the time it was done: that time where the
    store gave it back so, or none where it gave back none, and then that time as its time of
    completion where it had none; a to-do due at no time comes back due at that time where the
    store gives it so."""
    done = _first_of(fields, 'COMPLETED')
    if done is None and dict(fields).get('STATUS', '').upper() != 'COMPLETED':
        return fields
    got = [(key, value) for key, value in after if matches(pattern, key)]
    values = [value for _, value in got]
    kept = []
    for key, value in fields:
        if matches(pattern, key) and value not in values:
            if not values:
                if done is None:
                    kept.append(('COMPLETED', value))
                continue
            if done in values:
                value = done
        kept.append((key, value))
    if not any(matches(pattern, key) for key, _ in fields):
        kept += [(key, value) for key, value in got if value == done]
    return kept


def _on_this_clock(moment):
    """A UTC instant or a floating time as the moment on this PC's clock; None for another text."""
    found = _instant(moment) or _floating(moment)
    return found.astimezone() if found else None


def _due_day(moment):
    """The day that a due date names, or of a due time at midnight or at 09:00 on this PC's
    clock, which a phone takes for a due day; None for another moment."""
    if moment.startswith('date '):
        return datetime.date.fromisoformat(moment[len('date '):])
    local = _on_this_clock(moment)
    if local is None or local.time() not in (datetime.time(0, 0), datetime.time(9, 0)):
        return None
    return local.date()


def _alarm_moments(fields):
    """The moments at which the item's alarms ring, where they are given as moments."""
    moments = (_on_this_clock(value[len('at '):]) for key, value in fields
               if key == 'VALARM' and value.startswith('at '))
    return [moment for moment in moments if moment is not None]


def _due_as_kept(value, day, alarms):
    """Whether a due time is where a phone puts a due day: 09:00 of that day, or the time of the
    to-do's alarm where that rings later on that day."""
    local = _on_this_clock(value)
    if local is None or local.date() != day:
        return False
    nine = datetime.time(9, 0)
    return local.time() == nine or (local.time() > nine and local in alarms)


def due_at_its_start(fields, after, pattern):
    """A to-do that begins and has no due date, which a phone that keeps no start holds due when
    it begins, where it begins on a day or at midnight as a due day: due so where the store gave it
    back so."""
    def named(key):
        return matches(pattern, key) or matches(pattern, key.split(';')[0])

    if any(named(key) for key, _ in fields):
        return fields
    start = next((value for key, value in fields if key.split(';')[0] == 'DTSTART'), None)
    if start is None:
        return fields
    day = _due_day(start)
    alarms = _alarm_moments(fields)

    def kept(value):
        return value == start or (day is not None and _due_as_kept(value, day, alarms))

    due = next(((key, value) for key, value in after if named(key) and kept(value)), None)
    return fields + [due] if due else fields


def without_start_at_due(fields, after, pattern):
    """A to-do's start at its due time, which a phone that gives every to-do its due time as its
    start cannot tell from no start: left out where the store gave back no start. A start at any
    other time is still wanted."""
    def named(key):
        return matches(pattern, key) or matches(pattern, key.split(';')[0])

    if any(named(key) for key, _ in after):
        return fields
    due = _first_of(fields, 'DUE')
    return [(key, value) for key, value in fields
            if not (due is not None and named(key) and value == due)]


def at_nine(fields, after, pattern):
    """A due day, or a due time at midnight, that a phone keeps at 09:00 of that day, or at the
    time of the to-do's alarm where that rings later on that day, as it keeps a due time at 09:00
    then: as the store gave it back where it did so; any other time is a difference."""
    def named(key):
        return matches(pattern, key) or matches(pattern, key.split(';')[0])

    got = [(key, value) for key, value in after if named(key)]
    alarms = _alarm_moments(after)
    kept = []
    for key, value in fields:
        day = _due_day(value) if named(key) and (key, value) not in got else None
        if day is not None:
            key, value = next(((k, v) for k, v in got if _due_as_kept(v, day, alarms)),
                              (key, value))
        kept.append((key, value))
    return kept


def with_days_left_out(fields, after, pattern):
    """A series' occurrences that a store gives back with the days that the series leaves out
    among them, where it keeps no exceptions: as the store gave them back where they hold every
    one of the series' own."""
    got = [value for key, value in after if matches(pattern, key)]
    kept = []
    for key, value in fields:
        if matches(pattern, key) and value not in got:
            value = next((other for other in got if _holds_with_more(other, value)), value)
        kept.append((key, value))
    return kept


def _holds_with_more(more, fewer):
    """Whether the occurrences `more` hold every one of `fewer` up to their last and others
    besides: the days that a series leaves out, which push its later ones out of a list of the
    first few."""
    times = _times(more)
    own = {time for time in _times(fewer) if time <= times[-1]}
    return own < set(times)


def _times(occurrences):
    """The times of a list of occurrences, a day or a floating time with its word."""
    return re.findall(r'(?:(?:date|floating) )?\S+', occurrences)


def first_occurrence(fields, after, pattern, listed):
    """A series that ends, which a store keeps as its first occurrence that takes place, an item
    that does not repeat, where the store gave it back so: an endless one lists `listed`
    occurrences, one that ends fewer."""
    got = [value for key, value in after if matches(pattern, key)]
    start = _first_of(after, 'DTSTART')
    kept = []
    for key, value in fields:
        times = _times(value) if matches(pattern, key) else []
        if not got and times and len(times) < listed and start == times[0]:
            continue
        kept.append((key, value))
    return kept


def _its_day(text):
    """The forms of a time's day that a store keeps: the date, and its midnight on this PC's
    clock; a date's own forms for a date, as a store that keeps a day gives it; none for a time
    that is neither."""
    moment = _instant(text)
    if moment is not None:
        day = moment.astimezone().date()
    elif text.startswith('date '):
        day = datetime.date.fromisoformat(text[len('date '):])
    else:
        return {}
    midnight = datetime.datetime.combine(day, datetime.time()).astimezone()
    return {'date ' + day.isoformat(): None, _as_text(midnight): midnight}


def _alarms_from(fields, start, kept):
    """The alarms that count from `start` as those of an item whose start became `kept`, the same
    moments: a later offset from a moment, or the moment itself from a day."""
    moved = []
    for key, value in fields:
        offset = _alarm_offset(value) if _is_alarm(key) else None
        if offset is not None:
            ringing = start + datetime.timedelta(seconds=offset)
            time = ('at %+d s' % (ringing - kept).total_seconds() if kept
                    else 'at ' + _as_text(ringing))
            value = _with_alarm_time(value, time)
        moved.append((key, value))
    return moved


def on_its_day(fields, after, pattern):
    """A time that a store keeps as its day: as the store gave it back where that is its day,
    and where it is the start, the alarms at their moments from that day."""
    got = Counter(value for key, value in after if matches(pattern, key))
    kept = list(fields)
    for key, value in fields:
        if not matches(pattern, key):
            continue
        day = next((form for form in _its_day(value) if got[form]), None)
        if day is None:
            continue
        kept = [(k, day if (k, v) == (key, value) else v) for k, v in kept]
        if key == 'DTSTART' and _instant(value) is not None:
            kept = _alarms_from(kept, _instant(value), _its_day(value)[day])
    return kept
