#!/usr/bin/env bash
# Speed and memory of txt2pdf side by side with cat copying the same file, on three corpora, with the
# kernels of the widest ISA the processor offers and, in the same run, forced to AVX2 (and enscript +
# ps2pdf and paps on the second, where they are installed):
#   (a) mixed:    0 to 30 words a line, parentheses or backslashes in half the lines, 15% wrapped, form feeds
#   (b) ordinary: lines of 20 to 100 characters made of words
#   (c) one line: a single 50 MB line of x
# then the double-byte and UTF-8 code pages against code page 1252 on corpus (a) and on a corpus of
# Chinese and ASCII words, and, where valgrind is installed, instructions a byte on a 10 MB sample of each corpus; and the size and time of --compress.
# Usage: bench/throughput.sh [build dir or txt2pdf program] [megabytes] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}
[ -d "$program" ] && program="$program/txt2pdf"
megabytes=${2:-100}
runs=${3:-5}
corpus=bench/corpus
mkdir -p "$corpus"
mixed="$corpus/mixed-${megabytes}mb.txt"
ordinary="$corpus/ordinary-${megabytes}mb.txt"
longline="$corpus/one-line-$((megabytes / 2))mb.txt"

[ -f "$mixed" ] || awk -v bytes=$((megabytes * 1000000)) -f bench/mixedcorpus.awk > "$mixed"
if [ ! -f "$ordinary" ]; then
  # Lines of 20 to 100 characters made of words, with CR LF line ends.
  awk -v bytes=$((megabytes * 1000000)) 'BEGIN {
    srand(7); split("the quick brown fox jumps over a lazy dog and keeps on running far away", w, " ");
    while (total < bytes) { n = 3 + int(rand() * 15); line = w[1 + int(rand() * 15)];
      for (i = 1; i < n; i++) line = line " " w[1 + int(rand() * 15)];
      printf "%s\r\n", line; total += length(line) + 2 } }' > "$ordinary"
fi
[ -f "$longline" ] || head -c $((megabytes * 500000)) /dev/zero | tr '\0' 'x' > "$longline"

# perf's clocks where perf runs (task-clock for processor time, duration_time for elapsed), to the
# microsecond; else /usr/bin/time, which counts in 10 ms steps.
if perf stat -x, -e task-clock,duration_time -o /dev/null -- true 2> /dev/null; then clocks=perf; else clocks=time; fi

run() {  # command...: prints "elapsed-seconds processor-seconds" of one run; its output goes to $out
  if [ "$clocks" = perf ]; then
    perf stat -x, -e task-clock,duration_time -o "$corpus/perf.txt" -- "$@" > "${out:-/dev/null}" 2> /dev/null
    awk -F, '$3 == "task-clock" { cpu = $1 / 1000 } $3 == "duration_time" { s = $1 / 1e9 }
      END { printf "%.6f %.6f\n", s, cpu }' "$corpus/perf.txt"
  else
    /usr/bin/time -f "%e %U %S" -o "$corpus/time.txt" "$@" > "${out:-/dev/null}" 2> /dev/null
    awk '{ print $1, $2 + $3 }' "$corpus/time.txt"
  fi
}

peak() {  # command...: the peak memory of one run in kilobytes, measured apart (perf's own is larger)
  rm -f "$corpus/out.pdf"  # as before each timed run
  /usr/bin/time -f "%M" -o "$corpus/time.txt" "$@" > /dev/null 2>&1
  cat "$corpus/time.txt"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Interleaved runs of cat and txt2pdf on one input; prints the medians of the elapsed times, txt2pdf's
# peak memory, and the medians of the processor times (user and system), which a busy machine disturbs less.
compare() {  # input, environment for txt2pdf...
  local input=$1; shift
  cat "$input" > /dev/null  # page cache warm for both
  rm -f "$corpus"/*.times
  for _ in $(seq "$runs"); do
    out="$corpus/cat.out" run cat "$input" | while read -r s cpu; do
      echo "$s" >> "$corpus/cat.times"; echo "$cpu" >> "$corpus/catcpu.times"; done
    # The shell empties cat's output before cat's clock starts; txt2pdf's old output is removed before
    # its clock starts too, so that neither pays inside its time for freeing the last run's file.
    rm -f "$corpus/out.pdf"
    run env "$@" "$program" --classic "$input" -o "$corpus/out.pdf" | while read -r s cpu; do
      echo "$s" >> "$corpus/ours.times"; echo "$cpu" >> "$corpus/ourscpu.times"; done
  done
  echo "$(median < "$corpus/cat.times") $(median < "$corpus/ours.times")" \
    "$(peak env "$@" "$program" --classic "$input" -o "$corpus/out.pdf")" \
    "$(median < "$corpus/catcpu.times") $(median < "$corpus/ourscpu.times")"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / (b > 0.0005 ? b : 0.0005) }'; }

# The widest ISA this txt2pdf runs here, and AVX2 besides where that is not the widest and it runs.
widest=portable
for isa in sse2 avx2 avx512; do
  BREVUND_ISA=$isa "$program" --version > /dev/null 2>&1 && widest=$isa
done
isas=("$widest")
[ "$widest" != avx2 ] && BREVUND_ISA=avx2 "$program" --version > /dev/null 2>&1 && isas+=(avx2)

# Interleaved runs of cat and of txt2pdf with each ISA's kernels on one input; prints the medians of
# cat's elapsed and processor times, then for each ISA the medians of txt2pdf's and its peak memory.
compare_isas() {  # input
  local input=$1
  cat "$input" > /dev/null
  rm -f "$corpus"/*.times
  for _ in $(seq "$runs"); do
    out="$corpus/cat.out" run cat "$input" | while read -r s cpu; do
      echo "$s" >> "$corpus/cat.times"; echo "$cpu" >> "$corpus/catcpu.times"; done
    for isa in "${isas[@]}"; do
      rm -f "$corpus/out.pdf"
      run env LC_ALL=C BREVUND_ISA="$isa" "$program" --classic "$input" -o "$corpus/out.pdf" | while read -r s cpu; do
        echo "$s" >> "$corpus/$isa.times"; echo "$cpu" >> "$corpus/${isa}cpu.times"; done
    done
  done
  local line="$(median < "$corpus/cat.times") $(median < "$corpus/catcpu.times")"
  for isa in "${isas[@]}"; do
    line="$line $(median < "$corpus/$isa.times") $(median < "$corpus/${isa}cpu.times")"
    line="$line $(peak env LC_ALL=C BREVUND_ISA="$isa" "$program" --classic "$input" -o "$corpus/out.pdf")"
  done
  echo "$line"
}

echo "clocks: $clocks, median of $runs interleaved runs; txt2pdf with the kernels of ${isas[*]} (BREVUND_ISA)"
header=$(printf '%-24s %7s %8s' "corpus" "cat s" "cat cpu")
for isa in "${isas[@]}"; do header="$header$(printf ' | %-6s %7s %6s %7s %6s %8s' "$isa" "s" "/ cat" "cpu" "/ cat" "peak KB")"; done
echo "$header | target (cpu)"
declare -A targets=([mixed]=4 [ordinary]=3 [longline]=3)
for name in mixed ordinary longline; do
  input=${!name}
  read -r cat_s cat_cpu rest < <(compare_isas "$input")
  line=$(printf '%-24s %7.3f %8.3f' "$(basename "$input")" "$cat_s" "$cat_cpu")
  set -- $rest
  for isa in "${isas[@]}"; do
    line="$line$(printf ' | %-6s %7.3f %6s %7.3f %6s %8d' "" "$1" "$(ratio "$1" "$cat_s")" "$2" "$(ratio "$2" "$cat_cpu")" "$3")"
    shift 3
  done
  echo "$line | <= ${targets[$name]}"
  [ "$name" = ordinary ] && ordinary_cat=$cat_s
done

# Other converters on the ordinary corpus, where they are installed.
others=("enscript + ps2pdf|enscript -q -p - '$ordinary' | ps2pdf - '$corpus/enscript.pdf'"
        "paps|paps '$ordinary' > '$corpus/paps.out'")
for other in "${others[@]}"; do
  name=${other%%|*}
  command -v "${name%% *}" > /dev/null || continue
  [ "$name" != "enscript + ps2pdf" ] || command -v ps2pdf > /dev/null || continue
  read -r seconds _ < <(run timeout 600 sh -c "${other#*|}")
  printf '%-24s %7s %9.3f %7s\n' "$name" "" "$seconds" "$(ratio "$seconds" "$ordinary_cat")"
done

# The multi-byte code pages against code page 1252 (LC_ALL=C) on the same bytes: the ASCII corpus (a),
# and a corpus that holds Chinese characters, once in code page 936 (GBK) and once in UTF-8. Target: at
# most 1.5 times the processor time (and, with valgrind, instructions on the first 10 MB) of code page 1252.
multibyte="$corpus/multibyte-${megabytes}mb.utf8.txt"
multibyte936="$corpus/multibyte-${megabytes}mb.gbk.txt"
[ -f "$multibyte" ] || LC_ALL=C awk -v bytes=$((megabytes * 1000000)) -f bench/multibytecorpus.awk > "$multibyte"
[ -f "$multibyte936" ] || iconv -f UTF-8 -t GBK "$multibyte" > "$multibyte936"
locales=$(locale -a 2> /dev/null | tr 'A-Z' 'a-z' | tr -d '-')
if command -v valgrind > /dev/null; then instructions_header="instr/byte"; else instructions_header="(no valgrind)"; fi

instructions_a_byte() {  # input, locale: instructions a byte on the first 10 MB
  head -c 10000000 "$1" > "$corpus/codepage-sample.txt"
  LC_ALL=$2 valgrind --tool=callgrind --callgrind-out-file="$corpus/codepage-callgrind.out" \
    "$program" --classic "$corpus/codepage-sample.txt" -o "$corpus/codepage-sample.pdf" > /dev/null 2> "$corpus/valgrind.txt"
  ratio "$(awk '/^summary:/ { print $2 }' "$corpus/codepage-callgrind.out")" "$(stat -c %s "$corpus/codepage-sample.txt")"
}

# Whether txt2pdf reads input as the locale's multi-byte code page: on text with multi-byte characters
# and wrapped lines its output then differs from code page 1252's.
in_effect() {  # locale
  head -c 1000000 "$multibyte936" > "$corpus/codepage-probe.txt"
  [ "$1" = C.UTF-8 ] && head -c 1000000 "$multibyte" > "$corpus/codepage-probe.txt"
  LC_ALL=C "$program" --classic "$corpus/codepage-probe.txt" -o "$corpus/codepage-1252.pdf" > /dev/null 2>&1
  LC_ALL=$1 "$program" --classic "$corpus/codepage-probe.txt" -o "$corpus/codepage-probe.pdf" > /dev/null 2>&1
  ! cmp -s "$corpus/codepage-1252.pdf" "$corpus/codepage-probe.pdf"
}

echo
printf '%-40s %-18s %7s %7s %7s %13s %7s\n' "code page (target: / 1252 <= 1.5)" "locale" "cpu s" "/ 1252" "peak KB" \
  "$instructions_header" "/ 1252"
for row in "ASCII, $(basename "$mixed")|$mixed|zh_CN.GBK C.UTF-8" \
           "936, $(basename "$multibyte936")|$multibyte936|zh_CN.GBK" \
           "UTF-8, $(basename "$multibyte")|$multibyte|C.UTF-8"; do
  IFS='|' read -r label input own <<< "$row"
  for locale in C $own; do
    normalized=$(echo "$locale" | tr 'A-Z' 'a-z' | tr -d '-')
    note=""
    if [ "$locale" != C ] && ! grep -qx "$normalized" <<< "$locales"; then
      if in_effect "$locale"; then
        note="  ($locale not installed: code page taken from its name)"
      else
        printf '%-40s %-18s %s\n' "$label" "LC_ALL=$locale" "NOT MEASURED: locale not installed and its code page not in effect"
        continue
      fi
    fi
    read -r _ _ peak _ ours_cpu < <(compare "$input" LC_ALL=$locale)
    instructions="-"
    command -v valgrind > /dev/null && instructions=$(instructions_a_byte "$input" "$locale")
    if [ "$locale" = C ]; then base_cpu=$ours_cpu; base_instructions=$instructions; fi
    instructions_ratio="-"
    [ "$instructions" != - ] && instructions_ratio=$(ratio "$instructions" "$base_instructions")
    printf '%-40s %-18s %7.3f %7s %7d %13s %7s%s\n' "$label" "LC_ALL=$locale" "$ours_cpu" \
      "$(ratio "$ours_cpu" "$base_cpu")" "$peak" "$instructions" "$instructions_ratio" "$note"
  done
done
rm -f "$corpus"/codepage-*

echo
printf '%-24s %9s %9s %11s %11s\n' "--compress" "plain s" "Flate s" "plain MB" "Flate MB"
for name in mixed ordinary; do
  input=${!name}
  rm -f "$corpus/plain.pdf" "$corpus/flate.pdf"  # the last corpus's outputs, freed outside the clock
  read -r plain_s _ < <(run env LC_ALL=C "$program" --classic "$input" -o "$corpus/plain.pdf")
  read -r flate_s _ < <(run env LC_ALL=C "$program" --classic --compress "$input" -o "$corpus/flate.pdf")
  printf '%-24s %9.3f %9.3f %11.1f %11.1f\n' "$(basename "$input")" "$plain_s" "$flate_s" \
    "$(awk -v b="$(stat -c %s "$corpus/plain.pdf")" 'BEGIN { print b / 1e6 }')" \
    "$(awk -v b="$(stat -c %s "$corpus/flate.pdf")" 'BEGIN { print b / 1e6 }')"
done

if command -v valgrind > /dev/null; then
  echo
  printf '%-24s %20s\n' "first 10 MB" "instructions a byte"
  for name in mixed ordinary longline; do
    input=${!name}
    head -c 10000000 "$input" > "$corpus/sample.txt"
    LC_ALL=C valgrind --tool=callgrind --callgrind-out-file="$corpus/callgrind.out" \
      "$program" --classic "$corpus/sample.txt" -o "$corpus/sample.pdf" > /dev/null 2> "$corpus/valgrind.txt"
    instructions=$(awk '/^summary:/ { print $2 }' "$corpus/callgrind.out")
    printf '%-24s %20s\n' "$(basename "$input")" "$(ratio "$instructions" "$(stat -c %s "$corpus/sample.txt")")"
  done
fi
rm -f "$corpus"/*.out "$corpus"/*.pdf "$corpus"/sample.txt "$corpus"/*.times "$corpus"/*.peaks \
  "$corpus"/one.txt "$corpus"/time.txt "$corpus"/perf.txt "$corpus"/valgrind.txt
