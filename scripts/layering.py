#!/usr/bin/env python3
"""Checks that no include under src/, bench/ and fuzz/ runs back up the rooms of src/, and that
widget headers are included only from ui/ folders. Prints each offending line; exit 1 if any."""
import os
import re
import sys

# The rooms, bottom-up. Rooms on one line share a level and may not include each other.
ROOMS = [
    ["route"],
    ["output"],
    ["hooks", "devices"],
    ["volume"],
    ["entry"],
    ["movement", "digitizer"],
    ["sheets"],
    ["shell"],
]
LEVEL = {room: n for n, line in enumerate(ROOMS) for room in line}
TOP = len(ROOMS)  # bench/ and fuzz/ stand above every room
ENTRY_POINT = "src/shell/main.cpp"
WIDGET_MODULES = ("QtWidgets", "QtPrintSupport")
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]')


def widget_headers():
    """Qt's widget headers by name, taken from the installed modules."""
    names = set()
    for base in ("/usr/include/x86_64-linux-gnu/qt6", "/usr/include/qt6", "/usr/include/aarch64-linux-gnu/qt6"):
        for module in WIDGET_MODULES:
            folder = os.path.join(base, module)
            if os.path.isdir(folder):
                names.update(f for f in os.listdir(folder) if f.startswith("Q"))
    return names


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    widgets = widget_headers()
    faults = []
    for top in ("src", "bench", "fuzz"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                parts = rel.split(os.sep)
                room = parts[1] if top == "src" and len(parts) > 2 else None
                if top == "src" and room not in LEVEL:
                    faults.append(f"{rel}: room '{room}' is not in the list of rooms")
                    continue
                level = LEVEL[room] if room else TOP
                in_ui = "ui" in parts[:-1]
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quote, target = m.groups()
                        if quote == '"' and "/" in target:
                            to = target.split("/")[0]
                            if to in LEVEL:
                                if LEVEL[to] > level or (LEVEL[to] == level and to != room):
                                    faults.append(f"{rel}:{number}: includes {target} from a room above '{room}'")
                                if not in_ui and "/ui/" in "/" + target and rel != ENTRY_POINT and top != "bench":
                                    faults.append(f"{rel}:{number}: includes the window header {target} outside ui/")
                        elif quote == "<":
                            header = target.split("/")[-1]
                            module = target.split("/")[0] if "/" in target else None
                            widget = module in WIDGET_MODULES or (module is None and header in widgets)
                            if widget and not in_ui and rel != ENTRY_POINT and top != "bench":
                                faults.append(f"{rel}:{number}: includes the widget header <{target}> outside ui/")
    for fault in faults:
        print(fault)
    print(f"layering: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
