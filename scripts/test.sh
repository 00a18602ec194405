#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Zavrolin and runs every test. With --sanitize: the same under
# AddressSanitizer and UndefinedBehaviorSanitizer. With --werror: warnings
# fail the build (as in CI).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
werror=(-DZAVROLIN_WERROR=OFF)
for arg in "$@"; do
  case "$arg" in
    --sanitize) preset=sanitize ;;
    --werror) werror=(-DZAVROLIN_WERROR=ON) ;;
    *) echo "usage: test.sh [--sanitize] [--werror]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh --test
cmake --preset "$preset" "${werror[@]}" >/dev/null
cmake --build --preset "$preset" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Engine tests in parallel, then the widget tests one by one, then printing
# on a private CUPS scheduler (it needs root, as CI has; else it is skipped).
ctest --preset "$preset" -LE 'ui|print' -j "$(nproc)"
ctest --preset "$preset" -L ui
ctest --preset "$preset" -L print
