#!/usr/bin/env bash
# A single line of hundreds of MB: time and peak memory of each reading, which must stay flat (under
# 64 MB whatever the line's length) with the standard fonts and with an embedded font.
# Usage: bench/longline.sh [build dir] [MB]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-200}
corpus=bench/corpus
mkdir -p "$corpus"
words="$corpus/longline-words-${megabytes}mb.txt"
mixed="$corpus/longline-mixed-${megabytes}mb.txt"
[ -f "$words" ] || python3 -c "import sys; sys.stdout.write('word ' * ($megabytes * 1048576 // 5) + '\n')" > "$words"
[ -f "$mixed" ] || python3 -c "
import sys
unit = 'w\u00f6rd \u2192 \u4e2d\u6587 '
sys.stdout.write(unit * ($megabytes * 1048576 // len(unit.encode())) + '\n')" > "$mixed"

for input in "$words" "$mixed"; do
  for reading in "" --classic; do
    /usr/bin/time -f "%e %M" -o "$corpus/time.txt" "$build/txt2pdf" $reading "$input" -o "$corpus/longline.pdf" 2> /dev/null \
      || echo "$(basename "$input") $reading: failed"
    read -r seconds kilobytes < "$corpus/time.txt"
    printf '%-34s %-10s %8.2f s %8d KB peak\n' "$(basename "$input")" "${reading:-default}" "$seconds" "$kilobytes"
  done
done
rm -f "$corpus/longline.pdf"
