#!/usr/bin/env bash
# Makes docs/screenshot.png: the real window after a search, on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/lib.sh
build_windows
use_private_prefix
# A small, plausible folder to search, C:\projects in the private prefix,
# removed again afterwards.
projects="$WINEPREFIX/drive_c/projects"
rm -rf "$projects"
trap 'rm -rf "$projects"; stop_started' EXIT
sample() {  # path text
  mkdir -p "$(dirname "$projects/$1")"
  printf '%s\r\n' "$2" >"$projects/$1"
}
sample 'report/summary.txt' 'Quarterly totals are in the appendix.'
sample 'report/notes.txt' 'TODO: check the TOTALS against the ledger.'
sample 'tools/convert.bas' 'PRINT "Totals:"; total'
sample 'tools/readme.txt' 'Converts the ledger to a report.'
sample 'archive/2025/old totals.txt' 'totals of last year'
sample 'archive/2025/budget.txt' 'Budget for the year.'
start_xvfb
start_wineserver
shot=$(mktemp --suffix=.xwd)
coproc DEMO { wine "$KESTRUNE_BUILD/win/tests/win/demo_search.exe" 'C:\projects' 2>/dev/null; }
read -r -t 60 left top right bottom <&"${DEMO[0]}"
bottom=${bottom%$'\r'}
sleep 1  # let Wine flush its window surfaces to the X server
xwd -root -silent >"$shot"
echo done >&"${DEMO[1]}"
wait "$DEMO_PID" || true
scripts/xwd_to_png.py "$shot" docs/screenshot.png "$left" "$top" $((right - left)) $((bottom - top))
rm -f "$shot"
log "Wrote docs/screenshot.png"
