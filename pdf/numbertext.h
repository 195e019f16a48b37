// Numbers as PDF text: locale-independent, no padding except the cross-reference offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/docstate.h"

namespace brevund {

std::string numberText(std::int64_t value);
std::string numberText(Fixed4 value);   // at most four decimals, no trailing zeros: 12, 14.4, 9.6
std::string numberText(double value);   // shortest form that reads back as the same double: 306, 306.5

// The most characters an integer takes: a sign and nineteen digits.
inline constexpr std::size_t maxNumberChars = 20;
// The decimal text of value written at out, which has room for maxNumberChars; returns its end.
char* writeNumber(char* out, std::int64_t value);

// The offset of a cross-reference entry: exactly ten digits, zero-padded.
// Throws std::length_error when the value does not fit ten digits.
std::string xrefOffsetText(std::int64_t offset);
// The same ten digits written at out; returns their end. Throws as xrefOffsetText does.
char* writeXrefOffset(char* out, std::int64_t offset);

}  // namespace brevund
