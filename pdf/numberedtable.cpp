#include "pdf/docstate.h"

#include <stdexcept>
#include <string>

namespace brevund {

void NumberedTable::set(std::int64_t number, std::int64_t value)
{
    if (number < 1)
        throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
    const auto index = static_cast<std::size_t>(number - 1);
    while (count_ <= index) {
        if (chunks_.empty() || chunks_.back().size() == chunkEntries) {
            chunks_.emplace_back();
            chunks_.back().reserve(chunkEntries);
        }
        chunks_.back().push_back(0);
        ++count_;
    }
    chunks_[index / chunkEntries][index % chunkEntries] = value;
}

std::int64_t NumberedTable::at(std::int64_t number) const
{
    if (number < 1 || static_cast<std::uint64_t>(number) > count_)
        throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
    const auto index = static_cast<std::size_t>(number - 1);
    return chunks_[index / chunkEntries][index % chunkEntries];
}

}  // namespace brevund
