"""Prints, as JSON, what the files of a SyncML server's file store hold, read with vobject.

Each file holds one item: a card gives its formatted name, a calendar the summary of each event
and to-do, and a plain text note its text.
"""

import json
import os
import sys

import vobject


def describe(text):
    if not text.lstrip().startswith("BEGIN:"):
        return [text.replace("\r\n", "\n").strip()]
    names = []
    for component in vobject.readComponents(text):
        if component.name == "VCARD":
            names.append(component.fn.value)
        else:
            for child in component.getChildren():
                if child.name in ("VEVENT", "VTODO"):
                    names.append(child.summary.value)
    return names


def main(folder):
    names = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("."):
            with open(path, encoding="utf-8") as file:
                names.extend(describe(file.read()))
    print(json.dumps(sorted(names)))


if __name__ == "__main__":
    main(sys.argv[1])
