#!/usr/bin/env bash
# The Windows part of the tests: a virtual display with a window manager, the wine prefix made once,
# then ctest in the Windows build directory. Everything started here is stopped at the end.
# Usage: tests/win32/run-tests.sh BUILD_DIR [ctest options]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)

number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
openbox=""
stop() {
  WINEPREFIX="$build/wineprefix" wineserver -k 2> /dev/null || true
  [ -z "$openbox" ] || kill "$openbox" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
}
trap stop EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
export DISPLAY=":$number"
# A window manager makes the window tests many times faster: windows are mapped and focused at once.
openbox > /dev/null 2>&1 &
openbox=$!

# The wine server starts here, with the display, so that its desktop can show windows.
"$here/wine-prefix.sh" "$build"
ctest --test-dir "$build" --output-on-failure "$@"
