#!/usr/bin/env bash
# Installs what is missing on Debian, then builds into build/.
#   ./build.sh [cmake options]          what building and converting need: the compiler, CMake, Qt, the
#                                       text and font libraries, fonts; the tests are not built
#   ./build.sh --tests [cmake options]  also what the whole test suite needs (GoogleTest, the PDF readers,
#                                       a window system for the window tests, locales), the Windows build
#                                       and its tests under wine, fuzzing, sanitizers, the package checks
#                                       and the benchmarks' timing; the tests are built
set -euo pipefail
cd "$(dirname "$0")"

tests=OFF
if [ "${1:-}" = --tests ]; then
  tests=ON
  shift
fi

packages=(
  # build
  build-essential cmake ninja-build pkg-config qt6-base-dev libxcb1-dev libcli11-dev libdeflate-dev libpaper-dev
  # the default reading: decoding, composition, line breaking, fonts
  libharfbuzz-dev libfontconfig-dev libicu-dev libunibreak-dev zlib1g-dev fonts-dejavu-core fonts-wqy-zenhei
)
if [ "$tests" = ON ]; then
  packages+=(
    # the tests, and the PDF readers they hold the files against
    libgtest-dev qpdf poppler-utils mupdf-tools
    # the standard fonts' metrics, which pdf/standardfonts.py reads and a test checks against
    fonts-urw-base35 python3
    # a colour emoji font of bitmaps only, which the default reading must pass over
    fonts-noto-color-emoji
    # outline fonts of the complex scripts, and HarfBuzz's own shaper to hold the drawn glyphs against
    fonts-noto-core libharfbuzz-bin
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
fi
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

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVUND_WITH_TESTS=$tests "$@" >/dev/null
cmake --build build --parallel 2
