#!/usr/bin/env bash
# Makes docs/screenshot.png: the real window after a search, on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/lib.sh
build_windows
use_private_prefix
trap stop_started EXIT
start_xvfb
start_wineserver
shot=$(mktemp --suffix=.xwd)
coproc DEMO { wine "$KESTRUNE_BUILD/win/tests/win/demo_search.exe" 2>/dev/null; }
read -r -t 60 left top right bottom <&"${DEMO[0]}"
bottom=${bottom%$'\r'}
sleep 1  # let Wine flush its window surfaces to the X server
xwd -root -silent >"$shot"
echo done >&"${DEMO[1]}"
wait "$DEMO_PID" || true
scripts/xwd_to_png.py "$shot" docs/screenshot.png "$left" "$top" $((right - left)) $((bottom - top))
rm -f "$shot"
log "Wrote docs/screenshot.png"
