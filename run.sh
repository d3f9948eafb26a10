#!/usr/bin/env bash
# Installs what is missing, builds, and starts Kestrune under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
source scripts/lib.sh
build_windows
use_private_prefix
trap stop_started EXIT
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb
  log "No DISPLAY: Kestrune runs on the virtual display $DISPLAY."
  log "Look at it with: xwd -display $DISPLAY -root -silent > shot.xwd && scripts/xwd_to_png.py shot.xwd shot.png"
fi
wine "$KESTRUNE_BUILD/win/src/kestrune.exe"
