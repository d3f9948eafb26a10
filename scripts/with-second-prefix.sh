#!/usr/bin/env bash
# Usage: with-second-prefix.sh DRIVER COMMAND...
# Runs COMMAND (a test program under the private prefix) while DRIVER, a
# Windows program, runs under the second prefix with a wineserver of its
# own, as a copy on another machine or in another session would. A wineserver
# sees only its own windows, so each side needs its own driver; the two talk
# through files in one folder that both see, made here and named to both:
# to COMMAND in KESTRUNE_SHARED_FOLDER, to DRIVER as its argument. The folder
# holds "big", a tree whose listing takes seconds: 100 folders, each of 300
# .txt files holding "nothing" and hit.txt and hit.log holding "hit" (made
# from the Linux side, where it takes a moment). Afterwards the driver, the
# second wineserver and the folder go.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
driver=$1
shift
# Listing the tests needs nothing of this.
for arg in "$@"; do
  if [ "$arg" = --gtest_list_tests ]; then exec "$@"; fi
done
use_private_prefix
make_second_prefix
second=(env WINEPREFIX="$SECOND_PREFIX")
top=$(mktemp -d)
driver_pid=
stop() {
  if [ -n "$driver_pid" ]; then
    # It ends by itself once its search is done and reported.
    local waited=0
    while kill -0 "$driver_pid" 2>/dev/null && [ $waited -lt 300 ]; do
      sleep 0.1
      waited=$((waited + 1))
    done
    kill "$driver_pid" 2>/dev/null || true
    wait "$driver_pid" 2>/dev/null || true
  fi
  # Ends the second prefix's server and every process in it: all ours.
  "${second[@]}" wineserver -k 2>/dev/null || true
  rm -rf "$top"
}
trap stop EXIT
python3 - "$top/big" <<'PY'
import os, sys
for d in range(100):
    folder = f'{sys.argv[1]}/d{d:03}'
    os.makedirs(folder)
    for name in ('hit.txt', 'hit.log'):
        with open(f'{folder}/{name}', 'w') as f:
            f.write('a hit here')
    for i in range(300):
        with open(f'{folder}/f{i:03}.txt', 'w') as f:
            f.write('nothing')
PY
KESTRUNE_SHARED_FOLDER=$(winepath -w "$top" 2>/dev/null)
export KESTRUNE_SHARED_FOLDER
# Its services start with its first program: away from the test runner's
# pipes, which they would hold open after the test has ended.
"${second[@]}" wineserver -p
"${second[@]}" wine cmd /c exit </dev/null >/dev/null 2>&1 || true
"${second[@]}" wine "$driver" "$KESTRUNE_SHARED_FOLDER" </dev/null &
driver_pid=$!
"$@"
