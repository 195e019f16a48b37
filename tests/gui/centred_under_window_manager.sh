#!/bin/sh
# The window under a real X server and window manager: centred with its title bar and frame.
# Usage: centred_under_window_manager.sh <brevund-txt2pdf>. Exits 77 (skipped) without the tools.
set -u
program=$1
title="Brevund Text To PDF Converter"
for tool in Xvfb openbox xwininfo xprop; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: no $tool"; exit 77; }
done

work=$(mktemp -d)
chmod 700 "$work"
pids=""
finish() {
  for pid in $pids; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# Waits up to about 20 seconds for a command to succeed.
await() {
  tries=0
  until "$@" >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -gt 80 ] && return 1
    sleep 0.25
  done
}

# A display number of the server's own choosing, so that parallel runs never meet.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids="$!"
await test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids="$pids $!"
await sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || { echo "no window manager"; exit 1; }

XDG_RUNTIME_DIR="$work" "$program" >"$work/program.log" 2>&1 &
pids="$pids $!"

# Where the frame stands: the client area less the frame's left and top extents.
frame() {
  info=$(xwininfo -name "$title" 2>/dev/null) || return 1
  extents=$(xprop -name "$title" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  left=$(echo "$extents" | cut -d, -f1); right=$(echo "$extents" | cut -d, -f2)
  top=$(echo "$extents" | cut -d, -f3); bottom=$(echo "$extents" | cut -d, -f4)
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  width=$(echo "$info" | sed -n 's/.*Width: *//p')
  height=$(echo "$info" | sed -n 's/.*Height: *//p')
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

centred() {
  set -- $(frame) || return 1
  [ $# -eq 4 ] && [ "$3" -gt 445 ] && [ "$4" -gt 409 ] || return 1
  [ "$1" -eq $(((1024 - $3) / 2)) ] && [ "$2" -eq $(((768 - $4) / 2)) ]
}

if await centred; then
  echo "frame at $(frame): centred"
  exit 0
fi
echo "frame (left top width height): $(frame); expected centred on 1024x768"
cat "$work/program.log"
exit 1
