#!/usr/bin/env bash
# Runs a Windows program in the project's private Wine prefix, on the display
# that test.sh started (or the one in DISPLAY).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
use_private_prefix
if [ -z "${DISPLAY:-}" ]; then log "wine-run.sh: no DISPLAY; run the tests through ./test.sh"; exit 2; fi
exec wine "$@"
