"""Compares two XML documents element by element: names without name spaces, texts without the
blanks around them. libwbxml decodes DevInf 1.2 MaxSize as an element named "unknown"; it is
taken as MaxSize. Prints the first difference and exits with 1."""
import sys
import xml.etree.ElementTree as ET


def name(element):
    tag = element.tag.split("}")[-1]
    return "MaxSize" if tag == "unknown" else tag


def text(element):
    return (element.text or "").replace("\r\n", "\n").strip()


def compare(left, right, path):
    here = f"{path}/{name(left)}"
    if name(left) != name(right):
        return f"{here}: {name(left)} against {name(right)}"
    if text(left) != text(right):
        return f"{here}: {text(left)!r} against {text(right)!r}"
    if len(left) != len(right):
        return f"{here}: {len(left)} children against {len(right)}"
    for a, b in zip(left, right):
        difference = compare(a, b, here)
        if difference:
            return difference
    return None


difference = compare(ET.parse(sys.argv[1]).getroot(), ET.parse(sys.argv[2]).getroot(), "")
if difference:
    print(difference)
    sys.exit(1)
