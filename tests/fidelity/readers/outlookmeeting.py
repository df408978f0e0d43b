"""The people of an Outlook meeting, both ways: the attendees and the organiser of an iCalendar
event as the meeting window takes them, and a meeting's recipients and sender from a dump as
iCalendar's attendees and organiser.

The window takes an attendee's address and name, and whether it is required, optional or a
resource (a room or a piece of equipment); Outlook tracks each one's answer (accepted, tentative,
declined, or none yet), and asks for answers of the whole meeting or of none. The organiser is
the one that the meeting is sent for, its sender the one who sends it for them."""

import icalendar

from icalvalues import MAILTO, address_of, as_list

# A recipient's properties: its name, address and the kind of address, whether it is required,
# optional or a resource, what it answered, and whether it can be sent to or organises the
# meeting.
DISPLAY_NAME, ADDRESS, ADDRESS_KIND = '3001001F', '3003001F', '3002001F'
RECIPIENT_TYPE, TRACK_STATUS, RECIPIENT_FLAGS = '0C150003', '5FFF0003', '5FFD0003'
REQUIRED, OPTIONAL, RESOURCE = 1, 2, 3
SENDABLE, ORGANISES = 0x1, 0x2
# The meeting's organiser and sender, and whether it asks for answers.
ORGANIZER_NAME, ORGANIZER_ADDRESS, ORGANIZER_KIND = '0042001F', '0065001F', '0064001F'
SENDER_NAME, SENDER_ADDRESS, SENDER_KIND = '0C1A001F', '0C1F001F', '0C1E001F'
RESPONSE_REQUESTED = '0063000B'
# An attendee's answer as Outlook tracks it.
ANSWERS = {'TENTATIVE': 2, 'ACCEPTED': 3, 'DECLINED': 4}
# Kinds of attendee that the window's Resources box takes.
RESOURCE_KINDS = ('ROOM', 'RESOURCE')


def attendee_kind(person):
    """Required, optional or a resource, as the window's boxes hold the attendee."""
    if str(person.params.get('CUTYPE', '')).upper() in RESOURCE_KINDS:
        return RESOURCE
    role = str(person.params.get('ROLE', '')).upper()
    if role == 'NON-PARTICIPANT':
        return RESOURCE
    return OPTIONAL if role == 'OPT-PARTICIPANT' else REQUIRED


def typed_recipient(person):
    """An attendee as a recipient of the meeting."""
    properties = {ADDRESS: address_of(person), ADDRESS_KIND: 'SMTP',
                  RECIPIENT_TYPE: attendee_kind(person), RECIPIENT_FLAGS: SENDABLE}
    if 'CN' in person.params:
        properties[DISPLAY_NAME] = str(person.params['CN'])
    answer = ANSWERS.get(str(person.params.get('PARTSTAT', '')).upper())
    if answer:
        properties[TRACK_STATUS] = answer
    return {'properties': properties}


def typed_people(component):
    """The recipients of the meeting and the properties of its organiser and sender; none for an
    event without attendees or organiser."""
    attendees = as_list(component.get('ATTENDEE'))
    recipients = [typed_recipient(person) for person in attendees]
    properties = {}
    organizer = component.get('ORGANIZER')
    if organizer is not None:
        properties.update({ORGANIZER_ADDRESS: address_of(organizer), ORGANIZER_KIND: 'SMTP'})
        if 'CN' in organizer.params:
            properties[ORGANIZER_NAME] = str(organizer.params['CN'])
        sender = organizer.params.get('SENT-BY')
        properties.update({SENDER_ADDRESS: address_of(sender or organizer),
                           SENDER_KIND: 'SMTP'})
        if not sender and 'CN' in organizer.params:
            properties[SENDER_NAME] = str(organizer.params['CN'])
    if any(str(person.params.get('RSVP', '')).upper() == 'TRUE' for person in attendees):
        properties[RESPONSE_REQUESTED] = True
    return recipients, properties


def read_attendee(recipient, asks):
    """A recipient of a meeting as an iCalendar attendee."""
    properties = recipient.get('properties', {})
    person = icalendar.vCalAddress(MAILTO + properties.get(ADDRESS, ''))
    if properties.get(DISPLAY_NAME):
        person.params['CN'] = properties[DISPLAY_NAME]
    kind = properties.get(RECIPIENT_TYPE, REQUIRED)
    if kind == OPTIONAL:
        person.params['ROLE'] = 'OPT-PARTICIPANT'
    elif kind == RESOURCE:
        person.params['ROLE'] = 'NON-PARTICIPANT'
    answer = next((name for name, number in ANSWERS.items()
                   if number == properties.get(TRACK_STATUS)), None)
    if answer:
        person.params['PARTSTAT'] = answer
    if asks:
        person.params['RSVP'] = 'TRUE'
    return person


def add_people(event, values, recipients):
    """The meeting's attendees, its recipients but the organiser's own row, and its organiser,
    sent by its sender where another sends it."""
    asks = bool(values.get(RESPONSE_REQUESTED))
    for recipient in recipients:
        if recipient.get('properties', {}).get(RECIPIENT_FLAGS, 0) & ORGANISES:
            continue
        event.add('ATTENDEE', read_attendee(recipient, asks))
    if not values.get(ORGANIZER_ADDRESS):
        return
    organizer = icalendar.vCalAddress(MAILTO + values[ORGANIZER_ADDRESS])
    if values.get(ORGANIZER_NAME):
        organizer.params['CN'] = values[ORGANIZER_NAME]
    sender = values.get(SENDER_ADDRESS)
    if sender and sender != values[ORGANIZER_ADDRESS]:
        organizer.params['SENT-BY'] = MAILTO + sender
    event.add('ORGANIZER', organizer)
