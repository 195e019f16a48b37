/*
 * Records each character's non-Simple shaping, in a 65536-entry table made at the first BMP
 * character added, and in a map above that.
 */
#include "text/shapingtable.h"

namespace brevund {

void ShapingTable::add(char32_t c, Shaping shaping)
{
    if (shaping == Shaping::Simple)
        return;
    any_ = true;
    if (c >= 0x10000) {
        others_[c] = shaping;
        return;
    }
    if (bmp_.empty())
        bmp_.assign(0x10000, Shaping::Simple);
    bmp_[c] = shaping;
}

}  // namespace brevund
