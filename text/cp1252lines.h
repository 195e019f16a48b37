// The prepared lines of a text whose every character is in Windows-1252, as the classic text flow
// reads them: one byte a character.
#pragma once

#include "platform/filesystem.h"
#include "text/cp1252.h"
#include "text/lines.h"

namespace brevund {

class Cp1252Lines : public LineReader {
public:
    Cp1252Lines(const std::string& path, const std::string& encoding, int tabSize, bool compose)
        : lines_(path, encoding, tabSize, compose)
    {
    }

    bool atEnd() override
    {
        if (!pending_)
            pending_ = lines_.next(next_) ? 1 : -1;
        return pending_ < 0;
    }

    void readLine(std::string& line) override
    {
        if (atEnd()) {
            line.clear();
            return;
        }
        pending_ = 0;
        line.swap(next_);
        toCp1252(line);
    }

private:
    TextLines lines_;
    std::string next_;
    int pending_ = 0;  // 1: next_ holds the next line; -1: there is none; 0: not yet read
};

}  // namespace brevund
