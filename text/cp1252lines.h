// The prepared lines of a text whose every character is in Windows-1252, handed to the classic text
// flow as it reads them: one byte a character.
#pragma once

#include "pdf/linesource.h"
#include "text/cp1252.h"
#include "text/lines.h"

namespace brevund {

class Cp1252Lines : public LineSource {
public:
    Cp1252Lines(FileSystem& files, const std::string& path, const std::string& encoding, int tabSize, bool compose)
        : raw_(files, path, encoding), tabSize_(tabSize), compose_(compose)
    {
    }

    bool nextline(std::string_view& line, LineTraits& traits) override
    {
        LineFindings findings;
        if (!raw_.next(line, findings))
            return false;
        if (!findings.traits.highbytes && !findings.tabs) {
            // ASCII without tabs is composed and Windows-1252 already: it goes as it stands in the
            // buffer, its traits those of the scan (the spaces trimmed from its end have none).
            line = line.substr(0, lengthWithoutEndSpaces(line));
            traits = findings.traits;
            return true;
        }
        line_.assign(line);
        prepareLine(line_, tabSize_, compose_);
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
};

}  // namespace brevund
