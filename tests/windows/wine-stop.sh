#!/usr/bin/env bash
# Ends the Wine server of the tests' prefix (WINEPREFIX) and what still runs in it, and waits
# until it has gone: nothing of Wine outlives the tests. No server running is fine.
wineserver -k 2>/dev/null || true
exec wineserver -w
