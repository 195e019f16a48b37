// Drawing text in the styles of its marks (pdf/stylemark.h): the operators that change colour and
// weight between two runs of a shown-text line.
#pragma once

#include <string>
#include <string_view>

#include "pdf/docstate.h"
#include "pdf/stylemark.h"

namespace brevund {

// The operators, each after a space, that turn text drawn in style from into style to: the fill colour
// (and the stroke colour, which a bold drawn by stroking takes); bold as boldfont selects it, or, where
// boldfont is empty, by stroking the glyphs' outlines as well as filling them; regularfont selects
// the font back (empty: the flow keeps its own). size: the font size.
std::string styleOperators(TextStyle from, TextStyle to, std::string_view regularfont, std::string_view boldfont,
                           Fixed4 size);

}  // namespace brevund
