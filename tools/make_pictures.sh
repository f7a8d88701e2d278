#!/usr/bin/env bash
# Redraws the window's pictures in res/ (banner, icon, scroll-bar arrows). The build does not
# need this: its outputs are committed. Run it after changing tools/MakePictures.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make_pictures -j2
QT_QPA_PLATFORM=offscreen "$build"/src/make_pictures res
echo "make_pictures: wrote res/Banner.jpg, res/MAINICON.ico, res/skin/*.png"
