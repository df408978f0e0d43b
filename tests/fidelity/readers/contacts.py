"""Contacts as fields for the comparison: every value of a card under a key that names its
property, its kinds, its parameters but those that say how it is written and, for N, ADR and ORG,
its part: "TEL;CELL", "ADR;HOME.code", "N.family", "IMPP;HOME;X-SERVICE-TYPE=Jabber". An address
book's label of a grouped property is "X-ABLABEL", its value the labelled value and the label.
vCard 2.1 is read by versit.py, vCard 3.0 by python3-vobject."""

import hashlib

import vobject

import versit

N_PARTS = ('family', 'given', 'middle', 'prefix', 'suffix')
ADR_PARTS = ('pobox', 'extended', 'street', 'city', 'region', 'code', 'country')
ORG_PARTS = ('company', 'department', 'unit', 'unit2', 'unit3')
COMPOUND = {'N': N_PARTS, 'ADR': ADR_PARTS, 'ORG': ORG_PARTS}
# Kinds that say nothing a store keeps apart.
QUIET_TYPES = {'VOICE', 'INTERNET'}
# Properties whose kinds say nothing of what they hold: a picture's format shows in its bytes.
UNKINDED = {'N', 'FN', 'ORG', 'PHOTO', 'NOTE', 'TITLE', 'BDAY', 'X-ANNIVERSARY', 'NICKNAME'}
# Parameters that say how a value is written, not what it is: its language too.
WRITING = {'TYPE', 'ENCODING', 'CHARSET', 'VALUE', 'PREF', 'LANGUAGE'}
IGNORED = {'VERSION', 'UID', 'REV', 'PRODID', 'X-IRMC-LUID'}
# The labels of address books, which name the other property of their group.
GROUP_LABELS = {'X-ABLABEL', 'X-ABADR'}
RENAMED = {'X-NICKNAME': 'NICKNAME'}


def _key(name, types, params=()):
    """A property's name, its kinds but those of UNKINDED and QUIET_TYPES, and its parameters
    but those of WRITING: "TEL;CELL;HOME", "IMPP;HOME;X-SERVICE-TYPE=Jabber"."""
    kinds = [] if name in UNKINDED else sorted(set(types) - QUIET_TYPES)
    others = sorted('%s=%s' % (param, value) for param, value in params
                    if param not in WRITING)
    return ';'.join([name] + kinds + others)


def _text(value):
    return value.replace('\r\n', '\n').replace('\r', '\n')


def _date(value):
    digits = value.replace('-', '')[:8]
    return '%s-%s-%s' % (digits[:4], digits[4:6], digits[6:8]) if len(digits) == 8 else value


def _data(data, what='photo'):
    return '%s of %d bytes, sha1 %s' % (what, len(data), hashlib.sha1(data).hexdigest())


def _fields(name, types, value, parts=None, params=()):
    """(key, value) pairs of one property."""
    name = RENAMED.get(name, name)
    if name in IGNORED:
        return []
    key = _key(name, types, params)
    if name in COMPOUND:
        parts = list(parts or [])
        return [('%s.%s' % (key, part), _text(text).strip())
                for part, text in zip(COMPOUND[name], parts + [''] * 7) if text.strip()]
    if isinstance(value, bytes):
        return [(key, _data(value, 'photo' if name == 'PHOTO' else 'data'))] if value else []
    if not value.strip() or (name == 'GEO' and not value.strip(' ;')):
        return []
    if name in ('BDAY', 'X-ANNIVERSARY', 'X-ABDATE'):
        return [(key, _date(value))]
    return [(key, _text(value))]


def _grouped(fields_by_group, labels_by_group):
    """A label of a group as a field of its own whose value names what it labels: the value of
    the other property of its group, "+44 1223 000014: Telescope hut"."""
    labelled = []
    for group, labels in labels_by_group.items():
        named = ' '.join(value for _, value in fields_by_group.get(group, []))
        labelled += [(key, '%s: %s' % (named, value)) for key, value in labels]
    return labelled


def _card21(component):
    fields, grouped, labels = [], {}, {}
    for prop in component.properties:
        parts = versit.split_compound(prop.value) if prop.name in COMPOUND else None
        value = prop.value if isinstance(prop.value, bytes) else versit.unescape(prop.value)
        params = [(param, value) for param, value in prop.params if param]
        made = _fields(prop.name, prop.types(), value, parts, params)
        if prop.group and prop.name in GROUP_LABELS:
            labels.setdefault(prop.group, []).extend(made)
            continue
        if prop.group:
            grouped.setdefault(prop.group, []).extend(made)
        fields += made
    return fields + _grouped(grouped, labels)


def _card30(card):
    fields, grouped, labels = [], {}, {}
    for child in card.getChildren():
        name = child.name.upper()
        types = [t.upper() for t in child.params.get('TYPE', [])]
        types += [t.upper() for t in child.singletonparams]
        if 'PREF' in [p.upper() for p in child.params.get('PREF', [])]:
            types.append('PREF')
        params = [(param.upper(), ','.join(values)) for param, values in child.params.items()]
        value = child.value
        parts = None
        if name == 'N':
            parts = [value.family, value.given, value.additional, value.prefix, value.suffix]
        elif name == 'ADR':
            parts = [value.box, value.extended, value.street, value.city, value.region,
                     value.code, value.country]
        elif name == 'ORG':
            parts = list(value)
        elif isinstance(value, list):
            value = ','.join(value)
        if parts is not None:
            # Several names in one part of N, such as two middle names, are the names one after
            # the other, as a card of vCard 2.1 writes them.
            joint = ' ' if name == 'N' else ','
            parts = [joint.join(p) if isinstance(p, list) else p for p in parts]
        made = _fields(name, types, value, parts, params)
        group = (child.group or '').upper()
        if group and name in GROUP_LABELS:
            labels.setdefault(group, []).extend(made)
            continue
        if group:
            grouped.setdefault(group, []).extend(made)
        fields += made
    return fields + _grouped(grouped, labels)


def read(path, ordered=False):
    """Each card of the file as its list of (key, value) fields, sorted; `ordered`, in the order of
    the card, each part of a name or an address after the part before it."""
    data = open(path, encoding='utf-8-sig', newline='').read()
    if not data.strip():
        return []
    arranged = list if ordered else sorted
    if 'VERSION:2.1' in data.upper():
        return [arranged(_card21(card)) for card in versit.read(data) if card.name == 'VCARD']
    return [arranged(_card30(card)) for card in vobject.readComponents(data)]


def identity(fields):
    """What tells a contact from the others of a corpus: its family and given name, or FN."""
    values = dict(fields)
    name = (values.get('N.family', ''), values.get('N.given', ''))
    return '%s;%s' % name if any(name) else values.get('FN', '?')
