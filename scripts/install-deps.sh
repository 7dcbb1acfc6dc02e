#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian machine: MinGW-w64 i686, Wine 32-bit with its
# fonts, Xvfb, sanitizer runtimes.
set -euo pipefail

need=()
command -v i686-w64-mingw32-g++-posix >/dev/null 2>&1 || command -v i686-w64-mingw32-g++ >/dev/null 2>&1 || need+=(g++-mingw-w64-i686)
command -v Xvfb >/dev/null 2>&1 || need+=(xvfb)
command -v import >/dev/null 2>&1 || need+=(imagemagick)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v clang++ >/dev/null 2>&1 || need+=(clang)
command -v valgrind >/dev/null 2>&1 || need+=(valgrind)
command -v zip >/dev/null 2>&1 || need+=(zip)
# Marlett (the caption buttons) and Tahoma, copied into each Wine prefix by scripts/wine-prefix.sh.
[ -e /usr/share/wine/fonts/marlett.ttf ] || need+=(fonts-wine)
# CJK (and the dot of an unsaved document) for titles that Tahoma lacks, linked to it by scripts/wine-prefix.sh.
[ -e /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || need+=(fonts-wqy-microhei)
[ -e /usr/src/googletest/CMakeLists.txt ] || [ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev googletest)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
wine_ok=1
command -v wine >/dev/null 2>&1 || wine_ok=0
dpkg -s wine32:i386 >/dev/null 2>&1 || wine_ok=0

if [ ${#need[@]} -eq 0 ] && [ $wine_ok -eq 1 ]; then
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages (${need[*]} wine wine32:i386); run as root or install them" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ $wine_ok -eq 0 ]; then
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  need+=(wine wine32:i386)
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
