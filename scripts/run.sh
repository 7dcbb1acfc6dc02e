#!/usr/bin/env bash
# Builds brindelle.exe and runs it under Wine. With DISPLAY set it runs on that display with the given
# parameters until you end it. Without DISPLAY it runs on a private virtual display beside a few demo
# windows, saves a screenshot (build/screenshot.png, or the path in SCREENSHOT), and ends the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh win32 >/dev/null
source scripts/wine-env.sh
source scripts/xvfb.sh
exe=build/win32/brindelle.exe

if [ -n "${DISPLAY:-}" ]; then
  bash scripts/wine-prefix.sh
  exec wine "$exe" "$@"
fi

shot=${SCREENSHOT:-$root/build/screenshot.png}
cleanup() { wineserver -k 2>/dev/null || true; stop_xvfb; }
trap cleanup EXIT
start_xvfb
bash scripts/wine-prefix.sh
demo_out=$(mktemp)
wine build/win32/demo_windows.exe open >"$demo_out" 2>/dev/null &
for _ in $(seq 100); do grep -q ready "$demo_out" && break; sleep 0.1; done
wine "$exe" "$@" &
wine build/win32/demo_windows.exe wait
import -window root -crop 1024x768+0+0 "$shot"
wine build/win32/demo_windows.exe close
rm -f "$demo_out"
echo "Brindelle ran on a virtual display; screenshot saved to $shot"
