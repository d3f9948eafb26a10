#!/usr/bin/env bash
# Runs each libFuzzer target of the native tree for SECONDS (default 3),
# building the tree first when it is not up to date. New inputs collect under
# build/fuzz/corpus; the committed seeds are in tests/fuzz/corpus. A crash
# stops the run and leaves its input in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
seconds=${1:-3}
build_native
for target in list_file number_text profile_text form_finder document match_line; do
  work="$KESTRUNE_BUILD/fuzz/corpus/$target"
  mkdir -p "$work"
  log "fuzzing $target for ${seconds}s"
  "$KESTRUNE_BUILD/native/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -max_len=4096 \
    -artifact_prefix="$KESTRUNE_BUILD/fuzz/$target-" "$work" "tests/fuzz/corpus/$target" >"$KESTRUNE_BUILD/fuzz/$target.log" 2>&1 ||
    { tail -30 "$KESTRUNE_BUILD/fuzz/$target.log" >&2; exit 1; }
done
