#!/usr/bin/env bash
# Builds brindelle.exe (and the Windows test programs) in build/win32, and the native tests in build/native.
# Usage: scripts/build.sh [win32|native|all] [targets...]   (default all; every target unless some are named)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
what=${1:-all}
shift $(( $# > 0 ))
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$what" = all ] || [ "$what" = win32 ]; then
  cmake -S . -B build/win32 --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/win32 -j"$jobs" "${targets[@]}"
fi
if [ "$what" = all ] || [ "$what" = native ]; then
  cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build build/native -j"$jobs" "${targets[@]}"
fi
