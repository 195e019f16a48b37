#!/usr/bin/env bash
# The Windows window under wine, driven from outside with xdotool on the display that
# run-tests.sh provides: its title and size, the tab order, Enter and Esc, the message boxes and
# their answers, the open and save dialogs, the lists, long texts, the places of the controls, and
# what reaches ShellExecuteA.
# Usage: window_test.sh BREVUND_TXT2PDF_EXE WINE_RUN CLIPBOARDFILL_EXE CONTROLRECTS_EXE
set -uo pipefail
exe=$(realpath "$1")
wine_run=$(realpath "$2")
clipboardfill=$(realpath "$3")
controlrects=$(realpath "$4")
title="Brevund Text To PDF Converter"
if [ -z "${DISPLAY:-}" ]; then
  echo "no display: run the Windows tests with tests/win32/run-tests.sh"
  exit 1
fi

work=$(mktemp -d)
program=""
# A program left running by a failed step would take the keys of the next one.
trap '[ -z "$program" ] || kill "$program" 2> /dev/null; rm -rf "$work"' EXIT
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
# The shell recorder that the wine prefix's associations start writes what it was asked to open here.
export BREVUND_SHELL_LOG
BREVUND_SHELL_LOG=$(winpath "$work/shell.log")
export SOURCE_DATE_EPOCH=1767225600
printf 'The text of the input file\r\n' > "$work/in.txt"

failures=0
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    echo "ok: $1"
  else
    echo "FAILED: $1: expected '$2', got '$3'"
    failures=$((failures + 1))
  fi
}

# The visible windows with the application title: the main window and its message boxes.
titled() { xdotool search --onlyvisible --name "^$title\$" 2> /dev/null; }
# wait_for COMMAND...: until it succeeds, at most 30 seconds.
wait_for() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  echo "timed out waiting for: $*"
  return 1
}
count_is() { [ "$(titled | wc -l)" -eq "$1" ]; }
visible() { xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1; }
gone() { ! visible "$1"; }
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 20 "$1"; }
# The message box open over the main window.
box() { titled | grep -vx "$main"; }
# answer KEY: a message box comes up over the main window, KEY answers it, and it goes.
answer() { wait_for count_is 2 && keys "$1" && wait_for count_is 1; }
# name_box DIALOG: a click into the file name box of a file dialog, which lies 49 pixels above the
# bottom of the dialog's client area, 200 from its left.
name_box() {
  local height
  height=$(xdotool getwindowgeometry "$1" | sed -n 's/ *Geometry: [0-9]*x\([0-9]*\)/\1/p')
  xdotool mousemove --window "$1" 200 $((height - 49)) click 1
  sleep 0.3
}
# in_dialog TITLE PATH: the file dialog of that title comes up. Clicked into its name box, Enter on
# the name there (none) keeps it open; clicked into again, it takes the typed path, whole, and goes.
in_dialog() {
  wait_for visible "$1" || return 1
  local dialog
  dialog=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  name_box "$dialog"
  keys Return
  check "Enter on the empty name keeps \"$1\" open" yes "$(visible "$1" && echo yes)"
  name_box "$dialog"
  type_text "$2" && keys Return && wait_for gone "$1"
}

start() {
  "$wine_run" "$exe" > "$work/program.log" 2>&1 &
  program=$!
  wait_for count_is 1 || return 1
  main=$(titled)
  xdotool windowactivate --sync "$main"
  sleep 0.5
}
# finish HOW: the keys that end the program; it must end with status 0.
finish() {
  keys "$@"
  local status=timeout
  for _ in $(seq 100); do
    if ! kill -0 "$program" 2> /dev/null; then
      wait "$program"
      status=$?
      break
    fi
    sleep 0.1
  done
  [ "$status" != timeout ] || kill "$program" 2> /dev/null
  check "$* ends the program" 0 "$status"
}
info() { pdfinfo "$1" 2> /dev/null | sed -n "s/^$2: *//p"; }
# A point of the client area, given in twips, in pixels at 96 DPI.
click() { xdotool mousemove --window "$main" $(($1 / 15)) $(($2 / 15)) click 1; sleep 0.3; }

# 0. Started with a quoted path of a text file: converts it into the lower-cased path with ".pdf" and
# ends without showing the window.
cp "$work/in.txt" "$work/Read Me.TXT"
status=0
timeout 60 "$wine_run" "$exe" "$(winpath "$work/Read Me.TXT")" > "$work/program.log" 2>&1 || status=$?
check "a command-line conversion ends with status 0" 0 "$status"
check "a command-line conversion writes the lower-cased path" "The text of the input file" \
  "$(pdftotext "$work/read me.pdf" - 2> /dev/null | head -1)"
check "a command-line conversion shows no window" 0 "$(titled | wc -l)"

# 1. Title and size; the notice for empty paths; five properties and both paths typed through the
# tab order; Enter in a text box converts; the completion prompt's default answer is No.
start
check "the title" "$title" "$(xdotool getwindowname "$main")"
check "the client area" "445x409" "$(xdotool getwindowgeometry "$main" | sed -n 's/ *Geometry: //p')"
# Centred on the screen: down the screen the window manager's title bar moves it a little.
read -r screen_width screen_height < <(xdotool getdisplaygeometry; echo)
IFS=, read -r x y < <(xdotool getwindowgeometry "$main" | sed -n 's/ *Position: \([0-9]*,[0-9]*\).*/\1/p')
check "centred across the screen" yes "$( ((x + 222 - screen_width / 2 <= 2 && screen_width / 2 - x - 222 <= 2)) && echo yes)"
check "centred down the screen" yes "$( ((y + 204 - screen_height / 2 <= 40 && screen_height / 2 - y - 204 <= 40)) && echo yes)"
# The credits label, in bold Tahoma, ends before "Convert Now!" begins.
controls=$("$wine_run" "$controlrects" "$title" | tr -d '\r')
credits_right=$(printf '%s\n' "$controls" | awk -F'|' '$2 ~ /^More Freeware at / { print $5 }')
convert_left=$(printf '%s\n' "$controls" | awk -F'|' '$2 == "Convert Now!" { print $3 }')
check "the credits label ends before \"Convert Now!\" begins" yes \
  "$( ((${credits_right:-999} < ${convert_left:-0})) && echo yes || echo "no: $credits_right, $convert_left")"
keys Return
wait_for count_is 2
check "the notice for empty paths has the application title" "$title" "$(xdotool getwindowname "$(box)")"
keys Return
wait_for count_is 1
first=$(winpath "$work/first.pdf")
type_text "A1"; keys Tab; type_text "C2"; keys Tab; type_text "K3"; keys Tab; type_text "S4"; keys Tab
type_text "T5"; keys Tab; type_text "$(winpath "$work/in.txt")"; keys Tab Tab; type_text "$first"
keys Return
answer Return
for field in "Author A1" "Creator C2" "Keywords K3" "Subject S4" "Title T5"; do
  check "the ${field% *} box in tab order" "${field#* }" "$(info "$work/first.pdf" "${field% *}")"
done
finish Escape

# 2. The lists in tab order after the Browse buttons, "Convert Now!" and "Exit", the page size last,
# then round to the Author box; Shift+Tab goes back; a click into a box selects its text; Yes opens
# the file.
start
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Down Tab Down Tab Down Tab Tab Tab Down Tab
type_text "W1"
keys shift+Tab Down Tab
type_text "W2"
keys Tab Tab Tab Tab Tab
type_text "$(winpath "$work/in.txt")"
keys Tab Tab
type_text "$(winpath "$work/second.pdf")"
click 4020 345
type_text "W3"
keys Return
answer y
check "the font list, then the size and rotation lists" "Arial" \
  "$(pdffonts "$work/second.pdf" 2> /dev/null | awk 'NR == 3 { print $1 }')"
check "the size list" "/F1 12 Tf" "$(grep -ao '/F1 [0-9]* Tf' "$work/second.pdf" | sort -u | paste -sd ,)"
check "the rotation list" "90" "$(info "$work/second.pdf" "Page rot")"
check "the page size list, last in the tab order, twice" "1008 x 792 pts" "$(info "$work/second.pdf" "Page size")"
check "Tab from the last control returns to Author; a click there selects its text" "W3" \
  "$(info "$work/second.pdf" Author)"
# 3. The credits label opens the publisher's page on a click, a press and a release over it; a press
# released elsewhere opens nothing.
xdotool mousemove --window "$main" 27 387 mousedown 1
sleep 0.3
xdotool mousemove --window "$main" 20 15 mouseup 1
sleep 0.3
click 400 5800
finish alt+F4

# 4. A text of 40,000 characters, pasted into the Author box, reaches the PDF whole. The open and
# save dialogs return typed paths; the input path proposes an output beside it, which the save dialog
# replaces; the font list by mouse; a mouse click on "Convert Now!".
start
"$wine_run" "$clipboardfill" 40000 a
keys ctrl+v
keys alt+b
in_dialog "Select a text file" "$(winpath "$work/in.txt")"
keys alt+o
in_dialog "Save PDF As" "$(winpath "$work/saved")"
# The Chinese font, two below the default, named in code page 936 whatever the system's code page.
click 2500 2715
keys Down Down Return
click 4425 5790
answer Return
check "the save dialog's path, with the default extension" "The text of the input file" \
  "$(pdftotext "$work/saved.pdf" - 2> /dev/null | head -1)"
check "40,000 characters pasted into a box" 40000 "$(info "$work/saved.pdf" Author | tr -d '\n' | wc -c)"
check "the font list's Chinese name, in code page 936" "/BaseFont /$(printf '\313\316\314\345')" \
  "$(LC_ALL=C grep -ao "/BaseFont /[^/>]*" "$work/saved.pdf" | tr -d '\r')"
check "no file at the output path the open dialog proposed" "no" "$([ -e "$work/in.pdf" ] && echo yes || echo no)"
# 5. Enter on a focused push button presses that button: "Exit".
keys Tab
finish Return

sleep 1
check "ShellExecuteA got the output after Yes and the address from the credits, nothing after No" \
  "$(winpath "$work/second.pdf")|https://brevund.example/" "$(tr -d '\r' < "$work/shell.log" 2> /dev/null | paste -sd '|')"
exit "$failures"
