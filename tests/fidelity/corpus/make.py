"""make.py FOLDER: writes the fidelity corpus into FOLDER, one file for each concern, as other
programs write such files. vCard 2.1 and vCalendar 1.0 are written here by hand, by their own
rules: no line is folded, since 2.1 lets a line be as long as it needs, and quoted-printable
carries line breaks; vCard 3.0 and iCalendar 2.0 are written by python3-vobject and
python3-icalendar."""

import base64
import calendar as calendar_module
import datetime
import os
import quopri
import random
import struct
import sys
import zlib

import icalendar
from dateutil import tz

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import rare  # noqa: E402
import wide  # noqa: E402

# UTC as python3-icalendar writes it plainly, with "Z". A time in datetime.timezone.utc it
# writes with TZID=UTC as well, which the times file keeps for the readers that meet it.
UTC = tz.tzutc()

CRLF = '\r\n'


def qp(text):
    """Quoted-printable of UTF-8 text, line breaks as =0D=0A, with soft line breaks."""
    encoded = quopri.encodestring(text.replace('\n', '\r\n').encode('utf-8')).decode('ascii')
    return encoded.replace('\r\n', '=0D=0A').replace('\n', '=0D=0A').replace('==0D=0A', '=\r\n')


def card21(lines):
    return CRLF.join(['BEGIN:VCARD', 'VERSION:2.1'] + lines + ['END:VCARD']) + CRLF


def text21(name, value):
    """A text property: quoted-printable when it holds a line break or leaves ASCII."""
    if '\n' in value or any(ord(c) > 126 for c in value):
        return '%s;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:%s' % (name, qp(value))
    return '%s:%s' % (name, value)


def escaped21(value):
    return value.replace('\\', '\\\\').replace(';', '\\;')


def mapping_rows():
    """One contact with every field that the phone and the PC stores map."""
    return card21([
        'N:Lindqvist;Ada;Maria;Dr.;Jr.',
        'FN:Dr. Ada Maria Lindqvist Jr.',
        'ORG:Saltmere Ferries;Harbour Office',
        'TITLE:Chief Navigator',
        'TEL;CELL:+46701234567',
        'TEL;WORK;VOICE:+4681234567',
        'TEL;HOME;VOICE:+4687654321',
        'TEL;WORK;FAX:+4681111111',
        'TEL;HOME;FAX:+4682222222',
        'TEL;PAGER:+4683333333',
        'TEL;VOICE:+4684444444',
        'URL;WORK:https://example.com/ada',
        'URL;HOME:https://example.org/~ada',
        'ADR;WORK:;;Kungsgatan 9;Stockholm;Stockholm County;11143;Sweden',
        'ADR;HOME:;;Storgatan 1;Uppsala;Uppland;75310;Sweden',
        'BDAY:19800102',
        'X-ANNIVERSARY:20050615',
        'X-SPOUSE:Erik Lindqvist',
        'NOTE:Met at the spring fair.',
    ])


def every_field():
    """A contact with a field of every kind that the phone holds: the rows that a store maps, and
    those it has no place for."""
    return card21([
        'N:Everyfield;Eve;Ellen;Ms.;III',
        'ORG:Quillon Works;Assay Lab',
        'TITLE:Assayer',
        'X-NICKNAME:Evie',
        'TEL;PREF;VOICE:+15550001',
        'TEL;VOICE:+15550002',
        'TEL;WORK;VOICE:+15550003',
        'TEL;HOME;VOICE:+15550005',
        'TEL;CELL:+15550007',
        'TEL;CELL;HOME:+15550008',
        'TEL;CELL;WORK:+15550009',
        'TEL;FAX:+15550010',
        'TEL;FAX;WORK:+15550011',
        'TEL;FAX;HOME:+15550012',
        'TEL;PAGER:+15550013',
        'TEL;CAR:+15550014',
        'TEL;VIDEO:+15550015',
        'TEL;X-ASSISTANT:+15550016',
        'EMAIL;INTERNET:eve@example.org',
        'EMAIL;INTERNET;WORK:eve@quillon.example.com',
        'EMAIL;INTERNET;HOME:eve@home.example.net',
        'URL:https://example.org/eve',
        'URL;WORK:https://quillon.example.com/eve',
        'URL;HOME:https://home.example.net/eve',
        'ADR:;;1 Any Road;Anytown;;10001;Freedonia',
        'ADR;WORK:PO Box 7;Suite 3;2 Mill Lane;Millford;Millshire;20002;Freedonia',
        'ADR;HOME:;;3 Elm Close;Elmstead;Elmshire;30003;Freedonia',
        'BDAY:19750304',
        'X-ANNIVERSARY:20000506',
        'X-SPOUSE:Adam Everyfield',
        'X-CHILDREN:Cain, Abel',
        'X-ASSISTANT:Seth Helper',
        'NOTE:Every field the phone holds.',
    ])


def two_numbers():
    """Two numbers of the kinds that stores keep two of."""
    return card21(['N:Twonumbers;Tina', 'TEL;WORK;VOICE:+15550003', 'TEL;WORK;VOICE:+15550004',
                   'TEL;HOME;VOICE:+15550005', 'TEL;HOME;VOICE:+15550006', 'TEL;CELL:+15550007',
                   'TEL;WORK;FAX:+15550011'])


def mobiles():
    """A home mobile and a car phone, which a basic phone keeps each in a field of its own, beside
    a mobile of no kind and without one."""
    return (card21(['N:Mobiles;Mia', 'TEL;CELL:+15550021', 'TEL;CELL;HOME:+15550022',
                    'TEL;CAR:+15550023'])
            + card21(['N:Carphone;Carl', 'TEL;CAR:+15550024', 'TEL;CELL;HOME:+15550025']))


def internet_calls():
    """Addresses for calls over the internet of three kinds."""
    return card21(['N:Sipper;Sam', 'X-SIP;POC:sip:poc@example.org',
                   'X-SIP;SWIS:sip:share@example.org', 'X-WV-ID:wv:sam@example.org'])


def second_addresses():
    """A second home and a second business address beside the first ones."""
    return (card21(['N:Twohomes;Hanna',
                    'ADR;HOME:;;Storgatan 1;Uppsala;;75310;Sweden',
                    'ADR;HOME:;;Lindenweg 4;Berlin;;10115;Germany',
                    'ADR;WORK:;;Work Road 9;Oslo;;0150;Norway'])
            + card21(['N:Twooffices;Olle',
                      'ADR;WORK:;;Kontorsgatan 2;Lund;;22100;Sweden',
                      'ADR;WORK:;;Harbour Lane 7;Aarhus;;8000;Denmark']))


def nickname():
    return card21(['N:Nickname;Nora', 'X-NICKNAME:Noddy'])


def email_kinds():
    """An address of each kind, and a web address of no kind."""
    return card21(['N:Mailkinds;Max', 'EMAIL;INTERNET;PREF:max@example.org',
                   'EMAIL;INTERNET;WORK:max.work@example.com',
                   'EMAIL;INTERNET;HOME:max.home@example.net',
                   'EMAIL;INTERNET:max.other@example.info',
                   'URL:https://example.org/max'])


def fold_positions():
    """A postal code and a country that cross each place where a writer may fold a line."""
    cards = []
    for length in range(60, 80):
        street = ('Long Street ' + 'x' * 80)[:length - 20]
        cards.append(card21(['N:Fold%02d;Postal' % length,
                             'ADR;HOME:;;%s;Old Town;;12345;Old Testovia' % street,
                             text21('NOTE', ('Note that inserts before the end, none of them '
                                             * 5)[:length * 2])]))
    return ''.join(cards)


def qp_tokens(text):
    """Quoted-printable of UTF-8 text, line breaks as =0D=0A, as the pieces that a soft line break
    may not split: an encoded octet "=XX" or a character as it stands."""
    plain = set(range(33, 127)) - {ord('=')} | {ord(' '), ord('\t')}
    return [chr(octet) if octet in plain else '=%02X' % octet
            for octet in text.replace('\n', '\r\n').encode('utf-8')]


def qp_soft(text, width):
    """Quoted-printable with a soft line break after every `width` octets or before, wherever it
    falls: between the octets of one character too, which only the decoded bytes join again."""
    lines, line = [], ''
    for token in qp_tokens(text):
        if len(line) + len(token) > width - 1:
            lines.append(line + '=')
            line = ''
        line += token
    return '\r\n'.join(lines + [line])


def soft_breaks():
    """Notes in quoted-printable whose soft line breaks fall at each place around the width at
    which writers break, inside the octets of Greek, Cyrillic, Japanese and emoji, and beside
    line breaks and an encoded "=" of the text."""
    text = ('\u03b1\u03b2\u03b3 = \u0436\u0437\u0438 \u65e5\u672c \U0001F600 caf\u00e9\n'
            'second line, third; and a tab\tthere ') * 4
    return ''.join(card21(['N:Soft%02d;Broken' % width,
                           'NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:' + qp_soft(text, width)])
                   for width in range(60, 81))


def escapes():
    note = 'backslash \\ semicolon ; comma , colon : and a\nline break, then \\n as text'
    return card21(['N:Escape;Every', 'FN:Every Escape',
                   text21('NOTE', escaped21(note)),
                   'ORG:Semi\\;colon Ltd;Back\\\\slash Dept',
                   'TITLE:Doctor, of Philosophy'])


def scripts():
    return ''.join(card21([text21('N', '%s;%s' % (family, given)), text21('NOTE', note)])
                   for family, given, note in [
                       ('\u0418\u0432\u0430\u043d\u043e\u0432\u0430', '\u0410\u043d\u043d\u0430',
                        '\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440'),
                       ('\u03a0\u03b1\u03c0\u03b1\u03b4\u03bf\u03c0\u03bf\u03cd\u03bb\u03bf\u03c5',
                        '\u0395\u03bb\u03ad\u03bd\u03b7', '\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1'),
                       ('\u5c71\u7530', '\u82b1\u5b50', '\u3053\u3093\u306b\u3061\u306f\u4e16\u754c' * 30),
                       ('\u0627\u0644\u0633\u0639\u064a\u062f', '\u0644\u064a\u0644\u0649',
                        '\u0645\u0631\u062d\u0628\u0627'),
                       ('Emoji', 'Pat', 'Smile \U0001F600 and a flag \U0001F1F8\U0001F1EA'),
                   ])


def long_and_empty():
    return card21(['N:Longvalue;Lena', text21('NOTE', ('A long note. ' * 560)[:7270]),
                   'TITLE:' + 'T' * 250]) + card21(['N:Emptyvalues;Emil', 'TITLE:', 'NOTE:',
                                                     'TEL;CELL:+15550100'])


def photo():
    random.seed(7)
    body = bytes(random.getrandbits(8) for _ in range(300 * 1024))
    jpeg = b'\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00' + body + b'\xff\xd9'
    encoded = base64.b64encode(jpeg).decode('ascii')
    lines = [encoded[at:at + 76] for at in range(0, len(encoded), 76)]
    return (card21(['N:Picture;Paula', 'PHOTO;ENCODING=BASE64;TYPE=JPEG:' + lines[0]]
                   + ['    ' + line for line in lines[1:]] + [''])
            + wide.large_photos())


def png(width, height):
    """A picture of one colour, as PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    rows = b''.join(b'\x00' + b'\x20\x60\xa0' * width for _ in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


def desk():
    """Contacts as a desktop address book's user keeps them, with what the phone has no place
    for: categories, a display name of the user's own, the office of a position (in the
    readers' own X-KAVREL-OFFICE), a picture; a number longer than a basic phone's field, and a
    contact without a note."""
    encoded = base64.b64encode(png(16, 16)).decode('ascii')
    return (card21(['N:Doe;John;;Mr.;', 'FN:Mr. John Doe', 'ORG:Harbour Desk;Logistics',
                    'TITLE:Dispatcher', 'TEL;WORK;VOICE:+441632960001', 'TEL;CELL:+447700900001',
                    'EMAIL;INTERNET;WORK:john.doe@example.com', 'CATEGORIES:Business,Ferries',
                    'X-KAVREL-OFFICE:Room 4.12', 'ADR;WORK:;;1 Quay;Portsmouth;;PO1 1AA;England',
                    'NOTE:Ask for the night desk.'])
            + card21(['N:Roe;Jane', 'FN:Jane Roe', 'TEL;HOME;VOICE:+441632960002',
                      'TEL;CELL:+44 7700 900002 extension 4455 6677 8899 0011', 'CATEGORIES:Family',
                      'PHOTO;ENCODING=BASE64;TYPE=PNG:' + encoded, '']))


CONTACTS = {
    'mapping.vcf': mapping_rows,
    'desk.vcf': desk,
    'rows.vcf': every_field,
    'numbers.vcf': two_numbers,
    'mobiles.vcf': mobiles,
    'sip.vcf': internet_calls,
    'addresses.vcf': second_addresses,
    'nickname.vcf': nickname,
    'kinds.vcf': email_kinds,
    'folds.vcf': fold_positions,
    'softbreaks.vcf': soft_breaks,
    'escapes.vcf': escapes,
    'scripts.vcf': scripts,
    'long.vcf': long_and_empty,
    'photo.vcf': photo,
}


# iCalendar 2.0, as a calendar program writes it.

# A partnership carries the calendar of a week back and a month ahead: every item starts within.
TODAY = datetime.date.today()


def day(offset, hour=0, minute=0, tzinfo=None):
    """A time `offset` days from today."""
    moment = datetime.datetime.combine(TODAY + datetime.timedelta(days=offset),
                                       datetime.time(hour, minute))
    return moment.replace(tzinfo=tzinfo)


def date(offset):
    return TODAY + datetime.timedelta(days=offset)


def zone(tzid, standard, daylight, rules):
    timezone = icalendar.Timezone()
    timezone.add('TZID', tzid)
    for kind, (start, offset_from, offset_to, name, rule) in zip(
            ('STANDARD', 'DAYLIGHT'), (standard, daylight)):
        part = icalendar.TimezoneStandard() if kind == 'STANDARD' else icalendar.TimezoneDaylight()
        part.add('DTSTART', start)
        part.add('TZOFFSETFROM', offset_from)
        part.add('TZOFFSETTO', offset_to)
        part.add('TZNAME', name)
        part.add('RRULE', rule)
        timezone.add_component(part)
    return timezone


def hours(value):
    return datetime.timedelta(hours=value)


def own_zones():
    yearly = zone('EST/EDT',
                  (datetime.datetime(1970, 11, 1, 2), hours(-4), hours(-5), 'EST',
                   {'FREQ': 'YEARLY', 'BYMONTH': 11, 'BYDAY': '1SU'}),
                  (datetime.datetime(1970, 3, 8, 2), hours(-5), hours(-4), 'EDT',
                   {'FREQ': 'YEARLY', 'BYMONTH': 3, 'BYDAY': '2SU'}), None)
    monthly = zone('Eastern Monthly',
                   (datetime.datetime(1970, 11, 1, 2), hours(-4), hours(-5), 'EST',
                    {'FREQ': 'MONTHLY', 'INTERVAL': 12, 'BYDAY': '1SU'}),
                   (datetime.datetime(1970, 3, 8, 2), hours(-5), hours(-4), 'EDT',
                    {'FREQ': 'MONTHLY', 'INTERVAL': 12, 'BYDAY': '2SU'}), None)
    southern = zone('Sydney Own',
                    (datetime.datetime(1970, 4, 5, 3), hours(11), hours(10), 'AEST',
                     {'FREQ': 'YEARLY', 'BYMONTH': 4, 'BYDAY': '1SU'}),
                    (datetime.datetime(1970, 10, 4, 2), hours(10), hours(11), 'AEDT',
                     {'FREQ': 'YEARLY', 'BYMONTH': 10, 'BYDAY': '1SU'}), None)
    return [yearly, monthly, southern]


def display_alarm(text, trigger):
    """An alarm that shows its text."""
    alarm = icalendar.Alarm()
    alarm.add('ACTION', 'DISPLAY')
    alarm.add('DESCRIPTION', text)
    alarm.add('TRIGGER', trigger)
    return alarm


def sound_alarm(trigger, related=None):
    """An alarm that sounds; `related` "END" rings it from the end or the due time."""
    alarm = icalendar.Alarm()
    alarm.add('ACTION', 'AUDIO')
    alarm.add('TRIGGER', trigger, parameters={'RELATED': related} if related else None)
    return alarm


def event(summary, start, end, **extra):
    made = icalendar.Event()
    made.add('UID', summary.replace(' ', '-').lower() + '@example.org')
    made.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    made.add('SUMMARY', summary)
    made.add('DTSTART', start)
    if end is not None:
        made.add('DTEND', end)
    for name, value in extra.items():
        if name == 'exdates':
            for exdate in value:
                made.add('EXDATE', exdate)
        elif name == 'alarm':
            made.add_component(display_alarm(summary, value))
        elif name == 'sound_alarm':
            made.add_component(sound_alarm(value))
        else:
            made.add(name.replace('_', '-').upper(), value)
    return made


def calendar(components, zones=()):
    made = icalendar.Calendar()
    made.add('PRODID', '-//Kavrel tests//Fidelity corpus//EN')
    made.add('VERSION', '2.0')
    for timezone in zones:
        made.add_component(timezone)
    for component in components:
        made.add_component(component)
    return made.to_ical().decode('utf-8')


def zoned_event(summary, tzid, start, end, **extra):
    made = event(summary, start, end, **extra)
    for name in ('DTSTART', 'DTEND'):
        if name in made:
            made[name].params['TZID'] = tzid
    return made


def described():
    note = 'First line\nsecond line; with a semicolon, a comma\nand a backslash \\ at the end'
    show = zoned_event('Described weekly', 'EST/EDT', day(3, 14), day(3, 15),
                       description=note, location='Room 1, Floor 2',
                       rrule={'FREQ': 'WEEKLY', 'COUNT': 10},
                       alarm=datetime.timedelta(minutes=-15))
    show.add('EXDATE', day(10, 14), parameters={'TZID': 'EST/EDT'})
    show.add('EXDATE', day(17, 14), parameters={'TZID': 'EST/EDT'})
    # Changed twice since it was made, as a calendar program records it.
    show.add('LAST-MODIFIED', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    show.add('SEQUENCE', 2)
    return calendar([show], own_zones())


def zones():
    """Times in the file's own zones, north and south, and in a zone of the system."""
    return calendar([
        zoned_event('Yearly own zone', 'EST/EDT', day(4, 14), day(4, 15)),
        zoned_event('Monthly own zone', 'Eastern Monthly', day(5, 14), day(5, 15)),
        zoned_event('Southern own zone', 'Sydney Own', day(6, 9), day(6, 10)),
        zoned_event('System zone', 'Europe/Berlin', day(7, 9), day(7, 10)),
    ], own_zones())


def days():
    """Events of whole days, once and daily."""
    return calendar([
        event('All day', date(10), date(11)),
        event('All day daily', date(12), date(13), rrule={'FREQ': 'DAILY', 'COUNT': 5}),
    ])


def times():
    """A time in UTC, which python3-icalendar writes with the TZID "UTC", and a floating time."""
    utc = datetime.timezone.utc
    return calendar([
        event('In UTC', day(8, 8, tzinfo=utc), day(8, 9, tzinfo=utc)),
        event('Floating', day(9, 8), day(9, 9)),
    ])




def first_day_where(wanted):
    """The first day of the window that `wanted` takes, by its offset from today."""
    offset = -6
    while not wanted(date(offset)):
        offset += 1
    return offset


def days_after(when):
    """The days of its month after the date."""
    return calendar_module.monthrange(when.year, when.month)[1] - when.day


def is_last_weekday(when):
    """Whether no later day of its month is a day from Monday to Friday."""
    later = (when + datetime.timedelta(days=n) for n in range(1, days_after(when) + 1))
    return when.weekday() < 5 and all(one.weekday() >= 5 for one in later)


def is_second_last_weekday(when):
    """Whether one later day of its month is a day from Monday to Friday."""
    later = (when + datetime.timedelta(days=n) for n in range(1, days_after(when) + 1))
    return when.weekday() < 5 and sum(one.weekday() < 5 for one in later) == 1


def weekday_code(offset):
    return ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[date(offset).weekday()]


def fifth_week_day():
    """The first day of the window that is the fifth of its weekday in its month."""
    return first_day_where(lambda when: when.day >= 29)


def change_beyond_midnight():
    """A zone of the file's own that changes as Jerusalem's does, at 02:00 of the Friday after a
    fourth Thursday: on one weekday among seven days of its month after the first week, within
    the window. An appointment the evening before the change and one the morning after, an entry
    that lasts a day from the noon before, which ends at noon after it, 23 hours later, and one
    that lasts 24 hours from that noon, which ends at 13:00 after it."""
    offset = first_day_where(lambda when: when >= date(8) and 8 <= when.day <= 21)
    changes = date(offset)
    month_days = list(range(changes.day - 1, changes.day + 6))
    first = datetime.datetime(1970, changes.month, month_days[0], 2)
    while first.weekday() != changes.weekday():
        first += datetime.timedelta(days=1)
    standard_month = (changes.month + 5) % 12 + 1
    standard = datetime.datetime(1970, standard_month, 1, 2)
    while standard.weekday() != 6:
        standard += datetime.timedelta(days=1)
    own = zone('Seven Days Own',
               (standard, hours(3), hours(2), 'IST',
                {'FREQ': 'YEARLY', 'BYMONTH': standard_month, 'BYDAY': '1SU'}),
               (first, hours(2), hours(3), 'IDT',
                {'FREQ': 'YEARLY', 'BYMONTH': changes.month, 'BYDAY': weekday_code(offset),
                 'BYMONTHDAY': month_days}), None)
    return calendar([
        zoned_event('Evening before the change', 'Seven Days Own', day(offset - 1, 21),
                    day(offset - 1, 22)),
        zoned_event('Morning after the change', 'Seven Days Own', day(offset, 9),
                    day(offset, 10)),
        zoned_event('A day across the change', 'Seven Days Own', day(offset - 1, 12), None,
                    duration=datetime.timedelta(days=1)),
        hours_long(zoned_event('Twenty-four hours across the change', 'Seven Days Own',
                               day(offset - 1, 12), None), 24),
    ], [own])


def hours_long(made, hours):
    """The entry lasting the hours as a DURATION of hours, "PT24H", which python3-icalendar
    writes of a timedelta of 24 hours as a day, "P1D"."""
    made['DURATION'] = icalendar.prop.vInline('PT%dH' % hours)
    return made


def recurrence():
    """A daily series with exceptions, and one of its occurrences moved."""
    utc = UTC
    master = event('Daily with exceptions', day(2, 9, 30, utc), day(2, 10, 30, utc),
                   rrule={'FREQ': 'DAILY', 'UNTIL': day(20, 9, 30, utc)})
    for offset in (4, 6, 10):
        master.add('EXDATE', day(offset, 9, 30, utc))
    moved = event('Daily with exceptions', day(13, 15, 0, utc), day(13, 16, 0, utc))
    moved['UID'] = master['UID']
    moved.add('RECURRENCE-ID', day(13, 9, 30, utc))
    return calendar([master, moved])


def many_exceptions():
    """A daily series of sixty days with every third day left out and five occurrences moved to
    the afternoon: a long list of exceptions, and overrides beside them, all of them in the
    calendar window of a new partnership."""
    start = day(2, 9, 30, UTC)
    master = event('Many exceptions', start, start + hours(1),
                   rrule={'FREQ': 'DAILY', 'COUNT': 60})
    for offset in range(1, 60, 3):
        master.add('EXDATE', start + datetime.timedelta(days=offset))
    moved = []
    for offset in (2, 5, 8, 11, 14):
        one = event('Many exceptions', start + datetime.timedelta(days=offset, hours=5),
                    start + datetime.timedelta(days=offset, hours=6))
        one['UID'] = master['UID']
        one.add('RECURRENCE-ID', start + datetime.timedelta(days=offset))
        moved.append(one)
    return calendar([master] + moved)


def own_words():
    """A daily series at a place of its own with an occurrence moved to the afternoon that says
    its own subject, place and description, in letters that Windows-1252 lacks, and rings its own
    reminder: what an exception of the series holds beside its times."""
    start = day(3, 9, 0, UTC)
    master = event('Daily round', start, start + hours(1), rrule={'FREQ': 'DAILY', 'COUNT': 8},
                   location='Room 1')
    moved = event('Συνάντηση στην Αθήνα', start + datetime.timedelta(days=2, hours=5),
                  start + datetime.timedelta(days=2, hours=6), location='Αθήνα, Πλάκα',
                  description='Its own words')
    moved['UID'] = master['UID']
    moved.add('RECURRENCE-ID', start + datetime.timedelta(days=2))
    moved.add_component(display_alarm('Leave now', -datetime.timedelta(minutes=45)))
    return calendar([master, moved])


def monthly_events(series):
    """Events at 10:00 in Berlin, each with its rule on the months, four times."""
    events = []
    for summary, offset, rule in series:
        start = day(offset, 10, 0)
        events.append(zoned_event(summary, 'Europe/Berlin', start, start + hours(1),
                                  rrule=dict({'FREQ': 'MONTHLY', 'COUNT': 4}, **rule)))
    return calendar(events)


def fifth_week():
    """Monthly rules on weeks that a phone does not have, written as iCalendar writes them: the
    fifth week, the second week from the end, the first and the fifth week, and the first and
    the last. The last two start in the window on every date, where the first fifth of a weekday
    may lie after it, as from the eighth to the end of a February of 28 days; one of the first
    five occurrences of the first and the fifth week is on a fifth week, whatever its weekday and
    month."""
    fifth = fifth_week_day()
    second_last = first_day_where(lambda when: 7 <= days_after(when) < 14)
    first = first_day_where(lambda when: when.day <= 7)
    return monthly_events([
        ('Fifth week', fifth, {'BYDAY': '5' + weekday_code(fifth)}),
        ('Second week from the end', second_last, {'BYDAY': '-2' + weekday_code(second_last)}),
        ('First and fifth week', first,
         {'BYDAY': ['1' + weekday_code(first), '5' + weekday_code(first)], 'COUNT': 6}),
        ('First and last week', first,
         {'BYDAY': ['1' + weekday_code(first), '-1' + weekday_code(first)], 'COUNT': 6}),
    ])


def places():
    """A monthly rule on a day picked by its place among several: the last weekday."""
    return monthly_events([
        ('Last weekday', first_day_where(is_last_weekday),
         {'BYDAY': ['MO', 'TU', 'WE', 'TH', 'FR'], 'BYSETPOS': -1}),
    ])


def weekdays():
    """A series on every weekday, which Outlook keeps as a daily pattern on weekdays and a phone
    as a weekly rule on them."""
    monday = first_day_where(lambda when: when >= TODAY and when.weekday() == 0)
    return calendar([event('Every weekday', day(monday, 12, 0, UTC), day(monday, 13, 0, UTC),
                           rrule={'FREQ': 'WEEKLY', 'COUNT': 10,
                                  'BYDAY': ['MO', 'TU', 'WE', 'TH', 'FR']})])


def first_taking_place():
    """Series on three days of each month, which a phone cannot repeat, whose first occurrence is
    cancelled, moved, or moved with the second cancelled, or cancelled where each occurrence lasts
    a day or 24 hours, and series on the last two weekdays of each month, by the hour or the
    minute and on every Monday of the year whose first is cancelled: the phone has the first that
    takes place."""
    offset = first_day_where(lambda when: when.day <= 20)
    berlin = {'TZID': 'Europe/Berlin'}
    made = []
    for summary, cancelled, first_moved in (('First cancelled', [0], False),
                                            ('First moved', [], True),
                                            ('First moved and second cancelled', [2], True)):
        start = day(offset, 10, 0)
        series = zoned_event(summary, 'Europe/Berlin', start, start + hours(1),
                             rrule={'FREQ': 'MONTHLY', 'COUNT': 6,
                                    'BYMONTHDAY': [start.day, start.day + 2, start.day + 4]})
        for days_on in cancelled:
            series.add('EXDATE', day(offset + days_on, 10, 0), parameters=berlin)
        made.append(series)
        if first_moved:
            moved = zoned_event(summary, 'Europe/Berlin', day(offset + 1, 15, 0),
                                day(offset + 1, 16, 0))
            moved['UID'] = series['UID']
            moved.add('RECURRENCE-ID', start, parameters=berlin)
            made.append(moved)
    for summary, lasting in (('First cancelled, a day long', 'P1D'),
                             ('First cancelled, 24 hours long', 'PT24H')):
        start = day(offset, 10, 0)
        series = zoned_event(summary, 'Europe/Berlin', start, None,
                             rrule={'FREQ': 'MONTHLY', 'COUNT': 6,
                                    'BYMONTHDAY': [start.day, start.day + 2, start.day + 4]})
        series['DURATION'] = icalendar.prop.vInline(lasting)
        series.add('EXDATE', start, parameters=berlin)
        made.append(series)
    # Rules that no vCalendar rule says: a day picked by its place among several, and hours.
    weekdays = ['MO', 'TU', 'WE', 'TH', 'FR']
    for summary, offset, rule in (
            ('Last two weekdays, first cancelled', first_day_where(is_second_last_weekday),
             {'FREQ': 'MONTHLY', 'COUNT': 4, 'BYDAY': weekdays, 'BYSETPOS': [-2, -1]}),
            ('Every two hours, first cancelled', offset,
             {'FREQ': 'HOURLY', 'INTERVAL': 2, 'COUNT': 5}),
            ('Weekday mornings, first cancelled', first_day_where(lambda when: when.weekday() < 5),
             {'FREQ': 'HOURLY', 'BYHOUR': [9, 10], 'BYDAY': weekdays, 'COUNT': 6}),
            ('Every half hour, first cancelled', offset,
             {'FREQ': 'MINUTELY', 'INTERVAL': 30, 'COUNT': 4}),
            ('Every Monday of the year, first cancelled',
             first_day_where(lambda when: when.weekday() == 0),
             {'FREQ': 'YEARLY', 'BYDAY': 'MO', 'COUNT': 4})):
        start = day(offset, 10, 0)
        series = zoned_event(summary, 'Europe/Berlin', start, start + hours(1), rrule=rule)
        series.add('EXDATE', start, parameters=berlin)
        made.append(series)
    return calendar(made)


def todos_and_journal():
    utc = UTC
    todo = icalendar.Todo()
    todo.add('UID', 'todo-1@example.org')
    todo.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    todo.add('SUMMARY', 'File the report')
    todo.add('DUE', day(5, 17, 0, utc))
    todo.add('PRIORITY', 1)
    todo.add('DESCRIPTION', 'Two lines\nof to-do')
    # Done the day before it was due, its due time in plain UTC.
    done = icalendar.Todo()
    done.add('UID', 'todo-done@example.org')
    done.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    done.add('SUMMARY', 'Book the ferry')
    done.add('DUE', day(5, 17, 0, utc))
    done.add('COMPLETED', day(4, 16, 45, utc))
    done.add('STATUS', 'COMPLETED')
    # Begun on a day of its own with no day that it is due: nothing may give it one.
    begun = icalendar.Todo()
    begun.add('UID', 'todo-begun@example.org')
    begun.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    begun.add('SUMMARY', 'Sort the archive')
    begun.add('DTSTART', day(6, 9, 0, utc))
    # Begun when it is due, which a phone cannot tell from a to-do that is only due.
    at_due = icalendar.Todo()
    at_due.add('UID', 'todo-at-due@example.org')
    at_due.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    at_due.add('SUMMARY', 'Call the framer')
    at_due.add('DTSTART', day(7, 15, 0, utc))
    at_due.add('DUE', day(7, 15, 0, utc))
    # Begun at half past two on the PC's clock, no due date either: a phone that keeps a due date
    # and no start holds it due then, named by the run that writes it there.
    afternoon = icalendar.Todo()
    afternoon.add('UID', 'todo-afternoon@example.org')
    afternoon.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    afternoon.add('SUMMARY', 'Water the plants')
    afternoon.add('DTSTART', day(7, 14, 30).astimezone(utc))
    journal = icalendar.Journal()
    journal.add('UID', 'journal-1@example.org')
    journal.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=utc))
    journal.add('SUMMARY', 'A note')
    journal.add('DESCRIPTION', 'What was said')
    return calendar([todo, done, begun, at_due, afternoon, journal])


def done_todo(uid, summary, due=None, completed=None, status=True):
    made = icalendar.Todo()
    made.add('UID', uid)
    made.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    made.add('SUMMARY', summary)
    if due is not None:
        made.add('DUE', due)
    if completed is not None:
        made.add('COMPLETED', completed)
    if status:
        made.add('STATUS', 'COMPLETED')
    return made


def done_todos():
    """To-dos done as other programs mark them: by their status alone, and by the time they were
    done alone."""
    return calendar([
        done_todo('done-by-status@example.org', 'Return the keys', due=day(3, 17, 0, UTC)),
        done_todo('done-at-a-time@example.org', 'Post the letters', due=day(4, 12, 0, UTC),
                  completed=day(3, 10, 30, UTC), status=False),
    ])


def undated_todos():
    """A list of errands as other programs keep it, with no date at all: one done by its status,
    one done by the time it was done alone, and one still to do."""
    todo = icalendar.Todo()
    todo.add('UID', 'undated-open@example.org')
    todo.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    todo.add('SUMMARY', 'Oil the hinges')
    return calendar([
        done_todo('undated-done@example.org', 'Mend the gate'),
        done_todo('undated-done-at-a-time@example.org', 'Sweep the yard',
                  completed=day(-1, 16, 0, UTC), status=False),
        todo,
    ])


def todo_with_alarm(summary, alarm, start=None, due=None):
    made = icalendar.Todo()
    made.add('UID', summary.replace(' ', '-').lower() + '@example.org')
    made.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    made.add('SUMMARY', summary)
    if start is not None:
        made.add('DTSTART', start)
    if due is not None:
        made.add('DUE', due)
    made.add_component(alarm)
    return made


def alarms():
    """An alarm that shows a text and one that sounds: each stays of its kind, and an event keeps
    one alarm. To-dos ring before their start, before they are due and at a time of their own,
    which a phone keeps as the moment its alarm rings."""
    return calendar([
        event('Shows a text', day(8, 9, 0, UTC), day(8, 10, 0, UTC),
              alarm=datetime.timedelta(minutes=-30)),
        event('Sounds', day(9, 9, 0, UTC), day(9, 10, 0, UTC),
              sound_alarm=datetime.timedelta(minutes=-10)),
        todo_with_alarm('Shows a text before it starts',
                        display_alarm('Shows a text before it starts',
                                      datetime.timedelta(minutes=-15)),
                        start=day(10, 9, 0, UTC), due=day(11, 17, 0, UTC)),
        todo_with_alarm('Sounds before it is due', sound_alarm(datetime.timedelta(hours=-2), 'END'),
                        due=day(12, 17, 0, UTC)),
        todo_with_alarm('Shows a text at its own time',
                        display_alarm('Shows a text at its own time', day(13, 8, 30, UTC)),
                        due=day(13, 17, 0, UTC)),
    ])


def journal(summary, description):
    made = icalendar.Journal()
    made.add('UID', summary.replace(' ', '-').lower() + '@example.org')
    made.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    made.add('SUMMARY', summary)
    made.add('DESCRIPTION', description)
    return made


def journals():
    """Journal entries, which a phone keeps as notes: lines, every escape, a long text."""
    long_text = ' '.join('Word%03d' % number for number in range(120))
    return calendar([
        journal('Diary', 'Today I wrote\ntwo lines'),
        journal('Escapes', 'comma, semicolon; backslash \\ and C:\\new'),
        journal('Long', long_text),
    ])


def calendar_scripts():
    """Events and journal entries in other scripts: each script's summary and a description of
    several lines, long enough to fold inside its characters."""
    texts = [
        ('\u0412\u0441\u0442\u0440\u0435\u0447\u0430',
         '\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440\n'
         '\u0432\u0442\u043e\u0440\u0430\u044f \u0441\u0442\u0440\u043e\u043a\u0430'),
        ('\u03a3\u03c5\u03bd\u03ac\u03bd\u03c4\u03b7\u03c3\u03b7',
         '\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1; \u03ba\u03cc\u03c3\u03bc\u03b5'),
        ('\u4f1a\u8b70', '\u3053\u3093\u306b\u3061\u306f\u4e16\u754c' * 20),
        ('\u0627\u062c\u062a\u0645\u0627\u0639',
         '\u0645\u0631\u062d\u0628\u0627\n\u0633\u0637\u0631 \u062b\u0627\u0646'),
        ('Emoji \U0001F600', 'Smile \U0001F600 and a flag \U0001F1F8\U0001F1EA'),
    ]
    components = []
    for number, (summary, description) in enumerate(texts):
        start = day(2 + number, 9, 0, UTC)
        components.append(event(summary, start, start + hours(1), description=description))
        components.append(journal(summary + ' ' + str(number), description))
    return calendar(components)


def vcal_time(moment):
    return moment.strftime('%Y%m%dT%H%M%SZ')


def vcalendar(components):
    return CRLF.join(['BEGIN:VCALENDAR', 'VERSION:1.0'] + components + ['END:VCALENDAR']) + CRLF


def phone_calendar():
    """A phone's own calendar as vCalendar 1.0: a weekly series with two excluded days, an
    alarm and a description of several lines, a monthly series on the fourth week, and a
    to-do."""
    utc = datetime.timezone.utc
    start = day(3, 14, 0, utc)
    fourth = first_day_where(lambda when: 22 <= when.day <= 28)
    weekday = weekday_code(fourth)
    monthly = day(fourth, 10, 0, utc)
    return vcalendar([
        'BEGIN:VEVENT', 'SUMMARY:Weekly on the phone',
        'DTSTART:' + vcal_time(start), 'DTEND:' + vcal_time(start + hours(1)),
        'RRULE:W1 %s #10' % ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[start.weekday()],
        'EXDATE:%s;%s' % (vcal_time(start + datetime.timedelta(days=7)),
                          vcal_time(start + datetime.timedelta(days=14))),
        'AALARM:' + vcal_time(start - datetime.timedelta(minutes=15)),
        text21('DESCRIPTION', 'First line\nsecond line; with a semicolon\nthird line'),
        'END:VEVENT',
        'BEGIN:VEVENT', 'SUMMARY:Fourth week on the phone',
        'DTSTART:' + vcal_time(monthly), 'DTEND:' + vcal_time(monthly + hours(1)),
        'RRULE:MP1 4+ %s #4' % weekday,
        'END:VEVENT',
        'BEGIN:VTODO', 'SUMMARY:Call the harbour', 'DUE:' + vcal_time(day(6, 17, 0, utc)),
        'PRIORITY:1', 'END:VTODO',
    ])


CALENDARS = {
    'phone.vcs': phone_calendar,
    'described.ics': described,
    'zones.ics': zones,
    'days.ics': days,
    'times.ics': times,
    'recurrence.ics': recurrence,
    'exceptions.ics': many_exceptions,
    'ownwords.ics': own_words,
    'fifth.ics': fifth_week,
    'places.ics': places,
    'weekdays.ics': weekdays,
    'firsts.ics': first_taking_place,
    'todos.ics': todos_and_journal,
    'done.ics': done_todos,
    'undated.ics': undated_todos,
    'journals.ics': journals,
    'scripts.ics': calendar_scripts,
    'changes.ics': change_beyond_midnight,
    'alarms.ics': alarms,
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    makers = {**CONTACTS, **wide.CONTACTS, **rare.CONTACTS, **CALENDARS, **wide.CALENDARS,
              **rare.CALENDARS}
    for name, make in makers.items():
        with open(os.path.join(folder, name), 'w', encoding='utf-8', newline='') as written:
            written.write(make())


if __name__ == '__main__':
    main()
