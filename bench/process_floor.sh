#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What one call of zavrolin-calc costs against the process floor, /bin/true:
# a script that calls it a thousand times should pay little more than the
# floor. Prints hyperfine's table and the ratio of the medians.
#   bench/process_floor.sh [BUILD_DIR] [RUNS]     (defaults: build, 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-1000}
calc="$build/zavrolin-calc"
[ -x "$calc" ] || { echo "no $calc: build first (cmake --preset default && cmake --build --preset default)" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "hyperfine is missing: scripts/install-deps.sh --test installs it" >&2; exit 1; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
# No shell in between (-N): the figures are the processes themselves. The
# calculation is the default one, a straight pipe with water.
hyperfine -N --warmup 50 --runs "$runs" --export-json "$json" \
  --command-name zavrolin-calc "$calc" \
  --command-name /bin/true /bin/true
python3 - "$json" <<'PY'
import json, sys
calc, floor = json.load(open(sys.argv[1]))["results"]
print(f"zavrolin-calc / /bin/true, median wall time: {calc['median'] / floor['median']:.2f}x "
      f"({calc['median'] * 1e3:.3f} ms against {floor['median'] * 1e3:.3f} ms)")
PY
