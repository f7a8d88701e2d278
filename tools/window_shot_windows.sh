#!/usr/bin/env bash
# Redraws docs/window-windows.png: tolvia-pinyin.exe under Wine on a virtual X display, frame and
# caption drawn by Wine, after its button is pressed. Run scripts/test --windows first: it
# installs the cross compiler and Wine and makes build-win (WIN_BUILD_DIR) and its Wine prefix.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${WIN_BUILD_DIR:-build-win}
cmake --build "$build" --target tolvia-pinyin window_shot_win32 -j2
export WINEPREFIX="$(cd "$build" && pwd)/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
tests/windows/wine-prefix.sh "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true' EXIT
mkdir -p docs
shot="$(pwd)/docs/window-windows.png"
xvfb-run -a -s "-screen 0 1024x768x24" wine "$build/src/window_shot_win32.exe" "Z:${shot//\//\\}"
echo "window_shot_windows: wrote docs/window-windows.png"
