/*
 * Gathers, part by part, the first-pass facts about an over-long line: its size, combined traits,
 * where its non-space bytes start and end, and its last form feed with the escapes before it. Call
 * restart before each line's first add.
 */
#include "pdf/longline.h"

namespace brevund {

void LongLine::restart()
{
    size_ = 0;
    traits_ = LineTraits{};
    firstnonspace_ = none;
    endnonspace_ = 0;
    lastformfeed_ = none;
    escapesbeforeformfeed_ = 0;
}

void LongLine::add(std::string_view part, const LineTraits& parttraits)
{
    if (const std::size_t first = part.find_first_not_of(' '); first != std::string_view::npos) {
        if (firstnonspace_ == none)
            firstnonspace_ = size_ + first;
        endnonspace_ = size_ + part.find_last_not_of(' ') + 1;
    }
    if (parttraits.formfeed) {
        const std::size_t formfeed = part.rfind('\f');
        lastformfeed_ = size_ + formfeed;
        // Escapes before this form feed are those of all earlier parts plus those in this part up
        // to it; a later part's form feed replaces both values.
        escapesbeforeformfeed_ = traits_.escapes + traitsOf(part.substr(0, formfeed)).escapes;
    }
    traits_.escapes += parttraits.escapes;
    traits_.formfeed |= parttraits.formfeed;
    traits_.highbytes |= parttraits.highbytes;
    size_ += part.size();
}

}  // namespace brevund
