/*
 * Writes the PDF objects for one embedded font: a Type 0 font, its descendant CIDFont, a font
 * descriptor, the compressed font program, a /ToUnicode CMap and, for TrueType outlines only, a
 * /CIDToGIDMap stream. Object numbers are fixed offsets from state.objcount + 1, so the Type 0
 * font can refer to objects that are written after it. Every open records its object number and
 * file offset in state. The helpers build the /W array, the CMap text and the glyph map from
 * font.codes, and they expect those codes in ascending order.
 */
#include "pdf/cidfontobjects.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "pdf/numbertext.h"

namespace brevund {

namespace {

std::string hex4(unsigned value)
{
    char text[8];
    // Masking to 16 bits keeps the output to exactly four hex digits, which fits the buffer along
    // with its terminator.
    std::snprintf(text, sizeof text, "%04X", value & 0xFFFFU);
    return text;
}

std::string utf16Hex(char32_t c)
{
    // Code points above the BMP become a surrogate pair. For example, U+1F600 gives 0xF600, then
    // 0xF600 >> 10 = 0x3D, so D83D, and 0xF600 & 0x3FF = 0x200, so DE00.
    if (c < 0x10000)
        return hex4(c);
    return hex4(0xD800 + ((c - 0x10000) >> 10)) + hex4(0xDC00 + ((c - 0x10000) & 0x3FF));
}

std::string reference(std::int64_t object) { return numberText(object) + " 0 R"; }

// The widths of every code: runs of consecutive codes share one array.
std::string widthArray(const EmbeddedFont& font)
{
    std::string w = "/W [";
    for (std::size_t i = 0; i < font.codes.size(); ++i) {
        // A code that is not exactly one past its predecessor starts a new "code [widths]" group.
        // For example, codes 3, 4, 5 and 9 give "/W [ 3 [w w w] 9 [w] ]". No codes at all give "/W
        // []".
        const bool follows = i > 0 && font.codes[i].code == font.codes[i - 1].code + 1;
        if (!follows)
            w += (i > 0 ? "] " : " ") + numberText(std::int64_t{font.codes[i].code}) + " [";
        else
            w += " ";
        w += numberText(std::int64_t{font.codes[i].width});
    }
    w += font.codes.empty() ? "]" : "] ]";
    return w;
}

std::string toUnicodeCMap(const EmbeddedFont& font)
{
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A glyph of a cluster that stands for none of its letters alone maps to nothing: the cluster's
    // /ActualText gives its text.
    std::vector<const EmbeddedFont::Code*> mapped;
    // Only codes with a single character or a text of their own get an entry.
    for (const EmbeddedFont::Code& code : font.codes)
        if (code.unicode != 0 || !code.text.empty())
            mapped.push_back(&code);
    // Each bfchar block holds at most 100 entries, so 250 mapped codes are written as blocks of
    // 100, 100 and 50.
    for (std::size_t first = 0; first < mapped.size(); first += 100) {
        const std::size_t count = std::min<std::size_t>(100, mapped.size() - first);
        cmap += numberText(static_cast<std::int64_t>(count)) + " beginbfchar\n";
        for (std::size_t i = first; i < first + count; ++i) {
            // A ligature's code stands for all its letters.
            std::string units = mapped[i]->text.empty() ? utf16Hex(mapped[i]->unicode) : "";
            for (char32_t c : mapped[i]->text)
                units += utf16Hex(c);
            cmap += "<" + hex4(mapped[i]->code) + "> <" + units + ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
    return cmap;
}

// Code to glyph, two bytes a code from code 0 on.
std::string cidToGidMap(const EmbeddedFont& font)
{
    // The map covers every code from 0 to the last one, taken as the largest. Codes that are not
    // used keep glyph 0. With no codes at all, the map is a single two-byte zero entry.
    const std::size_t size = font.codes.empty() ? 1 : font.codes.back().code + 1U;
    std::string map(2 * size, '\0');
    for (const auto& code : font.codes) {
        // Each glyph id is stored big-endian, high byte first, at twice its code.
        const std::size_t at = 2U * code.code;
        map[at] = static_cast<char>(code.gid >> 8);
        map[at + 1] = static_cast<char>(code.gid & 0xFF);
    }
    return map;
}

}  // namespace

// The count must equal the objects writeCidFont opens, because finish numbers each following font
// by adding this count. A CFF font skips the glyph map, which makes the count five instead of six.
std::int64_t cidFontObjectCount(const EmbeddedFont& font) { return font.cff ? 5 : 6; }

void writeCidFont(PdfWriter& writer, DocState& state, const EmbeddedFont& font)
{
    const std::int64_t type0 = state.objcount + 1;
    const std::int64_t descendant = type0 + 1;
    const std::int64_t descriptor = type0 + 2;
    const std::int64_t program = type0 + 3;
    const std::int64_t tounicode = type0 + 4;
    const std::int64_t cidtogid = type0 + 5;

    // Setting objcount here leaves it at the last object opened, so the next font's numbers start
    // right after it.
    const auto open = [&](std::int64_t object) {
        state.objcount = object;
        state.objoffsets.set(object, state.filepos);
        writer.writeline(numberText(object) + " 0 obj");
    };
    const auto stream = [&](const std::string& dictionary, const std::string& data) {
        writer.writeline("<< /Length " + numberText(static_cast<std::int64_t>(data.size())) + dictionary + " >>");
        // CR LF ends the keyword; the data's own carriage return is the line end before "endstream".
        writer.writeline("stream\r\n" + data);
        writer.writeline("endstream");
        writer.writeline("endobj");
    };

    open(type0);
    writer.writeline("<< /Type /Font /Subtype /Type0 /BaseFont /" + font.basefont + " /Encoding /Identity-H");
    writer.writeline("/DescendantFonts [ " + reference(descendant) + " ] /ToUnicode " + reference(tounicode) + " >>");
    writer.writeline("endobj");

    open(descendant);
    writer.writeline(std::string("<< /Type /Font /Subtype ") + (font.cff ? "/CIDFontType0" : "/CIDFontType2")
                     + " /BaseFont /" + font.basefont);
    writer.writeline("/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>");
    // Any code missing from /W takes the default width of 1000.
    writer.writeline("/FontDescriptor " + reference(descriptor) + " /DW 1000");
    writer.writeline(widthArray(font));
    if (!font.cff)
        writer.writeline("/CIDToGIDMap " + reference(cidtogid));
    writer.writeline(">>");
    writer.writeline("endobj");

    open(descriptor);
    writer.writeline("<< /Type /FontDescriptor /FontName /" + font.basefont + " /Flags 4");
    writer.writeline("/FontBBox [ " + numberText(std::int64_t{font.bbox[0]}) + " " + numberText(std::int64_t{font.bbox[1]})
                     + " " + numberText(std::int64_t{font.bbox[2]}) + " " + numberText(std::int64_t{font.bbox[3]}) + " ]");
    writer.writeline("/ItalicAngle 0 /Ascent " + numberText(std::int64_t{font.ascent}) + " /Descent "
                     + numberText(std::int64_t{font.descent}) + " /CapHeight " + numberText(std::int64_t{font.capheight})
                     + " /StemV 80");
    writer.writeline((font.cff ? "/FontFile3 " : "/FontFile2 ") + reference(program) + " >>");
    writer.writeline("endobj");

    open(program);
    // A TrueType program states its length before compression; an OpenType one its subtype.
    stream(std::string(" /Filter /FlateDecode")
               + (font.cff ? " /Subtype /OpenType" : " /Length1 " + numberText(static_cast<std::int64_t>(font.programLength))),
           font.program);

    open(tounicode);
    stream("", toUnicodeCMap(font));

    // Only TrueType descendants use the glyph map. CFF fonts stop at the /ToUnicode object, which
    // keeps the count at five.
    if (!font.cff) {
        open(cidtogid);
        stream("", cidToGidMap(font));
    }
}

}  // namespace brevund
