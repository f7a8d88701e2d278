#!/usr/bin/env bash
# `cmake --install` of this build into a temporary prefix: the files users and packagers look
# for are there, a program builds against the library both ways, the installed filter runs.
#   install_test.sh SOURCE_DIR BUILD_DIR WORK_DIR CXX
set -euo pipefail
source=$1 build=$2 work=$3 cxx=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed.txt"
libdir=$(grep -o '^lib[^/]*\(/[^/]*-linux-gnu\)\?/pkgconfig/tolvia-pinyin.pc$' "$work/installed.txt" | sed 's|/pkgconfig/.*||')
[ -n "$libdir" ] || { echo "FAIL: no pkg-config file installed" >&2; cat "$work/installed.txt" >&2; exit 1; }
# The public headers, and no other: the tables and the library's inner workings stay inside it.
headers=$(grep '^include/' "$work/installed.txt" | tr '\n' ' ')
expected_headers="include/tolvia-pinyin/GbkText.h include/tolvia-pinyin/IMCode.h include/tolvia-pinyin/Pinyin.h \
include/tolvia-pinyin/TolviaPinyinExport.h include/tolvia-pinyin/TolviaPinyinVersion.h "
[ "$headers" = "$expected_headers" ] || { echo "FAIL: installed headers '$headers', expected '$expected_headers'" >&2; exit 1; }
for file in bin/hanzi2pinyin \
            "$libdir"/cmake/TolviaPinyin/TolviaPinyinConfig.cmake "$libdir"/cmake/TolviaPinyin/TolviaPinyinConfigVersion.cmake \
            "$libdir"/cmake/TolviaPinyin/TolviaPinyinTargets.cmake \
            share/man/man1/hanzi2pinyin.1 share/doc/tolvia-pinyin/LICENSE share/doc/tolvia-pinyin/NOTICE \
            $(cd "$source" && ls LICENSES/* | sed 's|^|share/doc/tolvia-pinyin/|'); do
  grep -qxF "$file" "$work/installed.txt" || { echo "FAIL: $file not installed" >&2; cat "$work/installed.txt" >&2; exit 1; }
done
grep -qE "^$libdir/libtolvia-pinyin\.(a|so)$" "$work/installed.txt" || { echo "FAIL: no library in $libdir" >&2; exit 1; }
echo "ok: installed $(wc -l <"$work/installed.txt") files (list: $work/installed.txt)"

"$here/build_consumer.sh" "$prefix" "$work" "$cxx"

out=$(printf '汉字转拼音\n' | "$prefix/bin/hanzi2pinyin")
[ "$out" = "han zi zhuan pin yin" ] || { echo "FAIL: the installed hanzi2pinyin printed '$out'" >&2; exit 1; }
echo "ok: the installed hanzi2pinyin prints '$out'"
