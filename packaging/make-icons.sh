#!/usr/bin/env bash
# Draws the game's icon with the game's own renderer: a fresh shop at twice the screen's size on a virtual
# display, cut to the forge on the left and scaled to each icon size (packaging/icons/NxN/smithyard.png).
# The icons are committed, so a build needs no display; run this again when the forge's looks change:
#   packaging/make-icons.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(dirname "$here")"
build="$(cd "${1:-$source_dir/build}" && pwd)"
cmake --build "$build" --target smithyard smithyard-window smithyard-icon-crop
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh save and the default seed: the same shop on every machine.
xvfb-run -a -s "-screen 0 2160x3840x24" "$build/smithyard" play --scene "$source_dir/content/shop.json" \
  --save "$work/save.sqlite" --size 2160x3840 --frames 60 --screenshot "$work/shop.png" >/dev/null
# The left forge and its glowing mouth, in the 2160 x 3840 shot's pixels.
"$build/smithyard-icon-crop" "$work/shop.png" 150 1240 330 "$here/icons" 16 22 24 32 48 64 128 256
echo "wrote $(ls "$here/icons" | tr '\n' ' ')under $here/icons"
