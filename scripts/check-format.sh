#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every tracked .h and .cpp file is laid out as .clang-format says
# (clang-format 14, as Debian 12 has it). Lists the files that differ and fails
# when there are any; `clang-format -i FILE` lays one out.
set -euo pipefail
cd "$(dirname "$0")/.."
differing=()
while IFS= read -r -d '' file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done < <(git ls-files -z -- '*.h' '*.cpp')
if [ ${#differing[@]} -gt 0 ]; then
  echo "Not laid out as .clang-format says (${#differing[@]} files):" >&2
  printf '  %s\n' "${differing[@]}" >&2
  exit 1
fi
echo "Format: every file as .clang-format says."
