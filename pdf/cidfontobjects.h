// The objects of one embedded font: a Type 0 font over a CIDFontType2 (TrueType outlines) or
// CIDFontType0 (CFF outlines) descendant with /W widths, its descriptor, its program and a /ToUnicode map.
#pragma once

#include <cstdint>

#include "pdf/embeddedfont.h"
#include "pdf/pdfwriter.h"

namespace brevund {

// How many object numbers writeCidFont takes, starting with the Type 0 font.
std::int64_t cidFontObjectCount(const EmbeddedFont& font);

// Writes the font's objects with the numbers after state.objcount; the first is the Type 0 font.
void writeCidFont(PdfWriter& writer, DocState& state, const EmbeddedFont& font);

}  // namespace brevund
