#!/usr/bin/env bash
# Creates the Wine prefix the project runs in: a 1024x768 virtual desktop (focus and Z order behave as on
# Windows) and no crash debugger (a crash ends the program instead of waiting forever).
# Needs a display in DISPLAY.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
stamp="$WINEPREFIX/.brindelle-prefix"
[ -e "$stamp" ] && exit 0
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
           'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
  wine reg add "$key" /v Debugger /d '' /f >/dev/null 2>&1 || true
  wine reg add "$key" /v Auto /d 0 /f >/dev/null 2>&1 || true
done
wineserver -w
touch "$stamp"
