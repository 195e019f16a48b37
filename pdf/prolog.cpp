/*
 * Writes the start of a PDF file: the header, a document information dictionary, the regular font,
 * its Windows-1252 encoding, a resource dictionary and, when a bold face is set, a second font.
 * Each object takes the next number from state_.objcount and records its start offset in
 * state_.objoffsets first. writeprolog also reserves the catalog and page tree numbers without
 * writing those objects.
 */
#include <algorithm>
#include <cstdio>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"
#include "pdf/replacetext.h"
#include "pdf/utf8.h"

namespace brevund {

namespace {

// Formats the time as D: followed by a four-digit year and two-digit month, day, hour, minute and
// second, with no time zone.
std::string creationDate(const LocalTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "D:%04d%02d%02d%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace

void PdfWriter::writeheader()
{
    writeline("%PDF-" + state_.pdfversion);
    writeline("%\xE2\xE3\xCF\xD3");
}

std::string PdfWriter::propertyString(const std::string& text) const
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Plain ASCII, or any text when utf8properties is off, stays a literal string.
    if (!state_.utf8properties || ascii)
        return "(" + escapePdfString(text) + ")";  // escaped as body text is, so none can end its string early
    // UTF-16BE with its byte-order mark, in hexadecimal: no byte of it needs escaping.
    std::string hex = "<FEFF";
    char digits[8];
    const auto unit = [&](unsigned value) {
        std::snprintf(digits, sizeof digits, "%04X", value);
        hex += digits;
    };
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePointChecked(text, at);  // a property from the command line may be any bytes
        // Code points above U+FFFF become a surrogate pair: for U+1F600, 0x1F600 - 0x10000 =
        // 0xF600 gives 0xD800 + 0x3D = D83D and 0xDC00 + 0x200 = DE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return hex + ">";
}

void PdfWriter::writeinfo()
{
    DocState& s = state_;
    const std::string date = creationDate(platform_.clock.now());
    s.objcount += 1;
    // The offset is taken before the first line is written, so it points at the "N 0 obj" line.
    s.objoffsets.set(s.objcount, s.filepos);
    s.infoobj = s.objcount;
    writeline(numberText(s.infoobj) + " 0 obj");
    writeline("<<");
    writeline("/Author " + propertyString(s.author));
    writeline("/CreationDate (" + date + ")");
    writeline("/Creator " + propertyString(s.creator));
    writeline(std::string("/Producer (") + applicationTitle + ")");
    writeline("/Title " + propertyString(s.title));
    writeline("/Subject " + propertyString(s.subject));
    writeline("/Keywords " + propertyString(s.keywords));
    writeline(">>");
    writeline("endobj");
}

void PdfWriter::writeprolog()
{
    DocState& s = state_;
    try {
        writeinfo();

        s.objcount += 1;
        s.catalogobj = s.objcount;
        s.objcount += 1;
        s.pagesobj = s.objcount;
        // These numbers hold only if the next objects come in this order: with info as 1, the
        // catalog is 2, pages 3, F1 4, encoding 5 (pagesobj + 2), resources 6 (pagesobj + 3) and
        // the bold font 7.
        s.encodingobj = s.pagesobj + 2;
        s.resourcesobj = s.pagesobj + 3;

        // A standard font in Windows-1252, as the next object.
        const auto writefont = [&](std::string_view name, const std::string& basefont) {
            s.objcount += 1;
            s.objoffsets.set(s.objcount, s.filepos);
            writeline(numberText(s.objcount) + " 0 obj");
            writeline("<<");
            writeline("/Type /Font");
            writeline("/Subtype /Type1");
            writeline("/Name /" + std::string(name));
            writeline("/Encoding " + numberText(s.encodingobj) + " 0 R");
            writeline("/BaseFont /" + basefont);
            writeline(">>");
            writeline("endobj");
        };
        writefont("F1", s.fontname);

        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        writeline(numberText(s.objcount) + " 0 obj");
        writeline("<<");
        writeline("/Type /Encoding");
        writeline("/BaseEncoding /WinAnsiEncoding");
        writeline(">>");
        writeline("endobj");

        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        writeline(numberText(s.objcount) + " 0 obj");
        writeline("<<");
        // The bold face, where the text has bold, is the object after this one.
        writeline("  /Font << /F1 " + numberText(s.objcount - 2) + " 0 R"
                  + (s.boldfontname.empty() ? std::string() : " /F2 " + numberText(s.objcount + 1) + " 0 R") + " >>");
        writeline("  /ProcSet [ /PDF /Text ]");
        writeline(">>");
        writeline("endobj");

        if (!s.boldfontname.empty())
            writefont("F2", s.boldfontname);
    } catch (const std::exception& error) {
        // The error goes to report and is not rethrown, so objcount may already have advanced past
        // objects never written.
        report(error);
    }
}

}  // namespace brevund
