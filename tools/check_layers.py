#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the floors of the source tree: engine folders include no Qt and no
screen folder, includes only go down, and engine binaries link no Qt.

    check_layers.py SOURCE_DIR [--engine-binary FILE]... [--engine-archive FILE]...

Exit status 0 when everything holds, 1 with one line per finding."""
import argparse
import pathlib
import re
import subprocess
import sys

# A folder may include its own floor and the floors below it.
FLOORS = {
    "core": 0,
    "model": 1,
    "element": 2, "prompts": 2,
    "fluid": 3,
    "run": 4, "calculators": 4,
    "cli": 5,
    "widgets": 10,
    "windows": 11,
    "shell": 12,
}
SCREEN_FLOOR = 10

LOCAL_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"')
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')


def is_qt_header(name):
    return bool(re.match(r"Q[A-Za-z]|qt|Qt", name))


def check_tree(root):
    findings = []
    for folder, floor in FLOORS.items():
        directory = root / folder
        if not directory.is_dir():
            continue
        for path in sorted(directory.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                where = f"{path.relative_to(root)}:{number}"
                m = SYSTEM_INCLUDE.match(line)
                if m and floor < SCREEN_FLOOR and is_qt_header(m.group(1)):
                    findings.append(f"{where}: engine file includes Qt header <{m.group(1)}>")
                m = LOCAL_INCLUDE.match(line)
                if m and m.group(1) in FLOORS and FLOORS[m.group(1)] > floor:
                    findings.append(f"{where}: {folder}/ includes {m.group(1)}/, a floor above it")
    return findings


def needed_libraries(binary):
    out = subprocess.run(["readelf", "-d", str(binary)], capture_output=True, text=True, check=True).stdout
    return re.findall(r"\(NEEDED\).*\[(.+)\]", out)


def qt_symbols(archive):
    out = subprocess.run(["nm", "-C", "--undefined-only", str(archive)], capture_output=True, text=True,
                         check=True).stdout
    return sorted({s for s in re.findall(r"\bQ[A-Z]\w*::\w+|\bqt_\w+", out)})


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source_dir", type=pathlib.Path)
    parser.add_argument("--engine-binary", action="append", default=[], type=pathlib.Path)
    parser.add_argument("--engine-archive", action="append", default=[], type=pathlib.Path)
    args = parser.parse_args()

    findings = check_tree(args.source_dir)
    for binary in args.engine_binary:
        findings += [f"{binary.name}: engine program links {lib}" for lib in needed_libraries(binary)
                     if lib.startswith("libQt")]
    for archive in args.engine_archive:
        findings += [f"{archive.name}: engine library uses {symbol}" for symbol in qt_symbols(archive)]
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
