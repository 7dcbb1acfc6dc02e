#!/usr/bin/env bash
# Runs the benchmarks (bench/) on the real brindelle.exe under Wine, on a private Xvfb display and in a
# Wine prefix of their own, prints the markdown result and keeps it in build/bench/results.md.
#
#   scripts/bench.sh           the full run (about 30 minutes on 15 cores, a few of them opening 5,000 windows)
#   scripts/bench.sh quick     few runs of each, to try the harness itself; the figures are rough
#   BENCH_WINDOWS=20,300 scripts/bench.sh quick    a small run, about a minute
#
# Environment: BENCH_WINDOWS, only the desktops of these numbers of shown windows (of 20, 100, 300, 1000,
# 2000 and 5000, joined by commas): every table then has a row for each number, which says "not run at
# this size" where its benchmark does not run on that desktop, and a table with none says where it runs;
# BENCH_ONLY, some benchmarks alone, joined by commas, the others' tables left out: refresh, startup,
# typing, resident (the resident key beside the resident floor's, F5 and a cold start, and the tap with
# Switch=OnRelease where the build takes it) and footprint (memory over 1,000 refreshes and 1,000
# resident uses); BENCH_BASELINE, another build of brindelle.exe (say the one before a change; absolute,
# or from the work tree), whose refresh and start-up are then timed against this one's
# (`BENCH_ONLY=refresh,startup` to pair two builds alone); BENCH_EXE, another build to time in this tree's place (with BENCH_BASELINE, two
# older builds paired); BENCH_WALK=chain, the floors and the timed walks take the windows by the GetWindow
# chain with titles by GetWindowTextA, as builds before the EnumWindows snapshot did (default: snapshot,
# one EnumWindows with titles by GetWindowTextW; the full floors always take their two snapshots, by
# EnumWindows, the resident floor's by EnumDesktopWindows); BENCH_TIMEOUT seconds for the driver
# (default 5400).
# Progress goes to stderr.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mode=
case "${1:-}" in
  "") ;;
  quick|--quick) mode=quick ;;
  -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "usage: scripts/bench.sh [quick]" >&2; exit 2 ;;
esac

walk=()
case "${BENCH_WALK:-snapshot}" in
  chain) ;;
  snapshot) walk=(--walk=snapshot) ;;
  *) echo "bench.sh: BENCH_WALK is chain or snapshot, not ${BENCH_WALK}" >&2; exit 2 ;;
esac

only=()
if [ -n "${BENCH_ONLY:-}" ]; then
  for one in ${BENCH_ONLY//,/ }; do
    case "$one" in
      refresh|startup|typing|resident|footprint) ;;
      *) echo "bench.sh: BENCH_ONLY names refresh, startup, typing, resident or footprint, not ${one}" >&2; exit 2 ;;
    esac
  done
  only=("--only=$BENCH_ONLY")
fi
windows=()
if [ -n "${BENCH_WINDOWS:-}" ]; then
  [[ "$BENCH_WINDOWS" =~ ^[0-9]+(,[0-9]+)*$ ]] || { echo "bench.sh: BENCH_WINDOWS is numbers joined by commas, not ${BENCH_WINDOWS}" >&2; exit 2; }
  windows=("--windows=$BENCH_WINDOWS")
fi

build=build/bench
began=$(date +%s)
log() { echo "bench.sh: $*" >&2; }

log "installing what is missing"
bash scripts/install-deps.sh

log "building in $build"
cmake -S . -B "$build" --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target brindelle bench_driver bench_icon_host bench_floor >/dev/null

export WINEPREFIX=$root/build/wineprefix-bench
# The same code page as the tests: Wine takes it from the C locale.
export LC_ALL=C LANG=C
source scripts/wine-env.sh
source scripts/xvfb.sh

out=$(mktemp)
# Every Wine process of the prefix and the display go, however the run ends.
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  timeout 20 wineserver -w >/dev/null 2>&1 || true
  stop_xvfb
  rm -f "$out"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb
log "display $DISPLAY, prefix $WINEPREFIX"
bash scripts/wine-prefix.sh --check || log "preparing the Wine prefix (the first time takes a while)"
bash scripts/wine-prefix.sh </dev/null >/dev/null 2>&1
# One wineserver for the whole run, and the desktop started before anything is timed.
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1

exe=$(winepath -w "$(realpath "${BENCH_EXE:-$root/$build/brindelle.exe}")" 2>/dev/null)
baseline=()
[ -z "${BENCH_BASELINE:-}" ] || baseline=("--baseline=$(winepath -w "$(realpath "$BENCH_BASELINE")" 2>/dev/null)")
log "running the benchmarks${mode:+ ($mode)}"
rc=0
timeout -k 10 "${BENCH_TIMEOUT:-5400}" wine "$build/bench/bench_driver.exe" "$exe" $mode "${baseline[@]}" "${walk[@]}" "${only[@]}" "${windows[@]}" </dev/null >"$out" || rc=$?
took=$(( $(date +%s) - began ))
{
  tr -d '\r' <"$out"
  printf 'Run: `%s%sscripts/bench.sh%s`, %d min %02d s in all (build included); %s, %s, %s cores, load %s.\n' \
    "${BENCH_WINDOWS:+BENCH_WINDOWS=$BENCH_WINDOWS }" "${BENCH_ONLY:+BENCH_ONLY=$BENCH_ONLY }" "${mode:+ $mode}" $((took / 60)) $((took % 60)) "$(date -u '+%Y-%m-%d %H:%M UTC')" "$(wine --version)" \
    "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
} >"$build/results.md"
cat "$build/results.md"
if [ "$rc" -ne 0 ]; then
  log "the driver ended with $rc"
  exit "$rc"
fi
