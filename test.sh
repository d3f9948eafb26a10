#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: native unit tests
# (with AddressSanitizer and UBSan) and the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
source scripts/lib.sh

log "Building for Windows..."
build_windows
log "Building the native tests..."
cmake -S . -B "$KESTRUNE_BUILD/native" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_WIN_BUILD="$KESTRUNE_BUILD/win" >/dev/null
cmake --build "$KESTRUNE_BUILD/native" -j"$(nproc)" >/dev/null

log "Fuzzing each target briefly..."
scripts/fuzz.sh "${FUZZ_SECONDS:-3}"

use_private_prefix
trap stop_started EXIT
start_xvfb
start_wineserver
ctest --test-dir "$KESTRUNE_BUILD/native" --output-on-failure -j"$(nproc)" "$@"
