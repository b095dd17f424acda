#!/usr/bin/env python3
"""Checks that the source tree's layers include only what lies below them.

    scripts/check-layers.py [ROOT]

ROOT is the project's folder (default: the one this script lives in). Every quoted #include of
every file under ROOT/src is resolved as the compiler would (beside the file, then under src/,
then under test/) and checked against the rules below. Each break is printed as
"FILE:LINE: includes "X": RULE"; the status is 1 when there is any, else 0.
"""

import os
import re
import sys

# (layer, layers it may include or None, layers it must not include, the rule in words)
LAYER_RULES = [
    ("platform", {"platform"}, set(), "src/platform includes nothing above it"),
    ("sim", {"platform", "sim"}, set(), "src/sim includes only src/platform"),
    ("core", None, {"app", "screens", "test"},
     "src/core includes nothing from src/app, src/screens or test/"),
    ("diagnostics", {"core", "platform", "diagnostics"}, set(),
     "src/diagnostics includes only src/core and src/platform"),
]
MAIN = "src/app/main.cpp"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """'src/core/x.h' -> 'core'; 'test/...' -> 'test'; anything else -> None."""
    parts = path.split("/")
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    if parts[0] == "test":
        return "test"
    return None


def resolve(root, including, name):
    """The included file's path relative to root, as the compiler finds it."""
    for base in (os.path.dirname(including), "src", "test"):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    # Not found: judge it by its first folder, as written.
    return "src/" + name


def hardware_rule(source, target):
    """The rule a simulated-hardware include breaks, if any."""
    name = os.path.basename(target)
    where = layer_of(source)
    if where in ("sim", "test"):
        return None
    if target == "src/platform/device/simulated_device.h":
        if where != "platform":
            return "the simulated device is for src/platform, src/sim and test/ only"
    elif layer_of(target) == "platform" and name.endswith("_hardware.h"):
        if os.path.dirname(source) != os.path.dirname(target):
            return ("a service's hardware header is included only by that service's source, "
                    "src/sim and test/")
    return None


def breaks_of(root, source):
    where = layer_of(source)
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
        lines = text.read().splitlines()
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = resolve(root, source, match.group(1))
        what = layer_of(target)
        broken = []
        for layer, allowed, forbidden, rule in LAYER_RULES:
            if where != layer or what is None:
                continue
            if (allowed is not None and what not in allowed) or what in forbidden:
                broken.append(rule)
        if what == "sim" and where != "sim" and source != MAIN:
            broken.append("only the executable's main (src/app/main.cpp) includes src/sim")
        hardware = hardware_rule(source, target)
        if hardware:
            broken.append(hardware)
        for rule in broken:
            yield f'{source}:{number}: includes "{match.group(1)}": {rule}'


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"{root}: no src folder to check", file=sys.stderr)
        return 2
    found = []
    for folder, dirs, files in os.walk(os.path.join(root, "src")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                source = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
                found.extend(breaks_of(root, source))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
