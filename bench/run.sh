#!/usr/bin/env bash
# Runs every benchmark and prints one table. Corpora are made once under
# build/bench/corpora (about 1.2 GB on disk; "huge" is sparse).
# BASELINE=<commit> also builds the program of that commit and times its
# whole searches beside this build's, run after run. WORKER_COUNTS lists the
# worker counts that the scan is timed with (default 1 2 3 4 6 8); COLD=0
# skips the cold-cache clicks, which drop the machine's page cache.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --bench
source scripts/lib.sh
RUNS=${RUNS:-5}
build_windows
cmake -S . -B "$KESTRUNE_BUILD/bench" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_SANITIZE=OFF -DKESTRUNE_BENCH=ON >/dev/null
build_tree "$KESTRUNE_BUILD/bench" --target finder_bench
corpora="$KESTRUNE_BUILD/bench/corpora"
python3 bench/make_corpora.py "$corpora"
use_private_prefix
trap stop_started EXIT
# The display first: the wineserver's session keeps the display it began with.
start_xvfb
start_wineserver

scan_bench="$KESTRUNE_BUILD/win/bench/win/scan_bench.exe"
never=kestrunezq
# BASELINE=<commit>: that commit's program and scan, built beside this one.
baseline_exe=
baseline_scan=
if [ -n "${BASELINE:-}" ]; then
  baseline_src="$KESTRUNE_BUILD/bench/baseline-src"
  rm -rf "$baseline_src" && mkdir -p "$baseline_src"
  git archive "$BASELINE" | tar -x -C "$baseline_src"
  cmake -S "$baseline_src" -B "$KESTRUNE_BUILD/bench/baseline" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$baseline_src/cmake/mingw-i686.cmake" >/dev/null
  build_tree "$KESTRUNE_BUILD/bench/baseline" --target kestrune scan_bench
  baseline_exe=$(winepath -w "$KESTRUNE_BUILD/bench/baseline/src/kestrune.exe" 2>/dev/null)
  baseline_scan="$KESTRUNE_BUILD/bench/baseline/bench/win/scan_bench.exe"
fi
# Texts the scan reads from a file (UTF-8): one beyond ASCII that occurs
# nowhere, and the periodic ones.
texts="$KESTRUNE_BUILD/bench/texts"
mkdir -p "$texts"
printf 'kestr\xc3\xbcnezq' >"$texts/beyond-ascii.txt"
periodic_text() { python3 -c "import sys; sys.stdout.write('Zq' * $1 + 'e')"; }
periodic_text 14999 >"$texts/periodic-29999.txt"
periodic_text 499 >"$texts/periodic-999.txt"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
timed() {  # median wall seconds of RUNS runs of a command
  for _ in $(seq "$RUNS"); do
    local start end
    start=$(date +%s.%N); "$@" >/dev/null 2>&1 || true; end=$(date +%s.%N)
    echo "$end - $start" | bc
  done | median | xargs printf '%.3f'
}

# Texts that were once much slower than others of their length: each beside
# an ordinary text of the same length (one found nowhere there) over the
# same data, in whole searches (one click until the rows are in) and in the
# scan alone; with BASELINE, that build's beside. SLOW_TEXTS_ONLY=1 runs only
# this.
window_bench="$KESTRUNE_BUILD/win/bench/win/window_bench.exe"
slow_texts() {
  echo "Slow texts against an ordinary text of their length over the same data (text x: the slow text's time over"
  echo "the ordinary one's), median of $RUNS, seconds:"
  local format='%-11s %-16s %-9s %8s %8s %7s %8s %8s %7s\n'
  # shellcheck disable=SC2059 # the format is this function's own
  printf "$format" corpus text build click ordinary 'text x' scan ordinary 'text x'
  ordinary_text() {
    python3 -c "import sys; sys.stdout.write(('kestrune searches every file for the text and lists the paths ' * 3)[:$1])"
  }
  click_median() {  # folder text [exe]
    for _ in $(seq "$RUNS"); do
      wine "$window_bench" --one-click "$1" '*' "$2" "${@:3}" 2>/dev/null | tr -d '\r' | cut -f2 || true
    done | median
  }
  scan_median() {  # scan_bench folder text-file
    wine "$1" "$2" '*' "@$(winepath -w "$3" 2>/dev/null)" 0 scan "$RUNS" 2>/dev/null | tr -d '\r' | cut -f6 || true
  }
  local search corpus label text win slow ordinary
  for search in "big|e  e  e  e  |e  e  e  e  " "big|s x 12|ssssssssssss" "repetitive|Zq x 20 + e|$(periodic_text 20)" \
    "csv|34 zero fields|$(python3 -c "import sys; sys.stdout.write(','.join(['0'] * 34))")"; do
    IFS='|' read -r corpus label text <<<"$search"
    win=$(winepath -w "$corpora/$corpus" 2>/dev/null)
    slow="$texts/slow-$corpus.txt"
    ordinary="$texts/ordinary-$corpus.txt"
    printf '%s' "$text" >"$slow"
    ordinary_text "${#text}" >"$ordinary"
    wine "$scan_bench" "$win" '*' x 0 floor 1 >/dev/null 2>&1 || true  # warm the page cache
    local builds=(this)
    [ -z "$baseline_exe" ] || builds+=(baseline)
    for build in "${builds[@]}"; do
      local exe=() scanner=$scan_bench
      if [ "$build" = baseline ]; then exe=("$baseline_exe") scanner=$baseline_scan; fi
      local c1 c2 s1 s2
      c1=$(click_median "$win" "$text" "${exe[@]}")
      c2=$(click_median "$win" "$(cat "$ordinary")" "${exe[@]}")
      s1=$(scan_median "$scanner" "$win" "$slow")
      s2=$(scan_median "$scanner" "$win" "$ordinary")
      # shellcheck disable=SC2059
      printf "$format" "$corpus" "$label" "$build" "$c1" "$c2" "$(echo "scale=2; $c1 / $c2" | bc 2>/dev/null)" "$s1" \
        "$s2" "$(echo "scale=2; $s1 / $s2" | bc 2>/dev/null)"
    done
  done
  echo
}
slow_texts
[ "${SLOW_TEXTS_ONLY:-0}" = 0 ] || exit 0

printf '%-13s %-34s %7s %9s %7s %8s %9s %9s %8s\n' corpus run files MB matches seconds MB/s files/s peakMiB
row() {  # corpus label tab-separated-line
  local corpus=$1 label=$2
  IFS=$'\t' read -r _ files bytes matches _ secs mbps fps peak <<<"$3"
  printf '%-13s %-34s %7s %9.0f %7s %8s %9s %9s %8s\n' "$corpus" "$label" "$files" "$(echo "$bytes/1000000" | bc -l)" \
    "$matches" "$secs" "$mbps" "$fps" "${peak%$'\r'}"
}
for corpus in big mid many huge usr-include; do
  if [ "$corpus" = usr-include ]; then dir=/usr/include; else dir="$corpora/$corpus"; fi
  win=$(winepath -w "$dir" 2>/dev/null)
  bench() { wine "$scan_bench" "$win" '*' "$1" "$2" "$3" "$RUNS" "${@:4}" 2>/dev/null | tr -d '\r'; }
  wine "$scan_bench" "$win" '*' x 0 floor 1 >/dev/null 2>&1  # warm the page cache
  row "$corpus" "read floor" "$(bench $never 0 floor)"
  row "$corpus" "scan, insensitive, never occurs" "$(bench $never 0 scan)"
  row "$corpus" "scan, sensitive, never occurs" "$(bench $never 1 scan)"
  row "$corpus" "scan, insensitive, common (the)" "$(bench the 0 scan)"
  if [ "$corpus" = big ]; then
    row "$corpus" "scan, insensitive, never, beyond ASCII" "$(bench "@$(winepath -w "$texts/beyond-ascii.txt")" 0 scan)"
    row "$corpus" "scan, sensitive, never, beyond ASCII" "$(bench "@$(winepath -w "$texts/beyond-ascii.txt")" 1 scan)"
  fi
  if [ -n "$baseline_scan" ]; then
    base() { wine "$baseline_scan" "$win" '*' "$1" "$2" "$3" "$RUNS" 2>/dev/null | tr -d '\r'; }
    row "$corpus" "  baseline scan, insensitive, never" "$(base $never 0 scan)"
    row "$corpus" "  baseline scan, sensitive, never" "$(base $never 1 scan)"
  fi
  [ "$corpus" = huge ] || row "$corpus" "plain rule, insensitive, never" "$(bench $never 0 plain)"
  printf '%-13s %-34s %61s\n' "$corpus" "rg -c -F -i -j1 (native)" "$(timed rg -c -F -i -j1 --no-ignore -uuu $never "$dir") s"
  printf '%-13s %-34s %61s\n' "$corpus" "grep -rlFi (native)" "$(timed grep -rlFi $never "$dir") s"
  # The worker count rule's grounds: the same scan on each count of workers.
  if [ "$corpus" != huge ]; then
    for workers in ${WORKER_COUNTS:-1 2 3 4 6 8}; do
      row "$corpus" "scan, insensitive, never, $workers workers" "$(bench $never 0 scan "$workers")"
    done
  fi
done

echo
echo "A stop while every worker reads a large file (8 sparse files of 16 GB): from the sink's first \"stop\""
echo "until the scan has returned, every worker ended, median of $RUNS:"
stop_win=$(winepath -w "$corpora/stop" 2>/dev/null)
IFS=$'\t' read -r _ _ _ _ _ stop_secs _ < <(wine "$scan_bench" "$stop_win" '*' $never 0 stop "$RUNS" 2>/dev/null |
  tr -d '\r')
printf '  %.1f ms\n' "$(echo "$stop_secs * 1000" | bc -l)"

echo
echo "The answer to Escape through the real window, from the key's press at a random moment of a search that"
echo "reads a large file until the Search button reads \"&Search\" again, ms (runs min median max):"
start_xvfb
stop_answer="$KESTRUNE_BUILD/win/bench/win/stop_answer_bench.exe"
printf '  this build      %s\n' "$(wine "$stop_answer" $((RUNS * 10)) 2>/dev/null | tr -d '\r')"
[ -z "$baseline_exe" ] ||
  printf '  baseline        %s\n' "$(wine "$stop_answer" $((RUNS * 10)) "$baseline_exe" 2>/dev/null | tr -d '\r')"

echo
echo "A periodic text (Zq repeated, then e; periodic-N: N characters) against a file of Zq: the scan, and the"
echo "time a stop asked 0.03 s into a scan of the 20 MiB file takes to be answered (stop), seconds:"
for search in "periodic-2m|periodic-29999" "periodic-20m|periodic-999"; do
  IFS='|' read -r corpus text <<<"$search"
  win=$(winepath -w "$corpora/$corpus" 2>/dev/null)
  at="@$(winepath -w "$texts/$text.txt" 2>/dev/null)"
  bench() { wine "$scan_bench" "$win" '*' "$1" "$2" "$3" "$RUNS" 2>/dev/null | tr -d '\r'; }
  row "$corpus" "scan, $text chars, insensitive" "$(bench "$at" 0 scan)"
  row "$corpus" "scan, $text chars, sensitive" "$(bench "$at" 1 scan)"
  # The 20 MiB file outlasts the stop; so does every text's scan of it.
  win20=$(winepath -w "$corpora/periodic-20m" 2>/dev/null)
  row "periodic-20m" "stop answered, $text chars" \
    "$(wine "$scan_bench" "$win20" '*' "$at" 0 stop "$RUNS" 2>/dev/null | tr -d '\r')"
  if [ -n "$baseline_scan" ]; then
    # The earlier scan takes the text on its command line; once is enough.
    row "$corpus" "  baseline scan, $text chars, insensitive" \
      "$(wine "$baseline_scan" "$win" '*' "$(tr -d '\n' <"$texts/$text.txt")" 0 scan 1 2>/dev/null | tr -d '\r')"
  fi
done

echo
echo "Whole searches through the real window, started without a console as from the desktop (click until the"
echo "rows are in), beside the listing alone and the read floor of the same run, median of $RUNS, seconds:"
echo "  listing and floor: as the program runs them, from a process without a console; console and console floor:"
echo "  the same from a console process; before: the listing started as the program started it before it ran it"
echo "  detached;"
echo "  first row: the program's own list-and-scan loop, without a console, for a text that the first listed file"
echo "  holds: until that row, and the whole search (whole)"
format='%-24s %6s %7s %8s %8s %8s %7s %9s %13s %13s %16s %16s %9s %7s %11s %7s %7s\n'
printf "$format" corpus rows click listing console before floor 'c. floor' 'click/(c+cf)' 'click/(l+fl)' 'click/max(l,fl)' \
  listing/console 'first row' whole 'first/whole' rg grep
window_row() {  # label folder patterns text [exe]
  local label=$1 dir=$2 patterns=$3 text=$4 references='- -'
  IFS=$'\t' read -r rows click listing console before floor consoleFloor ratio ownRatio longerRatio listingRatio first whole \
    firstRatio < <(wine "$window_bench" "$(winepath -w "$dir" 2>/dev/null)" "$patterns" "$text" "$RUNS" "${@:5}" \
    2>/dev/null | tr -d '\r')
  [ "$#" -gt 4 ] || [ "$text" != $never ] || [ "$patterns" != '*' ] ||
    references="$(timed rg -l -F -i -j1 --no-ignore -uuu $never "$dir") $(timed grep -rlFi $never "$dir")"
  # shellcheck disable=SC2086 # the two references are two columns
  printf "$format" "$label" "$rows" "$click" "$listing" "$console" "$before" "$floor" "$consoleFloor" "$ratio" "$ownRatio" \
    "$longerRatio" "$listingRatio" "$first" "$whole" "$firstRatio" $references
}
# corpus, patterns, text: the large trees with a text found nowhere, then the
# searches that are fast already: a few files, an empty text, one pattern.
for search in "big|*|$never" "mid|*|$never" "many|*|$never" "documents|*|$never" "usr-include|*|$never" "few|*|$never" "few|*|" \
  "usr-include|*|" "usr-include|*.h|$never"; do
  IFS='|' read -r corpus patterns text <<<"$search"
  if [ "$corpus" = usr-include ]; then dir=/usr/include; else dir="$corpora/$corpus"; fi
  label="$corpus ${patterns}${text:+ $text}"
  [ -n "$text" ] || label="$label \"\""
  window_row "$label" "$dir" "$patterns" "$text"
  [ -z "$baseline_exe" ] || window_row "  baseline" "$dir" "$patterns" "$text" "$baseline_exe"
done

echo
drop_page_cache() {
  sync
  if [ -w /proc/sys/vm/drop_caches ]; then echo 3 >/proc/sys/vm/drop_caches
  else sudo -n sh -c 'echo 3 >/proc/sys/vm/drop_caches' 2>/dev/null; fi
}
# COLD=0 leaves the page cache alone, as on a machine that others use.
if [ "${COLD:-1}" != 0 ] && drop_page_cache; then
  echo "Cold page cache: one click alone after the page cache was dropped (the program started before the"
  echo "click, nothing of the tree read), median of $RUNS, seconds:"
  printf '%-24s %6s %7s\n' corpus rows click
  cold_row() {  # label folder patterns text [exe]
    local rows click
    for _ in $(seq "$RUNS"); do
      drop_page_cache
      wine "$window_bench" --one-click "$(winepath -w "$2" 2>/dev/null)" "$3" "$4" "${@:5}" 2>/dev/null | tr -d '\r'
    done | sort -t$'\t' -k2,2n | awk -F'\t' '{r[NR]=$1; c[NR]=$2} END {m=int((NR+1)/2); print r[m] "\t" c[m]}' |
      { IFS=$'\t' read -r rows click; printf '%-24s %6s %7s\n' "$1" "$rows" "$click"; }
  }
  for corpus in big many usr-include; do
    if [ "$corpus" = usr-include ]; then dir=/usr/include; else dir="$corpora/$corpus"; fi
    cold_row "$corpus * $never" "$dir" '*' $never
    [ -z "$baseline_exe" ] || cold_row "  baseline" "$dir" '*' $never "$baseline_exe"
  done
else
  echo "Cold page cache: not measured (COLD=0, or dropping the page cache needs root or sudo)"
fi

echo
echo "In memory, native (Google Benchmark), 64 MiB buffer:"
"$KESTRUNE_BUILD/bench/bench/finder_bench" --benchmark_min_time=0.3 2>/dev/null |
  awk '/^(insensitive|sensitive|memmem|double-byte)\// {print "  " $1 "  " $NF}'
echo
echo "In memory, i686 under Wine, 64 MiB buffer:"
wine "$KESTRUNE_BUILD/win/bench/win/finder_bench_win.exe" 2>/dev/null | tr -d '\r' | sed 's/^/  /'
echo
echo "Lowering in a multi-byte code page, i686 under Wine, 16 MiB of mixed text:"
for locale in $CHINESE_LOCALE hi_IN.UTF-8; do
  run_in_locale "$locale" wine "$KESTRUNE_BUILD/win/bench/win/lowering_bench.exe" 2>/dev/null | tr -d '\r' | sed 's/^/  /'
done
echo
echo "The tip beside a row, warm cache, first match at the end of the first MiB, median and most of $RUNS, ms:"
echo "  read: the line read in-process; shown: pointer on the row until the tooltip shows the line, less the hover time"
printf '  %-10s %8s %8s %8s %8s\n' file read 'most' shown 'most'
wine "$KESTRUNE_BUILD/win/bench/win/tip_bench.exe" "$RUNS" 2>/dev/null | tr -d '\r' |
  while IFS=$'\t' read -r file read readMost shown shownMost; do
    printf '  %-10s %8s %8s %8s %8s\n' "$file" "$read" "$readMost" "$shown" "$shownMost"
  done
