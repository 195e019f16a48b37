#!/bin/sh
# The release: cpack makes the zip file and the installer; the zip holds the two programs, the skin
# library and the README; the installer, run silently under wine, puts programs there that start.
# Usage: release_test.sh BUILD_DIR WINE_RUN VERSION
set -eu
build=$(realpath "$1")
wine_run=$(realpath "$2")
release=$3
cd "$build"
cpack > cpack.log 2>&1 || { cat cpack.log; exit 1; }
zip=$(ls brevund-txt2pdf-*-win64.zip)
listed=$(unzip -Z1 "$zip" | sed 's|^[^/]*/||' | sort | paste -sd ' ')
expected="README.md SkinH_VB6.dll brevund-txt2pdf.exe txt2pdf.exe"
[ "$listed" = "$expected" ] || { echo "the zip holds '$listed', not '$expected'"; exit 1; }
echo "ok: $zip holds $listed"

installer=$(ls brevund-txt2pdf-*-win64.exe 2> /dev/null || true)
if [ -z "$installer" ]; then
  echo "no installer (makensis missing)"
  exit 0
fi
target="$build/wineprefix/drive_c/brevund-release-test"
rm -rf "$target"
"$wine_run" "$installer" /S '/D=C:\brevund-release-test'
trap 'rm -rf "$target"' EXIT
for file in $expected; do
  [ -f "$target/$file" ] || { echo "the installer left out $file"; exit 1; }
done
version=$("$wine_run" 'C:\brevund-release-test\txt2pdf.exe' --version | tr -d '\r')
[ "$version" = "txt2pdf $release" ] || { echo "the installed txt2pdf says '$version'"; exit 1; }
echo "ok: $installer installs the release, and its txt2pdf says '$version'"
