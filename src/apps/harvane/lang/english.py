#!/usr/bin/env python3
"""Turns the launcher's extracted texts into its English translation.

A source text of the launcher carries square brackets ("[Close]", "[%1 Harvane]"); its English
translation is the text inside them. A source made of several bracketed pieces ("[Copyright]
%1. [All rights reserved.]") loses the brackets of each. A source without them is its own
translation.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree


# Sources whose English reads otherwise than the source itself.
CORRECTED = {
    "Failed to detete item %1.": "Failed to delete item %1.",
}


PIECE = re.compile(r"\[([^\[\]]*)\]")


def english(source):
    if source in CORRECTED:
        return CORRECTED[source]
    if len(source) < 2 or not source.startswith("[") or not source.endswith("]"):
        return source
    pieces = PIECE.sub(r"\1", source)
    if "[" in pieces or "]" in pieces:
        return source[1:-1]
    return pieces


def main(extracted, output):
    tree = ElementTree.parse(extracted)
    root = tree.getroot()
    root.set("language", "en")
    for message in root.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        if translation is None:
            translation = ElementTree.SubElement(message, "translation")
        translation.attrib.clear()
        translation.text = english(source)
    tree.write(output, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
