# The multi-byte corpus, in UTF-8: 0 to 40 words a line with CR LF, ASCII words mixed with Chinese ones
# (some whose code page 936 form ends in the byte 5C, a backslash), half the lines with "(", ")" or a
# backslash, about a fifth of them longer than a line, a form feed in 0.2% of lines.
# Usage: awk -v bytes=N -f bench/multibytecorpus.awk (iconv -t GBK gives the code page 936 corpus)
BEGIN {
  srand(13);
  nascii = split("the quick brown fox jumps over lazy dog and keeps on running far away", a, " ");
  nchinese = split("中文 文本 转换 页面 字体 宋体 编码 程序 输出 文件 测试 表格 数据 乗 嘰 圽 塡 快速 阅读", c, " ");
  while (total < bytes) {
    n = int(rand() * 41); line = "";
    for (i = 0; i < n; i++) {
      word = rand() < 0.5 ? a[1 + int(rand() * nascii)] : c[1 + int(rand() * nchinese)];
      line = (i ? line " " : "") word;
    }
    if (rand() < 0.5) {
      r = rand(); pos = 1 + int(rand() * (length(line) + 1));
      s = r < 0.4 ? "(" : (r < 0.8 ? ")" : "\\");
      # A position inside a Chinese word moves to its end: the corpus stays valid UTF-8.
      while (pos <= length(line) && substr(line, pos, 1) > "\177") pos++;
      line = substr(line, 1, pos - 1) s substr(line, pos);
    }
    if (rand() < 0.002) line = "\f" line;
    printf "%s\r\n", line; total += length(line) + 2
  }
}
