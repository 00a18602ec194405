#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes data/STOFFE.DAT, the media table of the medium dialogs, from
data/media.csv (sources in data/media-sources.md).

One record of 94 bytes per CSV row, in CSV order: the name (22 bytes), then
the densities in kg/m^3 and the dynamic viscosities in 10^-6 Pa s at 0, 20,
40, 60, 80 and 100 degC (6 bytes each). Every field is Windows ANSI (CP1252)
text ended by a zero byte and padded with zeros. The texts are taken as they
stand in the CSV; an empty cell means "no value" and becomes five blanks.

    tools/make_stoffe_dat.py [--csv FILE] [--output FILE]   writes the file
    tools/make_stoffe_dat.py --check [FILE]                 compares with the CSV
"""

import argparse
import csv
import re
import sys
from pathlib import Path

Data_Dir = Path(__file__).resolve().parent.parent / "data"
Name_Size = 22
Field_Size = 6
Temperatures = (0, 20, 40, 60, 80, 100)  # degC
Record_Size = Name_Size + 2 * len(Temperatures) * Field_Size
No_Value = " " * (Field_Size - 1)
Header = ["name"] + [f"rho{t}" for t in Temperatures] + [f"eta{t}" for t in Temperatures]

# What the program reads from a data file, after the blanks that pad the
# field are dropped and the decimal comma became a point; a blank inside a
# number is damage.
Number = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


class Table_Error(Exception):
    pass


def field(text, size, where):
    try:
        data = text.encode("cp1252")
    except UnicodeEncodeError:
        raise Table_Error(f"{where}: {text!r} is not Windows ANSI (CP1252)") from None
    if len(data) >= size:
        raise Table_Error(f"{where}: {text!r} is longer than {size - 1} characters")
    if any(b < 0x20 or b == 0x7F for b in data):
        raise Table_Error(f"{where}: {text!r} holds a control character")
    return data + bytes(size - len(data))


def value_field(text, where):
    if text.strip() == "":
        return field(No_Value, Field_Size, where)
    if not Number.fullmatch(text.strip(" ").replace(",", ".")):
        raise Table_Error(f"{where}: {text!r} is not a number")
    return field(text, Field_Size, where)


def record(row, line):
    if len(row) != len(Header):
        raise Table_Error(f"line {line}: {len(row)} cells, expected {len(Header)}")
    name = row[0]
    if name.strip() == "":
        raise Table_Error(f"line {line}: no name")
    data = field(name, Name_Size, f"line {line}, name")
    for column, text in zip(Header[1:], row[1:]):
        data += value_field(text, f"line {line} ({name}), {column}")
    assert len(data) == Record_Size
    return data


def file_bytes(csv_path):
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    if not rows or rows[0] != Header:
        raise Table_Error(f"{csv_path}: first line must be {','.join(Header)}")
    if len(rows) < 2:
        raise Table_Error(f"{csv_path}: no media")
    return b"".join(record(row, line) for line, row in enumerate(rows[1:], start=2))


def main():
    parser = argparse.ArgumentParser(description="Writes or checks the media table STOFFE.DAT.")
    parser.add_argument("--csv", type=Path, default=Data_Dir / "media.csv", help="the media table")
    parser.add_argument("--output", type=Path, default=Data_Dir / "STOFFE.DAT", help="file to write")
    parser.add_argument("--check", nargs="?", type=Path, const=Data_Dir / "STOFFE.DAT", metavar="FILE",
                        help="compare FILE (default data/STOFFE.DAT) with what the CSV gives")
    args = parser.parse_args()
    try:
        data = file_bytes(args.csv)
    except (Table_Error, OSError) as e:
        print(f"make_stoffe_dat.py: {e}", file=sys.stderr)
        return 1
    if args.check is not None:
        try:
            same = args.check.read_bytes() == data
        except OSError as e:
            print(f"{args.check}: {e.strerror}")
            return 1
        print(f"{args.check}: {'agrees with' if same else 'differs from'} {args.csv}")
        return 0 if same else 1
    args.output.write_bytes(data)
    print(f"{args.output}: {len(data) // Record_Size} media")
    return 0


if __name__ == "__main__":
    sys.exit(main())
