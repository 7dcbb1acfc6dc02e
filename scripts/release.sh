#!/usr/bin/env bash
# Builds the release: the stripped brindelle.exe, out/brindelle-0.2.zip with it and the user README,
# and the zip's SHA-256 in out/brindelle-0.2.zip.sha256.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh win32 >/dev/null
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p out
cp build/win32/brindelle.exe "$stage/brindelle.exe"
i686-w64-mingw32-strip "$stage/brindelle.exe"
cp docs/USER-README.txt "$stage/README.txt"
printf '\nThis release: brindelle.exe, %s bytes, SHA-256 %s\n' "$(stat -c %s "$stage/brindelle.exe")" \
  "$(sha256sum "$stage/brindelle.exe" | cut -d' ' -f1)" >>"$stage/README.txt"
rm -f out/brindelle-0.2.zip
(cd "$stage" && TZ=UTC touch -t 202612220000 brindelle.exe README.txt && zip -qX -9 "$root/out/brindelle-0.2.zip" brindelle.exe README.txt)
cp "$stage/brindelle.exe" out/brindelle.exe
(cd out && sha256sum brindelle-0.2.zip > brindelle-0.2.zip.sha256 && sha256sum brindelle.exe > brindelle.exe.sha256)
echo "out/brindelle.exe: $(stat -c %s out/brindelle.exe) bytes"
cat out/brindelle-0.2.zip.sha256
