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
        : lines_(files, path, encoding, tabSize, compose)
    {
    }

    bool nextline(std::string_view& line, LineTraits& traits) override
    {
        if (!lines_.next(line_))
            return false;
        toCp1252(line_);
        line = line_;
        traits = traitsOf(line);  // these lines are not scanned on the way in
        return true;
    }

    CodePage codepage() const override { return CodePage(CodePage::Kind::SingleByte); }

private:
    TextLines lines_;
    std::string line_;
};

}  // namespace brevund
