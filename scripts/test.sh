#!/usr/bin/env bash
# Builds everything and runs every test: the native unit tests, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer with the fuzz target, once under valgrind, and the end-to-end cases on the
# real brindelle.exe under Wine. Exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
step() { printf '\n== %s\n' "$*"; }

step "installing what is missing"
bash scripts/install-deps.sh

step "building brindelle.exe and the native tests"
bash scripts/build.sh all

step "unit tests"
ctest --test-dir build/native --output-on-failure -j"$jobs"

step "unit tests and fuzzing under AddressSanitizer and UndefinedBehaviorSanitizer"
CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DBRINDELLE_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" >/dev/null
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

step "unit tests under valgrind"
valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  build/native/tests/unit_tests --gtest_brief=1

step "end-to-end tests on brindelle.exe under Wine"
ctest --test-dir build/win32 --output-on-failure

step "all tests passed"
