#!/usr/bin/env python3
"""Turns the launcher's extracted texts into its English translation.

A source text of the launcher carries square brackets ("[Close]", "[%1 Harvane]"); its English
translation is the text inside them. A source without them is its own translation.
"""

import sys
import xml.etree.ElementTree as ElementTree


# Sources whose English reads otherwise than the source itself.
CORRECTED = {
    "Failed to detete item %1.": "Failed to delete item %1.",
}


def english(source):
    if source in CORRECTED:
        return CORRECTED[source]
    if len(source) >= 2 and source.startswith("[") and source.endswith("]"):
        return source[1:-1]
    return source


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
