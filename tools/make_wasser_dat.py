#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes data/WASSER.DAT, the water table of the medium dialogs.

21 records of 18 bytes for 0 to 100 degC in steps of 5: temperature text,
density in kg/m^3 and dynamic viscosity in 10^-6 Pa s, each a 6-byte field of
Windows ANSI (CP1252) text ended by a zero byte and padded with zeros.

Values: IAPWS-95 for liquid water at 0.1 MPa (python3-iapws, whose viscosity
is the IAPWS 2008 formulation). At 100 degC water boils below 0.1 MPa, so the
saturated liquid (x = 0, p = 0.1014 MPa) stands there.

Display: the temperature right-aligned in three characters ("  0", " 95",
"100"), the same look as the temperature list of the media table; density
and viscosity with four significant digits (half away from zero) and a
decimal comma, so "999,8", "1000", "1792", "890,0", "281,6".

    tools/make_wasser_dat.py [--output FILE]   writes the file
    tools/make_wasser_dat.py --check [FILE]    recomputes and compares

The check exits with 1 and names every field that does not agree with
IAPWS-95 to the digits it shows.
"""

import argparse
import math
import sys
from decimal import ROUND_HALF_UP, Decimal
from pathlib import Path

Field_Size = 6
Record_Size = 3 * Field_Size
Temperatures = range(0, 101, 5)  # degC
Pressure = 0.1  # MPa, about 1 bar
Significant_Digits = 4
Default_File = Path(__file__).resolve().parent.parent / "data" / "WASSER.DAT"


def water_properties(t_celsius):
    """Density in kg/m^3 and viscosity in 10^-6 Pa s of liquid water."""
    try:
        from iapws import IAPWS95
    except ImportError:
        sys.exit("make_wasser_dat.py: needs python3-iapws (apt-get install python3-iapws)")
    T = 273.15 + t_celsius
    state = IAPWS95(T=T, P=Pressure)
    if state.phase != "Liquid":
        # Only 100 degC: 0.1 MPa lies just below the saturation pressure.
        state = IAPWS95(T=T, x=0)
    return state.rho, state.mu * 1e6


def rounded(value, significant=Significant_Digits):
    """value rounded half away from zero to `significant` digits (integer
    digits are never rounded away), as a Decimal whose exponent gives the
    digits shown."""
    exact = Decimal(repr(value))
    magnitude = math.floor(math.log10(abs(value)))
    for _ in range(2):  # a carry (999.96 -> 1000.0) takes one digit more
        quantum = Decimal(1).scaleb(magnitude - significant + 1)
        result = exact.quantize(min(quantum, Decimal(1)), rounding=ROUND_HALF_UP)
        if abs(result) < Decimal(10) ** (magnitude + 1):
            return result
        magnitude += 1
    return result


def number_text(value):
    return format(rounded(value), "f").replace(".", ",")


def temperature_text(t_celsius):
    return f"{t_celsius:3d}"


def field(text):
    data = text.encode("cp1252")
    if len(data) >= Field_Size:
        raise ValueError(f"{text!r} does not fit a {Field_Size}-byte field")
    return data + bytes(Field_Size - len(data))


def table_texts():
    for t in Temperatures:
        density, viscosity = water_properties(t)
        yield temperature_text(t), number_text(density), number_text(viscosity)


def file_bytes(texts):
    return b"".join(field(a) + field(b) + field(c) for a, b, c in texts)


def field_text(data):
    end = data.find(b"\0")
    if end < 0:
        raise ValueError("field without its zero byte")
    if any(data[end:]):
        raise ValueError("bytes after the zero byte")
    return data[:end].decode("cp1252")


def check(path):
    try:
        data = path.read_bytes()
    except OSError as e:
        print(f"{path}: {e.strerror}")
        return False
    expected_size = len(Temperatures) * Record_Size
    if len(data) != expected_size:
        print(f"{path}: {len(data)} bytes, expected {expected_size}")
        return False
    good = True
    for i, t in enumerate(Temperatures):
        record = data[i * Record_Size:(i + 1) * Record_Size]
        try:
            texts = [field_text(record[k:k + Field_Size]) for k in range(0, Record_Size, Field_Size)]
        except ValueError as e:
            print(f"{path}: record {i + 1}: {e}")
            good = False
            continue
        if texts[0] != temperature_text(t):
            print(f"{path}: record {i + 1}: temperature {texts[0]!r}, expected {temperature_text(t)!r}")
            good = False
        for name, text, value in zip(("density", "viscosity"), texts[1:], water_properties(t)):
            try:
                shown = Decimal(text.replace(",", "."))
            except ArithmeticError:
                print(f"{path}: {t} degC: {name} {text!r} is not a number")
                good = False
                continue
            half_unit = Decimal(5).scaleb(shown.as_tuple().exponent - 1)
            if abs(shown - Decimal(repr(value))) > half_unit:
                print(f"{path}: {t} degC: {name} {text!r}, IAPWS-95 gives {value:.4f}")
                good = False
    if good and data != file_bytes(table_texts()):
        print(f"{path}: agrees with IAPWS-95, but differs from what this script writes")
    return good


def main():
    parser = argparse.ArgumentParser(description="Writes or checks the water table WASSER.DAT.")
    parser.add_argument("--output", type=Path, default=Default_File, help="file to write")
    parser.add_argument("--check", nargs="?", type=Path, const=Default_File, metavar="FILE",
                        help="compare FILE (default data/WASSER.DAT) with IAPWS-95")
    args = parser.parse_args()
    if args.check is not None:
        if not check(args.check):
            return 1
        print(f"{args.check}: agrees with IAPWS-95")
        return 0
    texts = list(table_texts())
    args.output.write_bytes(file_bytes(texts))
    for record in texts:
        print(" | ".join(record))
    return 0


if __name__ == "__main__":
    sys.exit(main())
