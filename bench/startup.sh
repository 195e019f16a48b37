#!/usr/bin/env bash
# What txt2pdf costs before it converts anything, and what a small conversion costs: processor time
# (perf's task-clock, user and system) and page faults, means of RUNS runs, beside /bin/true and an
# empty C++ program linked against the same shared objects that txt2pdf loads at start; with
# instructions under callgrind where valgrind is installed. The Unicode and font module is opened
# only by the conversions that need it (the Windows-1252 and 50 MB runs must not).
# Usage: bench/startup.sh [build dir or txt2pdf program] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build}
[ -d "$program" ] && program="$program/txt2pdf"
runs=${2:-20}
corpus=bench/corpus
mkdir -p "$corpus"
longline="$corpus/one-line-50mb.txt"
[ -f "$longline" ] || head -c 50000000 /dev/zero | tr '\0' 'x' > "$longline"
printf 'hello\r\nworld\r\n' > "$corpus/tiny.txt"
printf 'caf\xc3\xa9 \xe2\x80\x9c5 \xe2\x82\xac\xe2\x80\x9d \xe2\x80\x93 na\xc3\xafve\n' > "$corpus/windows-1252.txt"

# The shared objects txt2pdf loads at start, and an empty program that loads the same.
libraries=$(ldd "$program" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }')
echo "txt2pdf loads $(echo "$libraries" | wc -l) shared objects at start:" $(echo "$libraries" | xargs -n1 basename)
empty="$corpus/empty-program"
echo 'int main() { return 0; }' | c++ -O2 -x c++ - -x none -o "$empty" -Wl,--no-as-needed \
  $(echo "$libraries" | grep -v -e '/libc\.so' -e '/libm\.so' -e '/libgcc_s\.so' -e '/libstdc++\.so')

measure() {  # name command...: prints the name, task-clock in ms and page faults
  local name=$1
  shift
  perf stat -r "$runs" -x, -e task-clock,page-faults -o "$corpus/perf.txt" -- "$@" > /dev/null 2>&1
  awk -F, -v name="$name" '$3 == "task-clock" { ms = $1 } $3 == "page-faults" { faults = $1 }
    END { printf "%-50s %8.2f ms %6d page faults\n", name, ms, faults }' "$corpus/perf.txt"
}

out="$corpus/startup.pdf"
export SOURCE_DATE_EPOCH=1767225600 LC_ALL=C.UTF-8
measure "/bin/true" /bin/true
measure "empty program, same shared objects" "$empty"
measure "txt2pdf --version" "$program" --version
measure "txt2pdf --classic, 14 bytes" "$program" --classic "$corpus/tiny.txt" -o "$out"
measure "txt2pdf, Windows-1252 text with € and quotes" "$program" "$corpus/windows-1252.txt" -o "$out"
measure "txt2pdf, multi-script example (opens the module)" "$program" examples/multiscript.txt -o "$out"
measure "txt2pdf --classic, one 50 MB line" "$program" --classic "$longline" -o "$out"

if command -v valgrind > /dev/null; then
  instructions() {  # command...: the instructions it runs, dynamic loading included
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 > /dev/null | awk '/refs:/ { print $NF }'
  }
  echo "instructions: empty program $(instructions "$empty"), txt2pdf --version $(instructions "$program" --version)," \
    "txt2pdf --classic on 14 bytes $(instructions "$program" --classic "$corpus/tiny.txt" -o "$out")"
fi
rm -f "$out" "$corpus/perf.txt"
