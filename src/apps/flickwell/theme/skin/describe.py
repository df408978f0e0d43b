"""Completes the theme's description from the names of the skin's pictures.

Usage: describe.py theme.xml images.qrc

"Element-State-State.png" is filed under that element and those states. A number as the last word
makes the picture a frame of an animation. The description joins the list of resources.
"""

import sys
from pathlib import Path, PurePosixPath
from xml.etree import ElementTree
from xml.etree.ElementTree import SubElement

DESCRIPTION = "Resources/DefaultTheme17.xml"
PICTURES = PurePosixPath("Skin")


def pictures_in(resources):
    for entry in resources.iter("file"):
        location = PurePosixPath(entry.get("alias", entry.text).lstrip("/"))
        if location.parent == PICTURES:
            yield location


def add_states(parent, states):
    for state in states:
        SubElement(parent, "state", type=state)


def describe(theme, location):
    name, *states = location.stem.split("-")
    parent = SubElement(theme, "element", name=name)
    if states and states[-1].isdigit():
        states.pop()
        parent = SubElement(parent, "animation")
    add_states(SubElement(parent, "image", location=str(location)), states)


def in_order(location):
    return [word.zfill(4) if word.isdigit() else word for word in location.stem.split("-")]


def main(base, resource_list):
    theme = ElementTree.parse(base)
    resources = ElementTree.parse(resource_list)
    for location in sorted(pictures_in(resources), key=in_order):
        describe(theme.getroot(), location)

    description = resource_list.with_name("theme.xml")
    ElementTree.indent(theme)
    theme.write(description, encoding="utf-8")
    group = SubElement(resources.getroot(), "qresource")
    SubElement(group, "file", alias=DESCRIPTION).text = description.name
    resources.write(resource_list, encoding="utf-8")


if __name__ == "__main__":
    main(*map(Path, sys.argv[1:]))
