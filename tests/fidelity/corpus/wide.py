"""The wide part of the fidelity corpus: cards and calendar entries that hold every property and
parameter of their formats, and the extensions that address books write, as real address books and
calendars hold them. vCard 3.0 is folded here by hand at 75 octets, between characters, as its
writers fold it; vCard 2.1 and vCalendar 1.0 by their own rules, unfolded."""

import base64
import datetime
import random

import icalendar

CRLF = '\r\n'


def fold30(line):
    """A vCard 3.0 or iCalendar content line folded at 75 octets, never inside a character."""
    pieces, piece, size = [], '', 0
    for char in line:
        octets = len(char.encode('utf-8'))
        limit = 75 if not pieces else 74
        if size + octets > limit:
            pieces.append(piece)
            piece, size = '', 0
        piece += char
        size += octets
    pieces.append(piece)
    return (CRLF + ' ').join(pieces)


def escape30(text):
    return (text.replace('\\', '\\\\').replace(';', '\\;').replace(',', '\\,')
            .replace('\n', '\\n'))


def card30(lines):
    return CRLF.join(fold30(line) for line in ['BEGIN:VCARD', 'VERSION:3.0'] + lines
                     + ['END:VCARD']) + CRLF


def card21(lines):
    return CRLF.join(['BEGIN:VCARD', 'VERSION:2.1'] + lines + ['END:VCARD']) + CRLF


def picture(size, seed):
    """A JPEG-like picture of `size` bytes of noise, which no encoder shrinks."""
    generator = random.Random(seed)
    body = bytes(generator.getrandbits(8) for _ in range(size))
    return b'\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00' + body + b'\xff\xd9'


def every_property_30():
    """A card as a desktop address book writes it in vCard 3.0: every property of the format, the
    grouped fields and labels of address books, instant-messaging handles of each service, the
    X- fields of other programs, an unknown X- property with parameters of its own, and a photo."""
    photo = base64.b64encode(picture(24 * 1024, 30)).decode('ascii')
    return card30([
        'PRODID:-//Kavrel tests//Wide corpus//EN',
        'UID:wide30-0001@example.org',
        'N:Quarrington;Wilhelmina;Ottilie,Rose;Prof.;PhD',
        'FN:Prof. Wilhelmina Ottilie Rose Quarrington PhD',
        'SORT-STRING:Quarrington',
        'NICKNAME:Billie',
        'ORG:Tessaly Observatory;Instruments;Optics Bench',
        'TITLE;LANGUAGE=en-GB:Senior Optician',
        'ROLE:Lens grinder',
        'CATEGORIES:Work,Astronomy,Friends',
        'NOTE:' + escape30('Two lines\nwith a comma, a semicolon; and a backslash \\ in them'),
        'BDAY:1979-11-23',
        'X-ANNIVERSARY:2004-05-06',
        'X-GENDER:Female',
        'GEO:52.2053;0.1218',
        'TZ:+01:00',
        'MAILER:Inkwell Mail 4.2',
        'CLASS:PRIVATE',
        'URL;TYPE=WORK:https://observatory.example.org/~wq',
        'URL;TYPE=HOME:https://wq.example.net/',
        'CALURI:https://calendar.example.org/wq',
        'FBURL:https://calendar.example.org/wq/free',
        'TEL;TYPE=WORK,VOICE,PREF:+44 1223 000001',
        'TEL;TYPE=HOME,VOICE:+44 1223 000002',
        'TEL;TYPE=CELL:+44 7700 000003',
        'TEL;TYPE=CELL,HOME:+44 7700 000004',
        'TEL;TYPE=CAR:+44 7700 000005',
        'TEL;TYPE=WORK,FAX:+44 1223 000006',
        'TEL;TYPE=PAGER:+44 7600 000007',
        'TEL;TYPE=ISDN:+44 1223 000008',
        'TEL;TYPE=MSG:+44 1223 000009',
        'TEL;TYPE=MODEM:+44 1223 000010',
        'TEL;TYPE=BBS:+44 1223 000011',
        'TEL;TYPE=PCS:+44 7700 000012',
        'TEL;TYPE=VIDEO:+44 1223 000013',
        'EMAIL;TYPE=INTERNET,WORK,PREF:wq@observatory.example.org',
        'EMAIL;TYPE=INTERNET,HOME:mina@example.net',
        'EMAIL;TYPE=INTERNET,OTHER:billie@example.com',
        'EMAIL;TYPE=X400:C=GB;A= ;P=Tessaly;O=Observatory;S=Quarrington',
        'ADR;TYPE=WORK,POSTAL,PARCEL:PO Box 12;Dome 3;Madingley Road;Cambridge;Cambs;CB3 0HA;'
        'United Kingdom',
        'ADR;TYPE=HOME,DOM:;;7 Orchard Row;Grantchester;;CB3 9NE;United Kingdom',
        'LABEL;TYPE=WORK:' + escape30('Dome 3, Madingley Road\nCambridge CB3 0HA'),
        'item1.TEL:+44 1223 000014',
        'item1.X-ABLabel:Telescope hut',
        'item2.EMAIL;TYPE=INTERNET:lenses@example.org',
        'item2.X-ABLabel:_$!<Other>!$_',
        'item3.URL:https://blog.example.net/wq',
        'item3.X-ABLabel:Blog',
        'item4.X-ABDATE;TYPE=pref:2010-09-08',
        'item4.X-ABLabel:_$!<Anniversary>!$_',
        'item5.X-ABRELATEDNAMES:Theodor Quarrington',
        'item5.X-ABLabel:_$!<Brother>!$_',
        'item6.X-ABRELATEDNAMES;TYPE=pref:Ines Vale',
        'item6.X-ABLabel:_$!<Manager>!$_',
        'item7.ADR;TYPE=INTL:;;Rue des Lunettes 4;Lyon;;69002;France',
        'item7.X-ABADR:fr',
        'item7.X-ABLabel:Summer house',
        'IMPP;X-SERVICE-TYPE=Jabber;TYPE=HOME:xmpp:wq@chat.example.org',
        'IMPP;X-SERVICE-TYPE=AIM;TYPE=WORK,pref:aim:WQuarrington',
        'IMPP;X-SERVICE-TYPE=Skype:skype:wq.optics',
        'X-AIM;TYPE=HOME:WQuarrington',
        'X-ICQ;TYPE=WORK:123456789',
        'X-JABBER;TYPE=HOME:wq@chat.example.org',
        'X-MSN:wq@example.net',
        'X-YAHOO:wq_optics',
        'X-SKYPE:wq.optics',
        'X-GADUGADU:7654321',
        'X-GROUPWISE:wquarrington',
        'X-SIP:sip:wq@voip.example.org',
        'X-MANAGER:Ines Vale',
        'X-ASSISTANT:Ada Penrose',
        'X-SPOUSE:Jonas Fell',
        'X-BLOG:https://blog.example.net/wq',
        'X-PHONETIC-FIRST-NAME:Vil-hel-MEE-na',
        'X-PHONETIC-LAST-NAME:KWOR-ring-ton',
        'X-EVOLUTION-FILE-AS:Quarrington\\, Wilhelmina',
        'X-EVOLUTION-MANAGER:Ines Vale',
        'X-EVOLUTION-ASSISTANT:Ada Penrose',
        'X-EVOLUTION-SPOUSE:Jonas Fell',
        'X-EVOLUTION-ANNIVERSARY:2004-05-06',
        'X-EVOLUTION-BLOG-URL:https://blog.example.net/wq',
        'X-EVOLUTION-VIDEO-URL:https://video.example.org/wq',
        'X-MOZILLA-HTML:TRUE',
        'X-KAVREL-UNKNOWN;X-COLOUR=teal;X-WEIGHT=3:Kept as it came',
        'KEY;TYPE=PGP;ENCODING=b:' + base64.b64encode(b'not a real key, only bytes').decode(),
        'SOUND;TYPE=BASIC;VALUE=uri:https://observatory.example.org/~wq/name.au',
        'LOGO;VALUE=uri:https://observatory.example.org/logo.png',
        'AGENT;VALUE=uri:mailto:ada.penrose@example.org',
        'SOURCE:https://observatory.example.org/~wq/card.vcf',
        'NAME:Wilhelmina Quarrington',
        'REV:2026-12-01T10:00:00Z',
        'PHOTO;ENCODING=b;TYPE=JPEG:' + photo,
    ])


def newer_properties_30():
    """A card of a vCard 3.0 writer that uses the properties of vCard 4.0 beside those of 3.0."""
    return card30([
        'UID:wide30-0002@example.org',
        'N:Newer;Nina;;;',
        'FN:Nina Newer',
        'KIND:individual',
        'GENDER:F',
        'ANNIVERSARY:2001-02-03',
        'LANG;TYPE=work:de',
        'RELATED;TYPE=spouse:Nils Newer',
        'CALADRURI:mailto:nina@example.org',
        'TEL;TYPE=CELL:+49 151 000001',
    ])


def fold_lengths_30():
    """Cards whose note and address fold at each length around 75 octets, in ASCII, in Cyrillic
    (two octets a letter), in Japanese (three) and with emoji (four), escapes on the fold."""
    cards = []
    pieces = ('a', '\u0436', '\u65e5', '\U0001F600')
    for length in range(70, 81):
        for number, piece in enumerate(pieces):
            note = (piece * length)[:length - 8] + ', x;y\\z'
            cards.append(card30([
                'N:Fold%02d;Script%d' % (length, number),
                'FN:Script%d Fold%02d' % (number, length),
                'NOTE:' + escape30(note),
                'ADR;TYPE=HOME:;;%s;Town;;1234;Land' % escape30((piece * length)[:length // 2]),
            ]))
    return ''.join(cards)


def qp(text):
    """Quoted-printable of UTF-8 text, every octet outside ASCII and the line breaks encoded."""
    out = []
    for octet in text.replace('\n', '\r\n').encode('utf-8'):
        out.append(chr(octet) if 32 <= octet < 127 and octet != ord('=') else '=%02X' % octet)
    return ''.join(out)


def every_property_21():
    """A card as a phone or an older address book writes it in vCard 2.1: every property of the
    format with each of its kinds, grouped labels, X- handles and an unknown X- property with
    parameters of its own."""
    photo = base64.b64encode(picture(40 * 1024, 21)).decode('ascii')
    photo_lines = [photo[at:at + 76] for at in range(0, len(photo), 76)]
    return card21([
        'N:Brannigan;Oskar;Till;Mr.;Sr.',
        'FN:Mr. Oskar Till Brannigan Sr.',
        'X-NICKNAME:Ossie',
        'ORG:Brannigan & Daughters;Ropes;Splicing',
        'TITLE;LANGUAGE=en:Rope maker',
        'ROLE:Foreman',
        'CATEGORIES:Suppliers;Harbour',
        'BDAY:1961-02-28',
        'GEO:53.5461;9.9661',
        'TZ:+01:00',
        'MAILER:Hullmail 2',
        'TEL;PREF;WORK;VOICE:+49 40 000001',
        'TEL;HOME;VOICE:+49 40 000002',
        'TEL;CELL:+49 170 000003',
        'TEL;CELL;HOME:+49 170 000004',
        'TEL;CAR:+49 170 000005',
        'TEL;FAX;WORK:+49 40 000006',
        'TEL;FAX;HOME:+49 40 000007',
        'TEL;PAGER:+49 160 000008',
        'TEL;MSG:+49 40 000009',
        'TEL;BBS:+49 40 000010',
        'TEL;MODEM:+49 40 000011',
        'TEL;ISDN:+49 40 000012',
        'TEL;VIDEO:+49 40 000013',
        'TEL;HOME;PAGER:+49 160 000014',
        'EMAIL;PREF;INTERNET:oskar@ropes.example.com',
        'EMAIL;INTERNET;HOME:ossie@example.net',
        'EMAIL;AOL:OssieRopes',
        'EMAIL;X400:C=DE;O=Ropes;S=Brannigan',
        'URL:https://ropes.example.com/',
        'URL;HOME:https://ossie.example.net/',
        'ADR;WORK;POSTAL;PARCEL:Postfach 9;Halle 2;Kai 4;Hamburg;;20457;Germany',
        'ADR;HOME;DOM:;;Elbstrasse 12;Hamburg;;20459;Germany',
        'LABEL;WORK;ENCODING=QUOTED-PRINTABLE:Halle 2, Kai 4=0D=0A20457 Hamburg',
        'NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:'
        + qp('Knots, splices; and a backslash \\\nStra\u00dfe am Kai'),
        'SOUND:BRAN-ih-gan',
        'URL;WORK:https://ropes.example.com/oskar',
        'KEY;X509;ENCODING=BASE64:' + base64.b64encode(b'not a certificate either').decode(),
        'LOGO;VALUE=URL:https://ropes.example.com/logo.gif',
        'item1.TEL:+49 40 000015',
        'item1.X-ABLabel:Workshop',
        'X-AIM:OssieRopes',
        'X-ICQ:98765432',
        'X-JABBER:oskar@chat.example.com',
        'X-MSN:oskar@example.net',
        'X-YAHOO:ossie_ropes',
        'X-SKYPE:ossie.ropes',
        'X-GADUGADU:1234567',
        'X-GROUPWISE:obrannigan',
        'X-SIP;HOME:sip:oskar@voip.example.com',
        'X-ANNIVERSARY:19850817',
        'X-SPOUSE:Grete Brannigan',
        'X-CHILDREN:Ida, Paul',
        'X-ASSISTANT:Jan Tamm',
        'X-GENDER:Male',
        'X-KAVREL-UNKNOWN;X-COLOUR=rust;X-WEIGHT=5:Kept as it came',
        'PHOTO;ENCODING=BASE64;TYPE=JPEG:' + photo_lines[0],
    ] + ['    ' + line for line in photo_lines[1:]] + [''])


def large_photos():
    """Cards with photos of 200 KB and 600 KB in vCard 2.1, their Base64 in lines of 76."""
    cards = []
    for family, given, size in (('Mediumphoto', 'Mia', 200), ('Largephoto', 'Lars', 600)):
        encoded = base64.b64encode(picture(size * 1024, size)).decode('ascii')
        lines = [encoded[at:at + 76] for at in range(0, len(encoded), 76)]
        cards.append(card21(['N:%s;%s' % (family, given),
                             'PHOTO;ENCODING=BASE64;TYPE=JPEG:' + lines[0]]
                            + ['    ' + line for line in lines[1:]] + ['']))
    return ''.join(cards)


CONTACTS = {
    'wide30.vcf': lambda: every_property_30() + newer_properties_30(),
    'folds30.vcf': fold_lengths_30,
    'wide21.vcf': every_property_21,
}


# iCalendar 2.0 and vCalendar 1.0: entries with every property, alarms of each action.

TODAY = datetime.date.today()
UTC = datetime.timezone.utc


def at(offset, hour, minute=0):
    moment = datetime.datetime.combine(TODAY + datetime.timedelta(days=offset),
                                       datetime.time(hour, minute))
    return moment.replace(tzinfo=UTC)


def stamped(component, uid):
    component.add('UID', uid)
    component.add('DTSTAMP', datetime.datetime(2026, 12, 1, tzinfo=UTC))
    return component


def alarm(action, trigger, related=None, **texts):
    made = icalendar.Alarm()
    made.add('ACTION', action)
    made.add('TRIGGER', trigger, parameters={'RELATED': related} if related else None)
    for name, value in texts.items():
        made.add(name.replace('_', '-').upper(), value)
    return made


def people(component):
    component.add('ORGANIZER', 'mailto:ines.vale@example.org',
                  parameters={'CN': 'Ines Vale', 'SENT-BY': 'mailto:ada@example.org'})
    component.add('ATTENDEE', 'mailto:wq@example.org',
                  parameters={'CN': 'Wilhelmina Quarrington', 'ROLE': 'REQ-PARTICIPANT',
                              'PARTSTAT': 'ACCEPTED', 'RSVP': 'TRUE', 'CUTYPE': 'INDIVIDUAL'})
    component.add('ATTENDEE', 'mailto:jonas@example.net',
                  parameters={'CN': 'Jonas Fell', 'ROLE': 'OPT-PARTICIPANT',
                              'PARTSTAT': 'TENTATIVE', 'DELEGATED-FROM': 'mailto:x@example.com'})
    component.add('ATTENDEE', 'mailto:room3@example.org',
                  parameters={'CN': 'Room 3', 'CUTYPE': 'ROOM', 'ROLE': 'NON-PARTICIPANT',
                              'PARTSTAT': 'NEEDS-ACTION'})
    component.add('ATTENDEE', 'mailto:x@example.com',
                  parameters={'CN': 'Xaver Ross', 'PARTSTAT': 'DELEGATED',
                              'DELEGATED-TO': 'mailto:jonas@example.net',
                              'MEMBER': 'mailto:optics@example.org', 'LANGUAGE': 'de',
                              'DIR': 'ldap://example.com/cn=Xaver%20Ross'})


def wide_event():
    made = stamped(icalendar.Event(), 'wide-event@example.org')
    made.add('SUMMARY', 'Everything meeting')
    made.add('DTSTART', at(3, 9))
    made.add('DTEND', at(3, 10, 30))
    made.add('DESCRIPTION', 'Agenda:\n1. lenses, ropes; and \\ backslashes\n2. \u65e5\u672c')
    made.add('LOCATION', 'Dome 3, Madingley Road')
    made.add('CLASS', 'CONFIDENTIAL')
    made.add('TRANSP', 'TRANSPARENT')
    made.add('PRIORITY', 2)
    made.add('STATUS', 'CONFIRMED')
    made.add('URL', 'https://observatory.example.org/meetings/42')
    made.add('GEO', (52.2053, 0.1218))
    made.add('CATEGORIES', ['Business', 'Optics'])
    made.add('RESOURCES', ['Projector', 'Whiteboard'])
    made.add('CONTACT', 'Ada Penrose, +44 1223 000001')
    made.add('COMMENT', 'Bring the new lens')
    made.add('SEQUENCE', 2)
    made.add('CREATED', datetime.datetime(2026, 11, 30, 8, tzinfo=UTC))
    made.add('LAST-MODIFIED', datetime.datetime(2026, 12, 1, 9, tzinfo=UTC))
    made.add('ATTACH', 'https://observatory.example.org/meetings/42/agenda.pdf',
             parameters={'FMTTYPE': 'application/pdf'})
    made.add('RELATED-TO', 'endless@example.org', parameters={'RELTYPE': 'SIBLING'})
    made.add('X-KAVREL-UNKNOWN', 'Kept as it came', parameters={'X-COLOUR': 'teal'})
    people(made)
    made.add_component(alarm('DISPLAY', datetime.timedelta(minutes=-15),
                             description='In a quarter of an hour'))
    made.add_component(alarm('AUDIO', datetime.timedelta(minutes=-5),
                             attach='https://observatory.example.org/bell.wav'))
    made.add_component(alarm('EMAIL', datetime.timedelta(hours=-1), summary='Meeting soon',
                             description='The meeting begins in an hour',
                             attendee='mailto:wq@example.org'))
    return made


def ending_alarm():
    made = stamped(icalendar.Event(), 'ending-alarm@example.org')
    made.add('SUMMARY', 'Alarm before the end')
    made.add('DTSTART', at(4, 14))
    made.add('DTEND', at(4, 16))
    made.add_component(alarm('DISPLAY', datetime.timedelta(minutes=-10), related='END',
                             description='Ten minutes left'))
    return made


def repeating_alarm():
    made = stamped(icalendar.Event(), 'repeating-alarm@example.org')
    made.add('SUMMARY', 'Alarm that repeats')
    made.add('DTSTART', at(5, 11))
    made.add('DTEND', at(5, 12))
    made.add_component(alarm('DISPLAY', at(5, 10, 30), description='Half an hour',
                             repeat=2, duration=datetime.timedelta(minutes=5)))
    return made


def endless_series():
    made = stamped(icalendar.Event(), 'endless@example.org')
    made.add('SUMMARY', 'Endless weekly')
    made.add('DTSTART', at(2, 8))
    made.add('DTEND', at(2, 8, 30))
    made.add('RRULE', {'FREQ': 'WEEKLY'})
    made.add('EXDATE', at(9, 8))
    made.add('CLASS', 'PRIVATE')
    made.add_component(alarm('DISPLAY', datetime.timedelta(minutes=-30),
                             description='Endless weekly'))
    return made


def wide_todo():
    made = stamped(icalendar.Todo(), 'wide-todo@example.org')
    made.add('SUMMARY', 'Grind the lens')
    made.add('DTSTART', at(1, 9, 15))
    made.add('DUE', at(6, 17))
    made.add('PRIORITY', 3)
    made.add('PERCENT-COMPLETE', 40)
    made.add('STATUS', 'IN-PROCESS')
    made.add('CLASS', 'PUBLIC')
    made.add('URL', 'https://observatory.example.org/tasks/7')
    made.add('CATEGORIES', ['Workshop'])
    made.add('DESCRIPTION', 'Fine grit first')
    made.add_component(alarm('DISPLAY', datetime.timedelta(hours=-2),
                             description='Grind the lens'))
    return made


def done_todo():
    made = stamped(icalendar.Todo(), 'done-todo@example.org')
    made.add('SUMMARY', 'Order the glass')
    made.add('DUE', at(2, 12))
    made.add('COMPLETED', at(1, 16, 45))
    made.add('STATUS', 'COMPLETED')
    made.add('PERCENT-COMPLETE', 100)
    made.add('PRIORITY', 7)
    return made


def wide_journal():
    made = stamped(icalendar.Journal(), 'wide-journal@example.org')
    made.add('SUMMARY', 'Bench log')
    made.add('DTSTART', TODAY)
    made.add('DESCRIPTION', 'Ground two blanks\nPolished one')
    made.add('CLASS', 'PRIVATE')
    made.add('CATEGORIES', ['Log'])
    return made


def wide_calendar():
    made = icalendar.Calendar()
    made.add('PRODID', '-//Kavrel tests//Wide corpus//EN')
    made.add('VERSION', '2.0')
    for component in (wide_event(), ending_alarm(), repeating_alarm(), endless_series(),
                      wide_todo(), done_todo(), wide_journal()):
        made.add_component(component)
    return made.to_ical().decode('utf-8')


def fold_lengths_ics():
    """Events whose description, place, attachments by address and as Base64, and a text of an
    X- property that no program knows fold at each length around 75 octets, in ASCII, in
    Cyrillic (two octets a letter), in Japanese (three) and with emoji (four), escapes on the
    fold: this writer folds between a backslash and what it escapes too."""
    made = icalendar.Calendar()
    made.add('PRODID', '-//Kavrel tests//Folds corpus//EN')
    made.add('VERSION', '2.0')
    pieces = ('a', '\u0436', '\u65e5', '\U0001F600')
    for length in range(62, 81):
        for number, piece in enumerate(pieces):
            index = (length - 62) * len(pieces) + number
            text = (piece * length)[:length - 8] + ', x;y\\z'
            event = stamped(icalendar.Event(), 'fold%02d-%d@example.org' % (length, number))
            event.add('SUMMARY', 'Fold %02d script %d' % (length, number))
            event.add('DTSTART', at(1 + index % 20, 8 + index % 10))
            event.add('DTEND', at(1 + index % 20, 9 + index % 10))
            event.add('DESCRIPTION', text)
            event.add('LOCATION', (piece * length)[:length - 9])
            event.add('X-KAVREL-UNKNOWN', text, parameters={'X-WIDTH': str(length)})
            event.add('ATTACH', 'https://example.org/folds/' + 'p' * (length - 26) + '.txt',
                      parameters={'FMTTYPE': 'text/plain'})
            data = bytes((index * 7 + offset) % 256 for offset in range(length - 20))
            event.add('ATTACH', base64.b64encode(data).decode('ascii'),
                      parameters={'FMTTYPE': 'application/octet-stream', 'ENCODING': 'BASE64',
                                  'VALUE': 'BINARY'})
            made.add_component(event)
    return made.to_ical().decode('utf-8')


def vcal_time(moment):
    return moment.strftime('%Y%m%dT%H%M%SZ')


def wide_vcalendar():
    """vCalendar 1.0 as a phone writes it: every property of an event and a to-do, alarms of each
    kind, attendees with their parameters and a series without an end that leaves a day out."""
    start = at(3, 13)
    lines = [
        'BEGIN:VEVENT',
        'SUMMARY:Everything on the phone',
        'DTSTART:' + vcal_time(start), 'DTEND:' + vcal_time(start + datetime.timedelta(hours=1)),
        'LOCATION:Kai 4',
        'DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Two lines=0D=0Aof text',
        'CATEGORIES:MEETING;BUSINESS',
        'CLASS:CONFIDENTIAL',
        'PRIORITY:2',
        'STATUS:CONFIRMED',
        'TRANSP:1',
        'URL:https://ropes.example.com/meeting',
        'RESOURCES:PROJECTOR',
        'SEQUENCE:1',
        'ATTENDEE;ROLE=ATTENDEE;STATUS=CONFIRMED;RSVP=YES;EXPECT=REQUIRE:oskar@example.com',
        'ATTENDEE;ROLE=ORGANIZER;STATUS=ACCEPTED:grete@example.net',
        'DALARM:%s;PT5M;2;Meeting in a quarter of an hour'
        % vcal_time(start - datetime.timedelta(minutes=15)),
        'AALARM:%s;;;' % vcal_time(start - datetime.timedelta(minutes=10)),
        'MALARM:%s;PT5M;1;grete@example.net;The meeting begins in an hour'
        % vcal_time(start - datetime.timedelta(hours=1)),
        'PALARM:%s;;;C:\\\\Tools\\\\remind.exe' % vcal_time(start - datetime.timedelta(minutes=2)),
        'ATTACH;VALUE=URL:https://ropes.example.com/meeting/agenda.pdf',
        'RELATED-TO:wide-vcs-endless',
        'UID:wide-vcs-meeting',
        'DCREATED:20261130T080000Z',
        'LAST-MODIFIED:20261201T090000Z',
        'END:VEVENT',
        'BEGIN:VEVENT',
        'SUMMARY:Endless on the phone',
        'DTSTART:' + vcal_time(at(2, 7)), 'DTEND:' + vcal_time(at(2, 7, 30)),
        'RRULE:W1 %s #0' % ('MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU')[at(2, 7).weekday()],
        'EXDATE:' + vcal_time(at(9, 7)),
        'UID:wide-vcs-endless',
        'END:VEVENT',
        'BEGIN:VTODO',
        'SUMMARY:Splice the hawser',
        'DUE:' + vcal_time(at(4, 17)),
        'PRIORITY:2',
        'STATUS:NEEDS ACTION',
        'CATEGORIES:WORK',
        'CLASS:PRIVATE',
        'END:VTODO',
        'BEGIN:VTODO',
        'SUMMARY:Tar the deck',
        'DUE:' + vcal_time(at(2, 12)),
        'COMPLETED:' + vcal_time(at(1, 16)),
        'STATUS:COMPLETED',
        'PRIORITY:3',
        'END:VTODO',
    ]
    return CRLF.join(['BEGIN:VCALENDAR', 'VERSION:1.0'] + lines + ['END:VCALENDAR']) + CRLF


CALENDARS = {
    'wide.ics': wide_calendar,
    'wide.vcs': wide_vcalendar,
    'folds.ics': fold_lengths_ics,
}
