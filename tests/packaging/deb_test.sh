#!/usr/bin/env bash
# scripts/package's Debian packages, unpacked with dpkg-deb into a temporary folder (nothing is
# installed on the machine): their names and dependencies, the library's soname and exported
# symbols, hanzi2pinyin, the window and the Python module run from there, a program builds
# against the -dev package; and its Python wheel, installed into a fresh virtual environment.
#   deb_test.sh SOURCE_DIR WORK_DIR VERSION CXX
set -euo pipefail
source=$1 work=$2 version=$3 cxx=$4
here=$(cd "$(dirname "$0")" && pwd)
# The package build is kept between runs, so that a second run only rebuilds what changed.
rm -rf "$work/root" "$work"/consumer-* "$work"/too-new* "$work/venv"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# Checks read here-strings, not pipes: with pipefail, grep -q leaving a pipe early would fail it.

"$source/scripts/package" "$work/build" >"$work/package.log" 2>&1 || { tail -40 "$work/package.log" >&2; fail "scripts/package"; }
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
deb() { echo "$work/build/$1_$version-1_$arch.deb"; }
depends() { dpkg-deb -f "$(deb "$1")" Depends; }

root=$work/root
major=${version%%.*}
runtime=libtolvia-pinyin$major
for package in $runtime libtolvia-pinyin-dev hanzi2pinyin tolvia-pinyin python3-tolvia-pinyin; do
  [ -f "$(deb $package)" ] || fail "no package $package: $(ls "$work/build"/*.deb)"
  dpkg-deb -c "$(deb $package)" >"$work/$package.contents"
  dpkg-deb -x "$(deb $package)" "$root"
  [ -f "$root/usr/share/doc/$package/copyright" ] || fail "$package has no /usr/share/doc/$package/copyright"
  # The copyright file carries the project's licence and every data licence, whole.
  for text in "$source/LICENSE" "$source/NOTICE" "$source"/LICENSES/*; do
    python3 - "$root/usr/share/doc/$package/copyright" "$text" <<'PY' || fail "$package's copyright file lacks $text"
import sys
sys.exit(0 if open(sys.argv[2], encoding="utf-8").read() in open(sys.argv[1], encoding="utf-8").read() else 1)
PY
  done
done
echo "ok: five packages unpacked into $root"

# Each program and the -dev package need this very build of the library; the system's
# libraries come from dpkg-shlibdeps.
library_dependency="$runtime (= $version-1)"
for package in libtolvia-pinyin-dev hanzi2pinyin tolvia-pinyin python3-tolvia-pinyin; do
  grep -qF "$library_dependency" <<<"$(depends $package)" || fail "$package depends on '$(depends $package)', not on $library_dependency"
done
grep -q 'libstdc++6' <<<"$(depends hanzi2pinyin)" || fail "hanzi2pinyin's Depends has no libstdc++6: $(depends hanzi2pinyin)"
grep -q 'libc6' <<<"$(depends $runtime)" || fail "$runtime's Depends has no libc6: $(depends $runtime)"
for qt in libqt6widgets6 qt6-qpa-plugins; do
  grep -q "$qt" <<<"$(depends tolvia-pinyin)" || fail "tolvia-pinyin's Depends has no $qt: $(depends tolvia-pinyin)"
done
if grep -q qt6 <<<"$(depends hanzi2pinyin)"; then fail "hanzi2pinyin depends on Qt: $(depends hanzi2pinyin)"; fi
python_minor=$(/usr/bin/python3 -c 'import sys; print(f"{sys.version_info[0]}.{sys.version_info[1]}")')
grep -qF "python3 (>= $python_minor~)" <<<"$(depends python3-tolvia-pinyin)" ||
  fail "python3-tolvia-pinyin does not depend on python3 $python_minor: $(depends python3-tolvia-pinyin)"
echo "ok: dependencies"

lib=$root/usr/lib/$multiarch
soname=$(readelf -d "$lib/libtolvia-pinyin.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libtolvia-pinyin.so.$major" ] || fail "soname '$soname'"
python_dir=$root/usr/lib/python3/dist-packages
module=$(ls "$python_dir"/tolvia_pinyin/_native.cpython-*.so)
for binary in "$root/usr/bin/hanzi2pinyin" "$root/usr/bin/tolvia-pinyin" "$lib/libtolvia-pinyin.so.$version" "$module"; do
  if grep -qE 'RPATH|RUNPATH' <<<"$(readelf -d "$binary")"; then fail "$binary has a run path"; fi
done
# Exported: the API of the public headers (TolviaPinyin::, IMCode::HanziToPinyin and GbkText::)
# and the standard library's template code it instantiates, which the compiler exports as weak
# symbols. The tables and the library's inner workings are not.
exported=$(nm -D --defined-only -C "$lib/libtolvia-pinyin.so.$version" | cut -d' ' -f2-)
stray=$(printf '%s\n' "$exported" | grep -vE '^[A-Za-z] (TolviaPinyin::|IMCode::HanziToPinyin(\[abi:cxx11\])?\(|GbkText::)' |
        grep -vE '^[VWuv] ' || true)
[ -z "$stray" ] || fail "exported beyond the public interface:"$'\n'"$stray"
internal=$(printf '%s\n' "$exported" | grep -E 'TolviaPinyin::(Internal|SyllableList|Syllables)::' || true)
[ -z "$internal" ] || fail "exported the library's inner workings:"$'\n'"$internal"
echo "ok: soname $soname, no run paths, exports only the public interface (and weak std:: code)"

export LD_LIBRARY_PATH=$lib
grep -qF "$lib/libtolvia-pinyin.so.$major" <<<"$(ldd "$root/usr/bin/hanzi2pinyin")" || fail "hanzi2pinyin does not load the unpacked library: $(ldd "$root/usr/bin/hanzi2pinyin")"
out=$(printf '汉字转拼音\n' | "$root/usr/bin/hanzi2pinyin")
[ "$out" = "han zi zhuan pin yin" ] || fail "the packaged hanzi2pinyin printed '$out'"
echo "ok: the packaged hanzi2pinyin prints '$out'"
[ -f "$root/usr/share/man/man1/hanzi2pinyin.1" ] || fail "hanzi2pinyin has no manual page"

# The Python module: Debian's python3 imports it from the unpacked tree, with the unpacked library.
grep -qF "$lib/libtolvia-pinyin.so.$major" <<<"$(ldd "$module")" || fail "the Python module does not load the unpacked library: $(ldd "$module")"
check_python='
import sys, tolvia_pinyin
assert tolvia_pinyin._native.__file__.startswith(sys.argv[1]), tolvia_pinyin._native.__file__
assert tolvia_pinyin.convert("汉字转拼音") == "han zi zhuan pin yin"
assert tolvia_pinyin.lazy_pinyin("重庆银行", style=tolvia_pinyin.Style.TONE3) == ["chong2", "qing4", "yin2", "hang2"]
print(tolvia_pinyin._native.__file__)
'
PYTHONPATH=$python_dir /usr/bin/python3 -c "$check_python" "$python_dir" >/dev/null || fail "the packaged Python module"
echo "ok: the packaged Python module converts, from $python_dir"

# The wheel: into a fresh virtual environment of Debian's python3 (no system packages: it needs
# none), where it converts with the library linked in.
wheel=$(ls "$work/build"/tolvia_pinyin-"$version"-*.whl) || fail "no wheel: $(ls "$work/build")"
/usr/bin/python3 -m venv "$work/venv"
"$work/venv/bin/python" -m pip install -q --no-index --no-deps "$wheel" || fail "pip could not install $wheel"
site=$("$work/venv/bin/python" -c 'import sysconfig; print(sysconfig.get_path("platlib"))')
(cd "$work" && "$work/venv/bin/python" -c "$check_python" "$site") >/dev/null || fail "the wheel's module in $work/venv"
if grep -q libtolvia-pinyin <<<"$(ldd "$site"/tolvia_pinyin/_native.cpython-*.so)"; then fail "the wheel's module needs libtolvia-pinyin"; fi
echo "ok: $(basename "$wheel") installs into a fresh venv and converts"

# The window starts and keeps running until stopped (offscreen: no display needed).
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tolvia-pinyin" >"$work/window.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/window.log" >&2; fail "the packaged window ended with status $status before it was stopped"; }
echo "ok: the packaged window runs"

"$here/build_consumer.sh" "$root/usr" "$work" "$cxx"
