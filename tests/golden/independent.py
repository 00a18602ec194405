#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Independent calculation of the golden reports.

Computes, for every tests/golden/NAME.args, what zavrolin-calc must print:
the report (NAME.report, exit 0) or the messages of a run that stops
(NAME.stderr, exit 1). It is written from the report and calculation rules
alone, with its own number formatting, friction law, zeta tables and
catalogue texts, so that a golden file checked by it is not merely today's
output recorded.

    independent.py                 print each case's name and its expected text
    independent.py --check         compare with the golden files (exit 1 on a difference)
    independent.py --write         write the golden files
    independent.py --calc PROGRAM  also run zavrolin-calc and compare its output
    independent.py --calc PROGRAM --random N [--seed S]
                                   compare on N random inputs instead
    ... NAME ...                   only these cases

Standard library only.
"""

import argparse
import math
import re
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path

GOLDEN_DIR = Path(__file__).resolve().parent

PI = 3.1415926536
REYNOLDS_LIMIT = 2320.0
LN_TO_2LOG10 = 0.868588  # 2/ln(10), rounded as the method prescribes


# ---------------------------------------------------------------- numbers

class Unreadable(Exception):
    pass


NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def parse_real(text):
    """German number text to float; raises Unreadable."""
    text = text[:255].replace(" ", "").replace(",", ".")
    if not NUMBER.fullmatch(text):
        raise Unreadable(text)
    value = float(text)
    if math.isinf(value):
        raise Unreadable(text)
    return value


def digit_count(x):
    m = abs(x)
    for k in range(1, 11):
        if m < 10.0 ** k:
            return k
    return 11


# Rounding works on the decimal digits of the value as a Real holds them:
# 15 significant digits, so that 0.35 is a half and rounds up, as written,
# and not down as its binary neighbour 0.3499999999999999778 would.
SIGNIFICANT = 15


def held_decimal(x):
    d = Decimal(x)
    if d == 0:
        return Decimal(0)
    exponent = d.adjusted() - (SIGNIFICANT - 1)
    return d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP)


def format_real(x, width, decimals, capacity):
    if decimals >= 0:
        decimals = min(decimals, 11)
        m = abs(held_decimal(x)).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        digits = format(m, "f")
        text = ("-" if x < 0 else "") + digits
    else:
        s = min(max(width - 6, 2), 11)
        m = abs(held_decimal(x))
        if m == 0:
            mantissa, exponent = Decimal(0), 0
        else:
            exponent = m.adjusted()
            mantissa = m.scaleb(-exponent).quantize(Decimal(1).scaleb(-(s - 1)), rounding=ROUND_HALF_UP)
            if mantissa >= 10:
                exponent += 1
                mantissa = (mantissa / 10).quantize(Decimal(1).scaleb(-(s - 1)), rounding=ROUND_HALF_UP)
        mantissa_text = format(mantissa.quantize(Decimal(1).scaleb(-(s - 1))), "f")
        text = ("-" if x < 0 else " ") + mantissa_text + "E" + ("-" if exponent < 0 else "+") + "%02d" % abs(exponent)
    pad_to = min(width, capacity)
    if len(text) < pad_to:
        text = " " * (pad_to - len(text)) + text
    # The capacity cuts decimals (800.00 in five characters is 800.0) but
    # never the integer digits: a cut there would show a wrong magnitude.
    whole = len(text.split(".")[0]) if decimals >= 0 else len(text)
    return text[:max(capacity, whole)]


def comma(text):
    return text.replace(".", ",")


def display_text(x, decimals, capacity=10):
    return comma(format_real(x, digit_count(x) + decimals, decimals, capacity))


def reynolds_text(re_):
    if re_ <= 9999:
        text = format_real(re_, digit_count(re_), 0, 9)
    else:
        text = format_real(re_, 9, -1, 9).replace(" ", "", 1)
    return comma(text)


def interpolate(x, x1, x2, y1, y2):
    return y1 + (x - x1) * (y2 - y1) / (x2 - x1)


class Table:
    """Piecewise-linear table: half-open segments, an exact end or a constant
    above the last breakpoint, optionally a constant below the first."""

    def __init__(self, xs, ys, above=None, below=None):
        self.xs, self.ys, self.above, self.below = xs, ys, above, below

    def __call__(self, x):
        xs, ys = self.xs, self.ys
        for i in range(len(xs) - 1):
            if xs[i] <= x < xs[i + 1]:
                return interpolate(x, xs[i], xs[i + 1], ys[i], ys[i + 1])
        if self.above is None:
            if x == xs[-1]:
                return ys[-1]
        elif x >= xs[-1]:
            return self.above
        if self.below is not None and x < xs[0]:
            return self.below
        raise ValueError("no table value at %r" % x)


# ---------------------------------------------------------------- friction

RECT_PHI = [1.5, 1.34, 1.2, 1.1, 1.02, 0.97, 0.94, 0.92, 0.9, 0.89, 0.88]
RECT_X = [0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0]
ANNULUS = Table([1, 5, 10, 20, 50, 100], [1.5, 1.45, 1.4, 1.35, 1.28, 1.25])


def power(x, y):
    return math.exp(y * math.log(x))


def laminar_rectangular(re_, b, h):
    r = h / b if h <= b else b / h
    i = int(10 * r)
    phi = RECT_PHI[10] if i >= 10 else interpolate(r, RECT_X[i], RECT_X[i + 1], RECT_PHI[i], RECT_PHI[i + 1])
    return phi * 64 / re_


def laminar_annulus(re_, d, di):
    return ANNULUS(d / di) * 64 / re_


def solve(residual):
    lam, h, eps, n = 0.02, 1e-8, 1e-8, 0
    while True:
        f0 = residual(lam)
        old = lam
        f1 = residual(lam + h)
        step = lam - f0 * h / (f1 - f0)
        lam = step if step > 0 else lam / 2  # stays in the positive range
        n += 1
        if abs(old - lam) < eps or n >= 100:
            return lam


def friction_factor(k, re_, d):
    delta = 34.2 * d / power(re_ / 2, 0.875)
    if k == 0:
        if re_ <= 100000:
            return 0.3164 * power(re_, -0.25)
        if re_ <= 1000000:
            return 0.0032 + 0.221 * power(re_, -0.237)
        return solve(lambda l: 1 / math.sqrt(l) - (LN_TO_2LOG10 * math.log(re_ * math.sqrt(l)) - 0.8))
    if k > delta / 4:
        la = 0.0055 + 0.15 * power(k / d, 1 / 3)
        lb = (1 / (LN_TO_2LOG10 * math.log(d / k) + 1.14)) ** 2
        return max(la, lb)
    return solve(lambda l: 1 / math.sqrt(l) + LN_TO_2LOG10 * math.log(2.51 / (re_ * math.sqrt(l)) + 0.269 * k / d))


def pipe_friction_loss(lam, length, rho, v, d):
    return lam * length * rho * (v * v) * 0.01 / (2 * d)


# ---------------------------------------------------------------- zeta tables

DIFFUSER = Table([0, 5, 7.5, 10, 15, 20, 40], [0, 0.13, 0.14, 0.16, 0.27, 0.43, 1.0], above=1.0)
CONTRACTION = Table([1, 1.2, 1.4, 1.6, 1.8, 2, 4, 10], [0, 0.1, 0.22, 0.29, 0.33, 0.35, 0.4, 0.43], above=0.45)
BEND_ANGLE = Table([0, 30, 60, 90, 120, 150, 180], [0, 0.4, 0.7, 1.0, 1.25, 1.5, 1.7])
BEND_90 = {True: Table([1, 2, 4, 6, 10], [0.21, 0.14, 0.11, 0.09, 0.11]),
           False: Table([1, 2, 4, 6, 10], [0.51, 0.3, 0.23, 0.18, 0.2])}
SEGMENT = Table([0, 30, 45, 60, 90], [0, 0.1, 0.15, 0.2, 0.25])
CAST_IRON = Table([50, 100, 200, 300, 400], [1.3, 1.5, 1.8, 2.1, 2.2], above=2.2)
KNEE = {True: Table([0, 22.5, 30, 45, 60, 90], [0, 0.07, 0.11, 0.24, 0.47, 1.13]),
        False: Table([0, 22.5, 30, 45, 60, 90], [0, 0.11, 0.17, 0.32, 0.68, 1.27])}
RECT_KNEE = Table([0, 30, 45, 60, 75, 90], [0, 0.15, 0.52, 1.08, 1.48, 1.6])
Q = [0, 0.2, 0.4, 0.6, 0.8, 1.0]
BRANCH = {  # (kind, pipe, 45 degrees) -> row
    (5, "run", True): Table(Q, [0.04, -0.06, -0.04, 0.07, 0.2, 0.33]),
    (5, "run", False): Table(Q, [0.04, -0.08, -0.05, 0.07, 0.21, 0.35]),
    (5, "branch", True): Table(Q, [0.9, 0.68, 0.5, 0.38, 0.35, 0.48]),
    (5, "branch", False): Table(Q, [0.95, 0.88, 0.89, 0.95, 1.1, 1.28]),
    (6, "run", True): Table(Q, [0.04, 0.17, 0.19, 0.09, -0.17, -0.54]),
    (6, "run", False): Table(Q, [0.04, 0.17, 0.3, 0.41, 0.51, 0.6]),
    (6, "branch", True): Table(Q, [-0.92, -0.38, 0, 0.22, 0.37, 0.37]),
    (6, "branch", False): Table(Q, [-1.2, -0.4, 0.08, 0.47, 0.72, 0.91]),
}
BREECHES_STRAIGHT = Table([0, 10, 30, 45, 60, 90], [0, 0.1, 0.3, 0.7, 1.0, 1.4])
BREECHES_CURVED = Table([0.5, 0.75, 1.0, 1.5, 2.0], [1.1, 0.6, 0.4, 0.25, 0.2])
U_BEND = Table([0, 2, 5], [0.33, 0.21, 0.21], above=0.21)
GATE = Table([0.125, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0], [97.8, 35, 10, 4.6, 2.06, 0.98, 0.44, 0.17, 0.06, 0])
PLUG = Table([0, 10, 20, 30, 40, 50], [0, 0.31, 1.84, 6.15, 20.7, 95.3])
BUTTERFLY = Table([0, 10, 20, 30, 40, 50, 60, 70], [0, 0.52, 1.54, 3.91, 10.8, 32.6, 118, 251])
SWING = Table([25, 50, 100, 150, 200], [2.2, 2.0, 1.5, 1.3, 1.2], above=1.0, below=2.2)
ORIFICE = Table([0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6], [800, 250, 50, 18, 8, 4, 2])
NOZZLE = Table([0.1, 0.2, 0.3, 0.4, 0.5, 0.7], [80, 18, 5, 2, 1, 0.2])
VENTURI = {True: Table([0.1, 0.2, 0.3, 0.4, 0.5, 0.6], [13, 3, 1, 0.5, 0.27, 0.15]),
           False: Table([0.1, 0.2, 0.3, 0.4, 0.5, 0.6], [22, 5, 1.8, 0.8, 0.4, 0.2])}


def circular_bend(d, r, w, smooth):
    return BEND_90[smooth](r / d) * BEND_ANGLE(w)


def element_zeta(g, k, f, first, v, vb):
    """(zeta, zeta of the branching pipe or None, reference velocity 1 or 2)."""
    if g == 2:
        c = math.cos(f[1] * PI / 180) if k == 3 else 0
        return {1: 0.5 if first else 0.25, 2: 0.05, 3: 0.5 + 0.3 * c + 0.2 * (c * c),
                4: 3.0 if first else 1.0}[k], None, 1
    if g == 3:
        d1, d2 = f[0], f[1]
        if k == 1:
            return (d2 * d2 / d1 / d1 - 1) ** 2, None, 2
        if k == 2:
            return (1 - d1 * d1 / (d2 * d2)) ** 2 * DIFFUSER(2 * f[2]), None, 1
        if k == 3:
            return CONTRACTION(d1 / d2), None, 2
        return 0.05, None, 2
    if g == 4:
        if k == 1:
            return circular_bend(f[0], f[1], f[2], first), None, 1
        if k == 2:
            return SEGMENT(f[1]), None, 1
        if k == 3:
            return CAST_IRON(f[0]), None, 1
        if k == 4:
            b, h, r, w = f
            dh = 2 * b * h / (b + h)
            zc = circular_bend(dh, r, w, first)
            return (zc * h / b if h / b <= 1 else zc * math.sqrt(h / b)), None, 1
        if k == 5:
            return KNEE[first](f[1]), None, 1
        return RECT_KNEE(f[2]), None, 1
    if g == 5:
        if k <= 4:
            return [1.3, 5.0, 0.7, 0.9][k - 1], None, 1
        if k in (5, 6):
            q = vb / v
            return BRANCH[(k, "run", first)](q), BRANCH[(k, "branch", first)](q), 1
        if k == 7:
            return BREECHES_STRAIGHT(f[1]), None, 1
        return BREECHES_CURVED(f[1] / f[0]), None, 1
    if g == 6:
        return {1: lambda: 0.2 * f[1], 2: lambda: 0.7 if first else 1.4,
                3: lambda: U_BEND(f[1] / f[0])}[k](), None, 1
    if g == 7:
        return {1: lambda: 6.5 if first else 4.0, 2: lambda: 2.0, 3: lambda: 3.0,
                4: lambda: GATE(f[1] / f[0]), 5: lambda: PLUG(f[1]),
                6: lambda: BUTTERFLY(f[1])}[k](), None, 1
    if g == 8:
        return {1: 5.5, 2: 2.5}[k] if k < 3 else SWING(f[0]), None, 1
    m = (f[1] / f[0]) ** 2
    return {1: lambda: ORIFICE(m), 2: lambda: NOZZLE(m), 3: lambda: VENTURI[first](m)}[k](), None, 1


FIXED_ZETA_TEXT = {(2, 1): ("0,5", "0,25"), (2, 2): ("0,05", "0,05"), (2, 4): ("3,0", "1,0"), (3, 4): ("0,05", "0,05")}


def zeta_text(g, k, zeta, first):
    if (g, k) in FIXED_ZETA_TEXT:
        return FIXED_ZETA_TEXT[(g, k)][0 if first else 1]
    if g in (2, 3):
        return comma(format_real(zeta, 3, 1, 5))
    return comma(format_real(zeta, 4, 2, 5))


# ---------------------------------------------------------------- catalogue

GROUP_NAMES = {1: "Gerade Rohre", 2: "Rohreinläufe", 3: "Querschnittsveränderungen", 4: "Rohrumlenkungen",
               5: "Rohrverzweigungen", 6: "Dehnungsausgleicher", 7: "Absperr- und Regelorgane",
               8: "Rückschlagarmaturen", 9: "Drosselgeräte", 10: "Höhenunterschied"}

D_100 = ("&1. Rohrdurchmesser D in mm:", "100")
KINDS = {  # (group, kind): (kind name, [(label, default)...])
    (1, 1): ("kreisförmig", [D_100, ("&2. Rohrlänge L in Meter:", "1,0")]),
    (1, 2): ("rechteckig", [("&1. Rohrbreite B in mm:", "100"), ("&2. Rohrhöhe H in mm:", "100"),
                            ("&3. Rohrlänge L in Meter:", "1,0")]),
    (1, 3): ("Kreisring", [D_100, ("&2. Innendurchmesser Di in mm:", "50"), ("&3. Rohrlänge L in Meter:", "1,0")]),
    (1, 4): ("Kanal", [("&1. Kanalbreite B in mm:", "1000"), ("&2. Flüssigkeitshöhe H in mm:", "1000"),
                       ("&3. Kanallänge L in Meter:", "1,0")]),
    (1, 5): ("Sonstige Form", [("&1. Querschnitt A in m^2:", "0,01"), ("&2. Benetzter Umfang in Meter:", "0,4"),
                               ("&3. Rohrlänge L in Meter:", "1,0")]),
    (2, 1): ("Kantiger Einlauf", [D_100]),
    (2, 2): ("Abgerundeter Einlauf", [D_100]),
    (2, 3): ("Kantig unter Winkel", [D_100, ("&2. Winkel w in Grad:", "45")]),
    (2, 4): ("Weit vorstehend kantig", [D_100]),
    (3, 1): ("Sprungartige Rohrerweiterung", [("&1. Rohrdurchmesser D1 in mm:", "50"),
                                              ("&2. Rohrdurchmesser D2 in mm:", "100")]),
    (3, 2): ("Allmähliche Rohrerweiterung", [("&1. Rohrdurchmesser D1 in mm:", "50"),
                                             ("&2. Rohrdurchmesser D2 in mm:", "100"), ("&3. Winkel w in Grad:", "10")]),
    (3, 3): ("Sprungartige Rohrverengung", [("&1. Rohrdurchmesser D1 in mm:", "100"),
                                            ("&2. Rohrdurchmesser D2 in mm:", "50")]),
    (3, 4): ("Allmähliche Rohrverengung", [("&1. Rohrdurchmesser D1 in mm:", "100"),
                                           ("&2. Rohrdurchmesser D2 in mm:", "50")]),
    (4, 1): ("Kreiskrümmer", [("&1. Rohrdurchmesser D in mm:", "50"), ("&2. Radius R in mm:", "100"),
                              ("&3. Winkel w in Grad:", "90")]),
    (4, 2): ("Segmentkrümmer", [D_100, ("&2. Winkel w in Grad:", "90")]),
    (4, 3): ("Graugußkrümmer", [("&1. Nennweite DN in mm:", "100")]),
    (4, 4): ("Rechteckkrümmer", [("&1. Rohrbreite B in mm:", "50"), ("&2. Rohrhöhe H in mm:", "20"),
                                 ("&3. Radius R in mm:", "100"), ("&4. Winkel w in Grad:", "90")]),
    (4, 5): ("Kniestück, kreisförmig", [D_100, ("&2. Abknickwinkel w in Grad:", "45")]),
    (4, 6): ("Kniestück, rechteckig", [("&1. Rohrbreite B in mm:", "100"), ("&2. Rohrhöhe H in mm:", "100"),
                                       ("&3. Abknickwinkel w in Grad:", "45")]),
    (5, 1): ("T-Stück scharfkantig", [D_100]),
    (5, 2): ("T-Stück kugelförmig", [D_100]),
    (5, 3): ("T-Stück abgerundet Boden gerade", [D_100]),
    (5, 4): ("T-Stück kugelfö. Hals abgerundet", [D_100]),
    (5, 5): ("Abzweigstück Stromtrennung", [D_100]),
    (5, 6): ("Abzweigstück Stromvereinigung", [D_100]),
    (5, 7): ("Hosenrohr gerade", [D_100, ("&2. Winkel w in Grad:", "45")]),
    (5, 8): ("Hosenrohr gekrümmt", [D_100, ("&2. Radius R in mm:", "100")]),
    (6, 1): ("Wellrohrkompensator", [D_100, ("&2. Anzahl der Wellen:", "3")]),
    (6, 2): ("Lyrabogen", [D_100]),
    (6, 3): ("U-Bogen", [D_100, ("&2. Rohrlänge L in mm:", "200")]),
    (7, 1): ("Geradsitzventil", [D_100]),
    (7, 2): ("Schrägsitzventil", [D_100]),
    (7, 3): ("Eckventil", [D_100]),
    (7, 4): ("Schieber", [D_100, ("&2. Höhe H mm:", "50")]),
    (7, 5): ("Hahn", [D_100, ("&2. Winkel w in Grad:", "30")]),
    (7, 6): ("Klappe", [D_100, ("&2. Winkel w in Grad:", "30")]),
    (8, 1): ("Rückschlagventil, Geradsitz", [D_100]),
    (8, 2): ("Rückschlagventil, Schrägsitz", [D_100]),
    (8, 3): ("Rückschlagklappe", [D_100]),
    (9, 1): ("Normblende", [("&1. Rohrdurchmesser D1 in mm:", "100"), ("&2. Durchmesser D2 in mm:", "50")]),
    (9, 2): ("Normdüse", [("&1. Rohrdurchmesser D1 in mm:", "100"), ("&2. Durchmesser D2 in mm:", "50")]),
    (9, 3): ("Normventuridüse", [("&1. Rohrdurchmesser D1 in mm:", "100"), ("&2. Durchmesser D2 in mm:", "50")]),
    (10, 1): ("", [("&1. Höhendifferenz H in Meter:", "10")]),
}

SURFACE = ("Die Rohroberfläche ist: ", "glatt", "rauh")
CHOICES = {
    (2, 1): ("Der Rohreinlauf ist: ", "scharfkantig", "gebrochen"),
    (2, 4): ("Der Rohreinlauf ist: ", "scharfkantig", "gebrochen"),
    (5, 5): ("Winkel w : ", "45 Grad", "90 Grad"),
    (5, 6): ("Winkel w : ", "45 Grad", "90 Grad"),
    (6, 2): ("Art des Bogens:", "Glattrohr", "Faltrohr"),
    (7, 1): ("Das Ventil ist ", "geschmiedet", "gegossen"),
    (9, 3): ("Öffnungswinkel: ", "15 Grad", "30 Grad"),
    (4, 1): SURFACE, (4, 4): SURFACE, (4, 5): SURFACE,
}
SURFACE_KINDS = {(4, 1), (4, 4), (4, 5)}

# The report's element block: ("f", n, tabs) or ("c", tabs) lines, and
# whether the block ends with a line break of its own.
F, C = "f", "c"
ELEMENT_LINES = {}


def _lines(kinds, lines, ends):
    for gk in kinds:
        ELEMENT_LINES[gk] = (lines, ends)


_lines([(1, 1)], [(F, 1, 2), (F, 2, 2)], False)
_lines([(1, 2)], [(F, 1, 3), (F, 2, 3), (F, 3, 2)], False)
_lines([(1, 3), (1, 4), (1, 5)], [(F, 1, 2), (F, 2, 2), (F, 3, 2)], False)
_lines([(2, 1)], [(C, 3), (F, 1, 2)], False)
_lines([(2, 2), (2, 4)], [(F, 1, 2)], False)
_lines([(2, 3)], [(F, 1, 2), (F, 2, 3)], False)
_lines([(3, 1), (3, 3), (3, 4)], [(F, 1, 2), (F, 2, 2)], False)
_lines([(3, 2)], [(F, 1, 2), (F, 2, 2), (F, 3, 3)], True)
_lines([(4, 1)], [(F, 1, 2), (F, 2, 3), (F, 3, 3), (C, 2)], True)
_lines([(4, 2)], [(F, 1, 2), (F, 2, 3)], True)
_lines([(4, 3)], [(F, 1, 2)], True)
_lines([(4, 4)], [(F, 1, 3), (F, 2, 3), (F, 3, 3), (F, 4, 3), (C, 2)], True)
_lines([(4, 5)], [(F, 1, 2), (F, 2, 2), (C, 2)], True)
_lines([(4, 6)], [(F, 1, 3), (F, 2, 3), (F, 3, 2)], True)
_lines([(5, k) for k in range(1, 5)], [(F, 1, 2)], True)
_lines([(5, 5), (5, 6)], [(F, 1, 2), (C, 3)], True)
_lines([(5, 7), (5, 8)], [(F, 1, 2), (F, 2, 3)], True)
_lines([(6, 1), (6, 3)], [(F, 1, 2), (F, 2, 3)], True)
_lines([(6, 2)], [(F, 1, 2), (C, 3)], True)
_lines([(7, 1)], [(F, 1, 2), (C, 3)], True)
_lines([(7, 2), (7, 3)], [(F, 1, 2)], True)
_lines([(7, 4), (7, 5), (7, 6)], [(F, 1, 2), (F, 2, 3)], True)
_lines([(8, 1), (8, 2), (8, 3)], [(F, 1, 2)], True)
_lines([(9, 1), (9, 2)], [(F, 1, 2), (F, 2, 2)], True)
_lines([(9, 3)], [(F, 1, 2), (F, 2, 2), (C, 3)], True)


def strip_label_prefix(label):
    return label[:35][4:]


# ---------------------------------------------------------------- the run

NL = "\r\n"
LAMINAR_MESSAGE = ("Mit den angegebenen Daten ergibt sich eine laminare Strömungsform. Eine Berechnung ist bei "
                   "diesem Element nur für den turbulenten Bereich möglich!\rBitte vergrößern Sie den Volumenstrom "
                   "oder verkleinern Sie den Rohrdurchmesser!")
WRONG = "Falsche Eingabe im Eingabefeld!\r"
RULES = {
    "A1": WRONG + "Der Rohrdurchmesser D muß größer sein als der Rohrinnendurchmesser Di!",
    "A2": WRONG + "Rohrdurchmesser/Rohrinnendurchmesser darf höchstens 100 betragen!",
    "C1": WRONG + "Der Rohrdurchmesser D1 muß kleiner sein als der Rohrdurchmesser D2!",
    "C2": WRONG + "Der Rohrdurchmesser D1 muß größer sein als der Rohrdurchmesser D2!",
    "B1": WRONG + "Der Winkel w darf maximal 180 Grad betragen!",
    "B2": WRONG + "Das Verhältnis von Radius R zum Rohrdurchmsser D muß im folgenden Bereich liegen:\r"
                  "Maximalwert: 10\rMinimalwert:  1",
    "B3": WRONG + "Der Winkel w darf maximal 90 Grad betragen!",
    "B4": WRONG + "Die Nennweite DN muß im folgenden Bereich liegen:\rMaximalwert: 500 mm\rMinimalwert:  50 mm",
    "B5": WRONG + "Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\rBitte vergrößern Sie den "
                  "Radius R oder verkleinern Sie die Rohrbreite B oder die Rohrhöhe H.",
    "B6": WRONG + "Mit den angegebenen Daten kann keine Berechnung durchgeführt werden!\rBitte verkleinern Sie den "
                  "Radius R oder vergrößern Sie die Rohrbreite B oder die Rohrhöhe H.",
    "B7": WRONG + "Der Abknickwinkel w darf maximal 90 Grad betragen!",
    "V1": WRONG + "Der Winkel w darf maximal 90 Grad betragen!",
    "V2": WRONG + "Das Verhältnis von Radius R zum Rohrdurchmesser D muß im folgenden Bereich liegen:\r"
                  "Maximalwert: 2,0\rMinimalwert: 0,5",
    "D1": WRONG + "Das Verhältnis von Rohrlänge L zum Rohrdurchmesser D darf den Wert von 10 nicht übersteigen!",
    "G1": WRONG + "Das Verhältnis von Höhe H zum Rohrdurchmesser D muß im folgenden Bereich liegen:\r"
                  "Maximalwert: 1,0\rMinimalwert: 0,125",
    "G2": WRONG + "Der Winkel w darf maximal 50 Grad betragen!",
    "G3": WRONG + "Der Winkel w darf maximal 70 Grad betragen!",
    "T1": WRONG + "Das Öffnungsverhältnis der Blende (D2/D1)^2 muß im folgenden Bereich liegen:\r"
                  "Maximalwert: %s\rMinimalwert: %s",
}


class Run:
    def __init__(self, options):
        self.o = options
        self.messages = []

    def message(self, caption, text):
        self.messages.append(caption + ": " + text.replace("\r", "\n") + "\n")

    def unreadable(self, label):
        self.message("Achtung!", "Falsche oder keine Eingabe im Eingabefeld \r>> " + label + " << \rBitte berichtigen!")

    def check_value(self, value, label, maximum=None):
        ok = True
        positive = "Der Wert im Eingabefeld \r>> " + label + " << \rmuß größer als Null sein!"
        if value < 0:
            self.message("Achtung!", positive)
            ok = False
        if maximum is not None and value >= maximum:
            self.message("Achtung!", "Der Wert im Eingabefeld \r>> " + label + " << \rmuß kleiner als\r>> "
                         + comma(format_real(maximum, 3, 1, 10)) + " << \rsein! Bitte berichtigen!")
            ok = False
        if value == 0:
            self.message("Achtung!", positive)
            ok = False
        return ok

    def rule(self, name, *args):
        self.message("Achtung!", RULES[name] % args if args else RULES[name])
        return False

    def check_element(self, g, k, f, labels):
        ok = True

        def rng(n, maximum=None):
            nonlocal ok
            ok &= self.check_value(f[n - 1], strip_label_prefix(labels[n - 1]), maximum)

        def rule(name, condition, *args):
            nonlocal ok
            if condition:
                ok &= self.rule(name, *args)

        F1, F2, F3, F4 = (f + [0, 0, 0, 0])[:4]
        both = F1 > 0 and F2 > 0
        gk = (g, k)
        if g == 1:
            for n in range(1, len(f) + 1):
                rng(n)
            if k == 3:
                rule("A1", F1 <= F2)
                rule("A2", both and F1 / F2 > 100)
        elif gk in ((2, 1), (2, 2), (2, 4)) or (g == 5 and k <= 6) or gk == (6, 2) or (g == 7 and k <= 3) or g == 8:
            rng(1)
        elif gk == (2, 3):
            rng(1), rng(2, 90)
        elif g == 3:
            rng(1), rng(2)
            if k in (1, 2):
                rule("C1", F1 >= F2)
            else:
                rule("C2", F2 >= F1)
            if k == 2:
                rng(3, 90)
        elif gk == (4, 1):
            rng(1), rng(2), rng(3)
            rule("B1", F3 > 180)
            rule("B2", both and (F2 / F1 > 10 or F2 / F1 < 1))
        elif gk == (4, 2):
            rng(1), rng(2)
            rule("B3", F2 > 90)
        elif gk == (4, 3):
            rng(1)
            rule("B4", F1 < 50 or F1 > 500)
        elif gk == (4, 4):
            rng(1), rng(2), rng(3), rng(4)
            rule("B1", F4 > 180)
            if both:
                q = (F1 + F2) * F3 / (2 * F1 * F2)
                rule("B5", q < 1)
                rule("B6", q > 10)
        elif gk == (4, 5):
            rng(1), rng(2)
            rule("B7", F2 > 90)
        elif gk == (4, 6):
            rng(1), rng(2), rng(3)
            rule("B7", F3 > 90)
        elif gk == (5, 7):
            rng(1), rng(2)
            rule("V1", F2 > 90)
        elif gk == (5, 8):
            rng(1), rng(2)
            rule("V2", both and (F2 / F1 < 0.5 or F2 / F1 > 2.0))
        elif gk == (6, 1):
            rng(1), rng(2)
        elif gk == (6, 3):
            rng(1)
            rule("D1", F1 > 0 and F2 / F1 > 10)
        elif gk == (7, 4):
            rng(1), rng(2)
            rule("G1", both and (F2 / F1 < 0.125 or F2 / F1 > 1.0))
        elif gk == (7, 5):
            rng(1)
            rule("G2", F2 > 50)
        elif gk == (7, 6):
            rng(1)
            rule("G3", F2 > 70)
        elif g == 9:
            rng(1), rng(2)
            low, high = {1: (0.05, 0.6), 2: (0.1, 0.7), 3: (0.1, 0.6)}[k]
            if both:
                m = (F2 / F1) ** 2
                rule("T1", m < low or m > high, comma(str(high)), comma(str(low)))
        return ok

    def report(self):
        """The report text, or None when the run stopped."""
        o = self.o
        g, k = o.element
        kind_name, definitions = KINDS[(g, k)]
        labels = [label for label, _ in definitions]
        texts = [o.field[i] if i < len(o.field) else default for i, (_, default) in enumerate(definitions)]
        first = o.choice == 1

        inputs_ok = True
        values = []
        for label, text in zip(labels, texts):
            try:
                values.append(parse_real(text))
            except Unreadable:
                values.append(0.0)
                self.unreadable(strip_label_prefix(label))
                inputs_ok = False
        if (g, k) in SURFACE_KINDS:
            self.message("Achtung", "Ist die Oberfläche der Rohrleitung glatt?")

        medium = {"name": o.medium, "flow": o.flow, "density": o.density, "viscosity": o.viscosity}
        medium_labels = {"flow": "Volumenstrom V in m^3/h:", "density": "Dichte in kg/m^3:",
                         "viscosity": "Dyn.Viskos. in 10^-6 kg/ms:"}
        number = {}
        parse_ok = True
        for key in ("flow", "density", "viscosity"):
            try:
                number[key] = parse_real(medium[key])
            except Unreadable:
                number[key] = 0.0
                self.unreadable(medium_labels[key])
                inputs_ok = False
        aborted = False
        vb = None
        if (inputs_ok and values[0] > 0 and parse_ok and all(number[key] > 0 for key in number)
                and g == 5 and k in (5, 6)):
            try:
                vb = parse_real(o.branch_flow)
                if vb > number["flow"]:
                    self.message("Achtung!", WRONG + "Der Volumenstrom des abzweigenden Rohres darf den "
                                 "Gesamt-Volumenstrom nicht überschreiten!")
                    aborted = True
            except Unreadable:
                self.message("Achtung!", "Falsche oder keine Eingabe im Eingabefeld \rBitte berichtigen!")
                aborted = True
        if not inputs_ok:
            return None

        checks_ok = True
        if g != 10:
            checks_ok = self.check_element(g, k, values, labels)
        for key in ("flow", "density", "viscosity"):
            checks_ok &= self.check_value(number[key], medium_labels[key])
        if not checks_ok:
            return None

        rho, eta, v_flow = number["density"], number["viscosity"], number["flow"]
        if g == 10:
            loss = rho * 9.81 * values[0] / 100000
            millibar = loss < 1.0
            if millibar:
                loss *= 1000
            return ("D R U C K V E R L U S T B E R E C H N U N G" + NL + NL
                    + "Dichte in kg/m^3:  \t\t\t" + o.density + NL
                    + "Höhendifferenz H in Meter:\t\t" + texts[0] + NL
                    + ("Druckverlust in Millibar:\t\t" if millibar else "Druckverlust in bar:\t\t\t")
                    + display_text(loss, 3))
        if aborted:
            return None
        return self.element_report(g, k, kind_name, labels, texts, values, first, v_flow, rho, eta, vb)

    def element_report(self, g, k, kind_name, labels, texts, f, first, V, rho, eta, vb):
        o = self.o
        F1 = f[0]
        F2 = f[1] if len(f) > 1 else None
        v2 = re2 = None
        if g == 1 and k in (2, 4) or (g, k) in ((4, 4), (4, 6)):
            v1 = V * 10000 / (36 * F1 * F2)
            d1 = 2 * F1 * F2 / (F1 + F2)
        elif (g, k) == (1, 3):
            v1 = V * 4 * 10000 / ((F1 * F1 - F2 * F2) * 113.09733553)
            d1 = F1 - F2
        elif (g, k) == (1, 5):
            v1 = V / (3600 * F1)
            d1 = 4 * F1 / F2 * 1000
        else:
            v1 = V * 4 * 10000 / (PI * F1 * F1 * 36)
            d1 = F1
        if g == 3:
            v2 = V * 4 * 10000 / (PI * F2 * F2 * 36)
            re2 = v2 * rho * F2 * 1000 / eta
        re1 = v1 * rho * d1 * 1000 / eta

        laminar = re1 < REYNOLDS_LIMIT
        lam = zeta = zeta_b = None
        loss2 = None
        if laminar:
            if (g, k) == (1, 1):
                lam = 64 / re1
                loss1 = pipe_friction_loss(lam, F2, rho, v1, F1)
            elif g == 1 and k in (2, 3, 4):
                lam = laminar_rectangular(re1, F1, F2) if k != 3 else laminar_annulus(re1, F1, F2)
                loss1 = pipe_friction_loss(lam, f[2], rho, v1, d1)
            else:
                self.message("Achtung", LAMINAR_MESSAGE)
                return None
        elif g == 1:
            try:
                k_rough = parse_real(o.roughness)
                if k_rough < 0:
                    raise Unreadable(o.roughness)
            except Unreadable:
                self.message("Achtung!", "Falsche oder keine Eingabe im Eingabefeld!\rBitte berichtigen!")
                return None
            lam = friction_factor(k_rough, re1, d1)
            loss1 = pipe_friction_loss(lam, f[1] if k == 1 else f[2], rho, v1, d1)
        else:
            if g == 3 and re2 < REYNOLDS_LIMIT:
                self.message("Achtung", LAMINAR_MESSAGE)
                return None
            zeta, zeta_b, ref = element_zeta(g, k, f, first, V, vb)
            v = v1 if ref == 1 else v2
            loss1 = zeta / 2 / 100000 * rho * v * v
            if zeta_b is not None:
                loss2 = zeta_b / 2 / 100000 * rho * v1 * v1
        millibar = loss1 < 1.0
        if millibar:
            loss1 *= 1000
            if loss2 is not None:
                loss2 *= 1000

        # The report.
        out = ["D R U C K V E R L U S T B E R E C H N U N G" + NL, NL,
               "Fördermedium:  \t\t\t" + o.medium + NL,
               "Volumenstrom in m^3/h:  \t\t" + o.flow + NL]
        if g == 5 and k in (5, 6):
            out.append("Volumenstrom abzw.Rohr in m^3/h: \t" + o.branch_flow + NL)
        out += ["Dichte in kg/m^3:  \t\t\t" + o.density + NL,
                "Dyn. Viskosität in 10^-6 kg/m s:  \t" + o.viscosity + NL, NL,
                "Rohrform:  \t\t\t" + GROUP_NAMES[g] + NL,
                "\t\t\t\t" + kind_name + NL]
        lines, ends = ELEMENT_LINES[(g, k)]
        block = []
        for line in lines:
            if line[0] == F:
                _, n, tabs = line
                block.append(strip_label_prefix(labels[n - 1]) + "\t" * tabs + texts[n - 1])
            else:
                title, one, two = CHOICES[(g, k)]
                block.append(title + "\t" * line[1] + (one if first else two))
        out.append(NL.join(block) + (NL if ends else ""))
        out += [NL, NL, "Ergebnis der Berechnung:" + NL]
        if g == 3:
            out += ["Strömungsgeschwindigkeit 1 in m/s:\t" + display_text(v1, 2) + NL,
                    "Reynolds-Zahl 1:\t\t\t" + reynolds_text(re1) + NL,
                    "Strömungsgeschwindigkeit 2 in m/s:\t" + display_text(v2, 2) + NL,
                    "Reynolds-Zahl 2:\t\t\t" + reynolds_text(re2) + NL]
        else:
            out += ["Strömungsgeschwindigkeit in m/s:\t" + display_text(v1, 2) + NL,
                    "Reynolds-Zahl:\t\t\t" + reynolds_text(re1) + NL]
        out.append("Strömungsform:\t\t\t" + ("laminar" if laminar else "turbulent") + NL)
        if g == 1:
            if not laminar:
                out.append("Rohrrauhigkeit in mm:\t\t" + o.roughness + NL)
            out.append("Rohrreibungszahl:\t\t\t" + display_text(lam, 4) + NL)
        else:
            out.append("Zeta-Wert:\t\t\t" + zeta_text(g, k, zeta, first) + NL)
        if zeta_b is not None:
            out.append("Zeta-Wert für abzweigendes Rohr:\t" + comma(format_real(zeta_b, 4, 2, 5)) + NL)
            if millibar:
                out += ["Druckverlust im Hauptrohr in Millibar:\t" + display_text(loss1, 3) + NL,
                        "Druckverlust ins abzw. Rohr in Millibar:\t" + display_text(loss2, 3)]
            else:
                out += ["Druckverlust im Hauptrohr in bar:\t\t\t" + display_text(loss1, 3) + NL,
                        "Druckverlust ins abzw. Rohr in bar:\t" + display_text(loss2, 3)]
        else:
            out.append(("Druckverlust in Millibar:\t\t" if millibar else "Druckverlust in bar:\t\t\t")
                       + display_text(loss1, 3))
        out += [NL, NL]
        if g in (7, 8):
            out += ["Die berechneten Druckverluste sind bei Armaturen nur" + NL,
                    "als Anhaltswerte zu betrachten. Genaue Berechnungen" + NL,
                    "sind mit den Angaben der Armaturenhersteller" + NL,
                    "vorzunehmen!"]
        return "".join(out)


# ---------------------------------------------------------------- self test

def self_test():
    """The worked values of the calculation rules, so that this script is
    checked against them and not only against the program. Returns the
    list of failures."""
    failures = []

    def same(what, have, want):
        if have != want:
            failures.append("%s: %r, expected %r" % (what, have, want))

    def near(what, have, want, tolerance):
        if have is None or abs(have - want) > tolerance:
            failures.append("%s: %r, expected %r" % (what, have, want))

    for text, value in [("1,5", 1.5), ("1.5", 1.5), (" 1,5 ", 1.5), ("1 000", 1000), ("2e3", 2000),
                        ("2E3", 2000), ("-0,5", -0.5), ("12.", 12), (".5", 0.5)]:
        same("parse_real(%r)" % text, parse_real(text), value)
    for text in ["", "1,5,2", "12a", "1E", "-", ".", "1e999"]:
        try:
            parse_real(text)
            failures.append("parse_real(%r) should fail" % text)
        except Unreadable:
            pass
    for x, count in [(0, 1), (9.99, 1), (-9.99, 1), (10, 2), (500, 3), (1e10, 11), (5e12, 11)]:
        same("digit_count(%r)" % x, digit_count(x), count)
    for args, text in [((0.125, 3, 2, 10), "0.13"), ((-0.3, 1, 0, 10), "-0"), ((1234, 9, -1, 9), " 1.23E+03"),
                       ((0.5, 9, -1, 9), " 5.00E-01"), ((0, 9, -1, 9), " 0.00E+00"), ((7, 3, 0, 10), "  7"),
                       ((251, 4, 2, 5), "251.0"), ((800, 4, 2, 5), "800.0"), ((1.3, 4, 2, 5), "1.30"),
                       ((0.35, 3, 1, 5), "0.4"), ((-0.0001, 4, 3, 10), "-0.000"), ((9.996, 3, 2, 10), "10.00")]:
        same("format_real%r" % (args,), format_real(*args), text)
    for x, text in [(3536.07, "3536"), (9999, "9999"), (10000, "1,00E+04"), (123456, "1,23E+05")]:
        same("reynolds_text(%r)" % x, reynolds_text(x), text)
    same("display_text(0.035368, 2)", display_text(0.035368, 2), "0,04")
    same("display_text(980.8038, 3)", display_text(980.8038, 3), "980,804")
    near("interpolate", interpolate(0.15, 0.1, 0.2, 1.34, 1.2), 1.27, 1e-12)
    exact = Table([0, 30, 60], [0, 0.4, 0.7])
    above = Table([0, 30, 60], [0, 0.4, 0.7], above=0.9)
    for table, x, y in [(exact, 15, 0.2), (exact, 30, 0.4), (exact, 60, 0.7), (above, 60, 0.9), (above, 61, 0.9)]:
        near("table at %r" % x, table(x), y, 1e-12)
    try:
        exact(61)
        failures.append("the exact-end table has no value at 61")
    except ValueError:
        pass

    # Straight pipe D 100 mm, L 1 m, water 999.8 kg/m^3, 1000e-6 kg/(m s).
    def pipe(flow):
        v = flow * 4 * 10000 / (PI * 100 * 100 * 36)
        return v, v * 999.8 * 100 * 1000 / 1000
    v, re_ = pipe(1)
    near("v", v, 0.035368, 5e-7)
    near("Re", re_, 3536.07, 5e-3)
    near("smooth lambda", friction_factor(0, re_, 100), 0.041030, 5e-7)
    near("smooth loss", pipe_friction_loss(friction_factor(0, re_, 100), 1, 999.8, v, 100), 2.5657e-6, 5e-11)
    near("Colebrook lambda", friction_factor(0.1, re_, 100), 0.042350, 5e-7)
    near("laminar Re", pipe(0.5)[1], 1768.03, 5e-3)
    _, re_ = pipe(100)
    near("Re at 100 m^3/h", re_, 353607, 0.5)
    near("delta/4", 34.2 * 100 / power(re_ / 2, 0.875) / 4, 0.021898, 5e-7)
    near("second smooth formula", friction_factor(0, re_, 100), 0.013900, 5e-7)
    near("Colebrook at k 0.01", friction_factor(0.01, re_, 100), 0.015077, 5e-7)
    near("rough at k 0.05", friction_factor(0.05, re_, 100), 0.017406, 5e-7)
    near("smooth at 1e5", friction_factor(0, 100000, 100), 0.017792, 5e-7)
    near("smooth at 1e6", friction_factor(0, 1000000, 100), 0.011564, 5e-7)
    near("smooth iteration at 2e6", friction_factor(0, 2000000, 100), 0.010374, 5e-7)
    near("rectangle 100 x 50", laminar_rectangular(64, 100, 50), 0.97, 1e-12)
    near("square", laminar_rectangular(64, 100, 100), 0.88, 1e-12)
    near("annulus 100", laminar_annulus(64, 100, 1), 1.25, 1e-12)

    def zeta(g, k, f, first=True, v=1.0, vb=None):
        return element_zeta(g, k, f, first, v, vb)[0]

    def branch(k, q, first):
        return element_zeta(5, k, [100], first, 1.0, q)[:2]
    for what, have, want in [
            ("inlet at 60", zeta(2, 3, [100, 60]), 0.7), ("inlet gebrochen", zeta(2, 1, [100], False), 0.25),
            ("inlet 2.4 scharfkantig", zeta(2, 4, [100]), 3.0), ("expansion", zeta(3, 1, [50, 100]), 9),
            ("diffuser w 5", zeta(3, 2, [50, 100, 5]), 0.09), ("diffuser w 20", zeta(3, 2, [50, 100, 20]), 0.5625),
            ("diffuser w 30", zeta(3, 2, [50, 100, 30]), 0.5625), ("diffuser phi at 5", DIFFUSER(5), 0.13),
            ("diffuser phi at 2.5", DIFFUSER(2.5), 0.065), ("contraction 2", zeta(3, 3, [100, 50]), 0.35),
            ("contraction 7", zeta(3, 3, [70, 10]), 0.415), ("contraction 10", zeta(3, 3, [100, 10]), 0.45),
            ("bend 1 90", zeta(4, 1, [50, 50, 90]), 0.21), ("bend 3 45", zeta(4, 1, [50, 150, 45]), 0.06875),
            ("bend rough 10 180", zeta(4, 1, [50, 500, 180], False), 0.34),
            ("rectangle bend flat", zeta(4, 4, [100, 50, 200, 90]), circular_bend(200 / 3, 200, 90, True) / 2),
            ("rectangle bend tall", zeta(4, 4, [50, 100, 200, 90]),
             circular_bend(200 / 3, 200, 90, True) * math.sqrt(2)),
            ("square bend", zeta(4, 4, [100, 100, 200, 90]), circular_bend(100, 200, 90, True)),
            ("segment 75", zeta(4, 2, [100, 75]), 0.225), ("segment 90", zeta(4, 2, [100, 90]), 0.25),
            ("cast iron 150", zeta(4, 3, [150]), 1.65), ("cast iron 450", zeta(4, 3, [450]), 2.2),
            ("cast iron 500", zeta(4, 3, [500]), 2.2), ("knee smooth 90", zeta(4, 5, [100, 90]), 1.13),
            ("knee rough 45", zeta(4, 5, [100, 45], False), 0.32), ("rect knee 75", zeta(4, 6, [1, 1, 75]), 1.48),
            ("rect knee 90", zeta(4, 6, [1, 1, 90]), 1.6),
            ("dividing 45 half", branch(5, 0.5, True), (0.015, 0.44)),
            ("dividing 90 half", branch(5, 0.5, False), (0.01, 0.92)),
            ("combining 45 full", branch(6, 1.0, True), (-0.54, 0.37)),
            ("combining 45 none", branch(6, 0.0, True), (0.04, -0.92)),
            ("combining 90 none", branch(6, 0.0, False), (0.04, -1.2)),
            ("breeches 20", zeta(5, 7, [100, 20]), 0.2), ("breeches 90", zeta(5, 7, [100, 90]), 1.4),
            ("curved 1.25", zeta(5, 8, [100, 125]), 0.325), ("curved 2", zeta(5, 8, [100, 200]), 0.2),
            ("tee 5.2", zeta(5, 2, [37]), 5.0), ("compensator 12", zeta(6, 1, [100, 12]), 2.4),
            ("U-bend 1", zeta(6, 3, [100, 100]), 0.27), ("U-bend 5", zeta(6, 3, [100, 500]), 0.21),
            ("U-bend 10", zeta(6, 3, [100, 1000]), 0.21), ("gate 0.125", zeta(7, 4, [100, 12.5]), 97.8),
            ("gate 0.45", zeta(7, 4, [100, 45]), 3.33), ("gate open", zeta(7, 4, [100, 100]), 0),
            ("plug 45", zeta(7, 5, [100, 45]), 58.0), ("plug 50", zeta(7, 5, [100, 50]), 95.3),
            ("butterfly 65", zeta(7, 6, [100, 65]), 184.5), ("butterfly 70", zeta(7, 6, [100, 70]), 251),
            ("swing 10", zeta(8, 3, [10]), 2.2), ("swing 75", zeta(8, 3, [75]), 1.75),
            ("swing 199", zeta(8, 3, [199]), 1.202), ("swing 200", zeta(8, 3, [200]), 1.0),
            ("swing 300", zeta(8, 3, [300]), 1.0), ("globe forged", zeta(7, 1, [100]), 6.5),
            ("globe cast", zeta(7, 1, [100], False), 4.0), ("orifice 0.25", zeta(9, 1, [100, 50]), 34),
            ("orifice 0.6", ORIFICE(0.6), 2),
            ("nozzle 0.6", NOZZLE(0.6), 0.6),
            ("venturi 15", zeta(9, 3, [100, 50]), 2.0), ("venturi 30", zeta(9, 3, [100, 50], False), 3.4)]:
        if isinstance(want, tuple):
            for h, w in zip(have, want):
                near(what, h, w, 1e-9)
        else:
            near(what, have, want, 1e-9)
    same("zeta text 800", zeta_text(9, 1, 800, True), "800,0")
    same("zeta text 1.3", zeta_text(5, 1, 1.3, True), "1,30")
    return failures


# ---------------------------------------------------------------- cases

def read_args(path):
    args = path.read_bytes().decode("utf-8").split("\n")
    if args and args[-1] == "":
        args.pop()
    return args


def parse_options(args):
    p = argparse.ArgumentParser(add_help=False)
    p.add_argument("--element", default="1.1")
    p.add_argument("--field", action="append", default=[])
    p.add_argument("--choice", type=int, default=1)
    p.add_argument("--medium", default="Wasser")
    p.add_argument("--flow", default="1,0")
    p.add_argument("--density", default="999,8")
    p.add_argument("--viscosity", default="1000")
    p.add_argument("--roughness", default="0,1")
    p.add_argument("--branch-flow", dest="branch_flow", default="0,5")
    # A value that begins with '-' is still the option's value.
    joined = []
    i = 0
    while i < len(args):
        if args[i].startswith("--") and "=" not in args[i] and i + 1 < len(args):
            joined.append(args[i] + "=" + args[i + 1])
            i += 2
        else:
            joined.append(args[i])
            i += 1
    o = p.parse_args(joined)
    g, k = o.element.split(".")
    o.element = (int(g), int(k))
    return o


def expected(args):
    """(exit status, stdout, stderr) of zavrolin-calc for these arguments."""
    run = Run(parse_options(args))
    report = run.report()
    messages = "".join(run.messages)
    return (0, report, messages) if report is not None else (1, "", messages)


def random_arguments(rnd):
    """Arguments of one random run: any kind, fields near their defaults
    (now and then unreadable or zero), any choice, flows from 0,25 to
    1000 m^3/h, other media, roughnesses and branch flows."""
    def number(x):
        for decimals in (3, 2, 1, 0):
            text = ("%.*f" % (decimals, x)).replace(".", ",")
            if len(text) <= 5:
                return text
        return str(int(x))[:5]
    g, k = rnd.choice(sorted(KINDS))
    args = ["--element", "%d.%d" % (g, k)]
    for _, default in KINDS[(g, k)][1]:
        if rnd.random() < 0.03:
            text = rnd.choice(["", "x", "1,2,3", "0", "1e3", " 5 "])
        else:
            text = number(parse_real(default) * rnd.choice([0.5, 0.8, 1, 1, 1.25, 1.5, 2]) * rnd.uniform(0.7, 1.3))
        args += ["--field", text]
    args += ["--choice", rnd.choice(["1", "2"])]
    flow = rnd.choice([0.5, 1, 2, 5, 10, 50, 100, 500]) * rnd.uniform(0.5, 2)
    args += ["--flow", number(flow)]
    if rnd.random() < 0.3:
        args += ["--density", number(rnd.uniform(700, 1100)), "--viscosity", number(rnd.uniform(200, 5000))]
    if rnd.random() < 0.5:
        args += ["--roughness", rnd.choice(["0", "0,1", "0,01", "0,05", "0,5", "1,5", "0,0015", "3,0"])]
    if g == 5 and k in (5, 6):
        args += ["--branch-flow", number(flow * rnd.uniform(0, 1.05))]
    return args


def compare_random(program, count, seed):
    """Runs the program on random inputs and compares with the rules;
    inputs the rules leave open are skipped. Returns the differences."""
    import random
    rnd = random.Random(seed)
    differences = skipped = 0
    for _ in range(count):
        args = random_arguments(rnd)
        try:
            status, out, err = expected(args)
        except ValueError:
            skipped += 1
            continue
        r = subprocess.run([program] + args, capture_output=True)
        got = (r.stdout if status == 0 else r.stderr).decode("utf-8", "replace")
        if r.returncode != status or got != (out if status == 0 else err):
            differences += 1
            print("difference for", " ".join(repr(a) for a in args))
            print(diff(got, out if status == 0 else err) if r.returncode == status
                  else "  exit %d, expected %d: %s" % (r.returncode, status, r.stderr.decode()))
    print("%d random run(s), %d outside the rules, %d differing" % (count, skipped, differences))
    return differences


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the golden files")
    ap.add_argument("--write", action="store_true", help="write the golden files")
    ap.add_argument("--calc", help="zavrolin-calc to compare with as well")
    ap.add_argument("--random", type=int, metavar="N", help="with --calc: N random runs instead of the cases")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    if a.random:
        if not a.calc:
            ap.error("--random needs --calc")
        return 1 if compare_random(a.calc, a.random, a.seed) else 0

    failures = 0
    if a.check:
        for failure in self_test():
            print("self test: " + failure)
            failures += 1
    cases = sorted(GOLDEN_DIR.glob("*.args"))
    if a.names:
        cases = [c for c in cases if c.stem in a.names]
    for case in cases:
        args = read_args(case)
        try:
            status, out, err = expected(args)
        except ValueError as e:  # an input the rules leave open
            print("%s: outside the calculation rules: %s" % (case.stem, e))
            failures += 1
            continue
        golden, other = (case.with_suffix(".report"), case.with_suffix(".stderr"))
        text = out if status == 0 else err
        if status != 0:
            golden, other = other, golden
        problems = []
        if a.write:
            golden.write_bytes(text.encode("utf-8"))
            if other.exists():
                other.unlink()
        if a.check:
            if not golden.exists():
                problems.append("missing " + golden.name)
            elif golden.read_bytes() != text.encode("utf-8"):
                problems.append(golden.name + " differs:\n" + diff(golden.read_bytes().decode("utf-8"), text))
            if other.exists():
                problems.append("unexpected " + other.name)
        if a.calc:
            r = subprocess.run([a.calc] + args, capture_output=True)
            if r.returncode != status:
                problems.append("zavrolin-calc exit %d, expected %d: %s" % (r.returncode, status, r.stderr.decode()))
            got = (r.stdout if status == 0 else r.stderr).decode("utf-8", "replace")
            if got != text:
                problems.append("zavrolin-calc differs:\n" + diff(got, text))
        if not (a.check or a.write or a.calc):
            print("== %s (exit %d)\n%s" % (case.stem, status, text))
        for p in problems:
            print("%s: %s" % (case.stem, p))
        failures += bool(problems)
    if a.check or a.calc:
        print("%d case(s), %d failing" % (len(cases), failures))
    return 1 if failures else 0


def diff(have, want):
    def visible(t):
        return t.replace("\t", "<TAB>").replace("\r", "<CR>").split("\n")
    h, w = visible(have), visible(want)
    for i in range(max(len(h), len(w))):
        lh = h[i] if i < len(h) else "<end>"
        lw = w[i] if i < len(w) else "<end>"
        if lh != lw:
            return "  line %d\n    have: %s\n    want: %s" % (i + 1, lh, lw)
    return "  (equal)"


if __name__ == "__main__":
    sys.exit(main())
