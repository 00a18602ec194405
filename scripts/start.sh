#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Zavrolin and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The program alone, without tests and benchmarks, so the build packages suffice.
cmake --preset app >/dev/null
cmake --build --preset app --parallel "$(nproc)" --target zavrolin zavrolin-calc
exec build/zavrolin "$@"
