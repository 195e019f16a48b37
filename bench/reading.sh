#!/usr/bin/env bash
# The default reading side by side with --classic, in one run: ASCII and Latin text, uncompressed
# (target: at most 1.5 times the time of --classic), and compressed as it is by default (target:
# 150 MB/s wall clock, at most 0.40 times the input's size, beside enscript + ps2pdf where they are
# installed), mixed-script text with embedded fonts (target: at least 70 MB/s, compressed by wall clock
# and uncompressed by processor time, peak memory under 64 MB),
# and the subsetting of a large CJK font on its own. Each figure is the
# median of 5 runs: processor time (perf stat's task-clock), on which the ratios and MB/s stand, as
# other work on the machine barely moves it, and wall time beside it.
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

runs=5

# One run of a command, its processor time (perf stat's task-clock: user and system time of every
# thread, to the microsecond) and its wall time in milliseconds added as a line to file.
run_once() {  # file, command...
  local file=$1; shift
  perf stat -x, -e task-clock,duration_time -o "$corpus/stat.txt" "$@" > /dev/null 2> "$corpus/err.txt" \
    || { cat "$corpus/err.txt"; exit 1; }
  awk -F, '$3 == "task-clock" { cpu = $1 } $3 == "duration_time" { wall = $1 / 1e6 }
    END { printf "%.3f %.3f\n", cpu, wall }' "$corpus/stat.txt" >> "$file"
}

median() {  # file, column: the median of that column
  sort -n -k "$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Name, bytes of input, file of runs, command: the medians of the runs, MB/s of processor time and
# the peak memory of one more run.
report() {
  local name=$1 bytes=$2 file=$3; shift 3
  /usr/bin/time -f "%M" -o "$corpus/peak.txt" "$@" > /dev/null 2>&1
  awk -v n="$name" -v c="$(median "$file" 1)" -v w="$(median "$file" 2)" -v k="$(cat "$corpus/peak.txt")" -v b="$bytes" 'BEGIN {
    printf "%-34s %8.3f s wall %8.3f s cpu %8.1f MB/s %8d KB peak\n", n, w / 1000, c / 1000, b / 1e3 / (c > 0 ? c : 1e-3), k }'
}

measure() {  # name, bytes of input, command...: the median of 5 runs after a warm-up
  local name=$1 bytes=$2; shift 2
  : > "$corpus/runs.txt"
  run_once /dev/null "$@"
  for ((i = 0; i < runs; i++)); do run_once "$corpus/runs.txt" "$@"; done
  report "$name" "$bytes" "$corpus/runs.txt" "$@"
}

# The classic reading gets the same text in its own form, Windows-1252 with CR LF line ends, so both
# readings write the same pages (read as UTF-8 with LF, the Latin file would be one long line to it).
latin_classic="$corpus/reading-latin-${megabytes}mb.cp1252-crlf.txt"
[ -f "$latin_classic" ] || iconv -f UTF-8 -t CP1252 "$latin" | sed 's/$/\r/' > "$latin_classic"
declare -A classic_form=([$ascii]=$ascii [$latin]=$latin_classic)

sync
export SOURCE_DATE_EPOCH=1767225600  # one creation date, so that the two readings' files compare equal
for input in "$ascii" "$latin"; do
  cat "$input" "${classic_form[$input]}" > /dev/null  # a warm page cache for both readings
  size=$(stat -c %s "$input")
  # Code page 1252 for the classic reading, UTF-8 for the default one.
  classic=(env LC_ALL=C "$build/txt2pdf" --classic "${classic_form[$input]}" -o "$corpus/classic.pdf")
  # Plain streams, as --classic writes them: the page work alone; then the default, compressed.
  default=(env LC_ALL=C.UTF-8 PAPERSIZE=letter "$build/txt2pdf" --no-compress "$input" -o "$corpus/default.pdf")
  compressed=(env LC_ALL=C.UTF-8 PAPERSIZE=letter "$build/txt2pdf" "$input" -o "$corpus/compressed.pdf")
  # The two readings take turns, so that a load from elsewhere on the machine falls on both alike.
  : > "$corpus/classic.txt"; : > "$corpus/default.txt"; : > "$corpus/compressed.txt"
  run_once /dev/null "${classic[@]}"; run_once /dev/null "${default[@]}"
  for ((i = 0; i < runs; i++)); do
    run_once "$corpus/classic.txt" "${classic[@]}"
    run_once "$corpus/default.txt" "${default[@]}"
    run_once "$corpus/compressed.txt" "${compressed[@]}"
  done
  report "--classic, $(basename "${classic_form[$input]}")" "$size" "$corpus/classic.txt" "${classic[@]}"
  report "default, $(basename "$input")" "$size" "$corpus/default.txt" "${default[@]}"
  awk -v dc="$(median "$corpus/default.txt" 1)" -v cc="$(median "$corpus/classic.txt" 1)" \
      -v dw="$(median "$corpus/default.txt" 2)" -v cw="$(median "$corpus/classic.txt" 2)" 'BEGIN {
    printf "default / --classic: %.2f processor time, %.2f wall (target: at most 1.5)\n", dc / cc, dw / cw }'
  report "default, compressed" "$size" "$corpus/compressed.txt" "${compressed[@]}"
  awk -v w="$(median "$corpus/compressed.txt" 2)" -v b="$size" -v o="$(stat -c %s "$corpus/compressed.pdf")" 'BEGIN {
    printf "  compressed: %.1f MB/s wall (target: 150), %.3f of the input (target: at most 0.40)\n", b / 1e3 / w, o / b }'
  if command -v enscript > /dev/null && command -v ps2pdf > /dev/null; then
    peers=(sh -c 'enscript -q -B -p - "$1" | ps2pdf - "$2"' sh "$input" "$corpus/enscript.pdf")
    : > "$corpus/peers.txt"; run_once "$corpus/peers.txt" "${peers[@]}"
    report "enscript + ps2pdf" "$size" "$corpus/peers.txt" "${peers[@]}"
  fi
done

cat "$mixed" > /dev/null
measure "default, $(basename "$mixed")" "$(stat -c %s "$mixed")" "$build/txt2pdf" "$mixed" -o "$corpus/mixed.pdf"
awk -v w="$(median "$corpus/runs.txt" 2)" -v b="$(stat -c %s "$mixed")" 'BEGIN {
  printf "  compressed: %.1f MB/s wall (target: at least 70), under 65536 KB peak\n", b / 1e3 / w }'
measure "default, --no-compress" "$(stat -c %s "$mixed")" "$build/txt2pdf" --no-compress "$mixed" -o "$corpus/mixed.pdf"
echo "(target: at least 70 MB/s of processor time)"
pdffonts "$corpus/mixed.pdf" | tail -n +3 | awk '{ print "  font:", $1 }'

# Subsetting alone: one ideograph against all 20,902 of Unicode 1.1, in one small file each.
printf '中\n' > "$corpus/one-ideograph.txt"
python3 -c 'import sys; sys.stdout.write("".join(chr(c) + ("\n" if (c - 0x4E00) % 50 == 49 else "") for c in range(0x4E00, 0x9FA6)))' \
  > "$corpus/all-ideographs.txt" 2> /dev/null || { echo "python3 is needed for the subsetting figure"; exit 0; }
measure "subset: one ideograph" "$(stat -c %s "$corpus/one-ideograph.txt")" "$build/txt2pdf" "$corpus/one-ideograph.txt" -o "$corpus/one.pdf"
measure "subset: 20,902 ideographs" "$(stat -c %s "$corpus/all-ideographs.txt")" "$build/txt2pdf" --missing replace "$corpus/all-ideographs.txt" -o "$corpus/all.pdf"
ls -l "$corpus/one.pdf" "$corpus/all.pdf" | awk '{ print "  output:", $5, "bytes", $9 }'
rm -f "$corpus"/*.pdf "$corpus"/{peak,stat,err,runs,classic,default,compressed,peers}.txt
