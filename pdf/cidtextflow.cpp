#include "pdf/cidtextflow.h"

#include <stdexcept>

#include "pdf/cidfontobjects.h"
#include "pdf/numbertext.h"

namespace brevund {

namespace {

void appendByte(std::string& out, unsigned char byte)
{
    switch (byte) {
    case '(': case ')': case '\\':
        out += '\\';
        out += static_cast<char>(byte);
        break;
    case '\r':  // a reader would take a bare line end in a string for one LF
        out += "\\r";
        break;
    case '\n':
        out += "\\n";
        break;
    default:
        out += static_cast<char>(byte);
    }
}

std::string fontName(std::int64_t font) { return "/F" + numberText(font + 1); }

}  // namespace

void appendCode(std::string& out, std::uint16_t code)
{
    appendByte(out, static_cast<unsigned char>(code >> 8));
    appendByte(out, static_cast<unsigned char>(code & 0xFF));
}

void CidTextFlow::begin()
{
    DocState& s = state_;
    writer_.writeheader();
    writer_.writeinfo();
    s.objcount += 1;
    s.catalogobj = s.objcount;
    s.objcount += 1;
    s.pagesobj = s.objcount;
    s.objcount += 1;
    s.resourcesobj = s.objcount;  // written after the last page, when the fonts are known
    beginpage();
}

void CidTextFlow::beginpage()
{
    streamstart_ = writer_.beginpage();  // selects /F1, the first font
    if (!streamstart_)
        throw std::runtime_error("The page could not be begun.");
    fontobj_ = 0;
    state_.pageline = 0;
}

void CidTextFlow::closepage()
{
    const DocState& s = state_;
    writer_.writeline("1 0 0 1 " + numberText(s.footerx) + " " + numberText(std::int64_t{s.footery}) + " Tm");
    footer_.clear();
    for (char digit : numberText(s.pagecount))
        footer_.push_back(glyphs_.glyph(static_cast<char32_t>(digit)));
    line_.clear();
    appendRuns(footer_);
    writer_.writeline(line_);
    writer_.endpage(*streamstart_);
}

void CidTextFlow::newpage()
{
    closepage();
    beginpage();
}

void CidTextFlow::writepiece(const std::vector<GlyphRef>& glyphs)
{
    if (state_.pageline >= state_.linesperpage)
        newpage();
    line_.assign("T*");
    appendRuns(glyphs);
    writer_.writeline(line_);
    state_.pageline += 1;
}

// Each stretch of glyphs of one font as one string, selecting the font where it changes.
void CidTextFlow::appendRuns(const std::vector<GlyphRef>& glyphs)
{
    for (std::size_t at = 0; at < glyphs.size();) {
        const std::uint16_t font = glyphs[at].font;
        if (font != fontobj_) {
            line_ += (line_.empty() ? "" : " ") + fontName(font) + " " + numberText(state_.fontsize) + " Tf";
            fontobj_ = font;
        }
        line_ += line_.empty() ? "(" : " (";
        for (; at < glyphs.size() && glyphs[at].font == font; ++at)
            appendCode(line_, glyphs[at].code);
        line_ += ") Tj";
    }
}

void CidTextFlow::end() { closepage(); }

void CidTextFlow::finish(const std::vector<EmbeddedFont>& fonts)
{
    DocState& s = state_;

    std::int64_t next = s.objcount + 1;
    std::string names = "  /Font <<";
    for (std::size_t font = 0; font < fonts.size(); ++font) {
        names += " " + fontName(static_cast<std::int64_t>(font)) + " " + numberText(next) + " 0 R";
        next += cidFontObjectCount(fonts[font]);
    }
    s.objoffsets.set(s.resourcesobj, s.filepos);
    writer_.writeline(numberText(s.resourcesobj) + " 0 obj");
    writer_.writeline("<<");
    writer_.writeline(names + " >>");
    writer_.writeline("  /ProcSet [ /PDF /Text ]");
    writer_.writeline(">>");
    writer_.writeline("endobj");
    for (const EmbeddedFont& font : fonts)
        writeCidFont(writer_, s, font);
    writer_.endpdf();
}

}  // namespace brevund
