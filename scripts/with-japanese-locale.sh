#!/usr/bin/env bash
# Runs the given command under the Japanese locale, so that the Windows
# programs it starts in Wine, and the programs they start in turn, have the
# double-byte ANSI code page 932. Wine takes a process's code pages from its
# Linux locale, not from the Windows environment.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
run_in_japanese_locale "$@"
