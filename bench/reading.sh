#!/usr/bin/env bash
# The default reading side by side with --classic, in one run: ASCII and Latin text (target: at most
# 1.5 times the time of --classic), mixed-script text with embedded fonts (target: at least 50 MB/s,
# peak memory under 64 MB), and the subsetting of a large CJK font on its own.
# Usage: bench/reading.sh [build dir] [megabytes]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
megabytes=${2:-100}
corpus=bench/corpus
mkdir -p "$corpus"

make_text() {  # file, line end, words...: lines of 3 to 17 words drawn from the words given
  local file=$1 ending=$2; shift 2
  [ -f "$file" ] && return
  awk -v bytes=$((megabytes * 1000000)) -v ending="$ending" -v words="$*" 'BEGIN {
    srand(7); n = split(words, w, " ");
    while (total < bytes) { k = 3 + int(rand() * 15); line = w[1 + int(rand() * n)];
      for (i = 1; i < k; i++) line = line " " w[1 + int(rand() * n)];
      printf "%s%s", line, ending; total += length(line) + length(ending) } }' > "$file"
}
ascii="$corpus/reading-ascii-${megabytes}mb.txt"
latin="$corpus/reading-latin-${megabytes}mb.txt"
mixed="$corpus/reading-mixed-${megabytes}mb.txt"
make_text "$ascii" $'\r\n' the quick brown fox jumps over a lazy dog and keeps on running far away
make_text "$latin" $'\n' the quick café naïve façade über Straße déjà vu señor jalapeño smörgåsbord “quoted” – € 5
make_text "$mixed" $'\n' the quick café naïve Москва текст быстро Ελλάδα γράμμα λόγος 中文 测试 汉字排版 文字 北京 上海

measure() {  # name, bytes of input, command...: wall and processor time (hyperfine, the mean of 5 runs
  # after a warm-up, processor time as user + system), MB/s of processor time, and peak memory.
  local name=$1 bytes=$2; shift 2
  "$@" > /dev/null 2> "$corpus/err.txt" || { cat "$corpus/err.txt"; exit 1; }
  /usr/bin/time -f "%M" -o "$corpus/peak.txt" "$@" > /dev/null 2>&1
  hyperfine -N --style none --warmup 1 --runs 5 --export-csv "$corpus/times.csv" -- "$(printf '%q ' "$@")" \
    > /dev/null 2> "$corpus/err.txt" || { cat "$corpus/err.txt"; exit 1; }
  # hyperfine's columns: command, mean, stddev, median, user, system, min, max
  IFS=, read -r _ wall _ _ user system _ < <(tail -n 1 "$corpus/times.csv")
  awk -v n="$name" -v w="$wall" -v u="$user" -v s="$system" -v k="$(cat "$corpus/peak.txt")" -v b="$bytes" 'BEGIN {
    cpu = u + s; printf "%-34s %7.3f s wall %7.3f s cpu %8.1f MB/s %8d KB peak\n", n, w, cpu, b / 1e6 / (cpu > 0 ? cpu : 1e-6), k }'
  echo "$wall $(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" > "$corpus/last.txt"
}

sync
for input in "$ascii" "$latin"; do
  cat "$input" > /dev/null  # a warm page cache for both readings
  size=$(stat -c %s "$input")
  measure "--classic, $(basename "$input")" "$size" "$build/txt2pdf" --classic "$input" -o "$corpus/classic.pdf"
  read -r classicWall classicCpu < "$corpus/last.txt"
  measure "default, $(basename "$input")" "$size" "$build/txt2pdf" "$input" -o "$corpus/default.pdf"
  read -r defaultWall defaultCpu < "$corpus/last.txt"
  awk -v dw="$defaultWall" -v cw="$classicWall" -v dc="$defaultCpu" -v cc="$classicCpu" 'BEGIN {
    printf "default / --classic: %.2f cpu, %.2f wall (target: at most 1.5)\n", dc / cc, dw / cw }'
done

cat "$mixed" > /dev/null
measure "default, $(basename "$mixed")" "$(stat -c %s "$mixed")" "$build/txt2pdf" "$mixed" -o "$corpus/mixed.pdf"
echo "(target: at least 50 MB/s, under 65536 KB peak)"
pdffonts "$corpus/mixed.pdf" | tail -n +3 | awk '{ print "  font:", $1 }'

# Subsetting alone: one ideograph against all 20,902 of Unicode 1.1, in one small file each.
printf '中\n' > "$corpus/one-ideograph.txt"
python3 -c 'import sys; sys.stdout.write("".join(chr(c) + ("\n" if (c - 0x4E00) % 50 == 49 else "") for c in range(0x4E00, 0x9FA6)))' \
  > "$corpus/all-ideographs.txt" 2> /dev/null || { echo "python3 is needed for the subsetting figure"; exit 0; }
measure "subset: one ideograph" "$(stat -c %s "$corpus/one-ideograph.txt")" "$build/txt2pdf" "$corpus/one-ideograph.txt" -o "$corpus/one.pdf"
measure "subset: 20,902 ideographs" "$(stat -c %s "$corpus/all-ideographs.txt")" "$build/txt2pdf" --missing replace "$corpus/all-ideographs.txt" -o "$corpus/all.pdf"
ls -l "$corpus/one.pdf" "$corpus/all.pdf" | awk '{ print "  output:", $5, "bytes", $9 }'
rm -f "$corpus"/*.pdf "$corpus/peak.txt" "$corpus/times.csv" "$corpus/last.txt" "$corpus/err.txt"
