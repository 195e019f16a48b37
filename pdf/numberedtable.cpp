#include "pdf/docstate.h"

#include <stdexcept>
#include <string>

namespace brevund {

void NumberedTable::outOfRange(std::int64_t number)
{
    throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
}

void NumberedTable::setgrowing(std::int64_t number, std::int64_t value)
{
    if (number < 1)
        outOfRange(number);
    const auto index = static_cast<std::size_t>(number - 1);
    if (!wide_entries_ && (value < 0 || static_cast<std::uint64_t>(value) > narrowLargest))
        widen();
    const std::size_t chunk = index / chunkEntries;
    // New chunks come zeroed: the entries between the last one set and this one read 0.
    if (wide_entries_) {
        while (wide_.size() <= chunk)
            wide_.emplace_back(chunkEntries);
        wide_[chunk][index % chunkEntries] = value;
    } else {
        while (narrow_.size() <= chunk)
            narrow_.emplace_back(chunkEntries);
        narrow_[chunk][index % chunkEntries] = static_cast<std::uint32_t>(value);
    }
    if (count_ <= index)
        count_ = index + 1;
}

void NumberedTable::widen()
{
    // Made whole before it replaces the narrow chunks, so a failure leaves the table as it was.
    std::vector<std::vector<std::int64_t>> wide;
    wide.reserve(narrow_.size());
    for (const auto& narrow : narrow_)
        wide.emplace_back(narrow.begin(), narrow.end());
    wide_ = std::move(wide);
    narrow_.clear();
    wide_entries_ = true;
}

}  // namespace brevund
