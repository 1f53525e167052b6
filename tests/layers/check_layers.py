#!/usr/bin/env python3
"""Checks that includes between the source folders run one way only.

Usage: check_layers.py SRC_DIR. Prints every include that breaks the table below
and exits 1 when there is one. The table is the layering of the program: a
folder may include its own headers and those of the folders it lists.
"""
import pathlib
import re
import sys

LOW = {"records", "format", "net"}
ALLOWED = {
    "records": set(),
    "format": {"records"},
    "net": {"records", "format"},
    # The server shares the wire's return codes with the client, nothing else of it.
    "server": {"records", "format", "net/return_codes.h"},
    "cli": LOW | {"station", "output"},
    "widgets": {"records"},
    "station": LOW,
    # The navigator runs its pages' commands with the server and exports through output.
    "web": LOW | {"station", "output"},
    "search": LOW | {"station", "widgets"},
    "display": LOW | {"station", "web"},
    "reader": LOW | {"station"},
    "output": LOW | {"station"},
    "app": LOW | {"station", "widgets", "web", "search", "display", "reader", "output"},
}
# Folders whose every file is plain C++: no Qt, and no window headers of others.
PLAIN_FOLDERS = {"records", "format", "net", "server", "cli"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def is_window_file(folder, name):
    """A file of a workstation folder's Qt library (see cmake/TalumLibrary.cmake)."""
    if folder in PLAIN_FOLDERS:
        return False
    return name.startswith("qt_") or re.search(r"_form\.(h|cpp)$", name) is not None


def problems(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".c"):
            continue
        folder = path.relative_to(src).parts[0]
        if folder not in ALLOWED:
            yield f"{path.relative_to(src)}: folder {folder} is missing from the layer table"
            continue
        # A program's folder (app/talumr) is Qt through and through.
        in_program = len(path.relative_to(src).parts) > 2
        plain = not in_program and not is_window_file(folder, path.name)
        for bracket, target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if bracket == "<":
                if plain and re.match(r"Q[A-Za-z]", target):
                    yield f"{path.relative_to(src)}: plain file includes Qt <{target}>"
                continue
            parts = target.split("/")
            if len(parts) < 2 or parts[0] not in ALLOWED:
                continue  # a header beside the file, or not one of ours
            if plain and is_window_file(parts[0], parts[-1]):
                yield f"{path.relative_to(src)}: plain file includes window header {target}"
            if parts[0] == folder:
                continue
            allowed = ALLOWED[folder]
            if parts[0] not in allowed and target not in allowed:
                yield f"{path.relative_to(src)}: {folder} may not include {target}"


def main():
    found = list(problems(pathlib.Path(sys.argv[1])))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
