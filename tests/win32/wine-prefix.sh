#!/bin/sh
# Makes the wine prefix of a Windows build directory, once, and leaves a wine server running for the
# tests that follow: Tahoma in the Fonts folder, and the PDF and web associations pointed at the
# shell recorder so that the tests see what ShellExecuteA was given.
# Usage: tests/win32/wine-prefix.sh BUILD_DIR      (stop the server after the tests: wineserver -k)
set -eu
build=$(cd "$1" && pwd)
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log="$build/wineprefix.log"
recorder="Z:$(printf '%s' "$build/tests/win32/shellrecorder.exe" | sed 's|/|\\\\|g')"

start=$(date +%s)
# The server and the programs wine starts with it outlive this script: none may hold our output open.
{
  mkdir -p "$WINEPREFIX"
  # A server left from a program run by hand would refuse to start ours (and has no display): end it.
  wineserver -k || true
  wineserver -w
  wineserver -p
  [ -d "$WINEPREFIX/drive_c" ] || wine wineboot --init
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  # Tahoma is the window's font, with its bold face for the credits label (without it the bold is
  # drawn wider from the regular face); Marlett draws the symbols of the title bar buttons.
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf /usr/share/wine/fonts/marlett.ttf "$fonts/"
  reg="$build/shell-associations.reg"
  {
    printf 'REGEDIT4\r\n\r\n'
    printf '[HKEY_CLASSES_ROOT\\.pdf]\r\n@="BrevundTest.Pdf"\r\n\r\n'
    for class in BrevundTest.Pdf http https; do
      printf '[-HKEY_CLASSES_ROOT\\%s\\shell\\open\\ddeexec]\r\n\r\n' "$class"
      printf '[HKEY_CLASSES_ROOT\\%s\\shell\\open\\command]\r\n@="\\"%s\\" \\"%%1\\""\r\n\r\n' "$class" "$recorder"
    done
  } > "$reg"
  wine regedit /S "Z:$(printf '%s' "$reg" | sed 's|/|\\|g')"
  # Wine takes its code page from the locale, which must be installed: 936 for the tests in Chinese.
  mkdir -p "$build/locale"
  [ -d "$build/locale/zh_CN.UTF-8" ] || localedef -i zh_CN -f UTF-8 "$build/locale/zh_CN.UTF-8" || true
  # One program run so that the tests find everything started.
  wine cmd /c exit
} > "$log" 2>&1 < /dev/null
echo "wine prefix ready in $(( $(date +%s) - start )) s: $WINEPREFIX"
