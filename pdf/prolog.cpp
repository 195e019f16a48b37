#include <cstdio>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"
#include "pdf/replacetext.h"

namespace brevund {

namespace {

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
    writeline("%PDF-1.2");
    writeline("%\xE2\xE3\xCF\xD3");
}

void PdfWriter::writeprolog()
{
    DocState& s = state_;
    try {
        const std::string date = creationDate(platform_.clock.now());

        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        s.infoobj = s.objcount;
        writeline(numberText(s.infoobj) + " 0 obj");
        writeline("<<");
        // Properties are escaped as body text is, so none can end its string early.
        writeline("/Author (" + escapePdfString(s.author) + ")");
        writeline("/CreationDate (" + date + ")");
        writeline("/Creator (" + escapePdfString(s.creator) + ")");
        writeline(std::string("/Producer (") + applicationTitle + ")");
        writeline("/Title (" + escapePdfString(s.title) + ")");
        writeline("/Subject (" + escapePdfString(s.subject) + ")");
        writeline("/Keywords (" + escapePdfString(s.keywords) + ")");
        writeline(">>");
        writeline("endobj");

        s.objcount += 1;
        s.catalogobj = s.objcount;
        s.objcount += 1;
        s.pagesobj = s.objcount;
        s.encodingobj = s.pagesobj + 2;
        s.resourcesobj = s.pagesobj + 3;

        s.objcount += 1;
        s.objoffsets.set(s.objcount, s.filepos);
        writeline(numberText(s.objcount) + " 0 obj");
        writeline("<<");
        writeline("/Type /Font");
        writeline("/Subtype /Type1");
        writeline("/Name /F1");
        writeline("/Encoding " + numberText(s.encodingobj) + " 0 R");
        writeline("/BaseFont /" + s.fontname);
        writeline(">>");
        writeline("endobj");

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
        writeline("  /Font << /F1 " + numberText(s.objcount - 2) + " 0 R >>");
        writeline("  /ProcSet [ /PDF /Text ]");
        writeline(">>");
        writeline("endobj");
    } catch (const std::exception& error) {
        report(error);
    }
}

}  // namespace brevund
