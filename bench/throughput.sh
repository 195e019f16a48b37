#!/usr/bin/env bash
# Speed and memory of txt2pdf on 100 MB of ordinary text, side by side with cat copying the same file,
# and with enscript + ps2pdf and paps where they are installed.
# Usage: bench/throughput.sh [build dir] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
corpus=bench/corpus
mkdir -p "$corpus"
input="$corpus/ordinary-${megabytes}mb.txt"
longline="$corpus/one-line-50mb.txt"

if [ ! -f "$input" ]; then
  # Lines of 20 to 100 characters made of words, with CR LF line ends.
  awk -v bytes=$((megabytes * 1000000)) 'BEGIN {
    srand(7); split("the quick brown fox jumps over a lazy dog and keeps on running far away", w, " ");
    while (total < bytes) { n = 3 + int(rand() * 15); line = w[1 + int(rand() * 15)];
      for (i = 1; i < n; i++) line = line " " w[1 + int(rand() * 15)];
      printf "%s\r\n", line; total += length(line) + 2 } }' > "$input"
fi
if [ ! -f "$longline" ]; then
  head -c 50000000 /dev/zero | tr '\0' 'x' > "$longline"
fi

measure() {  # name, command...: prints seconds and peak kilobytes
  local name=$1; shift
  /usr/bin/time -f "%e %M" -o "$corpus/time.txt" "$@" > /dev/null 2>&1
  read -r seconds kilobytes < "$corpus/time.txt"
  printf '%-28s %8.2f s %8d KB peak\n' "$name" "$seconds" "$kilobytes"
  echo "$seconds"  > "$corpus/last.txt"
}

sync
cat "$input" > /dev/null  # warm the page cache for both
measure "cat" sh -c "cat '$input' > '$corpus/cat.out'"
cat_seconds=$(cat "$corpus/last.txt")
measure "txt2pdf" "$build/txt2pdf" "$input" -o "$corpus/out.pdf"
ours=$(cat "$corpus/last.txt")
awk -v a="$ours" -v b="$cat_seconds" 'BEGIN { printf "txt2pdf / cat: %.2f (target: at most 3)\n", a / (b > 0.01 ? b : 0.01) }'

measure "txt2pdf, 50 MB of lines" sh -c "head -c 50000000 '$input' > '$corpus/50.txt' && '$build/txt2pdf' '$corpus/50.txt' -o '$corpus/50.pdf'"
measure "txt2pdf, one 50 MB line" "$build/txt2pdf" "$longline" -o "$corpus/long.pdf"

if command -v enscript > /dev/null && command -v ps2pdf > /dev/null; then
  measure "enscript + ps2pdf" timeout 600 sh -c "enscript -q -p - '$input' | ps2pdf - '$corpus/enscript.pdf'"
  awk -v a="$(cat "$corpus/last.txt")" -v b="$cat_seconds" 'BEGIN { printf "enscript + ps2pdf / cat: %.2f\n", a / (b > 0.01 ? b : 0.01) }'
fi
if command -v paps > /dev/null; then
  measure "paps" timeout 600 sh -c "paps '$input' > '$corpus/paps.out'"
  awk -v a="$(cat "$corpus/last.txt")" -v b="$cat_seconds" 'BEGIN { printf "paps / cat: %.2f\n", a / (b > 0.01 ? b : 0.01) }'
fi
rm -f "$corpus"/*.out "$corpus"/*.pdf "$corpus/50.txt"
