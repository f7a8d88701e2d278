#!/usr/bin/env bash
# The manual page describes every option that `hanzi2pinyin --help` lists, documents no long
# option that --help does not know, and formats without warnings.
#   manual_page_test.sh HANZI2PINYIN PAGE
set -euo pipefail
program=$1 page=$2

help=$("$program" --help)
# The option column of --help: indented lines that start with "-", up to the first two spaces.
help_options=$(printf '%s\n' "$help" | sed -n 's/^ \{1,\}\(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
               grep -oE -- '--?[A-Za-z][A-Za-z0-9-]*' | sort -u)
[ -n "$help_options" ] || { echo "FAIL: found no options in --help:" >&2; printf '%s\n' "$help" >&2; exit 1; }

# The OPTIONS section of the page, roff escapes and font changes taken out; its items are the
# lines after each .TP.
options_section=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\&//g' -e 's/\\c//g')
items=$(printf '%s\n' "$options_section" | sed -n '/^\.TP/{n;p}' | sed -E 's/^\.(B|I|BI|BR|IR|RB|RI|IB) //; s/"//g')

# Checks read here-strings, not pipes: with pipefail, grep -q leaving a pipe early would fail it.
failed=0
for option in $help_options; do
  if ! grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$items"; then
    echo "FAIL: $option is in --help but has no item under OPTIONS in $page" >&2
    failed=1
  fi
done
for option in $(printf '%s\n' "$items" | grep -oE -- '--[A-Za-z][A-Za-z0-9-]*' | sort -u); do
  if ! grep -qxF -- "$option" <<<"$help_options"; then
    echo "FAIL: $page documents $option, which --help does not list" >&2
    failed=1
  fi
done

warnings=$(LC_ALL=C.UTF-8 groff -k -man -Tutf8 -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "FAIL: groff warns about $page:" >&2
  printf '%s\n' "$warnings" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "ok: the page has all $(printf '%s\n' "$help_options" | wc -l) options of --help:" $help_options
exit "$failed"
