// The prepared lines of a text whose every character is in Windows-1252, handed to the classic text
// flow as it reads them: one byte a character.
#pragma once

#include <vector>

#include "pdf/linesource.h"
#include "text/cp1252.h"
#include "text/lines.h"

namespace brevund {

// The lines' own buffer lets the one-pass conversion read on past their ends.
static_assert(RawLines::slack >= cp1252Slack);

class Cp1252Lines : public LineSource {
public:
    Cp1252Lines(FileSystem& files, const std::string& path, const std::string& encoding, int tabSize, bool compose)
        : raw_(files, path, encoding), tabSize_(tabSize), compose_(compose)
    {
    }

    bool nextline(std::string_view& line, LineTraits& traits) override
    {
        LineFindings findings;
        if (!raw_.nextUnchecked(line, findings))
            return false;
        if (!findings.traits.highbytes && !findings.tabs) {
            // ASCII without tabs is composed and Windows-1252 already: it goes as it stands in the
            // buffer, its traits those of the scan (the spaces trimmed from its end have none).
            line = line.substr(0, lengthWithoutEndSpaces(line));
            traits = findings.traits;
            return true;
        }
        // A line of Windows-1252 characters alone needs no composing: it is checked and converted in
        // one pass. Its traits are those of the scan too: the escapes and form feeds are ASCII, which
        // stays as it was, and each character beyond ASCII becomes a byte above 127.
        if (converted_.size() < line.size() + cp1252Slack)
            converted_.resize(line.size() + cp1252Slack);
        const Cp1252Stretch stretch = utf8ToCp1252(line, converted_.data());
        const bool allCp1252 = stretch.read == line.size();
        if (allCp1252 && !findings.tabs) {
            line = std::string_view(converted_.data(), stretch.written);
            line = line.substr(0, lengthWithoutEndSpaces(line));
            traits = findings.traits;
            return true;
        }
        if (!allCp1252)
            raw_.check(line);
        line_.assign(line);
        prepareLine(line_, tabSize_, compose_ && !allCp1252);
        toCp1252(line_);
        line = line_;
        traits = traitsOf(line);
        return true;
    }

    CodePage codepage() const override { return CodePage(CodePage::Kind::SingleByte); }

private:
    RawLines raw_;
    int tabSize_;
    bool compose_;
    std::string line_;
    std::vector<char> converted_;
};

}  // namespace brevund
