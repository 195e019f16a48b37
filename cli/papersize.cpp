/*
 * Turns the texts of --paper and the margin options into points, and maps millimetre sizes back to
 * the named papers. parsePaper looks the lower-cased text up in namedPapers first, then splits it
 * at its first 'x' into two measures, each a number with optional trailing letters. A side without
 * a unit borrows the other's, or inches. Every result is scaled by pointsPerUnit and bounded by
 * largestSide, and each refusal throws UsageError.
 */
#include "cli/papersize.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "cli/options.h"

namespace brevund {

// Kept in step with namedPapers by hand; refusePaper quotes it.
const char* const paperNames = "a3, a4, a5, a6, b4, b5, letter, legal, tabloid, ledger, executive";

namespace {

constexpr double pointsPerInch = 72.0;
// About 2.835, so a4's 210 mm becomes about 595.3 points.
constexpr double pointsPerMm = pointsPerInch / 25.4;
constexpr double largestSide = 200 * pointsPerInch;  // PDF readers take pages up to 14400 points

struct NamedPaper {
    std::string_view name;
    PaperSize size;
};

// Order matters to namedPaperOfMm, which returns the first entry whose rounded millimetres match.
constexpr std::array namedPapers = {
    NamedPaper{"a3", {297 * pointsPerMm, 420 * pointsPerMm}},
    NamedPaper{"a4", {210 * pointsPerMm, 297 * pointsPerMm}},
    NamedPaper{"a5", {148 * pointsPerMm, 210 * pointsPerMm}},
    NamedPaper{"a6", {105 * pointsPerMm, 148 * pointsPerMm}},
    NamedPaper{"b4", {250 * pointsPerMm, 353 * pointsPerMm}},
    NamedPaper{"b5", {176 * pointsPerMm, 250 * pointsPerMm}},
    NamedPaper{"letter", {8.5 * pointsPerInch, 11 * pointsPerInch}},
    NamedPaper{"legal", {8.5 * pointsPerInch, 14 * pointsPerInch}},
    NamedPaper{"tabloid", {11 * pointsPerInch, 17 * pointsPerInch}},
    NamedPaper{"ledger", {17 * pointsPerInch, 11 * pointsPerInch}},
    NamedPaper{"executive", {7.25 * pointsPerInch, 10.5 * pointsPerInch}},
};

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<double> pointsPerUnit(const std::string& unit)
{
    if (unit == "pt")
        return 1.0;
    if (unit == "in")
        return pointsPerInch;
    if (unit == "mm")
        return pointsPerMm;
    if (unit == "cm")
        return 10 * pointsPerMm;
    return std::nullopt;
}

// A number and the letters after it, as typed; nullopt when the number is not one.
struct Measure {
    double number = 0;
    std::string unit;  // lower case, empty when none was given
};

// Letters are taken back from the end, so "8.5in" gives 8.5 and "in". Text of letters only, text
// with a space before the unit, or an out-of-range number all give nullopt, because from_chars
// must stop exactly where the letters begin.
std::optional<Measure> measure(const std::string& text)
{
    std::size_t unitStart = text.size();
    while (unitStart > 0 && std::isalpha(static_cast<unsigned char>(text[unitStart - 1])))
        --unitStart;
    Measure result;
    const char* const end = text.data() + unitStart;
    const auto parsed = std::from_chars(text.data(), end, result.number);
    if (unitStart == 0 || parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(result.number))
        return std::nullopt;
    result.unit = lowerCase(text.substr(unitStart));
    return result;
}

[[noreturn]] void refusePaper(const std::string& text)
{
    throw UsageError("--paper: '" + text + "' is not a paper name (" + paperNames
                     + ") or WxH with mm, cm, in or pt (inches without a unit), each side above 0 and at most"
                       " 200 inches");
}

}  // namespace

PaperSize parsePaper(const std::string& text)
{
    const std::string name = lowerCase(text);
    for (const auto& paper : namedPapers) {
        if (paper.name == name)
            return paper.size;
    }
    // The table lookup must come first, since "executive" contains an 'x'.
    const auto x = name.find('x');
    if (x == std::string::npos)
        refusePaper(text);
    auto width = measure(name.substr(0, x));
    auto height = measure(name.substr(x + 1));
    if (!width || !height)
        refusePaper(text);
    // "8.5x11in" gives the width inches, "210mmx297" gives the height mm, and "8.5x11" makes both
    // inches: 612 x 792 points.
    if (width->unit.empty())
        width->unit = height->unit.empty() ? "in" : height->unit;
    if (height->unit.empty())
        height->unit = width->unit;
    const auto widthScale = pointsPerUnit(width->unit);
    const auto heightScale = pointsPerUnit(height->unit);
    if (!widthScale || !heightScale)
        refusePaper(text);
    const PaperSize size{width->number * *widthScale, height->number * *heightScale};
    // Written with ! so that a zero or negative side fails the check.
    if (!(size.width > 0) || !(size.height > 0) || size.width > largestSide || size.height > largestSide)
        refusePaper(text);
    return size;
}

// Letter is 215.9 x 279.4 mm, which rounds to 216 x 279. The table's exact points are returned,
// not millimetres times the scale.
std::optional<PaperSize> namedPaperOfMm(long widthMm, long heightMm)
{
    for (const auto& paper : namedPapers) {
        if (std::lround(paper.size.width / pointsPerMm) == widthMm
            && std::lround(paper.size.height / pointsPerMm) == heightMm)
            return paper.size;
    }
    return std::nullopt;
}

double parseLength(const std::string& option, const std::string& text)
{
    const auto length = measure(lowerCase(text));
    // Unlike paper sides, a bare number here is points: "2cm" gives about 56.7 points. scale stays
    // empty when measure fails, so the check below tests it before length is dereferenced.
    const auto scale = length ? pointsPerUnit(length->unit.empty() ? "pt" : length->unit) : std::nullopt;
    if (!scale || length->number < 0 || length->number * *scale > largestSide)
        throw UsageError(option + ": '" + text
                         + "' is not a length of 0 or more with mm, cm, in or pt (points without a unit)");
    return length->number * *scale;
}

}  // namespace brevund
