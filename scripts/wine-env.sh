#!/usr/bin/env bash
# Sourced by the scripts that run programs under Wine: the tests' own prefix, quiet Wine, and a display.
BRINDELLE_ROOT=${BRINDELLE_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$BRINDELLE_ROOT/build/wineprefix}
export WINEARCH=${WINEARCH:-win32}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
