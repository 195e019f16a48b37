// Every vector kernel of the program, in one table filled once for each ISA (simd/kernels.cpp lists
// which variant each ISA takes). The program runs one table, chosen once: the widest its processor
// has, or a narrower one that BREVUND_ISA forces (simd/isa.h). Tests take any table the processor has.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "simd/charstarts.h"
#include "simd/cp1252.h"
#include "simd/isa.h"
#include "simd/lines.h"
#include "simd/utf8rule.h"

namespace brevund {

using LineScanner = std::size_t (*)(std::string_view text, LineTraits& traits);
using LineEndScanner = std::size_t (*)(std::string_view text, LineFindings& findings);
using BreakFinder = std::size_t (*)(std::string_view text);
using EscapedCopier = char* (*)(char* out, std::string_view text);
using LineCopier = char* (*)(char* out, const char* in, std::size_t size);
using ByteCounter = std::size_t (*)(std::string_view text);
using ByteTest = bool (*)(std::string_view text);
using Utf8Checker = Utf8Check (*)(std::string_view bytes);
using Cp1252Converter = Cp1252Stretch (*)(std::string_view utf8, char* out);
using Cp1252Checker = bool (*)(std::string_view utf8, bool& addedInPdf13);
using ByteClasser = ByteClasses (*)(const char* block, unsigned sets);
using Utf8Walk = std::size_t (*)(std::string_view text, std::span<std::size_t> marks);
using GbkWalk = std::size_t (*)(std::string_view text, std::span<std::size_t> marks, bool fourByte, bool escaped);
using GbkCounter = std::size_t (*)(std::string_view text, bool fourByte, bool escaped);

struct Kernels {
    Isa isa;
    LineWalk walk;  // Masked where listing the ends of 64 bytes at a time pays, else Scanned

    // The classic reading's lines, which end at carriage returns (pdf/).
    LineScanner scanToCr;         // to the first CR, adding the traits of the bytes before it
    LineScanner scanStretchToCr;  // the same, faster over long runs without the bytes it looks for
    StretchLister<CarriageReturnLines> listCrLines;
    BreakFinder afterRightmostBreak;  // just after the rightmost of the 19 break characters, or 0
    EscapedCopier copyEscaped;        // a backslash before each backslash and parenthesis
    LineCopier copyLine;              // the bytes of a line, nothing past them

    // The default reading's lines, which end at LF and CR (text/).
    LineEndScanner scanToLineEnd;
    StretchLister<LineEndLines> listLineEnds;
    StretchLister<ConvertedLines> listConvertedLines;
    ByteCounter asciiPrefix;    // the bytes below 128 at the start
    ByteTest mayNeedComposing;  // a UTF-8 lead byte from CC on: a character from U+0300 on
    Utf8Checker checkUtf8;
    Cp1252Converter utf8ToCp1252;
    Cp1252Checker isCp1252Text;

    // Multi-byte code pages (simd/charstarts.h).
    ByteClasser classBytes;  // for the tests: the classes the walks stand on
    Utf8Walk walkUtf8;
    GbkWalk walkGbk;
    ByteCounter countUtf8;
    GbkCounter countGbk;
};

// The table of an ISA, or nullptr where this build or this processor lacks it.
const Kernels* kernelsFor(Isa isa);
// The same for an ISA the processor must have: throws std::invalid_argument where it lacks it.
const Kernels& kernelsOf(Isa isa);

// Whether the lines of a block go through a masked walk: the walk asked for, or the table's.
inline bool walksMasked(const Kernels& kernels, LineWalk walk)
{
    return (walk == LineWalk::Fastest ? kernels.walk : walk) == LineWalk::Masked;
}

// The program's table: that of programIsa().
inline const Kernels& kernels()
{
    static const Kernels& chosen = *kernelsFor(programIsa());
    return chosen;
}

}  // namespace brevund
