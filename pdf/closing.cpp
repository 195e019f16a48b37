#include <cstring>

#include "pdf/numbertext.h"
#include "pdf/pdfwriter.h"

namespace brevund {

void PdfWriter::endpdf()
{
    DocState& s = state_;
    try {
        finishpipeline();
        const std::int64_t outlines = writeoutline();
        s.objoffsets.set(s.catalogobj, s.filepos);
        writeline(numberText(s.catalogobj) + " 0 obj");
        writeline("<<");
        writeline("/Type /Catalog");
        writeline("/Pages " + numberText(s.pagesobj) + " 0 R");
        if (outlines != 0) {
            writeline("/Outlines " + numberText(outlines) + " 0 R");
            writeline("/PageMode /UseOutlines");
        }
        writeline(">>");
        writeline("endobj");

        s.objoffsets.set(s.pagesobj, s.filepos);
        writeline(numberText(s.pagesobj) + " 0 obj");
        writeline("<<");
        writeline("/Type /Pages");
        writeline("/Count " + numberText(s.pagecount));
        writeline("/MediaBox [ 0 0 " + numberText(std::int64_t{s.pagewidth}) + " "
                  + numberText(std::int64_t{s.pageheight}) + " ]");
        if (settings_.page != nullptr) {
            // The default page's pages share these; each classic page names its own.
            writeline("/Resources " + numberText(s.resourcesobj) + " 0 R");
            if (s.rotation != 0)
                writeline("/Rotate " + numberText(std::int64_t{s.rotation}));
        }
        writekids();
        writeline(">>");
        writeline("endobj");

        const std::int64_t xrefpos = s.filepos;
        // Every offset lies before "xref", so if its position fits ten digits, all of them do.
        xrefOffsetText(xrefpos);
        writeline("xref");
        writeline("0 " + numberText(s.objcount + 1));
        writeline("0000000000 65535 f ");
        writexrefentries();

        writeline("trailer");
        writeline("<<");
        writeline("/Size " + numberText(s.objcount + 1));
        writeline("/Root " + numberText(s.catalogobj) + " 0 R");
        writeline("/Info " + numberText(s.infoobj) + " 0 R");
        writeline(">>");
        writeline("startxref");
        writeline(numberText(xrefpos));
        writeline("%%EOF", true);
    } catch (const std::exception& error) {
        report(error);
    }
}

// The outline's root and its entries, one after another, each pointing at its first page's top.
// Returns the root's number, 0 without an outline.
std::int64_t PdfWriter::writeoutline()
{
    DocState& s = state_;
    if (s.outline.empty())
        return 0;
    const std::int64_t root = s.objcount + 1;
    const auto count = static_cast<std::int64_t>(s.outline.size());
    s.objcount += 1 + count;
    s.objoffsets.set(root, s.filepos);
    writeline(numberText(root) + " 0 obj");
    writeline("<<");
    writeline("/Type /Outlines");
    writeline("/First " + numberText(root + 1) + " 0 R");
    writeline("/Last " + numberText(root + count) + " 0 R");
    writeline("/Count " + numberText(count));
    writeline(">>");
    writeline("endobj");
    for (std::int64_t entry = 1; entry <= count; ++entry) {
        const OutlineEntry& file = s.outline[static_cast<std::size_t>(entry - 1)];
        s.objoffsets.set(root + entry, s.filepos);
        writeline(numberText(root + entry) + " 0 obj");
        writeline("<<");
        writeline("/Title " + propertyString(file.title));
        writeline("/Parent " + numberText(root) + " 0 R");
        if (entry > 1)
            writeline("/Prev " + numberText(root + entry - 1) + " 0 R");
        if (entry < count)
            writeline("/Next " + numberText(root + entry + 1) + " 0 R");
        writeline("/Dest [ " + numberText(s.pageobjs.at(file.page)) + " 0 R /XYZ null null null ]");
        writeline(">>");
        writeline("endobj");
    }
    return root;
}

// The in-use entries of the cross-reference table, formatted a batch at a time and buffered as if
// line by line.
void PdfWriter::writexrefentries()
{
    const DocState& s = state_;
    constexpr std::size_t entryChars = 20;  // ten digits, " 00000 n " and the CR
    std::int64_t object = 1;
    inbatches<64 * entryChars>(
        [&](auto& batch) {
            for (; object <= s.objcount && batch.room() >= entryChars; ++object) {
                char* const entry = batch.reserve(entryChars);
                std::memcpy(writeXrefOffset(entry, s.objoffsets.at(object)), " 00000 n \r", entryChars - 10);
                batch.grow(entryChars);
            }
            return object <= s.objcount;
        },
        [this](std::string_view entries) { appendlines(entries); });
}

// The page tree's kids: one line, of megabytes in a long document. Unlike every other line it may go
// out in parts: the buffer is written out whenever it passes its limit after a kid, where writeline
// would hold the whole line and write it out after it. Only where the chunks end differs; the bytes of
// the file and every position are the same, and memory stays flat however many pages there are.
void PdfWriter::writekids()
{
    DocState& s = state_;
    OutputBuffer& out = s.outbuffer;
    std::size_t start = out.size();
    out += "/Kids [ ";
    constexpr std::string_view reference = " 0 R ";
    std::int64_t page = 1;
    inbatches<64 * (maxNumberChars + reference.size())>(
        [&](auto& batch) {
            for (; page <= s.pagecount && batch.room() >= maxNumberChars + reference.size(); ++page) {
                batch.put(s.pageobjs.at(page));
                batch.put(reference);
            }
            return page <= s.pagecount;
        },
        [&](std::string_view kids) {
            // No kid in the batch can find the buffer past its limit: one append does for all.
            if (out.size() + kids.size() <= static_cast<std::size_t>(chunkLimit)) {
                out.append(kids);
                return;
            }
            while (!kids.empty()) {
                // A kid is its number and " 0 R ", the only R in it.
                const std::size_t end = kids.find('R') + 2;
                out.append(kids.substr(0, end));
                kids.remove_prefix(end);
                if (out.size() > static_cast<std::size_t>(chunkLimit) && bufferPassesLimit()) {
                    s.filepos += static_cast<std::int64_t>(out.size() - start);
                    flush();
                    start = 0;
                }
            }
        });
    out += ']';
    endline(start, false);
}

}  // namespace brevund
