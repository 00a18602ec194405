#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the tree as it stands and checks it with
# lintian. The build runs in a copy under build-deb/ (tracked and new files,
# without ignored ones), so no build output lands in the tree; the .deb,
# .changes and .buildinfo end up in build-deb/.
#   scripts/package.sh     DEB_BUILD_OPTIONS (say parallel=5) go through to the build;
#                          without parallel=N it uses every core
# Needs the build packages and dpkg-dev, debhelper and lintian
# (scripts/install-deps.sh --package).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --package
python3 tools/make_changelogs.py --check
version=$(dpkg-parsechangelog -S Version)
out=build-deb
copy="$out/zavrolin-$version"
rm -rf "$out"
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | xargs -0 cp --parents -t "$copy"
# Without a parallel= of the caller's, as many jobs as the machine has.
case " ${DEB_BUILD_OPTIONS:-} " in
  *" parallel="*) ;;
  *) export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$(nproc)" ;;
esac
(cd "$copy" && dpkg-buildpackage -us -uc -b)
changes=$(ls "$out"/zavrolin_"$version"_*.changes)
# No error and no warning; what lintian still says is listed for the reader.
lintian --pedantic --info --display-experimental --fail-on error,warning "$changes"
ls "$out"/*.deb
