#include "pdfcheck.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace brevund::testing {

namespace {

long long number(const std::string& text, std::size_t at, std::size_t* end = nullptr)
{
    std::size_t i = at;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (end != nullptr)
        *end = i;
    if (i == at)
        return -1;
    return std::strtoll(text.substr(at, i - at).c_str(), nullptr, 10);
}

bool startsWith(const std::string& text, std::size_t at, const std::string& prefix)
{
    return at <= text.size() && text.compare(at, prefix.size(), prefix) == 0;
}

// The position just past the ")" that closes the literal string opening at `open`, or npos.
std::size_t stringEnd(const std::string& text, std::size_t open, std::size_t limit)
{
    int depth = 0;
    for (std::size_t i = open; i < limit; ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return std::string::npos;
}

// Checks that each literal string of [from, to) closes within it.
void checkStrings(const std::string& pdf, std::size_t from, std::size_t to, const std::string& where,
                  std::vector<std::string>& problems)
{
    std::size_t at = from;
    while ((at = pdf.find('(', at)) != std::string::npos && at < to) {
        const std::size_t end = stringEnd(pdf, at, to);
        if (end == std::string::npos) {
            problems.push_back(where + ": the string at " + std::to_string(at) + " does not end where it should");
            return;
        }
        at = end;
    }
}

}  // namespace

std::vector<std::string> checkPdf(const std::string& pdf)
{
    std::vector<std::string> problems;
    if (!startsWith(pdf, 0, "%PDF-1.") || pdf.size() < 9 || pdf[7] < '2' || pdf[7] > '7' || pdf[8] != '\r')
        problems.push_back("no %PDF-1.2 to %PDF-1.7 header");
    // Text in embedded fonts is shown in two-byte codes, without the CR LF of the standard fonts' lines.
    const bool embedded = pdf.find("/Subtype /Type0 ") != std::string::npos;

    const std::size_t startxref = pdf.rfind("\rstartxref\r");
    if (startxref == std::string::npos || pdf.size() < 6 || pdf.compare(pdf.size() - 6, 6, "%%EOF\r") != 0) {
        problems.push_back("no startxref or %%EOF at the end");
        return problems;
    }
    const long long xref = number(pdf, startxref + 11);
    if (xref < 0 || !startsWith(pdf, static_cast<std::size_t>(xref), "xref\r0 ")) {
        problems.push_back("startxref does not point at xref");
        return problems;
    }
    std::size_t at = static_cast<std::size_t>(xref) + 7;
    const long long size = number(pdf, at, &at);
    at += 1;
    if (!startsWith(pdf, at, "0000000000 65535 f \r"))
        problems.push_back("no free entry for object 0");
    std::map<long long, std::size_t> offsets;
    for (long long object = 1; object < size; ++object) {
        const std::size_t entry = at + static_cast<std::size_t>(object) * 20;
        if (!startsWith(pdf, entry + 10, " 00000 n \r")) {
            problems.push_back("entry " + std::to_string(object) + " is not 20 bytes of an object in use");
            return problems;
        }
        const auto offset = static_cast<std::size_t>(number(pdf, entry));
        offsets[object] = offset;
        if (!startsWith(pdf, offset, std::to_string(object) + " 0 obj\r")
            || (offset > 0 && pdf[offset - 1] != '\r'))
            problems.push_back("entry " + std::to_string(object) + " does not point at its object");
    }
    if (!startsWith(pdf, at + static_cast<std::size_t>(size) * 20, "trailer\r<<\r/Size " + std::to_string(size) + "\r"))
        problems.push_back("the trailer's /Size does not match the cross-reference table");

    const std::size_t trailer = at + static_cast<std::size_t>(size) * 20;
    const std::size_t rootAt = pdf.find("\r/Root ", trailer);
    const std::size_t infoAt = pdf.find("\r/Info ", trailer);
    if (rootAt == std::string::npos || infoAt == std::string::npos) {
        problems.push_back("the trailer names no /Root or /Info");
        return problems;
    }
    const long long root = number(pdf, rootAt + 7);
    const long long info = number(pdf, infoAt + 7);
    // The text of an object after its "N 0 obj" line, or npos.
    const auto body = [&](long long object) {
        const auto offset = offsets.find(object);
        return offset == offsets.end() ? std::string::npos
                                       : offset->second + std::to_string(object).size() + 7;
    };

    // Content streams and their length objects, found through the table.
    for (const auto& [object, offset] : offsets) {
        const std::size_t start = body(object);
        if (!startsWith(pdf, start, "<<\r/Length "))
            continue;
        const std::string where = "stream " + std::to_string(object);
        std::size_t after = 0;
        const long long lengthobj = number(pdf, start + 11, &after);
        const std::size_t lengthAt = body(lengthobj);
        // A stream written whole at once (a page's decorations) or held until compressed knows its
        // length: a direct number.
        const bool direct = startsWith(pdf, after, "\r");
        if (!direct && (!startsWith(pdf, after, " 0 R\r") || lengthAt == std::string::npos)) {
            problems.push_back(where + " has no length object");
            continue;
        }
        after += direct ? 1 : 5;
        const std::string flate = "/Filter /FlateDecode\r";
        const bool compressed = startsWith(pdf, after, flate);
        if (compressed)
            after += flate.size();
        // The keyword ends with CR (the classic structure), CR LF or LF.
        std::size_t data = after + 10;
        // The default page: CR LF after the keyword, no line end inside its strings.
        const bool defaultPage = startsWith(pdf, after, ">>\rstream\r\n");
        if (defaultPage)
            data = after + 11;
        else if (!startsWith(pdf, after, ">>\rstream\r") && !startsWith(pdf, after, ">>\rstream\n")) {
            problems.push_back(where + " has no stream keyword after its dictionary");
            continue;
        }
        const long long length = direct ? lengthobj : number(pdf, lengthAt);
        const std::size_t end = data + static_cast<std::size_t>(std::max(length, 0LL));
        if (length < 2 || end > pdf.size() || (!compressed && pdf.compare(end - 2, 2, "ET") != 0)
            || !startsWith(pdf, end, "\rendstream\rendobj\r")) {
            problems.push_back(where + ": the length object does not match the data");
            continue;
        }
        // What a compressed stream holds is for the readers to check.
        if (compressed)
            continue;
        checkStrings(pdf, data, end, where, problems);
        // Every shown text of the classic page ends with its own CR LF, then the string closes and Tj follows.
        for (std::size_t text = pdf.find("\rT* (", data); text != std::string::npos && text < end;) {
            const std::size_t close = stringEnd(pdf, text + 4, end);
            const bool ends = close != std::string::npos
                              && (embedded || defaultPage ? pdf.compare(close - 1, 4, ") Tj") == 0
                                           : pdf.compare(close - 3, 7, "\r\n) Tj\r") == 0);
            if (!ends) {
                problems.push_back(where + ": the shown text at " + std::to_string(text) + " does not end as it should");
                break;
            }
            text = pdf.find("\rT* (", close);
        }
    }

    // The information dictionary: each property string closes at the end of its own line.
    std::size_t entry = body(info);
    if (!startsWith(pdf, entry, "<<\r")) {
        problems.push_back("/Info names no dictionary");
    } else {
        entry += 3;
        for (const char* key : {"/Author (", "/CreationDate (", "/Creator (", "/Producer (", "/Title (", "/Subject (",
                                "/Keywords ("}) {
            const std::string prefix = key;
            // A text that ASCII does not hold is written as UTF-16 in hexadecimal.
            const std::string hex = prefix.substr(0, prefix.size() - 1) + "<FEFF";
            std::size_t close = std::string::npos;
            if (startsWith(pdf, entry, prefix))
                close = stringEnd(pdf, entry + prefix.size() - 1, pdf.size());
            else if (startsWith(pdf, entry, hex) && pdf.find('>', entry) != std::string::npos)
                close = pdf.find('>', entry) + 1;
            if (close == std::string::npos || pdf[close] != '\r') {
                problems.push_back("info: " + prefix + "...) does not end its line");
                break;
            }
            entry = close + 1;
        }
        if (!startsWith(pdf, entry, ">>\rendobj\r"))
            problems.push_back("info: the dictionary does not end after /Keywords");
    }

    // The page tree, through the catalog.
    const std::size_t catalog = body(root);
    if (!startsWith(pdf, catalog, "<<\r/Type /Catalog\r/Pages ")) {
        problems.push_back("/Root names no catalog");
        return problems;
    }
    const std::size_t pages = body(number(pdf, catalog + 25));
    if (!startsWith(pdf, pages, "<<\r/Type /Pages\r/Count ")) {
        problems.push_back("the catalog names no page tree");
        return problems;
    }
    std::size_t countEnd = 0;
    const long long count = number(pdf, pages + 23, &countEnd);
    const std::size_t kids = pdf.find("\r/Kids [ ", countEnd);
    const std::size_t kidsEnd = kids == std::string::npos ? kids : pdf.find("]\r", kids);
    long long references = 0;
    for (std::size_t r = pdf.find(" 0 R ", kids); r != std::string::npos && r < kidsEnd; r = pdf.find(" 0 R ", r + 1))
        ++references;
    if (kids == std::string::npos || count != references)
        problems.push_back("/Count " + std::to_string(count) + " but " + std::to_string(references) + " kids");
    return problems;
}

}  // namespace brevund::testing
