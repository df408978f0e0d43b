"""Makes KavrelSetup: the installer program, the payload marker and a 7z archive of the
installer's files and of two packages that wixl makes from the suite's tree: the suite, and the
stand-ins that it finds at run time."""

import argparse
import fcntl
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path
from xml.sax.saxutils import quoteattr

MARKER = bytes.fromhex("5061796c6f6164b67c9eb0153ac92141")
ARCHIVE_ROOM = ".note.kavrel.archive"
# libarchive finds an archive appended to a program only when its signature lies in this range.
APPENDED_SIGNATURE_RANGE = (0x27000, 0x60000)
SIGNATURE_HEADER_SIZE = 32
# A note's sizes, its type and its name "Kavrel", padded to four bytes.
NOTE_HEADER_SIZE = 20
MENU_PROGRAMS = ["Harvane", "Flickwell", "Palisade", "Quenlo2", "Glimmet"]


def read_number(data, position):
    """A number of the 7z headers: the leading one bits of the first byte count the bytes that
    follow, little-endian; the first byte's remaining bits are the highest ones."""
    first = data[position]
    extra = 0
    while extra < 8 and first & (0x80 >> extra):
        extra += 1
    low = int.from_bytes(data[position + 1:position + 1 + extra], "little")
    high = first & (0xFF >> (extra + 1)) if extra < 8 else 0
    return low | (high << (8 * extra)), 1 + extra


def write_number(value):
    for extra in range(8):
        if value < 1 << (7 * (extra + 1)):
            first = ((0xFF << (8 - extra)) & 0xFF) | (value >> (8 * extra))
            return bytes([first]) + (value & ((1 << (8 * extra)) - 1)).to_bytes(extra, "little")
    return b"\xff" + value.to_bytes(8, "little")


def signature_header(next_header_offset, next_header):
    fields = struct.pack("<QQI", next_header_offset, len(next_header), zlib.crc32(next_header))
    return b"7z\xbc\xaf\x27\x1c\x00\x04" + struct.pack("<I", zlib.crc32(fields)) + fields


def section_contents(program, name):
    """The file offset and size of a section of an ELF program."""
    section_headers, = struct.unpack_from("<Q", program, 0x28)
    entry_size, count, names_index = struct.unpack_from("<HHH", program, 0x3A)

    def section(index):
        return struct.unpack_from("<IIQQQQ", program, section_headers + index * entry_size)

    names_offset = section(names_index)[4]
    for index in range(count):
        name_offset, _, _, _, offset, size = section(index)
        end = program.index(b"\0", names_offset + name_offset)
        if program[names_offset + name_offset:end].decode() == name:
            return offset, size
    raise SystemExit("the installer has no section %s" % name)


def program_with_archive(installer, archive):
    """The installer, the marker and the archive, which readers also open as the whole file.

    The archive after the marker is complete by itself, for the installer to read. It carries a
    copy of its header between its packed files and the header, whose pack position counts from
    a second signature header inside the installer's note, so that the whole file is an archive
    too; the first signature header's offset skips the copy."""
    program = bytearray(installer)
    next_offset, next_size = struct.unpack_from("<QQ", archive, 12)
    header = archive[SIGNATURE_HEADER_SIZE + next_offset:SIGNATURE_HEADER_SIZE + next_offset + next_size]
    if header[:3] != b"\x01\x04\x06":
        raise SystemExit("the archive's header does not start with its pack information")
    pack_position, length = read_number(header, 3)

    room_offset, room_size = section_contents(program, ARCHIVE_ROOM)
    signature = (max(room_offset + NOTE_HEADER_SIZE, APPENDED_SIGNATURE_RANGE[0]) + 7) // 8 * 8
    if signature + SIGNATURE_HEADER_SIZE > min(room_offset + room_size, APPENDED_SIGNATURE_RANGE[1]):
        raise SystemExit("the installer's note does not reach the range where readers look")

    archive_start = len(program) + len(MARKER)
    after_signature = signature + SIGNATURE_HEADER_SIZE
    packed_files = archive_start + SIGNATURE_HEADER_SIZE
    copy = header[:3] + write_number(packed_files + pack_position - after_signature) + header[3 + length:]
    program[signature:after_signature] = signature_header(packed_files + next_offset - after_signature, copy)
    packed = archive[SIGNATURE_HEADER_SIZE:SIGNATURE_HEADER_SIZE + next_offset]
    return bytes(program) + MARKER + signature_header(next_offset + len(copy), header) + packed + copy + header


def read_products(path):
    values = {}
    for line in Path(path).read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            key, value = line.split(None, 1)
            values[key] = value.strip()
    return values


def utf16_text(text):
    """The installer's text files: a byte-order mark, UTF-16LE, and "\\" in their paths."""
    return b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")


def guid_for(*parts):
    digest = hashlib.md5("/".join(parts).encode()).hexdigest().upper()
    return "{%s-%s-%s-%s-%s}" % (digest[:8], digest[8:12], digest[12:16], digest[16:20], digest[20:32])


# The value through which the launcher knows which build of the suite is installed: an installed
# suite is the build of its package, whatever the tree's defaults say.
BUILD_NUMBER = ("HKLM", "Software\\Kavrel", "HarvaneBuildNumber")


def registry_rows(defaults, version):
    """The rows of registry.defaults that the package writes, as RegistryValue elements: [KEY]
    headers, Name = value lines, "@" for the default value, dword:N for numbers. Only the build
    number is written, as the package's version: every other value of the list is there already,
    since each program of the suite installs the list of its own tree, where ${SUITE} stands for
    the folder of the program that reads it. Written by the package too, those values would name
    the installation's folder to every tree, and their removal would leave every tree without
    them, its language and its programs' folders among them."""
    rows = []
    key = None
    for line in Path(defaults).read_text().splitlines():
        line = line.strip()
        if not line or line.startswith((";", "#")):
            continue
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1]
            continue
        if key is None or "=" not in line:
            continue
        name, value = (part.strip() for part in line.split("=", 1))
        root, _, path = key.partition("\\")
        root = {"HKLM": "HKLM", "HKEY_LOCAL_MACHINE": "HKLM", "HKCU": "HKCU", "HKEY_CURRENT_USER": "HKCU"}.get(root)
        if root is None:
            continue
        kind = "string"
        if value.startswith("dword:"):
            kind, value = "integer", str(int(value[6:], 16 if value[6:].startswith("0x") else 10))
        value = value.replace("${SUITE}/", "[INSTALLDIR]").replace("${SUITE}", "[INSTALLDIR]")
        if (root, path.lower(), name) != (BUILD_NUMBER[0], BUILD_NUMBER[1].lower(),
                                          BUILD_NUMBER[2]):
            continue
        value = version
        name_attribute = "" if name == "@" else " Name=%s" % quoteattr(name)
        rows.append('<RegistryValue Root="%s" Key=%s%s Type="%s" Value=%s/>'
                    % (root, quoteattr(path), name_attribute, kind, quoteattr(value)))
    return rows


def heat(files, prefix, group):
    listing = "\n".join(str(path) for path in files) + "\n"
    result = subprocess.run(["wixl-heat", "-p", str(prefix) + "/", "--component-group", group,
                             "--var", "var.SourceDir", "--directory-ref", "INSTALLDIR"],
                            input=listing, capture_output=True, text=True, check=True)
    return result.stdout


def menu_name(program):
    """The name of a program's menu entry, as the programs name it to the user ("Kavrel Harvane")."""
    return "Kavrel " + program


def shortcut_element(program, icons):
    """A menu entry of a program, with its picture when there is one."""
    icon = ' Icon="%s.png"' % program if program in icons else ""
    return ('<Shortcut Id="Start%s" Name="%s" Target="[INSTALLDIR]%s" WorkingDirectory="INSTALLDIR"%s/>'
            % (program, menu_name(program), program, icon))


def icon_elements(icons):
    return "\n".join('<Icon Id="%s.png" SourceFile=%s/>' % (program, quoteattr(str(path)))
                      for program, path in sorted(icons.items()))


def product_wxs(name, product, upgrade, version, group, registry, shortcuts, icons):
    """The package's product; `icons` are the pictures of the menu entries by program."""
    menu = ""
    icons = {program: path for program, path in icons.items() if program in shortcuts}
    if shortcuts or registry:
        entries = "\n".join(shortcut_element(program, icons) for program in shortcuts)
        menu = """<DirectoryRef Id="ProgramMenuFolder"><Component Id="Menu" Guid="%s">
%s
<RegistryValue Root="HKLM" Key="Software\\Kavrel\\Packages\\%s" Name="Version" Type="string" Value="%s" KeyPath="yes"/>
%s
</Component></DirectoryRef>""" % (guid_for(product, "menu"), entries, name, version, "\n".join(registry))
    return """<?xml version="1.0" encoding="utf-8"?>
<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">
<Product Id="%s" Name="%s" Language="1033" Version="%s" Manufacturer="Kavrel" UpgradeCode="%s">
<Package InstallerVersion="200" Compressed="yes" InstallScope="perMachine"/>
<Media Id="1" Cabinet="data.cab" EmbedCab="yes"/>
<MajorUpgrade DowngradeErrorMessage="A newer version of %s is installed."/>
%s
<Directory Id="TARGETDIR" Name="SourceDir">
<Directory Id="ProgramFilesFolder"><Directory Id="INSTALLDIR" Name="Kavrel"/></Directory>
<Directory Id="ProgramMenuFolder"/>
</Directory>
%s
<Feature Id="Main" Level="1"><ComponentGroupRef Id="%s"/>%s</Feature>
</Product>
</Wix>
""" % (product, name, version, upgrade, name, icon_elements(icons), menu, group, '<ComponentRef Id="Menu"/>' if menu else "")


DISPLAY_NAMES = {"Suite": "Kavrel Suite", "Standins": "Kavrel Connectivity Services"}


def make_package(work, suite, files, name, product, upgrade, version, registry, shortcuts, icons):
    folder = work / name
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "files.wxs").write_text(heat(files, suite, "CG." + name))
    (folder / "product.wxs").write_text(product_wxs(DISPLAY_NAMES[name], product, upgrade, version, "CG." + name,
                                                    registry, shortcuts, icons))
    package = folder / (name + ".msi")
    # wixl takes sources relative to the folder that it runs in.
    subprocess.run(["wixl", "-D", "SourceDir=.", "-o", str(package.resolve()),
                    str((folder / "product.wxs").resolve()), str((folder / "files.wxs").resolve())],
                   cwd=suite, check=True)
    return package


def write_depfile(path, target, inputs):
    """What the build checks before it makes the setup again: every file read, and the folders
    of the suite's tree, whose times change when a file comes or goes."""
    def escaped(name):
        return str(name).replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")
    lines = ["%s: \\" % escaped(target)] + ["  %s \\" % escaped(name) for name in sorted(set(inputs))]
    partial = Path(str(path) + ".partial")
    partial.write_text("\n".join(lines) + "\n\n")
    os.replace(partial, path)


def megabytes(files):
    return max(1, sum(path.stat().st_size for path in files) // (1 << 20) + 1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--suite", required=True)
    parser.add_argument("--installer", required=True)
    parser.add_argument("--standins", required=True, help="a file naming the stand-ins, one a line")
    parser.add_argument("--data", required=True, help="the installer's own files")
    parser.add_argument("--actions", nargs="*", default=[], help="programs run before the installation")
    parser.add_argument("--skin", required=True, help="the folder of the skin's pictures")
    parser.add_argument("--menu-icons", required=True, help="the folder of the menu entries' pictures")
    parser.add_argument("--font", required=True, help="the font of the languages that name none")
    parser.add_argument("--objcopy", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--depfile", help="where to write the files that the setup is made of")
    arguments = parser.parse_args()

    out = Path(arguments.out)
    out.mkdir(parents=True, exist_ok=True)
    # Two builds of one tree at once take turns: they share the work folder.
    with open(out / ".makesetup.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        return make_setup(arguments, out)


def make_setup(arguments, out):
    suite = Path(arguments.suite).resolve()
    data = Path(arguments.data)
    work = out / "work"
    shutil.rmtree(work, ignore_errors=True)
    payload = work / "payload"
    products = read_products(data / "products.list")
    version = products["version"]

    standin_names = {line.strip() for line in Path(arguments.standins).read_text().splitlines() if line.strip()}
    all_files = sorted(path for path in suite.rglob("*") if path.is_file() and not path.is_symlink())
    standins = [path for path in all_files if str(path.relative_to(suite)) in standin_names]
    programs = [path for path in all_files if path not in standins]

    registry = registry_rows(suite / "registry.defaults", version) if (suite / "registry.defaults").exists() else []
    shortcuts = [program for program in MENU_PROGRAMS if (suite / program).exists()]
    menu_icons = Path(arguments.menu_icons).resolve()
    # wixl takes sources relative to the folder that it runs in, the suite's.
    icons = {program: os.path.relpath(menu_icons / (program + ".png"), suite) for program in shortcuts
             if (menu_icons / (program + ".png")).is_file()}
    suite_package = make_package(work, suite, programs, "Suite", products["suite.product"],
                                 products["suite.upgrade"], version, registry, shortcuts, icons)
    standins_package = make_package(work, suite, standins, "Standins", products["standins.product"],
                                    products["standins.upgrade"], version, [], [], {})

    files = {
        "Installer/Graphic/Skin.icf": utf16_text((data / "Skin.icf").read_text()),
        "Installer/Graphic/KavrelText-SemiBold.ttf": Path(arguments.font).read_bytes(),
        "Installer/Eula/Licence_eng.rtf": (data / "Licence.rtf").read_bytes(),
        "Installer/Eula/Licence_eng-us.rtf": (data / "Licence.rtf").read_bytes(),
        "Third party copyright license and acknowledgement notices.txt":
            utf16_text("The suite uses Qt, SQLite, libarchive, libmsi, libpng and zlib under their licences.\n"),
    }
    for line in (data / "Skin.icf").read_text().splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0].isdigit():
            files["Installer/Graphic/" + parts[1]] = (Path(arguments.skin) / parts[1]).read_bytes()
    for action in arguments.actions:
        files["Installer/CommonCustomActions/" + Path(action).name] = Path(action).read_bytes()
    configuration = (data / "Configuration.icf").read_text()
    for key, value in {"@VERSION@": version, "@SUITE_PRODUCT@": products["suite.product"],
                       "@SUITE_UPGRADE@": products["suite.upgrade"],
                       "@STANDINS_PRODUCT@": products["standins.product"],
                       "@STANDINS_UPGRADE@": products["standins.upgrade"],
                       "@SUITE_MB@": str(megabytes(programs)), "@STANDINS_MB@": str(megabytes(standins))}.items():
        configuration = configuration.replace(key, value)
    files["Installer/Configuration.icf"] = utf16_text(configuration)
    texts = utf16_text((data / "Installer_eng.txt").read_text())
    files["Installer/Language/Installer_eng.txt"] = texts
    files["Installer/Language/Installer_eng-us.txt"] = texts
    for name, package in (("Suite", suite_package), ("Standins", standins_package)):
        files["Packages/%s/Setup/%s.msi" % (name, name)] = package.read_bytes()
        for language in (2057, 1033):
            files["Packages/%s/Language/%s%d.txt" % (name, name, language)] = utf16_text((data / (name + ".txt")).read_text())
    for relative, content in files.items():
        target = payload / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(content)

    archive = work / "payload.7z"
    # An uncompressed header, so that the copy for the whole file can change its pack position.
    subprocess.run(["7z", "a", "-ms=off", "-mhc=off", "-bd", "-bso0", str(archive), "."], cwd=payload,
                   check=True)
    setup = out / "KavrelSetup"
    partial = out / "KavrelSetup.partial"
    # 7z looks for an archive after a program only in the first 8 MB of the file; without its symbols
    # and debugging sections the program ends well before that.
    installer = work / "installer"
    subprocess.run([arguments.objcopy, "--strip-all", arguments.installer, str(installer)], check=True)
    partial.write_bytes(program_with_archive(installer.read_bytes(), archive.read_bytes()))
    partial.chmod(0o755)
    os.replace(partial, setup)
    if arguments.depfile:
        inputs = all_files + [path for path in suite.rglob("*") if path.is_dir()] + [suite]
        inputs += [path for path in data.iterdir() if path.is_file()]
        inputs += [path for path in Path(arguments.skin).iterdir() if path.is_file()]
        inputs += [path for path in menu_icons.iterdir() if path.is_file()]
        inputs += [Path(action) for action in arguments.actions]
        inputs += [Path(arguments.installer), Path(arguments.standins), Path(arguments.font),
                   Path(__file__)]
        write_depfile(arguments.depfile, setup.resolve(), [path.resolve() for path in inputs])
    return 0


if __name__ == "__main__":
    sys.exit(main())
