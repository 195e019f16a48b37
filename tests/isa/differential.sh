#!/usr/bin/env bash
# The whole program once with the kernels of each ISA this processor offers, forced through
# BREVUND_ISA: every ISA must write the very bytes of the golden file, and the same bytes as the
# portable kernels for the examples and for small corpora of the kinds bench/ measures (the classic and
# the default reading, code pages 1252, 936 and UTF-8, --compress). Then the integration tests, the
# golden files among them, run with each ISA. An ISA the processor lacks is skipped, and said so.
# Usage: tests/isa/differential.sh [build dir] [megabytes of each corpus]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
megabytes=${2:-8}
program="$build/txt2pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SOURCE_DATE_EPOCH=1767225600

# The corpora of bench/, small. (a) words with escapes, wrapped lines and form feeds; (b) ordinary
# lines; (c) one long line; Chinese and ASCII words in UTF-8 and in code page 936; Latin text, LF.
bytes=$((megabytes * 1000000))
awk -v bytes=$bytes -f bench/mixedcorpus.awk > "$work/mixed.txt"
awk -v bytes=$bytes 'BEGIN { srand(7); split("the quick brown fox jumps over a lazy dog and keeps on running far away", w, " ");
  while (total < bytes) { n = 3 + int(rand() * 15); line = w[1 + int(rand() * 15)];
    for (i = 1; i < n; i++) line = line " " w[1 + int(rand() * 15)];
    printf "%s\r\n", line; total += length(line) + 2 } }' > "$work/ordinary.txt"
head -c $((bytes / 2)) /dev/zero | tr '\0' 'x' > "$work/oneline.txt"
LC_ALL=C awk -v bytes=$bytes -f bench/multibytecorpus.awk > "$work/multibyte.utf8.txt"
iconv -f UTF-8 -t GBK "$work/multibyte.utf8.txt" > "$work/multibyte.gbk.txt"
awk -v bytes=$((bytes / 2)) 'BEGIN { srand(7); n = split("the quick café naïve façade über Straße déjà vu “quoted” – € 5 Žž", w, " ");
  while (total < bytes) { k = 3 + int(rand() * 15); line = w[1 + int(rand() * n)];
    for (i = 1; i < k; i++) line = line " " w[1 + int(rand() * n)];
    printf "%s\n", line; total += length(line) + 1 } }' > "$work/latin.txt"

# Each conversion: a name, the locale, then txt2pdf's arguments.
conversions=(
  "golden-default|C|--classic examples/sample.txt"
  "courier12-legal-90|C|--classic examples/sample.txt --font Courier --size 12 --paper legal --rotate 90 --title Sample"
  "sample-default|C.UTF-8|examples/sample.txt"
  "sample-compress|C.UTF-8|--compress examples/sample.txt"
  "multiscript-default|C.UTF-8|examples/multiscript.txt"
  "multiscript-classic-utf8|C.UTF-8|--classic examples/multiscript.txt"
  "multiscript-classic-gb18030|zh_CN.GB18030|--classic examples/multiscript.txt"
  "mixed-classic|C|--classic $work/mixed.txt"
  "mixed-classic-compress|C|--classic --compress $work/mixed.txt"
  "mixed-classic-gbk|zh_CN.GBK|--classic $work/mixed.txt"
  "mixed-default|C.UTF-8|$work/mixed.txt"
  "ordinary-classic|C|--classic $work/ordinary.txt"
  "ordinary-default|C.UTF-8|$work/ordinary.txt"
  "oneline-classic|C|--classic $work/oneline.txt"
  "oneline-classic-utf8|C.UTF-8|--classic $work/oneline.txt"
  "multibyte-classic-utf8|C.UTF-8|--classic $work/multibyte.utf8.txt"
  "multibyte-classic-gbk|zh_CN.GBK|--classic $work/multibyte.gbk.txt"
  "multibyte-classic-gb18030-narrow|zh_CN.GB18030|--classic --size 30 $work/multibyte.gbk.txt"
  "multibyte-default|C.UTF-8|$work/multibyte.utf8.txt"
  "multibyte-default-gbk|C.UTF-8|--encoding GBK $work/multibyte.gbk.txt"
  "latin-default|C.UTF-8|$work/latin.txt"
)

# Where two files first differ (the offset from 0, or where the shorter ends), and the bytes around that
# place in each.
show_difference() {  # expected, actual
  local at
  at=$(cmp "$1" "$2" 2>&1 | sed -n 's/.* differ: byte \([0-9]*\).*/\1/p; s/.*EOF on .* after byte \([0-9]*\).*/\1/p' | head -1)
  [ -z "$at" ] && return
  [ "$(cmp "$1" "$2" 2>&1 | grep -c EOF)" -eq 0 ] && at=$((at - 1))
  echo "  first difference at byte $at of $(wc -c < "$1") and $(wc -c < "$2")"
  local from=$((at > 32 ? at - 32 : 0))
  echo "  expected:"; tail -c +$((from + 1)) "$1" | head -c 64 | od -An -c | sed 's/^/    /'
  echo "  got:"; tail -c +$((from + 1)) "$2" | head -c 64 | od -An -c | sed 's/^/    /'
}

failures=0
offered=()
for isa in portable sse2 avx2 avx512; do
  if refusal=$(BREVUND_ISA=$isa "$program" --version 2>&1 > /dev/null); then
    offered+=("$isa")
  else
    echo "skipped $isa: ${refusal#txt2pdf: }"
  fi
done
echo "ISAs this processor offers: ${offered[*]}"

for isa in "${offered[@]}"; do
  mkdir -p "$work/$isa"
  for conversion in "${conversions[@]}"; do
    IFS='|' read -r name locale arguments <<< "$conversion"
    # shellcheck disable=SC2086 # the arguments are words
    if ! BREVUND_ISA=$isa LC_ALL=$locale "$program" -q $arguments -o "$work/$isa/$name.pdf" 2> "$work/$isa/$name.err"; then
      echo "FAILED with $isa: $name: $(cat "$work/$isa/$name.err")"
      failures=$((failures + 1))
    fi
  done
  if ! cmp -s tests/golden/sample-default.pdf "$work/$isa/golden-default.pdf"; then
    echo "DIFFERENT from the golden file with $isa: sample-default.pdf"
    show_difference tests/golden/sample-default.pdf "$work/$isa/golden-default.pdf"
    failures=$((failures + 1))
  fi
  [ "$isa" = portable ] && continue
  for conversion in "${conversions[@]}"; do
    name=${conversion%%|*}
    [ -f "$work/$isa/$name.pdf" ] || continue
    if ! cmp -s "$work/portable/$name.pdf" "$work/$isa/$name.pdf"; then
      echo "DIFFERENT with $isa from the portable kernels: $name"
      show_difference "$work/portable/$name.pdf" "$work/$isa/$name.pdf"
      failures=$((failures + 1))
    fi
  done
  echo "$isa: ${#conversions[@]} conversions, the same bytes as the portable kernels"
done

for isa in "${offered[@]}"; do
  echo "== the integration tests with BREVUND_ISA=$isa"
  BREVUND_ISA=$isa ctest --test-dir "$build" -L integration -j2 --output-on-failure --no-tests=error > "$work/ctest.txt" 2>&1 \
    || { cat "$work/ctest.txt"; failures=$((failures + 1)); }
  grep -E 'tests passed|tests failed' "$work/ctest.txt"
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
