#!/usr/bin/env bash
# Reinstalls the data packages from package-lock.json and rebuilds the
# English language directory. Run from anywhere; `make english` calls it.
set -euo pipefail
cd "$(dirname "$0")"
npm ci --no-audit --no-fund --loglevel=error
node build.mjs
node check.mjs
