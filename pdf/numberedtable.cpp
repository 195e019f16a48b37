#include "pdf/docstate.h"

#include <stdexcept>
#include <string>

namespace brevund {

void NumberedTable::set(std::int64_t number, std::int64_t value)
{
    if (number < 1)
        throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
    const auto index = static_cast<std::size_t>(number - 1);
    if (index >= values_.size())
        values_.resize(index + 1, 0);
    values_[index] = value;
}

std::int64_t NumberedTable::at(std::int64_t number) const
{
    if (number < 1 || static_cast<std::uint64_t>(number) > values_.size())
        throw std::out_of_range("Subscript out of range: entry " + std::to_string(number));
    return values_[static_cast<std::size_t>(number - 1)];
}

}  // namespace brevund
