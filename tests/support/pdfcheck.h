// A structural check of the PDF files this converter writes (carriage returns as line ends).
#pragma once

#include <string>
#include <vector>

namespace brevund::testing {

// Every problem found, in words; empty when the file holds together:
// - each cross-reference entry points at the first byte of its "N 0 obj" line,
//   and "startxref" points at "xref";
// - each content stream's length (its length object, or a direct number) equals the bytes from its first byte to the end of "ET"
//   (to "endstream" when compressed, whose contents are left to the readers);
// - /Count equals the number of /Kids;
// - every literal string is balanced and ends on a whole escape (it is followed by what must follow it).
std::vector<std::string> checkPdf(const std::string& pdf);

}  // namespace brevund::testing
