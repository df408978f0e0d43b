"""Turns the dump of a PC store, as its own dump tool prints it, into vCard 3.0 written by
python3-vobject: `dumps.py KIND DUMP OUT`, KIND "wincontacts", "addressbook", "outlook",
"organizer" or "notes"; or a calendar into iCalendar 2.0, KIND "notes-calendar", "outlook-calendar"
(the dumps of the Calendar and Tasks folders in a list) or "organizer-calendar"."""

import base64
import datetime
import json
import sys

import icalendar

import calendardumps
import calendars
import notesmeeting

import vobject


def add(card, name, value, types=()):
    if value in (None, '', []):
        return
    prop = card.add(name.lower())
    prop.value = value
    if types:
        prop.type_paramlist = list(types)


def add_structured(card, name, fields):
    if any(fields.values()):
        make = vobject.vcard.Name if name == 'N' else vobject.vcard.Address
        add(card, name, make(**fields))


# The labels of a contact element, as vCard 3.0 types.
LABEL_TYPES = {
    'Business': 'WORK', 'Personal': 'HOME', 'Voice': 'VOICE', 'Cellular': 'CELL',
    'Fax': 'FAX', 'Pager': 'PAGER', 'Preferred': 'PREF',
}


def elements(values, collection):
    """The elements of a collection: {element path: {part: value}} in document order."""
    found = {}
    for path, value in values.items():
        if not path.startswith(collection + '/'):
            continue
        element, _, part = path.rpartition('/')
        found.setdefault(element, {})[part] = value
    return sorted(found.items(), key=lambda item: int(item[0].split('[')[-1].rstrip(']')))


def types_of(labels, element):
    return [LABEL_TYPES.get(label, label.upper()) for label in labels.get(element, [])]


def binary_value(value):
    """The bytes of a binary value of a contact file: the dump gives them as
    {"contentType": ..., "base64": ...}."""
    return base64.b64decode(value['base64'] if isinstance(value, dict) else value)


def picture_format(value):
    """The format that a contact file names its picture by, "PNG" for image/png; None for a
    value that names none."""
    kind = value.get('contentType', '') if isinstance(value, dict) else ''
    return kind.split('/')[-1].upper() if '/' in kind else None


WINDOWS_CHILDREN = '[MSWABMAPI]PropTag0x3A58101F'


def children_names(value):
    """The names of a contact's children list: a count, then each name's byte length and its
    UTF-16 text with a closing zero, every number of four bytes, least significant first."""
    data = base64.b64decode(value.get('base64', '')) if isinstance(value, dict) else b''
    names, at = [], 4
    for _ in range(int.from_bytes(data[:4], 'little')):
        length = int.from_bytes(data[at:at + 4], 'little')
        names.append(data[at + 4:at + 2 + length].decode('utf-16-le'))
        at += 4 + length
    return names


def windows_contact(contact):
    values, labels = contact['values'], contact['labels']
    card = vobject.vCard()
    name = {part: v for element, parts in elements(values, 'NameCollection')
            for part, v in parts.items()}
    add_structured(card, 'N', {'family': name.get('FamilyName', ''),
                               'given': name.get('GivenName', ''),
                               'additional': name.get('MiddleName', ''),
                               'prefix': name.get('Title', ''),
                               'suffix': name.get('Suffix', '')})
    add(card, 'FN', name.get('FormattedName', ''))
    add(card, 'NICKNAME', name.get('NickName'))
    for element, parts in elements(values, 'PositionCollection'):
        if parts.get('Company') or parts.get('Department'):
            org = card.add('org')
            org.value = [parts.get('Company', ''), parts.get('Department', '')]
        add(card, 'TITLE', parts.get('JobTitle'))
        add(card, 'X-KAVREL-OFFICE', parts.get('Office'))
    for element, parts in elements(values, 'PhysicalAddressCollection'):
        adr = card.add('adr')
        adr.value = vobject.vcard.Address(
            box=parts.get('POBox', ''), street=parts.get('Street', ''),
            city=parts.get('Locality', ''), region=parts.get('Region', ''),
            code=parts.get('PostalCode', ''), country=parts.get('Country', ''))
        # An address of no kind has no TYPE, rather than an empty one.
        if types_of(labels, element):
            adr.type_paramlist = types_of(labels, element)
    for collection, name, part in [('PhoneNumberCollection', 'TEL', 'Number'),
                                   ('EmailAddressCollection', 'EMAIL', 'Address'),
                                   ('UrlCollection', 'URL', 'Value')]:
        for element, parts in elements(values, collection):
            add(card, name, parts.get(part), types_of(labels, element))
    for element, parts in elements(values, 'IMAddressCollection'):
        add(card, 'IMPP', parts.get('Value'), types_of(labels, element))
        if parts.get('Value') and parts.get('Protocol'):
            card.contents['impp'][-1].params['X-SERVICE-TYPE'] = [parts['Protocol']]
    for element, parts in elements(values, 'DateCollection'):
        kinds = labels.get(element, [])
        date = parts.get('Value', '')[:10]
        add(card, 'BDAY' if 'wab:Birthday' in kinds else 'X-ANNIVERSARY', date)
    for element, parts in elements(values, 'PersonCollection'):
        add(card, 'X-SPOUSE', parts.get('FormattedName'))
    for element, parts in elements(values, 'PhotoCollection'):
        if parts.get('Value'):
            photo = card.add('photo')
            photo.encoding_param = 'b'
            photo.value = binary_value(parts['Value'])
            kind = picture_format(parts['Value'])
            if kind:
                photo.type_param = kind
    add(card, 'X-CHILDREN', ', '.join(children_names(values.get(WINDOWS_CHILDREN))))
    add(card, 'NOTE', values.get('Notes'))
    return card


# The address book's text properties by tag, as vCard 3.0.
ADDRESS_BOOK_TEXTS = [
    ('3A17001F', 'TITLE', ()), ('3A08001F', 'TEL', ('WORK', 'VOICE')),
    ('3A09001F', 'TEL', ('HOME', 'VOICE')), ('3A1C001F', 'TEL', ('CELL',)),
    ('3A21001F', 'TEL', ('PAGER',)), ('3A24001F', 'TEL', ('WORK', 'FAX')),
    ('3A25001F', 'TEL', ('HOME', 'FAX')), ('3A51001F', 'URL', ('WORK',)),
    ('3A50001F', 'URL', ('HOME',)), ('3A48001F', 'X-SPOUSE', ()),
    ('3A4F001F', 'NICKNAME', ()), ('3A19001F', 'X-KAVREL-OFFICE', ()),
    ('3004001F', 'NOTE', ()),
]


def address_book_contact(entry):
    card = vobject.vCard()
    add_structured(card, 'N', {'family': entry.get('3A11001F', ''),
                               'given': entry.get('3A06001F', ''),
                               'additional': entry.get('3A44001F', ''),
                               'prefix': entry.get('3A45001F', ''), 'suffix': ''})
    add(card, 'FN', entry.get('3001001F', ''))
    if entry.get('3A16001F') or entry.get('3A18001F'):
        org = card.add('org')
        org.value = [entry.get('3A16001F', ''), entry.get('3A18001F', '')]
    for tag, name, types in ADDRESS_BOOK_TEXTS:
        add(card, name, entry.get(tag), types)
    for kind, tags in [('WORK', ('3A29001F', '3A27001F', '3A28001F', '3A2A001F', '3A26001F')),
                       ('HOME', ('3A5D001F', '3A59001F', '3A5C001F', '3A5B001F', '3A5A001F'))]:
        street, city, region, code, country = (entry.get(tag, '') for tag in tags)
        if any((street, city, region, code, country)):
            add(card, 'ADR', vobject.vcard.Address(street=street, city=city, region=region,
                                                   code=code, country=country), (kind,))
    # The default address is only the first of the list: the address book marks none preferred.
    primary = entry.get('3003001F')
    add(card, 'EMAIL', primary)
    for address in entry.get('3A56101F', []):
        if address != primary:
            add(card, 'EMAIL', address)
    for tag, name in [('3A420040', 'BDAY'), ('3A410040', 'X-ANNIVERSARY')]:
        if entry.get(tag):
            add(card, name, entry[tag][:10])
    children = entry.get('3A58101F', [])
    if children:
        add(card, 'X-CHILDREN', ', '.join(children))
    # How the names sound, in the address book's own properties.
    add(card, 'X-PHONETIC-FIRST-NAME', entry.get('800E001F'))
    add(card, 'X-PHONETIC-LAST-NAME', entry.get('800F001F'))
    return card


# Outlook's contact properties by tag, and its named ones by their id in the address set.
OUTLOOK_TEXTS = [
    ('3A17001F', 'TITLE', ()), ('3A19001F', 'X-KAVREL-OFFICE', ()), ('3A1F001F', 'TEL', ()),
    ('3A1A001F', 'TEL', ('PREF',)), ('3A08001F', 'TEL', ('WORK', 'VOICE')),
    ('3A09001F', 'TEL', ('HOME', 'VOICE')), ('3A1C001F', 'TEL', ('CELL',)),
    ('3A23001F', 'TEL', ('FAX',)), ('3A24001F', 'TEL', ('WORK', 'FAX')),
    ('3A25001F', 'TEL', ('HOME', 'FAX')), ('3A21001F', 'TEL', ('PAGER',)),
    ('3A1B001F', 'TEL', ('WORK', 'VOICE')), ('3A2F001F', 'TEL', ('HOME', 'VOICE')),
    ('3A1E001F', 'TEL', ('CAR',)), ('3A51001F', 'URL', ('WORK',)), ('3A50001F', 'URL', ('HOME',)),
    ('3A30001F', 'X-ASSISTANT', ()), ('3A2E001F', 'TEL', ('X-ASSISTANT',)),
    ('3A48001F', 'X-SPOUSE', ()), ('3A4F001F', 'NICKNAME', ()), ('1000001F', 'NOTE', ()),
    ('3A46001F', 'ROLE', ()), ('3A4E001F', 'X-MANAGER', ()),
]
ADDRESS_SET = '{00062004-0000-0000-C000-000000000046}'
OUTLOOK_ADDRESSES = [
    ((), ('3A64001F', '3A63001F', '3A5F001F', '3A62001F', '3A61001F', '3A60001F')),
    (('HOME',), ('3A5E001F', '3A5D001F', '3A59001F', '3A5C001F', '3A5B001F', '3A5A001F')),
    (('WORK',), (0x804A, 0x8045, 0x8046, 0x8047, 0x8048, 0x8049)),
]
# The four user fields of the address set, which hold what the partnership's rules give them: an
# internet call, a video call, a push-to-talk and a SIP address.
OUTLOOK_USER_FIELDS = [(0x804F, 'X-SIP', ('VOIP',)), (0x8050, 'TEL', ('VIDEO',)),
                       (0x8051, 'X-SIP', ('POC',)), (0x8052, 'X-SIP', ())]
# The address that PidLidPostalAddressId names as the mailing address: 1 home, 2 work, 3 other.
MAILING = {1: ('HOME',), 2: ('WORK',), 3: ()}
# The suite's own property that gives the other address the kind of the second home or business
# address that it keeps.
OTHER_ADDRESS_KIND = '{00020329-0000-0000-C000-000000000046}:Kavrel other address kind'


def named_values(message, names):
    """The message's named properties by their id in the address set."""
    found = {}
    for tag, value in message['properties'].items():
        name = names.get(tag[:4], '')
        if name.startswith(ADDRESS_SET + '#'):
            found[int(name.split('#')[1])] = value
    return found


def named_text(message, names, key):
    """A named property of the message by its key in the dump's names."""
    for tag, value in message['properties'].items():
        if names.get(tag[:4], '') == key:
            return value
    return None


def pc_date(text):
    """The day of a moment that a store keeps in UTC as the PC's midnight of that day: Outlook
    keeps 2 January as 1980-01-01T23:00:00Z in Berlin. The nearest midnight on the PC's clock,
    since a profile may hold a past year's midnight by the zone's rules of that year or by those
    of today, an hour apart where their summer times differ (Sydney kept none in 1961)."""
    if 'T' not in text:
        return text[:10]
    moment = datetime.datetime.fromisoformat(text[:19]).replace(tzinfo=datetime.timezone.utc)
    return (moment.astimezone() + datetime.timedelta(hours=12)).date().isoformat()


def outlook_contact(message, names):
    values = message['properties']
    named = named_values(message, names)
    card = vobject.vCard()
    add_structured(card, 'N', {'family': values.get('3A11001F', ''),
                               'given': values.get('3A06001F', ''),
                               'additional': values.get('3A44001F', ''),
                               'prefix': values.get('3A45001F', ''),
                               'suffix': values.get('3A05001F', '')})
    add(card, 'FN', values.get('3001001F', ''))
    if values.get('3A16001F') or values.get('3A18001F'):
        org = card.add('org')
        org.value = [values.get('3A16001F', ''), values.get('3A18001F', '')]
    for tag, name, types in OUTLOOK_TEXTS:
        add(card, name, values.get(tag), types)
    mailing = MAILING.get(named.get(0x8022))
    other_kind = named_text(message, names, OTHER_ADDRESS_KIND)
    for kind, tags in OUTLOOK_ADDRESSES:
        box, street, city, region, code, country = (
            (named if isinstance(tag, int) else values).get(tag, '') for tag in tags)
        if any((box, street, city, region, code, country)):
            types = kind + (('PREF',) if kind == mailing else ())
            if not kind and other_kind in ('HOME', 'WORK'):
                types += (other_kind,)
            add(card, 'ADR', vobject.vcard.Address(box=box, street=street, city=city,
                                                   region=region, code=code, country=country),
                types)
    for lid in (0x8083, 0x8093, 0x80A3):
        add(card, 'EMAIL', named.get(lid))
    # The instant-messaging and the free/busy address of the address set.
    add(card, 'IMPP', named.get(0x8062))
    add(card, 'FBURL', named.get(0x80D8))
    for lid, name, types in OUTLOOK_USER_FIELDS:
        add(card, name, named.get(lid), types)
    for tag, name in [('3A420040', 'BDAY'), ('3A410040', 'X-ANNIVERSARY')]:
        if values.get(tag):
            add(card, name, pc_date(values[tag]))
    children = values.get('3A58101F', [])
    if children:
        add(card, 'X-CHILDREN', ', '.join(children))
    add(card, 'CATEGORIES', named_text(message, names, KEYWORDS))
    add(card, 'CLASS', calendardumps.CLASSES.get(values.get(calendardumps.SENSITIVITY)))
    # How the names sound, in the yomi names of the address set.
    add(card, 'X-PHONETIC-FIRST-NAME', named.get(0x802C))
    add(card, 'X-PHONETIC-LAST-NAME', named.get(0x802D))
    for data in outlook_pictures(message):
        photo = card.add('photo')
        photo.encoding_param = 'b'
        photo.value = data
    return card


# The categories of an item, in Outlook's list of keywords.
KEYWORDS = '{00020329-0000-0000-C000-000000000046}:Keywords'
# An attachment's data and the mark of the contact's picture.
ATTACH_DATA, CONTACT_PHOTO = '37010102', '7FFF000B'


def outlook_pictures(message):
    """The bytes of the contact's picture: its attachment marked as the contact's photo."""
    return [base64.b64decode(attachment['properties'][ATTACH_DATA])
            for attachment in message.get('attachments', [])
            if attachment['properties'].get(CONTACT_PHOTO)
            and attachment['properties'].get(ATTACH_DATA)]


def outlook_contacts(dump):
    return [outlook_contact(message, dump.get('names', {})) for message in dump['messages']]


# The Organizer's address fields by number, as vCard 3.0.
ORGANIZER_TEXTS = [
    (10, 'TITLE', ()), (17, 'TEL', ('WORK', 'VOICE')), (60, 'TEL', ('WORK', 'VOICE')),
    (74, 'TEL', ('WORK', 'VOICE')), (19, 'TEL', ('WORK', 'FAX')), (62, 'TEL', ('WORK', 'FAX')),
    (76, 'TEL', ('WORK', 'FAX')), (31, 'TEL', ('HOME', 'VOICE')), (85, 'TEL', ('HOME', 'VOICE')),
    (92, 'TEL', ('HOME', 'VOICE')), (33, 'TEL', ('HOME', 'FAX')), (97, 'TEL', ('CAR',)),
    (99, 'TEL', ('CELL',)), (101, 'TEL', ('PAGER',)), (103, 'TEL', ('X-ASSISTANT',)),
    (111, 'TEL', ()), (113, 'TEL', ('FAX',)), (20, 'EMAIL', ('WORK',)), (64, 'EMAIL', ('WORK',)),
    (78, 'EMAIL', ('WORK',)), (34, 'EMAIL', ('HOME',)), (120, 'EMAIL', ()),
    (49, 'URL', ('WORK',)), (65, 'URL', ('WORK',)), (79, 'URL', ('WORK',)), (51, 'URL', ('HOME',)),
    (121, 'URL', ()), (23, 'NOTE', ()), (24, 'X-SPOUSE', ()), (25, 'X-CHILDREN', ()),
    (94, 'X-ASSISTANT', ()), (123, 'NICKNAME', ()),
]
ORGANIZER_ADDRESSES = [(('WORK',), (12, 13, 14, 15, 16)), (('HOME',), (26, 27, 28, 29, 30))]
ADDRESS_SECTION = 1024
ORGANIZER_CATEGORIES = 2
# The field of a record's Private mark.
ORGANIZER_PRIVATE = 1


def organizer_value(fields, number):
    field = fields.get(str(number), {})
    return field.get('text') or field.get('date') or ''


def organizer_contact(record):
    fields = record['fields']
    text = lambda number: organizer_value(fields, number)
    card = vobject.vCard()
    add_structured(card, 'N', {'family': text(8), 'given': text(7), 'additional': text(45),
                               'prefix': text(9), 'suffix': text(46)})
    add(card, 'FN', ' '.join(part for part in (text(7), text(8)) if part) or '?')
    if text(11) or text(47):
        org = card.add('org')
        org.value = [text(11), text(47)]
    for number, name, types in ORGANIZER_TEXTS:
        add(card, name, text(number), types)
    for kind, numbers in ORGANIZER_ADDRESSES:
        street, city, region, code, country = (text(number) for number in numbers)
        if any((street, city, region, code, country)):
            add(card, 'ADR', vobject.vcard.Address(street=street, city=city, region=region,
                                                   code=code, country=country), kind)
    for number, name in [(124, 'BDAY'), (125, 'X-ANNIVERSARY')]:
        add(card, name, text(number)[:10])
    add(card, 'CATEGORIES', fields.get(str(ORGANIZER_CATEGORIES), {}).get('list'))
    if fields.get(str(ORGANIZER_PRIVATE), {}).get('number'):
        add(card, 'CLASS', 'PRIVATE')
    return card


def organizer_contacts(dump):
    return [organizer_contact(record) for section in dump['sections']
            if section['type'] == ADDRESS_SECTION for record in section['records']]


# A Notes 8 person document's items, as vCard 3.0.
NOTES_TEXTS = [
    ('JobTitle', 'TITLE', ()), ('OfficePhoneNumber', 'TEL', ('WORK', 'VOICE')),
    ('PhoneNumber_9', 'TEL', ('WORK', 'VOICE')), ('PhoneNumber', 'TEL', ('HOME', 'VOICE')),
    ('PhoneNumber_10', 'TEL', ('HOME', 'VOICE')), ('CellPhoneNumber', 'TEL', ('CELL',)),
    ('OfficeFAXPhoneNumber', 'TEL', ('WORK', 'FAX')), ('HomeFAXPhoneNumber', 'TEL', ('HOME', 'FAX')),
    ('PhoneNumber_6', 'TEL', ('PAGER',)), ('PersPager', 'TEL', ('CELL', 'HOME')),
    ('PhoneNumber_8', 'TEL', ('X-ASSISTANT',)), ('email_1', 'EMAIL', ('WORK',)),
    ('MiscPhone1', 'EMAIL', ('HOME',)), ('MiscPhone3', 'EMAIL', ('WORK',)),
    ('MiscPhone2', 'EMAIL', ('WORK',)), ('email_5', 'EMAIL', ('HOME',)),
    ('WebSite', 'URL', ()), ('Blogsite', 'URL', ()), ('Comment', 'NOTE', ()),
    ('Assistant', 'X-ASSISTANT', ()), ('Spouse', 'X-SPOUSE', ()), ('Children', 'X-CHILDREN', ()),
    ('ShortName', 'NICKNAME', ()),
]
NOTES_EMAILS = ('email_1', 'MiscPhone1', 'MiscPhone3', 'MiscPhone2', 'email_5')
NOTES_ADDRESSES = [
    (('WORK',), ('OfficeStreetAddress', 'OfficeCity', 'OfficeState', 'OfficeZip', 'OfficeCountry')),
    (('HOME',), ('StreetAddress', 'City', 'State', 'Zip', 'Country')),
    ((), ('OtherStreetAddress', 'OtherCity', 'OtherState', 'OtherZip', 'OtherCountry')),
]


CD_PARAGRAPH = 0x81
CD_TEXT = 0x85
# A text record: its header, then the font, then the text.
CD_TEXT_START = 8


def rich_text(data):
    """The text of a rich text item's records, a paragraph a line. Each record follows the last
    at its length, odd or even."""
    paragraphs, at = [], 0
    while at + 4 <= len(data):
        signature, length = data[at], int.from_bytes(data[at + 2:at + 4], 'little')
        if length < 4:
            break
        if signature == CD_PARAGRAPH:
            paragraphs.append('')
        elif signature == CD_TEXT and paragraphs:
            paragraphs[-1] += data[at + CD_TEXT_START:at + length].decode('utf-8', 'replace')
        at += length
    return '\n'.join(paragraphs)


# The character that ends a line within a text item of Notes.
NOTES_LINE_END = '\0'


def notes_text(value):
    """A text item's text, with Notes' end of a line as a line break."""
    return str(value).replace(NOTES_LINE_END, '\n')


def notes_items(note):
    items = {}
    for item in note['items']:
        if item['type'] == 'richtext':
            items[item['name']] = rich_text(base64.b64decode(item.get('bytes', '')))
            continue
        value = item.get('value', '')
        items[item['name']] = (', '.join(notes_text(one) for one in value)
                               if isinstance(value, list) else notes_text(value))
    return items


def notes_person(note):
    items = notes_items(note)
    text = lambda name: items.get(name, '')
    card = vobject.vCard()
    add_structured(card, 'N', {'family': text('LastName'), 'given': text('FirstName'),
                               'additional': text('MiddleInitial'), 'prefix': text('Title'),
                               'suffix': text('Suffix')})
    add(card, 'FN', text('FullName') or '?')
    if text('CompanyName') or text('Department'):
        org = card.add('org')
        org.value = [text('CompanyName'), text('Department')]
    for name, property_name, types in NOTES_TEXTS:
        add(card, property_name, text(name), types)
    # The preferred address repeats one of the slots; only one of its own is an address more.
    if text('MailAddress') and text('MailAddress') not in (text(slot) for slot in NOTES_EMAILS):
        add(card, 'EMAIL', text('MailAddress'))
    for kind, names in NOTES_ADDRESSES:
        street, city, region, code, country = (text(name) for name in names)
        if any((street, city, region, code, country)):
            add(card, 'ADR', vobject.vcard.Address(street=street, city=city, region=region,
                                                   code=code, country=country), kind)
    for name, property_name in [('Birthday', 'BDAY'), ('Anniversary', 'X-ANNIVERSARY')]:
        add(card, property_name, text(name)[:10])
    add(card, 'CATEGORIES', notes_categories(note))
    for data in notes_pictures(note):
        photo = card.add('photo')
        photo.encoding_param = 'b'
        photo.value = data
    return card


# The file attached as a person's picture, and where its name and its object's number stand in
# the head of a "$FILE" item.
NOTES_PICTURE = b'ContactPhoto'
FILE_HEAD, FILE_NAME_LENGTH, FILE_OBJECT = 36, 6, 16


def notes_files(note):
    """The files attached to the note, (name, bytes): each "$FILE" item names its file and the
    note's object that holds the bytes."""
    found = []
    for item in note['items']:
        if item['name'] != '$FILE' or 'bytes' not in item:
            continue
        head = base64.b64decode(item['bytes'])
        length = int.from_bytes(head[FILE_NAME_LENGTH:FILE_NAME_LENGTH + 2], 'little')
        number = int.from_bytes(head[FILE_OBJECT:FILE_OBJECT + 4], 'little')
        found.append((head[FILE_HEAD:FILE_HEAD + length],
                      base64.b64decode(note.get('objects', {}).get(str(number), ''))))
    return found


def notes_pictures(note):
    """The bytes of the files attached to the note as its picture."""
    return [data for name, data in notes_files(note) if name == NOTES_PICTURE]


def notes_persons(dump):
    return [notes_person(note) for note in dump['notes']
            if note.get('class') == 1 and notes_items(note).get('Form') == 'Person']


# The kinds of a Notes calendar entry: an appointment, an anniversary, an all-day event, a
# meeting, a reminder.
NOTES_ALL_DAY = ('1', '2')


def notes_time(text, whole_days):
    """A moment of the store; for a whole day, the day on the PC's clock, where Notes keeps it as
    a time of that day in UTC."""
    moment = datetime.datetime.fromisoformat(text.replace('Z', '+00:00'))
    return moment.astimezone().date() if whole_days else moment


def notes_times(note, name):
    """The times of the note's item of that name, in any letter case, as Notes finds it; an empty
    text, as Notes keeps a time that was taken away, holds none."""
    for item in note['items']:
        if item['name'].lower() == name.lower():
            value = item.get('value', [])
            return [one for one in (value if isinstance(value, list) else [value]) if one != '']
    return []


def notes_categories(note):
    """The note's categories: each value of a text list whole, since a category may hold a comma,
    and a single text parted at its commas."""
    for item in note['items']:
        if item['name'].lower() == 'categories':
            value = item.get('value', '')
            values = value if isinstance(value, list) else str(value).split(', ')
            return [str(category) for category in values if category]
    return []


def add_class(component, items):
    """An entry that Notes marks confidential is private."""
    if items.get('OrgConfidential', '').startswith('1'):
        component.add('CLASS', 'PRIVATE')


def add_categories(component, note):
    """The categories of a calendar entry or a to-do, which Notes lists."""
    categories = notes_categories(note)
    if categories:
        component.add('CATEGORIES', categories)


# The weekdays of a Notes repeat's adjust entries, from Sunday.
NOTES_WEEKDAYS = ('SU', 'MO', 'TU', 'WE', 'TH', 'FR', 'SA')
NOTES_FREQUENCIES = {'D': 'DAILY', 'W': 'WEEKLY', 'MD': 'MONTHLY', 'MP': 'MONTHLY',
                     'YD': 'YEARLY', 'Y': 'YEARLY'}


def notes_adjusted_days(unit, entries):
    """The days that a repeat's adjust entries mark, as an iCalendar rule's parts: weekdays, days
    of the month, or the places of a weekday in the month, the fifth being the last."""
    if unit == 'W':
        return 'BYDAY=' + ','.join(NOTES_WEEKDAYS[int(entry)] for entry in entries)
    if unit == 'MD':
        return 'BYMONTHDAY=' + ','.join(entries)
    places = []
    for entry in entries:
        week, _, day = entry.partition('.')
        places.append(('-1' if week == '5' else week) + NOTES_WEEKDAYS[int(day)])
    return 'BYDAY=' + ','.join(places)


# The unit of a repetition on dates that its user picked.
NOTES_CUSTOM = 'C'


def notes_rule(parent):
    """The rule of a repetition's parent as an iCalendar rule, that of dates that its user
    picked, or None for a unit of its own."""
    unit = notes_items(parent).get('RepeatUnit', '')
    if unit == NOTES_CUSTOM:
        return calendars.LISTED_DATES
    if unit not in NOTES_FREQUENCIES:
        return None
    parts = ['FREQ=' + NOTES_FREQUENCIES[unit],
             'INTERVAL=' + (notes_items(parent).get('RepeatInterval') or '1')]
    entries = [entry for entry in notes_times(parent, 'RepeatAdjust') if entry]
    if entries and unit in ('W', 'MD', 'MP'):
        parts.append(notes_adjusted_days(unit, entries))
    return ';'.join(parts)


def add_listed_rule(component, note, parents):
    """A repetition that lists its dates names its parent's rule, by which a phone repeats it or
    not."""
    parent = parents.get(notes_items(note).get('ApptUNID'))
    rule = notes_rule(parent) if parent else None
    if rule and 'RDATE' in component:
        component.add(calendardumps.LISTED_RULE, rule)


def notes_entry(note):
    """An appointment as iCalendar: its instances, when it has several, as RDATEs."""
    items = notes_items(note)
    whole_days = items.get('AppointmentType') in NOTES_ALL_DAY
    starts = [notes_time(t, whole_days) for t in notes_times(note, 'CalendarDateTime')
              or notes_times(note, 'StartDateTime')]
    ends = [notes_time(t, whole_days) for t in notes_times(note, 'EndDateTime')]
    event = icalendar.Event()
    event.add('UID', note.get('unid', ''))
    event.add('SUMMARY', items.get('Subject', ''))
    if items.get('Body'):
        event.add('DESCRIPTION', items['Body'])
    if items.get('Location'):
        event.add('LOCATION', items['Location'])
    # A calendar entry's importance as its priority: a normal one has none.
    if items.get('Importance') in ('1', '3'):
        event.add('PRIORITY', NOTES_PRIORITIES[items['Importance']])
    add_class(event, items)
    add_categories(event, note)
    notesmeeting.add_people(event, items, lambda name: notes_times(note, name))
    for _, data in notes_files(note):
        calendardumps.add_file(event, data)
    if starts:
        event.add('DTSTART', starts[0])
    if ends:
        event.add('DTEND', ends[0] + datetime.timedelta(days=1) if whole_days else ends[0])
    if len(starts) > 1:
        event.add('RDATE', starts[1:], parameters={'VALUE': 'DATE'} if whole_days else None)
    if items.get('$AlarmOffset') and starts:
        alarm = icalendar.Alarm()
        alarm.add('ACTION', 'DISPLAY')
        calendardumps.add_elapsed_trigger(alarm, int(items['$AlarmOffset']))
        event.add_component(alarm)
    return event


# A task's importance as iCalendar priorities: high, normal, low.
NOTES_PRIORITIES = {'1': 1, '2': 5, '3': 9}
NOTES_DONE = 9


def notes_task(note):
    """A to-do, which Notes keeps due on a day; one that repeats lists the starts of its instances
    after the first as RDATEs, each due as long after its start as the first."""
    items = notes_items(note)
    todo = icalendar.Todo()
    todo.add('UID', note.get('unid', ''))
    todo.add('SUMMARY', items.get('Subject', ''))
    if items.get('Body'):
        todo.add('DESCRIPTION', items['Body'])
    for name, item in (('DTSTART', 'StartDateTime'), ('DUE', 'DueDateTime')):
        if notes_times(note, item):
            todo.add(name, notes_time(notes_times(note, item)[0], True))
    starts = [notes_time(t, True) for t in notes_times(note, 'StartDateTime')]
    if len(starts) > 1:
        todo.add('RDATE', starts[1:], parameters={'VALUE': 'DATE'})
    # Notes rings a to-do's alarm that many minutes after the moment it starts.
    if items.get('$Alarm') and items.get('$AlarmOffset') and notes_times(note, 'StartDateTime'):
        start = notes_time(notes_times(note, 'StartDateTime')[0], False)
        alarm = icalendar.Alarm()
        alarm.add('ACTION', 'DISPLAY')
        alarm.add('TRIGGER', start + datetime.timedelta(minutes=float(items['$AlarmOffset'])))
        todo.add_component(alarm)
    if items.get('Importance') in NOTES_PRIORITIES:
        todo.add('PRIORITY', NOTES_PRIORITIES[items['Importance']])
    add_class(todo, items)
    add_categories(todo, note)
    # Notes marks a done to-do in its assignment state; one done with no date has no time.
    if notes_times(note, 'COMPLETEDDATETIME'):
        todo.add('STATUS', 'COMPLETED')
        todo.add('COMPLETED', notes_time(notes_times(note, 'COMPLETEDDATETIME')[0], False))
    elif notes_times(note, 'AssignState') == [NOTES_DONE]:
        todo.add('STATUS', 'COMPLETED')
    return todo


def notes_calendar(dump):
    calendar = icalendar.Calendar()
    calendar.add('PRODID', '-//Kavrel tests//Notes calendar//EN')
    calendar.add('VERSION', '2.0')
    documents = [note for note in dump['notes'] if note.get('class') == 1]
    # A repetition's rule is a document of its own beside the entry that lists its dates.
    parents = {note.get('unid'): note for note in documents
               if 'RepeatUnit' in notes_items(note)}
    for note in documents:
        items = notes_items(note)
        if 'RepeatUnit' in items:
            continue
        if items.get('Form') == 'Appointment':
            component = notes_entry(note)
        elif items.get('Form') == 'Task':
            component = notes_task(note)
        else:
            continue
        add_listed_rule(component, note, parents)
        calendar.add_component(component)
    return calendar


def each(convert):
    return lambda items: [convert(item) for item in items]


CONVERTERS = {'wincontacts': each(windows_contact), 'addressbook': each(address_book_contact),
              'outlook': outlook_contacts, 'organizer': organizer_contacts,
              'notes': notes_persons}
CALENDARS = {'notes-calendar': notes_calendar, **calendardumps.CALENDARS}


def main():
    kind, dump, out = sys.argv[1:4]
    items = json.load(open(dump, encoding='utf-8'))
    if kind in CALENDARS:
        with open(out, 'wb') as written:
            written.write(CALENDARS[kind](items).to_ical())
        return
    with open(out, 'w', encoding='utf-8', newline='') as written:
        for card in CONVERTERS[kind](items):
            written.write(card.serialize())


if __name__ == '__main__':
    main()
