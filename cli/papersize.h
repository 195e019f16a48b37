// Paper sizes and lengths as txt2pdf's options give them, and the paper the system prefers.
#pragma once

#include <optional>
#include <string>

namespace brevund {

struct PaperSize {
    double width = 0;  // points
    double height = 0;
};

// A named size in any letter case: a3 a4 a5 a6 b4 b5 (ISO), letter, legal, tabloid, ledger (a tabloid
// on its side), executive; or WxH with a unit, mm, cm, in or pt, after either number or both
// ("210x297mm", "8.5inx11in", "595x842pt"); a side without a unit takes the other's, and inches when
// neither has one. Each side is above 0 and at most 200 inches, the largest page PDF readers take.
// Throws UsageError naming --paper and the accepted forms.
PaperSize parsePaper(const std::string& text);

// The paper libpaper names (PAPERSIZE, PAPERCONF, /etc/papersize), else the locale's LC_PAPER, else
// letter. On Windows: the user's locale's paper, else letter.
PaperSize systemPaper();

// A length for margins: a number with a unit, mm, cm, in or pt; a bare number is points. Negative
// lengths are refused. Throws UsageError naming option.
double parseLength(const std::string& option, const std::string& text);

// The paper names parsePaper takes, for the refusals.
extern const char* const paperNames;

// The named paper whose sides, rounded to whole millimetres, are these: the system gives its paper
// in millimetres, and letter is 216 x 279 there.
std::optional<PaperSize> namedPaperOfMm(long widthMm, long heightMm);

}  // namespace brevund
