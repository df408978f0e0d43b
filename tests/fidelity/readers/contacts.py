"""Contacts as fields for the comparison: every value of a card under a key that names its
property, its kinds and, for N, ADR and ORG, its part: "TEL;CELL", "ADR;HOME.code", "N.family".
vCard 2.1 is read by versit.py, vCard 3.0 by python3-vobject."""

import hashlib

import vobject

import versit

N_PARTS = ('family', 'given', 'middle', 'prefix', 'suffix')
ADR_PARTS = ('pobox', 'extended', 'street', 'city', 'region', 'code', 'country')
ORG_PARTS = ('company', 'department')
COMPOUND = {'N': N_PARTS, 'ADR': ADR_PARTS, 'ORG': ORG_PARTS}
# Kinds that say nothing a store keeps apart.
QUIET_TYPES = {'VOICE', 'INTERNET'}
KINDED = {'TEL', 'EMAIL', 'ADR', 'URL', 'X-SIP'}
IGNORED = {'VERSION', 'UID', 'REV', 'PRODID', 'X-IRMC-LUID', 'LABEL'}
# The own properties of other programs, which copy fields that a card already has.
FOREIGN = ('X-EVOLUTION-', 'X-MOZILLA-')
RENAMED = {'X-NICKNAME': 'NICKNAME'}


def _key(name, types):
    if name not in KINDED:
        return name
    kinds = sorted(set(types) - QUIET_TYPES)
    return ';'.join([name] + kinds)


def _text(value):
    return value.replace('\r\n', '\n').replace('\r', '\n')


def _date(value):
    digits = value.replace('-', '')[:8]
    return '%s-%s-%s' % (digits[:4], digits[4:6], digits[6:8]) if len(digits) == 8 else value


def _photo(data):
    return 'photo of %d bytes, sha1 %s' % (len(data), hashlib.sha1(data).hexdigest())


def _fields(name, types, value, parts=None):
    """(key, value) pairs of one property."""
    name = RENAMED.get(name, name)
    if name in IGNORED or name.startswith(FOREIGN):
        return []
    key = _key(name, types)
    if name in COMPOUND:
        parts = list(parts or [])
        return [('%s.%s' % (key, part), _text(text).strip())
                for part, text in zip(COMPOUND[name], parts + [''] * 7) if text.strip()]
    if name == 'PHOTO':
        data = value if isinstance(value, bytes) else value.encode()
        return [(key, _photo(data))] if data else []
    if not value.strip() or (name == 'GEO' and not value.strip(' ;')):
        return []
    if name in ('BDAY', 'X-ANNIVERSARY'):
        return [(key, _date(value))]
    return [(key, _text(value))]


def _card21(component):
    fields = []
    for prop in component.properties:
        parts = versit.split_compound(prop.value) if prop.name in COMPOUND else None
        value = prop.value if isinstance(prop.value, bytes) else versit.unescape(prop.value)
        fields += _fields(prop.name, prop.types(), value, parts)
    return fields


def _card30(card):
    fields = []
    for child in card.getChildren():
        name = child.name.upper()
        types = [t.upper() for t in child.params.get('TYPE', [])]
        types += [t.upper() for t in child.singletonparams]
        if 'PREF' in [p.upper() for p in child.params.get('PREF', [])]:
            types.append('PREF')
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
            parts = [','.join(p) if isinstance(p, list) else p for p in parts]
        fields += _fields(name, types, value, parts)
    return fields


def read(path):
    """Each card of the file as its list of (key, value) fields, sorted."""
    data = open(path, encoding='utf-8', newline='').read()
    if not data.strip():
        return []
    if 'VERSION:2.1' in data.upper():
        return [sorted(_card21(card)) for card in versit.read(data) if card.name == 'VCARD']
    return [sorted(_card30(card)) for card in vobject.readComponents(data)]


def identity(fields):
    """What tells a contact from the others of a corpus: its family and given name, or FN."""
    values = dict(fields)
    name = (values.get('N.family', ''), values.get('N.given', ''))
    return '%s;%s' % name if any(name) else values.get('FN', '?')
