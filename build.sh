#!/usr/bin/env bash
# Installs what the build and the tests need on Debian (when missing), then builds into build/.
# Usage: ./build.sh [extra cmake options]
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  # build
  build-essential cmake ninja-build pkg-config libgtest-dev qt6-base-dev libxcb1-dev libcli11-dev libdeflate-dev libpaper-dev
  # the default reading: decoding, composition, line breaking, fonts
  libharfbuzz-dev libfontconfig-dev libicu-dev libunibreak-dev zlib1g-dev fonts-dejavu-core fonts-wqy-zenhei
  # PDF readers for the tests
  qpdf poppler-utils mupdf-tools
  # the standard fonts' metrics, which pdf/standardfonts.py reads and a test checks against
  fonts-urw-base35 python3
  # the window under a real X server and window manager
  xvfb xauth openbox x11-utils fonts-wine
  # the benchmarks' timing (perf stat)
  linux-perf
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # locales built for the code page tests
  locales
  # checks of the Debian package, the desktop entry, the metainfo and the manual pages
  lintian desktop-file-utils appstream man-db
  # the Windows build, its tests under wine, its release zip and installer
  g++-mingw-w64-x86-64-posix wine wine64 xdotool nsis zip unzip
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build --parallel 2
