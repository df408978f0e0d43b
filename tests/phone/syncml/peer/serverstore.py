"""Prints, as JSON, each item of a SyncML server's file store, field by field.

A card is read with vobject (the store keeps vCard 3.0), a calendar with icalendar. Each item gives
the fields that the phone keeps too, so that both sides can be compared.
"""

import base64
import hashlib
import json
import os
import sys

import icalendar
import vobject


def card_fields(card):
    def values(name):
        texts = (str(line.value).strip() for line in card.contents.get(name, []))
        return sorted(text for text in texts if text)

    photos = []
    for line in card.contents.get("photo", []):
        data = line.value
        if isinstance(data, str):
            data = base64.b64decode(data)
        if data:
            photos.append(hashlib.md5(data).hexdigest())
    return {
        "name": card.fn.value.strip(),
        "tel": sorted("".join(c for c in number if c.isdigit() or c == "+")
                      for number in values("tel")),
        "email": values("email"),
        "note": "\n".join(values("note")).replace("\r\n", "\n").replace("\r", "\n"),
        "photo": photos,
    }


def utc_text(value):
    moment = value.dt
    if hasattr(moment, "astimezone") and getattr(moment, "tzinfo", None):
        moment = moment.astimezone(__import__("datetime").timezone.utc)
        return moment.strftime("%Y-%m-%dT%H:%M:%SZ")
    return moment.strftime("%Y-%m-%dT%H:%M:%S")


def event_fields(event):
    exceptions = []
    for dates in event.get("exdate", []) if isinstance(event.get("exdate"), list) \
            else [event.get("exdate")] if event.get("exdate") else []:
        exceptions.extend(utc_text(date)[:10] for date in dates.dts)
    return {
        "name": str(event.get("summary", "")).strip(),
        "start": utc_text(event["dtstart"]),
        "location": str(event.get("location", "")).strip(),
        "description": str(event.get("description", "")).replace("\r\n", "\n").strip(),
        "repeats": "rrule" in event,
        "exceptions": sorted(exceptions),
    }


def describe(text):
    if text.lstrip().startswith("BEGIN:VCARD"):
        return [card_fields(card) for card in vobject.readComponents(text)]
    calendar = icalendar.Calendar.from_ical(text)
    return [event_fields(event) for event in calendar.walk("VEVENT")]


def main(folder):
    items = []
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("."):
            with open(path, encoding="utf-8", newline="") as file:
                items.extend(describe(file.read()))
    print(json.dumps(sorted(items, key=lambda item: item["name"]), ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
