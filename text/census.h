// The first pass over the input: which characters the text draws, and what that asks of the PDF.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "text/linepart.h"

namespace brevund {

// The input read again is not what the first pass read: a log still being written, a file replaced.
struct InputChanged : std::runtime_error {
    explicit InputChanged(const std::string& path)
        : std::runtime_error(path + ": the file changed while it was being converted")
    {
    }
};

struct Census {
    std::vector<char32_t> characters;  // every character beyond ASCII that is drawn, ascending
    bool windows1252 = true;           // all of them are in Windows-1252
    bool pdf13 = false;                // among them a character that /WinAnsiEncoding has since PDF 1.3
    bool composes = false;             // composition (NFC) changes some line
    bool styled = false;               // BS or ESC, which style the text
};

// True for the characters a page does not draw: controls, line and page ends.
inline bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Reads the whole file once. Without listed, characters may leave out the Latin-1 letters of a text
// whose every character is in Windows-1252 (the standard fonts need no list), and the census goes over
// the file again from its start, listing all, where it finds any other character. Throws what
// TextDecoder throws. A line longer than partSize bytes is read in parts (see text/linepart.h).
Census takeCensus(FileSystem& files, const std::string& path, const std::string& encoding, bool listed = true,
                  std::size_t partSize = defaultLinePart);

struct Occurrence {
    char32_t character = 0;
    std::size_t count = 0;
    std::size_t line = 0;    // where it first stands, from 1
    std::size_t column = 0;  // in characters, from 1
};

// How often each of characters occurs and where first: a further pass over the file.
std::vector<Occurrence> findOccurrences(FileSystem& files, const std::string& path, const std::string& encoding,
                                        const std::vector<char32_t>& characters);

// Line and column (from 1, counting characters) of the byte at offset.
Occurrence positionOf(FileSystem& files, const std::string& path, const std::string& encoding, std::uint64_t offset);

}  // namespace brevund
