"""Readings of iCalendar values that the typists and the stores' dump readers share: the values of
a property that an entry may hold once or many times, and a person's address."""

MAILTO = 'mailto:'


def as_list(value):
    """The values of a property as icalendar gives them: none, one, or a list of them."""
    if value is None:
        return []
    return value if isinstance(value, list) else [value]


def address_of(person):
    """An iCalendar address without its scheme."""
    text = str(person)
    return text[len(MAILTO):] if text.lower().startswith(MAILTO) else text
