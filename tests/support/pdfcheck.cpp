#include "pdfcheck.h"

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
    if (!startsWith(pdf, 0, "%PDF-1.2\r"))
        problems.push_back("no %PDF-1.2 header");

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

    // Content streams and their length objects.
    for (std::size_t head = pdf.find("\r>>\rstream\r"); head != std::string::npos;
         head = pdf.find("\r>>\rstream\r", head + 1)) {
        const std::size_t start = head + 11;
        const std::size_t lengthLine = pdf.rfind("\r/Length ", head);
        const long long lengthobj = lengthLine == std::string::npos ? -1 : number(pdf, lengthLine + 9);
        const std::string where = "the stream at " + std::to_string(start);
        const std::size_t end = pdf.find("\rendstream\r", start);
        if (end == std::string::npos || offsets.count(lengthobj) == 0) {
            problems.push_back(where + " has no end or no length object");
            continue;
        }
        const std::size_t lengthAt = offsets[lengthobj] + std::to_string(lengthobj).size() + 7;
        const long long length = number(pdf, lengthAt);
        if (length != static_cast<long long>(end - start) || pdf.compare(end - 2, 2, "ET") != 0)
            problems.push_back(where + ": the length object does not match the data");
        checkStrings(pdf, start, end, where, problems);
        // Every shown text ends with its own CR LF, then the string closes and Tj follows.
        std::size_t text = start;
        while ((text = pdf.find("T* (", text)) != std::string::npos && text < end) {
            const std::size_t close = stringEnd(pdf, text + 3, end);
            if (close == std::string::npos || pdf.compare(close - 3, 7, "\r\n) Tj\r") != 0) {
                problems.push_back(where + ": the shown text at " + std::to_string(text) + " does not end as it should");
                break;
            }
            text = close;
        }
    }

    // The information dictionary's strings each end their line.
    if (offsets.count(1) != 0) {
        const std::size_t info = offsets[1];
        const std::size_t dictionaryEnd = pdf.find("\r>>\rendobj\r", info);
        for (const char* key : {"/Author (", "/Creator (", "/Title (", "/Subject (", "/Keywords ("}) {
            const std::size_t open = pdf.find(key, info);
            const std::size_t close = open == std::string::npos ? open : stringEnd(pdf, open + std::string(key).size() - 1, dictionaryEnd);
            if (close == std::string::npos || pdf[close] != '\r')
                problems.push_back(std::string("info: ") + key + "...) does not end its line");
        }
    }

    // The page tree.
    const std::size_t count = pdf.find("\r/Type /Pages\r/Count ");
    const std::size_t kids = pdf.find("\r/Kids [ ", count);
    if (count == std::string::npos || kids == std::string::npos) {
        problems.push_back("no page tree");
    } else {
        const long long pages = number(pdf, count + 21);
        const std::size_t kidsEnd = pdf.find("]\r", kids);
        long long references = 0;
        for (std::size_t r = pdf.find(" 0 R ", kids); r != std::string::npos && r < kidsEnd; r = pdf.find(" 0 R ", r + 1))
            ++references;
        if (pages != references)
            problems.push_back("/Count " + std::to_string(pages) + " but " + std::to_string(references) + " kids");
    }
    return problems;
}

}  // namespace brevund::testing
