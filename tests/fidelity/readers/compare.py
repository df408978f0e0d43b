"""compare.py TABLE BEFORE AFTER [STORE | --allow=FIELD[=KEY|:VALUE|+VALUE|@EFFECT]
| --from=STORE | --output=STORE=FILE | --declared=STORE=FILE | --window-end=DAY
| --as-occurrences | --as-typed]...: the items of BEFORE and AFTER, field by field.

Prints one line for each field that changed, went missing or came new, naming the item, the field
and both values, and exits 1 when any did that the table of fields in TABLE does not allow: a field
that one of the STOREs along the way cannot hold ("dropped" in its row) may be missing afterwards
or differ, but comes where the item had none only as another row says; one that a store makes where
an item has none ("made from `X` where it has none", or for a done to-do alone "made from `X` where
it is done and has none") may come with the values of X, as the stores after it keep them; one that
it writes of its own ("added where it has none") may come where the item had none, named as the
store's whose output is the first along the way to hold it where --from=STORE names the store that
the items come from and --output=STORE=FILE the items as each next STORE gave them, in the order of
the way; one that it keeps otherwise comes as it keeps it ("kept as `X`", "kept as its day", "kept
as one of three levels", "kept as high or low, a normal one as none", "kept as done or not done",
"kept as private or not", "kept at the start", "kept on its start's day, at the start at the
latest", "kept as half an hour after the start", "kept as the time it was done", "kept at 09:00 of
its day", "made from its start where it has none", "left out where it is the due time", "kept with
the days that it leaves out", "kept as its first occurrence", "kept with "?" for each character
that Windows-1252 lacks", "joined into `N.family`", "shortened to N characters", which passes the
text cut at that length and finds a contact by the beginning of its name, "kept as the phone dials
it", "kept on one line", "kept without those kinds", which keeps the field as its property
alone, "kept as one name, the commas part of it", "kept without the field that it labels", which
keeps a label of a grouped property with its text alone, "kept as its date in the basic form"),
and nothing else may differ. Whatever the rows let a field do, no value afterwards holds a
control character, such as a zero character, that no value of BEFORE held. A to-do that was done,
by its status or by the time it was done, must be done afterwards, whatever the rows let go of
either. table.py says how a row names its fields. A caller's --allow=FIELD lets the field differ as
a row "dropped" would, --allow=FIELD=KEY lets it come as KEY, --allow=FIELD:VALUE lets only those
of its values go that say VALUE, or where it ends in "*", that begin so, --allow=FIELD+VALUE
lets a part of an item that had no value of the field come with VALUE where another part of the
item said VALUE, such as an attendee asked for an answer, and --allow=FIELD@EFFECT lets the field
come only as table.CALLER_EFFECTS says of the effect: "first-pass" as a row "kept as the first
moment that the PC's clock shows it" lets it, "first-on-pc-clock" the start or end of a series
that a phone cannot repeat at the start's time of day on the PC's clock, "on-pc-clock" the later
occurrences of such a series each on its day at that time of day, and "first-alone" those of a
series of several occurrences on one day missing, its first that takes place alone.
--declared=STORE=FILE names, a line each, the properties that STORE tells the others that it
keeps, as a SyncML phone tells its server: the rows of STORE then apply only to the fields of
those properties, since a server keeps its own of every other. A store that keeps a series "as
its occurrences" keeps those that start before DAY, the first day after the synchronisation
window; an entry that starts on DAY or later, a series too, may be missing afterwards. With
--as-occurrences, AFTER may hold a series as its occurrences, each an item of its own, as a store's
user types one that its window cannot repeat. With --as-typed, AFTER is a store as its user typed
BEFORE into it: a field that a row keeps "as a second" of a third kind may come so there, and only
there."""

import datetime
import re
import sys
import unicodedata
from collections import Counter

import calendars
import contacts
import keptotherwise
import table
from table import matches


def renames_of(rules):
    """The fields that a store keeps under another key, such as an address of a kind that it
    keeps without its kind: (pattern, key, whether it may be dropped, the key that it may also
    come as, how many values the stores keep of that key, the store that keeps it so). "kept as
    `X` or dropped" names a field that takes a place of X when one is free."""
    return [(rule.field.key, rule.target, rule.droppable, rule.second,
             places_of(rule.second, rules), rule.store) for rule in rules
            if rule.effect == 'renamed' and rule.field.place is None]


def places_of(key, rules):
    """How many values of the key the stores keep: one fewer than the N of the `KEY#N` that one
    of them drops; None where no row counts them."""
    return min((rule.field.place - 1 for rule in rules
                if rule.effect == 'dropped' and rule.field.place is not None
                and rule.field.key == key), default=None)


def places_kept(rules, along=()):
    """The stores in the order of the way where the caller gives it (`along`), then in the
    table's, and the keys of which a store keeps a number of values, as its `KEY#N` row says:
    (store, pattern, how many it keeps). A store that the items reach first is the first to hold
    more of them than it keeps."""
    stores = list(dict.fromkeys(list(along) + [rule.store for rule in rules]))
    return stores, [(rule.store, rule.field.key, rule.field.place - 1) for rule in rules
                    if rule.effect == 'dropped' and rule.field.place is not None]


def crowded_out(fields, renames, kept_places):
    """For each field, the first store that held more values of the key that the field had there,
    as the renamings of the stores up to it make it, than it keeps; a value of a part counts by
    its part. None where no store did."""
    stores, places = kept_places
    losers = [None] * len(fields)
    there = [key for key, _ in fields]
    for store in stores:
        for at, key in enumerate(there):
            for pattern, target, *_, by in renames:
                if by == store and matches(pattern, key):
                    key = renamed_key(key, target)
            there[at] = key
        for by, pattern, kept in places:
            if by != store:
                continue
            crowds = {}
            for at, key in enumerate(there):
                if matches(pattern, key):
                    crowds.setdefault(key.partition('.')[2], []).append(at)
            for crowd in crowds.values():
                for at in crowd if len(crowd) > kept else ():
                    losers[at] = losers[at] or store
    return losers


def drops_of(rules):
    """The stores that drop a field of the pattern, whichever key it has: (store, pattern)."""
    return [(rule.store, rule.field.key) for rule in rules
            if rule.effect == 'dropped' and rule.field.place is None]


def renamed(fields, renames, arrived=(), kept_places=((), ()), drops=()):
    """The fields as the stores keep them, (key, value, whether it may be missing, the store that
    renamed it last, the first store whose renaming lets it go; each store None where none did);
    a part stays
    the same part of the new key. A field that `arrived` holds as it was, where a store on the way
    kept what the other one renames, stays as it was; one that it holds as a store on the way
    renamed it, which the next one renames again, stays as that store kept it. A field that may
    also come as a second key is kept so where it did not come under the first, the item leaves
    a place of the second key free, and `arrived` holds its value there once more than the item
    had it. A field that a store held among more values of its key there than it keeps, as
    `kept_places` says, is that store's to lose where it is the first of the stores to let it
    go. A field that a store drops under the key that it came with may be missing under the key
    that another store keeps it as, since the trip can reach that store first: a server that
    holds a card and knows no `ANNIVERSARY` gives the phone none to keep as `X-ANNIVERSARY`."""
    result = []
    spare = Counter(arrived) - Counter(fields)
    held = Counter(key for key, _ in fields)
    arrived = set(arrived)
    for came, value in fields:
        key = came
        optional = False
        renamer = None
        dropper = None
        for pattern, target, droppable, second, places, store in renames:
            if (key, value) in arrived:
                break
            if matches(pattern, key):
                key = renamed_key(key, target, value, arrived)
                renamer = store
                if droppable and not dropper:
                    dropper = store
                free = places is None or held[second] < places
                if second and free and (key, value) not in arrived and spare[(second, value)]:
                    spare[(second, value)] -= 1
                    held[second] += 1
                    key = second
                optional = optional or droppable
        lost_first = next((store for store, pattern in drops
                           if renamer and store != renamer and matches(pattern, came)), None)
        result.append((key, value, optional or bool(lost_first), renamer, dropper or lost_first))
    losers = crowded_out(fields, renames, kept_places)
    first = {store: at for at, store in enumerate(kept_places[0])}
    return [(key, value, optional, renamer,
             min((store for store in (dropper, loser) if store), key=first.get, default=None))
            for (key, value, optional, renamer, dropper), loser in zip(result, losers)]


def renamed_key(key, target, value=None, arrived=()):
    """The key that a store keeps the field under: the target, or for a target of any kind
    ("TEL;*"), the key of that kind that holds the value after the trip, if one does."""
    if '*' in target:
        return next((other for other, got in arrived if got == value and matches(target, other)),
                    key)
    _, dot, part = key.partition('.')
    return target if '.' in target else target + dot + part


def kept_under(key, renames):
    """The keys that the stores may keep a field under besides its own, such as the business
    address that takes a phone's address of no kind."""
    return [renamed_key(key, target) for pattern, target, _, _, _, _ in renames
            if '*' not in target and matches(pattern, key)]


def keeps_series_as_occurrences(rules, typed_as_occurrences):
    """Whether a store on the way keeps a series as its occurrences, each an item of its own, or
    its user typed them so."""
    return typed_as_occurrences or any(rule.effect == 'occurrences' for rule in rules)


def times_of(occurrences):
    """The times that a series' occurrences list, each as the calendar reader writes a time."""
    return re.findall(r'(?:(?:date|floating) )?\S+', occurrences)


def in_window(occurrences, window_end):
    """The occurrences that start before the first day after the window."""
    if window_end is None:
        return occurrences
    return ' '.join(when for when in times_of(occurrences) if calendars.day_of(when) < window_end)


def within_the_window(name, old, new, window_end, report):
    """The items of one name that the other store may hold: where it holds fewer, those but the
    entries that start after the synchronisation window, which stay where they were."""
    if window_end is None or len(old) == len(new):
        return old
    inside = [fields for fields in old if not calendars.starts_after(fields, window_end)]
    if len(inside) != len(new):
        return old
    for fields in old:
        if calendars.starts_after(fields, window_end):
            report.append('%s: the entry on %s starts after the synchronisation window '
                          '(allowed)' % (name, start_of(fields)))
    return inside


# How the calendar reader says that a time is a day or a floating time.
TIME_KINDS = ('date ', 'floating ')


def kind_of_time(text):
    """"date ", "floating ", or "" for a moment in UTC."""
    return next((prefix for prefix in TIME_KINDS if text.startswith(prefix)), '')


def moment_of(text):
    """A time as the calendar reader writes it, as a datetime: a day at its midnight."""
    prefix = kind_of_time(text)
    if prefix:
        return datetime.datetime.fromisoformat(text[len(prefix):])
    return datetime.datetime.strptime(text, '%Y-%m-%dT%H:%M:%SZ')


def time_text(moment, kind):
    """A datetime as the calendar reader writes a time of the kind."""
    if kind == 'date ':
        return kind + moment.date().isoformat()
    if kind == 'floating ':
        return kind + moment.isoformat()
    return moment.strftime('%Y-%m-%dT%H:%M:%SZ')


def time_field(fields, name):
    """The value of DTSTART or DTEND, whatever kind of time it is."""
    return next((value for key, value in fields if key.partition(';')[0] == name), None)


def shape_of(fields, lengths=None):
    """What every occurrence of one series has alike: its fields but its times, and its length;
    one that lasts as long as `lengths` says of its start (calendars.lengths_of_occurrences),
    which a DURATION of days makes 23 or 25 hours across a change of summer time, lasts as the
    file says."""
    start, end = time_field(fields, 'DTSTART'), time_field(fields, 'DTEND')
    length = moment_of(end) - moment_of(start) if start and end else None
    others = sorted((key, value) for key, value in fields
                    if key.partition(';')[0] not in ('DTSTART', 'DTEND'))
    if length and lengths and lengths.get(start) == length:
        return others + [('lasting', 'as the file says')]
    return others + ([('lasting', '%d s' % length.total_seconds())] if length else [])


def unlike_occurrences(name, occurrences, lengths=None):
    """A line for each occurrence that differs from the first in more than its day, or in its
    length where `lengths` gives the one of its start."""
    first = shape_of(occurrences[0], lengths)
    return ['%s: the occurrence on %s differs from the first: %s, was %s'
            % (name, start_of(one), describe(shape_of(one, lengths)), describe(first))
            for one in occurrences[1:] if shape_of(one, lengths) != first]


# The field of a series' occurrences: all of them, or where a phone cannot repeat its rule, those
# after its first that takes place.
SERIES_OCCURRENCES = ('occurrences', 'occurrences;LATER')
# The fields of all of a series' occurrences: on the PC's clock, and in its own zone.
ZONED_OCCURRENCES = ('occurrences', 'occurrences;ZONE')


def occurrences_key(fields):
    """The field under which an item lists the occurrences of its series; None for no series."""
    return next((key for key, _ in fields if key in SERIES_OCCURRENCES), None)


def folded_occurrences(key, occurrences):
    """Occurrences, each an item of its own, as the one series of the key: the fields of the
    first, and the starts of all or of those after the first."""
    starts = [start_of(fields) for fields in occurrences[:calendars.OCCURRENCES]]
    listed = starts[1:] if key == 'occurrences;LATER' else starts
    return occurrences[0] + [(key, ' '.join(listed))]


def from_its_first_taking_place(series, key, lengths=None):
    """A series as a store that keeps it as its occurrences holds it: where the file cancels or
    moves the occurrence at its start, it starts at its first occurrence that takes place, and
    ends as long after, or as long as `lengths` says of that occurrence."""
    start, end = dict(series).get('DTSTART'), dict(series).get('DTEND')
    listed = times_of(dict(series).get(key, ''))
    if key != 'occurrences' or start is None or not listed or start in listed:
        return series
    if kind_of_time(listed[0]) != kind_of_time(start) or moment_of(listed[0]) < moment_of(start):
        return series
    shift = moment_of(listed[0]) - moment_of(start)
    moved = {'DTSTART': listed[0]}
    if end is not None and lengths and listed[0] in lengths:
        moved['DTEND'] = time_text(moment_of(listed[0]) + lengths[listed[0]], kind_of_time(end))
    elif end is not None:
        moved['DTEND'] = time_text(moment_of(end) + shift, kind_of_time(end))
    return [(field, moved.get(field, value)) for field, value in series]


def one_occurrence_in_window(series, new, window_end):
    """Whether the series has only its first occurrence in the window, and the store holds that
    occurrence as an entry of its own."""
    if any(occurrences_key(fields) for fields in new):
        return False
    key = occurrences_key(series)
    later = 0 if key == 'occurrences;LATER' else 1
    return len(times_of(in_window(dict(series)[key], window_end))) == later


def at_the_times_of_its_zone(name, series, folded, window_end, report):
    """A series in the window as a store that keeps it as its occurrences may hold it: each at
    its time in the series' own zone, `occurrences;ZONE`, where nothing on the way put the series
    on the PC's clock, as its user types it or as a store that keeps zones gives it. Those are
    then the occurrences wanted of it; the ones on the PC's clock, an hour away after a change of
    summer time that the PC does not share, are how a store without zones, such as a phone, keeps
    the series. Where it holds them on the PC's clock, the series stays as it is."""
    series = [(field, in_window(value, window_end) if field in ZONED_OCCURRENCES else value)
              for field, value in series]
    in_its_zone = dict(series).get('occurrences;ZONE')
    held = dict(folded).get('occurrences')
    if in_its_zone is None or held != in_its_zone or held == dict(series).get('occurrences'):
        return series
    report.append('%s: kept as its occurrences at their times in its own zone (allowed)' % name)
    return [('occurrences', in_its_zone) if field == 'occurrences' else (field, value)
            for field, value in series if field != 'occurrences;ZONE']


def as_series(name, old, new, window_end, report, lengths=None):
    """The items of one name from a store that keeps a series as its occurrences: those that
    are not items of their own in the original, such as a moved occurrence, are the series again,
    with the fields of the first and the starts of all as its `occurrences`, or of those after
    the first as its `occurrences;LATER`; the original keeps the occurrences of its series that
    lie in the window, on the PC's clock or in its own zone as the store holds them. A series of
    one occurrence in the window is one item there, as a single entry is. Items that do not fold
    stay as they are. Also the lines for occurrences that differ from the first in more than
    their day; `lengths` gives the series' occurrences' lengths where they differ
    (calendars.lengths_of_occurrences)."""
    series = [fields for fields in old if occurrences_key(fields)]
    if len(series) != 1 or len(new) < len(old) or not new:
        return old, new, []
    if len(new) == len(old) and not one_occurrence_in_window(series[0], new, window_end):
        return old, new, []
    key = occurrences_key(series[0])
    occurrences = list(new)
    for single in old:
        same = [fields for fields in occurrences if start_of(fields) == start_of(single)]
        if single is not series[0] and not same:
            return old, new, []
        if single is not series[0]:
            occurrences.remove(same[0])
    occurrences.sort(key=start_of)
    folded = folded_occurrences(key, occurrences)
    windowed = [(field, in_window(value, window_end) if field == key else value)
                for field, value in series[0]]
    if key == 'occurrences':
        windowed = at_the_times_of_its_zone(name, series[0], folded, window_end, report)
    kept = from_its_first_taking_place(windowed, key, lengths)
    singles = [fields for fields in new if not any(fields is one for one in occurrences)]
    return ([kept if fields is series[0] else fields for fields in old], [folded] + singles,
            unlike_occurrences(name, occurrences, lengths))


def items_of(module, path):
    """The items of the file, a card's fields in its order, so that the parts of each of its
    names and addresses can be told apart."""
    return module.read(path, ordered=True) if module is contacts else module.read(path)


def reader_of(path):
    return contacts if path.lower().endswith('.vcf') else calendars


def by_identity(items, module, rules=()):
    """The items by the name that the readers give them, as the stores keep it: a store that
    keeps its text in a code page names the item with "?" for each character that it lacks."""
    found = {}
    for fields in items:
        named = fields
        for rule in rules:
            if rule.effect == 'codepage':
                named = keptotherwise.in_codepage(named, rule.field.key or '*')
            elif rule.effect == 'joined':
                named = keptotherwise.joined(named, rule.field.key, rule.target)
        found.setdefault(module.identity(named), []).append(fields)
    return found


def joined_names(items, module, rules):
    """The name of each item as it came by the name under which by_identity finds it, where a
    store on the way joins the parts of a name: a store that kept the name whole gives it back
    so."""
    names = {}
    for name, found in by_identity(items, module, rules).items():
        for fields in found:
            names.setdefault(module.identity(fields), name)
    return {whole: name for whole, name in names.items() if whole != name}


def with_names_joined(after, joined):
    """The items of `after` that came back with their name whole under the name that the
    comparison finds them by."""
    found = {}
    for name, items in after.items():
        found.setdefault(joined.get(name, name), []).extend(items)
    return found


def cuts_names(rules):
    """Whether a store on the way keeps a contact's name up to a length of its own."""
    return any(rule.effect == 'shortened' and rule.field.key and matches(rule.field.key, 'N.family')
               for rule in rules)


def with_whole_names(before, after):
    """The contacts of `after` whose family name a store cut short under the name that they had
    before: an item that is not there by its name is the one item of `before`, missing in `after`,
    whose given name is the same and whose family name begins with its own."""
    found = {}
    for name, items in after.items():
        family, _, given = name.partition(';')
        whole = [other for other in before if other not in after
                 and other.partition(';')[2] == given and other.startswith(family)]
        found.setdefault(whole[0] if name not in before and len(whole) == 1 else name,
                         []).extend(items)
    return found


def start_of(fields):
    """Items of one name pair by their start."""
    return dict(fields).get('DTSTART', '')


def describe(values):
    text = repr(values)
    return text if len(text) <= 160 else text[:140] + '... (%d characters)' % len(text)


def describe_change(old, new):
    """Two values that differ: whole when short, else where they first part."""
    if len(old) != 1 or len(new) != 1 or len(repr(old + new)) <= 240:
        return 'from %s to %s' % (describe(old), describe(new))
    first, second = old[0], new[0]
    at = next((i for i, (a, b) in enumerate(zip(first, second)) if a != b),
              min(len(first), len(second)))
    return 'at character %d of %d: %r became %r' % (at, len(first), first[max(0, at - 20):at + 20],
                                                    second[max(0, at - 20):at + 20])


def without_missing_optional(old, new, optional):
    """The values wanted, less those that may be dropped and did not come; one that a store left
    out beyond those it keeps is no longer wanted."""
    kept = list(old)
    for value in optional:
        if value not in new and value in kept:
            kept.remove(value)
    return kept


def is_made(key, old, new, wanted, got, made, made_as_kept):
    """Whether a field that the item lacked came as a store makes it from another field: from
    that field as it was, or as it came back, where a store on the way kept it otherwise before
    the one that makes the field took it, or as the stores after the one that makes it keep it."""
    if old:
        return False
    if key in made_as_kept and new == sorted(made_as_kept[key]):
        return True
    return any(matches(pattern, key)
               and new in (sorted(wanted.get(source, [])), sorted(got.get(source, [])))
               for pattern, source in made)


def made_fields(before, after, rules):
    """The fields that a store makes where the item has none ("made from `X` where it has none"),
    with the values of X, under the key that they came as: only those that the item lacked and
    that came. A day of X is its midnight on this PC's clock, as the phone that makes the field
    holds it."""
    made = []
    for rule in rules:
        if rule.effect != 'made' or any(matches(rule.field.key, key) for key, _ in before):
            continue
        came = next((key for key, _ in after if matches(rule.field.key, key)), None)
        if came is not None:
            made += [(came, keptotherwise.at_midnight(value)) for key, value in before
                     if key == rule.target]
    return made


def made_and_kept(before, after, rules, formats):
    """The values of the fields that a store makes where the item has none, as the stores after it
    keep them otherwise, by key: a done to-do's time of completion that a phone makes of its due
    time, which a store that keeps it as its day gives back at that day's midnight."""
    made = made_fields(before, after, rules)
    if not made:
        return {}
    keys = {key for key, _ in made}
    kept, _ = as_kept(before + made, after, rules, formats)
    found = {}
    for key, value in kept:
        if key in keys:
            found.setdefault(key, []).append(value)
    return found


def is_a_zone_of_utc(key):
    """Whether a field that the item lacked and a store on the way drops is the occurrences of a
    series in its own zone: a store without zones, such as a phone, gives the series that it
    repeats on the PC's clock with its times in UTC, which the reader takes for a series in UTC
    with occurrences of their own there after a change of the PC's summer time. That is no zone
    of the item's; its occurrences on the PC's clock are compared all the same."""
    return key == 'occurrences;ZONE'


def new_from_nothing_allowed(allowing):
    """Whether a field that the item lacked may come where only rows that drop it name it: a
    caller's --allow lets its field differ every way."""
    return 'the caller' in allowing


def is_done(fields):
    """Whether a to-do's fields say that it is done: by its status, or by the time at which it
    was done."""
    return any((key == 'STATUS' and value.upper() == 'COMPLETED')
               or (key.partition(';')[0] == 'COMPLETED' and value) for key, value in fields)


def stays_done(name, before, after, report):
    """A to-do done before its trip is done after it, whatever the stores on the way keep of its
    status and of the time it was done: a row that lets one of them go lets neither take the
    other with it. Answers the count of faults, 0 or 1."""
    if not is_done(before) or is_done(after):
        return 0
    said = [(key, value) for key, value in after
            if key.partition(';')[0] in ('STATUS', 'COMPLETED')]
    report.append('%s: done before, open after, %s' % (
        name, 'with %s' % describe(said) if said else 'with neither a status nor a completion'))
    return 1


def is_series(fields):
    """Whether the item repeats: the calendar reader gives it occurrences."""
    return any(key.startswith('occurrences') for key, _ in fields)


# Rules that a store follows only for an item of one state, as a done to-do given its due time as
# the time it was done: the rule that they are where the item is so, by effect. A row whose list
# of fields ends in "of a series" holds for a series alone.
CONDITIONAL_EFFECTS = {'made-when-done': ('made', is_done)}


def conditional_effect(effect):
    """(the effect, whether an item's fields make it hold) of a rule's effect; None for one that
    holds for every item."""
    if effect.endswith(table.SERIES_ONLY):
        return effect[:-len(table.SERIES_ONLY)], is_series
    return CONDITIONAL_EFFECTS.get(effect, (effect, None))


def rules_for(rules, fields):
    """The rules that apply to an item of those fields: one that holds only for an item of one
    state, as the rule that it then is, where the item is so; left out where it is not."""
    applying = []
    for rule in rules:
        effect, holds = conditional_effect(rule.effect)
        if holds is None:
            applying.append(rule)
        elif holds(fields):
            applying.append(rule._replace(effect=effect))
    return applying


def writer_of(key, values, adding, outputs):
    """The store that wrote a field that the item lacked, of those whose rows add it (`adding`,
    in the table's order): the first along the way whose output may hold it. `outputs` are
    (store, file, the item as that file holds it) in the order of the way, the file and the item
    None for a store whose output is not seen, such as the first, whose file before the trip is
    what it holds and not what it sent. The stores after the first seen output that holds it did
    not write it. Where none of those adds it, the first of `adding`."""
    held_in = None
    for store, path, items in outputs:
        if held_in is not None and path != held_in:
            break
        holds = items is None or any((key, value) in fields for fields in items
                                     for value in values)
        if holds and store in adding:
            return store
        if holds and items is not None:
            held_in = path
    return adding[0]


def loser_of(key, values, dropping, outputs):
    """The store that lost values of a field that the item held, of those whose rows let it go
    (`dropping`, in the table's order): the first along the way whose output may lack one of
    them, `outputs` as writer_of takes them; a store that a later one follows on the way hands
    on only what it holds. Where none of those is on the way, the first of `dropping`."""
    for store, _, items in outputs:
        lacks = items is None or any(not any((key, value) in fields for fields in items)
                                     for value in values)
        if lacks and store in dropping:
            return store
    return dropping[0]


def compare_item(name, before, after, rules, report, made_as_kept=None, outputs=()):
    """Compares one item with its fields as the stores keep them; answers the count of fields
    that differ where no rule allows it. `made_as_kept` holds the values of the fields that a store
    makes where the item has none as the stores after it keep them, by key; `outputs` the item as
    each store along the way gave it, as writer_of takes them."""
    wanted = {}
    optional = {}
    renamers = {}
    droppers = {}
    for key, value, droppable, renamer, dropper in before:
        wanted.setdefault(key, []).append(value)
        if droppable:
            optional.setdefault(key, []).append(value)
        if renamer:
            renamers.setdefault(key, set()).add(renamer)
        if dropper:
            droppers[(key, value)] = dropper
    got = {}
    for key, value in after:
        got.setdefault(key, []).append(value)
    rules = losers_first(rules, renamers)
    for rule in rules:
        if rule.field.place is not None and rule.effect in ('dropped', 'renamed'):
            beyond_the_kept(name, wanted, got, rule, droppers, report)
        elif rule.effect == 'value-dropped':
            without_the_value(name, wanted, got, rule, report)
        elif rule.effect == 'value-shared':
            with_the_shared_value(name, wanted, got, rule, report)
    dropped = drops_of(rules)
    made = [(rule.field.key, rule.target) for rule in rules if rule.effect == 'made']
    added = [(rule.store, rule.field.key) for rule in rules if rule.effect == 'added']
    faults = 0
    for key in sorted(set(wanted) | set(got)):
        new = sorted(got.get(key, []))
        old = sorted(without_missing_optional(wanted.get(key, []), new, optional.get(key, [])))
        if old == new:
            continue
        if is_made(key, old, new, wanted, got, made, made_as_kept or {}):
            report.append('%s: %s made from the item: %s (allowed)' % (name, key, describe(new)))
            continue
        adding = [store for store, pattern in added if matches(pattern, key)]
        if adding and not old:
            report.append('%s: %s written by %s: %s (allowed)' % (
                name, key, writer_of(key, new, adding, outputs), describe(new)))
            continue
        allowing = [store for store, pattern in dropped if matches(pattern, key)]
        if allowing and not old and is_a_zone_of_utc(key):
            report.append('%s: %s of its times in UTC after %s: %s (allowed)'
                          % (name, key, allowing[0], describe(new)))
            continue
        if allowing and (old or new_from_nothing_allowed(allowing)):
            # What a store cannot hold does not come back, or comes back as it makes it from
            # what the item said: a field the item lacked comes only as a row says a store makes
            # or adds it.
            lost = list((Counter(old) - Counter(new)).elements())
            report.append('%s: %s not held by %s: %s (allowed)' % (
                name, key, loser_of(key, lost, allowing, outputs), describe(new)))
            continue
        faults += 1
        if not new:
            report.append('%s: %s missing, was %s' % (name, key, describe(old)))
        elif not old:
            report.append('%s: %s added: %s' % (name, key, describe(new)))
        else:
            report.append('%s: %s changed %s' % (name, key, describe_change(old, new)))
    return faults


def losers_first(rules, renamers):
    """The rules with those of a store that keeps a field under another key first where they let
    that key go: a value that a store renamed is held there as it renamed it, so that where its
    rules let it go, that store lost it, whatever the rules of a store before it in the table let
    go of the same key."""
    def renamed_by_its_store(rule):
        return rule.store in renamers.get(rule.field.key, ())
    return sorted(rules, key=lambda rule: not renamed_by_its_store(rule))


def beyond_the_kept(name, wanted, got, rule, droppers, report):
    """A store that keeps N - 1 values of a key (`TEL#N`) may leave out the others, or keep them
    as its rule's other key, once it kept that many of them as they came: those are no longer
    wanted where they were. The values of a key's parts count by part, and a value that goes
    takes with it what its parts say of it ("VALARM.action" of an alarm that went). A value that
    a store's renaming let go before it came under the key, as a second fax of a store that keeps
    one fax of no kind, is that store's loss."""
    by_part = {}
    for key in wanted:
        if matches(rule.field.key, key):
            by_part.setdefault(key.partition('.')[2], []).append(key)
    for keys in by_part.values():
        values = [(key, value) for key in keys for value in wanted[key]]
        kept = sum((Counter(wanted[key]) & Counter(got.get(key, []))).total() for key in keys)
        if kept < min(len(values), rule.field.place - 1):
            continue
        for key in keys:
            for value in list((Counter(wanted[key]) - Counter(got.get(key, []))).elements()):
                wanted[key].remove(value)
                if rule.effect == 'renamed' and moved_to(wanted, got, rule.target, key, value):
                    continue
                if rule.effect == 'renamed' and not rule.droppable:
                    wanted[key].append(value)
                    continue
                loser = droppers.get((key, value), rule.store)
                report.append('%s: %s %s not held by %s (allowed)' % (name, key, describe(value),
                                                                     loser))
                without_what_it_says(wanted, key, value)


def without_the_value(name, wanted, got, rule, report):
    """A value of the rule's field that says the rule's value may be missing: one that did not
    come is no longer wanted. Any other value of the field is compared as it was, and one that
    came in its place is new."""
    for key, values in wanted.items():
        if not matches(rule.field.key, key):
            continue
        for value in list((Counter(values) - Counter(got.get(key, []))).elements()):
            if table.says(key, value, rule.target):
                values.remove(value)
                report.append('%s: %s %s not held by %s (allowed)' % (name, key, describe(value),
                                                                     rule.store))


def with_the_shared_value(name, wanted, got, rule, report):
    """A value of the rule's field that says the rule's value may come on a part of the item that
    had no value of the field, where another part said it: a store that keeps it once for the
    whole item gives it to every part, as a meeting that asks one attendee for an answer asks
    them all. It is then wanted there. A part that said another value, and an item of which no
    part said it, are compared as they were."""
    for key, values in got.items():
        if not matches(rule.field.key, key) or key not in wanted:
            continue
        before = wanted[key]
        if not any(table.says(key, value, rule.target) for value in before):
            continue
        parts = {table.part_of(key, value) for value in before}
        for value in list((Counter(values) - Counter(before)).elements()):
            part = table.part_of(key, value)
            if part is None or part in parts or not table.says(key, value, rule.target):
                continue
            before.append(value)
            parts.add(part)
            report.append('%s: %s %s given to the whole item by %s (allowed)'
                          % (name, key, describe(value), rule.store))


def moved_to(wanted, got, target, key, value):
    """Whether the value came under the target key as one more than was wanted there, and is
    then wanted there."""
    moved = renamed_key(key, target)
    if got.get(moved, []).count(value) <= wanted.get(moved, []).count(value):
        return False
    wanted.setdefault(moved, []).append(value)
    return True


def without_what_it_says(wanted, key, value):
    """The parts that describe a value that went, such as the action of an alarm or the role of an
    attendee, whose values begin with the value they describe."""
    if '.' in key:
        return
    for part_key, values in wanted.items():
        if part_key.partition('.')[0] == key and part_key != key:
            values[:] = [said for said in values if not said.startswith(value + ': ')]


def as_kept(before, after, rules, formats):
    """The fields of an item before and after its trip with the values that the stores keep
    otherwise as they keep them: a character outside a code page, a priority's level, whether a
    to-do is done, an alarm after the start, a time kept as its day, a name joined into one field,
    a text kept on one line, names kept with commas between them, a label without what it labels,
    a date in the basic form and a text cut short."""
    for rule in rules:
        if rule.effect == 'joined' and not keptotherwise.came_whole(before, after, rule.field.key):
            before = keptotherwise.joined(before, rule.field.key, rule.target)
        elif rule.effect == 'at-due-left-out':
            # Before any store's form of the due time replaces it.
            before = keptotherwise.without_start_at_due(before, after, rule.field.key)
        elif rule.effect == 'first-pass':
            # Before the phone's end half an hour after the start is made of the start.
            before = keptotherwise.at_the_first_pass(before, after, rule.field.key)
    for rule in rules:
        pattern = rule.field.key
        if rule.effect == 'codepage':
            before = keptotherwise.in_codepage(before, pattern)
        elif rule.effect in ('levels', 'levels-or-none'):
            # vCalendar's three levels are those of a to-do: an event's priority is the same
            # number on the scale of nine in either format, as the phone keeps it.
            by_level = [is_vcalendar and rule.field.kind != 'VEVENT' for is_vcalendar in formats]
            before = keptotherwise.as_levels(before, pattern, by_level[0])
            after = keptotherwise.as_levels(after, pattern, by_level[1])
            if rule.effect == 'levels-or-none':
                before = keptotherwise.without_normal(before, pattern)
                after = keptotherwise.without_normal(after, pattern)
        elif rule.effect == 'done':
            before = keptotherwise.done_or_not(before, pattern)
            after = keptotherwise.done_or_not(after, pattern)
        elif rule.effect == 'private':
            before = keptotherwise.private_or_not(before, pattern)
            after = keptotherwise.private_or_not(after, pattern)
        elif rule.effect == 'start':
            before = keptotherwise.at_the_start(before, pattern)
        elif rule.effect == 'start-day':
            before = keptotherwise.on_the_start_day(before, after, pattern)
        elif rule.effect == 'day':
            before = keptotherwise.on_its_day(before, after, pattern)
        elif rule.effect == 'server-end':
            before = keptotherwise.server_end(before, after, pattern)
        elif rule.effect == 'completion':
            before = keptotherwise.done_at_its_completion(before, after, pattern)
        elif rule.effect == 'nine':
            before = keptotherwise.at_nine(before, after, pattern)
        elif rule.effect == 'due-at-start':
            before = keptotherwise.due_at_its_start(before, after, pattern)
        elif rule.effect == 'days-left-out':
            before = keptotherwise.with_days_left_out(before, after, pattern)
        elif rule.effect == 'first-occurrence':
            before = keptotherwise.first_occurrence(before, after, pattern, calendars.OCCURRENCES)
    # A number as it is dialled, a text on one line, names joined by commas, a label without what
    # it labels, a date in the basic form and a text cut short are the rest of what the item was as
    # the other stores kept it.
    for rule in rules:
        if rule.effect == 'dialled':
            before = keptotherwise.as_dialled(before, after, rule.field.key)
        elif rule.effect == 'one-line':
            before = keptotherwise.on_one_line(before, after, rule.field.key)
        elif rule.effect == 'names-with-commas':
            before = keptotherwise.names_with_commas(before, after, rule.field.key)
        elif rule.effect == 'untied':
            before = keptotherwise.untied(before, after, rule.field.key)
        elif rule.effect == 'basic-date':
            before = keptotherwise.in_basic_form(before, after, rule.field.key)
    renames = renames_of(rules)
    for rule in rules:
        if rule.effect == 'shortened':
            before = keptotherwise.shortened(before, after, rule.field.key, int(rule.target),
                                             lambda key: kept_under(key, renames),
                                             text_ahead(before, rule))
    return before, after


def text_ahead(fields, rule):
    """What a phone keeps before the field in the one text of a note: a journal entry's summary
    and the line end after it; None for a field that is a text of its own."""
    if rule.field.kind != 'VJOURNAL':
        return None
    summary = dict(fields).get('SUMMARY', '')
    return summary + '\n' if summary else ''


def control_characters(text):
    """The control characters of a text, such as a line break or a zero character."""
    return {char for char in text if unicodedata.category(char) == 'Cc'}


def unasked_control_characters(before, after):
    """A line for each value afterwards that holds a control character that no value of the file
    before held: a store's own line end or zero character where the text had none is a fault,
    whatever a row lets the field do."""
    given = set()
    for items in before.values():
        for fields in items:
            given |= {char for _, value in fields for char in control_characters(str(value))}
    lines = []
    for name in sorted(after):
        for fields in after[name]:
            for key, value in fields:
                unasked = control_characters(str(value)) - given
                if unasked:
                    lines.append('%s: %s holds %s, which the file held nowhere: %r' % (
                        name, key, ', '.join('U+%04X' % ord(char) for char in sorted(unasked)),
                        value))
    return lines


def first_on_the_pcs_clock(name, before, after, rules, firsts, report):
    """A series that a phone cannot repeat whose start and end a caller lets come at the start's
    time of day on the PC's clock, on the day of its first occurrence that takes place, as
    `firsts` gives them by the series' name (calendars.firsts_on_this_pc), as the store gave
    them back where it gave both so, each named in the report; else as it was. A time that is the
    same moment on the PC's clock, as the end of an occurrence of a day that a change of summer
    time of the PC's clock alone lies in, stays."""
    patterns = [rule.field.key for rule in rules if rule.effect == 'first-on-pc-clock']
    if not patterns or name not in firsts or occurrences_key(before) != 'occurrences;LATER':
        return before
    on_the_clock = dict(zip(('DTSTART', 'DTEND'), firsts[name]))
    got = set(after)
    moved = {(key, value): on_the_clock[key] for key, value in before
             if on_the_clock.get(key) not in (None, value)
             and any(matches(pattern, key) for pattern in patterns)}
    if not moved or any((key, value) in got or (key, clocked) not in got
                        for (key, value), clocked in moved.items()):
        return before
    for (key, value), clocked in sorted(moved.items()):
        report.append("%s: %s %s at the start's time of day on the PC's clock: %s (allowed)"
                      % (name, key, value, clocked))
    return [(key, moved.get((key, value), value)) for key, value in before]


def later_on_the_pcs_clock(name, before, after, rules, later, report):
    """A series that a phone cannot repeat whose later occurrences a caller lets come each on its
    day at the start's time of day on the PC's clock, as `later` gives them by the series' name
    (calendars.later_on_this_pc), where the store gave them so, named in the report; else as it
    was, so that any other change of them fails."""
    key = occurrences_key(before)
    if key != 'occurrences;LATER' or name not in later or not any(
            rule.effect == 'on-pc-clock' and matches(rule.field.key, key) for rule in rules):
        return before
    if (key, later[name]) not in after or (key, later[name]) in before:
        return before
    report.append("%s: %s at the start's time of day on the PC's clock: %s (allowed)"
                  % (name, key, later[name]))
    return [(field, later[name] if field == key else value) for field, value in before]


def several_on_one_day(fields):
    """Whether a series' first occurrence that takes place and those after it, as the item lists
    them, fall two or more on one day of the PC's clock."""
    days = [calendars.day_of(when) for when in times_of(dict(fields).get('occurrences;LATER', ''))]
    start = dict(fields).get('DTSTART')
    days += [calendars.day_of(start)] if start else []
    return len(set(days)) < len(days)


def as_its_first_alone(name, before, after, rules, report):
    """A series of several occurrences on one day of the PC's clock whose later occurrences a
    caller lets go, as a window that repeats on a list of days takes its first that takes place
    alone, without them where the store holds none, named in the report; else as it was."""
    key = occurrences_key(before)
    if key != 'occurrences;LATER' or key in dict(after) or not several_on_one_day(before):
        return before
    if not any(rule.effect == 'first-alone' and matches(rule.field.key, key) for rule in rules):
        return before
    report.append('%s: %s not typed, the first that takes place alone (allowed)' % (name, key))
    return [(field, value) for field, value in before if field != key]


def is_vcalendar(path):
    return not path.lower().endswith('.vcf') and calendars.is_vcalendar(path)


def items_after(path, module, before_path, before, rules):
    """The items of a file after the trip by the names of the items before it."""
    after = by_identity(module.read(path), module)
    if module is contacts:
        after = with_names_joined(after, joined_names(items_of(module, before_path), module, rules))
    if module is contacts and cuts_names(rules):
        after = with_whole_names(before, after)
    return after


def outputs_along_the_way(arguments, after_path, after, module, before_path, before, rules):
    """The stores along the way with what each gave, in the order of the way: (store, file, items
    by name). The caller's --from=STORE names the store that the items come from, whose output is
    not seen (None, None), and --output=STORE=FILE the items as the next ones gave them. Several
    stores of one file are the rows of one store under their names."""
    outputs = [(argument[len('--from='):], None, None) for argument in arguments
               if argument.startswith('--from=')]
    read = {after_path: after}
    for argument in arguments:
        if not argument.startswith('--output='):
            continue
        store, _, path = argument[len('--output='):].partition('=')
        if path not in read:
            read[path] = items_after(path, module, before_path, before, rules)
        outputs.append((store, path, read[path]))
    return outputs


def declarations_of(arguments):
    """The properties that each store of a --declared=STORE=FILE declares, in capitals: the
    FILE's lines, a name each."""
    found = {}
    for argument in arguments:
        if argument.startswith('--declared='):
            store, _, path = argument.split('=', 1)[1].partition('=')
            with open(path, encoding='utf-8') as names:
                found[store] = {line.strip().upper() for line in names if line.strip()}
    return found


def main():
    table_path, before_path, after_path = sys.argv[1:4]
    stores = [store for store in sys.argv[4:] if not store.startswith('--')]
    allowed = table.allowed([arg.split('=', 1)[1] for arg in sys.argv[4:]
                             if arg.startswith('--allow=')])
    declarations = declarations_of(sys.argv[4:])
    window_end = next((datetime.date.fromisoformat(arg.split('=', 1)[1]) for arg in sys.argv[4:]
                       if arg.startswith('--window-end=')), None)
    module = reader_of(before_path)
    if reader_of(after_path) is not module:
        sys.exit('%s and %s hold different kinds of items' % (before_path, after_path))
    rules = table.declared_only(table.read_rules(table_path, stores), declarations) + allowed
    if '--as-typed' not in sys.argv[4:]:
        # Only a store's user types a value as one more of another kind: a synchronisation keeps
        # it as the row's first key or drops it.
        rules = [rule._replace(second=None) for rule in rules]
    formats = (is_vcalendar(before_path), is_vcalendar(after_path))
    before = by_identity(items_of(module, before_path), module, rules)
    after = items_after(after_path, module, before_path, before, rules)
    outputs = outputs_along_the_way(sys.argv[4:], after_path, after, module, before_path, before,
                                    rules)
    report = unasked_control_characters(before, after)
    faults = len(report)
    folds = keeps_series_as_occurrences(rules, '--as-occurrences' in sys.argv[4:])
    firsts = (calendars.firsts_on_this_pc(before_path) if module is calendars and any(
        rule.effect == 'first-on-pc-clock' for rule in rules) else {})
    later = (calendars.later_on_this_pc(before_path) if module is calendars and any(
        rule.effect == 'on-pc-clock' for rule in rules) else {})
    lengths = (calendars.lengths_of_occurrences(before_path) if module is calendars and folds
               else {})
    along = [store for store, _, _ in outputs]
    for name in sorted(set(before) | set(after)):
        old, new = before.get(name, []), after.get(name, [])
        if folds:
            old, new, unlike = as_series(name, old, new, window_end, report,
                                         lengths.get(name))
            faults += len(unlike)
            report += unlike
        if module is calendars:
            old = within_the_window(name, old, new, window_end, report)
        kind = table.kind_of_item(name, module is contacts)
        dropping = table.drops_whole(rules, kind)
        if dropping and not new:
            report.append('%s: not held by %s (allowed)' % (name, dropping))
            continue
        if len(old) != len(new):
            faults += 1
            report.append('%s: %d item(s) before, %d after' % (name, len(old), len(new)))
            continue
        for one, other in zip(sorted(old, key=start_of), sorted(new, key=start_of)):
            its_rules = rules_for(table.for_item(rules, kind), one)
            one = first_on_the_pcs_clock(name, one, other, its_rules, firsts, report)
            one = later_on_the_pcs_clock(name, one, other, its_rules, later, report)
            one = as_its_first_alone(name, one, other, its_rules, report)
            if kind == 'VTODO':
                faults += stays_done(name, one, other, report)
            made = made_and_kept(one, other, its_rules, formats)
            one, other = as_kept(one, other, its_rules, formats)
            kept = renamed(one, renames_of(its_rules), other, places_kept(its_rules, along),
                           drops_of(its_rules))
            faults += compare_item(name, kept, other, its_rules, report, made,
                                   [(store, path, items if items is None else items.get(name, []))
                                    for store, path, items in outputs])
    print('\n'.join(report))
    print('%d item(s) compared, %d field(s) differ' % (len(before), faults))
    sys.exit(1 if faults else 0)


if __name__ == '__main__':
    main()
