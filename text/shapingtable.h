// Which characters of a text go through shaping: asked of the Unicode libraries once for each
// character the census found, so that a line decides cheaply whether it needs shaping at all.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "fonts/unicodelibraries.h"

namespace brevund {

class ShapingTable {
public:
    // Marks c as shaped the way the libraries say; characters never added are Simple.
    void add(char32_t c, Shaping shaping);
    // True when some character was added as shaped.
    bool any() const { return any_; }
    Shaping of(char32_t c) const
    {
        if (c < 0x80)
            return Shaping::Simple;
        if (c < bmp_.size())
            return bmp_[c];
        const auto found = others_.find(c);
        return found == others_.end() ? Shaping::Simple : found->second;
    }

private:
    bool any_ = false;
    std::vector<Shaping> bmp_;  // the first 65536 characters, once one is shaped
    std::unordered_map<char32_t, Shaping> others_;
};

}  // namespace brevund
