"""Reads what a store holds, as its dump tool wrote it, with readers that share no code with the
suite: python3-icalendar for iCalendar, python3-vobject for vCard 3.0, and for vCard 2.1,
vCalendar 1.0 and notes, which python3-vobject unfolds the 3.0 way, the tests' reader that follows
their own rules. The first argument is the folder of that reader. Prints, as JSON, a list for each file: every item as its sorted lines, each line its
name, its parameters and its value, without those that a store writes anew each time it saves
an item (its own ids, stamps and counts of changes). A file that its reader cannot read fails."""

import json
import sys

import icalendar
import vobject

sys.path.insert(0, sys.argv[1])
import versit  # noqa: E402

# What a store sets itself when it saves an item, which two stores of the same content differ in.
OWN_STAMPS = {"UID", "REV", "DTSTAMP", "LAST-MODIFIED", "CREATED", "SEQUENCE", "X-IRMC-LUID",
              "PRODID", "X-WR-RELCALID", "X-WR-ALARMUID"}
ITEMS = {"VCARD", "VEVENT", "VTODO", "VJOURNAL", "VNOTE"}


def parameters(params):
    return ";".join("%s=%s" % (name.upper(), ",".join(sorted(str(v) for v in
                    (values if isinstance(values, list) else [values]))))
                    for name, values in sorted(params.items()))


def calendar_items(text):
    items = []
    for component in icalendar.Calendar.from_ical(text).walk():
        if component.name not in ITEMS:
            continue
        lines = []
        for inner in [component] + list(component.subcomponents):
            prefix = "" if inner is component else inner.name + "."
            for name, value in inner.property_items(recursive=False):
                if name in ("BEGIN", "END") or name in OWN_STAMPS:
                    continue
                ical = value.to_ical() if hasattr(value, "to_ical") else str(value).encode()
                params = parameters(value.params) if hasattr(value, "params") else ""
                text = ical.decode("utf-8") if isinstance(ical, bytes) else ical
                lines.append("%s%s;%s:%s" % (prefix, name, params, text))
        items.append("\n".join(sorted(lines)))
    return items


def versit_lines(component, prefix=""):
    lines = []
    for child in component.getChildren():
        if isinstance(child, vobject.base.Component):
            lines += versit_lines(child, prefix + child.name + ".")
            continue
        if child.name.upper() in OWN_STAMPS:
            continue
        lines.append("%s%s;%s:%s" % (prefix, child.name.upper(), parameters(child.params),
                                     child.value))
    return lines


def old_versit_lines(component, prefix=""):
    lines = []
    for child in component.children:
        lines += old_versit_lines(child, prefix + child.name + ".")
    for prop in component.properties:
        if prop.name.upper() in OWN_STAMPS:
            continue
        params = ";".join("%s=%s" % (name, value) for name, value in sorted(
            prop.params, key=lambda param: (param[0] or "", param[1])))
        value = prop.value if isinstance(prop.value, str) else prop.value.hex()
        lines.append("%s%s%s;%s:%s" % (prefix, prop.group + "." if prop.group else "",
                                       prop.name.upper(), params, value))
    return lines


def old_versit_items(text):
    items = []
    for root in versit.read(text):
        inner = [root] if root.name in ITEMS else [
            child for child in root.children if child.name in ITEMS]
        items += ["\n".join(sorted(old_versit_lines(item))) for item in inner]
    return items


def versit_items(text):
    items = []
    for component in vobject.readComponents(text, ignoreUnreadable=False):
        inner = [component] if component.name.upper() in ITEMS else [
            child for child in component.getChildren()
            if isinstance(child, vobject.base.Component) and child.name.upper() in ITEMS]
        items += ["\n".join(sorted(versit_lines(item))) for item in inner]
    return items


def main():
    files = []
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8", newline="") as file:
            text = file.read()
        if not text.strip():
            files.append([])
        elif "VERSION:2.1" in text or "VERSION:1.0" in text:
            files.append(sorted(old_versit_items(text)))
        elif path.endswith(".ics"):
            files.append(sorted(calendar_items(text)))
        else:
            files.append(sorted(versit_items(text)))
    print(json.dumps(files))


main()
