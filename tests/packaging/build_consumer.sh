#!/usr/bin/env bash
# Builds tests/packaging/consumer against the library installed under PREFIX, once with CMake's
# find_package and once with pkg-config, and runs both on 汉字转拼音.
#   build_consumer.sh PREFIX WORK_DIR CXX
set -euo pipefail
prefix=$1 work=$2 cxx=$3
here=$(cd "$(dirname "$0")" && pwd)
expected="han zi zhuan pin yin"

check_output() {  # NAME PROGRAM
  local out
  out=$("$2" 汉字转拼音) || { echo "FAIL: $1 exited with status $?" >&2; return 1; }
  [ "$out" = "$expected" ] || { echo "FAIL: $1 printed '$out', not '$expected'" >&2; return 1; }
  echo "ok: $1 prints '$out'"
}

# find_package(TolviaPinyin 2.0 REQUIRED) and TolviaPinyin::pinyin.
cmake -S "$here/consumer" -B "$work/consumer-cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=Release >"$work/consumer-cmake.log" 2>&1 || { cat "$work/consumer-cmake.log" >&2; exit 1; }
cmake --build "$work/consumer-cmake" >>"$work/consumer-cmake.log" 2>&1 || { cat "$work/consumer-cmake.log" >&2; exit 1; }
check_output "find_package consumer" "$work/consumer-cmake/consumer"

# A version of another major is refused by the version file.
mkdir -p "$work/too-new"
printf 'cmake_minimum_required(VERSION 3.16)\nproject(too_new LANGUAGES CXX)\nfind_package(TolviaPinyin 3.0 REQUIRED)\n' \
  >"$work/too-new/CMakeLists.txt"
if cmake -S "$work/too-new" -B "$work/too-new/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/too-new.log" 2>&1; then
  echo "FAIL: find_package(TolviaPinyin 3.0) was satisfied by version 2" >&2
  exit 1
fi
grep -q 'TolviaPinyinConfig.cmake, version: 2\.' "$work/too-new.log" || { cat "$work/too-new.log" >&2; exit 1; }
echo "ok: find_package(TolviaPinyin 3.0) refused"

# pkg-config, as a Makefile would use it.
pc=$(find "$prefix" -name tolvia-pinyin.pc)
[ -n "$pc" ] || { echo "FAIL: no tolvia-pinyin.pc under $prefix" >&2; exit 1; }
flags=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs 'tolvia-pinyin >= 2.0')
# shellcheck disable=SC2086  # the flags are words
"$cxx" -std=c++20 -Wall -Wextra -Werror "$here/consumer/main.cpp" $flags -o "$work/consumer-pkg-config"
# Linked without a run path: a shared library there is found as users find it, through
# LD_LIBRARY_PATH.
libdir=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --variable=libdir tolvia-pinyin)
LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} check_output "pkg-config consumer" "$work/consumer-pkg-config"
