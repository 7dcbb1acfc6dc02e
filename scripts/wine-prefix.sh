#!/usr/bin/env bash
# Creates the Wine prefix the project runs in: a 1024x768 virtual desktop (focus and Z order behave as on
# Windows), no crash debugger (a crash ends the program instead of waiting forever), and Wine's own fonts
# from fonts-wine in its Fonts folder, the one place Wine finds them: Marlett draws the caption buttons
# (without it they read as letters) and Tahoma is the dialog font. Characters that Tahoma lacks (CJK)
# come from WenQuanYi Micro Hei, which fontconfig offers and a system link ties to Tahoma, as Windows
# ties its own Asian fonts to it. Needs a display in DISPLAY.
# BRINDELLE_DPI (default 96) sets the screen's DPI, for a prefix that stands for a scaled screen.
#
#   scripts/wine-prefix.sh           creates the prefix, or brings one made by an older version up to date
#   scripts/wine-prefix.sh --check   exits 0 when the prefix is up to date, 1 when the above has work to do
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
# The stamp holds the layout's version: raise it with every change below, and older prefixes follow.
layout=3
dpi=${BRINDELLE_DPI:-96}
stamp="$WINEPREFIX/.brindelle-prefix"
up_to_date() { [ "$(cat "$stamp" 2>/dev/null)" = "$layout $dpi" ]; }
if [ "${1:-}" = --check ]; then
  up_to_date
  exit
fi
up_to_date && exit 0
mkdir -p "$WINEPREFIX"
# A prefix with a stamp was made whole once; without one it is new, or its creation was cut short.
[ -e "$stamp" ] || wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
for key in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
           'HKLM\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug'; do
  wine reg add "$key" /v Debugger /d '' /f >/dev/null 2>&1 || true
  wine reg add "$key" /v Auto /d 0 /f >/dev/null 2>&1 || true
done
# Programs read the DPI from both keys: GetDeviceCaps(LOGPIXELSY), and the size of the stock fonts.
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
done
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v Tahoma /t REG_MULTI_SZ \
  /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f >/dev/null 2>&1
fonts=$WINEPREFIX/drive_c/windows/Fonts
mkdir -p "$fonts"
cp /usr/share/wine/fonts/*.ttf "$fonts/"
wineserver -w
echo "$layout $dpi" >"$stamp"
