#include "pdf/docstate.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace brevund {

std::size_t NumberedTable::checkedIndex(std::int64_t number, std::size_t entries) const
{
    if (number < 1 || static_cast<std::uint64_t>(number) > entries)
        throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
    return static_cast<std::size_t>(number - 1);
}

void NumberedTable::set(std::int64_t number, std::int64_t value)
{
    const std::size_t index = checkedIndex(number, std::numeric_limits<std::size_t>::max());
    if (!wide_entries_ && (value < 0 || value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}))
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

std::int64_t NumberedTable::at(std::int64_t number) const
{
    const std::size_t index = checkedIndex(number, count_);
    if (wide_entries_)
        return wide_[index / chunkEntries][index % chunkEntries];
    return narrow_[index / chunkEntries][index % chunkEntries];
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
