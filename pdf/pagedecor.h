// The default page's header and footer lines: three parts each (left, centre, right), with fields for
// the file, its date, the title and the page numbers filled in on each page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brevund {

// A header or footer as typed: "left|centre|right", any part empty. %f file name, %F path as given,
// %d date, %t title, %p page, %P pages, %% a percent sign.
struct DecorLine {
    std::array<std::string, 3> parts;
};

// Throws std::invalid_argument for more than three parts or a % before any other character.
DecorLine parseDecorLine(std::string_view text);

// What --header alone shows: the file name, its date, "Page N of M".
inline constexpr std::string_view defaultHeader = "%f|%d|Page %p of %P";

// The fields that stay the same on every page of one file. In the encoding the text is drawn in.
struct DecorFields {
    std::string name;
    std::string path;
    std::string date;
    std::string title;
};

// A field's text as a header draws it: UTF-8, where each byte that is not becomes U+FFFD (a file named
// in another encoding), on one line, where each control character becomes '?'.
std::string decorFieldText(std::string_view bytes);

// The part with its fields filled in: page is the page's number in its file, pages how many the file has.
std::string fillDecorPart(std::string_view part, const DecorFields& fields, std::int64_t page, std::int64_t pages);

struct PageDecor {
    std::optional<DecorLine> header;  // drawn above the text, with a thin rule under it
    std::optional<DecorLine> footer;  // in place of the page number
    DecorFields fields;
    bool any() const { return header.has_value() || footer.has_value(); }
};

// How a flow draws decoration text in its fonts: text is in the encoding of the fields.
class DecorText {
public:
    virtual ~DecorText() = default;
    // Operators that begin a text object and select a font, ending with a line end.
    virtual std::string begintext() = 0;
    // The width of text, in thousandths of the font size.
    virtual std::int64_t width(std::string_view text) = 0;
    // Operators that show text at the text position, selecting fonts as they need, on one line.
    virtual std::string show(std::string_view text) = 0;
};

}  // namespace brevund
