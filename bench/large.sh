#!/usr/bin/env bash
# One input of 1 GB: time and peak memory, which must stay flat (about what 100 MB needs).
# Usage: bench/large.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
corpus=bench/corpus
[ -f "$corpus/ordinary-100mb.txt" ] || bench/throughput.sh "$build" 100 > /dev/null
big="$corpus/ordinary-1gb.txt"
[ -f "$big" ] || for i in $(seq 10); do cat "$corpus/ordinary-100mb.txt"; done > "$big"

for input in "$corpus/ordinary-100mb.txt" "$big"; do
  /usr/bin/time -f "%e %M" -o "$corpus/time.txt" "$build/txt2pdf" "$input" -o "$corpus/large.pdf"
  read -r seconds kilobytes < "$corpus/time.txt"
  printf '%-40s %8.2f s %8d KB peak, output %d bytes\n' "$(basename "$input")" "$seconds" "$kilobytes" \
    "$(stat -c %s "$corpus/large.pdf")"
done
qpdf --check "$corpus/large.pdf" 2>&1 | grep -v "carriage return only" | tail -1
rm -f "$corpus/large.pdf"
