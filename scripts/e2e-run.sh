#!/usr/bin/env bash
# Runs the end-to-end cases (tests/e2e) on the real brindelle.exe under Wine, on a private Xvfb display
# and in a Wine prefix of their own, and cleans all of it up afterwards, also on failure or interrupt.
#
#   scripts/e2e-run.sh [gtest options]   build first (scripts/build.sh win32), then run every case, or some:
#     scripts/e2e-run.sh --gtest_filter='PopupMenu.*'                 one suite
#     scripts/e2e-run.sh --gtest_filter='Ending.*'                    a table's suite: its rows are Ways/Ending.*/...
#     scripts/e2e-run.sh --gtest_filter='Ending.*/AltF4'              one row of it
#     scripts/e2e-run.sh --gtest_filter=MainWindow.TitleFrameSizeAndPlace   one case
#     scripts/e2e-run.sh --gtest_list_tests                           every name, the other sessions' suites included
#   A pattern naming a suite also selects its table rows (Ending.* adds */Ending.*), and a filter that
#   selects no case fails.
#   ctest --test-dir build/win32 -R e2e --output-on-failure          the same through CTest, one test per suite;
#     ctest -R 'e2e\.Ending' runs one suite (CTest adds the session tests that open and close the display
#     and Wine; a pattern that also names e2e.session matches the 144-DPI and code page 932 sessions' too).
#
# CTest uses the three steps separately: `start` (display, prefix, Wine session), `run [gtest options]`,
# `stop`. A watchdog ends the session when the process that started it (ctest) is gone, so an interrupted
# ctest leaves no Xvfb or Wine process behind.
#
# Environment: E2E_BUILD (default build/win32), E2E_DRIVER and E2E_EXE (default inside E2E_BUILD),
# E2E_WINEPREFIX (default $E2E_BUILD/e2e/wineprefix), E2E_RUN_TIMEOUT seconds for one driver run (default 900),
# E2E_DPI (default 96): the screen's DPI. `E2E_DPI=144 scripts/e2e-run.sh` runs the HighDpi suite in a prefix
# whose screen is at 144 DPI. E2E_CODEPAGE (default 1252): the ANSI code page; `E2E_CODEPAGE=932
# scripts/e2e-run.sh` runs the DoubleByteCodePage suite in a prefix of its own, with Japanese as the
# locale. Without a filter, a run at 96 DPI and code page 1252 runs every suite but those two.
set -uo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${E2E_BUILD:-$root/build/win32}
driver=${E2E_DRIVER:-$build/tests/e2e/brindelle_e2e.exe}
exe=${E2E_EXE:-$build/brindelle.exe}
# A scaled screen, and another code page, each have a prefix and a session of their own, and a suite
# (HighDpi, DoubleByteCodePage) that the other runs leave out.
export BRINDELLE_DPI=${E2E_DPI:-96}
scaled=
[ "$BRINDELLE_DPI" = 96 ] || scaled=$BRINDELLE_DPI
export BRINDELLE_CODEPAGE=${E2E_CODEPAGE:-1252}
# Wine takes each process's ANSI code page from its locale: 1252 from the C locale.
case $BRINDELLE_CODEPAGE in
  1252) export LC_ALL=C LANG=C; codepage= ;;
  932) export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8; codepage=932 ;;
  *) echo "e2e: E2E_CODEPAGE is 1252 or 932, not $BRINDELLE_CODEPAGE" >&2; exit 2 ;;
esac
suffix=${scaled:+-${scaled}dpi}${codepage:+-cp$codepage}
session=$build/e2e/session$suffix
export WINEPREFIX=${E2E_WINEPREFIX:-$build/e2e/wineprefix$suffix}
source "$root/scripts/wine-env.sh"
source "$root/scripts/xvfb.sh"

log() { echo "e2e: $*" >&2; }

stop_session() {
  [ -d "$session" ] || return 0
  if [ -f "$session/env" ]; then
    # shellcheck disable=SC1091
    source "$session/env"
    wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
    stop_xvfb
  fi
  if [ -f "$session/watchdog.pid" ]; then
    local watchdog
    watchdog=$(cat "$session/watchdog.pid")
    [ "$watchdog" != "$$" ] && kill "$watchdog" 2>/dev/null
  fi
  rm -rf "$session"
}

# Starts Xvfb on a free display, creates the prefix if it is missing, keeps one wineserver for the whole
# session and starts the Wine desktop. $1: the process whose end also ends the session.
start_session() {
  local owner=$1
  stop_session
  mkdir -p "$session"
  # In a session of its own, detached from the caller: the display outlives the ctest step that starts it.
  start_xvfb --setsid --log "$session/xvfb.log" || return 1
  printf 'export DISPLAY=%q XVFB_PID=%q WINEPREFIX=%q\n' "$DISPLAY" "$XVFB_PID" "$WINEPREFIX" >"$session/env"
  # Detached from the caller's output, or ctest would wait for it as for the test itself.
  setsid bash -c 'while kill -0 "$1" 2>/dev/null; do sleep 1; done; exec bash "$2" stop' watchdog "$owner" \
    "${BASH_SOURCE[0]}" </dev/null >/dev/null 2>&1 &
  echo $! >"$session/watchdog.pid"
  if ! bash "$root/scripts/wine-prefix.sh" --check; then
    log "preparing the Wine prefix $WINEPREFIX"
  fi
  if ! bash "$root/scripts/wine-prefix.sh" </dev/null >>"$session/wine.log" 2>&1; then
    log "could not create the Wine prefix (see $session/wine.log)"
    return 1
  fi
  wineserver -p </dev/null >>"$session/wine.log" 2>&1
  # The first program starts the desktop; Wine's own processes keep whatever output they inherit.
  if [ -f "$driver" ]; then
    wine "$driver" --gtest_list_tests </dev/null >>"$session/wine.log" 2>&1
  else
    wine cmd /c exit </dev/null >>"$session/wine.log" 2>&1
  fi
  log "session on display $DISPLAY, prefix $WINEPREFIX"
}

run_driver() {
  if [ ! -f "$driver" ] || [ ! -f "$exe" ]; then
    log "build first: missing $driver or $exe (scripts/build.sh win32)"
    return 2
  fi
  timeout -k 10 "${E2E_RUN_TIMEOUT:-900}" wine "$driver" --exe="$exe" "$@"
}

# After an abnormal end (killed, timed out) whatever the driver started may still run: end it all,
# the desktop included; the next run starts a fresh one.
reset_wine_after() {
  local rc=$1
  if [ "$rc" -ge 124 ]; then
    log "the driver ended abnormally ($rc); ending every Wine process of the session"
    wineserver -k >/dev/null 2>&1
    timeout 20 wineserver -w >/dev/null 2>&1
    wineserver -p </dev/null >/dev/null 2>&1
  fi
}

mode=all
case "${1:-}" in
  start|run|stop) mode=$1; shift ;;
esac

case $mode in
  start)
    start_session "$PPID"
    ;;
  stop)
    stop_session
    ;;
  run)
    if [ ! -f "$session/env" ]; then
      log "no session: run '$0 start' first (ctest does it through the e2e_session fixture)"
      exit 2
    fi
    # shellcheck disable=SC1091
    source "$session/env"
    output=$(mktemp)
    trap 'rm -f "$output"' EXIT
    # Into a file, not ctest's pipe, which a Wine process started meanwhile could keep open.
    run_driver "$@" </dev/null >"$output" 2>&1
    rc=$?
    cat "$output"
    reset_wine_after "$rc"
    exit "$rc"
    ;;
  all)
    trap stop_session EXIT
    trap 'exit 130' INT TERM
    start_session "$$" || exit 1
    # Without a filter a run leaves out the suites of the other sessions; a listing names every case.
    if [[ " $* " != *" --gtest_filter="* && " $* " != *" --gtest_list_tests "* ]]; then
      if [ -n "$scaled" ]; then set -- --gtest_filter='HighDpi.*' "$@"
      elif [ -n "$codepage" ]; then set -- --gtest_filter='DoubleByteCodePage.*' "$@"
      else set -- --gtest_filter='-HighDpi.*:DoubleByteCodePage.*' "$@"; fi
    fi
    run_driver "$@" </dev/null
    exit $?
    ;;
esac
