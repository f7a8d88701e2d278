#!/usr/bin/env bash
# Makes the Wine prefix that the Windows tests run in ($1, also WINEPREFIX): once, since making
# one takes tens of seconds; a prefix that this script, as it is now, made completely is kept.
#  - 宋体 and SimSun, which a Chinese Windows has, are WenQuanYi Zen Hei (fonts-wqy-zenhei) here,
#    both as Wine's font replacements (so that the names are found) and as font substitutes.
#  - Programs run on a virtual desktop that Wine draws itself, frames and captions included, as
#    on Windows (with no window manager on the X display, nobody else would draw them).
#  - The web browser is record-url.sh: a click on the banner appends the address it was asked to
#    open to $1/opened-urls.txt, and then fails, as a machine without a browser would.
set -euo pipefail
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
ready=$prefix/.made-by-tolvia
recipe=$(cat "$0" "$here/record-url.sh" | sha256sum)
[ "$(cat "$ready" 2>/dev/null)" = "$recipe" ] && exit 0

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
wineserver -k 2>/dev/null || true  # a server still running in an older prefix
rm -rf "$prefix"
mkdir -p "$prefix"
wineboot --init >/dev/null 2>&1 || wine wineboot --init >/dev/null 2>&1
cp "$here/record-url.sh" "$prefix/record-url.sh"
# The symbols of the caption buttons (fonts-wine): Debian's Wine does not find its own copy.
if [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
fi

face="WenQuanYi Zen Hei"
reg=$prefix/tolvia-fonts.reg
# regedit reads UTF-16 files: the names 宋体 are not ASCII, whatever the locale of this shell.
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  for name in 宋体 SimSun NSimSun; do printf '"%s"="%s"\r\n' "$name" "$face"; done
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\r\n'
  for name in 宋体 SimSun NSimSun; do printf '"%s"="%s"\r\n' "$name" "$face"; done
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\r\n"Desktop"="Default"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"Default"="1024x768"\r\n'
  printf '\r\n[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\r\n'
  printf '"Browsers"="%s"\r\n' "$(printf '%s' "$prefix/record-url.sh" | sed 's/\\/\\\\/g')"
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xFF\xFE'; cat; } >"$reg"
wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
wineserver -w
printf '%s\n' "$recipe" >"$ready"
