#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Zavrolin needs.
#   install-deps.sh          what building and running the program need (start.sh)
#   install-deps.sh --test   that and what the tests and benchmarks need (test.sh)
#   install-deps.sh --package  that and what building the Debian package needs (package.sh)
# Idempotent: does nothing when everything is there.
set -euo pipefail

# Build and run: compiler and build tools, Qt with its platform plugins and
# its German translation, the CUPS client library that hands print jobs to
# the scheduler, the JSON library of the case files, the fonts (DejaVu Sans
# Condensed is the narrow face of the reports and element headings).
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qt6-qpa-plugins qt6-translations-l10n
  libcups2-dev
  nlohmann-json3-dev
  fonts-dejavu-core fonts-dejavu-extra
)

# Tests only: test and benchmark libraries, the scripts' Python, a virtual
# screen with a window manager and input for the desktop tests, ImageMagick
# for screenshots, the validators of the desktop files, the MIME database
# builder, man for the man pages, CUPS with a PDF printer and poppler for
# the print tests, hyperfine for the process benchmarks, clang-format and
# clang-tidy for the checks of layout and code.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-iapws
  xvfb openbox xdotool x11-utils imagemagick
  desktop-file-utils appstream shared-mime-info man-db
  cups printer-driver-cups-pdf poppler-utils
  hyperfine
  clang-format clang-tidy
)

# The Debian package: its build tools and lintian, which checks it.
package_packages=(
  dpkg-dev debhelper lintian python3
)

case "${1:-}" in
  "") ;;
  --test) packages+=("${test_packages[@]}") ;;
  --package) packages+=("${package_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--test|--package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
