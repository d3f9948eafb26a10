#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: native unit tests
# (with AddressSanitizer and UBSan, and those of what threads share with
# ThreadSanitizer too) and the Windows programs under Wine.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
source scripts/lib.sh

log "Building for Windows..."
build_windows
log "Building for Windows with clang too (warnings are errors)..."
build_windows_clang
log "Building the native tests and fuzz targets (with sanitizers)..."
build_native
log "Building the concurrency tests with ThreadSanitizer..."
build_tsan

log "Fuzzing each target briefly..."
scripts/fuzz.sh "${FUZZ_SECONDS:-3}"

use_private_prefix
make_second_prefix  # for the two copies under two wineservers
make_japanese_locale  # for the double-byte tests, which run under it
make_locale $CHINESE_LOCALE
trap stop_started EXIT
start_xvfb
start_wineserver
# The native trees' tests (text rules, layers, what threads share), then the
# Windows programs' under Wine; every tree runs, and the script fails if any
# failed.
status=0
ctest --preset native -j"$(nproc)" "$@" || status=1
ctest --preset tsan -j"$(nproc)" "$@" || status=1
ctest --preset win -j"$(nproc)" "$@" || status=1
exit $status
