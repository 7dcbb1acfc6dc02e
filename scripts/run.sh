#!/usr/bin/env bash
# Builds brindelle.exe and runs it under Wine. With DISPLAY set it runs on that display with the given
# parameters until you end it. Without DISPLAY it runs on a private virtual display beside a few demo
# windows, saves a screenshot (build/screenshot.png, or the path in SCREENSHOT), and ends the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
log() { echo "run.sh: $*" >&2; }
bash scripts/install-deps.sh
# The first build takes a while: its progress goes to stderr, beside the program's own output.
log "building brindelle.exe and the demo windows in build/win32"
bash scripts/build.sh win32 brindelle demo_windows >&2
source scripts/wine-env.sh
source scripts/xvfb.sh
exe=build/win32/brindelle.exe
prefix() {
  bash scripts/wine-prefix.sh --check || log "preparing the Wine prefix $WINEPREFIX (the first time takes a while)"
  bash scripts/wine-prefix.sh
}

if [ -n "${DISPLAY:-}" ]; then
  prefix
  log "running on $DISPLAY, in the Wine desktop of $WINEPREFIX: it lists the windows open there when it starts"
  log "(F5 lists those opened since; keys go to the active Wine window: Brindelle as it starts, or with Hotkey= once its key has shown it)"
  log "where another window has taken the activation, run this again: a second start brings the running one forward and ends"
  log "to end it: Escape or its cancel button, \"Annuler (Echap)\" by default (with Hotkey=, which only hides it, its close box or Alt+F4), or Ctrl+C here"
  exec wine "$exe" "$@"
fi

shot=${SCREENSHOT:-$root/build/screenshot.png}
cleanup() { wineserver -k 2>/dev/null || true; stop_xvfb; }
trap cleanup EXIT
start_xvfb
log "running on the virtual display $DISPLAY beside a few demo windows"
prefix
demo_out=$(mktemp)
wine build/win32/demo_windows.exe open >"$demo_out" 2>/dev/null &
for _ in $(seq 300); do grep -q ready "$demo_out" && break; sleep 0.1; done
wine "$exe" "$@" &
wine build/win32/demo_windows.exe wait
import -window root -crop 1024x768+0+0 "$shot"
wine build/win32/demo_windows.exe close
rm -f "$demo_out"
echo "Brindelle ran on a virtual display; screenshot saved to $shot"
