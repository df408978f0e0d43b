"""The rarer half of the wide corpus: the properties, parameters and value forms of each format
that the wide files leave out, as the programs that still write them write them. vCard 2.1 and
vCalendar 1.0 by their own rules, unfolded; vCard 3.0 and iCalendar folded at 75 octets."""

import base64
import datetime

import wide
from wide import CRLF, card21, card30, escape30, fold30, vcal_time


def older_card_21():
    """A card of an older address book: its record's own identity and stamp, an agent given as a
    card of its own, texts in a code page of their own and written in 8 bits, an address abroad,
    and e-mail addresses of the older services."""
    logo = base64.b64encode(b'GIF89a' + bytes(range(64))).decode('ascii')
    return card21([
        'N:Ferreira;Ines;;;',
        'FN:Ines Ferreira',
        'UID:rare21-0001@example.org',
        'REV:20261201T100000Z',
        'TITLE;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Ger=EAncia de armaz=E9m',
        'ORG;CHARSET=windows-1252;ENCODING=QUOTED-PRINTABLE:Caf=E9 Lusit=E2nia',
        'NOTE;CHARSET=UTF-8;ENCODING=8BIT:Armaz\u00e9m n.\u00ba 3',
        'TEL;PREF:+351 21 000 0001',
        'TEL;WORK;VOICE;MSG:+351 21 000 0002',
        'ADR;INTL;WORK:;;Rua do Ouro 12;Lisboa;;1100-063;Portugal',
        'EMAIL;CIS:71234.567',
        'EMAIL;PRODIGY:ABCD12A',
        'EMAIL;INTERNET;PREF;WORK:ines@cafe.example.pt',
        'LOGO;ENCODING=BASE64;TYPE=GIF:' + logo,
        'SOUND;VALUE=URL:https://cafe.example.pt/ines.wav',
        'AGENT:',
        'BEGIN:VCARD',
        'VERSION:2.1',
        'N:Ribeiro;Tiago',
        'TEL;WORK:+351 21 000 0009',
        'END:VCARD',
        'X-KAVREL-UNKNOWN;CHARSET=UTF-8:Kept as it came',
    ])


def older_card_30():
    """A card of a directory and of an address book of vCard 3.0: the profile and the source with
    its context, an agent written as an escaped card, a birthday that names the type of its
    value, the address book's own marks, a preferred home address and the label of an address,
    a preferred number of no other kind and a zone given as text."""
    agent = escape30('BEGIN:VCARD\nVERSION:3.0\nFN:Tiago Ribeiro\nTEL:+351 21 000 0009\n'
                     'END:VCARD\n')
    return card30([
        'PROFILE:VCARD',
        'SOURCE;CONTEXT=word:ldap://ldap.example.pt/cn=Joana%20Matos',
        'NAME:Joana Matos',
        'UID:rare30-0001@example.org',
        'N:Matos;Joana;;;',
        'FN:Joana Matos',
        'BDAY;VALUE=date:1987-04-12',
        'TEL;TYPE=pref:+351 22 000 0001',
        'TEL;TYPE=work;TYPE=voice:+351 22 000 0002',
        'ADR;TYPE=intl,work,postal:;;Avenida dos Aliados 5;Porto;;4000-064;Portugal',
        'ADR;TYPE=home,pref:;;Rua das Flores 8;Porto;;4050-262;Portugal',
        'LABEL;TYPE=dom,home:' + escape30('Rua das Flores 8\n4050-262 Porto'),
        'AGENT:' + agent,
        'TZ;VALUE=text:Europe/Lisbon',
        'X-ABShowAs:COMPANY',
        'X-ABUID:5A1B2C3D-0000-4000-8000-000000000001:ABPerson',
        'X-EVOLUTION-LIST:FALSE',
        'X-KAVREL-UNKNOWN;TYPE=HOME;X-COLOUR="sea green":Kept as it came',
    ])


CONTACTS = {
    'rare21.vcf': older_card_21,
    'rare30.vcf': older_card_30,
}


def rare_calendar():
    """iCalendar as calendar servers and mail programs write it: the calendar's own name, zone,
    scale and method, an event that lasts for a duration with an alternative description in
    HTML, an attachment inline, a status of the request and the busy state of another program,
    a day entry given by its duration, and a to-do that lasts for a duration."""
    lines = [
        'BEGIN:VCALENDAR', 'VERSION:2.0', 'PRODID:-//Kavrel tests//Rare corpus//EN',
        'CALSCALE:GREGORIAN', 'METHOD:PUBLISH', 'X-WR-CALNAME:Porto', 'X-WR-TIMEZONE:UTC',
        'BEGIN:VEVENT',
        'UID:rare-duration@example.org', 'DTSTAMP:20261201T000000Z',
        'DTSTART:' + vcal_time(wide.at(3, 15)), 'DURATION:PT1H30M',
        'SUMMARY:Tasting',
        'DESCRIPTION;ALTREP="cid:tasting@example.org":' + escape30('Port, three kinds'),
        'X-ALT-DESC;FMTTYPE=text/html:<p>Port\\, three kinds</p>',
        'ATTACH;FMTTYPE=text/plain;ENCODING=BASE64;VALUE=BINARY:'
        + base64.b64encode(b'Tawny, ruby, white').decode('ascii'),
        'REQUEST-STATUS:2.0;Success',
        'X-MICROSOFT-CDO-BUSYSTATUS:BUSY',
        'END:VEVENT',
        'BEGIN:VEVENT',
        'UID:rare-day@example.org', 'DTSTAMP:20261201T000000Z',
        'DTSTART;VALUE=DATE:' + (wide.TODAY + datetime.timedelta(days=6)).strftime('%Y%m%d'),
        'DURATION:P1D',
        'SUMMARY:Harvest',
        'END:VEVENT',
        'BEGIN:VTODO',
        'UID:rare-todo@example.org', 'DTSTAMP:20261201T000000Z',
        'DTSTART:' + vcal_time(wide.at(2, 9)), 'DURATION:P2D',
        'SUMMARY:Label the barrels',
        'END:VTODO',
        'END:VCALENDAR',
    ]
    return CRLF.join(fold30(line) for line in lines) + CRLF


def rare_vcalendar():
    """vCalendar 1.0 of a phone that names its zone and its summer time beside times in UTC, a
    place on the globe and the number of its repetitions, an alarm that plays a sound and
    repeats, and a text in a code page of its own."""
    start = wide.at(4, 10)
    year = start.year
    lines = [
        'BEGIN:VCALENDAR', 'VERSION:1.0', 'PRODID:-//Kavrel tests//Rare corpus//EN',
        'TZ:+01',
        'DAYLIGHT:TRUE;+02;%d0328T010000Z;%d1031T010000Z;CET;CEST' % (year, year),
        'BEGIN:VEVENT',
        'SUMMARY;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Prova de vinho do Porto =E0 tarde',
        'DTSTART:' + vcal_time(start),
        'DTEND:' + vcal_time(start + datetime.timedelta(hours=1)),
        'GEO:41.1579,-8.6291',
        'RRULE:D1 #3',
        'RNUM:3',
        'AALARM:%s;PT5M;2;bell.wav' % vcal_time(start - datetime.timedelta(minutes=20)),
        'END:VEVENT',
        'END:VCALENDAR',
    ]
    return CRLF.join(lines) + CRLF


CALENDARS = {
    'rare.ics': rare_calendar,
    'rare.vcs': rare_vcalendar,
}
