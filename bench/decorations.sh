#!/usr/bin/env bash
# The page decorations beside the plain default reading, in one run: headers, line numbers, columns and
# all three (target: each at most 1.5 times the plain reading's processor time), on ASCII text through
# the standard font, compressed as by default and uncompressed. Each figure is the median of 5 runs of
# perf stat's task-clock, the variants taking turns, with wall time beside it.
# Usage: bench/decorations.sh [build dir] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
corpus=bench/corpus
mkdir -p "$corpus"

text="$corpus/decorations-${megabytes}mb.txt"
# Lines of 0 to 16 words, as code and logs have them, a few too long for a column.
[ -f "$text" ] || awk -v bytes=$((megabytes * 1000000)) 'BEGIN {
  srand(11); n = split("int return if else for (i = 0; i < n; ++i) { } the value of x_1 error: warning", w, " ");
  while (total < bytes) { k = int(rand() * 17); line = "";
    for (i = 0; i < k; i++) line = line (i ? " " : "") w[1 + int(rand() * n)];
    if (rand() < 0.02) line = line " " line " " line;
    print line; total += length(line) + 1 } }' > "$text"
runs=5

run_once() {  # file, command...: processor and wall milliseconds as a line of file
  local file=$1; shift
  perf stat -x, -e task-clock,duration_time -o "$corpus/stat.txt" "$@" > /dev/null 2> "$corpus/err.txt" \
    || { cat "$corpus/err.txt"; exit 1; }
  awk -F, '$3 == "task-clock" { cpu = $1 } $3 == "duration_time" { wall = $1 / 1e6 }
    END { printf "%.3f %.3f\n", cpu, wall }' "$corpus/stat.txt" >> "$file"
}

median() {  # file, column
  sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Two columns on letter's side are 336 points wide: the plain reading at that width (the right margin
# 792 - 50 - 336) wraps the same lines, so that the columns' own cost shows beside it.
variants=("plain" "--header" "--line-numbers" "--columns 2 --landscape" "--header --line-numbers --columns 2 --landscape"
          "--landscape --margin-right 406")
cat "$text" > /dev/null
size=$(stat -c %s "$text")
export SOURCE_DATE_EPOCH=1767225600
for compression in --compress --no-compress; do
  for ((v = 0; v < ${#variants[@]}; v++)); do : > "$corpus/variant-$v.txt"; done
  for ((i = -1; i < runs; i++)); do  # the first round warms up
    for ((v = 0; v < ${#variants[@]}; v++)); do
      options=${variants[$v]}
      [ "$options" = plain ] && options=""
      # shellcheck disable=SC2086  # the options are words
      command=(env LC_ALL=C.UTF-8 PAPERSIZE=letter "$build/txt2pdf" "$compression" $options "$text" -o "$corpus/decorations.pdf")
      if ((i < 0)); then run_once /dev/null "${command[@]}"; else run_once "$corpus/variant-$v.txt" "${command[@]}"; fi
    done
  done
  plain=$(median "$corpus/variant-0.txt" 1)
  for ((v = 0; v < ${#variants[@]}; v++)); do
    awk -v n="$compression ${variants[$v]}" -v c="$(median "$corpus/variant-$v.txt" 1)" \
        -v w="$(median "$corpus/variant-$v.txt" 2)" -v p="$plain" -v b="$size" 'BEGIN {
      printf "%-62s %7.3f s wall %7.3f s cpu %7.1f MB/s %5.2f x plain\n", n, w / 1000, c / 1000, b / 1e3 / c, c / p }'
  done
done
echo "(target: at most 1.5 x plain; for columns, x the plain reading at a column's width, the last line)"
rm -f "$corpus"/decorations.pdf "$corpus"/{stat,err}.txt "$corpus"/variant-*.txt
