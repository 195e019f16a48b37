// Numbers as PDF text: locale-independent, no padding except the cross-reference offsets.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/docstate.h"
#include "pdf/outputbuffer.h"

namespace brevund {

std::string numberText(std::int64_t value);
std::string numberText(Fixed4 value);   // at most four decimals, no trailing zeros: 12, 14.4, 9.6
std::string numberText(double value);   // shortest form that reads back as the same double: 306, 306.5

// The same texts appended to out, for lines formatted in place.
void appendNumber(std::string& out, std::int64_t value);
void appendNumber(std::string& out, Fixed4 value);
void appendNumber(std::string& out, double value);
void appendNumber(OutputBuffer& out, std::int64_t value);
void appendNumber(OutputBuffer& out, Fixed4 value);
void appendNumber(OutputBuffer& out, double value);

// The offset of a cross-reference entry: exactly ten digits, zero-padded.
// Throws std::length_error when the value does not fit ten digits.
std::string xrefOffsetText(std::int64_t offset);

}  // namespace brevund
