#!/usr/bin/env bash
# Runs the given command under the locale that KESTRUNE_LOCALE names (made
# once when the system has none such), so that the Windows programs it starts
# in Wine, and the programs they start in turn, take their ANSI code page
# from it. Without KESTRUNE_LOCALE the command runs as it is.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
if [ -z "${KESTRUNE_LOCALE:-}" ]; then exec "$@"; fi
run_in_locale "$KESTRUNE_LOCALE" "$@"
