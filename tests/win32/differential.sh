#!/bin/sh
# The same conversions with the native txt2pdf and the Windows txt2pdf.exe under wine must give the
# same bytes: options, page sizes, form feeds, bytes of the 1252 code page, code page 936, the standard
# streams and several inputs at once.
# Both read as the desktop program does (--classic); the Windows build has no other reading.
# Usage: differential.sh NATIVE_TXT2PDF WINDOWS_TXT2PDF WINE_RUN SAMPLE_TXT
set -eu
native=$(realpath "$1") windows=$(realpath "$2") wine_run=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$4" "$work/sample.txt"
cd "$work"
export SOURCE_DATE_EPOCH=1767225600
printf 'Caf\351 cr\350me br\373l\351e \200 \(x\)\r\nTabs\tand   blanks   \r\n\fA page after a form feed\rMac line\n' > latin.txt
# A long line of two-byte characters: it wraps where its characters, not its bytes, say.
printf '\313\316\314\345\r\n' > chinese.txt
for i in $(seq 40); do printf '\326\320\316\304 ' >> chinese.txt; done

failures=0
# same NAME: the two programs' files of that name hold the same bytes.
same() {
  if cmp "native-$1.pdf" "windows-$1.pdf"; then
    echo "same bytes: $1 ($(wc -c < "native-$1.pdf") bytes)"
  else
    echo "DIFFERENT: $1"
    failures=$((failures + 1))
  fi
}
# convert NAME INPUT [OPTIONS...]: both programs in the C locale (code page 1252 under wine).
convert() {
  name=$1 input=$2
  shift 2
  LC_ALL=C "$native" --classic "$input" -o "native-$name.pdf" "$@"
  LC_ALL=C "$wine_run" "$windows" --classic "$input" -o "windows-$name.pdf" "$@"
  same "$name"
}

convert default sample.txt
convert options sample.txt --font Courier --size 12 --paper legal --rotate 90 \
  --author "A. (Writer)" --title 'Sample \ golden' --subject Tests --keywords "pdf text"
convert landscape sample.txt --font Arial --size 20 --paper 14x11 --rotate 270
convert latin latin.txt --size 8
# The standard streams through pipes, as bytes: no text mode adds a CR before an LF.
cat latin.txt | LC_ALL=C "$native" --classic - | cat > native-pipes.pdf
cat latin.txt | LC_ALL=C "$wine_run" "$windows" --classic - | cat > windows-pipes.pdf
same pipes
# Several inputs at once, into a folder, on two processors.
mkdir native-folder windows-folder
LC_ALL=C "$native" --classic -j2 -q --output-dir native-folder sample.txt latin.txt
LC_ALL=C "$wine_run" "$windows" --classic -j2 -q --output-dir windows-folder sample.txt latin.txt
for name in sample latin; do
  cp "native-folder/$name.pdf" "native-folder-$name.pdf"
  cp "windows-folder/$name.pdf" "windows-folder-$name.pdf"
  same "folder-$name"
done
# Standard input that is the output file itself is refused, and the file is left as it was.
cp latin.txt both.txt
if LC_ALL=C "$wine_run" "$windows" --classic - -o both.txt < both.txt 2> refused.txt \
   || ! grep -q "Input and output must be different files." refused.txt || ! cmp -s latin.txt both.txt; then
  echo "DIFFERENT: standard input that is the output was not refused"
  failures=$((failures + 1))
fi
# No Flate library in the Windows build: --compress is refused before anything is written.
if LC_ALL=C "$wine_run" "$windows" --classic latin.txt -o compressed.pdf --compress 2> refused.txt \
   || ! grep -q -- "--compress is not available in this version" refused.txt || [ -e compressed.pdf ]; then
  echo "DIFFERENT: --compress was not refused"
  failures=$((failures + 1))
fi
# A symbolic link to a missing file is never written through. Wine shows no reparse point for it, so
# the new file is moved over the link itself, as over any old output.
ln -s missing.pdf link.pdf
LC_ALL=C "$wine_run" "$windows" --classic latin.txt -o link.pdf 2> /dev/null || true
if [ -e missing.pdf ]; then
  echo "DIFFERENT: a link to a missing file was written through"
  failures=$((failures + 1))
fi
# Code page 936: the native program takes it from the locale's name, wine from its locale (made
# by wine-prefix.sh, since wine needs it installed), where arguments arrive in UTF-8.
locales="$(dirname "$wine_run")/locale"
if [ -d "$locales/zh_CN.UTF-8" ]; then
  LC_ALL=zh_CN.GBK "$native" --classic chinese.txt -o native-chinese.pdf --font "$(printf '\313\316\314\345')" --size 14
  LOCPATH="$locales" LC_ALL=zh_CN.UTF-8 "$wine_run" "$windows" --classic chinese.txt -o windows-chinese.pdf --font "宋体" --size 14
  same chinese
else
  echo "no zh_CN.UTF-8 locale under $locales: run wine-prefix.sh"
  failures=$((failures + 1))
fi
exit "$failures"
