#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What one call of zavrolin-calc costs against the process floor, /bin/true,
# linked dynamically (the program as built and installed) and statically
# (zavrolin-calc-static, the benchmarks' copy): a script that calls it a
# thousand times should pay little more than the floor. Prints hyperfine's
# table and the ratio of the medians of each form.
#   bench/process_floor.sh [BUILD_DIR] [RUNS]     (defaults: build, 1000)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-1000}
calc="$build/zavrolin-calc"
static="$build/zavrolin-calc-static"
for program in "$calc" "$static"; do
  [ -x "$program" ] || { echo "no $program: build first (cmake --preset default && cmake --build --preset default)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is missing: scripts/install-deps.sh --test installs it" >&2; exit 1; }
json=$(mktemp)
trap 'rm -f "$json"' EXIT
# No shell in between (-N): the figures are the processes themselves. The
# calculation is the default one, a straight pipe with water.
hyperfine -N --warmup 50 --runs "$runs" --export-json "$json" \
  --command-name zavrolin-calc "$calc" \
  --command-name zavrolin-calc-static "$static" \
  --command-name /bin/true /bin/true
python3 - "$json" <<'PY'
import json, sys
dynamic, static, floor = json.load(open(sys.argv[1]))["results"]
for name, calc in (("zavrolin-calc", dynamic), ("zavrolin-calc-static", static)):
    print(f"{name} / /bin/true, median wall time: {calc['median'] / floor['median']:.2f}x "
          f"({calc['median'] * 1e3:.3f} ms against {floor['median'] * 1e3:.3f} ms)")
PY
