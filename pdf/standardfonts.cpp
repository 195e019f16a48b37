#include "pdf/standardfonts.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace brevund {

namespace {

const StandardFont standardFonts[] = {
#include "pdf/standardfontmetrics.inc"
};

// Other names of the standard fonts: the faces they stand in for, with a hyphen or a comma before the
// style, and spaces or none.
constexpr std::pair<std::string_view, std::string_view> aliases[] = {
    {"Arial", "Helvetica"},
    {"Arial-Bold", "Helvetica-Bold"},
    {"Arial-Italic", "Helvetica-Oblique"},
    {"Arial-BoldItalic", "Helvetica-BoldOblique"},
    {"Times", "Times-Roman"},
    {"TimesNewRoman", "Times-Roman"},
    {"TimesNewRoman-Bold", "Times-Bold"},
    {"TimesNewRoman-Italic", "Times-Italic"},
    {"TimesNewRoman-BoldItalic", "Times-BoldItalic"},
    {"CourierNew", "Courier"},
    {"CourierNew-Bold", "Courier-Bold"},
    {"CourierNew-Italic", "Courier-Oblique"},
    {"CourierNew-BoldItalic", "Courier-BoldOblique"},
};

// The name in lower case, without spaces and with a comma before the style read as a hyphen.
std::string comparable(std::string_view name)
{
    std::string result;
    for (const char c : name) {
        if (c == ' ')
            continue;
        result += c == ',' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return result;
}

const StandardFont* byPdfName(std::string_view name)
{
    const std::string wanted = comparable(name);
    for (const auto& font : standardFonts) {
        if (comparable(font.name) == wanted)
            return &font;
    }
    return nullptr;
}

}  // namespace

const StandardFont* standardFont(std::string_view name)
{
    if (const StandardFont* font = byPdfName(name))
        return font;
    const std::string wanted = comparable(name);
    for (const auto& [alias, pdfName] : aliases) {
        if (comparable(alias) == wanted)
            return byPdfName(pdfName);
    }
    return nullptr;
}

const StandardFont& boldOf(const StandardFont& font)
{
    static constexpr std::pair<std::string_view, std::string_view> bold[] = {
        {"Courier", "Courier-Bold"},
        {"Courier-Oblique", "Courier-BoldOblique"},
        {"Helvetica", "Helvetica-Bold"},
        {"Helvetica-Oblique", "Helvetica-BoldOblique"},
        {"Times-Roman", "Times-Bold"},
        {"Times-Italic", "Times-BoldItalic"},
    };
    for (const auto& [regular, boldName] : bold) {
        if (font.name == regular)
            return *byPdfName(boldName);
    }
    return font;
}

}  // namespace brevund
