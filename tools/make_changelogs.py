#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes debian/changelog and the release notes of the AppStream metadata
from CHANGELOG.md, the project's one list of changes.

A release is a section "## VERSION (YYYY-MM-DD)" with one "- " item per
change (an item may go on over indented lines); other sections, such as
"## Unreleased", are left out. The newest release must be the version and
date that CMakeLists.txt gives the build.

    tools/make_changelogs.py           writes debian/changelog and the metainfo's <releases>
    tools/make_changelogs.py --check   fails when either differs from CHANGELOG.md
"""

import argparse
import datetime
import html
import re
import sys
import textwrap
from pathlib import Path

Root = Path(__file__).resolve().parent.parent
Changelog = Root / "CHANGELOG.md"
Debian_Changelog = Root / "debian/changelog"
Control = Root / "debian/control"
Metainfo = Root / "resources/desktop/de.zavrolin.zavrolin.metainfo.xml.in"
Cmake_Lists = Root / "CMakeLists.txt"
Release_Heading = re.compile(r"^## (\d+(?:\.\d+)+) \((\d{4}-\d{2}-\d{2})\)$")


def releases(text):
    """(version, date, items) per release, newest first as the file has them."""
    found = []
    items = None
    for line in text.splitlines():
        if line.startswith("## "):
            heading = Release_Heading.match(line)
            items = [] if heading else None
            if heading:
                found.append((heading.group(1), heading.group(2), items))
        elif items is None:
            continue
        elif line.startswith("- "):
            items.append(line[2:].strip())
        elif line.startswith("  ") and items:
            items[-1] += " " + line.strip()
    return found


def plain(item):
    """An item without Markdown's code marks."""
    return item.replace("`", "")


def maintainer():
    for line in Control.read_text(encoding="utf-8").splitlines():
        if line.startswith("Maintainer:"):
            return line.split(":", 1)[1].strip()
    raise SystemExit("debian/control names no Maintainer")


def debian_changelog(found):
    person = maintainer()
    entries = []
    for version, date, items in found:
        day = datetime.datetime.strptime(date, "%Y-%m-%d").replace(tzinfo=datetime.timezone.utc)
        lines = [f"zavrolin ({version}) unstable; urgency=medium", ""]
        for item in items:
            lines += textwrap.wrap(plain(item), width=78, initial_indent="  * ", subsequent_indent="    ",
                                   break_on_hyphens=False)
        lines += ["", f" -- {person}  {day.strftime('%a, %d %b %Y %H:%M:%S %z')}"]
        entries.append("\n".join(lines) + "\n")
    return "\n".join(entries)


def releases_block(found, indent="  "):
    lines = [f"{indent}<releases>"]
    for version, date, items in found:
        lines.append(f'{indent}  <release version="{version}" date="{date}">')
        lines.append(f"{indent}    <description>")
        lines.append(f"{indent}      <ul>")
        for item in items:
            lines.append(f"{indent}        <li>{html.escape(plain(item), quote=False)}</li>")
        lines.append(f"{indent}      </ul>")
        lines.append(f"{indent}    </description>")
        lines.append(f"{indent}  </release>")
    lines.append(f"{indent}</releases>")
    return "\n".join(lines)


def with_releases(metainfo, found):
    block = re.compile(r"^  <releases>.*?</releases>$|^  <releases/>$", re.MULTILINE | re.DOTALL)
    if not block.search(metainfo):
        raise SystemExit(f"{Metainfo.relative_to(Root)} has no <releases> block")
    return block.sub(lambda _: releases_block(found), metainfo, count=1)


def build_findings(found):
    """What CMakeLists.txt says against the newest release."""
    text = Cmake_Lists.read_text(encoding="utf-8")
    version = re.search(r"project\(zavrolin VERSION (\S+)", text)
    date = re.search(r"set\(ZAVROLIN_RELEASE_DATE (\S+)\)", text)
    version, date = version.group(1) if version else None, date.group(1) if date else None
    if (version, date) != found[0][:2]:
        return [f"CMakeLists.txt builds {version} of {date}, CHANGELOG.md's newest release is "
                f"{found[0][0]} of {found[0][1]}"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    found = releases(Changelog.read_text(encoding="utf-8"))
    if not found:
        raise SystemExit("CHANGELOG.md has no release")
    wanted = {
        Debian_Changelog: debian_changelog(found),
        Metainfo: with_releases(Metainfo.read_text(encoding="utf-8"), found),
    }
    if not args.check:
        for path, text in wanted.items():
            path.write_text(text, encoding="utf-8")
        return 0
    findings = build_findings(found)
    for path, text in wanted.items():
        if not path.is_file() or path.read_text(encoding="utf-8") != text:
            findings.append(f"{path.relative_to(Root)} does not follow CHANGELOG.md "
                            "(tools/make_changelogs.py writes it)")
    for finding in findings:
        print(finding, file=sys.stderr)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
