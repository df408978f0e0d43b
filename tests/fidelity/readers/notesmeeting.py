"""The people of a Lotus Notes meeting, both ways: the attendees and the organiser of an iCalendar
event as the invitation's window takes them, and those of a meeting's document from a dump as
iCalendar's attendees and organiser; and whether an entry leaves its time free.

The window takes each invitee as required, optional or for information only, and rooms and
resources in boxes of their own, each by its name and internet address ("Name <address>"); the
resources box takes the equipment that the entry needs by its name alone too. The meeting's chair
is its organiser, and its From the one who sends it, the chair or another who sends it on the
chair's behalf. An entry that its user pencils in ("mark available") leaves its time free to
others."""

import re

import icalendar

from icalvalues import MAILTO, address_of, as_list

# A meeting of the calendar, beside an appointment, an anniversary and an all-day event.
MEETING = '3'
# The boxes of the invitation: (item, the iCalendar parameters of a person in it).
REQUIRED, RESOURCES = 'RequiredAttendees', 'Resources'
BOXES = [(REQUIRED, {}),
         ('OptionalAttendees', {'ROLE': 'OPT-PARTICIPANT'}),
         ('FYIAttendees', {'ROLE': 'NON-PARTICIPANT'}),
         ('Room', {'CUTYPE': 'ROOM', 'ROLE': 'NON-PARTICIPANT'}),
         (RESOURCES, {'CUTYPE': 'RESOURCE', 'ROLE': 'NON-PARTICIPANT'})]
CHAIR, SENDER = 'Chair', 'From'
# The mark of an entry pencilled in, and the busy priority that Notes gives such an entry.
FREE_TIME, BUSY_PRIORITY, PENCILLED_IN = 'BookFreeTime', '$BusyPriority', '2'
NAMED_ADDRESS = re.compile(r'^(.*) <([^<>]*)>$')


def box_of(person):
    """The box of the invitation that holds the attendee."""
    kind = str(person.params.get('CUTYPE', '')).upper()
    if kind == 'ROOM':
        return 'Room'
    if kind == 'RESOURCE':
        return RESOURCES
    role = str(person.params.get('ROLE', '')).upper()
    if role == 'OPT-PARTICIPANT':
        return 'OptionalAttendees'
    return 'FYIAttendees' if role == 'NON-PARTICIPANT' else REQUIRED


def named(person):
    """A person as the window shows one: the name and the address, or the address alone."""
    if 'CN' in person.params:
        return '%s <%s>' % (person.params['CN'], address_of(person))
    return address_of(person)


def typed_items(component, value):
    """The items of an event's invitees, equipment, chair and sender, and of its free time, each
    made by `value(name, kind, given)`; none for an event without them."""
    items = []
    if str(component.get('TRANSP', '')).upper() == 'TRANSPARENT':
        items += [value(FREE_TIME, 'text', '1'), value(BUSY_PRIORITY, 'text', PENCILLED_IN)]
    attendees = as_list(component.get('ATTENDEE'))
    equipment = [str(text) for text in as_list(component.get('RESOURCES'))]
    for box, _ in BOXES:
        people = [named(person) for person in attendees if box_of(person) == box]
        if box == RESOURCES:
            people += equipment
        if people:
            items.append(value(box, 'textlist', people))
    organizer = component.get('ORGANIZER')
    if organizer is not None:
        sender = organizer.params.get('SENT-BY')
        items += [value(CHAIR, 'text', named(organizer)),
                  value(SENDER, 'text', address_of(sender) if sender else named(organizer))]
    return items


def is_address(text):
    """Whether a text of a box names a person or a resource by its address, not equipment by
    its name alone."""
    return bool(NAMED_ADDRESS.match(text)) or ('@' in text and ' ' not in text)


def read_person(text, parameters=None):
    """A name and address of the window as an iCalendar address."""
    found = NAMED_ADDRESS.match(text)
    person = icalendar.vCalAddress(MAILTO + (found.group(2) if found else text))
    if found:
        person.params['CN'] = found.group(1)
    person.params.update(parameters or {})
    return person


def add_people(event, items, lists):
    """The meeting's attendees, box by box, its organiser, sent by its sender where another sends
    it, and whether it leaves its time free. `items` are the document's items as texts, `lists`
    gives the texts of a list item."""
    if items.get(FREE_TIME, '').startswith('1'):
        event.add('TRANSP', 'TRANSPARENT')
    for box, parameters in BOXES:
        for text in lists(box):
            if box == RESOURCES and not is_address(text):
                event.add('RESOURCES', text)
            elif text:
                event.add('ATTENDEE', read_person(text, parameters))
    if not items.get(CHAIR):
        return
    organizer = read_person(items[CHAIR])
    sender = items.get(SENDER, '')
    if sender and sender != items[CHAIR]:
        organizer.params['SENT-BY'] = MAILTO + address_of(read_person(sender))
    event.add('ORGANIZER', organizer)
