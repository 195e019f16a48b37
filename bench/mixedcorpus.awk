# Corpus (a): 0 to 30 words a line with CR LF, half the lines with "(", ")" or a backslash,
# about 15% longer than a line of Times-Roman 10 on letter paper, a form feed in 0.2% of lines.
# Usage: awk -v bytes=N -f bench/mixedcorpus.awk
BEGIN {
  srand(11);
  nwords = split("the quick brown fox jumps over lazy dog and keeps on running far away from home into wide open lands beyond green hills", v, " ");
  while (total < bytes) {
    n = int(rand() * 31); line = "";
    special = rand() < 0.5;
    for (i = 0; i < n; i++) {
      word = v[1 + int(rand() * nwords)];
      line = (i ? line " " : "") word;
    }
    if (special) {
      r = rand(); pos = 1 + int(rand() * (length(line) + 1));
      s = r < 0.4 ? "(" : (r < 0.8 ? ")" : "\\");
      line = substr(line, 1, pos - 1) s substr(line, pos);
    }
    if (rand() < 0.002) line = "\f" line;
    printf "%s\r\n", line; total += length(line) + 2
  }
}
