#!/usr/bin/env bash
# Installs the Debian packages that building and testing Kestrune need, and
# nothing when they are all present already. With --bench, also what
# bench/run.sh needs beyond that.
set -euo pipefail

bench=0
for arg in "$@"; do
  case $arg in
    --bench) bench=1 ;;
    *) echo "usage: $0 [--bench]" >&2; exit 2 ;;
  esac
done

need=()
have() { command -v "$1" >/dev/null 2>&1; }
have python3 || need+=(python3)
have i686-w64-mingw32-g++ || need+=(g++-mingw-w64-i686)
have i686-w64-mingw32-g++-posix || need+=(g++-mingw-w64-i686-posix)
have wine || need+=(wine)
have Xvfb || need+=(xvfb)
have cmake || need+=(cmake)
have g++ || need+=(g++)
have xwd || need+=(x11-apps)
have convert || need+=(imagemagick)
have chattr || need+=(e2fsprogs)
[ -d /usr/src/googletest ] || need+=(googletest)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# zlib, which inflates documents' parts: static for the Windows program, the
# system's for the native tests.
[ -f /usr/i686-w64-mingw32/lib/libz.a ] || need+=(libz-mingw-w64-dev)
[ -f /usr/include/zlib.h ] || need+=(zlib1g-dev)
# The Japanese locale's sources, for the double-byte code page tests.
[ -f /usr/share/i18n/locales/ja_JP ] || need+=(locales)
have clang++ || need+=(clang)
have ld.lld || need+=(lld)  # links the clang build for Windows
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
# Marlett for the title bar's buttons, Tahoma Bold for captions; use_private_prefix
# copies them into the prefix, where Wine looks for them.
[ -f /usr/share/wine/fonts/marlett.ttf ] || need+=(fonts-wine)
if [ $bench = 1 ]; then
  have rg || need+=(ripgrep)  # the native reference figures
  have bc || need+=(bc)
fi
# 32-bit Wine: the i386 loader and libraries.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'ok installed'; then
  need+=(wine32:i386)
fi

# A locale without a legacy code page, under which Wine's ANSI code page is
# UTF-8 (65001), for the tests of that code page.
utf8_locale=hi_IN
make_locale=
locale -a 2>/dev/null | grep -qix "$utf8_locale.utf8" || make_locale=1
if [ -n "$make_locale" ] && [ ! -f /usr/share/i18n/locales/$utf8_locale ]; then need+=(locales); fi

[ ${#need[@]} -eq 0 ] && [ -z "$make_locale" ] && exit 0

if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" wine64 >/dev/null
fi
if [ -n "$make_locale" ]; then
  echo "Making the locale $utf8_locale.UTF-8"
  $sudo localedef -i $utf8_locale -f UTF-8 $utf8_locale.UTF-8
fi
