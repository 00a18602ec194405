#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy with the checks of .clang-tidy over the engine's .cpp files
# (and the engine headers they include); any finding fails. Uses the default
# preset's compile_commands.json, configuring it when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
engine_folders=(core model element prompts fluid run calculators cli)
# Each file's findings are printed together, and only when there are any.
git ls-files -z -- "${engine_folders[@]/%//*.cpp}" |
  xargs -0 -P "$(nproc)" -n 1 sh -c '
    out=$(clang-tidy -p build --quiet --warnings-as-errors="*" "$1" 2>&1) && exit 0
    printf "%s\n" "$out" | grep -v " warnings\? generated\.$"
    exit 1' clang-tidy ||
  { echo "clang-tidy: findings above (checks in .clang-tidy)." >&2; exit 1; }
echo "clang-tidy: no findings in the engine."
