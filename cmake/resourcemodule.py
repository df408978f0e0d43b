#!/usr/bin/env python3
"""Gathers the entries of a resource module into a folder and writes the list that rcc reads.

Every entry is "<TYPE>/<id>". Strings come from "id text" lines, dialogs, menus and accelerator
tables from JSON files whose names start with their id, and pictures, pages, fonts and colour
tables from asset generator bundles and single files. A fault in any input stops the build with its place.
"""

import argparse
import html
import json
import pathlib
import re
import shutil
import sys
import xml.etree.ElementTree

TYPES_BY_SUFFIX = {
    ".png": "PNG",
    ".gif": "GIF",
    ".jpg": "JPEG",
    ".jpeg": "JPEG",
    ".html": "HTML",
    ".htm": "HTML",
    ".ttf": "TTF",
    ".table": "TABLE",
    ".bin": "BINARY",
}
# Types that a bundle gives by the folder of its files, whatever their suffix, or that a single
# file names: dialog pictures, and files that a module hands out as bytes.
FOLDER_TYPES = {"DLG_PNG", "BINARY"}
FILE_TYPES = set(TYPES_BY_SUFFIX.values()) | FOLDER_TYPES
LARGEST_ID = 0xFFFFFFFF
ESCAPES = {"n": "\n", "t": "\t", "\\": "\\"}

DIALOG_FIELDS = {"style", "extendedStyle", "caption", "font", "position", "size", "items"}
FONT_FIELDS = {"family", "size", "weight", "italic"}
DIALOG_ITEM_FIELDS = {"class", "id", "text", "style", "extendedStyle", "rectangle"}
MENU_ITEM_FIELDS = {"text", "id", "flags", "items", "popup", "grayed", "disabled", "checked",
                    "menuBarBreak", "menuBreak", "separator", "help"}
ACCELERATOR_FIELDS = {"key", "command"}


class InputError(Exception):
    pass


def read_id(text, where):
    try:
        number = int(text, 0)
    except ValueError:
        raise InputError(f"{where}: \"{text}\" is no id") from None
    if not 0 <= number <= LARGEST_ID:
        raise InputError(f"{where}: the id {number} is not from 0 to {LARGEST_ID}")
    return number


def unescaped(text):
    return re.sub(r"\\([nt\\])", lambda match: ESCAPES[match.group(1)], text)


def read_text(path):
    """A text file: by its byte-order mark, else as UTF-8."""
    content = pathlib.Path(path).read_bytes()
    utf16 = content[:2] in (b"\xff\xfe", b"\xfe\xff")
    try:
        return content.decode("utf-16" if utf16 else "utf-8-sig")
    except UnicodeDecodeError as error:
        kind = "UTF-16" if utf16 else "UTF-8"
        raise InputError(f"{path}: not {kind} text ({error.reason} at byte {error.start})") from None


def read_strings(path):
    strings = {}
    # Only line ends end a line: a text may hold any other character.
    lines = [line.removesuffix("\r") for line in read_text(path).split("\n")]
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        where = f"{path}:{number}"
        word, _, text = line.partition(" ")
        string_id = read_id(word, where)
        if string_id in strings:
            raise InputError(f"{where}: string {string_id} is there twice")
        strings[string_id] = unescaped(text)
    return strings


def check_fields(value, fields, where):
    if not isinstance(value, dict):
        raise InputError(f"{where}: an object is needed here")
    unknown = set(value) - fields
    if unknown:
        raise InputError(f"{where}: unknown fields {', '.join(sorted(unknown))}")


def check_dialog(dialog, where):
    check_fields(dialog, DIALOG_FIELDS, where)
    if "font" in dialog:
        check_fields(dialog["font"], FONT_FIELDS, f"{where}: font")
    for index, item in enumerate(dialog.get("items", [])):
        check_fields(item, DIALOG_ITEM_FIELDS, f"{where}: item {index + 1}")
        if "class" not in item:
            raise InputError(f"{where}: item {index + 1} has no class")


def check_menu_items(items, where):
    for index, item in enumerate(items):
        item_where = f"{where}: item {index + 1}"
        check_fields(item, MENU_ITEM_FIELDS, item_where)
        check_menu_items(item.get("items", []), item_where)


def check_menu(menu, where):
    check_fields(menu, {"items"}, where)
    check_menu_items(menu.get("items", []), where)


def check_accelerators(table, where):
    check_fields(table, {"accelerators"}, where)
    for index, entry in enumerate(table.get("accelerators", [])):
        check_fields(entry, ACCELERATOR_FIELDS, f"{where}: accelerator {index + 1}")


JSON_CHECKS = {"DIALOG": check_dialog, "MENU": check_menu, "ACCELERATOR": check_accelerators}


def read_json_entry(path, kind):
    name = pathlib.Path(path).name
    match = re.match(r"(\d+)", name)
    if not match:
        raise InputError(f"{path}: the file's name does not start with its id")
    entry_id = read_id(match.group(1), path)
    try:
        value = json.loads(read_text(path))
    except json.JSONDecodeError as error:
        raise InputError(f"{path}:{error.lineno}: {error.msg}") from None
    JSON_CHECKS[kind](value, path)
    return entry_id, json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def bundle_files(qrc):
    """The (type, id, file) of every picture and file of an asset generator bundle."""
    folder = pathlib.Path(qrc).parent
    for element in xml.etree.ElementTree.parse(qrc).iter("file"):
        alias = pathlib.PurePosixPath(element.get("alias") or element.text)
        kind = TYPES_BY_SUFFIX.get(alias.suffix.lower())
        if kind and alias.parent.name in FOLDER_TYPES:
            kind = alias.parent.name
        match = re.match(r"(\d+)", alias.name)
        if not kind or not match:
            raise InputError(f"{qrc}: {alias} is named neither <id>.<png, gif, jpeg, html, ttf, table>")
        yield kind, read_id(match.group(1), f"{qrc}: {alias}"), folder / element.text


def single_file(spec):
    entry, separator, path = spec.partition("=")
    kind, _, word = entry.partition("/")
    if not separator or kind not in FILE_TYPES:
        raise InputError(f"\"{spec}\" is no TYPE/ID=PATH, with a TYPE of {sorted(FILE_TYPES)}")
    return kind, read_id(word, spec), pathlib.Path(path)


class Module:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.entries = {}

    def add_text(self, kind, entry_id, text):
        self.add(kind, entry_id, lambda target: target.write_text(text, encoding="utf-8"))

    def add_file(self, kind, entry_id, source):
        if not source.is_file():
            raise InputError(f"{source}: no such file")
        self.add(kind, entry_id, lambda target: shutil.copyfile(source, target))

    def add(self, kind, entry_id, write):
        name = f"{kind}/{entry_id}"
        if name in self.entries:
            raise InputError(f"{name} is given twice")
        target = self.folder / kind / str(entry_id)
        target.parent.mkdir(parents=True, exist_ok=True)
        write(target)
        self.entries[name] = target

    def write_list(self, qrc):
        lines = [f'<file alias="{html.escape(name)}">{html.escape(str(path.resolve()))}</file>'
                 for name, path in sorted(self.entries.items())]
        pathlib.Path(qrc).write_text(
            "<RCC><qresource>\n" + "\n".join(lines) + "\n</qresource></RCC>\n", encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--folder", required=True, help="where the entries are gathered")
    parser.add_argument("--list", required=True, help="the .qrc file to write")
    for option in ("strings", "dialogs", "menus", "accelerators", "bundles", "files"):
        parser.add_argument(f"--{option}", nargs="*", default=[])
    arguments = parser.parse_args()

    folder = pathlib.Path(arguments.folder)
    shutil.rmtree(folder, ignore_errors=True)
    module = Module(folder)
    try:
        for path in arguments.strings:
            for string_id, text in read_strings(path).items():
                module.add_text("STRING", string_id, text)
        for kind, paths in (("DIALOG", arguments.dialogs), ("MENU", arguments.menus),
                            ("ACCELERATOR", arguments.accelerators)):
            for path in paths:
                module.add_text(kind, *read_json_entry(path, kind))
        for qrc in arguments.bundles:
            for kind, entry_id, source in bundle_files(qrc):
                module.add_file(kind, entry_id, source)
        for spec in arguments.files:
            module.add_file(*single_file(spec))
    except (InputError, OSError, xml.etree.ElementTree.ParseError) as error:
        sys.exit(f"resource module: {error}")
    module.write_list(arguments.list)


if __name__ == "__main__":
    main()
