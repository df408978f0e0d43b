"""A reader of vCard 2.1 and vCalendar 1.0 by their own rules, for the tests.

Unfolding removes only the line end before a blank, which stays part of the value; a
quoted-printable value goes on after a line that ends in "=" (a soft line break); a Base64 value
goes on until a blank line or the next property. Parameters are TYPE=VALUE or bare values. In a
value, "\\;" stands for ";" and "\\\\" for "\\"; a compound value (N, ADR, ORG) splits at the other
semicolons. Readers of vCard 3.0 unfold the other way and so misread 2.1 text."""

import base64
import quopri
import re


class Property:
    def __init__(self, name, params, value, group=''):
        self.name = name
        self.group = group  # the group that the name stood in, such as "item1"; empty for none
        self.params = params  # list of (NAME, VALUE); a bare parameter has the name None
        self.value = value  # bytes decoded to text, or bytes for Base64

    def param_values(self, name):
        return [value for key, value in self.params if key == name]

    def types(self):
        found = set()
        for key, value in self.params:
            if key in (None, 'TYPE'):
                found.update(part.strip().upper() for part in value.split(','))
        return found - {'QUOTED-PRINTABLE', 'BASE64', '8BIT', '7BIT', 'B'}

    def __repr__(self):
        return 'Property(%r, %r, %r)' % (self.name, self.params, self.value)


class Component:
    def __init__(self, name):
        self.name = name
        self.properties = []
        self.children = []

    def all(self, name):
        return [prop for prop in self.properties if prop.name == name]

    def first(self, name):
        found = self.all(name)
        return found[0] if found else None


def _physical_lines(data):
    return re.split(r'\r\n|\n|\r', data)


def _split_head(line):
    """The name-and-parameters part and the raw value: the first colon outside quotes."""
    quoted = False
    for index, char in enumerate(line):
        if char == '"':
            quoted = not quoted
        elif char == ':' and not quoted:
            return line[:index], line[index + 1:]
    return line, ''


def _parse_params(head):
    parts = re.split(r'(?<!\\);', head)
    group, _, name = parts[0].strip().upper().rpartition('.')
    params = [('GROUP', group)] if group else []
    for part in parts[1:]:
        key, equals, value = part.partition('=')
        if equals:
            params.append((key.strip().upper(), value.strip().strip('"')))
        else:
            params.append((None, key.strip()))
    return name, params


def _encoding(params):
    for key, value in params:
        if key in ('ENCODING', None) and value.upper() in ('QUOTED-PRINTABLE', 'BASE64', 'B'):
            return value.upper()
    return None


def _charset(params):
    for key, value in params:
        if key == 'CHARSET':
            return value
    return 'utf-8'


def _logical_lines(data):
    """Each property as (head, raw value), unfolded by 2.1's rules."""
    lines = _physical_lines(data)
    index = 0
    while index < len(lines):
        line = lines[index]
        index += 1
        if not line.strip():
            continue
        head, value = _split_head(line)
        name, params = _parse_params(head)
        encoding = _encoding(params)
        if encoding == 'QUOTED-PRINTABLE':
            while value.endswith('=') and index < len(lines):
                value = value[:-1] + lines[index]
                index += 1
        elif encoding in ('BASE64', 'B'):
            while index < len(lines) and lines[index][:1] in (' ', '\t'):
                value += lines[index].strip()
                index += 1
            while index < len(lines) and lines[index].strip() and ':' not in lines[index]:
                value += lines[index].strip()
                index += 1
        else:
            # 2.1: the line end goes, the blank that follows it stays.
            while index < len(lines) and lines[index][:1] in (' ', '\t'):
                value += lines[index]
                index += 1
        yield name, params, value


def unescape(text):
    return re.sub(r'\\([\\;])', r'\1', text)


def split_compound(text):
    return [unescape(part) for part in re.split(r'(?<!\\);', text)]


def _decode(params, raw):
    encoding = _encoding(params)
    if encoding in ('BASE64', 'B'):
        return base64.b64decode(raw)
    if encoding == 'QUOTED-PRINTABLE':
        return quopri.decodestring(raw.encode('latin-1', 'replace')).decode(
            _charset(params), 'replace')
    return raw


def read(data):
    """The top-level components of a 2.1 or 1.0 text."""
    roots = []
    stack = []
    for name, params, raw in _logical_lines(data):
        if name == 'BEGIN':
            component = Component(raw.strip().upper())
            (stack[-1].children if stack else roots).append(component)
            stack.append(component)
        elif name == 'END':
            if stack:
                stack.pop()
        elif stack:
            group = dict(params).get('GROUP', '')
            params = [(key, value) for key, value in params if key != 'GROUP']
            stack[-1].properties.append(Property(name, params, _decode(params, raw), group))
    return roots
