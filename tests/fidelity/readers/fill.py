"""fill.py STORE INPUT OUT: the cards of INPUT as a PC store's user would type them into its own
window, each into the first free field of its kind, as a JSON list of the store's own items in
the form that the store's tool adds them (`vcontacts add`, `vwab add`, `vmapi add`, `vnotes add`,
`vorganizer add`). STORE is "wincontacts", "addressbook", "outlook", "notes" or "organizer". A
field that the store's window has no place for, or none left, is typed last into a place of
another kind that its user would take, where one is left (Outlook's user types a home mobile
beside a mobile as the second home number), and otherwise not at all. X-KAVREL-OFFICE is
the office of the contact's position, as dumps.py names it. Uses the readers of this folder and
nothing of the suite."""

import base64
import datetime
import json
import struct
import sys

import contacts
import dumps
import versit
from outlookzone import utc_of_pc_midnight

import vobject


def kinds_of(key):
    """The kinds of a field's key: "TEL;CELL;HOME" -> {"CELL", "HOME"}."""
    return set(key.split('.')[0].split(';')[1:])


def name_of(key):
    return key.split('.')[0].split(';')[0]


def parts(fields, name):
    """The parts of the first N, ORG or ADR of one key: {part: value}."""
    found = {}
    for key, value in fields:
        if key.startswith(name + '.'):
            found[key.split('.', 1)[1]] = value
    return found


def addresses(fields):
    """Each address, its ADR key with its parts, in the card's order: a part that the last address
    of its key holds already begins the next one, as a card's second home address does."""
    found = []
    for key, value in fields:
        if name_of(key) != 'ADR':
            continue
        name, part = key.split('.', 1)
        last = next((parts for other, parts in reversed(found) if other == name), None)
        if last is None or part in last:
            last = {}
            found.append((name, last))
        last[part] = value
    return found


# The kinds that say where a field belongs rather than what it is.
LOCATIONS = {'HOME', 'WORK'}
# The properties of which a value of a kind that the window lacks is still typed, as one of its
# other kinds: an ISDN number is a number. An internet call address of a kind that a window's
# place does not say is another address than that place's.
KINDS_LEFT_OUT = {'TEL', 'EMAIL'}


class Slots:
    """The places of one store's window: each takes one field of its kinds, the first free. A
    place that fields of several kinds may take, such as Notes' one web site for an address of no
    kind and a business one, holds the first of them."""

    def __init__(self, table, stand_ins=None):
        """`stand_ins` gives, by (property, kinds), the kinds of the places that the user takes
        in turn for a field whose kinds have no place, or none left."""
        self.table = list(table)
        self.free = list(table)
        self.stand_ins = stand_ins or {}

    def take(self, key):
        """The place for a field of that key, or None when none is left: a preferred field takes
        a place of its own where the window has one, and otherwise one of its other kinds."""
        return self.take_said(name_of(key), kinds_of(key))

    def take_said(self, name, kinds):
        if 'PREF' in kinds:
            place = self.take_kinds(name, kinds)
            if place:
                return place
        return self.take_kinds(name, kinds - {'PREF'})

    def take_stand_in(self, key):
        """The place of another kind that the user types the field into, or None: one that the
        store's user takes for it, else for a number or an e-mail address one without the kinds
        that no place of the window has, such as that of an ISDN number, and then one without its
        home or business kind, as a home pager's number takes the pager's place."""
        name, kinds = name_of(key), kinds_of(key)
        said = kinds
        if name in KINDS_LEFT_OUT:
            said = kinds & (self.kinds_of_places(name) | {'PREF'})
        for other in self.stand_ins.get((name, frozenset(said - {'PREF'})), ()):
            place = self.take_kinds(name, set(other))
            if place:
                return place
        for typed in (said, said - LOCATIONS):
            place = typed != kinds and self.take_said(name, typed)
            if place:
                return place
        return None

    def place(self, fields):
        """(key, value, place) of each of the (key, value) fields that the user types: first
        each into a place of its own kinds, in the card's order, then what has no place of its
        own into one of another kind left free, as `take_stand_in` finds it."""
        placed, homeless = [], []
        for key, value in fields:
            place = self.take(key)
            if place:
                placed.append((key, value, place))
            else:
                homeless.append((key, value))
        for key, value in homeless:
            place = self.take_stand_in(key)
            if place:
                placed.append((key, value, place))
        return placed

    def kinds_of_places(self, name):
        return {kind for slot_name, slot_kinds, _ in self.table if slot_name == name
                for kind in slot_kinds}

    def take_kinds(self, name, kinds):
        for slot_name, slot_kinds, place in self.free:
            if slot_name == name and set(slot_kinds) == kinds:
                self.free = [slot for slot in self.free if slot[2] != place]
                return place
        return None


def midnight_utc(day, fraction='.0000000'):
    """A day as Outlook keeps it, the PC's midnight in UTC, to the ten-millionth of a second as
    the messaging stores write a time. The PC reckons the midnight of a past year by its zone's
    rules of that year, as it does an all-day event's: Sydney kept no summer time in February
    1961, so its 28 February began at 14:00 UTC, where today's rules would give 13:00."""
    moment = utc_of_pc_midnight(datetime.date.fromisoformat(day))
    return moment.strftime('%Y-%m-%dT%H:%M:%S') + fraction + 'Z'


def day_utc(day, fraction='.0000000'):
    """A day as the address book and Notes keep it: its midnight in UTC, to the ten-millionth of
    a second as the address book writes a time, or to the hundredth as Notes does."""
    return day + 'T00:00:00' + fraction + 'Z'


ANNIVERSARIES = ('X-ANNIVERSARY', 'ANNIVERSARY')


def anniversary(fields):
    """The card's anniversary: a store keeps one."""
    return next((value for key, value in fields if key in ANNIVERSARIES), None)


def children(fields):
    """The names of the card's children, each a name of its own in a store's list."""
    return [name.strip() for key, value in fields if key == 'X-CHILDREN'
            for name in value.split(',') if name.strip()]


def categories(fields):
    return [category.strip() for key, value in fields if key == 'CATEGORIES'
            for category in value.split(',') if category.strip()]


def photos(path):
    """The bytes of each card's first picture, by the card's identity."""
    found = {}
    data = open(path, encoding='utf-8-sig', newline='').read()
    if 'VERSION:2.1' in data.upper():
        for card in versit.read(data):
            pictures = [prop.value for prop in card.properties
                        if prop.name == 'PHOTO' and isinstance(prop.value, bytes)]
            if pictures:
                found[contacts.identity(sorted(contacts._card21(card)))] = pictures[0]
        return found
    for card in vobject.readComponents(data):
        photo = card.contents.get('photo')
        if photo and isinstance(photo[0].value, bytes):
            found[contacts.identity(sorted(contacts._card30(card)))] = photo[0].value
    return found


# Windows Contacts: the label of each kind.
WINDOWS_LABELS = {'WORK': 'Business', 'HOME': 'Personal', 'CELL': 'Cellular', 'FAX': 'Fax',
                  'PAGER': 'Pager', 'PREF': 'Preferred', 'CAR': 'Car', 'VIDEO': 'Video',
                  'MODEM': 'Modem'}
# The labels of a number that is no voice number: a number of none of these kinds is a business,
# a home or a general phone, which Windows Contacts labels a voice number beside its own label.
WINDOWS_DEVICE_LABELS = {'Cellular', 'Fax', 'Pager', 'Car', 'Video', 'Modem'}
# The kinds of a number that the window has no place for.
WINDOWS_NO_PLACE = {'X-ASSISTANT'}


def windows_labels(key):
    """The labels that Windows Contacts gives a value of the key's kinds: a number of a kind that
    it has no label for, such as an ISDN number, is typed as a general phone."""
    kinds = kinds_of(key)
    labels = [WINDOWS_LABELS[kind] for kind in sorted(kinds) if kind in WINDOWS_LABELS]
    if name_of(key) == 'TEL' and not WINDOWS_DEVICE_LABELS & set(labels):
        labels.append('Voice')
    return labels
WINDOWS_COLLECTIONS = {'TEL': ('PhoneNumberCollection/PhoneNumber', 'Number'),
                       'EMAIL': ('EmailAddressCollection/EmailAddress', 'Address'),
                       'URL': ('UrlCollection/Url', 'Value')}
WINDOWS_NAME = {'family': 'FamilyName', 'given': 'GivenName', 'middle': 'MiddleName',
                'prefix': 'Title', 'suffix': 'Suffix'}
WINDOWS_ADDRESS = {'pobox': 'POBox', 'street': 'Street', 'city': 'Locality', 'region': 'Region',
                   'code': 'PostalCode', 'country': 'Country'}


def windows_contact(fields, photo):
    values, labels, counts = {}, {}, {}

    def element(collection):
        counts[collection] = counts.get(collection, 0) + 1
        return '%s[%d]' % (collection, counts[collection])

    name = 'NameCollection/Name[1]'
    for part, value in parts(fields, 'N').items():
        if part in WINDOWS_NAME:
            values['%s/%s' % (name, WINDOWS_NAME[part])] = value
    for key, value in fields:
        if key == 'FN':
            values[name + '/FormattedName'] = value
        elif key == 'NICKNAME':
            values[name + '/NickName'] = value
        elif key == 'NOTE':
            values['Notes'] = value
        elif name_of(key) == 'TEL' and kinds_of(key) & WINDOWS_NO_PLACE:
            continue
        elif name_of(key) in WINDOWS_COLLECTIONS:
            collection, part = WINDOWS_COLLECTIONS[name_of(key)]
            at = element(collection)
            values['%s/%s' % (at, part)] = value
            kinds = windows_labels(key)
            if kinds:
                labels[at] = kinds
        elif name_of(key) == 'IMPP':
            at = element('IMAddressCollection/IMAddress')
            values[at + '/Value'] = value
            service = service_of(key)
            if service:
                values[at + '/Protocol'] = service
            kinds = [WINDOWS_LABELS[kind] for kind in sorted(kinds_of(key)) if kind in LOCATIONS
                     | {'PREF'}]
            if kinds:
                labels[at] = kinds
        elif key in ('BDAY', 'X-ANNIVERSARY', 'ANNIVERSARY'):
            at = element('DateCollection/Date')
            values[at + '/Value'] = value + 'T00:00:00'
            labels[at] = ['wab:Birthday' if key == 'BDAY' else 'wab:Anniversary']
        elif key == 'X-SPOUSE':
            at = element('PersonCollection/Person')
            values[at + '/FormattedName'] = value
            labels[at] = ['wab:Spouse']
    org, title = parts(fields, 'ORG'), dict(fields).get('TITLE')
    office = dict(fields).get('X-KAVREL-OFFICE')
    if org or title or office:
        position = element('PositionCollection/Position')
        labels[position] = ['Business']
        for part, value in (('Company', org.get('company')), ('Department', org.get('department')),
                            ('JobTitle', title), ('Office', office)):
            if value:
                values['%s/%s' % (position, part)] = value
    for key, address in addresses(fields):
        kinds = [WINDOWS_LABELS[kind] for kind in sorted(kinds_of(key)) if kind in WINDOWS_LABELS]
        at = element('PhysicalAddressCollection/PhysicalAddress')
        for part, value in address.items():
            if part in WINDOWS_ADDRESS:
                values['%s/%s' % (at, WINDOWS_ADDRESS[part])] = value
        # An address of neither kind is one of the contact's others, which has no label.
        if kinds:
            labels[at] = kinds
    if children(fields):
        packed = base64.b64encode(packed_names(children(fields))).decode()
        values[WINDOWS_CHILDREN] = {'contentType': 'binary/x-ms-wab-mapi', 'base64': packed}
    if photo:
        # Windows Contacts labels the contact's own picture as its user tile.
        at = element('PhotoCollection/Photo')
        values[at + '/Value'] = {
            'contentType': picture_type(photo), 'base64': base64.b64encode(photo).decode()}
        labels[at] = ['UserTile']
    return {'values': values, 'labels': labels}


def service_of(key):
    """The service that an instant-messaging address names by X-SERVICE-TYPE, or None."""
    return next((kind.split('=', 1)[1] for kind in kinds_of(key)
                 if kind.startswith('X-SERVICE-TYPE=')), None)


# The children of a contact, which Windows Contacts keeps as the address book's list of names.
WINDOWS_CHILDREN = '[MSWABMAPI]PropTag0x3A58101F'


def packed_names(names):
    """A list of names as the address book packs it: a count, then each name's byte length and
    its UTF-16 text with a closing zero, every number of four bytes, least significant first."""
    packed = len(names).to_bytes(4, 'little')
    for name in names:
        text = (name + '\0').encode('utf-16-le')
        packed += len(text).to_bytes(4, 'little') + text
    return packed


def picture_type(data):
    for magic, kind in ((b'\x89PNG', 'image/png'), (b'GIF8', 'image/gif'),
                        (b'\xff\xd8', 'image/jpeg')):
        if data.startswith(magic):
            return kind
    return 'image/bmp'


# The address book's places: (property, kinds, tag).
ADDRESS_BOOK_SLOTS = [
    ('TITLE', (), '3A17001F'), ('TEL', ('WORK',), '3A08001F'), ('TEL', ('HOME',), '3A09001F'),
    ('TEL', ('CELL',), '3A1C001F'), ('TEL', ('PAGER',), '3A21001F'),
    ('TEL', ('FAX', 'WORK'), '3A24001F'), ('TEL', ('FAX', 'HOME'), '3A25001F'),
    ('URL', ('WORK',), '3A51001F'), ('URL', ('HOME',), '3A50001F'), ('X-SPOUSE', (), '3A48001F'),
    ('NICKNAME', (), '3A4F001F'), ('X-KAVREL-OFFICE', (), '3A19001F'), ('NOTE', (), '3004001F'),
    ('X-PHONETIC-FIRST-NAME', (), '800E001F'), ('X-PHONETIC-LAST-NAME', (), '800F001F'),
]
ADDRESS_BOOK_NAME = {'family': '3A11001F', 'given': '3A06001F', 'middle': '3A44001F',
                     'prefix': '3A45001F'}
ADDRESS_BOOK_ADDRESSES = {
    'WORK': {'street': '3A29001F', 'city': '3A27001F', 'region': '3A28001F', 'code': '3A2A001F',
             'country': '3A26001F'},
    'HOME': {'street': '3A5D001F', 'city': '3A59001F', 'region': '3A5C001F', 'code': '3A5B001F',
             'country': '3A5A001F'},
}
MAILUSER = 6
# The wedding anniversary and the children's names of the address book and of Outlook.
ANNIVERSARY_AND_CHILDREN_TAGS = ('3A410040', '3A58101F')


def add_family(item, fields, tags, day):
    """The card's anniversary, a day as the store keeps it, and its children's names."""
    anniversary_tag, children_tag = tags
    if anniversary(fields):
        item[anniversary_tag] = day(anniversary(fields))
    if children(fields):
        item[children_tag] = children(fields)


def address_book_contact(fields, photo):
    entry = {'0FFE0003': MAILUSER}
    for part, value in parts(fields, 'N').items():
        if part in ADDRESS_BOOK_NAME:
            entry[ADDRESS_BOOK_NAME[part]] = value
    org = parts(fields, 'ORG')
    for part, tag in (('company', '3A16001F'), ('department', '3A18001F')):
        if org.get(part):
            entry[tag] = org[part]
    slots = Slots(ADDRESS_BOOK_SLOTS)
    mails, rest = [], []
    for key, value in fields:
        if key == 'FN':
            entry['3001001F'] = value
        elif name_of(key) == 'EMAIL':
            mails.append(value)
        elif key == 'BDAY':
            entry['3A420040'] = day_utc(value)
        else:
            rest.append((key, value))
    for _, value, tag in slots.place(rest):
        entry[tag] = value
    add_family(entry, fields, ANNIVERSARY_AND_CHILDREN_TAGS, day_utc)
    if mails:
        # The window keeps the list of addresses beside the default one, which comes first.
        entry['3003001F'], entry['3002001F'] = mails[0], 'SMTP'
        entry['3A56101F'], entry['3A54101F'], entry['3A550003'] = mails, ['SMTP'] * len(mails), 0
    taken = set()
    for key, address in addresses(fields):
        kind = next((kind for kind in ('WORK', 'HOME') if kind in kinds_of(key)), None)
        if kind and kind not in taken:
            taken.add(kind)
            for part, tag in ADDRESS_BOOK_ADDRESSES[kind].items():
                if address.get(part):
                    entry[tag] = address[part]
    return entry


ADDRESS_SET = '{00062004-0000-0000-C000-000000000046}'
PUBLIC_STRINGS = '{00020329-0000-0000-C000-000000000046}'
# Outlook's places: (property, kinds, tag).
OUTLOOK_SLOTS = [
    ('TITLE', (), '3A17001F'), ('X-KAVREL-OFFICE', (), '3A19001F'), ('TEL', ('PREF',), '3A1A001F'),
    ('TEL', (), '3A1F001F'), ('TEL', ('WORK',), '3A08001F'),
    ('TEL', ('WORK',), '3A1B001F'), ('TEL', ('HOME',), '3A09001F'), ('TEL', ('HOME',), '3A2F001F'),
    ('TEL', ('CELL',), '3A1C001F'), ('TEL', ('FAX',), '3A23001F'),
    ('TEL', ('FAX', 'WORK'), '3A24001F'), ('TEL', ('FAX', 'HOME'), '3A25001F'),
    ('TEL', ('PAGER',), '3A21001F'), ('TEL', ('CAR',), '3A1E001F'), ('URL', ('WORK',), '3A51001F'),
    ('URL', ('HOME',), '3A50001F'), ('X-ASSISTANT', (), '3A30001F'),
    ('TEL', ('X-ASSISTANT',), '3A2E001F'), ('X-SPOUSE', (), '3A48001F'),
    ('NICKNAME', (), '3A4F001F'), ('NOTE', (), '1000001F'),
    # The profession, the manager's name and the free/busy address of a contact's details.
    ('ROLE', (), '3A46001F'), ('X-MANAGER', (), '3A4E001F'),
    ('FBURL', (), '%s#%d/001F' % (ADDRESS_SET, 0x80D8)),
    # How the names sound, in the yomi names that Outlook's window shows beside them.
    ('X-PHONETIC-FIRST-NAME', (), '%s#%d/001F' % (ADDRESS_SET, 0x802C)),
    ('X-PHONETIC-LAST-NAME', (), '%s#%d/001F' % (ADDRESS_SET, 0x802D)),
] + [(name, kinds, '%s#%d/001F' % (ADDRESS_SET, lid))
     for lid, name, kinds in dumps.OUTLOOK_USER_FIELDS] + [
    ('EMAIL', kinds, '%s#%d/001F' % (ADDRESS_SET, lid))
     for lid in (0x8083, 0x8093, 0x80A3) for kinds in ((), ('WORK',), ('HOME',))]
# Outlook's window has one mobile number of no kind: its user types a home or business mobile
# there, or where it holds a number already, as the second home or business number.
OUTLOOK_STAND_INS = {('TEL', frozenset({'CELL', 'HOME'})): [('CELL',), ('HOME',)],
                     ('TEL', frozenset({'CELL', 'WORK'})): [('CELL',), ('WORK',)]}
# A contact's instant-messaging address, in the address set.
OUTLOOK_IM_ADDRESS = '%s#%d/001F' % (ADDRESS_SET, 0x8062)
OUTLOOK_NAME = {'family': '3A11001F', 'given': '3A06001F', 'middle': '3A44001F',
                'prefix': '3A45001F', 'suffix': '3A05001F'}
OUTLOOK_ADDRESSES = {
    'HOME': ('3A5E001F', '3A5D001F', '3A59001F', '3A5C001F', '3A5B001F', '3A5A001F'),
    'WORK': tuple('%s#%d/001F' % (ADDRESS_SET, lid)
                  for lid in (0x804A, 0x8045, 0x8046, 0x8047, 0x8048, 0x8049)),
    '': ('3A64001F', '3A63001F', '3A5F001F', '3A62001F', '3A61001F', '3A60001F'),
}
ADDRESS_PARTS = ('pobox', 'street', 'city', 'region', 'code', 'country')


def outlook_contact(fields, photo):
    properties = {'001A001F': 'IPM.Contact'}
    for part, value in parts(fields, 'N').items():
        if part in OUTLOOK_NAME:
            properties[OUTLOOK_NAME[part]] = value
    org = parts(fields, 'ORG')
    for part, tag in (('company', '3A16001F'), ('department', '3A18001F')):
        if org.get(part):
            properties[tag] = org[part]
    # Each e-mail takes the next of the three places, whatever its kind.
    slots = Slots([slot for slot in OUTLOOK_SLOTS if slot[0] != 'EMAIL'], OUTLOOK_STAND_INS)
    mails = iter('%s#%d/001F' % (ADDRESS_SET, lid) for lid in (0x8083, 0x8093, 0x80A3))
    rest = []
    for key, value in fields:
        if key == 'FN':
            properties['3001001F'] = properties['0037001F'] = value
        elif name_of(key) == 'EMAIL':
            tag = next(mails, None)
            if tag:
                properties[tag] = value
        elif name_of(key) == 'IMPP':
            # The window's one instant-messaging address takes the first, whatever its service.
            properties.setdefault(OUTLOOK_IM_ADDRESS, value)
        elif key == 'BDAY':
            properties['3A420040'] = midnight_utc(value)
        else:
            rest.append((key, value))
    for _, value, tag in slots.place(rest):
        properties[tag] = value
    add_family(properties, fields, ANNIVERSARY_AND_CHILDREN_TAGS, midnight_utc)
    taken = set()
    for key, address in addresses(fields):
        kind = next((kind for kind in ('WORK', 'HOME') if kind in kinds_of(key)), '')
        if kind not in taken:
            taken.add(kind)
            for part, tag in zip(ADDRESS_PARTS, OUTLOOK_ADDRESSES[kind]):
                if address.get(part):
                    properties[tag] = address[part]
    if categories(fields):
        properties[PUBLIC_STRINGS + ':Keywords/101F'] = categories(fields)
    if is_private(fields):
        properties[SENSITIVITY] = PRIVATE
    if not photo:
        return {'properties': properties}
    properties['%s#%d/000B' % (ADDRESS_SET, HAS_PICTURE)] = True
    return {'properties': properties, 'attachments': [outlook_picture(photo)]}


# A contact's Private box, as Outlook keeps it in the item's sensitivity.
SENSITIVITY, PRIVATE = '00360003', 2


def is_private(fields):
    """Whether the card's class is one that Outlook's user marks private: a confidential card
    too, since the box says no more."""
    return any(key == 'CLASS' and value.upper() in ('PRIVATE', 'CONFIDENTIAL')
               for key, value in fields)


# Whether a contact has a picture, by its id in the address set.
HAS_PICTURE = 0x8015
BY_VALUE, HIDDEN_POSITION = 1, -1
OUTLOOK_PICTURE_NAME = 'ContactPicture.jpg'


def outlook_picture(photo):
    """The attachment that Outlook's window makes of a contact's picture, whatever its format."""
    return {'properties': {
        '37050003': BY_VALUE, '370B0003': HIDDEN_POSITION, '3707001F': OUTLOOK_PICTURE_NAME,
        '3704001F': '', '3001001F': OUTLOOK_PICTURE_NAME, '3703001F': '.jpg',
        '7FFF000B': True, '37010102': base64.b64encode(photo).decode()}}


# A person's items in Notes: (property, kinds, item).
NOTES_SLOTS = [
    ('TITLE', (), 'JobTitle'), ('TEL', ('WORK',), 'OfficePhoneNumber'),
    ('TEL', ('WORK',), 'PhoneNumber_9'), ('TEL', ('HOME',), 'PhoneNumber'),
    ('TEL', ('HOME',), 'PhoneNumber_10'), ('TEL', ('CELL',), 'CellPhoneNumber'),
    ('TEL', ('CELL', 'HOME'), 'PersPager'),
    ('TEL', ('FAX', 'WORK'), 'OfficeFAXPhoneNumber'), ('TEL', ('FAX', 'HOME'), 'HomeFAXPhoneNumber'),
    ('TEL', ('PAGER',), 'PhoneNumber_6'), ('TEL', ('X-ASSISTANT',), 'PhoneNumber_8'),
    ('EMAIL', ('WORK',), 'email_1'), ('EMAIL', ('WORK',), 'MiscPhone3'),
    ('EMAIL', ('HOME',), 'MiscPhone1'), ('EMAIL', ('WORK',), 'MiscPhone2'),
    ('EMAIL', ('HOME',), 'email_5'), ('URL', (), 'WebSite'),
    ('URL', ('WORK',), 'WebSite'), ('URL', ('HOME',), 'Blogsite'), ('NOTE', (), 'Comment'),
    ('X-ASSISTANT', (), 'Assistant'), ('X-SPOUSE', (), 'Spouse'), ('NICKNAME', (), 'ShortName'),
    ('X-CHILDREN', (), 'Children'),
]
# A person's e-mail addresses are business and personal ones: Notes' user types one of no kind
# into a business place left free.
NOTES_STAND_INS = {('EMAIL', frozenset()): [('WORK',)]}
NOTES_NAME = {'family': 'LastName', 'given': 'FirstName', 'middle': 'MiddleInitial',
              'prefix': 'Title', 'suffix': 'Suffix'}
NOTES_ADDRESSES = {
    'WORK': ('OfficeStreetAddress', 'OfficeCity', 'OfficeState', 'OfficeZip', 'OfficeCountry'),
    'HOME': ('StreetAddress', 'City', 'State', 'Zip', 'Country'),
    '': ('OtherStreetAddress', 'OtherCity', 'OtherState', 'OtherZip', 'OtherCountry'),
}
SUMMARY = 4


def notes_item(name, value, kind='text'):
    """An item as Notes' user types it: each line of a text ended as Notes ends it."""
    if kind == 'text':
        value = notes_lines(value)
    return {'flags': SUMMARY, 'name': name, 'type': kind, 'value': value}


def notes_lines(text):
    """A text of several lines as Notes keeps it in a text item: each line ended within it by
    Notes' own character."""
    return text.replace('\r\n', '\n').replace('\n', dumps.NOTES_LINE_END)


def notes_person(fields, photo):
    items = [notes_item('Form', 'Person'), notes_item('Type', 'Person')]
    for part, value in parts(fields, 'N').items():
        if part in NOTES_NAME:
            items.append(notes_item(NOTES_NAME[part], value))
    org = parts(fields, 'ORG')
    for part, item in (('company', 'CompanyName'), ('department', 'Department')):
        if org.get(part):
            items.append(notes_item(item, org[part]))
    slots = Slots(NOTES_SLOTS, NOTES_STAND_INS)
    rest = []
    for key, value in fields:
        if key == 'FN':
            items.append(notes_item('FullName', value))
        elif key == 'BDAY':
            items.append(notes_item('Birthday', day_utc(value, '.00'), 'time'))
        else:
            rest.append((key, value))
    mails = []
    for key, value, item in slots.place(rest):
        items.append(notes_item(item, value))
        if name_of(key) == 'EMAIL':
            mails.append((key, value))
    if mails:
        items.append(notes_item('MailAddress', notes_mail_address(mails)))
    taken = set()
    for key, address in addresses(fields):
        kind = next((kind for kind in ('WORK', 'HOME') if kind in kinds_of(key)), '')
        if kind not in taken:
            taken.add(kind)
            for part, item in zip(('street', 'city', 'region', 'code', 'country'),
                                  NOTES_ADDRESSES[kind]):
                if address.get(part):
                    items.append(notes_item(item, address[part]))
    if anniversary(fields):
        items.append(notes_item('Anniversary', day_utc(anniversary(fields), '.00'), 'time'))
    if categories(fields):
        items.append(notes_item('Categories', categories(fields), 'textlist'))
    if not photo:
        return {'items': items}
    items.append(notes_file_item(NOTES_PICTURE_NAME, NOTES_PICTURE_OBJECT, len(photo)))
    picture = base64.b64encode(photo).decode()
    return {'items': items, 'objects': {str(NOTES_PICTURE_OBJECT): picture}}


def notes_mail_address(mails):
    """The person's mail address: of the addresses that its user typed, (key, value) in the
    card's order, the one marked preferred, or else the first."""
    return next((value for key, value in mails if 'PREF' in kinds_of(key)), mails[0][1])


# A person's picture: the file attached as "ContactPhoto", the first object of the document.
NOTES_PICTURE_NAME, NOTES_PICTURE_OBJECT = b'ContactPhoto', 1


def notes_file_item(name, number, size):
    """A "$FILE" item: the head of a file object, which names the file and the note's object that
    holds its bytes, then the name."""
    head = struct.pack('<6HIII8sI', 0, FILE_HEAD_SIZE + len(name), 0, len(name), 0, 0, 0, number,
                       size, bytes(8), 0)
    return {'bytes': base64.b64encode(head + name).decode(), 'flags': SUMMARY, 'name': '$FILE',
            'type': 'fileobject'}


FILE_HEAD_SIZE = 36


# An Organizer address record's fields: (property, kinds, field number).
ORGANIZER_SLOTS = [
    ('TITLE', (), 10), ('TEL', ('WORK',), 17), ('TEL', ('WORK',), 60), ('TEL', ('WORK',), 74),
    ('TEL', ('FAX', 'WORK'), 19), ('TEL', ('FAX', 'WORK'), 62), ('TEL', ('HOME',), 31),
    ('TEL', ('HOME',), 85), ('TEL', ('HOME',), 92), ('TEL', ('FAX', 'HOME'), 33),
    ('TEL', ('CAR',), 97), ('TEL', ('CELL',), 99), ('TEL', ('PAGER',), 101),
    ('TEL', ('X-ASSISTANT',), 103), ('TEL', (), 111), ('TEL', ('FAX',), 113),
    ('EMAIL', ('WORK',), 20), ('EMAIL', ('WORK',), 64), ('EMAIL', ('HOME',), 34),
    ('EMAIL', (), 120), ('URL', ('WORK',), 49), ('URL', ('WORK',), 65), ('URL', ('HOME',), 51),
    ('URL', (), 121), ('NOTE', (), 23), ('X-SPOUSE', (), 24), ('X-ASSISTANT', (), 94),
    ('NICKNAME', (), 123), ('X-CHILDREN', (), 25),
]
# A further e-mail address of no kind or a home one, beyond the one place of each, the Organizer's
# user types into a business place left free.
ORGANIZER_STAND_INS = {('EMAIL', frozenset()): [('WORK',)],
                       ('EMAIL', frozenset({'HOME'})): [('WORK',)]}
ORGANIZER_NAME = {'family': 8, 'given': 7, 'middle': 45, 'prefix': 9, 'suffix': 46}
ORGANIZER_ADDRESSES = {'WORK': (12, 13, 14, 15, 16), 'HOME': (26, 27, 28, 29, 30)}
ORGANIZER_CATEGORIES = 2


def organizer_contact(fields, photo):
    # The card's Private mark.
    record = {'1': {'number': 1 if is_private(fields) else 0}}
    for part, value in parts(fields, 'N').items():
        if part in ORGANIZER_NAME:
            record[str(ORGANIZER_NAME[part])] = {'text': value}
    org = parts(fields, 'ORG')
    for part, number in (('company', 11), ('department', 47)):
        if org.get(part):
            record[str(number)] = {'text': org[part]}
    slots = Slots(ORGANIZER_SLOTS, ORGANIZER_STAND_INS)
    rest = []
    for key, value in fields:
        if key == 'BDAY':
            record['124'] = {'date': value + ' 00:00:00'}
        else:
            rest.append((key, value))
    for _, value, number in slots.place(rest):
        record[str(number)] = {'text': value}
    taken = set()
    for key, address in addresses(fields):
        kind = next((kind for kind in ('WORK', 'HOME') if kind in kinds_of(key)), None)
        if kind and kind not in taken:
            taken.add(kind)
            for part, number in zip(('street', 'city', 'region', 'code', 'country'),
                                    ORGANIZER_ADDRESSES[kind]):
                if address.get(part):
                    record[str(number)] = {'text': address[part]}
    if anniversary(fields):
        record['125'] = {'date': anniversary(fields) + ' 00:00:00'}
    if categories(fields):
        record[str(ORGANIZER_CATEGORIES)] = {'list': categories(fields)}
    return {'fields': record}


STORES = {'wincontacts': windows_contact, 'addressbook': address_book_contact,
          'outlook': outlook_contact, 'notes': notes_person, 'organizer': organizer_contact}


def with_display_name(fields):
    """The card with the name that the store's window shows for it: its FN, or where it has
    none, the given and the family name, as the window makes it."""
    if any(key == 'FN' for key, _ in fields):
        return fields
    name = parts(fields, 'N')
    shown = ' '.join(part for part in (name.get('given'), name.get('family')) if part)
    return sorted(fields + [('FN', shown)]) if shown else fields


def with_spouse_of_relations(fields):
    """The card with the spouse that RELATED;SPOUSE names, as vCard 4.0 writes it, as the spouse
    of the store's window where the card names none by X-SPOUSE: the window has one field for a
    spouse."""
    if any(key == 'X-SPOUSE' for key, _ in fields):
        return fields
    return [('X-SPOUSE' if key == 'RELATED;SPOUSE' else key, value) for key, value in fields]


def with_addresses_in_order(fields, ordered):
    """The card's fields sorted, but its addresses in the card's order, so that the parts of each
    stay together."""
    return sorted(pair for pair in fields if name_of(pair[0]) != 'ADR') + [
        pair for pair in ordered if name_of(pair[0]) == 'ADR']


def main():
    store, input_path, out = sys.argv[1:4]
    pictures = photos(input_path)
    cards = [with_addresses_in_order(with_display_name(sorted(with_spouse_of_relations(ordered))),
                                     ordered)
             for ordered in contacts.read(input_path, ordered=True)]
    items = [STORES[store](fields, pictures.get(contacts.identity(fields))) for fields in cards]
    json.dump(items, open(out, 'w', encoding='utf-8'), ensure_ascii=False, indent=1)


if __name__ == '__main__':
    main()
