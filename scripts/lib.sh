# Shared by run.sh, test.sh and the benchmarks: the build, the private Wine
# prefix and the virtual display. Source it; it defines functions only.

KESTRUNE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KESTRUNE_BUILD=$KESTRUNE_ROOT/build  # the presets build here
STARTED_PIDS=()

log() { printf '%s\n' "$*" >&2; }

# Builds a configured tree; drops only the progress lines, so that every
# compiler message shows, whichever generator prints it where.
build_tree() {
  cmake --build "$1" -j"$(nproc)" "${@:2}" | sed -E '/^\[ *[0-9]+(%|\/[0-9]+)\] /d'
  return "${PIPESTATUS[0]}"
}

# Configures and builds one tree of CMakePresets.json, under build/NAME.
build_preset() {
  (cd "$KESTRUNE_ROOT" && cmake --preset "$1" >/dev/null) && build_tree "$KESTRUNE_BUILD/$1"
}

# The program, its Windows test programs and benchmarks (mingw-w64, i686).
build_windows() { build_preset win; }

# The same target with a second compiler, clang, warnings as errors, so that
# code that only one of the two accepts fails here. Built, not run.
build_windows_clang() { build_preset clang; }

# The native tree, built with clang, AddressSanitizer and UBSan: the unit
# tests of the text rules and the fuzz targets.
build_native() { build_preset native; }

# A 32-bit prefix of the project's own, made once and reused; never ~/.wine.
use_private_prefix() {
  export WINEPREFIX="$KESTRUNE_BUILD/wineprefix"
  export WINEARCH=win32
  export WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
  make_prefix "$WINEPREFIX"
}

# Makes the prefix at $1 once, as the private one is made.
make_prefix() {
  local prefix=$1
  if [ ! -f "$prefix/.kestrune-ready" ]; then
    log "Making the private Wine prefix $prefix (once)..."
    rm -rf "$prefix"
    mkdir -p "$prefix"
    WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1
    # Without a window manager, every DestroyWindow of a managed window waits
    # about two seconds; unmanaged windows close at once.
    WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
    touch "$prefix/.kestrune-ready"
  fi
  # Wine finds the fonts of Debian's fonts-wine only in the prefix's own
  # C:\windows\Fonts; without Marlett the title bar's buttons read "0 1 r".
  # A marker of its own, so that prefixes made before this get them too.
  if [ ! -f "$prefix/.kestrune-fonts" ]; then
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/"
    touch "$prefix/.kestrune-fonts"
  fi
  # A program that crashes (the interpreter of a listing that never ends)
  # gets Wine's debugger, which on a display waits behind a crash dialog
  # that nobody here closes; without it, the crash ends the process, as it
  # does on a Windows that shows no error box.
  if [ ! -f "$prefix/.kestrune-no-crash-dialog" ]; then
    WINEPREFIX=$prefix wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
      >/dev/null 2>&1
    touch "$prefix/.kestrune-no-crash-dialog"
  fi
}

# A second private prefix, with a wineserver of its own once started: a copy
# of the program in it is as apart from one in the first as a copy on
# another machine or in another session that shares a folder. Call after
# use_private_prefix.
SECOND_PREFIX=$KESTRUNE_BUILD/wineprefix2
make_second_prefix() { make_prefix "$SECOND_PREFIX"; }

# A locale by its name (language_COUNTRY.CHARSET), from which Wine takes a
# process's ANSI and OEM code pages. A system without it gets one of the
# project's own, made once under build/locale from Debian's locales package
# and found through LOCPATH, so that no root rights are needed.
make_locale() {
  local name=$1
  local bare=${name,,}
  bare=${bare//-/}
  if locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$bare"; then return 0; fi
  local dir="$KESTRUNE_BUILD/locale"
  [ -d "$dir/$name" ] && return 0
  log "Making the $name locale under $dir (once)..."
  mkdir -p "$dir"
  local making
  making=$(mktemp -d "$dir/.making.XXXXXX")
  localedef -i "${name%%.*}" -f "${name#*.}" "$making/$name"
  # Another run may have finished first; either copy is the same.
  mv -T "$making/$name" "$dir/$name" 2>/dev/null || true
  rm -rf "$making"
}

# Runs a command under a locale (this shell keeps its own).
run_in_locale() {
  local name=$1
  shift
  make_locale "$name"
  local where=()
  if [ -d "$KESTRUNE_BUILD/locale/$name" ]; then where=(LOCPATH="$KESTRUNE_BUILD/locale"); fi
  env "${where[@]}" LANG="$name" LC_ALL="$name" "$@"
}

# The Japanese locale, under which Wine gives a process the ANSI and OEM
# code page 932 (Shift-JIS, a double-byte one).
JAPANESE_LOCALE=ja_JP.UTF-8
make_japanese_locale() { make_locale $JAPANESE_LOCALE; }
run_in_japanese_locale() { run_in_locale $JAPANESE_LOCALE "$@"; }

# The Chinese (PRC) locale: code page 936 (GBK), double-byte like 949 and
# 950, whose lead bytes reach down to 0x81. Wine takes the code page from the
# language and country alone: zh_CN.GBK gives 936 as well, ko_KR 949 and
# zh_TW 950, with either charset.
CHINESE_LOCALE=zh_CN.UTF-8

# Keeps the prefix's wineserver up between the many short wine processes.
# The first program also starts Wine's services, which live on with the
# server: start them here, away from the pipes of a test runner, which would
# otherwise stay open after the test's own process has ended.
start_wineserver() {
  wineserver -p
  WINESERVER_STARTED=1
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# A virtual display on a free number; sets DISPLAY.
start_xvfb() {
  local fd_file
  fd_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
  STARTED_PIDS+=($!)
  local waited=0
  while [ ! -s "$fd_file" ]; do
    sleep 0.1
    waited=$((waited + 1))
    if [ $waited -gt 100 ]; then log "Xvfb did not start"; return 1; fi
  done
  export DISPLAY=":$(head -n1 "$fd_file")"
  rm -f "$fd_file"
}

# Stops only what this script started, by id, and this prefix's wineserver.
stop_started() {
  if [ "${WINESERVER_STARTED:-0}" = 1 ]; then wineserver -k 2>/dev/null || true; fi
  local pid
  for pid in "${STARTED_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${STARTED_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
}
