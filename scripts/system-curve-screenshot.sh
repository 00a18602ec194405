#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's picture of the system curve (docs/system-curve.png by
# default): under Xvfb with openbox, the program computes a pipe run of six
# elements from its keys as a user types them, sums it, opens
# "Anlagenkennlinie" and enters a pump of three points. The settings go to
# a folder of their own, never the user's.
#
#     scripts/system-curve-screenshot.sh [OUTPUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/system-curve.png}")
display=":${SCREENSHOT_DISPLAY:-97}"
program=build/zavrolin
[ -x "$program" ] || { echo "build $program first" >&2; exit 1; }

home=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp &
pids+=($!)
export DISPLAY=$display HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export LANG=de_DE.UTF-8
sleep 1
openbox &
pids+=($!)
sleep 1
"$program" &
pids+=($!)
sleep 3
# The frame as large as the screen.
frame=$(xdotool search --sync --name '^Zavrolin')
xdotool windowmove "$frame" 0 0 windowsize "$frame" 1280 900
sleep 1

# Keys with time between them, as a user presses them.
key() {
  xdotool key --delay 120 "$@"
  sleep 0.6
}
text() {
  xdotool type --delay 80 "$1"
  sleep 0.4
}
# An element from its menu item's and its radio button's letters.
element() {
  key alt+e
  key "$1"
  key "alt+$2"
  key Return
}
calculate() {
  key F3
  sleep 0.5
}

key Return  # the start dialog

# 1. 80 m of straight pipe DN 100 with 30 m^3/h of water; roughness 0,1 mm.
key alt+2 ctrl+a
text 80
key alt+7 ctrl+a
text 30
calculate
key Return
# 2. A circular bend (smooth), 3. a globe valve, 4. a swing check valve,
# 5. a rounded inlet, each with its defaults.
element u k
calculate
key Return
element a g
calculate
element r k
calculate
element e u
calculate
# 6. A height difference of 10 m.
key alt+e
key h
calculate

# The total, then its system curve and the pump's three points.
key shift+F3
key alt+l
sleep 1
key alt+u
for cell in 0 16 30 14 45 10; do
  text "$cell"
  key Tab
done
key alt+z
sleep 1
import -window root -crop 930x620+0+0 +repage "$out"
echo "$out"
