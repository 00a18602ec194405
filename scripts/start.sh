#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Zavrolin and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)" --target zavrolin zavrolin-calc
exec build/zavrolin "$@"
