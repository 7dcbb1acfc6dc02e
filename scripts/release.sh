#!/usr/bin/env bash
# Builds the release of the current commit: out/brindelle.exe, out/brindelle-VERSION.zip with it, the
# user README and the licence in one folder, brindelle-VERSION/, and their SHA-256 sums (VERSION is the
# one in project() in CMakeLists.txt).
# The same commit gives the same bytes wherever it is built: the exe carries no time stamp, and the zip's
# file times are the last commit's (SOURCE_DATE_EPOCH, when not given), its order and modes fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
log() { echo "release.sh: $*" >&2; }

bash scripts/install-deps.sh
# A first build takes a while: its progress goes to stderr, as the steps after it do.
log "building brindelle.exe in build/win32"
bash scripts/build.sh win32 brindelle >&2
version=$(cat build/win32/version.txt)
[ -n "$version" ] || { log "no version in build/win32/version.txt"; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
[ -z "$(git status --porcelain --untracked-files=no 2>/dev/null)" ] ||
  log "warning: uncommitted changes; this release is not that of commit $(git rev-parse --short HEAD)"

top=$(mktemp -d)
trap 'rm -rf "$top"' EXIT
# One folder in the zip, so that "Extract here" puts nothing else beside the zip.
folder=brindelle-$version
stage=$top/$folder
mkdir "$stage"
# The exe is linked stripped already (-s): strip would only write a new time stamp into it.
cp build/win32/brindelle.exe "$stage/brindelle.exe"
# The texts get CR LF line ends, which every Notepad shows as lines, and .txt names that open in it. The
# user README is UTF-8 with a byte-order mark, by which Notepad (Windows 7 on) knows it, so that the
# program's French words keep their accents; its title's underline is made as long as the title.
{
  printf '\xEF\xBB\xBF'
  sed -e 's/\r$//' -e "s/@VERSION@/$version/g" docs/USER-README.txt |
    awk 'NR == 1 { title = length($0) } NR == 2 && /^=+$/ { $0 = sprintf("%*s", title, ""); gsub(/ /, "=") } { print }' 
  printf '\nThis release: brindelle.exe, %s bytes, SHA-256 %s\n' "$(stat -c %s "$stage/brindelle.exe")" \
    "$(sha256sum "$stage/brindelle.exe" | cut -d' ' -f1)"
} | sed 's/$/\r/' >"$stage/README.txt"
sed -e 's/\r$//' -e 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
chmod 0755 "$stage" "$stage/brindelle.exe"
chmod 0644 "$stage/README.txt" "$stage/LICENSE.txt"
# Zip keeps local times: in UTC they are the commit's on every machine. -X leaves out the owner and the
# extra time fields; the files go in the order named.
export TZ=UTC
touch -d "@$SOURCE_DATE_EPOCH" "$stage" "$stage/brindelle.exe" "$stage/README.txt" "$stage/LICENSE.txt"
zip_name=brindelle-$version.zip
mkdir -p out
rm -f "out/$zip_name"
log "packing out/$zip_name: $folder/ with brindelle.exe, README.txt and LICENSE.txt"
(cd "$top" && zip -q -X -9 "$root/out/$zip_name" "$folder/" "$folder/brindelle.exe" "$folder/README.txt" "$folder/LICENSE.txt")
cp "$stage/brindelle.exe" out/brindelle.exe
(cd out && sha256sum "$zip_name" >"$zip_name.sha256" && sha256sum brindelle.exe >brindelle.exe.sha256)
echo "out/brindelle.exe: $(stat -c %s out/brindelle.exe) bytes, SHA-256 $(cut -d' ' -f1 out/brindelle.exe.sha256)"
echo "out/$zip_name: SHA-256 $(cut -d' ' -f1 "out/$zip_name.sha256")"
