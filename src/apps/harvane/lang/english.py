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


NAMESPACE = "harvane::"


def merge_contexts(root):
    """Names each class's context without the namespace, as the launcher's translator asks for
    it, and joins the contexts that then share a name."""
    contexts = {}
    for context in list(root.findall("context")):
        name_element = context.find("name")
        name = name_element.text or ""
        if name.startswith(NAMESPACE):
            name = name[len(NAMESPACE):]
            name_element.text = name
        kept = contexts.get(name)
        if kept is None:
            contexts[name] = context
            continue
        keys = {message_key(message) for message in kept.findall("message")}
        for message in context.findall("message"):
            if message_key(message) not in keys:
                kept.append(message)
        root.remove(context)


def message_key(message):
    return (message.findtext("source") or "", message.findtext("comment") or "")


def main(extracted, output):
    tree = ElementTree.parse(extracted)
    root = tree.getroot()
    root.set("language", "en")
    merge_contexts(root)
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
