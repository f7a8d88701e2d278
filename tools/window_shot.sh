#!/usr/bin/env bash
# Redraws docs/window.png: the window under a virtual X display after its button is pressed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target window_shot -j2
mkdir -p docs
xvfb-run -a -s "-screen 0 1024x768x24" "$build"/src/window_shot docs/window.png
echo "window_shot: wrote docs/window.png"
