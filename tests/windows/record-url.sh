#!/bin/sh
# The web browser of the tests' Wine prefix: notes the address it was asked to open, then fails.
printf '%s\n' "$1" >>"$(dirname "$0")/opened-urls.txt"
exit 1
