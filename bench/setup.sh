#!/usr/bin/env bash
# Installs what bench/accuracy.py and bench/compare.py need beyond scripts/setup: Node.js and npm,
# GNU time (peak memory), and the npm peers measured beside ours, pinned by
# bench/peers/package-lock.json, into bench/peers/node_modules (not tracked). Does nothing when
# all is there. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/peers"

missing=()
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "bench setup: installing ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The versions package.json pins, against what node_modules holds (and the native part loads).
wanted=$(node -e 'const d = require("./package.json").dependencies; for (const n of Object.keys(d).sort()) console.log(n, d[n])')
have=$(node -e 'const d = require("./package.json").dependencies; for (const n of Object.keys(d).sort()) console.log(n, require(n + "/package.json").version); require("@napi-rs/pinyin")' 2>/dev/null || true)
if [ "$wanted" != "$have" ]; then
  # Not npm ci: @napi-rs/pinyin 1.8.0 names native packages for platforms never published at
  # that version, which npm ci counts as missing from the lock file. npm install keeps to the
  # lock file's versions and checksums all the same; the native part for this machine
  # (linux-x64-gnu) is pinned as a dependency of its own, the unpublished ones are skipped.
  echo "bench setup: npm install (bench/peers)" >&2
  npm install --omit=optional --no-audit --no-fund --loglevel=error >&2
fi
