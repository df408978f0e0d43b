"""The table of fields in the documentation, read as the rules of what a store may change.

A row names its store, a list of fields in backticks and what the store does with them. A field
is a key of the readers, "TEL;CELL", "ADR;HOME.street", "VALARM.action", with three additions: an
item's kind before a dot names the field of that kind of item only, "VTODO.DTSTART" (VCARD,
VEVENT, VTODO, VJOURNAL; the kind alone is the whole item); "#N" after it names the Nth value of
the key and those after it, where the store keeps N - 1 of them, "TEL#2"; and "*" alone is every
field. A list may end in when the store does it, "`REV` of a card that the phone changes": the
row holds the rule of its list, which a comparison applies whenever the store is on the way, but
for a list that ends in "of a series", whose rule holds for a series alone. A row that describes
its field in words rather than list it holds no rule."""

import re
from collections import namedtuple

ITEM_KINDS = ('VCARD', 'VEVENT', 'VTODO', 'VJOURNAL')
# The kinds of items by the first word of the name that the readers give a calendar entry.
ENTRY_KINDS = {'event': 'VEVENT', 'to-do': 'VTODO', 'journal': 'VJOURNAL'}

# kind: an item kind or None for every item; key: a pattern of the readers' keys, None for the
# whole item; place: N of "#N", or None.
Field = namedtuple('Field', 'kind key place')

# store: the row's store; field: a Field; effect: what the store does, one of EFFECTS' values,
# or "value-dropped" for a caller's field that may go only where it says a value, or
# "value-shared" for one that may come with a value on every part of an item once a part says it;
# target: the key that a renaming keeps it as, the field that a made one comes from, or the
# value that a field may go or come with;
# droppable: whether a renamed field may also be missing; second: the key that a renamed field
# may also come as, one value more than the item had there, or None.
Rule = namedtuple('Rule', 'store field effect target droppable second', defaults=(None,))

FIELD_LIST = re.compile(r'`[^`]+`(?:(?:, | and |, and )`[^`]+`)*(?: of an? [^`]+)?')
FIELD = re.compile(r'(?:(%s)(?:\.|$))?(.*?)(?:#(\d+))?' % '|'.join(ITEM_KINDS))

# What the second cell of a row says, up to a comma that adds a remark ("dropped, named as a
# warning"), by the effect it names.
EFFECTS = [
    (re.compile(r'dropped\b.*|kept or dropped'), 'dropped'),
    (re.compile(r'added where it has none'), 'added'),
    (re.compile(r'made from `([^`]+)` where it has none'), 'made'),
    (re.compile(r'made from `([^`]+)` where it is done and has none'), 'made-when-done'),
    (re.compile(r'kept as `([^`]+)`(?: or as a second `([^`]+)`,)?( or dropped)?'), 'renamed'),
    (re.compile(r'kept as its occurrences'), 'occurrences'),
    (re.compile(r'kept as its day'), 'day'),
    (re.compile(r'kept as high or low, a normal one as none'), 'levels-or-none'),
    (re.compile(r'kept as one of three levels'), 'levels'),
    (re.compile(r'kept as done or not done'), 'done'),
    (re.compile(r'kept as private or not'), 'private'),
    (re.compile(r"kept on its start's day, at the start at the latest(?:, named as a warning)?"),
     'start-day'),
    (re.compile(r'kept at the start'), 'start'),
    (re.compile(r'kept as half an hour after the start'), 'server-end'),
    (re.compile(r'kept as the time it was done'), 'completion'),
    (re.compile(r"kept as the first moment that the PC's clock shows it"), 'first-pass'),
    (re.compile(r'kept at 09:00 of its day'), 'nine'),
    (re.compile(r'made from its start where it has none'), 'due-at-start'),
    (re.compile(r'left out where it is the due time'), 'at-due-left-out'),
    (re.compile(r'kept with the days that it leaves out'), 'days-left-out'),
    (re.compile(r'kept as its first occurrence'), 'first-occurrence'),
    (re.compile(r'kept with "\?" for each character that Windows-1252 lacks'), 'codepage'),
    (re.compile(r'joined into `([^`]+)`'), 'joined'),
    (re.compile(r'shortened to (\d+) characters'), 'shortened'),
    (re.compile(r'kept as the phone dials it'), 'dialled'),
    (re.compile(r'kept on one line'), 'one-line'),
    (re.compile(r'kept without (?:those|their) kinds'), 'without-kinds'),
    (re.compile(r'kept as one name, the commas part of it'), 'names-with-commas'),
    (re.compile(r'kept without the field that it labels'), 'untied'),
    (re.compile(r'kept as its date in the basic form'), 'basic-date'),
]


def parse_field(text):
    """A field as the table writes it: "VTODO.DTSTART", "TEL#2", "VJOURNAL"."""
    found = FIELD.fullmatch(text.strip())
    kind, key, place = found.groups()
    if place is not None and int(place) < 2:
        raise ValueError('"%s" names no later value: "#N" counts from 2' % text)
    return Field(kind, key or None, int(place) if place else None)


def fields_of(cell):
    """The fields that a cell names when it is only a list of them, such as `TEL;CAR` or
    `ROLE`, `GEO` and `TZ`; none for a cell that says more of them."""
    if not FIELD_LIST.fullmatch(cell.strip()):
        return []
    return [parse_field(text) for text in re.findall(r'`([^`]+)`', cell)]


def effect_of(kept):
    """(effect, target, droppable, second) of a row's second cell; None for one that names no
    effect that a comparison can check, such as "kept" or "refused"."""
    said = kept.strip()
    for pattern, effect in EFFECTS:
        found = pattern.fullmatch(said) or pattern.fullmatch(said.split(',')[0])
        if found:
            target = found.group(1) if found.groups() else None
            if effect != 'renamed':
                return effect, target, False, None
            return effect, target, bool(found.group(3)), found.group(2)
    return None


def without_kinds(field):
    """The key that a field of a row "kept without those kinds" comes as: its property alone,
    "TEL" of "TEL;MODEM", "X-AIM" of "X-AIM;*"."""
    return field.key.partition('.')[0].partition(';')[0]


# The end of a list of fields that limits its row to a series, and what the rule's effect then
# ends in.
OF_A_SERIES = ' of a series'
SERIES_ONLY = '-of-series'


def rules_of_row(store, fields, effect):
    """The rules of a row: one for each field. A field kept without its kinds is one that the
    store keeps as its property alone."""
    if effect[0] == 'without-kinds':
        return [Rule(store, field, 'renamed', without_kinds(field), False) for field in fields]
    return [Rule(store, field, *effect) for field in fields]


def read_rules(table, stores):
    """The rules of the table's rows for the stores, in the table's order."""
    rules = []
    for line in open(table, encoding='utf-8'):
        cells = [cell.strip() for cell in line.strip().strip('|').split('|')]
        if len(cells) < 3 or cells[0] not in stores:
            continue
        effect = effect_of(cells[2])
        if effect is None:
            continue
        fields = fields_of(cells[1])
        if fields and cells[1].endswith(OF_A_SERIES):
            effect = (effect[0] + SERIES_ONLY,) + effect[1:]
        if not fields and effect[0] == 'occurrences':
            # A store that keeps every series so: its row names them in words.
            fields = [Field(None, None, None)]
        rules += rules_of_row(cells[0], fields, effect)
    return rules


# The properties that a field of the readers stands for where its key is none of a store's
# properties: an alarm, which vCalendar writes as AALARM or DALARM, and the occurrences of a
# series, which its rule makes.
STANDS_FOR = {'VALARM': ('VALARM', 'AALARM', 'DALARM'), 'OCCURRENCES': ('RRULE',)}


def declares(names, field):
    """Whether a store that declares the properties of `names`, in capitals, declares the field:
    its property, or for a pattern such as "X-EVOLUTION-*", one that begins so. A whole item and
    every field count as declared."""
    if field.key is None or field.key == '*':
        return True
    name = without_kinds(field).upper()
    if name.endswith('*'):
        return any(declared.startswith(name[:-1]) for declared in names)
    return any(each in names for each in STANDS_FOR.get(name, (name,)))


def declared_only(rules, declarations):
    """The rules, but of a store that tells which properties it keeps, as a SyncML phone tells its
    server, only those of the fields that it declares (`declarations`, the names by store): a
    field that it does not declare is the server's to keep, whatever the store's rows say of it."""
    return [rule for rule in rules
            if rule.store not in declarations or declares(declarations[rule.store], rule.field)]


# What a caller's --allow=FIELD@EFFECT may let a field do: "first-pass", a time of the hour that
# the PC's clock passes twice come at the first of the two moments, as a row "kept as the first
# moment that the PC's clock shows it" lets it; "first-on-pc-clock", the start or end of a
# series that a phone cannot repeat come at the start's time of day on the PC's clock on the day
# of its first occurrence that takes place, as a store that repeats on that clock holds it;
# "on-pc-clock", the later occurrences of such a series come each on its day at that time of day;
# and "first-alone", those of a series of several occurrences on one day of the PC's clock be
# missing, as a window that repeats on a list of days takes its first that takes place alone.
CALLER_EFFECTS = ('first-pass', 'first-on-pc-clock', 'on-pc-clock', 'first-alone')


def allowed(fields):
    """The rules that a caller's --allow=FIELD gives: the field may differ; --allow=FIELD=KEY
    says that it comes as KEY, as a row "kept as `KEY`" would; --allow=FIELD:VALUE that only
    its values that say VALUE may be missing, such as an attendee's answer "DELEGATED" of
    `ATTENDEE.PARTSTAT`, while every other value of the field must come as it was;
    --allow=FIELD+VALUE that a part of the item that had no value of the field may come with
    VALUE where another part said VALUE, as a meeting asks all its attendees for an answer or
    none, such as "TRUE" of `ATTENDEE.RSVP`; --allow=FIELD@EFFECT that the field may come only
    as CALLER_EFFECTS says of the effect, and else as it was."""
    rules = []
    for text in fields:
        field, at, effect = text.partition('@')
        if at:
            if effect not in CALLER_EFFECTS:
                raise ValueError('"%s" names no effect that a caller may allow' % text)
            rules.append(Rule('the caller', parse_field(field), effect, None, False))
            continue
        field, _, target = text.partition('=')
        field, _, value = field.partition(':')
        field, _, shared = field.partition('+')
        if shared:
            rules.append(Rule('the caller', parse_field(field), 'value-shared', shared, False))
        elif target:
            rules.append(Rule('the caller', parse_field(field), 'renamed', target, False))
        elif value:
            rules.append(Rule('the caller', parse_field(field), 'value-dropped', value, False))
        else:
            rules.append(Rule('the caller', parse_field(field), 'dropped', None, False))
    return rules


def says(key, value, said):
    """Whether a value of the key is `said`, or for a part of a field, such as an attendee's
    answer "mailto:a@example.org: DELEGATED", whether the part says it of its field. A `said`
    that ends in "*" is every value that begins so, such as an attachment by a web address
    "https://*"."""
    texts = [value]
    if '.' in key and ': ' in value:
        texts.append(value.partition(': ')[2])
    if said.endswith('*'):
        return any(text.startswith(said[:-1]) for text in texts)
    return said in texts


def part_of(key, value):
    """The part of a field that a value of the key speaks of, such as the attendee
    "mailto:a@example.org" of an answer "mailto:a@example.org: DELEGATED"; None for a field that
    has no parts."""
    if '.' not in key or ': ' not in value:
        return None
    return value.partition(': ')[0]


def kind_of_item(name, contacts):
    """The kind of an item by the name that the readers give it."""
    return 'VCARD' if contacts else ENTRY_KINDS.get(name.split(' ')[0].lower())


def for_item(rules, kind):
    """The rules that apply to an item of the kind, its fields without the kind."""
    return [rule for rule in rules if rule.field.kind in (None, kind) and rule.field.key]


def drops_whole(rules, kind):
    """The store that drops every item of the kind, or None."""
    return next((rule.store for rule in rules if rule.field.kind == kind
                 and rule.field.key is None and rule.effect == 'dropped'), None)


def matches(pattern, key):
    """Whether a field of the table names the key: "TEL;CELL" names the key "TEL;CELL" and no
    other, "TEL;*" every TEL, "ADR;*.extended" that part of every ADR, "ADR" every part of an
    ADR of no kind, "ORG.*" every part of an ORG of no kind, "X-EVOLUTION-*;*" every property
    whose name begins so, of any kind, "VALARM" an alarm and what it does, and "*" every key."""
    if pattern == '*':
        return True
    name, _, part = pattern.partition('.')
    key_name, _, key_part = key.partition('.')
    if part and part != key_part and not (part == '*' and key_part):
        return False
    wanted = name.split(';')
    have = key_name.split(';')
    if wanted[0].endswith('*') and have[0].startswith(wanted[0][:-1]):
        wanted[0] = have[0]
    if wanted[0] != have[0]:
        return False
    if '*' in wanted:
        return set(wanted[1:]) - {'*'} <= set(have[1:])
    return set(wanted[1:]) == set(have[1:])
